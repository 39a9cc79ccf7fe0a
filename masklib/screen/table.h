// Table input: a framed region of a mask with a title, header lines and a window of
// data rows with a scroll bar at its right edge. tabelle keeps the scroll state and
// tells the mask code which data row to edit next and on which screen row; the mask
// code edits the row's fields itself with the field editors. The geometry comes from
// the parameters and lines of the mask read last (mskpar, msktxt of masks.h).
//
// The caller's loop: tabelle with command 3 before each row (the screen row of the
// current row), then the row's fields shown or edited with the pass switch as the
// editors' mode, then tabelle with the editor's result (1, 2, 4 or 5) as the command;
// Esc (3) is the caller's own.
//
// Program thread only.
#pragma once

#include <cstdint>

namespace orv::mask {

// The table being edited (one at a time).
struct TABELLE {
    std::int32_t total = 0;          // data rows
    std::int32_t shown = 0;          // rows of the window
    std::int32_t offset = 0;         // data rows above the window
    std::int32_t knob_row = 0;
    std::int32_t knob_drawn = 0;     // knob row drawn last

    // Geometry: the mask parameters p1-p8 (p5 without its flags) and what follows.
    std::int32_t first_row = 0;      // p1; the title row is p1 + 1
    std::int32_t first_column = 0;   // p2
    std::int32_t header_lines = 0;   // p3
    std::int32_t width = 0;          // p4
    std::int32_t leading = 0;        // 1: a leading part above the frame line (p5 + 1000)
    std::int32_t trailing = 0;       // 1: a trailing part below (p5 + 100)
    std::int32_t title_offset = 0;   // p6
    std::int32_t title_length = 0;   // p7
    std::int32_t no_bar = 0;         // p8 = 1
    std::int32_t row_offset = 0;     // data row k of the window lies on screen row row_offset + k
    std::int32_t bar_column = 0;
    std::int32_t bar_first = 0;      // up arrow
    std::int32_t bar_last = 0;       // down arrow
    std::int32_t scroll_column = 0;  // the region that scrolls
    std::int32_t scroll_width = 0;

    std::int32_t pending_row = 0;    // the row to go to after a redraw pass (0: none)
    std::int32_t pending_offset = 0; // the screen row to keep after a knob move (0: none)
    std::int32_t scroll_flag = 0;    // 1 one-row scroll down done, -1 up, 2 arrow scroll running
    std::int32_t hold_mode = 0;      // 0 none, 1 up arrow held, 2 down arrow held
    std::int32_t saved_key = 0;      // the command saved during a scroll-bar action
};

TABELLE& tabelle_area();

// Commands of tabelle.
inline constexpr int TAB_START = 0;         // start: frame drawn, display pass from row 1
inline constexpr int TAB_START_QUIET = -2;  // start, geometry only
inline constexpr int TAB_RESUME = -1;       // edit pass at the row passed, on the screen row given
inline constexpr int TAB_PGDN = 1;
inline constexpr int TAB_UP = 2;
inline constexpr int TAB_BEFORE_ROW = 3;
inline constexpr int TAB_DOWN = 4;
inline constexpr int TAB_PGUP = 5;
inline constexpr int TAB_REMOVED = 10;      // any command outside -2..5 other than 11
inline constexpr int TAB_APPENDED = 11;

// row: the current data row (in: the total for a start, a resume, an append or a
// removal); screen_row: its screen row; pass: 1 display pass (the editors' mode 1),
// 2 edit pass (in: the row to resume at for TAB_RESUME); key: the caller's next step:
// 4 the row from its first field, 2 from its last field, 1 the table is left forward
// (a click beyond the table stays pending in maske), 3 Esc, 5 PgUp on row 1 (the
// table is left backwards).
void tabelle(int command, std::int32_t& row, std::int32_t& screen_row, std::int32_t& pass, std::int32_t& key);

// The geometry from the mask read last; a mode of 0 or more also draws the frame, the
// scroll bar, the header separator, the title and the header lines.
void Tabrah(int mode);
// The knob row from the offset; the knob is redrawn when it moved.
void Tabkno();
// Moves the image of the shown rows by one screen row: down for 1, up for -1.
void Tabscr(int direction);
// The part of the scroll bar hit by the last click: 2 up arrow, 4 down arrow, 5 above
// the knob, 1 below it, -1 the knob was dragged (the offset set from it), 0 not on
// the bar.
void Tabhit(std::int32_t& part);

}  // namespace orv::mask
