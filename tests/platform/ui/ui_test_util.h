// Helpers of the window-system tests: a fresh folder per test, scripts written into it,
// runs of a small program body on the program thread, and a recorder of the messages
// window procedures receive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/keyboard.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"

namespace orv::ui {
inline void PrintTo(const Message& m, std::ostream* os) {
    *os << "{msg " << m.message << ", w " << m.wparam << ", scan " << ((static_cast<std::uint32_t>(m.lparam) >> 16) & 0xFF)
        << ", flags 0x" << std::hex << (static_cast<std::uint32_t>(m.lparam) >> 24) << std::dec << "}";
}
}  // namespace orv::ui

namespace uitest {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/orv_ui_XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }

private:
    fs::path path_;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs body on the program thread; answers the run's exit code.
inline int run_body(const std::function<int()>& body, const std::string& script_path = {}) {
    static char name[] = "uitest";
    char* argv[] = {name, nullptr};
    orv::ui::RunOptions o;
    o.script_path = script_path;
    o.program_name = "uitest";
    return orv::ui::run(1, argv, [&](int, char**) { return body(); }, o);
}

// Messages the recorder procedures received, in order.
struct Recorded {
    orv::ui::Hwnd hwnd;
    orv::ui::Message m;
};

inline std::mutex& rec_mutex() {
    static std::mutex m;
    return m;
}
inline std::vector<Recorded>& recorded() {
    static std::vector<Recorded> r;
    return r;
}
inline orv::ui::LResult recorder(orv::ui::Hwnd h, std::uint32_t msg, orv::ui::WParam w, orv::ui::LParam l) {
    std::lock_guard g(rec_mutex());
    recorded().push_back({h, {msg, w, l}});
    return 0;
}
// Takes what was recorded so far.
inline std::vector<orv::ui::Message> take_recorded() {
    std::lock_guard g(rec_mutex());
    std::vector<orv::ui::Message> out;
    for (const Recorded& r : recorded()) out.push_back(r.m);
    recorded().clear();
    return out;
}

}  // namespace uitest
