/*
 * Keeps one open choice list on the screen: loads its entries, draws them raised or pressed, and
 * follows the mouse, cursor keys, typed text and the scroll bar. rdpull fills the shared mpull
 * area from a slot, Lmpula draws or closes the list, Lmpulb, Lmpuls and Lmpuln move the highlight
 * or the choice, and Lmpull resets the area. Entry numbers count from 1 within the visible window,
 * not within the whole list. A scroll takes two calls of Lmpscr: the first moves the picture, the
 * second draws the entries that came into view.
 */
#include "masklib/screen/pulldown.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/ui/events.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <chrono>

namespace orv::mask {

// The shorter text counts as padded with blanks, so "AB" equals "AB  " but not " AB".
bool same_text(std::string_view a, std::string_view b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if ((i < a.size() ? a[i] : ' ') != (i < b.size() ? b[i] : ' ')) return false;
    return true;
}

// Splits the packed code position: 305 means start column 3, length 5. Type 4 is turned down
// because its icode holds the mark of the entry instead. start and length may have been written
// even when the result is false.
bool list_code_position(int k, int& start, int& length) {
    const mpull& p = mpull_area();
    if (p.type == 4 || k < 1 || k > kPullEntries) return false;
    const std::int32_t cp = p.icode[k];
    start = cp / 100;
    length = cp - start * 100;
    return start >= 1 && length >= 1;
}

// The text may stand for the whole entry, for its code text, or for the beginning of its code
// part. The last case compares only as many characters as the text has up to its last non-blank:
// with start 3, "12" matches the entry "A 1234". A blank text never matches through the code part.
bool entry_matches_text(int k, std::string_view text) {
    const mpull& p = mpull_area();
    if (k < 1 || k > kPullEntries) return false;
    if (same_text(p.text[k].view(), text) || same_text(p.code_text[k].view(), text)) return true;
    int start = 0, length = 0;
    if (!list_code_position(k, start, length)) return false;
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) return false;
    const std::string_view entry = p.text[k].view();
    const std::size_t from = static_cast<std::size_t>(start - 1);
    const std::string_view part = from < entry.size() ? entry.substr(from, last + 1) : std::string_view();
    return same_text(part, text.substr(0, last + 1));
}

ChoiceList& choice_list() {
    static ChoiceList c;
    return c;
}

