// Table input: a table of a mask read from a file, walked by a caller loop as the input
// masks run it (the row's field shown or edited, the editor's result handed back), with
// the window scrolled by keys, by the scroll bar and by dragging its knob.
#include "screen_fixture.h"

#include "masklib/screen/clock.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/table.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"
#include "platform/win/messages.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace orv::mask::testing {
namespace {

// Mask 77: a table at row 3, column 5, two header lines (the first is the title of 12
// characters at offset 1), 40 columns wide, 10 rows shown. So: data rows on screen
// rows 7-16, the scroll bar in column 43 from row 3 (up arrow) to row 17 (down arrow),
// the knob between rows 4 and 16.
constexpr const char* kMask =
    "#\n"
    "   77\n"
    "    6*\n"
    " 3 5 2 40 10 1 12\n"
    "Lasttabelle\n"
    " Nr.  Name          Wert\n"
    "#\n";
constexpr int kFirstDataRow = 7;
constexpr int kBarColumn = 43;

// One stop of the walk in the edit pass: the row to edit, its screen row and the key
// tabelle gave for it.
struct Stop {
    int row, screen_row, key;
    bool operator==(const Stop&) const = default;
};

std::string label(int row) {
    char b[16];
    std::snprintf(b, sizeof b, "Zeile %2d", row);
    return b;
}

class Table : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        write(prg() / "TABTEST.MSK", kMask);
        tabelle_area() = TABELLE{};
        rdmsk_area() = RDMSK{};
    }

    static void set_up_mask() {
        iniqwwin("Tabellentest", "R.409");
        Inimsk(0, 0, 0, 0, 0);
        mskcom_area() = mskcom{};
        auto& w = maske_area().w;
        for (int k : {MK_FIELD_ROW, MK_FIELD_COLUMN, MK_MOUSE_ROW, MK_MOUSE_COLUMN, MK_ALT_STATE}) w[k] = 0;
        w[MK_EDIT_STATE] = 1;
        Eas();
        ASSERT_EQ(rdmsk("TABTEST.MSK", 77), 0);
    }

    // The caller's loop: command 3 before each row, the row shown (the label stands for
    // its fields), then the editor's result: 4 in the display pass, the next of results
    // in the edit pass. Ends when results are used up (the last stop is where the next
    // edit would be) or when tabelle leaves the table (that stop has the key).
    std::vector<Stop> walk(const std::vector<int>& results) {
        std::vector<Stop> stops;
        std::size_t next = 0;
        for (int guard = 0; guard < 1000; ++guard) {
            tabelle(TAB_BEFORE_ROW, row_, screen_row_, pass_, key_);
            Fnw(8, screen_row_, 8, label(row_));
            int result = 4;
            if (pass_ == 2) {
                stops.push_back({row_, screen_row_, key_});
                if (next == results.size()) return stops;
                result = results[next++];
            }
            tabelle(result, row_, screen_row_, pass_, key_);
            if (key_ != 2 && key_ != 4) {
                stops.push_back({row_, screen_row_, key_});
                return stops;
            }
        }
        ADD_FAILURE() << "the walk does not end";
        return stops;
    }

    // Starts a table of total rows: frame drawn, display pass, edit pass at row 1.
    std::vector<Stop> start(int total) {
        row_ = total;
        screen_row_ = 0;
        pass_ = 0;
        key_ = 0;
        tabelle(TAB_START, row_, screen_row_, pass_, key_);
        EXPECT_EQ(row_, 1);
        EXPECT_EQ(pass_, 1);
        EXPECT_EQ(key_, 4);
        return walk({});
    }

    // The labels on the ten data screen rows (blank where a row is empty).
    static std::vector<std::string> window_labels() {
        std::vector<std::string> out;
        for (int r = kFirstDataRow; r < kFirstDataRow + 10; ++r) out.push_back(ui::screen().shadow().row_utf8(r).substr(7, 8));
        return out;
    }
    static std::vector<std::string> labels(int first, int last) {
        std::vector<std::string> out;
        for (int r = first; r <= last; ++r) out.push_back(label(r));
        while (out.size() < 10) out.emplace_back(8, ' ');
        return out;
    }

    // The knob as drawn: the bar cell whose background is not the bar's.
    static int knob_on_screen() {
        const auto& s = ui::screen().shadow();
        const int bar = s.cell(10, kBarColumn).bg == s.cell(11, kBarColumn).bg ? s.cell(10, kBarColumn).bg
                                                                                 : s.cell(12, kBarColumn).bg;
        int found = 0;
        for (int r = 4; r <= 16; ++r)
            if (s.cell(r, kBarColumn).bg != bar) found = found == 0 ? r : -1;
        return found;
    }

    // A click that left the field at the cell, as the key loop leaves it.
    static void clicked(int row, int column) {
        auto& w = maske_area().w;
        w[MK_EDIT_STATE] = 2;
        w[MK_MOUSE_ROW] = row;
        w[MK_MOUSE_COLUMN] = column;
    }

    std::int32_t row_ = 0, screen_row_ = 0, pass_ = 0, key_ = 0;
};

