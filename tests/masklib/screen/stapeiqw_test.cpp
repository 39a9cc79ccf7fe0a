// The calculation-start mask on a fresh installed tree with saved positions: scripted
// offscreen sessions that start the calculation, pick the output mode and the page
// settings, meet positions that cannot be calculated, and leave the mask.
#include "masklib/screen/stapeiqw.h"

#include "tree_screen_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/posss.h"
#include "masklib/screen/screen.h"
#include "masklib/services/handover.h"
#include "masklib/services/plan.h"
#include "masklib/services/position.h"
#include "outside/kernutil.h"
#include "outside/resources.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace orv::mask::testing {
namespace {

// Splits at newlines and drops a CR before each, so CRLF and LF files give the same lines. A final
// newline adds no empty entry, and empty text gives an empty vector.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

// A free STAP record of 36 characters: 25 x over the name (16), code (5) and number (4), then 11
// blanks over the last two fields (4 and 7).
const std::string kFree = std::string(25, 'x') + std::string(11, ' ');

// Each test begins with positions 3 and 5 saved and 3 current. It feeds key and mouse scripts to
// run_mask, then checks either the complete handover through expect_started_for or that nothing
// was started.
class CalcStart : public TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the set-up would go on with a half-made tree.
        if (HasFatalFailure()) return;
        set_screen_element_hooks({draw_status_line, draw_clock});
        set_position_hooks({});
        // The start-up below runs outside the window: no window services of an earlier
        // test's library connection.
        set_startup_hooks({});
        set_clock_switch_hook({});
        connect_position_search();
        kernutil::set_user_name_for_tests("tester");
        kernutil::StarterHooks starters;
        // Stands in for the real program start: it notes the name up to the first NUL, or all of
        // it if there is none, and returns 1.
        starters.run_next_program = [this](const std::string& program) {
            started_.push_back(program.substr(0, program.find('\0')));
            return 1;
        };
        kernutil::set_starter_hooks(starters);

        // Entries 4 and 5 stay unset. The tests expect SOKL2.EXE to be started, while SOKL1.EXE is
        // the name written into arbi and stapcom.
        Array1<Chars<12>, 5> programs;
        programs[1] = "SOKL1.EXE";
        programs[2] = "SOKL2.EXE";
        programs[3] = "SOKL3.EXE";
        Array1<Chars<5>, 5> modules;
        modules.fill(Chars<5>("R.409"));
        Inialr(16, 10, 0, 0, 16, "R.409", programs, "EINZELFUNDAMENT DIN 1045", 7, "RECHNEN", "1.00a",
               "01.03.1996", modules, 0, 0);
        // The streamed front() is evaluated only when the assertion fails, that is when messages_
        // has an entry.
        ASSERT_TRUE(messages_.empty()) << messages_.front();

        // The saves overwrite the common areas and set the run state to 1, so the state for the
        // mask has to be filled in after them.
        save_position(3, "FUND 3", "eins");
        save_position(5, "FUND 5", "fuenf");
        ASSERT_FALSE(HasFatalFailure());
        // The saves leave their work files behind. With both removed, the arb1 and arb16 found
        // after a run must have been fetched by the run itself.
        fs::remove(m4k() / "arb1");
        fs::remove(m4k() / "arb16");

