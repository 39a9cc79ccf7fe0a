// A fresh installed tree per test, laid out by the tree generator of the build
// (orv_make_tree) in a temporary folder: drive C: and the Windows folder are mapped
// onto it, the program folder C:\ORVALIS\M4K is the current folder, messages and
// program ends are caught instead of shown.
#pragma once

#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/openan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace orv::mask::testing {

namespace fs = std::filesystem;

inline std::string tree_generator() { return ORV_BINARY_DIR "/bin/orv_make_tree"; }

// Runs the generator into target (missing or empty); empty, or what went wrong.
inline std::string make_installed_tree(const fs::path& target) {
    const std::string program = tree_generator();
    if (!fs::exists(program)) return program + " is missing: build the target orv_make_tree";
    std::vector<std::string> args{program, target.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return "cannot start " + program;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return "lost " + program;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return program + " failed (status " + std::to_string(status) + ")";
    return {};
}

class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[PATH_MAX];
        ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
        old_cwd_ = buf;
        std::string tmpl = (fs::temp_directory_path() / "orvtree.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = fs::canonical(tmpl);
        const std::string made = make_installed_tree(c());
        ASSERT_EQ(made, "");
        win::clear_drives();
        win::set_drive('C', c().string());
        win::set_windows_folder(windows().string());
        ASSERT_EQ(::chdir(m4k().c_str()), 0);
        io::path_table() = io::PathTable{};
        reset_areas();
        kernutil::set_message_sink([this](kernutil::MessageKind, kernutil::WindowHandle, const std::string& text) {
            messages_.push_back(text);
            return 1;
        });
        set_chain_end_hook([this](std::string_view word) { ends_.emplace_back(word); });
        set_program_end_hook([this](int code) { exit_codes_.push_back(code); });
        set_wrong_call_hook([this](std::string_view m) { wrong_calls_.emplace_back(m); });
        kernutil::set_starter_hooks({});
        kernutil::clear_recorded_requests();
    }
    void TearDown() override {
        io::close_all();
        set_chain_end_hook({});
        set_program_end_hook({});
        set_wrong_call_hook({});
        kernutil::set_starter_hooks({});
        kernutil::clear_recorded_requests();
        kernutil::set_message_sink({});
        kernutil::set_user_name_for_tests("");
        io::path_table() = io::PathTable{};
        reset_areas();
        ASSERT_EQ(::chdir(old_cwd_.c_str()), 0);
        win::clear_drives();
        win::set_windows_folder("");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // This process starts up as the first test program (R.490, E2EFIRST) of user
    // "tester", with the new position 3 "POS 3" current, its input record arb1 written and
    // no work files declared.
    void start_with_new_position_3() {
        kernutil::set_user_name_for_tests("tester");
        Array1<Chars<12>, 5> programs;
        programs[1] = "E2EFIRST.EXE";
        Array1<Chars<5>, 5> modules;
        modules.fill(Chars<5>("R.490"));
        Inialr(16, 10, 0, 0, 16, "R.490", programs, "E2EFIRST", 7, "RECHNEN", "1.00a", "01.03.1996", modules, 0, 0);
        ASSERT_TRUE(messages_.empty()) << messages_.front();
        commal().run_state = 1;
        COMPOS& p = compos();
        p.number = 3;
        p.name = "POS 3";
        p.flags = "10000000000000000000";
        p.datafile = "dat0003.001";
        reset_position_files();
        write(m4k() / "arb1", "eins");
    }

    // The host folder of drive C: and the folders of the tree.
    fs::path c() const { return root_ / "C"; }
    fs::path product() const { return c() / "ORVALIS"; }
    fs::path m4k() const { return product() / "M4K"; }
    fs::path plan() const { return product() / "W1" / "D1"; }
    fs::path windows() const { return c() / "WINDOWS"; }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path root_;
    std::string old_cwd_;
    std::vector<std::string> messages_;
    std::vector<std::string> ends_;
    std::vector<int> exit_codes_;
    std::vector<std::string> wrong_calls_;
};

}  // namespace orv::mask::testing