TEST_F(Table, TheMaskGivesTheGeometryAndTheFrameWithItsHeader) {
    std::string title_row, header_row;
    TABELLE t;
    const int rc = run_screen([&] {
        set_up_mask();
        start(25);
        t = tabelle_area();
        title_row = ui::screen().shadow().row_utf8(4);
        header_row = ui::screen().shadow().row_utf8(5);
    });
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(t.shown, 10);
    EXPECT_EQ(t.total, 25);
    EXPECT_EQ(t.row_offset, 6);
    EXPECT_EQ(t.bar_column, kBarColumn);
    EXPECT_EQ(t.bar_first, 3);
    EXPECT_EQ(t.bar_last, 17);
    EXPECT_EQ(t.scroll_column, 7);
    EXPECT_EQ(t.scroll_width, 35);
    // The title in its heading box from column p2 + p6 + 1, the second line from p2 + 1.
    EXPECT_EQ(title_row.substr(6, 11), "Lasttabelle");
    EXPECT_EQ(header_row.substr(5, 24), " Nr.  Name          Wert");
}

TEST_F(Table, LeadingAndTrailingPartsAndMissingHeadersMoveTheBar) {
    struct Case {
        const char* what;
        int p3, p5;
        int shown, leading, trailing, row_offset, bar_first, bar_last;
    } cases[] = {
        {"leading part", 2, 1010, 10, 1, 0, 6, 2, 17},
        {"trailing part", 2, 110, 10, 0, 1, 6, 3, 18},
        {"both", 2, 1108, 8, 1, 1, 6, 2, 16},
        {"no header lines", 0, 10, 10, 0, 0, 4, 4, 15},
    };
    for (const Case& c : cases) {
        RDMSK& m = rdmsk_area();
        m = RDMSK{};
        m.p[1] = 3;
        m.p[2] = 5;
        m.p[3] = c.p3;
        m.p[4] = 40;
        m.p[5] = c.p5;
        Tabrah(-1);
        const TABELLE& t = tabelle_area();
        EXPECT_EQ(t.shown, c.shown) << c.what;
        EXPECT_EQ(t.leading, c.leading) << c.what;
        EXPECT_EQ(t.trailing, c.trailing) << c.what;
        EXPECT_EQ(t.row_offset, c.row_offset) << c.what;
        EXPECT_EQ(t.bar_first, c.bar_first) << c.what;
        EXPECT_EQ(t.bar_last, c.bar_last) << c.what;
    }
}

