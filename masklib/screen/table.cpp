/*
 * Steps a caller through the rows of a scrolling table, one call of tabelle per event. The window
 * shows the rows offset + 1 to offset + shown; pass 1 walks them for display, pass 2 for editing.
 * A command moves the row or the window and may leave a pending position; the before-row command
 * then settles that position, derives the screen row and moves the knob, so it has to run before
 * each row is handled. Tabrah must have computed the geometry first, since the scrolling, the knob
 * and the hit test all read it from the one shared TABELLE.
 */
#include "masklib/screen/table.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "outside/kernutil.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::mask {

// One static record serves every call, so only one table can be in progress at a time; a start
// command wipes the state of the one before.
TABELLE& tabelle_area() {
    static TABELLE t;
    return t;
}

namespace {

TABELLE& tab() { return tabelle_area(); }
auto& words() { return maske_area().w; }

// Screen row of the window's last shown row.
int last_screen_row() { return tab().row_offset + tab().shown; }
// The window position (1 = first shown row) of a screen row.
int window_position(int screen_row) { return screen_row - tab().row_offset; }
// Largest useful offset, the one that puts the last row at the window's bottom: 34 rows with 10
// shown give 24, so rows 25-34 are visible. A table that fits gives 0.
int last_page_offset() { return std::max(0, tab().total - tab().shown); }

// Moves the window one row up or down; row becomes the row that came into view.
void scroll_one(TABELLE& t, bool up, std::int32_t& row) {
    // The offset has to change before row is derived from it. Tabscr only shifts the rows that
    // stay visible, so the row returned here still has to be displayed by the caller.
    if (up) {
        t.offset -= 1;
        Tabscr(1);
        row = t.offset + 1;
    } else {
        t.offset += 1;
        Tabscr(-1);
        row = t.offset + t.shown;
    }
}

// A narrow table can have a scroll width of zero or less (the width minus 5); nothing is filled
// then.
void clear_screen_row(int row) {
    if (tab().scroll_width > 0) Lmfill(row, tab().scroll_column, 1, tab().scroll_width, 2);
}

// The window's first row in a display pass, the row to come back to kept as the
// window position.
void redraw_window(std::int32_t& row, std::int32_t& pass, std::int32_t& key, int keep_position) {
    TABELLE& t = tab();
    // before_row turns this position back into a row once pass 2 begins. 0 means that nothing is
    // pending, so a position above the window is stored as 0.
    t.pending_offset = std::max(0, keep_position);
    row = t.offset + 1;
    pass = 1;
    key = 4;
}

// Goes to row 1 in one step, not page by page. The display pass is started only if the window was
// scrolled; otherwise the rows on the screen are still right and only the row changes.
void page_up(std::int32_t& row, std::int32_t& pass, std::int32_t& key) {
    TABELLE& t = tab();
    if (row <= 1) {
        // Already at the top: the caller leaves the table backwards.
        row = 1;
        key = 5;
        return;
    }
    row = 1;
    key = 4;
    if (t.offset > 0) {
        t.offset = 0;
        t.pending_offset = 0;
        pass = 1;
    }
}

// Declared ahead because the two functions call each other: a click below the knob on the last
// page ends in the wait, and the wait hands its clicks to the scroll bar.
void end_of_table(std::int32_t& row, std::int32_t& screen_row, std::int32_t& pass, std::int32_t& key);

// The scroll-bar action after a click that left the field.
void scroll_bar_action(std::int32_t& row, std::int32_t& screen_row, std::int32_t& pass, std::int32_t& key,
                       bool& on_bar) {
    TABELLE& t = tab();
    std::int32_t part = 0;
    // Taken before anything scrolls, so that editing resumes at the same height in the window,
    // though on another row.
    const int keep = window_position(screen_row);
    Tabhit(part);
    on_bar = part != 0;
    switch (part) {
        case -1:
            redraw_window(row, pass, key, keep);
            return;
        case 2:
        case 4: {
            const bool up = part == 2;
            if ((up && t.offset <= 0) || (!up && t.offset >= last_page_offset())) {
                key = 4;
                return;
            }
            // Scroll flag 2 marks a held arrow: finish_display_step reads the hold mode (1 up, 2
            // down) and goes on scrolling one row per displayed row while the button stays down.
            t.hold_mode = up ? 1 : 2;
            t.scroll_flag = 2;
            t.pending_offset = std::max(0, keep);
            scroll_one(t, up, row);
            pass = 1;
            key = 4;
            return;
        }
        case 5:
            // A page is one row less than the window, so one row stays in view: with 10 shown,
            // offset 20 becomes 11, and row 21, formerly the first, is now the last.
            t.offset = std::max(0, t.offset - (t.shown - 1));
            redraw_window(row, pass, key, keep);
            return;
        case 1:
            if (t.total - t.offset <= t.shown) {
                end_of_table(row, screen_row, pass, key);
                return;
            }
            t.offset = std::min(t.offset + t.shown - 1, last_page_offset());
            redraw_window(row, pass, key, keep);
            return;
        default:
            return;
    }
}

// The forward button of the status line takes one answer.
void end_of_table(std::int32_t& row, std::int32_t& screen_row, std::int32_t& pass, std::int32_t& key) {
    TABELLE& t = tab();
    auto& w = words();
    for (;;) {
        // Both are set anew in every round, because Endc gets them as variables and the previous
        // answer must not carry over.
        std::int32_t mode = 2;
        std::int32_t answer = 4;
        Endc(mode, answer);
        // A click ended the wait. Tabhit sets the edit state back to 1 only for a hit on the bar,
        // so any other click stays pending for the fields that follow.
        if (w[MK_EDIT_STATE] > 1) {
            bool on_bar = false;
            scroll_bar_action(row, screen_row, pass, key, on_bar);
            if (on_bar) return;
            const int r = w[MK_MOUSE_ROW];
            const int c = w[MK_MOUSE_COLUMN];
            const bool in_window = r > t.row_offset && r <= last_screen_row() && c >= t.first_column &&
                                   c < t.first_column + t.width;
            if (in_window) {
                // The editors pass the fields with 4 until they reach the clicked one.
                row = t.offset + 1;
                key = 4;
            } else {
                // A click beyond the table would have the rows walked for ever: leave the
                // table, the click still pending for the mask's other fields.
                key = 1;
            }
            return;
        }
        if (answer == 0) answer = 1;
        switch (answer) {
            case 1:
            case 2:
            case 3:
                key = answer;
                return;
            case 5:
                page_up(row, pass, key);
                if (key == 5) key = 4;  // the wait is left for row 1 in any case
                return;
            default:
                break;  // Down and anything else: the wait goes on
        }
    }
}

// The display step after a one-row scroll or an arrow scroll is over.
bool finish_display_step(std::int32_t& row, std::int32_t& pass, std::int32_t& key) {
    TABELLE& t = tab();
    if (pass != 1) return false;
    // The row that a one-row scroll brought into view has now been displayed. row stays as it is,
    // so the same row comes again in pass 2 for editing, and key gets back the direction that
    // before_row had replaced with 4.
    if (t.scroll_flag == 1 || t.scroll_flag == -1) {
        key = t.scroll_flag == -1 ? 2 : 4;
        t.scroll_flag = 0;
        pass = 2;
        return true;
    }
    if (t.scroll_flag != 2) return false;
    std::int32_t button = 0;
    Lmtast(button);
    const bool up = t.hold_mode == 1;
    const bool more = up ? t.offset > 0 : t.offset < last_page_offset();
    // Staying in pass 1 makes the caller display the new row and come back here, which repeats the
    // scroll until the button is released or the table's end is reached.
    if (button != 0 && more) {
        scroll_one(t, up, row);
        key = 4;
        return true;
    }
    t.scroll_flag = 0;
    t.hold_mode = 0;
    pass = 2;
    row = t.offset + 1;  // the pending window position follows in command 3
    key = 4;
    return true;
}

// In pass 1 this is only the step to the next row to display, ending at the window's bottom or the
// table's last row, whichever comes first. In pass 2 it moves the edited row, scrolls by one at
// the bottom, and waits in end_of_table after the last row.
void down(std::int32_t& row, std::int32_t& screen_row, std::int32_t& pass, std::int32_t& key) {
    TABELLE& t = tab();
    if (pass == 1) {
        if (row >= t.offset + t.shown || row >= t.total) {
            pass = 2;
            row = t.offset + 1;
        } else {
            row += 1;
        }
        key = 4;
        return;
    }
    if (row >= t.total) {
        end_of_table(row, screen_row, pass, key);
        return;
    }
    if (row - t.offset >= t.shown) {
        t.offset += 1;
        Tabscr(-1);
        t.scroll_flag = 1;
    }
    row += 1;
    key = 4;
}

// Unlike page_up, row 1 does not leave the table here: key becomes 4 and the row is simply entered
// again.
void up(std::int32_t& row, std::int32_t& key) {
    TABELLE& t = tab();
    if (row <= 1) {
        row = 1;
        key = 4;
        return;
    }
    if (row - t.offset <= 1) {
        t.offset -= 1;
        Tabscr(1);
        t.scroll_flag = -1;
    }
    row -= 1;
    key = 2;
}

// row comes in as the new total and goes out as the row to edit. With row offset 7, 10 rows shown
// and offset 5, screen row 17 would become 18; the window scrolls instead, offset is 6, and
// position 10 gives row 16.
void appended(std::int32_t& row, std::int32_t& screen_row) {
    TABELLE& t = tab();
    t.total = row;
    screen_row += 1;
    if (screen_row > last_screen_row()) {
        Tabscr(-1);
        clear_screen_row(last_screen_row());
        t.offset += 1;
        screen_row = last_screen_row();
    }
    t.pending_row = std::clamp(t.offset + window_position(screen_row), 1, std::max(1, t.total));
    row = t.pending_row;
}

void removed(std::int32_t& row, std::int32_t& screen_row, std::int32_t& pass, std::int32_t& key) {
    TABELLE& t = tab();
    words()[MK_EDIT_STATE] = 1;
    const int before = t.total;
    t.total = row;
    // The upper bound is at least 1 even for an empty table, because std::clamp needs a range that
    // is not reversed; before_row later turns the row into 0.
    t.pending_row = std::clamp(t.offset + window_position(screen_row), 1, std::max(1, t.total));
    // Closing the gap on the screen is enough only if no row has to enter from below. With 10
    // shown, going from 10 rows to 9 qualifies; going from 11 to 10 does not, as the former row 11
    // was never displayed.
    if (t.total < before && t.offset == 0 && t.total < t.shown) {
        const int last = last_screen_row();
        if (screen_row < last) Lmscro(2, screen_row + 1, t.scroll_column, last - screen_row, t.scroll_width, -1, 0);
        clear_screen_row(last);
        row = t.pending_row;
        return;
    }
    // The window cannot be mended by moving its rows (rows remain below it, or it was
    // scrolled, or the table grew): it is shown again, from its last full page at most.
    t.offset = std::min(t.offset, last_page_offset());
    // The display pass ends at the table's last row and would leave old text in the window rows
    // below it.
    for (int r = t.row_offset + 1; r <= last_screen_row(); ++r)
        if (t.offset + window_position(r) > t.total) clear_screen_row(r);
    row = t.offset + 1;
    pass = 1;
    key = 4;
}

// A table without rows has no data row to hand out: row 0.
int first_row_of(int total) { return total < 1 ? 0 : 1; }

void before_row(std::int32_t& row, std::int32_t& screen_row, std::int32_t& pass, std::int32_t& key) {
    TABELLE& t = tab();
    // Pending positions wait through the whole display pass and are used once, on the first row of
    // pass 2. An exact row takes precedence over a window position.
    if (pass == 2) {
        if (t.pending_row > 0) {
            row = t.pending_row;
        } else if (t.pending_offset > 0) {
            row = t.offset + t.pending_offset;
        }
        t.pending_row = 0;
        t.pending_offset = 0;
    }
    row = t.total < 1 ? 0 : std::clamp(row, 1, t.total);
    // After a one-row scroll the new row is not on the screen yet, so it is displayed first;
    // finish_display_step then returns to pass 2.
    if (pass == 2 && (t.scroll_flag == 1 || t.scroll_flag == -1)) {
        pass = 1;
        key = 4;
    }
    screen_row = t.row_offset + row - t.offset;
    Tabkno();
}

}  // namespace

