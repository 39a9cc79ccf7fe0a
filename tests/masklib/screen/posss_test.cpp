// The position search and the list commands of a numeric field on a fresh installed
// tree: the hit list of a name pattern chosen by script offscreen, and the lists of the
// positions of other products and of their result values.
#include "masklib/screen/posss.h"

#include "tree_screen_fixture.h"

#include "masklib/screen/fields.h"
#include "masklib/screen/later.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "outside/resources.h"
#include "platform/io/pathtable.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace orv::mask::testing {
namespace {

// A used plan row: flags, header integer 15, name, program code, the 34-character text.
std::string plan_row(const std::string& name, const std::string& code, const std::string& flags, int header15 = 0,
                     const std::string& text34 = "") {
    std::string row = pad(flags, 20);
    for (int k = 1; k <= 14; ++k) row += "    0";
    row += "    " + std::to_string(header15);
    row += std::string(1, '\0') + std::string(49, ' ');
    row += pad("anna", 50);
    row += pad("01/03/1996 10:00:00", 25) + pad("01/03/1996 10:00:00", 25);
    row += std::string(100, ' ');
    row += pad(name, 16) + pad(code, 5) + pad(text34, 34);
    return row;
}

class PositionSearch : public TreeListScreen {
protected:
    void SetUp() override {
        TreeListScreen::SetUp();
        if (HasFatalFailure()) return;
        commal().pages = 10;
    }

    // The plan file of 200 rows with the given rows (number -> row), all others free.
    void write_plan(const std::vector<std::pair<int, std::string>>& rows) {
        std::string plann(80000, ' ');
        for (const auto& [n, row] : rows) plann.replace(static_cast<std::size_t>(n - 1) * 400, 400, row);
        write(plan() / "PLANN", plann);
        plan_setup();
    }

    // Runs body in a set-up main window fed by the script; screen dumps go to root_.
    int run_in_window(const std::string& script, const std::function<void()>& body) {
        return TreeScreen::run_in_window("searchtest", "Suche", script, body);
    }
    static std::string cells(const std::string& line, int column, int width) {
        // The dumps are UTF-8: the columns of the list hold ASCII names only.
        return line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width));
    }

    struct Search {
        std::int32_t count = -1;
        Chars<16> name;
        std::int32_t number = -1;
        int key = -1;
        std::string area_after;  // row 8 of the list area once the search has ended
    };
    Search search(const std::string& pattern, const std::string& script, int run_state,
                  const std::function<void()>& around = {}) {
        Search s;
        s.name = pattern;
        commal().run_state = run_state;
        commal().key_code = -1;
        EXPECT_EQ(run_in_window(script,
                                [&] {
                                    if (around) around();
                                    Posss(s.count, s.name, s.number, 0, 1, 0, 0, Chars<5>("R.409"));
                                    s.key = commal().key_code;
                                    s.area_after = ui::screen().shadow().row_utf8(8).substr(56, 22);
                                }),
                  0);
        return s;
    }
};

// Rows 1-23 are footings of the program; beside them positions that do not fit.
std::vector<std::pair<int, std::string>> twenty_three_footings() {
    std::vector<std::pair<int, std::string>> rows;
    for (int n = 1; n <= 23; ++n) {
        const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
        rows.emplace_back(n, plan_row("FUND " + number, "R.409", "1"));
    }
    rows.emplace_back(24, plan_row("FUND 24", "R.418", "1"));    // another program
    rows.emplace_back(25, plan_row("FUND 25", "R.409", "0"));    // without input
    rows.emplace_back(26, plan_row("STUETZE 1", "R.409", "1"));  // another name
    return rows;
}

TEST_F(PositionSearch, TwentyThreeHitsShowFifteenWithAScrollBarAndZeroChoosesNothing) {
    write_plan(twenty_three_footings());
    const Search s = search("FUND*", "dump list\nkey Enter\n", 7);
    EXPECT_EQ(s.count, 23);
    EXPECT_EQ(s.key, 1);
    EXPECT_TRUE(s.name.is_blank());
    EXPECT_EQ(s.number, 0);

    // Rows 8-22 at column 58 hold the first 15 hits (the scroll bar at column 76 is
    // drawn as buttons; the scroll test clicks it).
    for (int k = 1; k <= 15; ++k) {
        const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
        EXPECT_EQ(cells(dump_row("list", 7 + k), 58, 18), pad(" FUND " + number, 18)) << k;
    }
    EXPECT_EQ(cells(dump_row("list", 23), 58, 18).find("FUND"), std::string::npos);

    // The hit file: name, number "(i5)", program code, mark "(i2)" 0 and 8 zero bytes.
    const std::string hits = read(m4k() / "pos_dum");
    ASSERT_EQ(hits.size(), 23u * 36u);
    EXPECT_EQ(hits.substr(0, 36), pad("FUND 01", 16) + "    1" + "R.409" + " 0" + std::string(8, '\0'));
    EXPECT_EQ(hits.substr(22 * 36, 36), pad("FUND 23", 16) + "   23" + "R.409" + " 0" + std::string(8, '\0'));
    // The list area is cleared when the search ends; the plan is given back.
    EXPECT_EQ(s.area_after, std::string(22, ' '));
    EXPECT_EQ(orv_pos().loaded, 0);
}