TEST_F(Table, ATableWithoutRowsHandsOutNoDataRow) {
    const int code = run_screen([&] {
        set_up_mask();
        for (int command : {TAB_START, TAB_RESUME}) {
            row_ = 0;
            screen_row_ = 5;
            pass_ = 1;
            key_ = 0;
            tabelle(command, row_, screen_row_, pass_, key_);
            EXPECT_EQ(row_, 0) << command;
            tabelle(TAB_BEFORE_ROW, row_, screen_row_, pass_, key_);
            EXPECT_EQ(row_, 0) << command;
        }
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Table, AResumedTableShowsTheRowOnTheScreenRowGiven) {
    struct Case {
        const char* what;
        int edit_state, resumed, screen_row;
        int offset, row;
    } cases[] = {
        {"row 18 on screen row 9", 1, 18, 9, 15, 18},
        {"after a click: the window's first row", 2, 18, 9, 15, 16},
        {"no window above row 1", 1, 2, 12, 0, 2},
        {"no window beyond the last page", 1, 25, 7, 15, 25},
    };
    for (const Case& c : cases) {
        RDMSK& m = rdmsk_area();
        m = RDMSK{};
        for (int k = 1; k <= 5; ++k) m.p[k] = std::array{3, 5, 2, 40, 10}[static_cast<std::size_t>(k - 1)];
        maske_area().w[MK_EDIT_STATE] = c.edit_state;
        std::int32_t row = 25, screen_row = c.screen_row, pass = c.resumed, key = 0;
        tabelle(TAB_RESUME, row, screen_row, pass, key);
        EXPECT_EQ(tabelle_area().total, 25) << c.what;
        EXPECT_EQ(tabelle_area().offset, c.offset) << c.what;
        EXPECT_EQ(row, c.row) << c.what;
        EXPECT_EQ(pass, 2) << c.what;
        EXPECT_EQ(key, 4) << c.what;
    }
}

TEST_F(Table, DownAtTheLastShownRowScrollsByOneAndUpAtRowOneStays) {
    std::vector<std::string> first_page, scrolled, back;
    std::vector<Stop> down_stops, up_stops;
    std::vector<int> knobs;
    const int rc = run_screen([&] {
        set_up_mask();
        const std::vector<Stop> s = start(25);
        first_page = window_labels();
        knobs.push_back(knob_on_screen());
        // Up on row 1 stays there.
        up_stops = walk({2});
        // Nine Downs to row 10, the tenth scrolls.
        down_stops = walk(std::vector<int>(10, 4));
        scrolled = window_labels();
        knobs.push_back(knob_on_screen());
        knobs.push_back(tabelle_area().knob_row);
        // Up to row 2 on the first screen row, one more Up scrolls back.
        walk(std::vector<int>(10, 2));
        back = window_labels();
        knobs.push_back(knob_on_screen());
    });
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(first_page, labels(1, 10));
    ASSERT_EQ(up_stops.size(), 2u);
    EXPECT_EQ(up_stops[1], (Stop{1, 7, 4}));
    ASSERT_EQ(down_stops.size(), 11u);
    EXPECT_EQ(down_stops[9], (Stop{10, 16, 4}));
    EXPECT_EQ(down_stops[10], (Stop{11, 16, 4}));
    EXPECT_EQ(scrolled, labels(2, 11));
    // Knob row = int(12 x offset / 15 + 3 + 1.5): offset 0 gives 4, offset 1 gives 5.
    EXPECT_EQ(knobs, (std::vector<int>{4, 5, 5, 4}));
    EXPECT_EQ(back, labels(1, 10));
}

TEST_F(Table, UpThatScrollsEditsTheRowFromItsLastField) {
    std::vector<Stop> stops;
    const int rc = run_screen([&] {
        set_up_mask();
        start(25);
        walk(std::vector<int>(10, 4));  // row 11 on the last screen row, window from row 2
        stops = walk(std::vector<int>(10, 2));
    });
    ASSERT_EQ(rc, 0);
    // From row 11 up to row 2 inside the window, then row 1 comes in at the top.
    ASSERT_EQ(stops.size(), 11u);
    EXPECT_EQ(stops[8], (Stop{3, 8, 2}));
    EXPECT_EQ(stops[9], (Stop{2, 7, 2}));
    EXPECT_EQ(stops[10], (Stop{1, 7, 2}));
}

TEST_F(Table, PgUpFromAScrolledWindowRedrawsItFromRowOne) {
    std::vector<std::string> after;
    std::vector<Stop> stops;
    const int rc = run_screen([&] {
        set_up_mask();
        start(25);
        walk(std::vector<int>(12, 4));  // row 13, window from row 4
        stops = walk({5});
        after = window_labels();
    });
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(after, labels(1, 10));
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[1], (Stop{1, 7, 4}));
    EXPECT_EQ(tabelle_area().offset, 0);
}

TEST_F(Table, AClickBelowOrAboveTheKnobMovesTheWindowByAPage) {
    std::vector<std::string> below, above;
    std::vector<Stop> down_stops, up_stops;
    const int rc = run_screen([&] {
        set_up_mask();
        start(25);
        walk({4, 4});  // row 3 on screen row 9
        clicked(12, kBarColumn);
        down_stops = walk({4});
        below = window_labels();
        clicked(5, kBarColumn + 1);
        up_stops = walk({4});
        above = window_labels();
    });
    ASSERT_EQ(rc, 0);
    // Shown - 1 = 9 rows on; the current row keeps its screen row.
    EXPECT_EQ(below, labels(10, 19));
    EXPECT_EQ(down_stops.back(), (Stop{12, 9, 4}));
    EXPECT_EQ(above, labels(1, 10));
    EXPECT_EQ(up_stops.back(), (Stop{3, 9, 4}));
    EXPECT_EQ(maske_area().w[MK_EDIT_STATE], 1);
}

TEST_F(Table, DraggingTheKnobDownShowsTheLastRows) {
    std::vector<std::string> after;
    std::vector<Stop> stops;
    int knob = 0;
    std::atomic<int> drag_passes{0};
    std::atomic<bool> armed{false}, at_bottom{false};
    const int rc = run_screen([&] {
        set_up_mask();
        set_screen_element_hooks({draw_status_line, [&] {
                                      draw_clock();
                                      if (!armed) return;
                                      if (knob_on_screen() == 16) at_bottom = true;
                                      ++drag_passes;
                                  }});
        start(25);
        walk({4, 4});  // row 3 on screen row 9
        auto& w = maske_area().w;
        w[MK_MOUSE_SWITCH] = 1;
        auto pixel_x = [&](int column) { return (2 * column - 1) * (w[MK_XMAX] + 1) / 160; };
        auto pixel_y = [&](int row) { return (2 * row - 1) * (w[MK_YMAX] + 1) / 50; };
        // The press on the knob (row 4) left the field.
        const int x = pixel_x(kBarColumn);
        w[MK_MOUSE_X] = x;
        w[MK_MOUSE_Y] = pixel_y(4);
        ui::testing::qt_mouse(1, x, pixel_y(4));  // 513
        clicked(4, kBarColumn);
        const int bottom = pixel_y(17);  // below the bar: the knob stops above the arrow
        const ui::Hwnd child = ui::child_window();
        armed = true;
        std::thread feeder([&] {
            // The deadline only keeps a broken drag from hanging the test.
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (drag_passes == 0 && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            while (!at_bottom && std::chrono::steady_clock::now() < give_up) {
                // The test run time moves the pointer only without a button: a press at
                // the new place keeps the held state there, then the move with the button.
                ui::testing::qt_mouse(1, x, bottom);
                ui::post_message(child, win::WM_MOUSEMOVE, win::MK_LBUTTON, static_cast<ui::LParam>(x | (bottom << 16)));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ui::testing::qt_mouse(2, x, bottom);  // 514
        });
        stops = walk({4});
        armed = false;
        feeder.join();
        after = window_labels();
        knob = knob_on_screen();
    });
    ASSERT_EQ(rc, 0);
    // Knob row 16: offset = nint((16 - 1 - 3) x 15 / 12) = 15, the rows 16-25.
    EXPECT_EQ(tabelle_area().offset, 15);
    EXPECT_EQ(after, labels(16, 25));
    EXPECT_EQ(knob, 16);
    // The edit goes on at the screen row of the row left by the click.
    EXPECT_EQ(stops.back(), (Stop{18, 9, 4}));
}

TEST_F(Table, TheEndOfTableWaitTakesOneAnswerAtTheForwardButton) {
    struct Case {
        const char* script;
        Stop last;
    } cases[] = {
        {"key Enter\n", {3, 9, 1}},
        {"key PgDn\n", {3, 9, 1}},
        {"key Down\nkey Down\nkey Up\n", {3, 9, 2}},
        {"key Esc\n", {3, 9, 3}},
        {"key PgUp\n", {1, 7, 4}},
    };
    for (const Case& c : cases) {
        std::vector<Stop> stops;
        const int rc = run_screen(
            [&] {
                set_up_mask();
                start(3);
                // Down on the last row waits at the forward button; after PgUp the walk
                // stops at row 1.
                stops = walk({4, 4, 4});
            },
            write_script(c.script));
        ASSERT_EQ(rc, 0) << c.script;
        ASSERT_FALSE(stops.empty()) << c.script;
        EXPECT_EQ(stops.back(), c.last) << c.script;
    }
}

TEST_F(Table, AClickAtTheEndOfTableWaitWalksTheWindowOrLeavesTheTable) {
    struct Case {
        const char* script;
        Stop last;
    } cases[] = {
        // On a shown row: the walk starts again at the first shown row, the editors
        // passing the fields until the clicked one.
        {"click 10 12\n", {1, 7, 4}},
        // Below the table: the table is left, the click pending for the mask's fields.
        {"click 10 20\n", {4, 10, 1}},
    };
    for (const Case& c : cases) {
        std::vector<Stop> stops;
        const int rc = run_screen(
            [&] {
                set_up_mask();
                start(25);
                walk({4, 4, 4});  // row 4
                stops = walk({1});  // PgDn waits at the forward button
            },
            write_script(c.script));
        ASSERT_EQ(rc, 0) << c.script;
        EXPECT_EQ(stops.back(), c.last) << c.script;
        EXPECT_EQ(maske_area().w[MK_EDIT_STATE], 2) << c.script;
    }
}

TEST_F(Table, AClickOnAnArrowScrollsByOneRowAndStopsAtTheEnds) {
    struct Case {
        const char* what;
        int downs;  // Downs before the click
        int arrow_row;
        int offset;
        Stop last;
    } cases[] = {
        {"down arrow", 2, 17, 1, {4, 9, 4}},
        {"up arrow at the top", 2, 3, 0, {3, 9, 4}},
        {"up arrow", 11, 3, 1, {11, 16, 4}},  // from row 12 in a window from row 3
    };
    for (const Case& c : cases) {
        std::vector<Stop> stops;
        int offset = -1;
        const int rc = run_screen([&] {
            set_up_mask();
            start(25);
            walk(std::vector<int>(static_cast<std::size_t>(c.downs), 4));
            // Clicked and released: the scroll does not repeat.
            clicked(c.arrow_row, kBarColumn);
            stops = walk({4});
            offset = tabelle_area().offset;
        });
        ASSERT_EQ(rc, 0) << c.what;
        EXPECT_EQ(offset, c.offset) << c.what;
        EXPECT_EQ(stops.back(), c.last) << c.what;
    }
}

// The down arrow held: the press is held back for five waits of 2 seconds, then the
// table scrolls on to its last row. The clock steps one second at each reading, so the
// waits pass on the clock and no real time.
TEST_F(Table, HoldingTheDownArrowScrollsToTheLastRowOnTheClock) {
    int readings = 0;
    set_clock_source([&] {
        ui::LocalTime t;
        t.year = 2024;
        t.month = 1;
        t.day = 2;
        t.hour = 10;
        t.minute = readings / 60 % 60;
        t.second = readings % 60;
        ++readings;
        return t;
    });
    std::vector<Stop> stops;
    int offset = -1, read_at_press = 0;
    const int rc = run_screen([&] {
        set_up_mask();
        maske_area().w[MK_MOUSE_SWITCH] = 1;
        maske_area().w[MK_BUTTON_HELD] = 0;
        start(25);
        walk({4, 4});
        int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Lmxypi(kBarColumn, 1, x1, x2, 17, y1, y2);
        ui::testing::qt_mouse(1, (x1 + x2) / 2, (y1 + y2) / 2);
        clicked(17, kBarColumn);
        read_at_press = readings;
        stops = walk({4});
        offset = tabelle_area().offset;
        ui::testing::qt_mouse(2, (x1 + x2) / 2, (y1 + y2) / 2);
    });
    set_clock_source({});
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(offset, 15);  // rows 16-25 shown
    // Five waits of 2 seconds each read the clock at least three times.
    EXPECT_GE(readings - read_at_press, 15);
}

TEST_F(Table, AnAppendedRowBeyondTheWindowScrollsItAndARemovalMovesTheRowsBelowUp) {
    std::vector<std::string> appended, removed;
    Stop after_append{}, after_removal{};
    const int rc = run_screen([&] {
        set_up_mask();
        start(10);
        walk(std::vector<int>(9, 4));  // row 10 on the last screen row
        row_ = 11;
        tabelle(TAB_APPENDED, row_, screen_row_, pass_, key_);
        appended = window_labels();
        after_append = walk({}).back();

        Lmfill(kFirstDataRow, 7, 10, 35, 2);  // a fresh window for the next table
        start(5);
        walk({4});  // row 2 on screen row 8
        row_ = 4;
        tabelle(TAB_REMOVED, row_, screen_row_, pass_, key_);
        removed = window_labels();
        after_removal = walk({}).back();
    });
    ASSERT_EQ(rc, 0);
    std::vector<std::string> want = labels(2, 10);
    want.back() = std::string(8, ' ');  // the new last row is cleared for the caller
    EXPECT_EQ(appended, want);
    EXPECT_EQ(after_append, (Stop{11, 16, 4}));
    // Rows 3-5 moved up over row 2; the row that held row 5 is now empty.
    EXPECT_EQ(removed, (std::vector<std::string>{label(1), label(3), label(4), label(5), "        ", "        ",
                                                 "        ", "        ", "        ", "        "}));
    EXPECT_EQ(after_removal, (Stop{2, 8, 4}));
}

}  // namespace
}  // namespace orv::mask::testing