namespace {

// Colour slots: the frame around a list, the highlight frame of a multi-select entry
// and the face it is drawn over again, the scroll bar and its knob.
constexpr int kListFrameSlot = 11;
constexpr int kHighlightSlot = 12;
constexpr int kFaceSlot = 8;
constexpr int kBarColour = 9;
constexpr int kBarFrameSlot = 11;

auto& words() { return maske_area().w; }

bool mouse_on() { return words()[MK_MOUSE_SWITCH] == 1; }

// Every loop over the entries takes its limit from here, so a count outside 0 to kPullEntries
// cannot lead past the arrays, whose index 0 is not used for an entry.
int shown_entries() { return std::clamp(mpull_area().entries, 0, kPullEntries); }

bool numeric_field() { return mskcom_area().text_field == 0; }

std::string entry_text(int k) {
    const mpull& p = mpull_area();
    std::string s(p.text[k].view());
    s.resize(static_cast<std::size_t>(std::clamp(p.width, 0, 80)), ' ');
    return s;
}

// The entry drawn highlighted by the mouse or the cursor keys (0 none): the list state
// says whether one is, this which one, so that a highlight moved by the keys is told
// from one moved by the mouse.
int g_lit = 0;

// Where the pointer held the knob when its drag began, in pixels below the knob's top:
// the knob keeps that hold while it follows the pointer. The pointer's pixel row that
// placed the window last: the window moves only when the pointer does, so that the
// knob's rounding to whole entries never shifts it under a still pointer.
int g_grab = 0;
int g_placed_y = 0;

void cell_centre(int row, int column, std::int32_t& x, std::int32_t& y) {
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Lmxypi(column, 1, x1, x2, row, y1, y2);
    x = (x1 + x2) / 2;
    y = (y1 + y2) / 2;
}

void move_mouse_to(int row, int column) {
    auto& w = words();
    w[MK_MOUSE_ROW] = row;
    w[MK_MOUSE_COLUMN] = column;
    cell_centre(row, column, w[MK_MOUSE_X], w[MK_MOUSE_Y]);
}

// The caller must pass a valid entry whose position is set; unlike draw_entry, nothing is checked
// here.
void move_mouse_to_entry(int k) {
    const mpull& p = mpull_area();
    move_mouse_to(p.entry_row[k], p.entry_column[k]);
}

// Entry numbers outside the shown range are ignored. A raised face covers the code part, so Lmknos
// puts it on again afterwards; a pressed face is left without it.
void draw_entry(int k, bool pressed) {
    const mpull& p = mpull_area();
    if (k < 1 || k > shown_entries() || p.width <= 0) return;
    const std::string t = entry_text(k);
    if (pressed) {
        Lmknoe(p.entry_row[k], p.entry_column[k], t, p.width);
    } else {
        Lmknoa(p.entry_row[k], p.entry_column[k], t, p.width);
        pulldown::Lmknos(k, 1);
    }
}

// The highlight frame of a multi-select entry (on) or the face colour over it (off).
void draw_entry_frame(int k, bool on) {
    const mpull& p = mpull_area();
    if (k < 1 || k > shown_entries() || p.width <= 0) return;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Lmxypi(p.entry_column[k], p.width, x1, x2, p.entry_row[k], y1, y2);
    Lmline(x1 + 2, y1 + 2, x2 - 2, y2 - 2, on ? kHighlightSlot : kFaceSlot, 0);
}

// Only type 4 keeps a mark in icode. For the other types the same field is a code position, and
// the answer is false.
bool marked(int k) {
    const mpull& p = mpull_area();
    return p.type == 4 && p.icode[k] != 0;
}

// The entry matching the field: its code equals the selection (numeric field), or it
// stands for the field text (text field).
bool matches_field(int k, std::string_view field) {
    const mpull& p = mpull_area();
    if (numeric_field()) return std::fabs(p.code[k] - p.selection) <= 0.0001f;
    return entry_matches_text(k, field);
}

// The code part of an entry within its shown width.
bool code_part(int k, int& start, int& length) {
    // The code part is cut at the right edge of the list: with width 20, start 18 and length 5
    // only 3 characters remain. A start beyond the width leaves a length below 1 and counts as no
    // code part.
    if (!list_code_position(k, start, length)) return false;
    length = std::min(length, std::clamp(mpull_area().width, 0, 50) - start + 1);
    return length >= 1;
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool begins_with(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// A found entry becomes current and chosen; nothing found: the chosen entry is drawn
// raised again and the mouse goes back to the field.
void take_found(int k) {
    // There are three outcomes: an enabled entry is taken over, a disabled one changes nothing at
    // all, and 0 clears the choice. Old entries are redrawn by their mark, so that a marked entry
    // of a type 4 list stays pressed.
    mpull& p = mpull_area();
    if (k > 0 && p.disabled[k] == 0) {
        if (p.chosen > 0 && p.chosen != k) draw_entry(p.chosen, marked(p.chosen));
        if (g_lit > 0 && g_lit != k && g_lit != p.chosen) draw_entry(g_lit, marked(g_lit));
        draw_entry(k, true);
        p.current = k;
        p.chosen = k;
        // The highlight is set together with current, otherwise the next Lmpulb would take the
        // difference for a move by the cursor keys.
        g_lit = k;
        move_mouse_to_entry(k);
        return;
    }
    if (k > 0) return;
    if (p.chosen > 0) draw_entry(p.chosen, marked(p.chosen));
    if (g_lit > 0 && g_lit != p.chosen) draw_entry(g_lit, marked(g_lit));
    p.chosen = 0;
    p.current = 0;
    g_lit = 0;
    move_mouse_to(mskcom_area().row, mskcom_area().first_column);
}

// Bar rows of the open list: from the second to the second-last row.
void bar_pixels(int& x1, int& x2, int& top, int& bottom) {
    // The first and last row belong to the arrows. A list of 10 entries from row 5 has its bar in
    // rows 6 to 13. The lower limit of 1 keeps the bottom from lying above the top in very short
    // lists.
    const mpull& p = mpull_area();
    const int s = shown_entries();
    int y1 = 0, y2 = 0;
    Lmxypi(p.column + p.width, 2, x1, x2, p.row + 1, top, y2);
    Lmxypi(p.column + p.width, 2, x1, x2, p.row + std::max(s - 2, 1), y1, bottom);
}

// The step of a click or a drag on the scroll bar, carried out on the screen image:
// the entries that stay move by the step; those that come into view are drawn when
// the step is finished.
void start_step(bool up, int step) {
    mpull& p = mpull_area();
    const int s = shown_entries();
    // With a step of a whole window or more no entry stays, so there is no picture to move.
    if (step < s) {
        if (up)
            Lmscro(2, p.row, p.column, s - step, p.width, step, 0);
        else
            Lmscro(2, p.row + step, p.column, s - step, p.width, -step, 0);
    }
    // Going up, an entry that stays gets a higher number in the window. For a step of 3 up,
    // first_visible falls by 3 and the chosen entry 4 becomes 7; an entry that leaves the window
    // becomes 0.
    const int d = up ? step : -step;
    p.first_visible -= d;
    auto follow = [&](std::int32_t& k) {
        if (k <= 0) return;
        k += d;
        if (k < 1 || k > s) k = 0;
    };
    follow(p.current);
    follow(p.chosen);
    g_lit = 0;
    p.scroll_step = step;
    // The pending state makes the next Lmpscr call finish_step. The entry texts are not moved
    // here, so the slots must hold the new window before that call draws them.
    p.scroll_state = up ? 1 : 2;
    Lmscrb(0);
}

// Lets the window hand over the next mouse message (under a script the next one of the
// script) without spinning while the button is held. A mouse event already read must
// not stand for a new one: the wait would end at once, and a script, which hands over
// its next event only when none is pending, would never bring the release.
void wait_a_little() {
    ui::PendingEvent& e = ui::pending_event();
    const std::int32_t unread = e.mouse_message.load(std::memory_order_acquire);
    if (e.kind.load(std::memory_order_acquire) == EV_MOUSE && (unread == 0 || unread == kNoMouseMessage)) {
        std::int32_t mouse = EV_MOUSE;
        // The exchange clears the flag only if it still says mouse, so another kind of event that
        // arrives in between is kept.
        e.ready.compare_exchange_strong(mouse, 0, std::memory_order_acq_rel);
    }
    ui::wait_for_event(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void finish_step(std::span<char> text, int length) {
    mpull& p = mpull_area();
    const int s = shown_entries();
    const int step = std::clamp(p.scroll_step, 0, s);
    // Going up the new entries are at the top, 1 to step; going down they are at the bottom: 10
    // shown entries and a step of 3 give 8 to 10.
    const int from = p.scroll_state == 1 ? 1 : s - step + 1;
    const int to = p.scroll_state == 1 ? step : s;
    const std::string field(text.data(), static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size()))));
    for (int k = from; k <= to; ++k) {
        bool pressed = marked(k);
        // The choice was dropped when its entry left the window. It is found again here by
        // comparing the field, once the entry comes back into view.
        if (p.type != 4 && matches_field(k, field)) {
            pressed = true;
            p.current = k;
            p.chosen = k;
        }
        draw_entry(k, pressed);
    }
    if (p.knob_drag == 0 && mouse_on()) {
        std::int32_t button = 0;
        Lmtast(button);
    }
    p.scroll_state = 0;
    p.scroll_step = 0;
    // After a step of more than one entry the call waits until the button is released, so one
    // press moves the list once. A step of one entry does not wait, nor does a knob drag, which
    // needs the button held.
    if (step > 1 && p.knob_drag == 0 && mouse_on()) {
        for (;;) {
            std::int32_t dx = 0, dy = 0, button = 0;
            Lmdrag(dx, dy, button);
            if (button == 0) break;
            wait_a_little();
        }
    }
}

void knob_box(int& top, int& bottom) {
    const mpull& p = mpull_area();
    int x1 = 0, x2 = 0, bar_top = 0, bar_bottom = 0;
    bar_pixels(x1, x2, bar_top, bar_bottom);
    const int height = bar_bottom - bar_top + 1;
    int y1 = 0, y2 = 0;
    Lmxypi(1, 1, x1, x2, 1, y1, y2);
    // One character cell is the least height of the knob, so that it can still be gripped in a
    // very long list. x1 and x2 are only scratch here.
    const int cell = y2 - y1 + 1;
    const int total = std::max(p.total, 1);
    // With a bar of 160 pixels, 10 of 40 entries shown and first_visible 11, the knob is 160 * 10
    // / 40 = 40 pixels high and starts 10 / 40 * 160 = 40 pixels below the bar's top. The clamps
    // keep it inside the bar when the least height makes it larger than its share.
    int knob = static_cast<int>(static_cast<double>(height) * shown_entries() / total);
    knob = std::clamp(knob, cell, height);
    top = bar_top + static_cast<int>(static_cast<double>(p.first_visible - 1) / total * height);
    top = std::clamp(top, bar_top, bar_bottom - knob + 1);
    bottom = top + knob - 1;
}

// During a knob drag the window of entries follows the pointer's place, not the
// distance of a single move: however many moves the key loop saw, the place of the last
// one decides what is shown. The knob's travel over the bar spans the first visible
// entries 1 to total - shown + 1.
void follow_knob() {
    mpull& p = mpull_area();
    const int s = shown_entries();
    const int last_first = std::max(p.total - s + 1, 1);
    const int y = words()[MK_MOUSE_Y];
    if (s < 3 || p.width <= 0 || last_first <= 1 || y == g_placed_y) return;
    g_placed_y = y;
    int x1 = 0, x2 = 0, bar_top = 0, bar_bottom = 0, top = 0, bottom = 0;
    bar_pixels(x1, x2, bar_top, bar_bottom);
    knob_box(top, bottom);
    // A bar of 160 pixels with a knob of 40 leaves a travel of 120. With 40 entries and 10 shown,
    // last_first is 31, so a knob top 60 pixels down gives 1 + 60 * 30 / 120 = 16 as the first
    // visible entry.
    const int travel = (bar_bottom - bar_top) - (bottom - top);
    if (travel <= 0) return;
    const int at = std::clamp(y - g_grab - bar_top, 0, travel);
    const int target = std::clamp(
        1 + static_cast<int>(std::lround(static_cast<double>(at) * (last_first - 1) / travel)), 1, last_first);
    if (target == p.first_visible) return;
    // This only begins the step; the scroll state is then pending, and the entries coming into
    // view still have to be drawn by the next Lmpscr.
    start_step(target < p.first_visible, std::abs(target - p.first_visible));
}

}  // namespace

// ---------------------------------------------------------------------------------

void connect_pulldown() {
    LaterHooks& h = later_hooks();
    h.lmpula = pulldown::Lmpula;
    h.lmpull = pulldown::Lmpull;
    h.lmpuls = pulldown::Lmpuls;
    h.lmpuln = pulldown::Lmpuln;
    h.lmpulb = pulldown::Lmpulb;
    h.lmchkt = pulldown::Lmchkt;
    h.lmpscr = pulldown::Lmpscr;
    h.lmknos = pulldown::Lmknos;
    h.lmeumr = pulldown::Lmeumr;
    h.redraw_list_entry = pulldown::redraw_list_entry;
}

namespace {
// Programs that link the lists get them without a call.
const bool g_connected = (connect_pulldown(), true);
}  // namespace

// 0 leaves the area alone and 101 only sets yes_no, keeping the list data. Any other number
// outside the slots gives a message and also changes nothing. A valid slot replaces geometry, type
// and entries, but not total or first_visible.
void rdpull(int n) {
    mpull& p = mpull_area();
    if (n == 0) return;
    if (n == 101) {
        p.yes_no = 1;
        return;
    }
    if (n < 1 || n > kPullSlots) {
        // 56 characters and the NUL of the 57-character buffer the message is built in.
        static constexpr char kText[57] = "           PullDownNummer > 10 ist unzul\x84\xE1ig            ";
        (void)kernutil::Error_Message(std::string_view(kText, 56));
        return;
    }
    const PullSlot& s = rdpull_area().slot[n];
    // A list drawn before is another list: the new one saves the picture under itself.
    p.drawn = 0;
    p.row = s.row;
    p.column = s.column;
    p.width = s.width;
    p.type = s.type;
    const int lines = std::clamp(s.entries, 0, std::min(kMaskLines, kPullEntries));
    p.entries = lines;
    // A code position of 305 splits into start 3 and length 5. A length of 0 means the lines carry
    // no code, and code and code text stay empty.
    const int start = s.code_position / 100;
    const int length = s.code_position - start * 100;
    for (int k = 1; k <= lines; ++k) {
        const std::string_view line = s.line[k].view();
        p.text[k].assign(line.substr(0, 50));
        p.code_text[k].blank();
        p.code[k] = 0.0f;
        p.icode[k] = s.code_position;
        if (length <= 0) continue;
        const bool inside = start >= 1 && start + length - 1 <= kMaskLineWidth;
        std::int32_t value = 0;
        const std::string_view part =
            inside ? line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)) : std::string_view{};
        // A part that lies within the line, is not blank and reads as an integer becomes the
        // numeric code. The blank test comes first so that an empty part is not taken for a
        // number.
        if (inside && part.find_first_not_of(' ') != std::string_view::npos &&
            io::read_internal(part, "(I5)", {value}) == 0) {
            p.code[k] = static_cast<float>(value);
            continue;
        }
        // Without a number the code is the packed position itself, the same for all such lines,
        // and the code text tells them apart. It comes from the line beyond the shown width, or
        // from the code part if nothing stands there.
        p.code[k] = static_cast<float>(s.code_position);
        const int after = std::clamp(s.width, 0, kMaskLineWidth);
        const std::string_view rest = line.substr(static_cast<std::size_t>(after));
        if (rest.find_first_not_of(' ') != std::string_view::npos)
            p.code_text[k].assign(rest);
        else
            p.code_text[k].assign(part);
    }
    // Lines beyond the shown count are loaded into their slots all the same; only the number of
    // visible entries is reduced.
    if (s.shown != 0) p.entries = std::clamp(s.shown, 0, lines);
}

