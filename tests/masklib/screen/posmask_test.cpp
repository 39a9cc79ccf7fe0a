// The position main mask and the direct position run on a freshly installed tree, driven
// by scripted keys on the offscreen window, in the main program's calling order.
#include "tree_screen_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/winmod.h"
#include "masklib/screen/posmask.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace orv::mask::testing {
namespace {

constexpr int kRow = 400;

int count_of(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

class PositionMask : public TreeScripts {
protected:
    void SetUp() override {
        TreeScripts::SetUp();
        ::setenv("ORV_TIME", "21.12.1996 10:00:00", 1);
        dump_screens();
        kernutil::set_user_name_for_tests("tester");
        plann_ = read(plan() / "PLANN");
        ASSERT_EQ(plann_.size() % kRow, 0u);
    }
    void TearDown() override {
        EXPECT_TRUE(wrong_calls_.empty()) << wrong_calls_.front();
        set_position_hooks({});
        set_startup_hooks({});
        set_screen_element_hooks({});
        ::unsetenv("ORV_TIME");
        TreeScripts::TearDown();
    }

    // Row n of the plan file: flags, header integer 15, lock text A, texts, name, code.
    void put_position(int n, const std::string& name, const std::string& flags, int header15 = 0,
                      const std::string& text_a = "", const std::string& code = "R.490") {
        std::string row = pad(flags, 20);
        for (int k = 1; k <= 15; ++k) {
            std::string v = std::to_string(k == 15 ? header15 : 0);
            row += std::string(5 - v.size(), ' ') + v;
        }
        row += pad(text_a, 50) + pad("tester", 50) + pad("01/02/1996 10:00:00", 25) + pad("01/02/1996 10:00:00", 25);
        row += pad("Fundament Achse " + std::to_string(n), 50) + pad("zweiter Text", 50) + pad(name, 16) +
               pad(code, 5) + pad("", 34);
        plann_.replace(static_cast<std::size_t>(n - 1) * kRow, kRow, row);
        write(plan() / "PLANN", plann_);
    }
    std::string plan_row_of_file(int n) {
        return read(plan() / "PLANN").substr(static_cast<std::size_t>(n - 1) * kRow, kRow);
    }
    // The first row whose name and code are blank, as the position list counts free rows.
    int first_free_row() const {
        for (std::size_t r = 0; r * kRow < plann_.size(); ++r)
            if (plann_.substr(r * kRow + 345, 21) == std::string(21, ' ')) return static_cast<int>(r) + 1;
        return 0;
    }
    fs::path data(const std::string& name) const { return plan() / name; }

    // The start-up of an input program of module code R.490, then body; the exit code.
    // description_keys: the key codes the description editor leaves, one per call (1 after
    // they are used up).
    int run(const std::string& script, const std::function<void()>& body) {
        return run_scripted("e2einput", script, [&] {
            // The window steps of the library's connection; project dialog, viewer and
            // real program starters stay out of this process.
            connect_pulldown();
            StartupHooks hooks;
            hooks.window_setup = [](const std::string& title, const Chars<5>& module) {
                iniqwwin(title, module.view());
                return static_cast<int>(orv_mqw().resolution);
            };
            hooks.text_screen_setup = [] { Inimsk(0); };
            hooks.status_line = [] { Eas(); };
            hooks.menu_item = [](int mode, int id) { Menitm(mode, id); };
            hooks.exit_routine = [] { Endwin(); };
            hooks.frame_window = [] { return static_cast<kernutil::WindowHandle>(orv_mqw().frame); };
            set_startup_hooks(std::move(hooks));
            // Other screen tests leave the status line switched off.
            ScreenElementHooks elements;
            elements.eas = draw_status_line;
            elements.lmtime = draw_clock;
            set_screen_element_hooks(elements);
            kernutil::set_message_sink([this](kernutil::MessageKind kind, kernutil::WindowHandle, const std::string& t) {
                messages_.push_back((kind == kernutil::MessageKind::PositionLocked ? "LOCK " : "") + t);
                return 1;
            });
            PositionHooks positions;
            positions.description_editor = [this](Description& lines) {
                ++descriptions_;
                lines[1].assign("Beschreibung " + std::to_string(descriptions_));
                commal().key_code = next_description_key_ < description_keys_.size()
                                        ? description_keys_[next_description_key_++]
                                        : 1;
            };
            set_position_hooks(positions);
            Array1<Chars<12>, 5> programs;
            programs[1] = "E2EINPUT.EXE";
            programs[2] = "E2ECALC.EXE";
            Array1<Chars<5>, 5> modules;
            modules.fill(Chars<5>("R.490"));
            Inialr(16, 10, 0, 0, 16, "R.490", programs, "E2EINPUT", 7, "RECHNEN", "1.00a", "01.03.1996", modules, 0,
                   2);
            commal().key_code = 0;
            body();
        });
    }
    static void set_code_list() {
        PositionFiles& f = position_files();
        f.count = 3;
        f.codes[1] = 16;
        f.codes[2] = 17;
        f.codes[3] = 19;
    }
    // One call of the main mask as the main program makes it.
    static void call_mask() {
        set_code_list();
        Mask();
    }
    std::string arbi_name() const {
        const std::string arbi = read(m4k() / "arbi");
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t at = arbi.find('\n'); at != std::string::npos; at = arbi.find('\n', from = at + 1))
            lines.push_back(arbi.substr(from, at - from)), from = at + 1;
        return lines.size() >= 9 ? lines[8] : std::string();
    }

    std::string plann_;
    int descriptions_ = 0;
    std::vector<int> description_keys_;
    std::size_t next_description_key_ = 0;
};

// Main choice 1: an existing name is refused, a new one gets the first free row.
TEST_F(PositionMask, NewPositionTakesTheFirstFreeRowAndClearsTheBindings) {
    put_position(3, "POS A", "11000000000000000000");
    const int free_row = first_free_row();
    ASSERT_GT(free_row, 0);
    write(m4k() / "arb16", "alte Bindungen");
    write(m4k() / "arb17", "alte Daten");
    int state = 0, number = 0, key_after_return = -1, second_state = 0;
    std::string name, flags, description_line;
    ::testing::internal::CaptureStderr();
    const int code = run(
        "type 1\nkey Enter\n"
        "type POS A\nkey Enter\n"
        "type NEU 1\nkey Enter\ndump neupos\nkey Enter\n",
        [&] {
            call_mask();
            state = commal().run_state;
            number = compos().number;
            name = compos().name.str();
            flags = compos().flags.str();
            Description lines;
            int st = 0;
            read_description_work(8, lines, st);
            description_line = lines[1].str();
            // The input left backwards: straight into the description again.
            commal().key_code = 5;
            call_mask();
            second_state = commal().run_state;
            key_after_return = commal().key_code;
        });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(number, free_row);
    EXPECT_EQ(name, pad("NEU 1", 16));
    EXPECT_EQ(flags, "10000000000000000000");
    EXPECT_EQ(arbi_name(), pad("NEU 1", 16));
    EXPECT_EQ(description_line, pad("Beschreibung 1", 66));
    EXPECT_FALSE(fs::exists(m4k() / "arb16"));
    EXPECT_FALSE(fs::exists(m4k() / "arb17"));
    EXPECT_EQ(count_of(err, "Der Name ist schon vergeben"), 1) << err;
    EXPECT_EQ(descriptions_, 2);
    EXPECT_EQ(second_state, 1);
    EXPECT_EQ(key_after_return, 1);
    const std::string screen = dump("neupos");
    EXPECT_EQ(screen, reference("posmask_new.txt"));
}

// The run parameters cannot be written (arbi read-only, as the file layer sees the
// Windows attribute): the message, back to the name step, nothing set up.
TEST_F(PositionMask, NewPositionWhoseRunParametersCannotBeWrittenIsNotSetUp) {
    ASSERT_TRUE(fs::exists(m4k() / "arbi"));
    const std::string arbi = read(m4k() / "arbi");
    fs::permissions(m4k() / "arbi", fs::perms::owner_read);
    std::vector<std::string> ends;
    const int code = run("type 1\nkey Enter\ntype NEU 1\nkey Enter\nkey Enter\nkey Esc\nkey Esc\n", [&] {
        call_mask();
        ends.push_back(command_buffer().substr(0, 5));
    });
    fs::permissions(m4k() / "arbi", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(descriptions_, 0);
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_[0].find("arbi"), std::string::npos) << messages_[0];
    EXPECT_EQ(read(m4k() / "arbi"), arbi);
    EXPECT_EQ(ends, std::vector<std::string>{"ENDE "});
}

// A name changed back to an existing one after it was accepted must not be set up.
TEST_F(PositionMask, NewPositionRefusedAfterAnAcceptedNameIsNotSetUp) {
    put_position(3, "POS A", "11000000000000000000");
    std::string name;
    const int code = run(
        "type 1\nkey Enter\ntype NEU 1\nkey Enter\nkey Up\n"
        "type POS A\nkey Enter\nkey PgDn\nkey Enter\n"
        "type NEU 2\nkey Enter\nkey Enter\n",
        [&] {
            call_mask();
            name = compos().name.str();
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(name, pad("NEU 2", 16));
    EXPECT_EQ(descriptions_, 1);
}

// Main choice 2 without copy: the position's files become the work files, each stale
// work file goes first; position texts stay blank; the user's name goes into text A.
TEST_F(PositionMask, OpenLoadsTheWorkFilesAndTakesThePosition) {
    put_position(3, "POS A", "11000000000000000000");
    write(data("dat0003.001"), "EINS-A");
    write(data("dat0003.016"), "BIND-A");
    write(data("dat0003.000"), "Stuetze A\n");
    write(m4k() / "arb17", "von vorher");
    int state = 0;
    std::string text1, text2, flags;
    const int code = run("type 2\nkey Enter\ntype POS A\nkey Enter\nkey Enter\nkey Enter\n", [&] {
        call_mask();
        state = commal().run_state;
        text1 = compos().text1.str();
        text2 = compos().text2.str();
        flags = compos().flags.str();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(read(m4k() / "arb1"), "EINS-A");
    EXPECT_EQ(read(m4k() / "arb16"), "BIND-A");
    EXPECT_FALSE(fs::exists(m4k() / "arb17"));
    EXPECT_EQ(text1, std::string(50, ' '));
    EXPECT_EQ(text2, std::string(50, ' '));
    // Flag 3 cleared, flags of the code list set.
    EXPECT_EQ(flags, "11000000000000011010");
    EXPECT_EQ(plan_row_of_file(3).substr(95, 50), pad("tester", 50));
    EXPECT_EQ(arbi_name(), pad("POS A", 16));
    EXPECT_EQ(descriptions_, 1);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// An end on an error after the open, before any save (a failed open of a work file, a
// wrong call), gives the position back: text A is as it was; an end with code 0 keeps it.
TEST_F(PositionMask, ErrorEndAfterTheOpenGivesThePositionBack) {
    for (const int end_code : {1, 0}) {
        SCOPED_TRACE(end_code);
        put_position(3, "POS A", "11000000000000000000");
        write(data("dat0003.001"), "EINS-A");
        const int code = run("type 2\nkey Enter\ntype POS A\nkey Enter\nkey Enter\nkey Enter\n", [&] {
            call_mask();
            end_program(end_code);
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(plan_row_of_file(3).substr(95, 50), end_code != 0 ? std::string(50, ' ') : pad("tester", 50));
    }
}

// Another user's name in text A: the notice, back to the name step, nothing loaded.
TEST_F(PositionMask, OpenOfAPositionHeldElsewhereLoadsNothing) {
    put_position(3, "POS A", "11000000000000000000", 0, "kollege");
    write(data("dat0003.001"), "EINS-A");
    write(m4k() / "arb1", "ALT");
    const std::string row = plan_row_of_file(3);
    std::vector<std::string> ends;
    const int code = run("type 2\nkey Enter\ntype POS A\nkey Enter\nkey Enter\nkey Enter\nkey Esc\nkey Esc\n", [&] {
        call_mask();
        ends.push_back(command_buffer().substr(0, 5));
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].substr(0, 5), "LOCK ");
    EXPECT_EQ(read(m4k() / "arb1"), "ALT");
    EXPECT_EQ(plan_row_of_file(3), row);
    EXPECT_EQ(descriptions_, 0);
    EXPECT_EQ(ends, std::vector<std::string>{"ENDE "});
}

// A position whose input record cannot be copied: the error names the file, the
// previous position's arb1 is gone, and the user is back at the name step.
TEST_F(PositionMask, OpenWithoutInputRecordGoesBackToTheName) {
    put_position(3, "POS A", "11000000000000000000");
    write(m4k() / "arb1", "VON POS 1");
    const std::string row = plan_row_of_file(3);
    std::vector<std::string> ends;
    const int code = run("type 2\nkey Enter\ntype POS A\nkey Enter\nkey Enter\nkey Enter\nkey Esc\nkey Esc\n", [&] {
        call_mask();
        ends.push_back(command_buffer().substr(0, 5));
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("dat0003.001"), std::string::npos) << messages_[0];
    EXPECT_FALSE(fs::exists(m4k() / "arb1"));
    EXPECT_EQ(plan_row_of_file(3), row);
    EXPECT_EQ(descriptions_, 0);
    EXPECT_EQ(ends, std::vector<std::string>{"ENDE "});
}

// Copy: an existing target name is refused; the copy gets a free row, the source's files.
TEST_F(PositionMask, CopyMakesANewPositionFromTheSource) {
    put_position(3, "POS A", "11000000000000000000", 0, "kollege");
    put_position(4, "POS B", "10000000000000000000");
    write(data("dat0003.001"), "EINS-A");
    const int free_row = first_free_row();
    int state = 0, number = 0;
    std::string name, flags;
    ::testing::internal::CaptureStderr();
    const int code = run(
        "type 2\nkey Enter\ntype POS A\nkey Enter\n"
        "type 1\nkey Enter\n"
        "type POS B\nkey Enter\n"
        "type KOPIE\nkey Enter\nkey Enter\n",
        [&] {
            call_mask();
            state = commal().run_state;
            number = compos().number;
            name = compos().name.str();
            flags = compos().flags.str();
        });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(number, free_row);
    EXPECT_EQ(name, pad("KOPIE", 16));
    EXPECT_EQ(flags.substr(0, 3), "110");
    EXPECT_EQ(read(m4k() / "arb1"), "EINS-A");
    EXPECT_EQ(arbi_name(), pad("KOPIE", 16));
    EXPECT_EQ(count_of(err, "Der neue Name ist schon vergeben"), 1) << err;
    // The copy of another user's position is allowed and leaves the source row alone.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(plan_row_of_file(3).substr(95, 7), "kollege");
}

// Listing: a temporarily saved position counts as missing; a position without an input
// listing gives run state 5 and the hand-over record.
TEST_F(PositionMask, ListingOfAPositionWithoutInputListingReturnsRunState5) {
    put_position(3, "POS A", "11000000000000000000");
    put_position(5, "POS T", "11100000000000000000", 1);
    write(data("dat0003.001"), "EINS-A");
    int state = 0;
    ::testing::internal::CaptureStderr();
    const int code = run("type 4\nkey Enter\ntype POS T\nkey Enter\ntype POS A\nkey Enter\n", [&] {
        call_mask();
        state = commal().run_state;
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state, 5);
    EXPECT_EQ(count_of(err, "Diese Position ist nicht vorhanden"), 1) << err;
    EXPECT_EQ(read(m4k() / "arb1"), "EINS-A");
    const std::string stapcom = read(m4k() / "stapcom");
    EXPECT_NE(stapcom.find(pad("POS A", 16) + "\n"), std::string::npos);
    EXPECT_NE(read(plan() / "LPOSN").find("POS A"), std::string::npos);
}

// Choices beyond 4 belong to the program (an entry of the program's own after the four
// of the library); Esc ends through "ENDE " after the hand-over.
TEST_F(PositionMask, ProgramChoiceReturnsAndEscEnds) {
    std::string masks = read(product() / "hoqx.msk");
    const std::string list = "    9   30    4   30   -1 2801    0\n";
    const std::string last = " Position ausgeben         4  \n";
    ASSERT_NE(masks.find(list), std::string::npos);
    ASSERT_NE(masks.find(last), std::string::npos);
    masks.replace(masks.find(list), list.size(), "    9   30    5   30   -1    0    0\n");
    masks.insert(masks.find(last) + last.size(), " Eigene Wahl               5  \n");
    write(product() / "hoqx.msk", masks);
    int state = 0;
    std::string word;
    fs::remove(m4k() / "stapcom");
    write(m4k() / "stapcom", "");
    const int code = run("type 5\nkey Enter\nkey Esc\n", [&] {
        call_mask();
        state = commal().run_state;
        call_mask();
        word = command_buffer().substr(0, 30);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state, 9);
    EXPECT_EQ(word, pad("ENDE", 30));
    EXPECT_FALSE(read(m4k() / "stapcom").empty());
    ASSERT_FALSE(kernutil::recorded_requests().empty());
    EXPECT_EQ(kernutil::recorded_requests().back().kind, kernutil::Request::SetForegroundManager);
}

// A write-protected project lets no choice through; Esc ends without the hand-over.
TEST_F(PositionMask, WriteProtectedProjectTakesNoChoice) {
    write(m4k() / "stapcom", "UNBERUEHRT");
    fs::permissions(plan() / "PLANN", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    int descriptions_before = 0;
    std::string word;
    const int code = run("type 1\nkey Enter\ntype 2\nkey Enter\nkey Esc\n", [&] {
        call_mask();
        word = command_buffer().substr(0, 5);
        descriptions_before = descriptions_;
    });
    fs::permissions(plan() / "PLANN", fs::perms::owner_all);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(word, "ENDE ");
    EXPECT_EQ(descriptions_before, 0);
    EXPECT_EQ(read(m4k() / "stapcom"), "UNBERUEHRT");
}

// The main mask as it first shows.
TEST_F(PositionMask, MainMaskMatchesItsReference) {
    const int code = run("dump haupt\nkey Esc\n", [&] { call_mask(); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dump("haupt"), reference("posmask_main.txt"));
}

// ---- The direct run ----

TEST_F(PositionMask, DirectRunOpensTheNamedPosition) {
    put_position(3, "M\x81hle 3", "11000000000000000000");
    write(data("dat0003.001"), "EINS-M");
    int state = 0, direct = 0;
    std::string name;
    const int code = run("", [&] {
        Chars<16> argument("M\xfchle 3");  // Windows set
        set_code_list();
        commal().run_state = 3;
        Modifi(argument);
        state = commal().run_state;
        direct = compos().direct_run;
        name = compos().name.str();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(name, pad("M\x81hle 3", 16));
    EXPECT_EQ(read(m4k() / "arb1"), "EINS-M");
    EXPECT_EQ(plan_row_of_file(3).substr(95, 6), "tester");
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(PositionMask, DirectRunEndsForAMissingOrHeldPosition) {
    put_position(3, "POS A", "11000000000000000000", 0, "kollege");
    write(data("dat0003.001"), "EINS-A");
    write(m4k() / "arb1", "ALT");
    const int code = run("", [&] {
        for (const char* n : {"NIRGENDS", "POS A"}) {
            Chars<16> argument(n);
            set_code_list();
            commal().run_state = 3;
            Modifi(argument);
        }
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0], "NIRGENDS         POSITION NICHT VORHANDEN");
    EXPECT_EQ(messages_[1].substr(0, 5), "LOCK ");
    EXPECT_EQ(exit_codes_, (std::vector<int>{0, 0}));
    EXPECT_EQ(read(m4k() / "arb1"), "ALT");
}

// A new position asked for by the manager: the dialog runs once, the marker then ends
// every later call.
TEST_F(PositionMask, DirectNewPositionRunsOnceBehindTheMarker) {
    const int free_row = first_free_row();
    int state = 0, number = 0;
    std::string handed, name;
    const int code = run("type NEU 9\nkey Enter\nkey Enter\n", [&] {
        window_position().new_position = 1;
        Chars<16> argument("XXXXXXXXXXXXXXXX");
        set_code_list();
        commal().run_state = 3;
        Modifi(argument);
        state = commal().run_state;
        number = compos().number;
        name = compos().name.str();
        handed = argument.str();
        // After the save the main program calls again: the marker ends the run.
        Modifi(argument);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(number, free_row);
    EXPECT_EQ(name, pad("NEU 9", 16));
    EXPECT_EQ(handed, pad("0168742395", 16));
    EXPECT_EQ(descriptions_, 1);
    EXPECT_EQ(exit_codes_, std::vector<int>{0});
}

// The handed-over name in the Windows set becomes the OEM name the open path looks for.
TEST_F(PositionMask, DirectNewPositionTakesTheNameInTheOemSet) {
    std::string name;
    const int code = run("key Enter\nkey Enter\n", [&] {
        window_position().new_position = 1;
        Chars<16> argument("S\xfc" "d 1");
        set_code_list();
        commal().run_state = 3;
        Modifi(argument);
        name = compos().name.str();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(name, pad("S\x81" "d 1", 16));
}

TEST(PositionArgument, ConvertsToTheWindowsSetAndCuts) {
    std::vector<std::string> messages;
    kernutil::set_message_sink([&](kernutil::MessageKind, kernutil::WindowHandle, const std::string& t) {
        messages.push_back(t);
        return 1;
    });
    Chars<16> name("ALT");
    EXPECT_TRUE(position_argument("M\xc3\xbchle 3", name));
    EXPECT_EQ(name.str(), pad("M\xfchle 3", 16));
    // Cut after the conversion: 16 characters, though more bytes in UTF-8.
    EXPECT_TRUE(position_argument("\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84"
                                  "ABCDEFGHIJ",
                                  name));
    EXPECT_EQ(name.str(), "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4" "ABCDEFGH");
    EXPECT_TRUE(messages.empty());
    // Omega lies outside the Windows set.
    EXPECT_FALSE(position_argument("Pos \xce\xa9", name));
    EXPECT_EQ(name.str(), "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4" "ABCDEFGH");
    EXPECT_EQ(messages.size(), 1u);
    kernutil::set_message_sink({});
}

}  // namespace
}  // namespace orv::mask::testing
