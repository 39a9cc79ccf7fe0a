// The table section of an engine mask: heading, geometry for the table input, the
// button row, the row bookkeeping and the scrolling integer column.
#include "engine_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/table.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

namespace orv::bearing {
namespace {

using testing::EngineScreen;

class TableSection : public EngineScreen {
protected:
    // A title far above, the heading on screen rows 11-12 with a dashed rule line on 13,
    // three table columns and one field with its own row.
    static void table_mask() {
        text(1, 8, 3, 30);
        text(2, 91, 13, 5);
        text(3, 92, 14, 5);
        text(4, 90, 15, 5);
        field(1, 6, 17, 6, "(I3)");
        field(2, 2, 17, 11, "(F8.2)");
        field(3, 5, 17, 21, "", 10012);
        field(4, 22, 5, 30, "(F8.2)");
        set_up();
    }
    struct Result {
        int insert = 0, remove = 0, button_row = 0, first_data_row = 0;
    };
    static Result build(int insert, int remove) {
        Result r{insert, remove};
        Korvtbi(r.insert, r.remove, r.button_row, r.first_data_row);
        return r;
    }
};

TEST_F(TableSection, TheHeadingGeometryAndButtonsAsTheReference) {
    Result r;
    run("dump table\nkey Enter\n", [&] {
        table_mask();
        r = build(0, 0);
        mask::Tabrah(0);
        mask::Lmtama();
    });
    EXPECT_EQ(r.button_row, 23);
    EXPECT_EQ(r.first_data_row, 15);
    EXPECT_EQ(r.insert, 4);
    EXPECT_EQ(r.remove, 11);
    const mask::RDMSK& m = mask::rdmsk_area();
    EXPECT_EQ(m.p[1], 11);
    EXPECT_EQ(m.p[2], 3);
    EXPECT_EQ(m.p[3], 2);
    EXPECT_EQ(m.p[4], 33);
    EXPECT_EQ(m.p[5], 8);
    // The rule line is dropped, the heading texts go to the table input.
    EXPECT_EQ(kvmask_area().text_number[4], 0);
    EXPECT_EQ(kvmask_area().text_number[2], 0);
    EXPECT_EQ(kvmask_area().text_number[1], 8);
    EXPECT_EQ(std::string(m.line[1].view()).substr(0, 18), " Nr.  Tiefe    Art");
    EXPECT_EQ(std::string(m.line[3].view()), std::string(80, ' '));
    EXPECT_EQ(cells("table", 23, 4, 7), " EINFG ");
    EXPECT_EQ(cells("table", 23, 11, 5), " LOE ");
    EXPECT_EQ(row("table", 14).find("---"), std::string::npos);
    EXPECT_EQ(dump("table"), read(std::filesystem::path(ORV_SOURCE_DIR) / "tests/bearing/oldlib/data/engine_table.txt"));
}

TEST_F(TableSection, NoButtonsWhenNoneAreWanted) {
    Result r;
    run("dump table\nkey Enter\n", [&] {
        table_mask();
        r = build(-1, -1);
        mask::Lmtama();
    });
    EXPECT_EQ(r.insert, -1);
    EXPECT_EQ(r.remove, -1);
    EXPECT_EQ(row("table", 23).find("EINFG"), std::string::npos);
    EXPECT_EQ(row("table", 23).find("LOE"), std::string::npos);
}

TEST_F(TableSection, TheScrollBarShowsAfterAMaskFileWithoutOne) {
    bool bar = false;
    run("", [&] {
        // What a mask file read before left: parameter 8, no scroll bar.
        mask::rdmsk_area().p[8] = 1;
        table_mask();
        build(0, 0);
        mask::Tabrah(0);
        // A bar cell has the bar's colour, not the table's background beside it.
        const mask::TABELLE& t = mask::tabelle_area();
        const auto& screen = ui::screen().shadow();
        bar = !(screen.cell(t.bar_first + 3, t.bar_column).bg == screen.cell(t.bar_first + 3, t.bar_column - 3).bg);
    });
    EXPECT_EQ(mask::rdmsk_area().p[8], 0);
    EXPECT_EQ(mask::tabelle_area().no_bar, 0);
    EXPECT_TRUE(bar);
}

TEST_F(TableSection, RowBookkeeping) {
    constexpr int F = kNotEntered;
    const struct {
        std::string name;
        std::vector<int> used;  // rows in use before
        int row, action;
        std::vector<int> after;  // rows in use after
        int jump;
    } cases[] = {
        {"insert at 1 takes the first free row too", {}, 1, 1, {1, 2}, 0},
        {"insert at 30 finds no further free row", {}, 30, 1, {30}, 0},
        {"delete frees the last used row", {1, 2, 3}, 1, -1, {1, 2}, 1},
        {"delete at 30 frees row 30", {2, 30}, 30, -1, {2}, 1},
        {"delete with every row free changes no marker", {}, 5, -1, {}, 1},
        {"another action does nothing", {1}, 1, 7, {1}, 0},
    };
    for (const auto& c : cases) {
        kvmask& k = kvmask_area();
        k = kvmask{};
        k.row_marker.fill(F);
        for (int r : c.used) {
            k.row_marker[r] = 0;
            k.row_flag[r] = 1;
        }
        Korv06(c.row, c.action);
        std::vector<int> used;
        for (int r = 1; r <= kTableRows; ++r) {
            if (k.row_marker[r] == 0) used.push_back(r);
            EXPECT_EQ(k.row_flag[r], k.row_marker[r] == 0 ? 1 : 0) << c.name << " row " << r;
        }
        EXPECT_EQ(used, c.after) << c.name;
        EXPECT_EQ(k.jump_last, c.jump) << c.name;
    }
}

TEST_F(TableSection, TheIntegerColumnMovesAndWhatFallsFreeIsCleared) {
    run("dump up\nkey Enter\ndump down\nkey Enter\n", [] {
        field(1, 6, 17, 6, "(I3)");
        field(2, 7, 17, 11, "(F8.2)");
        set_up();
        auto numbers = [] {
            for (int r = 15; r <= 22; ++r) {
                const std::string s = "  " + std::to_string(r - 14);
                mask::Fnw(6, r, 3, s);
                mask::Fnw(11, r, 3, "abc");
            }
        };
        numbers();
        kvmask_area().current = 2;
        Korv07(8, 14, 1, 1);
        EXPECT_EQ(kvmask_area().current, 2);
        mask::Lmtama();
        numbers();
        Korv07(3, 14, -1, 1);
        EXPECT_EQ(kvmask_area().current, 0);
        mask::Lmtama();
    });
    // Shift 1: the column one row up; the real column stays.
    EXPECT_EQ(cells("up", 15, 6, 3), "  2");
    EXPECT_EQ(cells("up", 21, 6, 3), "  8");
    EXPECT_EQ(cells("up", 15, 11, 3), "abc");
    // Shift -1: one row down, and below the rows in use cleared.
    EXPECT_EQ(cells("down", 16, 6, 3), "  1");
    EXPECT_EQ(cells("down", 17, 6, 3), "  2");
    EXPECT_EQ(cells("down", 18, 6, 3), "   ");
    EXPECT_EQ(cells("down", 22, 6, 3), "   ");
}

TEST(MaskSetters, BeyondTheLinesAndParametersNothingChanges) {
    mask::rdmsk_area() = mask::RDMSK{};
    settxt(3, "Kopf");
    setpar(15, 4);
    const mask::RDMSK before = mask::rdmsk_area();
    settxt(25, "zu weit");
    setpar(16, 9);
    settxt(0, "davor");
    setpar(0, 9);
    EXPECT_EQ(mask::rdmsk_area(), before);
    EXPECT_EQ(mask::msktxt(3).substr(0, 4), "Kopf");
    EXPECT_EQ(mask::mskpar(15), 4);
    mask::rdmsk_area() = mask::RDMSK{};
}

}  // namespace
}  // namespace orv::bearing