// Mode 0 works the knob out anew from first_visible. Other modes draw it where it was last, unless
// no box is stored yet. The box is left in the key words, where Lmpscr looks to tell a click on
// the knob from one on the bar.
void Lmscrb(int mode) {
    auto& w = words();
    const mpull& p = mpull_area();
    if (p.width <= 0 || shown_entries() < 3) return;
    int x1 = 0, x2 = 0, bar_top = 0, bar_bottom = 0;
    bar_pixels(x1, x2, bar_top, bar_bottom);
    int top = w[MK_KNOB_TOP], bottom = w[MK_KNOB_BOTTOM];
    if (mode == 0 || bottom <= top) knob_box(top, bottom);
    // The bar under the old knob, then the knob at its place.
    eboxf(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(bar_top), static_cast<std::int16_t>(x2),
          static_cast<std::int16_t>(bar_bottom), kBarColour);
    // The face colour is looked up through its slot, while the bar colour above is passed directly
    // as a number.
    eboxf(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(top), static_cast<std::int16_t>(x2),
          static_cast<std::int16_t>(bottom), w[kFaceSlot]);
    Lmline(x1, top, x2, top, 10, 1);
    Lmline(x1, top, x1, bottom, 10, 1);
    Lmline(x1, bottom, x2, bottom, 9, 1);
    Lmline(x2, top, x2, bottom, 9, 1);
    w[MK_KNOB_TOP] = top;
    w[MK_KNOB_BOTTOM] = bottom;
}