// The parameters change meaning with the command. On start and resume row brings in the number of
// rows and returns the first row to handle; on resume pass also brings in the row to return to.
// Otherwise row is the current row, or the new total after an append or a removal.
void tabelle(int command, std::int32_t& row, std::int32_t& screen_row, std::int32_t& pass, std::int32_t& key) {
    TABELLE& t = tab();
    auto& w = words();

    if (command == TAB_START || command == TAB_START_QUIET) {
        t = TABELLE{};
        Tabrah(command == TAB_START ? 0 : -1);
        t.total = row;
        t.offset = 0;
        row = first_row_of(t.total);
        pass = 1;
        key = 4;
        return;
    }
    if (command == TAB_RESUME) {
        Tabrah(-1);
        t.total = row;
        t.pending_row = t.pending_offset = t.scroll_flag = t.hold_mode = 0;
        // Makes the next Tabkno draw the knob even if its row has not changed.
        t.knob_drawn = 0;
        const int resumed = std::clamp(pass, 1, std::max(1, t.total));
        // Puts the resumed row back at its former height: row 25 on screen row 12 with row offset
        // 7 is position 5, so offset is 20. The clamp gives way when the table has become too
        // short for that.
        t.offset = std::clamp(resumed - window_position(screen_row), 0, last_page_offset());
        // With a click pending, the walk starts at the window's first row, so that going forward
        // can reach the clicked one.
        row = t.total < 1 ? 0 : w[MK_EDIT_STATE] > 1 ? t.offset + 1 : resumed;
        pass = 2;
        key = 4;
        return;
    }
    if (command == TAB_BEFORE_ROW) {
        before_row(row, screen_row, pass, key);
        return;
    }
    if (command == TAB_APPENDED) {
        appended(row, screen_row);
        return;
    }
    // Any code outside the range of the named commands is taken as a removal.
    if (command < TAB_START_QUIET || command > TAB_PGUP) {
        removed(row, screen_row, pass, key);
        return;
    }

    // Must precede the switch: while a scrolled row is being displayed, the command only reports
    // that the row is done and must not move the table again.
    if (finish_display_step(row, pass, key)) return;

    switch (command) {
        case TAB_DOWN:
            if (pass == 2 && w[MK_EDIT_STATE] > 1) {
                t.saved_key = command;
                bool on_bar = false;
                scroll_bar_action(row, screen_row, pass, key, on_bar);
                if (on_bar) return;
            }
            down(row, screen_row, pass, key);
            return;
        case TAB_UP:
            up(row, key);
            return;
        case TAB_PGUP:
            page_up(row, pass, key);
            return;
        case TAB_PGDN:
            // Cuts the display pass short and goes to editing at the window's first row; in pass 2
            // the remaining rows are skipped and the wait begins at once.
            if (pass == 1) {
                pass = 2;
                row = t.offset + 1;
                key = 4;
                return;
            }
            end_of_table(row, screen_row, pass, key);
            return;
        default:
            return;
    }
}