        // As the position main mask calls the calculation start.
        COMMAL& m = commal();
        m.run_state = 4;
        m.key_code = 0;
        COMPOS& p = compos();
        p.number = 3;
        p.name = "FUND 3";
        p.code = "R.409";
        p.text1 = "Fundament Achse 3";
        // Words 3, 19 and kG get 5, 7 and 7, values no output mode writes, so a test can tell a
        // word the mask has set from one it left alone. For example, screen listing turns them
        // into 1, 1 and 0, while printer mode keeps kG at 7.
        COMDRU& d = comdru();
        for (int w : {16, 17, 18}) d.word[w] = 1;
        d.word[3] = 5;
        d.word[19] = 7;
        d.word[kG] = 7;
        // One bindings file with code 16 belongs to the position; its work file is arb16 and its
        // mark is flag 16.
        reset_position_files();
        position_files().count = 1;
        position_files().codes[1] = 16;
    }
    void TearDown() override {
        set_startup_hooks({});
        set_position_hooks({});
        TreeScreen::TearDown();
    }

    // A position saved through the library's own save: its input record and bindings.
    void save_position(int number, const std::string& name, const std::string& input) {
        COMMAL& m = commal();
        COMPOS& p = compos();
        m.run_state = 1;
        p.number = number;
        p.name = name;
        p.code = "R.409";
        p.text1 = "Fundament " + name;
        // Only flag 1, the input record, is set here. Flag 16 is added by the save, which is why
        // arbi later starts with 10000000000000010000.
        p.flags = "10000000000000000000";
        std::string datafile;
        Posnsr(number, 1, datafile);
        p.datafile = datafile;
        p.header.fill(0);
        p.reals.fill(0.0f);
        reset_position_files();
        position_files().count = 1;
        position_files().codes[1] = 16;
        write(m4k() / "arb1", input);
        write(m4k() / "arb16", "bindungen " + name);
        ASSERT_EQ(Plsir(7, p.name, number, 1, p.flags, p.header, p.reals, p.text1, p.text2, p.text34, p.datafile,
                        p.code, m.version, m.title, Chars<14>(), Chars<14>(), Chars<14>(), 1, 2, 0, "", 1, " ",
                        Chars<14>()),
                  0);
        // Starting at -1 makes the check fail if the call leaves status untouched.
        int status = -1;
        Pabspr(status);
        ASSERT_EQ(status, 0) << (messages_.empty() ? "" : messages_.front());
    }

    // Puts text into the plan row of position n from column `column` on.
    static void change_plan_row(int n, int column, const std::string& text) {
        plan_load(1);
        plan_put(n, column, text);
        plan_release(1);
    }

    // Runs the calculation start in a set-up main window fed by the script; the exit
    // code of the run.
    int run_mask(const std::string& script, const std::function<void()>& after = {}) {
        // The callback runs after Stapeiqw returns but still inside the window run, so it can read
        // the cells the mask left on the screen. The mask's status is not checked; tests look at
        // key codes, files and started programs instead.
        return run_in_window("calctest", "Berechnung", script, [&] {
            std::int32_t status = -1;
            Stapeiqw(status);
            if (after) after();
        });
    }

    // The position of the run, as the next program receives it.
    void expect_started_for(int number, const std::string& name) {
        ASSERT_EQ(started_.size(), 1u);
        EXPECT_EQ(started_[0], "SOKL2.EXE");
        EXPECT_EQ(exit_codes_, std::vector<int>{0});
        EXPECT_TRUE(ends_.empty());
        EXPECT_EQ(commal().next_program.str(), pad("SOKL2.EXE", 12));
        EXPECT_EQ(commal().module_index, 1);
        const std::string num = std::to_string(number);

        const std::string stap = read(m4k() / "STAP");
        // STAP is 60 records of 36 characters without line breaks, 2160 in all. Record 1 holds the
        // position, for instance "FUND 3" padded to 16, "R.409", "   3", "   0" and 7 blanks; the
        // other 59 must be free.
        ASSERT_EQ(stap.size(), 60u * 36u);
        EXPECT_EQ(stap.substr(0, 36), pad(name, 16) + "R.409" + pad(std::string(4 - num.size(), ' ') + num, 4) +
                                          "   0" + std::string(7, ' '));
        for (int r = 2; r <= 60; ++r) EXPECT_EQ(stap.substr(static_cast<std::size_t>(r - 1) * 36, 36), kFree) << r;

        const std::vector<std::string> arbi = lines_of(read(m4k() / "arbi"));
        // The highest index read below is 18, so a shorter file has to stop the helper here.
        ASSERT_GE(arbi.size(), 19u);
        EXPECT_EQ(arbi[0], "10000000000000010000");  // the save noted the bindings file
        EXPECT_EQ(arbi[3], pad(std::string(5 - num.size(), ' ') + num, 5));
        EXPECT_EQ(arbi[4], "    1");
        EXPECT_EQ(arbi[8], pad(name, 16));
        EXPECT_EQ(arbi[9], pad("dat000" + num + ".001", 14));
        EXPECT_EQ(arbi[10], "R.409");
        EXPECT_EQ(arbi[14], pad("dat000" + num + ".003", 14));
        EXPECT_EQ(arbi[15], pad("dat000" + num + ".002", 14));
        EXPECT_EQ(arbi[16], pad("dat000" + num + ".", 14));
        EXPECT_EQ(arbi[17], "C:\\ORVALIS\\W1\\D1\\");
        EXPECT_EQ(arbi[18], pad("SOKL1.EXE", 12));

        const std::vector<std::string> stapcom = lines_of(read(m4k() / "stapcom"));
        ASSERT_EQ(stapcom.size(), 43u);
        EXPECT_EQ(stapcom[21], pad("4", 14));   // run state
        EXPECT_EQ(stapcom[22], pad("1", 14));   // integers A and B
        EXPECT_EQ(stapcom[23], pad("1", 14));
        EXPECT_EQ(stapcom[24], pad(num, 14));
        EXPECT_EQ(stapcom[33], pad(name, 16));
        EXPECT_EQ(stapcom[34], pad("SOKL1.EXE", 12));
        EXPECT_EQ(stapcom[36], pad("EINZELFUNDAMENT DIN 1045", 50));

        EXPECT_NE(read(plan() / "LPOSN").find(pad(name, 16)), std::string::npos);
        EXPECT_EQ(compos().number, number);
        EXPECT_EQ(compos().name.str(), pad(name, 16));
        EXPECT_EQ(read(m4k() / "arb16"), "bindungen " + name);
        EXPECT_EQ(compos().flags(16), '1');
        // Before the next program takes over, the write claim on the positions must be given up
        // and the description unit closed.
        EXPECT_EQ(orv_pos().writer, 0);
        EXPECT_FALSE(io::is_open(commal().units.description));
    }

    // Names handed to the start hook, in call order; empty means the mask started nothing.
    std::vector<std::string> started_;
};