// The frame's pixel offsets depend on the screen resolution; the clamp keeps an unexpected
// resolution inside the table of five rows.
void Lmbalf(int first_row, int column, int last_row) {
    static constexpr int kOffsets[5][4] = {
        {-4, -8, 3, 10}, {-4, -8, 3, 10}, {-5, -11, 4, 12}, {-6, -14, 5, 15}, {-8, -19, 7, 18}};
    const int c = std::clamp(orv_mqw().resolution, 0, 4);
    const int* o = kOffsets[c];
    Lmumra(first_row, column, last_row, column + 1, o[0], o[1], o[2], o[3], kBarFrameSlot, 4);
}

// A positive mode follows the mouse until the button is released and returns the row reached in
// knob_row. The others draw: -1 leaves out the knob, -2 the arrows, and 0 draws both. A knob row
// on or outside the arrows is not drawn.
void Lmbalk(int mode, std::int32_t& knob_row, int column, int first_row, int last_row) {
    if (mode > 0) {
        // The knob follows the held button between the arrows.
        auto& w = words();
        int row = std::clamp(knob_row, first_row + 1, std::max(first_row + 1, last_row - 1));
        for (;;) {
            std::int32_t dx = 0, dy = 0, button = 0;
            Lmdrag(dx, dy, button);
            if (button == 0) break;
            const int rows = std::max(w[MK_ROWS], 1);
            // Pixel row to text row, counted from 1: with 25 rows and MK_YMAX 399, pixel 200 gives
            // 25 * 200 / 400 = 12.5, cut to 12, plus 1 = 13.
            const int mouse_row = static_cast<int>(static_cast<float>(rows) * static_cast<float>(w[MK_MOUSE_Y]) /
                                                   static_cast<float>(w[MK_YMAX] + 1)) + 1;
            const int r = std::clamp(mouse_row, first_row + 1, std::max(first_row + 1, last_row - 1));
            if (r != row) {
                // The old place is painted over before the new block is drawn, otherwise a trail
                // of blocks would stay on the bar.
                Lmseti(row, column, "  ", 2, kBarColour, kBarColour);
                Lmknoa(r, column, kArrowBlock, 2);
                row = r;
            }
            Lmtime();
            wait_a_little();
        }
        knob_row = row;
        move_mouse_to(row, column);
        return;
    }
    for (int r = first_row + 1; r <= last_row - 1; ++r) Lmseti(r, column, "  ", 2, kBarColour, kBarColour);
    if (mode != -2) {
        Lmknoa(first_row, column, kArrowUp, 2);
        Lmknoa(last_row, column, kArrowDown, 2);
    }
    if (mode != -1 && knob_row > first_row && knob_row < last_row) Lmknoa(knob_row, column, kArrowBlock, 2);
    Lmbalf(first_row, column, last_row);
}

