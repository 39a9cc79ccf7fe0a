/*
 * Checks how a chain word turns into the start of the next program, the editor or the manager, and
 * with which exit code the running program then ends. Chai30 chooses the start and fills the
 * 256-character command buffer; Chaist and Chaiet also write back the open units and come to an
 * exit code, while Chaipf looks up the project folder. The fixture lays out paths, a program names
 * file and a catalogue, then installs starter hooks that note a request in calls_ instead of
 * starting anything. The tests compare that list, in its order, along with the buffer, messages
 * and exit codes.
 */
#include "masklib/services/chain.h"

#include "masklib/common/project_fixture.h"
#include "masklib/services/areas.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

namespace orv::mask::testing {
namespace {

// One noted start request. The kind tells which hook was reached, and args is filled for "windows"
// alone. The defaulted comparison covers the three fields, so comparing two lists also checks the
// order of the starts.
struct Call {
    std::string kind;
    std::string text;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this operator and uses it to print a failed comparison. The quotes and brackets
// make blanks inside a text or an argument visible.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    os << c.kind << " \"" << c.text << "\"";
    for (const std::string& a : c.args) os << " [" << a << "]";
    return os;
}

class Chain : public ProjectFolder {
protected:
    void SetUp() override {
        ProjectFolder::SetUp();
        // The areas are shared by the tests, so they are reset before the module and the name are
        // filled in, and once more in TearDown.
        reset_areas();
        io::Setpfd(2, 17, "C:\\ORVALIS\\W1\\D1\\");
        io::Setpfd(4, 15, "C:\\ORVALIS\\M4K\\");
        commal().module = "R.409";
        compos().name = "FU17";
        // pronamew: record = program code - 64, two 12-character texts, the name, 4 bytes.
        std::string names(345 * 58, ' ');
        std::string title = "Fundamente Eingabe";
        title.resize(30, ' ');
        // Module R.409 leads to record 409 - 64 = 345, the last one, which starts at byte 344 * 58
        // = 19952. The new text must be exactly 12 + 12 + 30 + 4 = 58 bytes long, or the record
        // would no longer fit its place. Its second text, FUNDAM, is the short name expected after
        // "/s" below.
        names.replace(344 * 58, 58, "SOKL1.EXE   FUNDAM      " + title + std::string(4, '\0'));
        write(m4k() / "pronamew", names);
        write(root_ / "ORVALIS" / "cpr00000.000",
              "$NAME:" + std::string(13, ' ') + "ORVALIS\\W1\n$PFAD:" + std::string(13, ' ') + "W1\\\n");

        kernutil::StarterHooks hooks;
        // The answer 1 counts as a successful start: Chaist then ends with code 0, whereas empty
        // hooks lead to code 1.
        hooks.run_next_program = [this](const std::string& p) {
            calls_.push_back({"next", p, {}});
            return 1;
        };
        hooks.run_next_windows_program = [this](const std::string& line, const std::vector<std::string>& args) {
            calls_.push_back({"windows", line, args});
            return 1;
        };
        // The answer is read from the member at the time of the call, so a test can change it for
        // a single case after SetUp.
        hooks.run_mdi_window = [this](const std::string& file) {
            calls_.push_back({"mdi", file, {}});
            return mdi_answer_;
        };
        hooks.set_foreground_manager = [this] { calls_.push_back({"front", "", {}}); };
        kernutil::set_starter_hooks(hooks);
    }
    void TearDown() override {
        reset_areas();
        ProjectFolder::TearDown();
    }

    // The buffer holds `content`, a NUL, then blanks to 256 characters.
    static void expect_buffer(const std::string& content) {
        // For "BATCH" this means 5 characters, a NUL and 255 - 5 = 250 blanks. The size checks are
        // assertions because the index and the substr after them need a buffer longer than the
        // content.
        const std::string& b = command_buffer();
        ASSERT_EQ(b.size(), 256u);
        EXPECT_EQ(b.substr(0, content.size()), content);
        ASSERT_GT(b.size(), content.size());
        EXPECT_EQ(b[content.size()], '\0');
        EXPECT_EQ(b.substr(content.size() + 1), std::string(255 - content.size(), ' '));
    }