TEST_F(PositionSearch, AScrollStepRefillsTheListFromTheHitFile) {
    write_plan(twenty_three_footings());
    // The down arrow moves the list by one; a click on the last shown entry picks it.
    const Search s = search("FUND*", "click 76 22\ndump scrolled\nclick 62 22\n", 7);
    EXPECT_EQ(cells(dump_row("scrolled", 8), 58, 18), pad(" FUND 02", 18));
    EXPECT_EQ(cells(dump_row("scrolled", 21), 58, 18), pad(" FUND 15", 18));
    EXPECT_EQ(cells(dump_row("scrolled", 22), 58, 18), pad(" FUND 16", 18));
    EXPECT_EQ(s.key, 0);
    EXPECT_EQ(s.name.str(), pad("FUND 16", 16));
    EXPECT_EQ(s.number, 16);
}

TEST_F(PositionSearch, AChoiceGivesNameAndNumberOfItsHit) {
    write_plan({{2, plan_row("FUND A", "R.409", "1")},
                {5, plan_row("FUND B", "R.409", "1")},
                {9, plan_row("FUND C", "R.409", "1")}});
    // The open dialog holds the plan table as writer itself.
    const auto held = [] { ASSERT_EQ(plan_load(1), 0); };
    struct Case {
        const char* script;
        const char* name;
        int number;
    } cases[] = {
        {"dump few\ntype 2\n", "FUND B", 5},  // a digit that is the code of an entry ends the field
        {"click 62 10\n", "FUND C", 9},        // a click on the third entry
    };
    for (const Case& c : cases) {
        const Search s = search("FUND ?", c.script, 3, held);
        EXPECT_EQ(s.count, 3) << c.script;
        EXPECT_EQ(s.key, 0) << c.script;
        EXPECT_EQ(s.name.str(), pad(c.name, 16)) << c.script;
        EXPECT_EQ(s.number, c.number) << c.script;
        EXPECT_EQ(orv_pos().writer, 1) << "the caller's hold stays";
        plan_release(1);
    }
    // All hits fit: no scroll bar, the list one column further right.
    EXPECT_EQ(cells(dump_row("few", 8), 59, 18), pad(" FUND A", 18));
    EXPECT_EQ(cells(dump_row("few", 10), 59, 18), pad(" FUND C", 18));
    EXPECT_EQ(cells(dump_row("few", 11), 59, 18), std::string(18, ' '));
}

TEST_F(PositionSearch, NoHitsGiveKeyCodeZeroAndKeepTheName) {
    write_plan(twenty_three_footings());
    for (int run_state : {7, 1}) {
        // Run state 1 is a new position: nothing is searched.
        const std::string pattern = run_state == 7 ? "XY*" : "FUND*";
        const Search s = search(pattern, "", run_state);
        EXPECT_EQ(s.count, 0) << run_state;
        EXPECT_EQ(s.key, 0) << run_state;
        EXPECT_EQ(s.name.str(), pad(pattern, 16)) << run_state;
        EXPECT_EQ(s.number, -1) << run_state;
    }
}

TEST_F(PositionSearch, TemporarilySavedPositionsAreLeftOutOnlyForCalculationAndListing) {
    write_plan({{1, plan_row("FUND 1", "R.409", "1", 0)},
                {2, plan_row("FUND 2", "R.409", "1", 1)},
                {3, plan_row("FUND 3", "R.409", "1", 0)}});
    struct Case {
        int run_state;
        int hits;
    } cases[] = {{3, 3}, {4, 2}, {7, 2}};
    for (const Case& c : cases) {
        // Open and calculation start hold the plan as writer; the calculation start also
        // keeps the hit file open for its searches.
        const auto around = [&] {
            if (c.run_state == 3 || c.run_state == 4) {
                ASSERT_EQ(plan_load(1), 0);
            }
            if (c.run_state == 4) {
                int istat = 0;
                Openan(commal().units.description, istat, 7, "pos_dum", kUnknown, kUnformatted, kDirect, 36, 4);
            }
        };
        const Search s = search("FUND*", "key Esc\n", c.run_state, around);
        EXPECT_EQ(s.count, c.hits) << c.run_state;
        EXPECT_EQ(s.key, 3) << c.run_state;
        EXPECT_EQ(io::is_open(commal().units.description), c.run_state == 4) << c.run_state;
        const std::string hits = read(m4k() / "pos_dum");
        if (c.run_state != 4) {
            EXPECT_EQ(hits.substr(36, 16), pad(c.hits == 3 ? "FUND 2" : "FUND 3", 16));
        }
        io::close(commal().units.description);
        if (orv_pos().writer) plan_release(1);
    }
}