// The first PgDn alone does not start anything, as the PgDn and Esc case further down shows; the
// second one does.
TEST_F(CalcStart, UnchangedStartCalculatesTheCurrentPositionWithScreenListing) {
    EXPECT_EQ(run_mask("key PgDn\nkey PgDn\n"), 0);
    expect_started_for(3, "FUND 3");
    EXPECT_EQ(read(m4k() / "arb1"), "eins");
    const COMDRU& d = comdru();
    EXPECT_EQ(d.word[3], 1);
    for (int w = 16; w <= 19; ++w) EXPECT_EQ(d.word[w], 1) << w;
    EXPECT_EQ(d.word[kG], 0);
    // The stored run-parameter words travel with the record.
    const std::vector<std::string> stapcom = lines_of(read(m4k() / "stapcom"));
    // These equal the new values of words 3 and kG, not the 5 and 7 from SetUp.
    EXPECT_EQ(stapcom[3], pad("1", 14));
    EXPECT_EQ(stapcom[26], pad("0", 14));
}

TEST_F(CalcStart, AnotherPositionByNameBecomesTheCurrentOne) {
    // Leftover input of another position must be replaced by the stored record of position 5.
    write(m4k() / "arb1", "eins von vorher");
    EXPECT_EQ(run_mask("type FUND 5\nkey Enter\nkey Enter\n"), 0);
    expect_started_for(5, "FUND 5");
    EXPECT_EQ(read(m4k() / "arb1"), "fuenf");
}

TEST_F(CalcStart, PositionPickedFromTheListIsCalculated) {
    // The list button, then entry 2 of the hits (FUND 3, FUND 5).
    EXPECT_EQ(run_mask("click 35 6\ntype 2\nkey Enter\nkey Enter\n"), 0);
    expect_started_for(5, "FUND 5");
}

TEST_F(CalcStart, PrinterModeWritesThePageSettingsBack) {
    // Second option, then the name confirmed, continuous numbering on, next page 17.
    std::string row18;
    EXPECT_EQ(run_mask("click 16 12\nkey Enter\ntype 1\nkey Enter\ntype 17\nkey Enter\nkey Enter\n",
                       [&] { row18 = screen_cells(15, 18, 23); }),
              0);
    EXPECT_EQ(row18, "N\u00e4chste Seite :     17");
    expect_started_for(3, "FUND 3");
    const COMDRU& d = comdru();
    EXPECT_EQ(d.word[3], 0);
    for (int w = 16; w <= 19; ++w) EXPECT_EQ(d.word[w], 1) << w;
    EXPECT_EQ(d.word[kG], 7);  // left as it was
    // Both start at -1, so the 1 and 17 typed in the mask can only come from the stored page
    // settings.
    int continuous = -1, next = -1;
    kernutil::RW_Page_dbs(1, continuous, next);
    EXPECT_EQ(continuous, 1);
    EXPECT_EQ(next, 17);
}

TEST_F(CalcStart, NoListingModeClearsTheListingWords) {
    // The printer mode first, then the first option by its hot key: the page fields go.
    std::string page_rows;
    // Going through printer mode first puts the page fields on the screen, so blank rows 16 and 18
    // prove that changing the mode erases them.
    EXPECT_EQ(run_mask("click 16 12\nkey Alt+R\nkey Enter\n",
                       [&] { page_rows = screen_cells(15, 16, 25) + "|" + screen_cells(15, 18, 25); }),
              0);
    EXPECT_EQ(page_rows, std::string(25, ' ') + "|" + std::string(25, ' '));
    expect_started_for(3, "FUND 3");
    const COMDRU& d = comdru();
    EXPECT_EQ(d.word[3], 2);
    for (int w = 16; w <= 19; ++w) EXPECT_EQ(d.word[w], 0) << w;
    EXPECT_EQ(d.word[kG], 0);
}

