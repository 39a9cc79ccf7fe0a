// A fresh folder per test with drive C: mapped onto its "c" sub-folder; the current
// folder and the drive settings are put back afterwards.
#pragma once

#include "platform/win/filenames.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv::win::testing {

namespace fs = std::filesystem;

// The current folder belongs to the whole process, so tests using this fixture must not run at the
// same time in one process.
class WinFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[PATH_MAX];
        ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
        old_cwd_ = buf;
        // mkdtemp fills in the six X characters in place, so the template has to be a writable
        // string.
        std::string tmpl = (fs::temp_directory_path() / "orvwin.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // Resolving symbolic links keeps root_ in the same form that getcwd reports after cd().
        root_ = fs::canonical(tmpl);
        c_ = root_ / "c";
        fs::create_directories(c_);
        clear_drives();
        set_drive('C', c_.string());
        set_windows_folder((root_ / "windows").string());
        fs::create_directories(root_ / "windows");
        cd(c_);
    }
    void TearDown() override {
        // The test folder is left before it is removed.
        ASSERT_EQ(::chdir(old_cwd_.c_str()), 0);
        clear_drives();
        set_windows_folder("");
        std::error_code ec;
        // With the error code overload, a failed removal is ignored and does not throw.
        fs::remove_all(root_, ec);
    }

    static void cd(const fs::path& p) { ASSERT_EQ(::chdir(p.c_str()), 0) << p; }

    static void write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the caller goes on. Binary mode keeps CR and LF as given.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A file that can't be opened reads as an empty string, the same as an empty file.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void chmod_to(const fs::path& p, mode_t mode) { ASSERT_EQ(::chmod(p.c_str(), mode), 0); }

    fs::path root_;
    fs::path c_;
    std::string old_cwd_;
};

}  // namespace orv::win::testing
