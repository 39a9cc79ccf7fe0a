// A fresh product folder with the program folder C:\ORVALIS\M4K as the current folder,
// path files and projects built byte by byte, program ends caught.
#pragma once

#include "masklib/services/chain.h"
#include "masklib/common/mask_fixture.h"
#include "platform/io/pathtable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::mask::testing {

class ProjectFolder : public MaskFolder {
protected:
    void SetUp() override {
        MaskFolder::SetUp();
        fs::create_directories(m4k());
        ASSERT_EQ(::chdir(m4k().c_str()), 0);
        io::path_table() = io::PathTable{};
        set_program_end_hook([this](int code) { exit_codes_.push_back(code); });
        kernutil::set_starter_hooks({});
        kernutil::clear_recorded_requests();
    }
    void TearDown() override {
        set_program_end_hook({});
        set_clock_switch_hook({});
        kernutil::set_starter_hooks({});
        kernutil::clear_recorded_requests();
        io::path_table() = io::PathTable{};
        MaskFolder::TearDown();
    }

    fs::path m4k() const { return root_ / "ORVALIS" / "M4K"; }

    static std::string int16(int v) {
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
        return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    }
    // A 52-byte path record: the length, then the text blank-padded to 50.
    static std::string path_record(int length, const std::string& text) {
        std::string t = text.substr(0, 50);
        t.resize(50, ' ');
        return int16(length) + t;
    }
    // Records 1-4 as the installation writes them (zero and blank), then paths 1-10.
    static std::string path_file(const std::vector<std::string>& paths) {
        std::string bytes = std::string(2, '\0') + std::string(50, ' ');
        for (int r = 2; r <= 4; ++r) bytes += std::string(52, ' ');
        for (std::size_t k = 0; k < 10; ++k) {
            const std::string p = k < paths.size() ? paths[k] : std::string();
            bytes += path_record(static_cast<int>(p.size()), p);
        }
        return bytes;
    }
    void write_rechnen(const std::vector<std::string>& paths) { write(m4k() / "rechnen", path_file(paths)); }

    // A project folder ORVALIS\W<n> on a drive folder: $.NAM and, when `plan`, D1\PLANN.
    static void make_project(const fs::path& drive_folder, int n, const std::string& name, bool plan = true) {
        const fs::path w = drive_folder / "ORVALIS" / ("W" + std::to_string(n));
        write(w / "$.NAM", name + "\n");
        if (plan) write(w / "D1" / "PLANN", std::string(400, ' '));
    }

    static std::string slot(int k) {
        int length = 0;
        std::string path;
        io::Getpfd(k, length, path);
        return path.substr(0, static_cast<std::size_t>(length));
    }

    std::vector<int> exit_codes_;
};

}  // namespace orv::mask::testing