namespace {
// The marks are bits, the highest bit of a byte first: entry 1 is bit 7 of byte 0, entry 10 is bit
// 6 of byte 1. Numbers outside 1 to 256 are ignored here and read as unmarked by get_mark.
void set_mark(int k, bool on) {
    if (k < 1 || k > 8 * 32) return;
    unsigned char& c = mpull_area().marks[static_cast<std::size_t>((k - 1) / 8)];
    const unsigned char bit = static_cast<unsigned char>(1u << (7 - (k - 1) % 8));
    c = on ? static_cast<unsigned char>(c | bit) : static_cast<unsigned char>(c & ~bit);
}
bool get_mark(int k) {
    if (k < 1 || k > 8 * 32) return false;
    const unsigned char c = mpull_area().marks[static_cast<std::size_t>((k - 1) / 8)];
    return (c & (1u << (7 - (k - 1) % 8))) != 0;
}
}  // namespace

// Mode 1 stores the marks into the bits, mode 2 reads them back. first is the number in the whole
// list that belongs to marks[0], so a scrolled window can be stored at its own place: with first
// 11, marks[2] is entry 13. The count is cut to the span.
void Lmpge1(int mode, int first, std::span<std::int32_t> marks, int count) {
    count = std::clamp(count, 0, static_cast<int>(marks.size()));
    for (int i = 0; i < count; ++i) {
        const int k = first + i;
        if (mode == 1) set_mark(k, marks[static_cast<std::size_t>(i)] != 0);
        else if (mode == 2) marks[static_cast<std::size_t>(i)] = get_mark(k) ? 1 : 0;
    }
}

// Transfers the marks from entry 1 on, for kind 2 only. While a scroll step is pending nothing is
// transferred, and marks keeps what the caller had in it.
void Lmpged(int mode, int kind, std::span<std::int32_t> marks, int count) {
    if (kind != 2 || mpull_area().scroll_state == 1 || mpull_area().scroll_state == 2) return;
    count = std::clamp(count, 0, static_cast<int>(marks.size()));
    if (mode == 1) {
        auto& bits = mpull_area().marks;
        // Whole bytes are cleared before storing: for 10 entries 2 bytes, so bits 11 to 16 do not
        // keep marks of an earlier list.
        std::fill_n(bits.begin(), std::min<std::size_t>(static_cast<std::size_t>((count + 7) / 8), bits.size()), 0);
    }
    Lmpge1(mode, 1, marks, count);
}

// ---------------------------------------------------------------------------------

