/*
 * Converts text-cell positions into pixel boxes and draws the masks' windows, boxes, buttons and
 * status line from filled rectangles and single lines. Drawing routines lay down the face first,
 * then the text, then the edges, because each later layer covers part of the one before. Colours
 * come from the shared maske words, the same block that holds the mouse, edit, Alt and clock state
 * read by the button test and the status line. draw_status_line rebuilds row 25 on request and has
 * the clock drawn into it; Endc then waits at its forward button.
 */
#include "masklib/screen/elements.h"

#include "masklib/screen/clock.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/screen.h"
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv::mask {

// The buttons, status words and arrows are cut out at fixed offsets: 30 bytes of text with the
// buttons, 4 words of 8 and 3 arrows of 2 make 68. A text of another length would shift everything
// behind it.
static_assert(kStatusText.size() == 68);
// A key's position is its scan code, so a dropped filler dot would shift all later keys; Q must
// stay at 16 and Z at 44.
static_assert(kAltKeys.size() == 50);

namespace {

auto& words() { return maske_area().w; }

// The slot is a direct index into the shared words, so it must be a valid one.
int colour_of(int slot) { return words()[slot]; }

struct Box {
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

Box cell_box(int row, int column, int n) {
    Box b;
    Lmxypi(column, n, b.x1, b.x2, row, b.y1, b.y2);
    return b;
}

// The rectangle from the first cell row to the last one.
Box cells_box(int row, int column, int rows, int columns) {
    Box b = cell_box(row, column, columns);
    // Only the bottom edge comes from the last row, as the columns are the same in both; with one
    // row both boxes are equal.
    const Box last = cell_box(row + rows - 1, column, columns);
    b.y2 = last.y2;
    return b;
}

// Takes a colour value, while line and outline below take a slot. The coordinates are narrowed to
// 16 bits and must fit that range.
void fill(int x1, int y1, int x2, int y2, int colour) {
    eboxf(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
          static_cast<std::int16_t>(y2), colour);
}

void line(int x1, int y1, int x2, int y2, int slot) { Lmline(x1, y1, x2, y2, slot, 1); }
void outline(int x1, int y1, int x2, int y2, int slot) { Lmline(x1, y1, x2, y2, slot, 0); }

// A two-character text with a blank second character stands for one symbol character.
bool single_symbol(std::string_view text, int n) { return n == 2 && text.size() >= 2 && text[1] == ' '; }

// One line of an arrow: y offset, x offsets from-to.
struct ArrowLine {
    int dy, from, to;
};
// Both directions share the line count; array entries beyond it are not drawn.
struct Arrow {
    ArrowLine up[6];
    ArrowLine down[6];
    int lines;
};
// Indexed by the resolution number 0-4. The first up arrow starts with x offsets 7-8 at y offset 5
// and widens to 4-11 at y offset 8.
constexpr Arrow kArrows[5] = {
    {{{5, 7, 8}, {6, 6, 9}, {7, 5, 10}, {8, 4, 11}}, {{5, 4, 11}, {6, 5, 10}, {7, 6, 9}, {8, 7, 8}}, 4},
    {{{7, 7, 9}, {8, 6, 9}, {9, 5, 10}, {10, 4, 11}}, {{7, 4, 11}, {8, 5, 10}, {9, 6, 9}, {10, 7, 9}}, 4},
    {{{10, 9, 10}, {11, 8, 11}, {12, 7, 12}, {13, 6, 13}}, {{10, 6, 13}, {11, 7, 12}, {12, 8, 11}, {13, 9, 10}}, 4},
    {{{12, 11, 12}, {13, 10, 13}, {14, 9, 14}, {15, 8, 15}, {16, 7, 16}},
     {{13, 7, 16}, {14, 8, 15}, {15, 9, 14}, {16, 10, 13}, {17, 11, 12}},
     5},
    {{{18, 15, 16}, {19, 14, 17}, {20, 13, 18}, {21, 12, 19}, {22, 11, 20}, {23, 10, 21}},
     {{18, 10, 21}, {19, 11, 20}, {20, 12, 19}, {21, 13, 18}, {22, 14, 17}, {23, 15, 16}},
     6},
};

// The clamp keeps the result at two characters, which the fixed 10-character clock text relies on.
std::string two_digits(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", std::clamp(v, 0, 99));
    return b;
}

std::string four_digits(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d", std::clamp(v, 0, 9999));
    return b;
}

}  // namespace

// Word 2 starts at 30 + 8 = 38 and reads BERECHNG; a number outside 1-4 gives an empty text.
std::string_view status_word(int k) {
    if (k < 1 || k > 4) return {};
    return kStatusText.substr(30 + 8 * static_cast<std::size_t>(k - 1), 8);
}

char alt_key(int k) {
    if (k < 1 || k > static_cast<int>(kAltKeys.size())) return '.';
    return kAltKeys[static_cast<std::size_t>(k - 1)];
}

void Lmfill(int row, int column, int rows, int columns, int slot) {
    Box b = cells_box(row, column, rows, columns);
    const auto& w = words();
    // Only the fill is clamped; frames drawn around the same cells keep their unclamped edges.
    b.x1 = std::max(b.x1, 0);
    b.y1 = std::max(b.y1, 0);
    b.x2 = std::min(b.x2, static_cast<int>(w[MK_XMAX]));
    b.y2 = std::min(b.y2, static_cast<int>(w[MK_YMAX]));
    fill(b.x1, b.y1, b.x2, b.y2, colour_of(slot));
}

void Lmfens(int row, int column, int rows, int columns) {
    const Box b = cells_box(row, column, rows, columns);
    const auto& w = words();
    // Cell size from a screen of 80 by 25 cells; a highest x of 639 gives 640 / 80 = 8 pixels.
    const int cw = (w[MK_XMAX] + 1) / 80;
    const int ch = (w[MK_YMAX] + 1) / 25;
    // The shadow is a strip one cell wide at the right, starting half a cell down, and one of 9
    // pixels below, starting one cell in. It comes before the background, which covers the edge
    // pixels they share.
    fill(b.x2, b.y1 + ch / 2, b.x2 + cw, b.y2 + 9, colour_of(9));
    fill(b.x1 + cw, b.y2, b.x2 + cw, b.y2 + 9, colour_of(9));
    Lmfill(row, column, rows, columns, 2);
    // The whole outline is drawn in slot 10, then its right and bottom sides are overdrawn in slot
    // 9. The inner frame, 4 pixels in, swaps the two slots.
    outline(b.x1, b.y1, b.x2, b.y2, 10);
    line(b.x2, b.y1, b.x2, b.y2, 9);
    line(b.x1, b.y2, b.x2, b.y2, 9);
    outline(b.x1 + 4, b.y1 + 4, b.x2 - 4, b.y2 - 4, 9);
    line(b.x2 - 4, b.y1 + 4, b.x2 - 4, b.y2 - 4, 10);
    line(b.x1 + 4, b.y2 - 4, b.x2 - 4, b.y2 - 4, 10);
}

void Lmphel(int row, int column, int rows, int columns, int mode) {
    // The fill must precede the edges. With another mode only the edges are drawn, so a caller can
    // renew them over a text already in the box.
    if (mode == 0) Lmfill(row, column, rows, columns, 18);
    const Box b = cells_box(row, column, rows, columns);
    line(b.x1, b.y2, b.x2 - 1, b.y2, 9);
    line(b.x1 + 1, b.y2 - 1, b.x2 - 1, b.y2 - 1, 9);
    line(b.x2, b.y1, b.x2, b.y2, 9);
    line(b.x2 - 1, b.y1, b.x2 - 1, b.y2, 9);
    line(b.x1, b.y1, b.x2 - 1, b.y1, 10);
    line(b.x1, b.y1, b.x1, b.y2 - 1, 10);
    // This outline lies one pixel outside the box and so touches the neighbouring cells.
    outline(b.x1 - 1, b.y1 - 1, b.x2 + 1, b.y2 + 1, 2);
}

void Lmtief(int row, int column, int n, std::string_view text) {
    const Box b = cell_box(row, column, n);
    fill(b.x1, b.y1, b.x2, b.y2, colour_of(8));
    tcolor(colour_of(7), colour_of(8));
    // A lone symbol is moved 4 pixels right, towards the middle of its two cells.
    if (single_symbol(text, n))
        outte68x(b.y1 + 3, b.x1 + 4, text, 1);
    else
        outte68x(b.y1 + 3, b.x1, text, n);
    // Slot 9 at the left and top and slot 10 at the bottom and right, the reverse of Lmphel, make
    // the box look sunken. The left edge lies one pixel outside the box.
    line(b.x1 - 1, b.y2 - 1, b.x1 - 1, b.y1 + 1, 9);
    line(b.x1, b.y1 + 1, b.x2 - 1, b.y1 + 1, 9);
    line(b.x1, b.y2 - 1, b.x2 - 2, b.y2 - 1, 10);
    line(b.x2 - 1, b.y2 - 1, b.x2 - 1, b.y1 + 2, 10);
}

void Lmknoa(int row, int column, std::string_view text, int n) {
    const bool clock = column < 0;
    const Box b = cell_box(row, std::abs(column), n);
    // The clock face leaves out 2 pixel rows at the top and 3 at the bottom, just those taken by
    // the edges of the blank 12-cell button it is drawn into.
    if (clock)
        fill(b.x1, b.y1 + 2, b.x2 + 2, b.y2 - 3, colour_of(8));
    else
        fill(b.x1, b.y1, b.x2, b.y2, colour_of(8));
    tcolor(colour_of(7), colour_of(8));
    if (n == 2 && text.size() >= 2) {
        // Unsigned, because code 254 would be negative in a signed char and never match.
        const auto first = static_cast<unsigned char>(text[0]);
        if (first == 24)
            Lmpfei(0, b.x1, b.y1);
        else if (first == 25)
            Lmpfei(1, b.x1, b.y1);
        else if (first == 254)
            ;  // the block: the face alone
        else if (text[1] == ' ')
            outte68x(b.y1 + 3, b.x1 + 4, text, 1);
        else
            outte68x(b.y1 + 3, b.x1, text, n);
    } else {
        outte68x(b.y1 + 3, b.x1, text, n);
    }
    // The edges belong to the button underneath, which stays as it was.
    if (clock) return;
    outline(b.x1, b.y2, b.x2, b.y1, 11);
    line(b.x1 + 1, b.y2 - 2, b.x1 + 1, b.y1 + 1, 10);
    line(b.x1 + 2, b.y1 + 1, b.x2 - 2, b.y1 + 1, 10);
    line(b.x1 + 1, b.y2 - 1, b.x2 - 1, b.y2 - 1, 9);
    line(b.x1 + 2, b.y2 - 2, b.x2 - 2, b.y2 - 2, 9);
    line(b.x2 - 1, b.y2 - 2, b.x2 - 1, b.y1 + 1, 9);
    line(b.x2 - 2, b.y2 - 3, b.x2 - 2, b.y1 + 2, 9);
}

// The text sits one pixel lower than on the raised button, and further right by one pixel for a
// lone symbol or three for other texts.
void Lmknoe(int row, int column, std::string_view text, int n) {
    const Box b = cell_box(row, column, n);
    fill(b.x1, b.y1, b.x2, b.y2, colour_of(13));
    tcolor(colour_of(12), colour_of(13));
    if (single_symbol(text, n))
        outte68x(b.y1 + 4, b.x1 + 5, text, 1);
    else
        outte68x(b.y1 + 4, b.x1 + 3, text, n);
    outline(b.x1, b.y2, b.x2, b.y1, 11);
    outline(b.x1 + 1, b.y2 - 1, b.x2 - 1, b.y1 + 1, 9);
}

void Lmkns1(int row, int column, std::string_view text, int n, int pressed, int mark) {
    tcolor(colour_of(19), colour_of(19));
    const Box b = cell_box(row, column, n);
    // The offsets must match the face below so that the character covers its own copy. Mark 4
    // gives 4 raised and 4 / 2 + 3 = 5 pressed, as for a lone symbol; mark 0 gives 0 and 3, as for
    // longer texts.
    if (pressed)
        outte68x(b.y1 + 4, b.x1 + mark / 2 + 3, text, n);
    else
        outte68x(b.y1 + 3, b.x1 + mark, text, n);
}

// Column comes before row here and in Lmtein, unlike in the box routines.
void Lmknop(int column, int row, int n, std::string_view text, int hot, int pressed) {
    if (pressed)
        Lmknoe(row, column, text, n);
    else
        Lmknoa(row, column, text, n);
    if (hot <= 0 || hot > static_cast<int>(text.size())) return;
    const int mark = single_symbol(text, n) ? 4 : 0;
    // The hot position counts from 1: position 3 of a button at column 71 is drawn at column 73.
    Lmkns1(row, column + hot - 1, text.substr(static_cast<std::size_t>(hot - 1), 1), 1, pressed, mark);
}

void Lmpfei(int direction, int x, int y) {
    const int c = orv_mqw().resolution;
    // Without an arrow table for the resolution, nothing is drawn.
    if (c < 0 || c > 4) return;
    const Arrow& a = kArrows[c];
    const ArrowLine* lines = direction == 0 ? a.up : a.down;
    ui::Canvas& canvas = ui::screen();
    for (int i = 0; i < a.lines; ++i) {
        canvas.move_to(x + lines[i].from, y + lines[i].dy);
        canvas.line_to(x + lines[i].to, y + lines[i].dy);
    }
}

void Lmtein(int column, int row, int n, std::string_view text, int hot, std::int32_t& result, int mode, int flag,
            std::int32_t& hit) {
    hit = 0;
    result = 4;
    if (mode == 1) {
        if (flag == 1) Lmknop(column, row, n, text, hot, 0);
        return;
    }
    auto& w = words();
    const std::int32_t alt = w[MK_ALT_STATE];
    if (alt >= 2 && hot >= 1 && hot <= static_cast<int>(text.size())) {
        // Codes from 120 up belong to the digit row and map to the start of the key table: 120
        // becomes 1 (key 1) and 129 becomes 10 (key 0). Lower codes are table positions already.
        const int index = alt >= 120 ? alt - 119 : alt;
        char c = text[static_cast<std::size_t>(hot - 1)];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (index >= 1 && index <= static_cast<int>(kAltKeys.size()) && c == alt_key(index)) {
            hit = 1;
            // The hit is placed on the field being left, so no other position counts as clicked.
            // The Alt state -1 marks the key as used: buttons tested later then fail both the
            // hot-key and the click test.
            w[MK_MOUSE_ROW] = w[MK_FIELD_ROW];
            w[MK_MOUSE_COLUMN] = w[MK_FIELD_COLUMN];
            w[MK_ALT_STATE] = -1;
            return;
        }
    }
    // Both end columns count: a button of 6 cells at column 10 is hit from 10 to 15.
    if (w[MK_EDIT_STATE] >= 2 && w[MK_ALT_STATE] != -1 && w[MK_MOUSE_ROW] == row && w[MK_MOUSE_COLUMN] >= column &&
        w[MK_MOUSE_COLUMN] <= column + n - 1)
        hit = flag;
}

void Lmtueb(int row, int column, int n, std::string_view text) {
    const int r = std::abs(row);
    if (row > 0) {
        Lmphel(r, column, 1, n + 2, 0);
        Lmprin(17, 18, column + 1, r, n, text, 0);
        // The edges are drawn a second time because the text was printed after the first pass.
        Lmphel(r, column, 1, n + 2, 1);
    } else {
        Lmprin(1, 2, column + 1, r, n, text, 0);
    }
    Lmscro(3, r, column, 1, n + 2, -1, 0);
    struct Strip {
        int dx1, dy1, dx2;
    };
    // Pixel offsets by resolution for a strip in background slot 2, filled after the heading has
    // been shifted. Mode -4 is handled like any mode of 0 or below: a filled box.
    constexpr Strip kStrip[5] = {{-4, 7, 3}, {-4, 11, 4}, {-5, 13, 5}, {-6, 16, 6}, {-8, 21, 8}};
    const int c = orv_mqw().resolution;
    if (c < 0 || c > 4) return;
    const Strip& s = kStrip[c];
    Lmumra(r, column, r, column + n + 1, s.dx1, s.dy1, s.dx2, 1, 2, -4);
}

void Lmumra(int row1, int column1, int row2, int column2, int dx1, int dy1, int dx2, int dy2, int slot,
            int mode) {
    const auto& w = words();
    // Offsets count from about the middle of a cell, not its corner: half a cell across, and half
    // a cell less one pixel down.
    const int hw = (w[MK_XMAX] + 1) / 160;
    const int hh = (w[MK_YMAX] + 1) / 25 / 2 - 1;
    const Box a = cell_box(row1, column1, 1);
    const Box b = cell_box(row2, column2, 1);
    const int x1 = a.x1 + dx1 + hw;
    const int y1 = a.y1 + dy1 + hh;
    const int x2 = b.x1 + dx2 + hw;
    const int y2 = b.y1 + dy2 + hh;
    if (mode <= 0)
        fill(x1, y1, x2, y2, colour_of(slot));
    else if (mode == 1)
        line(x1, y1, x2, y2, slot);
    else
        outline(x1, y1, x2, y2, slot);
}

void draw_status_line() {
    auto& w = words();
    // State -2 keeps the mask area as it is; in any other state it is cleared before the separator
    // lines are drawn again.
    if (w[MK_BUTTON] != -2) {
        const ORV_MQW& q = orv_mqw();
        // Covers 24 of the 25 rows: 480 pixel lines give 460.8, rounded to 461, so row 25 is
        // spared.
        const float rows24 = static_cast<float>(w[MK_YMAX] + 1) * 24.0F / 25.0F;
        const int height = static_cast<int>(std::lround(rows24));
        fill(w[MK_XMIN], w[MK_YMIN], q.left_margin + w[MK_XMAX], q.top_margin + height - 1, colour_of(2));
    }
    if (w[MK_BUTTON] == -1) {
        // Reset at once, so that row 25 is rebuilt once for each request with -1.
        w[MK_BUTTON] = 0;
        Lmknoa(25, 1, std::string(12, ' '), 12);
        Lmtief(25, 14, 12, orv_pos().plan_mode ? " Plan Nr. : " : " Position : ");
        Lmtief(25, 27, 43, std::string(43, ' '));
        Lmknoa(25, 71, kBackButton, 5);
        Lmkns1(25, 73, kBackButton.substr(2, 1), 1, 0, 0);
        Lmknoa(25, 76, kForwardButton, 5);
        Lmkns1(25, 78, kForwardButton.substr(2, 1), 1, 0, 0);
        // The clock field was just drawn over: the time must come back even within the
        // same second (or, for the date, the same day).
        w[MK_CLOCK_DRAWN] -= 1;
        Lmtime();
    }
    Easfrm();
    if (w[MK_BUTTON] == -2) Lmtime();
}

void Easfrm() {
    const auto& w = words();
    if (Winver() != 2) {
        line(w[MK_XMIN], w[MK_YMIN], w[MK_XMAX], w[MK_YMIN], 9);
        line(w[MK_XMIN], w[MK_YMIN] + 1, w[MK_XMAX], w[MK_YMIN] + 1, 10);
    }
    const int y = w[MK_YMAX] - orv_mqw().cell_height;
    line(w[MK_XMIN], y, w[MK_XMAX], y, 10);
}

void draw_clock() {
    auto& w = words();
    const std::int32_t sw = w[MK_CLOCK_SWITCH];
    std::string text(10, ' ');
    // Starts equal to the value last drawn, so a switch value without a case below ends without
    // drawing.
    std::int32_t compare = w[MK_CLOCK_DRAWN];
    if (sw == 0) {
        const ui::LocalTime t = clock_now();
        text = " " + two_digits(t.hour) + ":" + two_digits(t.minute) + ":" + two_digits(t.second) + " ";
        compare = t.second;
    } else if (sw == 1) {
        const ui::LocalTime t = clock_now();
        text = two_digits(t.day) + "." + two_digits(t.month) + "." + four_digits(t.year);
        compare = t.day;
    } else if (sw >= 2 && sw <= 5) {
        text = " " + std::string(status_word(sw - 1)) + " ";
        // Gives 70 to 73, outside the seconds and the days of a month, so a word differs from a
        // time or date drawn before it.
        compare = sw + 68;
    }
    // A status word is shown once; the next redraw shows the time again, also when this
    // call found the word already standing there.
    if (sw >= 2) w[MK_CLOCK_SWITCH] = 0;
    // The field is redrawn when its value changes, so frequent calls within one second cost no
    // drawing.
    if (compare == w[MK_CLOCK_DRAWN]) return;
    w[MK_CLOCK_DRAWN] = compare;
    Lmknoa(25, -2, text, 10);
}

void Endc(std::int32_t& mode, std::int32_t& answer) {
    auto& w = words();
    // The first call only arms the wait; field row 0 makes sure no earlier field counts as lying
    // in row 25.
    if (mode == 1) {
        mode = 2;
        answer = 5;
        w[MK_EDIT_STATE] = 1;
        w[MK_FIELD_ROW] = 0;
        return;
    }
    while (w[MK_EDIT_STATE] > 1) {
        // A click or Alt key pending between fields above row 25 is not for this button: answer 5
        // returns with the edit state kept, so the fields can still act on it.
        if ((w[MK_MOUSE_ROW] < 25 && w[MK_FIELD_ROW] < 25) || (w[MK_ALT_STATE] > 1 && w[MK_FIELD_ROW] < 25)) {
            answer = 5;
            return;
        }
        // Ends the loop after one pass at the latest; only a field left in row 25 goes on to the
        // wait below.
        w[MK_EDIT_STATE] = 1;
        if (w[MK_FIELD_ROW] != 25) {
            answer = 0;
            return;
        }
    }
    const std::string_view arrow = kForwardButton.substr(2, 1);
    Lmknoe(25, 76, kForwardButton, 5);
    Lmkns1(25, 78, arrow, 1, 1, 0);
    int key = answer;
    std::string out;
    // A one-character blank field over the button does the waiting, and its key becomes the
    // answer. The button looks pressed until then.
    Alfein(76, 25, 1, " ", " ", key, mode, out);
    answer = key;
    // Going forward drops a pending click, so it does not carry over to what comes next.
    if (answer == 1) w[MK_EDIT_STATE] = 1;
    Lmknoa(25, 76, kForwardButton, 5);
    Lmkns1(25, 78, arrow, 1, 0, 0);
    Easfrm();
}

void menufont(int kind) { select_font(kind); }

void Lmspr2(int /*column*/, int /*row*/, int n, std::string_view text, Chars<80>& buffer) {
    // Limited to the buffer first and then to the text, so neither is overrun; a negative count
    // copies nothing. Characters of the buffer beyond the count keep their old content.
    n = std::clamp(n, 0, 80);
    n = std::min(n, static_cast<int>(text.size()));
    std::copy_n(text.data(), n, buffer.data());
}

}  // namespace orv::mask