TEST_F(CalcStart, PositionsThatCannotBeCalculatedGiveTheirMessage) {
    save_position(4, "FUND 4", "vier");
    save_position(6, "FUND 6", "sechs");
    change_plan_row(4, 91, "    1");  // saved temporarily
    change_plan_row(6, 1, "0");       // no input record
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"FUND 4", "Position nicht vorhanden!"},
        {"FUND 6", "Die Position hat keine Eingabe!"},
        {"FUND 9", "Position nicht vorhanden!"},
    };
    // FUND 9 was not saved at all. Name and code are reset in every round because the last save
    // left FUND 6 in COMPOS. The Esc is read after the message, so the mask must still be open for
    // key code 3 to appear.
    for (const auto& c : cases) {
        messages_.clear();
        started_.clear();
        exit_codes_.clear();
        compos().code = "R.409";
        compos().name = "FUND 3";
        EXPECT_EQ(run_mask(std::string("type ") + c.name + "\nkey Enter\nkey Esc\n"), 0);
        EXPECT_EQ(commal().key_code, 3) << c.name;
        ASSERT_EQ(messages_.size(), 1u) << c.name;
        // Messages may be padded with blanks, which are cut off before comparing; an all-blank one
        // becomes empty, since npos + 1 is 0.
        EXPECT_EQ(messages_[0].substr(0, messages_[0].find_last_not_of(' ') + 1), c.message) << c.name;
        EXPECT_TRUE(started_.empty()) << c.name;
        EXPECT_FALSE(fs::exists(m4k() / "STAP")) << c.name;
    }
}

TEST_F(CalcStart, EscAndPgUpLeaveWithTheirKeyCode) {
    for (const auto& [script, key] : {std::pair{"key Esc\n", 3}, std::pair{"key PgUp\n", 5},
                                      std::pair{"key PgDn\nkey Esc\n", 3}}) {
        // No key leaves -1, so a code kept from the previous round cannot pass for the new one.
        commal().key_code = -1;
        EXPECT_EQ(run_mask(script), 0);
        EXPECT_EQ(commal().key_code, key) << script;
        EXPECT_TRUE(started_.empty()) << script;
        EXPECT_EQ(orv_pos().writer, 0) << script;
        EXPECT_FALSE(io::is_open(commal().units.description)) << script;
        EXPECT_FALSE(fs::exists(m4k() / "STAP")) << script;
        EXPECT_TRUE(messages_.empty()) << script;
    }
}

TEST_F(CalcStart, FailedCopyOfTheInputRecordStartsNothing) {
    write(m4k() / "arb1", "eins einer anderen Position");
    // With the stored input record gone, the copy to arb1 must fail when the second PgDn starts
    // the calculation. The mask reports the file by its DOS path and stays open until Esc.
    fs::remove(plan() / "dat0003.001");
    EXPECT_EQ(run_mask("key PgDn\nkey PgDn\nkey Esc\n"), 0);
    EXPECT_EQ(commal().key_code, 3);
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(exit_codes_.empty());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("C:\\ORVALIS\\W1\\D1\\dat0003.001"), std::string::npos) << messages_[0];
    // The previous position's input record is not left for another program.
    EXPECT_FALSE(fs::exists(m4k() / "arb1"));
}

// The mask in the printer mode, waiting in the next-page field, against its reference.
TEST_F(CalcStart, ScreenMatchesItsReference) {
    setenv("ORV_SCREEN", root_.c_str(), 1);
    // The mask draws a clock, so a fixed time is needed for the dump to be the same on every run.
    // Both variables are removed afterwards so that later tests in the process do not inherit
    // them.
    setenv("ORV_TIME", "03.04.1996 10:20:30", 1);
    const int rc = run_mask("click 16 12\nkey Enter\ntype 1\nkey Enter\ndump calcstart\nkey Esc\n");
    unsetenv("ORV_SCREEN");
    unsetenv("ORV_TIME");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(commal().key_code, 3);
    const std::string expected = reference("calcstart_screen.txt");
    // Without this check an empty reference would match an empty dump.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(dump("calcstart"), expected);
}

}  // namespace
}  // namespace orv::mask::testing
