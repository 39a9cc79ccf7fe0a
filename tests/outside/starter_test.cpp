/*
 * Starts real child processes through the program starter and checks what they received. The
 * fixture makes a temporary folder drive C, puts small shell scripts in its bin folder as the
 * programs, and names the work folder through path slot 4. A started script leaves its folder,
 * arguments and environment in started.txt there, which the tests read back. Refusals are checked
 * through the message sink and standard error. Drives, paths, hooks and the sink are process-wide,
 * so TearDown resets them.
 */
#include "outside/starter.h"

#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/win/filenames.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace ku = orv::kernutil;

// A stand-in program that writes its folder, its arguments (one a line) and the
// variables the chain relies on into "started.txt" of the folder it runs in.
const char* const kProbe =
    "#!/bin/sh\n"
    "{ pwd; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done;\n"
    "  echo \"C=$ORV_DRIVE_C\"; echo \"USER=$ORV_USER\"; echo \"SCRIPT=${ORV_SCRIPT-unset}\";\n"
    "  echo \"QPA=$QT_QPA_PLATFORM\"; } > started.tmp && mv started.tmp started.txt\n";

class Starter : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/starter-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // Resolved to its real path so that it equals what pwd prints even where /tmp is a
        // symbolic link.
        root_ = fs::canonical(pattern);
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "ORVALIS" / "M4K");
        orv::win::clear_drives();
        orv::win::set_drive('C', root_.string());
        orv::win::set_windows_folder(root_.string());
        orv::io::path_table() = orv::io::PathTable{};
        // 15 is the length of the path, closing backslash included.
        orv::io::Setpfd(4, 15, "C:\\ORVALIS\\M4K\\");
        ku::set_program_folder((root_ / "bin").string());
        ku::set_user_name_for_tests("Tester");
        // The sink holds this, so TearDown must remove it before the fixture is destroyed.
        ku::set_message_sink([this](ku::MessageKind, ku::WindowHandle, const std::string& text) {
            messages_.push_back(text);
            return 1;
        });
        probe("sokl2");
        probe("Kladd32");
    }
    void TearDown() override {
        ku::set_starter_hooks({});
        ku::set_message_sink({});
        ku::set_program_folder("");
        ku::set_user_name_for_tests("");
        orv::io::path_table() = orv::io::PathTable{};
        orv::win::clear_drives();
        orv::win::set_windows_folder("");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void probe(const std::string& name, bool executable = true) {
        const fs::path p = root_ / "bin" / name;
        // The stream is a temporary and closes at the end of the statement. A script still open
        // for writing could not be executed.
        std::ofstream(p) << kProbe;
        fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    }
    // What the started program wrote, once it has ended.
    std::vector<std::string> report_of(int pid) {
        int status = 0;
        // Waits for this very child, so the report is complete and no zombie is left when the file
        // is read.
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(root_ / "ORVALIS" / "M4K" / "started.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path root_;
    std::vector<std::string> messages_;
};

TEST_F(Starter, NextProgramIsFoundBesideTheExecutableAndRunsInTheWorkFolder) {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    // Copied now, because the setenv below may invalidate the pointer that getenv returned.
    const std::string old_qpa = qpa ? qpa : "";
    ::setenv("ORV_SCRIPT", "/nowhere/script.txt", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // SOKL2.EXE has to lead to the file sokl2: the extension is dropped and the case ignored.
    const ku::StartAnswer a = ku::start_program({"SOKL2.EXE"});
    ::unsetenv("ORV_SCRIPT");
    if (qpa) ::setenv("QT_QPA_PLATFORM", old_qpa.c_str(), 1);
    else ::unsetenv("QT_QPA_PLATFORM");
    ASSERT_TRUE(a.started) << a.error;
    const std::vector<std::string> lines = report_of(a.pid);
    // No argument lines are expected between the folder and C=, since the program name itself is
    // not passed on. ORV_SCRIPT is set in the parent and must not reach the child.
    const std::vector<std::string> expected{(root_ / "ORVALIS" / "M4K").string(), "C=" + root_.string(),
                                            "USER=Tester", "SCRIPT=unset", "QPA=offscreen"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Starter, WindowsProgramGetsItsArgumentVectorUnsplit) {
    // Puts the real starters behind the Run_ functions in place of the recording defaults.
    ku::install_starters();
    const std::vector<std::string> args{"Kladd32.exe", "/p", "/s", "FUNDAM", "/prj", "C:\\ORVALIS\\W1",
                                        "/pos", "M\xc3\xbchle 3"};
    // The starter answers 1 for a start; the process is found again by its report.
    EXPECT_EQ(ku::Run_Next_Windows_Program("Kladd32.exe /p /s FUNDAM /prj C:\\ORVALIS\\W1 /pos M\xfchle 3", args), 1);
    const fs::path report = root_ / "ORVALIS" / "M4K" / "started.txt";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The script writes started.tmp and renames it, so once started.txt exists it is whole.
    while (!fs::exists(report) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(report));
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 8u);
    const std::vector<std::string> shown(lines.begin() + 1, lines.begin() + 8);
    EXPECT_EQ(shown, (std::vector<std::string>{"</p>", "</s>", "<FUNDAM>", "</prj>", "<C:\\ORVALIS\\W1>", "</pos>",
                                               "<M\xc3\xbchle 3>"}));
    // Run_Next_Windows_Program gives no process number, so every child is collected until none is
    // left.
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
}

TEST_F(Starter, ProgramsThatCannotBeStartedAreReported) {
    // The file exists but lacks the execute bit, which must be reported like a missing program.
    probe("batchr", false);
    struct Case {
        std::string name;
        std::string in_message;
    };
    // The names with a folder or drive part are refused even where they lead to the existing
    // sokl2; a plain name is required.
    for (const Case& c : {Case{"QXMAN.EXE", "QXMAN.EXE"}, Case{"batchr.exe", "batchr"},
                          Case{"..\\bin\\sokl2", "..\\bin\\sokl2"}, Case{"bin/sokl2", "bin/sokl2"},
                          Case{"C:sokl2", "C:sokl2"}, Case{"..", ".."}, Case{".EXE", ".EXE"}}) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        ::testing::internal::CaptureStderr();
        const ku::StartAnswer a = ku::start_program({c.name});
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(a.started);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find(c.in_message), std::string::npos) << messages_[0];
        EXPECT_NE(err.find(c.in_message), std::string::npos) << err;
    }
    // Through the general library: the answer is 0 and the message is shown.
    ku::install_starters();
    // The loop left its last message behind, and the count of two must cover just the calls below.
    messages_.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ku::Run_Next_Program(std::string("BATCHR") + '\0'), 0);
    EXPECT_EQ(ku::Run_Next_Windows_Program("QXMAN.EXE /s FUNDAM"), 0);  // no argument vector
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(Starter, WorkFolderThatIsMissingIsReported) {
    // The program exists, so the missing folder alone prevents the start. The message names it in
    // its Windows form.
    orv::io::Setpfd(4, 15, "C:\\ORVALIS\\M5K\\");
    ::testing::internal::CaptureStderr();
    const ku::StartAnswer a = ku::start_program({"sokl2"});
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(a.started);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("C:\\ORVALIS\\M5K\\"), std::string::npos);
}

}  // namespace
