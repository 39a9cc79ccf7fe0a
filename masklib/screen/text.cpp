/*
 * Draws mask text, filled boxes and lines on the screen canvas and records characters and colours
 * in its text shadow. Lmprin resolves the colours and picks font and route; Lmseti then turns the
 * cell position into pixels with Lmxypi, fills the background with eboxf and puts the text over it
 * with draw_text. Colours, sizes and margins come from areas kept as function-local statics and
 * reached through their accessors. The selected font kind decides the vertical text offset, so
 * select_font has to run before the drawing call it is meant for.
 */
#include "masklib/screen/screen.h"

#include "masklib/screen/elements.h"

#include "platform/ui/canvas.h"
#include "platform/win/charset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orv::mask {

namespace {

// The hooks start with the library's own drawing functions; an empty hook switches its element
// off.
ScreenElementHooks& element_hooks() {
    static ScreenElementHooks h{draw_status_line, draw_clock};
    return h;
}

// The colour number last given to the drawing colour; the text shadow records it as
// the foreground of what outte68x draws.
int g_current_colour = 0;

// Text offsets by font kind (rows 1-3) and class (columns 0-4).
constexpr int kKindOffset[3][5] = {
    {0, 2, 2, 3, 4},
    {2, 2, 3, 4, 5},
    {-2, 0, 0, 0, 0},
};
// outte68x's own offset by class.
constexpr int kClassOffset[5] = {0, 0, -2, 4, 1};

int known_class(int c) { return c >= 0 && c <= 4 ? c : 1; }

// The first n characters of text (at most 80), blank-padded when the text is shorter.
std::string first_chars(std::string_view text, int n) {
    n = std::clamp(n, 0, 80);
    std::string s(static_cast<std::size_t>(n), ' ');
    std::copy_n(text.data(), std::min(text.size(), s.size()), s.data());
    return s;
}

// A number in the slot range is looked up in w; one outside it already is a colour number.
int slot_colour(int slot) {
    if (slot >= MK_SLOT_FIRST && slot <= MK_SLOT_LAST) return maske_area().w[slot];
    return slot;
}

// The descriptor ends at its first NUL, and trailing blanks are dropped; an all-blank entry gives
// an empty string.
std::string font_text(int kind) {
    const Chars<30>& f = orv_mqw().font[kind];
    std::string s(f.view());
    std::size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    std::size_t last = s.find_last_not_of(' ');
    s.resize(last == std::string::npos ? 0 : last + 1);
    return s;
}

// Draws the bytes at (x, y) plus the class offset; with `shadow` the cells under the
// text take its bytes.
void draw_text(int y, int x, std::string_view text, int n, bool shadow) {
    std::string buffer = first_chars(text, n);
    // The NUL is searched in the source bytes and both strings are cut there, which relies on
    // Oemans giving one byte for each byte.
    std::size_t nul = buffer.find('\0');
    std::string shown;
    Oemans(buffer, shown, static_cast<int>(buffer.size()));
    if (nul != std::string::npos) {
        buffer.resize(nul);
        shown.resize(nul);
    }
    const int yy = y + kClassOffset[known_class(orv_mqw().resolution)];
    ui::Canvas& c = ui::screen();
    c.move_to(x, yy);
    c.text_out(shown);
    if (!shadow || buffer.empty()) return;
    ui::TextShadow& s = c.shadow();
    int row = 0, column = 0;
    const ORV_MQW& q = orv_mqw();
    // The probe point lies half a cell inside the text's origin, so the few pixels of class offset
    // do not tip it into a neighbouring cell.
    if (!s.cell_at(x + q.cell_width / 2, yy + q.cell_height / 2, row, column)) return;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const int col = column + static_cast<int>(i);
        // The old cell is read first so that its background colour survives; character and
        // foreground are replaced.
        ui::Cell cell = s.cell(row, col);
        cell.ch = static_cast<std::uint8_t>(buffer[i]);
        cell.fg = static_cast<std::int8_t>(g_current_colour);
        s.set(row, col, cell);
    }
}

}  // namespace

// The double remainder brings negative numbers into 0 to 15 as well: -1 gives 15, 17 gives 1.
ui::Rgb colour_rgb(int colour) {
    const std::size_t k = static_cast<std::size_t>(((colour % 16) + 16) % 16);
    return ui::Rgb{kColourRed[k], kColourGreen[k], kColourBlue[k]};
}

maske& maske_area() {
    static maske m;
    return m;
}

ORV_MQW& orv_mqw() {
    static ORV_MQW q;
    return q;
}

mskcom& mskcom_area() {
    static mskcom m;
    return m;
}

