// The value editor of the mask engine, one field at a time: keys fed by a script, the
// stored values and the screen cells read back.
#include "engine_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/screen.h"

#include <gtest/gtest.h>

namespace orv::bearing {
namespace {

using testing::EngineScreen;

// Each test describes field 1, then runs a script whose keys go first to the editor and then to
// the wait after it. Scripts therefore end with one key more than the editor needs.
class ValueEditor : public EngineScreen {
protected:
    // Field 1 (mask row 6, screen row 4, column 20) through the value editor in the
    // mode, then a wait for the script's last key.
    static void varaus_first(std::int32_t mode = 2, std::int32_t table_row = 0) {
        std::int32_t copy = 0;
        int state = 0, before = 0;
        VARAUS(1, 4, 20, kvmask_area().type[1], 0, state, before, table_row, mode, copy, 0, TransferWords{});
        // Without this wait the editor's return would end the body, and a "dump after" would have
        // no key wait in which to be taken.
        mask::Lmtama();
    }
    void edit(const std::string& script, const std::function<void()>& values = {}) {
        // The order matters: the field is described before the run, set_up comes next, and the
        // starting values are stored last, just before the editor reads them.
        run(script, [&] {
            set_up();
            if (values) values();
            varaus_first();
        });
    }
};

TEST_F(ValueEditor, NumbersAreEditedInTheirFormatAndStoredOnEnter) {
    const struct {
        int type;
        std::string format, script, shown;
        double stored;
    } cases[] = {
        // "(I3)" is edited as a number without decimals and stored as an integer.
        {1, "(I3)", "type 42\nkey Enter\n", " 42", 42},
        {2, "(F8.2)", "type 12.5\nkey Enter\n", "   12.50", 12.5},
        {3, "(F10.3)", "type 7.25\nkey Enter\n", "     7.250", 7.25},
    };
    // The area is cleared for each case, so that a value or marker left by the case before cannot
    // satisfy the checks.
    for (const auto& c : cases) {
        kvmask_area() = kvmask{};
        field(1, c.type, 6, 20, c.format);
        edit(c.script + "dump after\nkey Enter\n");
        const kvmask& k = kvmask_area();
        // The field type picks the array: 1 is stored in ivalue, 2 in rvalue and 3 in dvalue, each
        // with its own array of previous values.
        const double stored = c.type == 1 ? k.ivalue[1] : c.type == 2 ? k.rvalue[1] : k.dvalue[1];
        // Enter also copies the new value into the previous one, sets the marker to 0 and leaves
        // key at 0; Esc, tested below, does none of the first two and leaves key at 3.
        const double previous = c.type == 1 ? k.previous_i[1] : c.type == 2 ? k.previous_r[1] : k.previous_d[1];
        EXPECT_DOUBLE_EQ(stored, c.stored) << c.format;
        EXPECT_DOUBLE_EQ(previous, c.stored) << c.format;
        EXPECT_EQ(k.entered[1], 0) << c.format;
        EXPECT_EQ(k.key, 0) << c.format;
        // The shown text fills the width of the format, aligned right: 12.5 in "(F8.2)" takes
        // eight cells, three of them leading blanks.
        EXPECT_EQ(cells("after", 4, 20, static_cast<int>(c.shown.size())), c.shown) << c.format;
    }
}

TEST_F(ValueEditor, TabTakesThePreviousValueOnlyInATableRow) {
    // The field starts with 3.0 and a previous value of 4.5. Tab keeps the 3.0 in neither case:
    // outside a table (row 0) the field becomes 0, in table row 4 it takes 4.5.
    const struct {
        std::int32_t table_row;
        float taken;
    } cases[] = {{0, 0.0f}, {4, 4.5f}};
    for (const auto& c : cases) {
        kvmask_area() = kvmask{};
        field(1, 2, 6, 20, "(F8.2)");
        run("key Tab\nkey Enter\n", [&] {
            set_up();
            kvmask_area().rvalue[1] = 3.0f;
            kvmask_area().previous_r[1] = 4.5f;
            varaus_first(2, c.table_row);
        });
        EXPECT_FLOAT_EQ(kvmask_area().rvalue[1], c.taken) << c.table_row;
    }
}

TEST_F(ValueEditor, NearTheRightEdgeTheListGoesTwoRowsLower) {
    kvmask_area() = kvmask{};
    // The range packs the first and last text number as first * 1000 + last: 10012 stands for
    // texts 10 to 12, a list of three entries.
    field(1, 5, 6, 70, "", 10012.0f);
    run("dump open\nkey Esc\nkey Enter\n", [] {
        set_up();
        kvmask_area().ivalue[1] = 1;
        std::int32_t mode = 2, copy = 0;
        int state = 0, before = 0;
        VARAUS(1, 4, 70, 5, 0, state, before, 0, mode, copy, 0, TransferWords{});
        mask::Lmtama();
    });
    // 70 + 12 + 5 and even 70 + 12 + 2 pass column 80: at 80 - 12 - 3, from row 6.
    EXPECT_EQ(cells("open", 6, 65, 9), " Streifen");
    // The third entry is two rows below the first, 6 + 2 = 8. Away from the edge the list would
    // begin in the field's own row 4.
    EXPECT_EQ(cells("open", 8, 65, 6), " Kreis");
}

TEST_F(ValueEditor, EscLeavesValuePreviousValueAndMarker) {
    field(1, 2, 6, 20, "(F8.2)");
    run("type 7\nkey Esc\nkey Enter\n", [] {
        set_up();
        // Value and previous value differ, so a copy in either direction would show, as would the
        // typed 7.
        kvmask& k = kvmask_area();
        k.rvalue[1] = 3.5f;
        k.previous_r[1] = 1.0f;
        varaus_first();
    });
    const kvmask& k = kvmask_area();
    EXPECT_FLOAT_EQ(k.rvalue[1], 3.5f);
    EXPECT_FLOAT_EQ(k.previous_r[1], 1.0f);
    EXPECT_EQ(k.entered[1], kNotEntered);
    EXPECT_EQ(k.key, 3);
}

TEST_F(ValueEditor, ChoicesStoreTheEntryAndShowItsText) {
    // Ranges are packed as first * 1000 + last, and the stored value is the place in the list:
    // with 59061, entry 2 is text 59 + 2 - 1 = 60. Bit n - 1 of the disabled word bars entry n, so
    // 0b10 bars entry 2. A refused entry leaves the editor open, which is why those scripts type a
    // second number. The yes/no choice differs: 1 is typed for yes and 0 for no, but no is stored
    // as 2.
    const struct {
        std::string name;
        float range;
        std::int32_t value;
        int disabled;
        std::string script;
        std::int32_t stored;
        std::string after;  // shown from column 23 after the edit
    } cases[] = {
        {"59061 with 2 shows text 60", 59061.0f, 0, 0, "type 2\nkey Enter\n", 2, "Schicht 21"},
        {"a disabled entry cannot be chosen", 10012.0f, 1, 0b10, "type 2\nkey Enter\ntype 3\nkey Enter\n", 3,
         "Kreis"},
        {"a number outside the list is refused", 10012.0f, 1, 0, "type 7\nkey Enter\ntype 2\nkey Enter\n", 2,
         "Rechteck"},
        {"yes stores 1", 80081.0f, 2, 0, "type 1\nkey Enter\n", 1, ""},
        {"no stores 2", 80081.0f, 1, 0, "type 0\nkey Enter\n", 2, ""},
    };
    for (const auto& c : cases) {
        kvmask_area() = kvmask{};
        // The count runs on from case to case, so it is reset for the beep check to concern this
        // case alone.
        mask::reset_beep_count();
        field(1, 5, 6, 20, "", c.range);
        run("dump open\n" + c.script + "dump after\nkey Enter\n", [&] {
            set_up();
            kvmask& k = kvmask_area();
            k.ivalue[1] = c.value;
            k.disabled[1] = c.disabled;
            k.box[1] = 30;
            varaus_first();
        });
        EXPECT_EQ(kvmask_area().ivalue[1], c.stored) << c.name;
        EXPECT_EQ(kvmask_area().entered[1], 0) << c.name;
        if (!c.after.empty()) EXPECT_EQ(cells("after", 4, 23, static_cast<int>(c.after.size())), c.after) << c.name;
        // The cases with a refusal are found by their disabled word or by "outside" in their name;
        // renaming that case would silently drop its beep check.
        if (c.disabled != 0 || c.name.find("outside") != std::string::npos) EXPECT_GE(mask::beep_count(), 1) << c.name;
    }
}

// The stored 2 is turned into 0 for editing, and Esc must leave the 2 in place rather than write
// the 0 back.
TEST_F(ValueEditor, AYesNoChoiceOffersNoughtForAStoredTwo) {
    field(1, 5, 6, 20, "", 80081.0f);
    run("dump open\nkey Esc\nkey Enter\n", [] {
        set_up();
        kvmask_area().ivalue[1] = 2;
        varaus_first();
    });
    // 0 is shown as the field editor's own "N".
    EXPECT_EQ(cells("open", 4, 20, 1), "N");
    EXPECT_NE(row("open", 4).find("JA"), std::string::npos) << row("open", 4);
    EXPECT_EQ(kvmask_area().ivalue[1], 2);
}

TEST_F(ValueEditor, AChoiceOverFortyTextsPagesByTenThroughItsArrowLines) {
    field(1, 5, 6, 20, "", 40079.0f);
    // The 12 falls on the arrow line of the first page, so Enter turns the page instead of storing
    // it. The 15 is an ordinary line of the second page and is stored; the last Enter ends the
    // wait.
    run("dump first\ntype 12\nkey Enter\ndump second\ntype 15\nkey Enter\nkey Enter\n", [] {
        set_up();
        kvmask_area().box[1] = 30;
        varaus_first();
    });
    // The list at column 23 (not over the three-digit field), from row 4: 12 lines.
    EXPECT_EQ(cells("first", 4, 23, 14), " Schicht 01  1") << row("first", 4);
    // Entry n of the first page is in row 3 + n: entry 11 in row 14, and the arrow in row 15 takes
    // the place of entry 12.
    EXPECT_NE(row("first", 14).find("Schicht 11 11"), std::string::npos) << row("first", 14);
    EXPECT_NE(row("first", 15).find("↓"), std::string::npos) << row("first", 15);
    EXPECT_EQ(row("first", 15).find("Schicht 12"), std::string::npos) << row("first", 15);
    // Down by 10: entries 11-22, the first line an arrow up, the last an arrow down.
    EXPECT_NE(row("second", 4).find("↑"), std::string::npos) << row("second", 4);
    // The second page begins at entry 11, whose line is the up arrow, so entry 12 comes in row 5
    // and entry 21 in row 14; the down arrow replaces entry 22.
    EXPECT_NE(row("second", 5).find("Schicht 12 12"), std::string::npos) << row("second", 5);
    EXPECT_NE(row("second", 14).find("Schicht 21 21"), std::string::npos) << row("second", 14);
    EXPECT_NE(row("second", 15).find("↓"), std::string::npos) << row("second", 15);
    // The number counts through the whole list, not from the top of the page.
    EXPECT_EQ(kvmask_area().ivalue[1], 15);
}

TEST_F(ValueEditor, AHashEntryAsksForANumberWithTwoDecimalsAndShowsItInBrackets) {
    field(1, 5, 6, 20, "", 82084.0f);
    // The first Enter takes entry 2, which opens the input for the number; the second stores 12.5,
    // and the third ends the wait.
    run("type 2\nkey Enter\ntype 12.5\nkey Enter\ndump after\nkey Enter\n", [] {
        set_up();
        kvmask_area().ivalue[1] = 1;
        kvmask_area().box[1] = 30;
        varaus_first();
    });
    // Both parts are kept: the entry's place in ivalue and its number in dvalue. The brackets
    // enclose eight cells, ten in all.
    EXPECT_EQ(kvmask_area().ivalue[1], 2);
    EXPECT_DOUBLE_EQ(kvmask_area().dvalue[1], 12.5);
    EXPECT_EQ(cells("after", 4, 23, 10), "(   12.50)");
}

TEST_F(ValueEditor, ADisplayOnlyRealIsDrawnOnce) {
    field(1, 7, 6, 20, "(F8.2)");
    run("dump first\nkey Enter\ndump second\nkey Enter\ndump third\nkey Enter\n", [] {
        set_up();
        kvmask& k = kvmask_area();
        k.rvalue[1] = 2.5f;
        // Mode 1 only displays, so the call returns without taking a key, and each of the three
        // Enters belongs to a wait.
        auto show = [] {
            std::int32_t mode = 1, copy = 0;
            int state = 0, before = 0;
            VARAUS(1, 4, 20, 7, 0, state, before, 0, mode, copy, 0, TransferWords{});
        };
        show();
        mask::Lmtama();
        // Blanking the eight cells makes a repeated drawing visible: they stay blank after the
        // second call, and only setting shown back to 0 brings the value back.
        mask::Lmfill(4, 20, 1, 8, 2);
        show();
        mask::Lmtama();
        k.shown[1] = 0;
        show();
        mask::Lmtama();
    });
    EXPECT_EQ(cells("first", 4, 20, 8), "    2.50");
    EXPECT_EQ(cells("second", 4, 20, 8), "        ");
    EXPECT_EQ(cells("third", 4, 20, 8), "    2.50");
}

TEST_F(ValueEditor, ATogglesLetter) {
    // The hot key is "C" in all three cases, so the second and third also prove that "J" and the
    // digit take precedence over it.
    const struct {
        std::string name;
        int toggles, table_row, last_toggled;
        std::string face;
    } cases[] = {
        {"its hot-key letter", 2, 0, 0, " C "},
        {"J when alone", 1, 0, 0, " J "},
        {"the row digit in a table row", 2, 7, 1, " 3 "},
    };
    for (const auto& c : cases) {
        kvmask_area() = kvmask{};
        field(1, 11, 6, 20);
        run("dump face\nkey Enter\n", [&] {
            set_up();
            kvmask& k = kvmask_area();
            k.hot[1] = 'C';
            k.last_toggled = c.last_toggled;
            std::int32_t mode = 1, copy = 0;
            int state = 0, before = 0;
            // In a table the toggle is drawn in the table row itself, otherwise in row 4, and its
            // face is read back from the same row.
            VARAUS(1, c.table_row == 0 ? 4 : c.table_row, 20, 11, c.toggles, state, before, c.table_row, mode, copy,
                   0, TransferWords{});
            mask::Lmtama();
        });
        EXPECT_EQ(cells("face", c.table_row == 0 ? 4 : c.table_row, 20, 3), c.face) << c.name;
    }
}

}  // namespace
}  // namespace orv::bearing