// ---------------------------------------------------------------------------------
// List commands: the sample tree's frame position 12 has a result-value file. Added
// here: position 3 with a value file but four zero kind bytes, position 4 without one.

class ListCommands : public PositionSearch {
protected:
    void SetUp() override {
        PositionSearch::SetUp();
        if (HasFatalFailure()) return;
        std::string plann = read(plan() / "PLANN");
        plann.replace(2 * 400, 400, plan_row("NULLART", "R.418", "0000001", 0, std::string(4, '\0')));
        plann.replace(3 * 400, 400, plan_row("OHNE WERTE", "R.418", "0000000", 0, "\x01\x01\x01\x01"));
        write(plan() / "PLANN", plann);
        std::string pages = read(plan() / "POSITN");
        pages.replace(2 * 30, 16, pad("NULLART", 16));
        pages.replace(3 * 30, 16, pad("OHNE WERTE", 16));
        write(plan() / "POSITN", pages);
        write(plan() / "DAT0003.007", "Wert           V     1.000\n");
        write(plan() / "DAT0004.007", "Wert           V     2.000\n");
    }

    // The field of the list command: row, first and last column as the editor sets them.
    static void field(int row, int first, int last) {
        mskcom& m = mskcom_area();
        m.row = row;
        m.first_column = first;
        m.last_column = last;
        m.text_field = 0;
    }
    struct Got {
        std::int32_t result = -1;
        std::string text;
    };
    static Got command(const std::string& typed) {
        Got g;
        g.text = typed;
        Lmlast(std::span<char>(g.text.data(), g.text.size()), static_cast<int>(g.text.size()), g.result);
        return g;
    }
    // What the key loop leaves when an entry of the open list is chosen.
    static void pick(int entry) {
        mpull& p = mpull_area();
        p.state = -1;
        p.selection = p.code[entry];
    }
};

TEST_F(ListCommands, LListsOnlyPositionsWithResultValuesAndLlTheirValueLines) {
    Got first, second;
    mpull shown_positions, shown_values;
    std::string drawn;
    ASSERT_EQ(run_in_window("", [&] {
                  field(5, 20, 27);
                  first = command("       L");
                  shown_positions = mpull_area();
                  pick(1);
                  second = command(first.text);
                  shown_values = mpull_area();
                  Lmpula(1);
                  drawn = ui::screen().shadow().row_utf8(8).substr(19, 28);  // entry 2
                  Lmpula(0);
              }),
              0);

    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(first.text, std::string(8, ' '));
    EXPECT_EQ(shown_positions.entries, 1);
    EXPECT_EQ(shown_positions.total, 1);
    EXPECT_EQ(shown_positions.text[1].str(), pad(" RAHMEN ACHSE 3", 50));
    EXPECT_FLOAT_EQ(shown_positions.code[1], 12.0f);
    EXPECT_EQ(shown_positions.width, 18);
    EXPECT_EQ(shown_positions.type, 1);
    EXPECT_EQ(shown_positions.row, 7);
    EXPECT_EQ(shown_positions.column, 20);
    // Both positions with file flag 7 are in the hit file; the zero kinds are not shown.
    const std::string hits = read(m4k() / "pos_dum");
    EXPECT_EQ(hits, pad("NULLART", 16) + "    3" + std::string(4, '\0') + pad("RAHMEN ACHSE 3", 16) + "   12" +
                        std::string("\x01\0\0\0", 4));

    // The value lines of DAT0012.007; its heading holds no value and is not offered.
    EXPECT_EQ(second.result, 1);
    EXPECT_EQ(mskcom_area().list_command.str(), "LL ");
    EXPECT_EQ(choice_list().words[1], 12);
    EXPECT_EQ(shown_values.entries, 5);
    EXPECT_EQ(shown_values.total, 5);
    EXPECT_EQ(shown_values.width, 28);
    EXPECT_EQ(shown_values.text[1].str(), pad(" Auflager A      =  125.400", 50));
    EXPECT_EQ(shown_values.text[2].str(), pad(" Auflager A      =   12.345", 50));
    EXPECT_EQ(shown_values.text[4].str(), pad(" Auflager B      =  -12.345", 50));
    EXPECT_FLOAT_EQ(shown_values.code[2], 12.345f);
    EXPECT_FLOAT_EQ(shown_values.code[4], -12.345f);
    EXPECT_EQ(shown_values.icode[2], 2008);
    EXPECT_EQ(shown_values.row, 7);
    EXPECT_EQ(drawn, " Auflager A      =   12.345 ");
    EXPECT_EQ(beep_count(), 0);
}

