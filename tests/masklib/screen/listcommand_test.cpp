// The list commands of a numeric field, typed offscreen on a fresh installed tree: "L"
// lists the plan's positions with result values, choosing one lists its value lines,
// choosing a line gives the field that value; without the list-command mode "L" is
// only a refused character.
#include "tree_screen_fixture.h"

#include "masklib/screen/fields.h"
#include "masklib/screen/later.h"
#include "masklib/screen/posss.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "outside/resources.h"
#include "platform/io/pathtable.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace orv::mask::testing {
namespace {

// The field of these tests: F8.3 at column 20 of row 5; its lists open at row 7.
constexpr int kColumn = 20, kRow = 5;

class ListCommand : public TreeListScreen {
protected:
    void SetUp() override {
        TreeListScreen::SetUp();
        if (HasFatalFailure()) return;
        // Counts the list commands the field hands on.
        later_hooks().lmlast = [this](std::span<char> text, int length, std::int32_t& result) {
            ++commands_;
            search::Lmlast(text, length, result);
        };
    }

    struct Edit {
        int rc = -1;
        int key = -1;
        float out = -1.0f;
        long beeps = -1;
        mpull after;
    };

    // Edits the field showing `value` (list-command mode on or off) in a main window fed
    // by the script; screen dumps go to root_.
    Edit edit(bool list_commands, float value, const std::string& script) {
        Edit e;
        e.rc = run_in_window("listtest", "Listenbefehle", script, [&] {
            reset_beep_count();
            if (list_commands) offer_list_commands();
            float alternative = 0.0f;
            Numein(kColumn, kRow, 4, "F8.3", value, alternative, e.key, 0, e.out, -1.0e30f, 1.0e30f);
            e.beeps = beep_count();
            e.after = mpull_area();
        });
        return e;
    }

    // Columns first..first+width-1 of row `row` of a screen dump (ASCII there).
    std::string dumped(const std::string& dump, int row, int first, int width) const {
        const std::string line = dump_row(dump, row);
        if (line.empty()) return {};  // no such dump or row
        return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width));
    }

    int commands_ = 0;
};

TEST_F(ListCommand, LListsThePositionsThenItsValueLinesAndTheChosenLineIsTheValue) {
    // The position by its number (Down would leave the pop-up list), the value line
    // (12.345, the second) by a click.
    const Edit e = edit(true, 1.5f,
                        "type L\nkey Enter\ndump positions\n"
                        "type 12.\nkey Enter\ndump values\n"
                        "click 22 8\n");
    ASSERT_EQ(e.rc, 0);
    EXPECT_EQ(dumped("positions", 7, kColumn, 18), " RAHMEN ACHSE 3   ");
    // The field was blanked for the list and is still being edited.
    EXPECT_EQ(dumped("positions", kRow, kColumn, 8), std::string(8, ' '));
    EXPECT_EQ(dumped("values", 7, kColumn, 28), " Auflager A      =  125.400 ");
    EXPECT_EQ(dumped("values", 8, kColumn, 28), " Auflager A      =   12.345 ");
    EXPECT_EQ(e.key, 0);
    EXPECT_FLOAT_EQ(e.out, 12.345f);
    EXPECT_EQ(e.beeps, 0);
    EXPECT_EQ(commands_, 2);
    // The field ended with the list, its mode and the command.
    EXPECT_EQ(e.after.type, 0);
    EXPECT_EQ(e.after.list_mode, 0);
    EXPECT_TRUE(mskcom_area().list_command.is_blank());
}

TEST_F(ListCommand, AScrolledValueListShowsTheLinesThatCameIntoView) {
    // 14 value lines "Wert 1" = 1.250 ... "Wert 14" = 14.250; 10 are shown.
    std::string lines;
    for (int k = 1; k <= 14; ++k) {
        char line[40];
        std::snprintf(line, sizeof line, "%-15sV   %8.3f\n", ("Wert " + std::to_string(k)).c_str(), k + 0.25);
        lines += line;
    }
    write(plan() / "DAT0012.007", lines);
    // The down arrow of the bar is the list's last row (16), in the column after the
    // entries (48); after one step the last entry (row 16) shows line 11.
    const Edit e = edit(true, 1.5f,
                        "type L\nkey Enter\ntype 12.\nkey Enter\n"
                        "click 48 16\ndump scrolled\nclick 22 16\n");
    ASSERT_EQ(e.rc, 0);
    EXPECT_EQ(dumped("scrolled", 7, kColumn, 28), " Wert 2          =    2.250 ");
    EXPECT_EQ(dumped("scrolled", 16, kColumn, 28), " Wert 11         =   11.250 ");
    EXPECT_EQ(e.key, 0);
    EXPECT_FLOAT_EQ(e.out, 11.25f);
    EXPECT_EQ(e.beeps, 0);
}

TEST_F(ListCommand, WhenNothingIsFoundLBeepsAndTheFieldGoesOnEditing) {
    // The frame position loses its result-value flag: no position is listed.
    std::string plann = read(plan() / "PLANN");
    ASSERT_GE(plann.size(), 12u * 400u);
    ASSERT_EQ(plann[11 * 400 + 6], '1');
    plann[11 * 400 + 6] = '0';
    write(plan() / "PLANN", plann);

    const Edit e = edit(true, 1.5f, "type L\nkey Enter\ndump after\nkey Esc\n");
    ASSERT_EQ(e.rc, 0);
    // One beep from the command; the field kept its text and still took keys.
    EXPECT_EQ(e.beeps, 1);
    EXPECT_EQ(commands_, 1);
    EXPECT_EQ(dumped("after", kRow, kColumn, 8), "       L");
    EXPECT_EQ(dumped("after", 7, kColumn, 18), std::string(18, ' '));
    EXPECT_EQ(e.key, 3);
    EXPECT_FLOAT_EQ(e.out, 1.5f);
    EXPECT_EQ(e.after.list_mode, 0);
}

TEST_F(ListCommand, EnterWithoutAChosenPositionLeavesNoListBehind) {
    // A click where the closed position list stood must not give the field the
    // position number; it is a click outside the field.
    const Edit e = edit(true, 1.5f, "type L\nkey Enter\nkey Enter\nclick 22 7\n");
    ASSERT_EQ(e.rc, 0);
    EXPECT_EQ(e.beeps, 1);
    EXPECT_EQ(e.key, 4);
    EXPECT_FLOAT_EQ(e.out, 1.5f);
}

TEST_F(ListCommand, WithoutTheListCommandModeLIsARefusedCharacter) {
    const Edit e = edit(false, 1.5f, "type L\nkey Enter\n");
    ASSERT_EQ(e.rc, 0);
    EXPECT_EQ(e.key, 0);
    EXPECT_FLOAT_EQ(e.out, 1.5f);
    EXPECT_EQ(e.beeps, 1);
    EXPECT_EQ(commands_, 0);
    EXPECT_FALSE(fs::exists(m4k() / "pos_dum"));
}

}  // namespace
}  // namespace orv::mask::testing
