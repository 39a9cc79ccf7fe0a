// A fresh product folder per test: drive C: mapped onto it, the current folder inside
// it, messages and program ends caught instead of shown.
#pragma once

#include "masklib/services/chain.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::mask::testing {

namespace fs = std::filesystem;

// Gives each test its own temporary folder and swaps process-wide state for it: the current
// folder, the drive mapping and the message and hook callbacks. The callbacks append to vectors of
// this object, so a test reads there what the code under test reported. They hold a pointer to the
// fixture, which is why TearDown must uninstall them before the object goes away.
class MaskFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[PATH_MAX];
        ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
        old_cwd_ = buf;
        // mkdtemp replaces the X's in place, so it needs a writable string, and tmpl then holds
        // the real name.
        std::string tmpl = (fs::temp_directory_path() / "orvmask.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = fs::canonical(tmpl);
        win::clear_drives();
        win::set_drive('C', root_.string());
        fs::create_directories(root_ / "ORVALIS" / "PRG");
        ASSERT_EQ(::chdir((root_ / "ORVALIS" / "PRG").c_str()), 0);
        kernutil::set_message_sink([this](kernutil::MessageKind, kernutil::WindowHandle, const std::string& text) {
            messages_.push_back(text);
            return 1;
        });
        set_chain_end_hook([this](std::string_view word) { ends_.emplace_back(word); });
        set_wrong_call_hook([this](std::string_view m) { wrong_calls_.emplace_back(m); });
    }
    void TearDown() override {
        // Open units go first, since their files lie in the folder removed below.
        io::close_all();
        set_chain_end_hook({});
        set_wrong_call_hook({});
        kernutil::set_message_sink({});
        // Leaves the temporary folder before it is deleted; otherwise the next test's getcwd would
        // fail.
        ASSERT_EQ(::chdir(old_cwd_.c_str()), 0);
        win::clear_drives();
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path prg() const { return root_ / "ORVALIS" / "PRG"; }
    static void write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A missing file gives an empty string, the same as an empty file.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root_;
    std::string old_cwd_;
    std::vector<std::string> messages_;
    std::vector<std::string> ends_;
    std::vector<std::string> wrong_calls_;
};

}  // namespace orv::mask::testing
