#include "masklib/screen/keyloop.h"

#include "masklib/screen/clock.h"
#include "masklib/screen/later.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/poscom.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/ui/events.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace orv::mask {
namespace {

constexpr int kEventText = 80;

// Words the key loop keeps between its passes; reset on each entry to Reakbd.
struct LoopWords {
    std::array<char, kEventText + 1> event_text{};
    std::int32_t previous_button = -1;
    bool button_unchanged = false;
    std::int32_t entry_found = 0;
    bool tracking = false;  // the open list is multi-select or scrolls
    // The knob was released while the step to the release's place was pending: the
    // drag ends once that step is carried out. Kept across the list builder's calls.
    bool drag_released = false;
    // The held button was pressed on the scroll bar of the open list (or held onto
    // it): until it is let go it only scrolls, so that the list builder's returns
    // between the steps never let it choose the entry that is under it by then, or
    // end the field where none is. Kept across the calls; a release or a new press
    // clears it, whichever routine reads it.
    bool bar_press = false;
};

LoopWords& loop() {
    static LoopWords words;
    return words;
}

std::function<void()>& ippa_hook() {
    static std::function<void()> hook;
    return hook;
}

bool mouse_on() { return maske_area().w[MK_MOUSE_SWITCH] == 1; }

bool list_open() { return mpull_area().type != 0; }

void clamp_mouse() {
    auto& w = maske_area().w;
    w[MK_MOUSE_X] = std::clamp(w[MK_MOUSE_X], std::min(w[MK_XMIN], w[MK_XMAX]), std::max(w[MK_XMIN], w[MK_XMAX]));
    w[MK_MOUSE_Y] = std::clamp(w[MK_MOUSE_Y], std::min(w[MK_YMIN], w[MK_YMAX]), std::max(w[MK_YMIN], w[MK_YMAX]));
}

// A mouse message the window module holds and the program has not read yet.
bool mouse_message_waiting() {
    const std::int32_t m = ui::pending_event().mouse_message.load(std::memory_order_acquire);
    return m != 0 && m != kNoMouseMessage;
}

bool step_pending() {
    const mpull& p = mpull_area();
    return p.type != 0 && (p.scroll_state == 1 || p.scroll_state == 2);
}

// A scroll step of a tracked list is carried out before the loop waits again. During a
// knob drag that holds for every step, and a mouse message that came while the list
// was drawn is read before the poll, which would clear it.
bool scroll_step_waiting() {
    const mpull& p = mpull_area();
    if (p.knob_drag != 0) return step_pending() || mouse_message_waiting();
    return loop().tracking && p.state == 2 && p.scroll_state >= 1;
}


// The last mouse message during a knob drag. The held button and the release place the
// pointer (a release may have overwritten the last move, and comes where it went); a
// move without the left button came after a release and places nothing.
void read_drag(std::int32_t& button) {
    auto& w = maske_area().w;
    std::int32_t x = 0, y = 0, code = 0;
    GetMouseEvent(x, y, code);
    button = code == 1 ? 1 : 0;
    if (button == 0) loop().bar_press = false;
    if (code == 1 || code == 0) w[MK_MOUSE_Y] = y;
    if (button != 0) loop().drag_released = false;
    clamp_mouse();
}

void end_drag() {
    auto& w = maske_area().w;
    mpull_area().knob_drag = 0;
    loop().drag_released = false;
    Lmscpf(2);
    w[MK_MOUSE_Y] = (w[MK_KNOB_TOP] + w[MK_KNOB_BOTTOM]) / 2;
}

// Puts src into the field, character by character up to its first NUL; control
// characters become blanks.
void copy_into_field(std::span<char> field, int length, std::string_view src) {
    for (int i = 0; i < length && i < static_cast<int>(src.size()); ++i) {
        const char c = src[static_cast<std::size_t>(i)];
        if (c == '\0') break;
        field[static_cast<std::size_t>(i)] = static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
}

std::string edit_format() {
    std::string f(mskcom_area().format.data(), mskcom_area().format.size());
    const std::size_t close = f.find(')');
    if (close != std::string::npos) f.resize(close + 1);
    while (!f.empty() && f.back() == ' ') f.pop_back();
    return f;
}

// The clipboard text (Windows set) in the event text replaces the field text. A
// number that cannot be read keeps the old text.
void paste(std::span<char> text, int length) {
    LoopWords& l = loop();
    const std::string kept(text.data(), static_cast<std::size_t>(length));
    std::fill_n(text.begin(), length, ' ');
    std::string pasted(l.event_text.data(), kEventText);
    for (char& c : pasted) c = static_cast<char>(win::windows_to_oem_char(static_cast<unsigned char>(c)));

    if (mskcom_area().text_field == 1) {
        copy_into_field(text, length, pasted);
        return;
    }
    std::string number = pasted.substr(0, std::min<std::size_t>(pasted.find('\0'), kEventText));
    const char separator = kernutil::punkt_line();
    if (separator != '.') std::replace(number.begin(), number.end(), separator, '.');

    const auto restore = [&] { std::copy(kept.begin(), kept.end(), text.begin()); };
    float value = 0.0f;
    if (number.find_first_not_of(' ') == std::string::npos ||
        io::read_internal_list(number, {value}) != 0 || !std::isfinite(value)) {
        restore();
        return;
    }
    const std::string format = edit_format();
    std::string record;
    int status = 0;
    const char letter = format.size() > 1 ? format[1] : ' ';
    if (letter == 'I' || letter == 'i') {
        // Beyond the integer range no field of the masks could show it.
        if (std::fabs(value) > 2.0e9f) {
            restore();
            return;
        }
        const std::int32_t whole = static_cast<std::int32_t>(std::lround(value));
        status = io::write_internal(record, format, {whole});
    } else {
        status = io::write_internal(record, format, {value});
    }
    if (status != 0) {
        restore();
        return;
    }
    if (record.size() > static_cast<std::size_t>(length)) record.resize(static_cast<std::size_t>(length));
    record.push_back('\0');
    copy_into_field(text, length, record);
}

enum class Pass { Next, End, Choose };

// Enter over an open list, or a click on one of its entries.
Pass choose_entry(std::int32_t& chr, std::span<char> text, int length, std::int32_t button) {
    mpull& p = mpull_area();
    std::int32_t found = 0, entry = 0;
    if (p.type != 5) Lmpulc(found, entry);
    if (found == 0 || entry < 1 || entry > kPullEntries) {
        chr = 13;
        return Pass::End;
    }
    if (p.type == 4) {
        if (p.disabled[entry] == 0) {
            p.icode[entry] = p.icode[entry] == 0 ? 1 : 0;
            redraw_list_entry(entry);
        }
        mskcom_area().cursor = 1;
        const bool above = entry == 1 && p.first_visible > 1;
        const bool below = entry == p.entries && p.first_visible + p.entries - 1 < p.total;
        if (above || below) {
            Lmpscr(1, text, length);
            chr = 13;
            return Pass::End;
        }
        // No button down: also before any mouse message came (-1).
        if (button <= 0) {
            std::int32_t next = 0;
            Lmchkt(1, entry, next);
            if (next >= 1 && next <= p.entries) {
                int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
                Lmxypi(p.entry_column[next], 1, x1, x2, p.entry_row[next], y1, y2);
                auto& w = maske_area().w;
                // The cell words too: they are what finds the entry under the mouse.
                w[MK_MOUSE_ROW] = p.entry_row[next];
                w[MK_MOUSE_COLUMN] = p.entry_column[next];
                w[MK_MOUSE_X] = (x1 + x2) / 2;
                w[MK_MOUSE_Y] = (y1 + y2) / 2;
            }
        }
        if (std::abs(p.raw_type) == 4) return Pass::Next;
        chr = 13;
        return Pass::End;
    }
    if (p.disabled[entry] != 0 || (button != 0 && loop().button_unchanged)) return Pass::Next;
    p.state = -1;
    p.selection = mskcom_area().text_field == 1 ? static_cast<float>(entry) : p.code[entry];
    chr = 13;
    return Pass::End;
}

// The mouse over the screen, the open list and the status line.
Pass look_at_mouse(std::int32_t& chr, std::span<char> text, int length) {
    auto& w = maske_area().w;
    mpull& p = mpull_area();
    LoopWords& l = loop();

    std::int32_t dx = 0, dy = 0, button = 0;
    if (p.knob_drag != 0 && mouse_on()) {
        // The knob follows the mouse messages alone: a clock tick, a key or the end of
        // the wait says nothing about the button, which may be held without a move.
        if (!mouse_message_waiting()) {
            if (step_pending()) Lmpscr(0, text, length);
            if (scroll_pending()) {
                chr = 0;
                return Pass::End;
            }
            if (l.drag_released) end_drag();
            return Pass::Next;
        }
        read_drag(button);
    } else if (mouse_on()) {
        Lmdrag(dx, dy, button);
    }
    w[MK_BUTTON] = button;

    if (!l.tracking && button != 0 && button == l.previous_button) return Pass::Next;
    l.button_unchanged = button == l.previous_button;
    l.previous_button = button;

    if (button == 0) {
        w[MK_BUTTON_HELD] = 0;
        if (p.knob_drag != 0) {
            // The place of the release still moves the knob; the drag ends once the
            // list shows the entries of that place.
            Lmpscr(0, text, length);
            if (scroll_pending()) {
                l.drag_released = true;
                chr = 0;
                return Pass::End;
            }
            end_drag();
        }
        if (w[MK_MOUSE_X] == w[MK_HANDLED_X] && w[MK_MOUSE_Y] == w[MK_HANDLED_Y] && !scroll_pending())
            return Pass::Next;
    }

    clamp_mouse();
    const std::int32_t x = w[MK_MOUSE_X], y = w[MK_MOUSE_Y];
    if (mouse_on()) {
        const float rows = static_cast<float>(w[MK_ROWS]);
        w[MK_MOUSE_ROW] = static_cast<std::int32_t>(rows * static_cast<float>(y) / static_cast<float>(w[MK_YMAX] + 1)) + 1;
        w[MK_MOUSE_COLUMN] = static_cast<std::int32_t>(static_cast<float>(x) * 80.0f / static_cast<float>(w[MK_XMAX] + 1)) + 1;
        if (x != w[MK_HANDLED_X] || y != w[MK_HANDLED_Y]) {
            w[MK_MOVE_ROW] = w[MK_MOUSE_ROW];
            w[MK_MOVE_COLUMN] = w[MK_MOUSE_COLUMN];
        }
    }

    if (p.knob_drag != 0 && y != w[MK_HANDLED_Y]) {
        // The list goes to where the pointer holds the knob now.
        Lmpscr(1, text, length);
        w[MK_HANDLED_Y] = y;
        if (scroll_pending()) {
            chr = 0;
            return Pass::End;
        }
        return Pass::Next;
    }

    w[MK_HANDLED_X] = x;
    w[MK_HANDLED_Y] = y;
    if (button == 1 && list_open() && p.scrollable != 0 && w[MK_MOUSE_COLUMN] >= p.column + p.width &&
        w[MK_MOUSE_COLUMN] <= p.column + p.width + 2)
        l.bar_press = true;
    if ((button == 1 && list_open() && p.scrollable != 0) || scroll_pending()) {
        Lmpscr(0, text, length);
        if (scroll_pending()) {
            chr = 0;
            return Pass::End;
        }
        if (p.knob_drag != 0) return Pass::Next;
    }

    if (list_open()) {
        std::int32_t found = 0, entry = 0;
        Lmpulc(found, entry);
        if (found == 0) entry = 0;
        if (p.type == 4 && entry == l.entry_found && l.button_unchanged) return Pass::Next;
        l.entry_found = entry;
        if (p.knob_drag == 0) Lmpulb();
    }

    if (button == 0 || l.bar_press) return Pass::Next;

    const std::int32_t column = w[MK_MOUSE_COLUMN];
    if (!l.button_unchanged && w[MK_MOUSE_ROW] == w[MK_ROWS]) {
        if (column >= 1 && column <= 10) {
            w[MK_CLOCK_SWITCH] = std::abs(w[MK_CLOCK_SWITCH] - 1);
            // The clock draws only a changed value; a toggle landing where time and
            // date agree must still show.
            --w[MK_CLOCK_DRAWN];
            return Pass::Next;
        }
        if (column >= 71 && column <= 75) {
            w[MK_SCAN] = 73;
            chr = 0;
            return Pass::End;
        }
        if (column >= 76 && column <= 80) {
            mskcom_area().nav = 1;
            w[MK_EDIT_STATE] = 2;
            w[MK_SCAN] = 0;
            chr = 0;
            return Pass::End;
        }
        return Pass::Next;
    }

    if ((p.type >= 1 && p.type != 4) || (p.type == 4 && button == 1)) return Pass::Choose;
    if (l.button_unchanged && l.tracking) return Pass::Next;
    if (button == 2) {
        w[MK_SCAN] = 28;
        chr = 13;
        return Pass::End;
    }
    const mskcom& m = mskcom_area();
    w[MK_EDIT_STATE] = 2;
    mskcom_area().nav = (m.first_column == 76 && m.row == w[MK_ROWS]) ? 5 : 4;
    w[MK_SCAN] = 0;
    chr = 0;
    return Pass::End;
}

}  // namespace

void set_ippa(std::function<void()> hook) { ippa_hook() = std::move(hook); }

void Ippa() {
    if (auto& f = ippa_hook()) {
        f();
        return;
    }
    default_ippa();
}

bool scroll_pending() {
    const mpull& p = mpull_area();
    return p.type != 0 && p.scroll_state >= 1;
}

std::int32_t& load_transfer_sign() {
    static std::int32_t sign = 0;
    return sign;
}

void Lmpulc(std::int32_t& found, std::int32_t& entry) {
    found = 0;
    entry = 0;
    const mpull& p = mpull_area();
    if (p.type == 0) return;
    const auto& w = maske_area().w;
    const int n = std::clamp(p.entries, 0, kPullEntries);
    for (int k = 1; k <= n; ++k) {
        if (p.entry_row[k] == w[MK_MOUSE_ROW] && w[MK_MOUSE_COLUMN] >= p.entry_column[k] &&
            w[MK_MOUSE_COLUMN] <= p.entry_column[k] + p.width - 1) {
            found = 1;
            entry = k;
            return;
        }
    }
}

void Reakbd(std::int32_t& chr, std::span<char> text, int length) {
    auto& w = maske_area().w;
    mskcom& m = mskcom_area();
    mpull& p = mpull_area();
    LoopWords& l = loop();
    length = std::clamp(length, 0, static_cast<int>(text.size()));

    w[MK_EDIT_STATE] = 1;
    l.button_unchanged = false;
    l.previous_button = -1;
    if (p.knob_drag == 0) w[MK_HANDLED_Y] = 0;

    l.event_text.fill(' ');
    const int kept = std::min(length, kEventText);
    std::copy_n(text.begin(), kept, l.event_text.begin());
    l.event_text[static_cast<std::size_t>(kept)] = '\0';

    l.entry_found = 0;
    l.tracking = p.type == 4 || p.scrollable != 0;
    w[MK_FIELD_COLUMN] = m.first_column;
    w[MK_FIELD_ROW] = m.row;

    for (;;) {
        Lmtime();
        // The window system draws the pointer; only the switch is kept.
        if (w[MK_POINTER_SET_UP] == 0) w[MK_POINTER_SET_UP] = 1;

        std::int32_t scan = 0, c = 0, kind = 0;
        const bool stepping = scroll_step_waiting();
        if (!stepping && PumpMessages(scan, c, kind, l.event_text) == 0) kind = 0;

        switch (kind) {
            case EV_TIMER:
                break;
            case EV_PROJECT:
                orv_mqw().key_flag = 1;
                kind = EV_CHAR;
                break;
            case EV_SAVE:
                Ippa();
                Lwbind(3);
                continue;
            case EV_PASTE:
                paste(text, length);
                kind = EV_CHAR;
                break;
            case EV_TRANSFER_POSITIVE:
            case EV_TRANSFER_NEGATIVE:
                load_transfer_sign() = kind == EV_TRANSFER_POSITIVE ? 1 : -1;
                kind = EV_CHAR;
                break;
            default:
                break;
        }

        const bool key = kind == EV_CHAR || kind == EV_ALT || kind == EV_KEY;
        Pass pass = Pass::Next;
        if (kind < 1 || kind == EV_MOUSE || stepping || p.knob_drag != 0 || scroll_pending()) {
            pass = look_at_mouse(chr, text, length);
            if (pass == Pass::End) return;
            // A key typed while the knob is dragged is still the field's.
            if (pass == Pass::Next && !key) continue;
        }

        if (pass != Pass::Choose) {
            if (!key) continue;
            w[MK_SCAN] = scan;
            chr = kind == EV_CHAR ? c : 0;
            if (chr != 13 || !list_open()) return;
        }
        if (choose_entry(chr, text, length, w[MK_BUTTON]) == Pass::End) return;
    }
}

void Lmtama() {
    auto& w = maske_area().w;
    w[MK_POINTER_SET_UP] = 1;
    std::array<char, kEventText + 1> buffer{};
    // A button still down from the click that led here is no answer yet.
    bool released = true;
    if (mouse_on()) {
        std::int32_t dx = 0, dy = 0, button = 0;
        Lmdrag(dx, dy, button);
        released = button == 0;
    }
    for (;;) {
        Lmtime();
        std::int32_t scan = 0, c = 0, kind = 0;
        buffer[0] = '\0';
        if (PumpMessages(scan, c, kind, buffer) != 0 && (kind == EV_CHAR || kind == EV_ALT || kind == EV_KEY)) return;
        if (!mouse_on()) continue;
        std::int32_t dx = 0, dy = 0, button = 0;
        Lmdrag(dx, dy, button);
        clamp_mouse();
        if (button == 0) {
            released = true;
        } else if (released) {
            w[MK_BUTTON] = button;
            return;
        }
    }
}

void Lmclbf() {}

void Lmdrag(std::int32_t& dx, std::int32_t& dy, std::int32_t& button) {
    dx = 0;
    dy = 0;
    button = 0;
    if (!mouse_on()) return;
    // Only a message read ends a press on the bar (its release, a move without the
    // button, a new press): the state polled between messages may lag behind them.
    const bool message = mouse_message_waiting();
    const bool pressed = ui::pending_event().mouse_message.load(std::memory_order_acquire) ==
                         static_cast<std::int32_t>(win::WM_LBUTTONDOWN);
    Lmmget(dx, dy, button);
    if (message && (button == 0 || pressed)) loop().bar_press = false;
    Lmmadd(dx, dy);
}

void Lmmget(std::int32_t& dx, std::int32_t& dy, std::int32_t& button) {
    if (!mouse_on()) return;
    const auto& w = maske_area().w;
    std::int32_t x = 0, y = 0, code = 0;
    GetMouseEvent(x, y, code);
    dx = x - w[MK_MOUSE_X];
    dy = y - w[MK_MOUSE_Y];
    switch (code) {
        case -1:  // a move without the left button
            button = 0;
            break;
        case 0:  // left released or right pressed: the position is not taken
            button = 0;
            dx = 0;
            dy = 0;
            break;
        default:
            button = code;
            break;
    }
}

void Lmmadd(std::int32_t& dx, std::int32_t& dy) {
    if (!mouse_on()) return;
    auto& w = maske_area().w;
    if (mpull_area().knob_drag == 0) w[MK_MOUSE_X] += dx;
    w[MK_MOUSE_Y] += dy;
    clamp_mouse();
}

void Lmmpos() {}

void Lmmocu(int direction, int length) {
    mskcom& m = mskcom_area();
    const bool multi = mpull_area().type == 4;
    if (direction == 1) {
        if (multi || m.cursor >= length) m.nav = 4;
        else ++m.cursor;
    } else if (direction == 2) {
        if (multi || m.cursor <= 1) m.nav = 2;
        else m.cursor -= m.cursor > length ? 2 : 1;
    }
}

void Lmscpf(int colour) {
    auto& w = maske_area().w;
    const mpull& p = mpull_area();
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Lmxypi(p.column + p.width, 1, x1, x2, p.row, y1, y2);
    const int cell = y2 - y1 + 1;
    const int top = w[MK_KNOB_TOP], bottom = w[MK_KNOB_BOTTOM];
    const int cx = (x1 + x2) / 2, cy = (top + bottom) / 2;
    const int half = std::max((x2 - x1) / 4, 1);
    if (bottom - top + 1 > cell) {
        for (int k = 0; k < 6; ++k) {
            const int yk = cy - 5 + 2 * k;
            Lmline(cx - half, yk, cx + half, yk, colour, 1);
        }
    } else {
        const int c = colour >= 1 && colour <= 19 ? w[colour] : colour;
        eboxf(static_cast<std::int16_t>(cx - half), static_cast<std::int16_t>(cy - 1),
              static_cast<std::int16_t>(cx - 1), static_cast<std::int16_t>(cy + 1), c);
        eboxf(static_cast<std::int16_t>(cx + 1), static_cast<std::int16_t>(cy - 1),
              static_cast<std::int16_t>(cx + half), static_cast<std::int16_t>(cy + 1), c);
    }
    w[MK_POINTER_SET_UP] = 0;
}

void Lmtast(std::int32_t& button) {
    auto& w = maske_area().w;
    Lmtime();
    std::int32_t dx = 0, dy = 0;
    Lmdrag(dx, dy, button);
    if (button != 0 && w[MK_BUTTON_HELD] == 0) {
        for (int k = 0; k < 5; ++k) {
            wdelay(2);
            std::int32_t now = 0;
            Lmdrag(dx, dy, now);
            if (now == 0) {
                button = 0;
                return;
            }
        }
    }
    if (button != 0) w[MK_BUTTON_HELD] = 1;
}

void wdelay(std::int16_t seconds) {
    if (seconds <= 0) return;
    if (clock_stands_still()) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
            ui::wait_a_moment(static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::min<std::chrono::steady_clock::duration>(
                    end - now, std::chrono::milliseconds(100))).count()) + 1);
        return;
    }
    // Whole seconds within the hour, as the time of day gives them; a reading below the
    // start has passed the full hour.
    auto in_hour = [] {
        const ui::LocalTime t = clock_now();
        return t.minute * 60 + t.second + t.hundredths / 100;
    };
    const int start = in_hour();
    for (;;) {
        int now = in_hour();
        if (now < start) now += 3600;
        if (now - start >= seconds) return;
        ui::wait_a_moment(50);
    }
}

double Lmsecs() {
    const ui::LocalTime t = clock_now();
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

}  // namespace orv::mask