// Computes the geometry from the mask's parameters and, unless mode is negative, draws frame, bar
// and header lines. The negative mode serves resume and the quiet start, which need the numbers
// without the drawing.
void Tabrah(int mode) {
    TABELLE& t = tab();
    const int p1 = mskpar(1), p2 = mskpar(2), p3 = mskpar(3), p4 = mskpar(4);
    int p5 = mskpar(5);
    // The fifth parameter packs two flags above the row count: 1110 means a leading line, a
    // trailing line and 10 rows shown.
    t.leading = p5 >= 1000 ? 1 : 0;
    p5 -= 1000 * t.leading;
    t.trailing = p5 >= 100 ? 1 : 0;
    p5 -= 100 * t.trailing;
    t.first_row = p1;
    t.first_column = p2;
    t.header_lines = p3;
    t.width = p4;
    t.shown = std::max(1, p5);  // a window without rows would put the rows on its frame
    t.title_offset = mskpar(6);
    t.title_length = mskpar(7);
    t.no_bar = mskpar(8) == 1 ? 1 : 0;
    // Example: first row 4, 2 header lines and 10 rows shown without extra lines give row offset
    // 7, data on screen rows 8-17, and a bar from row 4 to row 18.
    t.row_offset = p1 + p3 + 1;
    t.bar_column = p2 + p4 - 2;
    t.bar_first = p1 - t.leading + (p3 == 0 ? 1 : 0);
    t.bar_last = p1 + p3 + t.shown + t.trailing + 2;
    t.scroll_column = p2 + 2;
    t.scroll_width = p4 - 5;
    if (mode < 0) return;

    const int cls = orv_mqw().resolution;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    kernutil::TAB_N1(x1, y1, x2, y2, cls);
    y1 -= t.leading;
    y2 += t.trailing;
    const int right = t.bar_column + 1;
    for (int k = 0; k <= 2; ++k)
        Lmumra(t.bar_first, p2, t.bar_last, right, x1 + k, y1 + k, x2 - k, y2 - k, k == 1 ? 9 : 11, 4);

    if (t.no_bar == 0) {
        std::int32_t knob = t.bar_first + 1;
        Lmbalk(0, knob, t.bar_column, t.bar_first, t.bar_last);
        t.knob_row = t.knob_drawn = knob;
    }

    const int line_end = p2 + p4 - 2 + (t.no_bar ? 2 : 0);
    if (p3 > 0) {
        std::int32_t a = 0, b = 0;
        kernutil::TAB_N2(a, b, cls);
        const int r = p1 + p3 + 1;
        Lmumra(r, p2, r, line_end, a, 0, b, 0, 11, 1);
    }
    const int shorten = t.no_bar ? 2 : 1;
    if (t.leading) {
        kernutil::TAB_N3(x1, y1, x2, y2, cls);
        Lmumra(t.bar_first, p2, t.bar_first, line_end, x1, y1, x2 - shorten, y2, 9, 1);
    }
    if (t.trailing) {
        kernutil::TAB_N4(x1, y1, x2, y2, cls);
        Lmumra(t.bar_last - 1, p2, t.bar_last - 1, line_end, x1, y1, x2 - shorten, y2, 10, 1);
    }

    int first_header = 1;
    if (p3 > 0 && t.title_length > 0) {
        Lmtueb(p1 + 1, p2 + t.title_offset, t.title_length, msktxt(1));
        // The title has already drawn text 1 at its own column, so the plain header lines begin
        // with the second.
        first_header = 2;
    }
    for (int i = first_header; i <= std::min(p3, kMaskLines); ++i) Fnw(p2 + 1, p1 + i, p4 - 3, msktxt(i));
}