namespace pulldown {

// 0 or less closes the list on the screen, 1 opens it at its first entry, and a higher number
// opens it keeping first_visible. The entries must have been loaded before. Type 5 only gets its
// entry positions and is not drawn.
void Lmpula(int n) {
    mpull& p = mpull_area();
    const int s = shown_entries();
    if (n <= 0) {
        if (p.drawn != 0) {
            if (p.raw_type > 0) lmpacopd(1);
            else if (p.raw_type == -4 && p.current > 0) draw_entry_frame(p.current, true);
        }
        p.drawn = 0;
        g_lit = 0;
        return;
    }
    if (p.type == 0) return;
    // Without positions of their own the entries stand one below the other from the list's row.
    // Preset positions are kept, and such a list gets no common frame further down.
    if (p.positions == 0) {
        for (int k = 1; k <= s; ++k) {
            p.entry_row[k] = p.row + k - 1;
            p.entry_column[k] = p.column;
        }
    }
    if (p.type == 5) return;
    if (n == 1) p.first_visible = 1;
    // Reopened over a list still drawn, the saved image is the one under it.
    if (p.drawn == 0) lmpacopd(0);
    p.drawn = 1;
    p.current = 0;
    g_lit = 0;
    p.scrollable = s < p.total ? 1 : 0;
    const bool mouse = mouse_on();

    if (p.type == 4) {
        for (int k = 1; k <= s; ++k) draw_entry(k, p.icode[k] != 0);
        // Without a mouse the highlight has to start somewhere: on the first enabled entry, or on
        // entry 1 if all are disabled.
        if (!mouse) {
            std::int32_t first = 0;
            Lmchkt(1, 0, first);
            p.current = first > 0 ? first : 1;
            move_mouse_to_entry(p.current);
            draw_entry_frame(p.current, true);
            g_lit = p.current;
        }
    } else {
        const bool numeric = numeric_field();
        p.chosen = 0;
        for (int k = 1; k <= s; ++k) {
            // In a numeric field the selection is compared with the codes; in a text field it is
            // the entry's number itself, so 3 chooses the third. Only the first match is chosen. A
            // disabled entry is passed over in a numeric field only, and list_mode suppresses any
            // choice.
            const bool match = numeric ? std::fabs(p.code[k] - p.selection) <= 0.0001f
                                       : static_cast<int>(p.selection) == k;
            if (match && p.chosen == 0 && !(numeric && p.disabled[k] != 0) && p.list_mode == 0) {
                p.chosen = k;
                draw_entry(k, true);
                if (!mouse) move_mouse_to_entry(k);
            } else {
                draw_entry(k, false);
            }
        }
        if (mouse) {
            // If the pointer lies on an entry it is moved beside the field, otherwise the next
            // Lmpulb would light that entry at once although the user has not pointed at it.
            std::int32_t found = 0, entry = 0;
            Lmpulc(found, entry);
            if (found != 0) move_mouse_to(mskcom_area().row, std::max(mskcom_area().first_column - 1, 1));
        }
    }

    if (p.positions == 0 && s > 0) {
        int x1 = 0, x2 = 0, y1 = 0, y2 = 0, xa = 0, xb = 0, y3 = 0, y4 = 0;
        // The frame also encloses the two columns of the scroll bar and runs two pixels outside
        // the cells.
        const int columns = p.width + (p.scrollable != 0 ? 2 : 0);
        Lmxypi(p.column, std::max(columns, 1), x1, x2, p.row, y1, y2);
        Lmxypi(p.column, 1, xa, xb, p.row + s - 1, y3, y4);
        Lmline(x1 - 2, y1 - 2, x2 + 2, y4 + 2, kListFrameSlot, 0);
    }
    if (p.scrollable != 0) {
        std::int32_t knob = 0;
        // The knob is left out because Lmscrb draws it in proportion to the list. Lmscrb has to
        // come second, since the bar painted here would cover its knob.
        Lmbalk(-1, knob, p.column + p.width, p.row, p.row + s - 1);
        Lmscrb(0);
    }
    p.state = 1;
    // For this raw type the image is saved again, now with the list drawn in it.
    if (p.raw_type == -4 && n == 1) lmpacopd(0);
}

// Resets the area for the next field without touching the screen. Since drawn is cleared here, a
// later Lmpula(0) no longer restores the picture under the list, so the list has to be closed
// first.
void Lmpull() {
    mpull& p = mpull_area();
    if (p.type != 0) {
        // The marks of the visible window go into the bits before the loop below can clear icode
        // and before first_visible, which gives their place in the list, returns to 1.
        if (p.type == 4) {
            std::array<std::int32_t, kPullEntries> m{};
            for (int k = 1; k <= shown_entries(); ++k) m[static_cast<std::size_t>(k - 1)] = p.icode[k];
            Lmpge1(1, std::max(p.first_visible, 1), m, shown_entries());
        }
        p.selection = 0.0f;
        p.scrollable = 0;
        p.total = 0;
        p.state = 0;
        const bool numeric = numeric_field();
        for (int k = 1; k <= kPullEntries; ++k) {
            p.disabled[k] = 0;
            p.code[k] = 0.0f;
            p.code_text[k].blank();
            if (numeric) p.icode[k] = 0;
        }
        p.first_visible = 1;
    }
    p.yes_no = 0;
    p.type = 0;
    p.positions = 0;
    p.drawn = 0;
    p.help[1] = 0;
    p.help[2] = 0;
    p.list_mode = 0;
    mskcom_area().list_command.blank();
    for (int k = MK_LIST_MASK_FIRST; k <= MK_LIST_MASK_LAST; ++k) words()[k] = 255;
    ChoiceList& c = choice_list();
    if (c.state == 2) c.state = 1;
    c.words[1] = 0;
    c.words[2] = 0;
    g_lit = 0;
}

// Looks for the first entry whose code part, text or code text begins with the typed text,
// ignoring case and trailing blanks. A blank text clears the choice. A disabled entry is reported
// in entry and found too, but take_found leaves the choice as it was.
void Lmpuls(std::string_view text, int length, std::int32_t& entry, std::int32_t& found) {
    entry = 0;
    found = 0;
    const mpull& p = mpull_area();
    if (p.type == 0 || p.type == 5) return;
    std::string t = upper(text.substr(0, static_cast<std::size_t>(std::clamp(length, 0, 50))));
    const std::size_t last = t.find_last_not_of(' ');
    if (last == std::string::npos) {
        take_found(0);
        return;
    }
    t.resize(last + 1);
    const int s = shown_entries();
    for (int k = 1; k <= s && found == 0; ++k) {
        const std::string e = upper(p.text[k].view());
        int start = 0, len = 0;
        // code_part has to be asked first, since it sets start; if it fails, the search goes on
        // with the whole entry text.
        if (code_part(k, start, len) && begins_with(std::string_view(e).substr(static_cast<std::size_t>(start - 1)), t))
            found = 1;
        else if (begins_with(e, t) || begins_with(upper(p.code_text[k].view()), t))
            found = 1;
        if (found) entry = k;
    }
    take_found(entry);
}

// Reads the field as a number and takes the first entry with that code. Blank or unreadable input
// and a number without an entry all clear the choice.
void Lmpuln(std::string_view text, int length) {
    const mpull& p = mpull_area();
    if (p.type == 0 || p.type == 5) return;
    const mskcom& m = mskcom_area();
    length = std::clamp(length, 0, static_cast<int>(text.size()));
    const std::string field(text.substr(0, static_cast<std::size_t>(length)));
    if (length == 0 || field.find_first_not_of(' ') == std::string::npos) {
        take_found(0);
        return;
    }
    std::string format;
    if (m.int_format == 1) {
        format = "(I" + std::to_string(length) + ")";
    } else {
        // The read format takes its width from the field and its decimals from the mask format:
        // length 6 and a format of "F8.2" give "(F6.2)". Without a point there are 0 decimals.
        const std::string f(m.format.view());
        const std::size_t point = f.find('.');
        int decimals = 0;
        if (point != std::string::npos) decimals = std::atoi(f.c_str() + point + 1);
        format = "(F" + std::to_string(length) + "." + std::to_string(std::max(decimals, 0)) + ")";
    }
    float v = 0.0f;
    int status = 0;
    if (m.int_format == 1) {
        std::int32_t i = 0;
        status = io::read_internal(field, format, {i});
        v = static_cast<float>(i);
    } else {
        status = io::read_internal(field, format, {v});
    }
    int entry = 0;
    if (status == 0) {
        // Codes are floats, so they are compared with a tolerance instead of for equality.
        for (int k = 1; k <= shown_entries() && entry == 0; ++k)
            if (std::fabs(p.code[k] - v) <= 0.001f) entry = k;
    }
    take_found(entry);
}

// Brings the highlight in line with the pointer. It is meant to be called repeatedly: as long as
// the same entry is lit nothing is redrawn.
void Lmpulb() {
    mpull& p = mpull_area();
    if (p.type == 0 || p.type == 5 || p.drawn == 0) return;
    const bool multi = p.type == 4;
    // The cursor keys moved the highlight: the mouse goes to the entry.
    if (p.current > 0 && p.current != g_lit && p.current <= shown_entries()) move_mouse_to_entry(p.current);
    std::int32_t found = 0, entry = 0;
    Lmpulc(found, entry);
    if (found == 0) entry = 0;
    if (entry == g_lit) {
        if (entry != 0) p.current = entry;
        return;
    }
    auto plain = [&](int k) {
        if (k <= 0) return;
        if (multi) draw_entry_frame(k, false);
        else if (p.disabled[k] != 0) draw_entry(k, false);
        else draw_entry(k, k == p.chosen && entry == 0);
    };
    if (g_lit > 0) plain(g_lit);
    g_lit = 0;
    if (entry == 0) {
        // When the pointer leaves the list the chosen entry shows as pressed again, and current
        // returns to it.
        if (!multi && p.chosen > 0) draw_entry(p.chosen, true);
        p.current = p.chosen;
        p.state = 1;
        return;
    }
    // While another entry is lit the chosen one is drawn raised, so that only one looks pressed;
    // chosen itself is kept.
    if (!multi && p.chosen > 0 && p.chosen != entry) draw_entry(p.chosen, false);
    if (p.disabled[entry] == 0) {
        if (multi) draw_entry_frame(entry, true);
        else draw_entry(entry, true);
        g_lit = entry;
    }
    p.state = 2;
    p.current = entry;
}

// Finds the next enabled entry from `from` in the given direction, 0 if there is none. Starting
// from 0 with direction 1 looks at entry 1 first. The step limit ends the search even when every
// entry is disabled.
void Lmchkt(int direction, int from, std::int32_t& entry) {
    entry = 0;
    const mpull& p = mpull_area();
    const int n = shown_entries();
    if (n <= 0 || (direction != 1 && direction != -1)) return;
    int k = std::clamp(from, 0, n + 1);
    for (int steps = 0; steps <= n; ++steps) {
        k += direction;
        if (k < 1 || k > n) {
            // A scrollable list stops at its edge instead of wrapping, and the edge entry may be
            // the one the search started from. Otherwise a positive raw type ends with 0, and the
            // rest wrap: from 5 of 5 downwards the search goes on at 1.
            if (p.scrollable != 0) {
                k = k < 1 ? 1 : n;
                if (p.disabled[k] == 0) entry = k;
                return;
            }
            if (p.raw_type > 0) return;
            k = k < 1 ? n : 1;
        }
        if (k == from) return;
        if (p.disabled[k] == 0) {
            entry = k;
            return;
        }
    }
}

// The first call begins a step or a knob drag, the next one completes the step. n 0 takes the
// place of the click from the mouse words; a positive n puts the column on the bar and is the step
// length on an arrow row.
void Lmpscr(int n, std::span<char> text, int length) {
    mpull& p = mpull_area();
    auto& w = words();
    if (p.scroll_state == 1 || p.scroll_state == 2) {
        finish_step(text, length);
        // Moves that came while the step was pending are not lost: the window goes on
        // to where the knob is held now.
        if (p.knob_drag != 0) follow_knob();
        return;
    }
    // The end was reached: nothing came into view.
    if (p.scroll_state != 0) {
        p.scroll_state = 0;
        return;
    }
    const int s = shown_entries();
    if (p.scrollable == 0 || s <= 0) return;
    // The held button of a knob drag is no click on the bar; whatever the distance the
    // key loop hands over, the pointer's place decides.
    if (p.knob_drag != 0) {
        follow_knob();
        return;
    }
    const int bar = p.column + p.width;
    if (n > 0) {
        w[MK_MOUSE_COLUMN] = bar;
        if (p.type == 4 && p.current > 0) draw_entry_frame(p.current, false);
    }
    const int column = w[MK_MOUSE_COLUMN];
    if (column < bar || column > bar + 2) return;
    const int rows = std::max(w[MK_ROWS], 1);
    const int row = w[MK_MOUSE_ROW];
    // The lower pixel edge of the mouse's text row, to compare with the knob: with 25 rows and
    // MK_YMAX 399, row 10 gives 399 * 10 / 25 = 159.
    const int y = w[MK_YMAX] * row / rows;
    // Entries hidden on either side: with first_visible 11, 10 shown and 40 in total, 10 are above
    // and 40 - 20 = 20 below.
    const int above = p.first_visible - 1;
    const int below = p.total - (p.first_visible + s - 1);
    int top = w[MK_KNOB_TOP], bottom = w[MK_KNOB_BOTTOM];
    if (bottom <= top) knob_box(top, bottom);
    const bool on_arrow_up = row == p.row, on_arrow_down = row == p.row + s - 1;
    if (!on_arrow_up && !on_arrow_down && y >= top && y <= bottom + 1) {
        if (n == 0) {
            p.knob_drag = 1;
            // The hold is taken from the exact pixel, not from the row's edge. Storing the same
            // pixel as the last placing keeps the list still until the pointer really moves.
            g_grab = w[MK_MOUSE_Y] - top;
            g_placed_y = w[MK_MOUSE_Y];
            Lmscpf(7);
        }
        return;
    }
    const bool up = on_arrow_up || (!on_arrow_down && y < top);
    const int room = up ? above : below;
    if (room <= 0) {
        // A value other than 1 and 2 marks that no step was begun; the next call only clears it.
        p.scroll_state = 999;
        return;
    }
    // An arrow moves by n, at least 1, and the bar by half a window: 10 shown entries give 5, cut
    // to 3 if only 3 are hidden on that side.
    int step = (on_arrow_up || on_arrow_down) ? std::max(n, 1) : s / 2;
    step = std::clamp(step, 1, room);
    start_step(up, step);
}

// Draws the code part over its entry, start - 1 columns to the right of the entry's beginning.
// Mode 1 uses Lmkns1, any other mode writes plain text in the colours of the key words. Without a
// code part inside the shown width nothing is drawn.
void Lmknos(int entry, int mode) {
    const mpull& p = mpull_area();
    if (entry < 1 || entry > shown_entries()) return;
    int start = 0, length = 0;
    if (!code_part(entry, start, length)) return;
    const std::string part = std::string(p.text[entry].view()).substr(static_cast<std::size_t>(start - 1),
                                                                      static_cast<std::size_t>(length));
    if (mode == 1) {
        Lmkns1(p.entry_row[entry], p.entry_column[entry] + start - 1, part, length, 0, 0);
        return;
    }
    const auto& w = words();
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Lmxypi(p.entry_column[entry] + start - 1, length, x1, x2, p.entry_row[entry], y1, y2);
    tcolor(w[7], w[8]);
    outte68x(y1 + 3, x1, part, length);
}

void Lmeumr(int row, int column, int width, int colour, int line_width) {
    const mpull& p = mpull_area();
    // A line width of 1 skips these tests. Wider borders are left out on the last screen row, for
    // types 3 and 4, and where the open list starts at the same cell.
    if (line_width != 1) {
        if (row >= words()[MK_ROWS]) return;
        if (p.type == 3 || p.type == 4) return;
        if (p.type != 0 && p.row == row && p.column == column) return;
    }
    if (width <= 0) return;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Lmxypi(column, width, x1, x2, row, y1, y2);
    // The border grows outwards: width 1 lies on the cell edge, width 3 two pixels outside it.
    const int d = std::max(line_width - 1, 0);
    Lmline(x1 - d, y1 - d, x2 + d, y2 + d, colour, 0);
}

void redraw_list_entry(int entry) {
    if (entry < 1 || entry > shown_entries()) return;
    // The face comes first because it covers the place of the frame. The frame is lit only for the
    // highlighted entry of a type 4 list; for others it is drawn in the face colour.
    draw_entry(entry, marked(entry));
    draw_entry_frame(entry, mpull_area().type == 4 && entry == g_lit);
}

}  // namespace pulldown

}  // namespace orv::mask
