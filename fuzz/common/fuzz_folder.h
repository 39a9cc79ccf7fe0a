// What every fuzz target shares: a fresh drive C: per input, mapped onto a private
// temporary folder, with the program folder C:\ORVALIS\M4K as the current folder and
// C:\WINDOWS as the Windows folder, so that the bytes under test reach the readers as a
// file of the installed tree would.
#pragma once

#include "platform/win/filenames.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orv::fuzz {

namespace fs = std::filesystem;

inline std::string_view bytes_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at the first occurrence of `separator`: what lies before it, and the
// rest after it (the whole input and nothing when it has none).
inline std::string_view split(std::string_view& rest, std::string_view separator) {
    const std::size_t at = rest.find(separator);
    std::string_view head = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + separator.size());
    return head;
}

class Drive {
public:
    // The folder is made once per process; fresh() empties it for each input.
    static Drive& get() {
        static Drive d;
        return d;
    }

    // An empty tree: C:\ORVALIS\M4K current, C:\WINDOWS the Windows folder.
    void fresh() {
        std::error_code ec;
        if (::chdir(root_.c_str()) != 0) std::abort();
        fs::remove_all(c(), ec);
        fs::create_directories(m4k());
        fs::create_directories(c() / "WINDOWS");
        win::clear_drives();
        win::set_drive('C', c().string());
        win::set_windows_folder((c() / "WINDOWS").string());
        if (::chdir(m4k().c_str()) != 0) std::abort();
    }

    fs::path c() const { return root_ / "C"; }
    fs::path m4k() const { return c() / "ORVALIS" / "M4K"; }
    fs::path windows() const { return c() / "WINDOWS"; }
    // The script of runs in the window system, outside the drive: a few keys, each of
    // which answers one error box, and then the end of the run at the next wait.
    std::string script() const {
        const fs::path p = root_ / "script.txt";
        if (!fs::exists(p)) {
            std::ofstream out(p);
            for (int k = 0; k < 8; ++k) out << "key Esc\n";
        }
        return p.string();
    }

    // Writes the bytes as the host file at `relative` under drive C: (a path with '/').
    void put(const std::string& relative, std::string_view bytes) const {
        const fs::path p = c() / relative;
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) std::abort();
    }
    // A file of the source tree (data/, tests/...) copied to `relative`.
    void copy_source(const std::string& source_relative, const std::string& relative) const {
        std::ifstream in(fs::path(ORV_SOURCE_DIR) / source_relative, std::ios::binary);
        if (!in) std::abort();
        put(relative, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

private:
    Drive() {
        std::string tmpl = (fs::temp_directory_path() / "orvfuzz.XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        root_ = fs::canonical(tmpl);
    }
    ~Drive() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

// A fresh drive holding the input as the host file at `relative`.
inline Drive& fresh_drive_with(const std::string& relative, std::string_view bytes) {
    Drive& d = Drive::get();
    d.fresh();
    d.put(relative, bytes);
    return d;
}

}  // namespace orv::fuzz