// Places the knob in proportion to the offset, between the two arrow rows, and redraws it only
// when its row changes.
void Tabkno() {
    TABELLE& t = tab();
    int knob = t.bar_first + 1;
    if (t.total > t.shown) {
        const double span = t.bar_last - t.bar_first - 2;
        // The 1.5 is one row for the upper arrow plus a half for rounding. With a bar from 4 to
        // 18, 34 rows and 10 shown, offset 0 gives 5, offset 12 gives 11 and offset 24 gives 17.
        knob = static_cast<int>(span * t.offset / (t.total - t.shown) + t.bar_first + 1.5);
    }
    knob = std::min(knob, t.bar_last - 1);
    t.knob_row = knob;
    if (t.no_bar != 0 || knob == t.knob_drawn) return;
    std::int32_t k = knob;
    Lmbalk(-2, k, t.bar_column, t.bar_first, t.bar_last);
    t.knob_drawn = knob;
}

// Direction 1 moves the rows down, -1 up. Only shown - 1 rows move, so the row at the freed edge
// keeps its old content until it is displayed or cleared.
void Tabscr(int direction) {
    const TABELLE& t = tab();
    if (t.shown < 2 || t.scroll_width < 1) return;
    if (direction == 1)
        Lmscro(2, t.row_offset + 1, t.scroll_column, t.shown - 1, t.scroll_width, 1, 0);
    else if (direction == -1)
        Lmscro(2, t.row_offset + 2, t.scroll_column, t.shown - 1, t.scroll_width, -1, 0);
}