mpull& mpull_area() {
    static mpull p;
    return p;
}

void set_screen_element_hooks(ScreenElementHooks hooks) { element_hooks() = std::move(hooks); }

void Eas() {
    if (element_hooks().eas) element_hooks().eas();
}

void Lmtime() {
    if (element_hooks().lmtime) element_hooks().lmtime();
}

// Mode 1 stores value in the item's word, other modes read it. Item 2 reads as 0 and ignores a
// store; items above 100 can be read but not stored, 105 giving w[5].
void Lmgpma(int mode, int item, std::int32_t& value) {
    auto& w = maske_area().w;
    int word = 0;
    switch (item) {
        case 1: word = MK_EDIT_STATE; break;
        case 2:
            if (mode != 1) value = 0;
            return;
        case 3: word = MK_MOUSE_ROW; break;
        case 4: word = MK_MOUSE_COLUMN; break;
        case 5: word = MK_CLOCK_SWITCH; break;
        case 6: word = MK_FIELD_ROW; break;
        case 7: word = MK_FIELD_COLUMN; break;
        case 8: word = MK_BUTTON; break;
        case 9: word = MK_MOUSE_X; break;
        case 10: word = MK_MOUSE_Y; break;
        default:
            if (mode != 1 && item > 100 && item <= 100 + kMaskeWords) value = w[item - 100];
            return;
    }
    if (mode == 1) {
        w[word] = value;
        if (item == 5) Lmtime();
    } else {
        value = w[word];
    }
}

// One negative colour makes both direct: fg -4 with bg 2 means colours 4 and 2, without a slot
// lookup for either.
void Lmprin(int fg, int bg, int column, int row, int n, std::string_view text, int mode) {
    const bool direct = fg < 0 || bg < 0;
    const int cf = direct ? std::abs(fg) : slot_colour(fg);
    const int cb = direct ? std::abs(bg) : slot_colour(bg);
    auto& w = maske_area().w;
    switch (mode) {
        case 0:
        case 2: {
            // Fnw takes its colours from w[1] and w[2], so the resolved ones stand there for the
            // call and the old words are put back.
            const std::int32_t s1 = w[1], s2 = w[2];
            w[1] = cf;
            w[2] = cb;
            Fnw(column, row, n, text);
            w[1] = s1;
            w[2] = s2;
            break;
        }
        case 1:
        case 3: Lmseti(row, column, text, n, cf, cb); break;
        case 4:
            if (direct) {
                Lmseti(row, column, text, n, cf, cb);
            } else {
                // Lmseti derives the text's vertical offset from the selected kind, so the font is
                // changed around the whole call.
                select_font(3);
                Lmseti(row, column, text, n, cf, cb);
                select_font(2);
            }
            break;
        default: break;
    }
}

// A negative row fills the full cell height; a positive one spares a pixel line at top and bottom.
// The row numbered w[MK_ROWS] is not drawn here.
void Lmseti(int row, int column, std::string_view text, int n, int fg, int bg) {
    n = std::min(n, 80);
    if (n <= 0) return;
    const int r = std::abs(row);
    if (r == maske_area().w[MK_ROWS]) return;
    const mpull& p = mpull_area();
    if (p.type == 3 || p.type == 4) return;
    const mskcom& f = mskcom_area();
    if (p.type != 0 && f.row == p.row && f.first_column == p.column) return;

    int x1, x2, y1, y2;
    Lmxypi(column, n, x1, x2, r, y1, y2);
    if (row < 0)
        eboxf(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
              static_cast<std::int16_t>(y2), bg);
    else
        eboxf(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1 + 1), static_cast<std::int16_t>(x2),
              static_cast<std::int16_t>(y2 - 1), bg);

    const ORV_MQW& q = orv_mqw();
    const int kind = q.font_kind >= 1 && q.font_kind <= 3 ? q.font_kind : 2;
    const int x = x1;
    const int y = y1 + 1 + kKindOffset[kind - 1][known_class(q.resolution)];
    const int cf = std::abs(fg);
    // eboxf has left the background as the drawing colour, so the text colour is set after the
    // fill.
    tcolor(cf, bg);

    std::string cells = first_chars(text, n);
    std::string drawn = cells;
    // A yes/no field shows J for a leading '1' and N otherwise; the shadow gets the letter and
    // blanks for the rest of the field.
    if (p.yes_no == 1) {
        drawn = (!cells.empty() && cells[0] == '1') ? "J" : "N";
        cells.assign(cells.size(), ' ');
        cells[0] = drawn[0];
    }
    ui::screen().shadow().write(r, column, cells, cf, ((bg % 16) + 16) % 16);
    draw_text(y, x, drawn, static_cast<int>(drawn.size()), false);
}