    std::vector<Call> calls_;
    int mdi_answer_ = 0;
};

// Editor arguments for the project folder of project 1 and position FU17.
std::vector<std::string> editor(std::vector<std::string> head, const std::string& prj = "C:\\ORVALIS\\W1",
                                const std::string& pos = "FU17") {
    // The head goes between the program name and the folder arguments. {"/p", "/s", "FUNDAM"} thus
    // grows to eight arguments: Kladd32.exe /p /s FUNDAM /prj C:\ORVALIS\W1 /pos FU17.
    head.insert(head.begin(), "Kladd32.exe");
    for (const std::string& a : {std::string("/prj"), prj, std::string("/pos"), pos}) head.push_back(a);
    return head;
}

TEST_F(Chain, ListingStepCommandBuffers) {
    struct Case {
        const char* word;
        int output_mode;
        int direct_run;
        int input_listing;
        int mdi_answer;
        std::vector<Call> calls;
        std::string buffer;  // up to its NUL; empty: "Kladd32.exe /s " without a NUL
    };
    // The two lines of a pair differ only in "/p", which is expected when the output mode is 0.
    // The QW word replaces the project folder and the position name by the fixed texts c:\orvalis
    // and druck.lst.
    const std::string line_p = "Kladd32.exe /p /s FUNDAM /prj C:\\ORVALIS\\W1 /pos FU17";
    const std::string line = "Kladd32.exe /s FUNDAM /prj C:\\ORVALIS\\W1 /pos FU17";
    const std::string qw_p = "Kladd32.exe /p /s FUNDAM /prj c:\\orvalis /pos druck.lst";
    const std::string qw = "Kladd32.exe /s FUNDAM /prj c:\\orvalis /pos druck.lst";
    const std::vector<Case> cases{
        {"AUSG", 0, 0, 0, 0, {{"windows", line_p, editor({"/p", "/s", "FUNDAM"})}}, line_p},
        {"AUSGQW", 0, 0, 0, 0, {{"windows", qw_p, editor({"/p", "/s", "FUNDAM"}, "c:\\orvalis", "druck.lst")}}, qw_p},
        {"AUSG.EXE", 0, 0, 0, 0, {{"windows", line_p, editor({"/p", "/s", "FUNDAM"})}}, line_p},
        // Output mode: the listing window first; only a 0 answer starts the editor.
        {"AUSG", 1, 0, 0, 0,
         {{"mdi", "C:\\ORVALIS\\W1\\FU17", {}}, {"windows", line, editor({"/s", "FUNDAM"})}}, line},
        {"AUSG", 2, 0, 0, 1, {{"mdi", "C:\\ORVALIS\\W1\\FU17", {}}}, ""},
        {"AUSGQW", 1, 0, 0, 0,
         {{"mdi", "druck.lst", {}}, {"windows", qw, editor({"/s", "FUNDAM"}, "c:\\orvalis", "druck.lst")}}, qw},
        // The direct run of a position named on the command line, started for its input
        // listing: no "/s" and no short name.
        {"AUSG", 0, 1, 1, 0,
         {{"windows", "Kladd32.exe /p /prj C:\\ORVALIS\\W1 /pos FU17", editor({"/p"})}},
         "Kladd32.exe /p /prj C:\\ORVALIS\\W1 /pos FU17"},
        {"AUSG", 1, 1, 1, 0,
         {{"mdi", "C:\\ORVALIS\\W1\\FU17", {}}, {"windows", "Kladd32.exe /prj C:\\ORVALIS\\W1 /pos FU17", editor({})}},
         "Kladd32.exe /prj C:\\ORVALIS\\W1 /pos FU17"},
        {"AUSG", 0, 1, 0, 0, {{"windows", line_p, editor({"/p", "/s", "FUNDAM"})}}, line_p},
        {"AUSG", 0, 0, 1, 0, {{"windows", line_p, editor({"/p", "/s", "FUNDAM"})}}, line_p},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " mode " + std::to_string(c.output_mode) + " direct " +
                     std::to_string(c.direct_run) + "/" + std::to_string(c.input_listing));
        calls_.clear();
        // Chai30 takes these settings from the shared areas and not as arguments, so each case
        // must set all of them or it would inherit those of the case before. Dropping "/s" and the
        // short name takes both direct_run and input_listing; the last two cases set just one of
        // them and keep the full line.
        comdru().word[kOutputMode] = c.output_mode;
        compos().direct_run = c.direct_run;
        window_position().input_listing = c.input_listing;
        mdi_answer_ = c.mdi_answer;
        Chai30(c.word);
        EXPECT_EQ(calls_, c.calls);
        // When the listing window answers 1, the command stays at its fixed beginning. That is 15
        // characters, and 15 + 241 blanks make up the 256.
        if (c.buffer.empty())
            EXPECT_EQ(command_buffer(), "Kladd32.exe /s " + std::string(241, ' '));
        else
            expect_buffer(c.buffer);
    }
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(io::is_open(1));
}

TEST_F(Chain, OtherChainWords) {
    struct Case {
        std::string word;
        std::vector<Call> calls;
        std::string buffer;  // up to its NUL; empty: the word blank-padded, no NUL
    };
    // ENDE is recognised by its first four characters, so ENDEX ends the chain too, while STAR is
    // one character short of START and is taken as a program name. A word that begins with a blank
    // starts nothing, even if a name follows. Program names are passed on as written, so
    // batchr.exe keeps its small letters.
    const std::vector<Case> cases{
        {"START", {{"front", "", {}}}, ""},
        {"ENDE" + std::string(26, ' '), {{"front", "", {}}}, ""},
        {"ENDEX", {{"front", "", {}}}, ""},
        {std::string(30, ' '), {{"front", "", {}}}, ""},
        {" SOKL2", {{"front", "", {}}}, ""},
        {"BIBV", {{"windows", "QXMAN.EXE /s FUNDAM", {"QXMAN.EXE", "/s", "FUNDAM"}}}, "QXMAN.EXE /s FUNDAM"},
        {"SOKL2.EXE", {{"next", "SOKL2.EXE", {}}}, "SOKL2.EXE"},
        {"batchr.exe", {{"next", "batchr.exe", {}}}, "batchr.exe"},
        {"STAR", {{"next", "STAR", {}}}, "STAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.word + "\"");
        calls_.clear();
        Chai30(c.word);
        EXPECT_EQ(calls_, c.calls);
        if (c.buffer.empty()) {
            std::string padded = c.word;
            padded.resize(256, ' ');
            EXPECT_EQ(command_buffer(), padded);
        } else {
            expect_buffer(c.buffer);
        }
    }
    // Chai30 only requests the start. Coming to an exit code is left to its callers such as
    // Chaist.
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(Chain, PositionNameWithBlankAndUmlautReachesTheEditorAsOneArgument) {
    // The same letter has three forms here: byte 81 in the OEM set, FC in the command line and the
    // pair C3 BC in the argument vector.
    compos().name = "M\x81hle 3";  // OEM
    Chai30("AUSG");
    ASSERT_EQ(calls_.size(), 1u);
    // The command line takes the Windows character set, the argument vector UTF-8.
    EXPECT_EQ(calls_[0].text, "Kladd32.exe /p /s FUNDAM /prj C:\\ORVALIS\\W1 /pos M\xfchle 3");
    // The blank in the name is not quoted in the command line, but the vector must still hold the
    // name as a single element.
    EXPECT_EQ(calls_[0].args, editor({"/p", "/s", "FUNDAM"}, "C:\\ORVALIS\\W1", "M\xc3\xbchle 3"));
}

TEST_F(Chain, EveryOpenUnitIsWrittenOutBeforeTheStart) {
    std::string seen;
    kernutil::StarterHooks hooks;
    // The hook reads arbi at the very moment of the start. If unit 7 were written back only
    // afterwards, seen would lack the line, although the file would look right at the end of the
    // test.
    hooks.run_next_program = [&](const std::string&) {
        seen = read(m4k() / "arbi");
        return 1;
    };
    kernutil::set_starter_hooks(hooks);
    ASSERT_TRUE(io::open(7, "arbi", {io::Status::Unknown, io::Form::Formatted, io::Access::Sequential, 0}).ok());
    ASSERT_TRUE(io::write(7, "(A)", {std::string("Zeile 1")}).ok());
    std::vector<int> clock;
    set_clock_switch_hook([&](int v) { clock.push_back(v); });

    Chaist("SOKL2.EXE");
    EXPECT_EQ(seen, "Zeile 1\n");
    EXPECT_EQ(clock, std::vector<int>{2});
    EXPECT_EQ(exit_codes_, std::vector<int>{0});
}

// The next program would read the arbi of the run before: after a failed write-back
// nothing is started, whatever the chain word.
TEST_F(Chain, AFileThatCannotBeWrittenStartsNothing) {
    // With the chain end hook emptied, Chaiet runs on to its exit code in the last case.
    set_chain_end_hook({});
    struct Start {
        const char* what;
        std::function<void()> act;
        std::vector<int> codes;
    };
    const Start starts[] = {
        {"next program", [] { Chaist("SOKL2.EXE"); }, {1}},
        {"manager", [] { Chaist("BIBV"); }, {1}},
        {"listing", [] { Chaist("AUSGQW"); }, {1}},
        {"short form", [] { Chaiet("BATCH"); }, {1}},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        calls_.clear();
        messages_.clear();
        exit_codes_.clear();
        // Removing the file gives each case a fresh arbi, so the empty text checked below cannot
        // be left over from an earlier round.
        fs::remove(m4k() / "arbi");
        ASSERT_TRUE(io::open(7, "arbi", {io::Status::Unknown, io::Form::Formatted, io::Access::Sequential, 0}).ok());
        // The write itself succeeds, since the file becomes read-only only after it. The failure
        // therefore shows when the unit is written back, just before the start.
        ASSERT_TRUE(io::write(7, "(A)", {std::string("Zeile 1")}).ok());
        ::chmod((m4k() / "arbi").c_str(), 0444);
        s.act();
        EXPECT_TRUE(calls_.empty());
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("arbi"), std::string::npos);
        EXPECT_EQ(exit_codes_, s.codes);
        EXPECT_EQ(read(m4k() / "arbi"), "");
        ::chmod((m4k() / "arbi").c_str(), 0644);
        // The file is writable again by now, so units still open can be closed before the next
        // case opens unit 7.
        io::close_all();
    }
}

TEST_F(Chain, AFileThatCannotBeWrittenAtTheEndMakesTheExitCodeOne) {
    // The statement runs in a child process, which must really exit: hence the emptied end hook.
    // The message goes to standard error because the pattern "arbi" is matched against that
    // stream. The code asked for is 0, but the failed write-back turns it into 1.
    EXPECT_EXIT(
        {
            set_program_end_hook({});
            kernutil::set_message_sink({});  // standard error
            io::open(7, "arbi", {io::Status::Unknown, io::Form::Formatted, io::Access::Sequential, 0});
            io::write(7, "(A)", {std::string("Zeile 1")});
            ::chmod((m4k() / "arbi").c_str(), 0444);
            end_program(0);
        },
        ::testing::ExitedWithCode(1), "arbi");
}

TEST_F(Chain, StartThatTheLibraryRefusedEndsWithExitCodeOne) {
    kernutil::set_starter_hooks({});  // the recording default starts nothing
    ::testing::internal::CaptureStderr();
    Chaist("SOKL2.EXE");
    Chaist("AUSG");
    Chaist("ENDE");
    ::testing::internal::GetCapturedStderr();
    // Both refused starts give 1. ENDE has no program to start, so nothing can be refused and it
    // gives 0.
    EXPECT_EQ(exit_codes_, (std::vector<int>{1, 1, 0}));
}

TEST_F(Chain, ShortFormEndsOrStartsThenEnds) {
    set_chain_end_hook({});
    std::vector<int> clock;
    set_clock_switch_hook([&](int v) { clock.push_back(v); });
    ASSERT_TRUE(io::open(31, "cpr", {io::Status::Unknown, io::Form::Formatted, io::Access::Sequential, 0}).ok());

    // Unlike Chai30, the short form does not bring the manager to the front for ENDE. It closes
    // the units and ends with code 1.
    Chaiet("ENDE ");
    EXPECT_TRUE(calls_.empty());
    EXPECT_FALSE(io::is_open(31));
    EXPECT_EQ(exit_codes_, std::vector<int>{1});

    // The sixth letter is dropped, so the program started is BATCH. The exit code is 1 here as
    // well, although the start succeeded.
    Chaiet("BATCHR");  // five characters count
    EXPECT_EQ(calls_, (std::vector<Call>{{"next", "BATCH", {}}}));
    expect_buffer("BATCH");
    EXPECT_EQ(exit_codes_, (std::vector<int>{1, 1}));
    EXPECT_EQ(clock, (std::vector<int>{2, 2}));
}

TEST_F(Chain, ProjectFolderFromTheCatalogue) {
    // A "$PFAD:" line belongs to the "$NAME:" line before it. The entry for W10 lacks the closing
    // backslash and its name has trailing blanks, yet the lookup must find it and drop those
    // blanks. W1 stands first, so a match on the leading characters alone would give ALPHA for
    // W10.
    const std::string catalogue = "$NAME:" + std::string(13, ' ') + "ORVALIS\\ALPHA\n" +  //
                                  "$PFAD:" + std::string(13, ' ') + "W1\\\n" +            //
                                  "$NAME:" + std::string(13, ' ') + "ORVALIS\\Zehnter Bau  \n" +
                                  "$PFAD:" + std::string(13, ' ') + "W10\n" +  //
                                  "$NAME:" + std::string(13, ' ') + "ORVALIS\\BETA\n" +
                                  "$PFAD:" + std::string(13, ' ') + "W2\\\n";
    write(root_ / "ORVALIS" / "cpr00000.000", catalogue);
    struct Case {
        std::string plan;
        std::string folder;
    };
    for (const Case& c : {Case{"C:\\ORVALIS\\W1\\D1\\", "C:\\ORVALIS\\ALPHA\\"},
                          Case{"C:\\ORVALIS\\W2\\D1\\", "C:\\ORVALIS\\BETA\\"},
                          Case{"C:\\ORVALIS\\W10\\D1\\", "C:\\ORVALIS\\Zehnter Bau\\"},
                          // No matching "$PFAD:" line: the project folder of path 2.
                          Case{"C:\\ORVALIS\\W3\\D1\\", "C:\\ORVALIS\\W3\\"}}) {
        SCOPED_TRACE(c.plan);
        io::Setpfd(2, static_cast<int>(c.plan.size()), c.plan);
        std::string path;
        int length = 0;
        Chaipf(path, length);
        EXPECT_EQ(length, static_cast<int>(c.folder.size()));
        // The path comes back blank-padded to 40 characters, so callers need the length to find
        // its end.
        EXPECT_EQ(path, c.folder + std::string(40 - c.folder.size(), ' '));
        EXPECT_FALSE(io::is_open(31));
    }
    // No catalogue at all.
    fs::remove(root_ / "ORVALIS" / "cpr00000.000");
    io::Setpfd(2, 17, "C:\\ORVALIS\\W1\\D1\\");
    std::string path;
    int length = 0;
    Chaipf(path, length);
    // A missing catalogue is no error: the project folder of path 2 is used, 14 characters long,
    // and no message appears.
    EXPECT_EQ(length, 14);
    EXPECT_EQ(path.substr(0, 14), "C:\\ORVALIS\\W1\\");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Chain, MissingProgramNamesFileEndsThroughTheOpenRoutine) {
    fs::remove(m4k() / "pronamew");
    Chai30("AUSG");
    EXPECT_TRUE(calls_.empty());
    // The end is noted in ends_ by way of the chain end, and no editor is started without the
    // short name.
    EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("pronamew"), std::string::npos);
}

}  // namespace
}  // namespace orv::mask::testing