// Besides naming the part that was hit, this takes the click by resetting the edit state, and for
// the knob it already sets the new offset.
void Tabhit(std::int32_t& part) {
    TABELLE& t = tab();
    auto& w = words();
    part = 0;
    if (t.no_bar != 0) return;
    const int r = w[MK_MOUSE_ROW];
    const int c = w[MK_MOUSE_COLUMN];
    if (c != t.bar_column && c != t.bar_column + 1) return;
    if (r < t.bar_first || r > t.bar_last) return;
    w[MK_EDIT_STATE] = 1;
    if (r == t.bar_first) {
        part = 2;
    } else if (r == t.bar_last) {
        part = 4;
    } else if (r < t.knob_row) {
        part = 5;
    } else if (r > t.knob_row) {
        part = 1;
    } else {
        std::int32_t knob = t.knob_row;
        // Lmbalk moves the knob and leaves its final row in the variable, from which the offset is
        // worked out.
        Lmbalk(1, knob, t.bar_column, t.bar_first, t.bar_last);
        t.knob_row = t.knob_drawn = knob;
        const int span = t.bar_last - t.bar_first - 2;
        int offset = 0;
        if (span > 0)
            offset = static_cast<int>(std::lround(static_cast<double>(knob - 1 - t.bar_first) * (t.total - t.shown) / span));
        t.offset = std::clamp(offset, 0, last_page_offset());
        part = -1;
    }
}

}  // namespace orv::mask