// The negated row asks Lmseti for the full-height fill. Font 2 is selected afterwards, whichever
// was active before.
void Fnw(int column, int row, int n, std::string_view text) {
    auto& w = maske_area().w;
    select_font(1);
    Lmseti(-row, column, text, n, w[1], w[2]);
    select_font(2);
}

void outte68x(int y, int x, std::string_view text, int n) { draw_text(y, x, text, n, true); }

// Font 1's descriptor decides for all kinds: a T at position 3 leaves the bytes unconverted. A
// count beyond the source is cut to its length.
void Oemans(std::string_view source, std::string& destination, int n) {
    n = std::max(n, 0);
    std::string s = first_chars(source, std::min(n, static_cast<int>(source.size())));
    const Chars<30>& f1 = orv_mqw().font[1];
    if (f1(3) == 'T')
        destination = s;
    else
        destination = win::oem_to_windows(s);
}

void tcolor(int fg, [[maybe_unused]] int bg) {
    g_current_colour = ((fg % 16) + 16) % 16;
    ui::screen().set_color(colour_rgb(fg));
}

void eboxf(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, int colour) {
    ui::Canvas& c = ui::screen();
    g_current_colour = ((colour % 16) + 16) % 16;
    c.set_color(colour_rgb(colour));
    c.rectangle(ui::Fill::Filled, x1, y1, x2, y2);
    c.shadow().clear_pixels(x1, y1, x2, y2, g_current_colour);
}

// Mode 1 draws the line between the two points, any other mode the rectangle they span.
void Lmline(int x1, int y1, int x2, int y2, int slot, int mode) {
    ui::Canvas& c = ui::screen();
    const int colour = slot_colour(slot);
    g_current_colour = ((colour % 16) + 16) % 16;
    c.set_color(colour_rgb(colour));
    c.move_to(x1, y1);
    if (mode == 1) {
        c.line_to(x2, y2);
    } else {
        c.line_to(x2, y1);
        c.line_to(x2, y2);
        c.line_to(x1, y2);
        c.line_to(x1, y1);
    }
}

// With 640 by 350 pixels, 25 rows and no margins, column 11, row 3 and n = 5 give x 80 to 119 and
// y 28 to 41; both ends belong to the box.
void Lmxypi(int column, int n, int& x1, int& x2, int row, int& y1, int& y2) {
    const auto& w = maske_area().w;
    const int W = w[MK_XMAX] + 1;
    const int H = w[MK_YMAX] + 1;
    // Before the screen is set up the row count is still 0.
    const int R = w[MK_ROWS] > 0 ? w[MK_ROWS] : 25;
    const float fx1 = static_cast<float>(W) * static_cast<float>(column - 1) / 80.0F;
    const float fx2 = static_cast<float>(W * n / 80) + fx1 - 1.0F;
    const float fy1 = static_cast<float>(H) * static_cast<float>(row - 1) / static_cast<float>(R);
    const float fy2 = static_cast<float>(H / R) + fy1 - 1.0F;
    const ORV_MQW& q = orv_mqw();
    x1 = static_cast<int>(static_cast<float>(q.left_margin) + fx1);
    x2 = static_cast<int>(static_cast<float>(q.left_margin) + fx2);
    y1 = static_cast<int>(static_cast<float>(q.top_margin) + fy1);
    y2 = static_cast<int>(static_cast<float>(q.top_margin) + fy2);
}

// Blank or empty text gives 1, so callers do not get a length of 0.
int Lmstrl(int n, std::string_view text) {
    const int m = std::min(n, static_cast<int>(text.size()));
    for (int i = m; i >= 1; --i)
        if (text[static_cast<std::size_t>(i - 1)] != ' ') return i;
    return 1;
}

// Scales from a 640 by 350 grid: with 1280 pixels across, 10 becomes 20.
int Dosx(int v) { return static_cast<int>(std::lround(static_cast<double>(orv_mqw().xpixels) / 640.0 * v)); }

int Dosy(int v) { return static_cast<int>(std::lround(static_cast<double>(orv_mqw().ypixels) / 350.0 * v)); }

// A kind outside 1 to 3 counts as 1. The kind is recorded whatever set_font returns.
int select_font(int kind) {
    if (kind < 1 || kind > 3) kind = 1;
    const int r = ui::screen().set_font(font_text(kind));
    orv_mqw().font_kind = kind;
    return r;
}

}  // namespace orv::mask