TEST_F(ListCommands, TheListOpensWhereItFitsBesideTheField) {
    struct Case {
        const char* name;
        int row, first, last;
        int list_row, list_column;
    } cases[] = {
        {"under the field", 5, 20, 27, 7, 20},
        {"near row 25: above, right of the field", 23, 20, 27, 19, 29},
        {"past column 80: left of the field", 5, 60, 67, 7, 31},
        {"near row 25 and past column 80", 22, 50, 57, 19, 21},
    };
    for (const Case& c : cases) {
        mpull seen;
        ASSERT_EQ(run_in_window("", [&] {
                      mpull_area() = mpull{};
                      mskcom_area().list_command.blank();
                      choice_list() = ChoiceList{};
                      field(c.row, c.first, c.last);
                      command("L");
                      pick(1);
                      const Got g = command("");
                      EXPECT_EQ(g.result, 1) << c.name;
                      seen = mpull_area();
                  }),
                  0);
        EXPECT_EQ(seen.row, c.list_row) << c.name;
        EXPECT_EQ(seen.column, c.list_column) << c.name;
    }
}

TEST_F(ListCommands, WithoutItsFilesTheCommandBeepsAndOpensNoList) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool pick_position;
        const char* named;  // the file a message names; none for a missing file
    } cases[] = {
        {"no NAMPR.TXT", [this] { fs::remove(m4k() / "nampr.txt"); }, false, nullptr},
        {"no STEUERN", [this] { fs::remove(plan() / "steuern"); }, false, nullptr},
        {"no value file", [this] { fs::remove(plan() / "DAT0012.007"); }, true, nullptr},
        {"no position chosen", [] {}, false, nullptr},
        {"POSITN shorter than its pages", [this] { write(plan() / "POSITN", read(plan() / "POSITN").substr(0, 600)); },
         false, "POSITN"},
    };
    const std::string names = read(m4k() / "nampr.txt"), control = read(plan() / "steuern"),
                      values = read(plan() / "DAT0012.007"), pages = read(plan() / "POSITN");
    for (const Case& c : cases) {
        write(m4k() / "nampr.txt", names);
        write(plan() / "steuern", control);
        write(plan() / "DAT0012.007", values);
        write(plan() / "POSITN", pages);
        messages_.clear();
        Got g;
        mpull after;
        ASSERT_EQ(run_in_window("", [&] {
                      mpull_area() = mpull{};
                      choice_list() = ChoiceList{};
                      mskcom_area().list_command.blank();
                      field(5, 20, 27);
                      reset_beep_count();
                      if (c.pick_position || std::string(c.name) == "no position chosen") {
                          ASSERT_EQ(command("L").result, 1);
                          if (c.pick_position) pick(1);
                      }
                      c.damage();
                      mpull_area().total = 7;
                      mpull_area().first_visible = 1;
                      g = command(mskcom_area().list_command.is_blank() ? "   L" : "    ");
                      after = mpull_area();
                  }),
                  0);
        EXPECT_EQ(g.result, 2) << c.name;
        EXPECT_EQ(beep_count(), 1) << c.name;
        EXPECT_TRUE(mskcom_area().list_command.is_blank()) << c.name;
        EXPECT_EQ(after.total, 7) << c.name;
        EXPECT_EQ(after.chosen, 0) << c.name;
        EXPECT_EQ(choice_list().words[1], 0) << c.name;
        if (c.named) {
            ASSERT_EQ(messages_.size(), 1u) << c.name;
            EXPECT_NE(messages_[0].find(c.named), std::string::npos) << messages_[0];
        } else {
            EXPECT_TRUE(messages_.empty()) << c.name << ": " << messages_.front();
        }
        fs::remove(m4k() / "pos_dum");
    }
}

TEST_F(ListCommands, AnyOtherTextIsNoListCommand) {
    Got g;
    ASSERT_EQ(run_in_window("", [&] {
                  field(5, 20, 27);
                  g = command("   12.50");
              }),
              0);
    EXPECT_EQ(g.result, 0);
    EXPECT_EQ(g.text, "   12.50");
    EXPECT_TRUE(mskcom_area().list_command.is_blank());
    EXPECT_EQ(beep_count(), 0);
}

}  // namespace
}  // namespace orv::mask::testing
