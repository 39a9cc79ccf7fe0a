#include "masklib/screen/fields.h"

#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/openan.h"
#include "platform/io/format.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace orv::mask {
namespace {

// Colour slots: a field shown, a field being edited.
constexpr int kShowFg = 4, kShowBg = 5;
constexpr int kEditFg = 5, kEditBg = 6;
// Button colours for the binding label.
constexpr int kButtonFg = 7, kButtonBg = 8;
constexpr int kBackgroundSlot = 2;

// Internal code of Lmchkz for an Alt hot key; Strinp turns it into 4 or 5.
constexpr int kNavAltKey = -3;

long g_beeps = 0;
// Strinp drew the last field in the edit colours (it was not passed over).
bool g_edited = false;

auto& words() { return maske_area().w; }

std::string fitted(std::string_view s, int n) {
    std::string r(s.substr(0, std::min<std::size_t>(s.size(), static_cast<std::size_t>(std::max(n, 0)))));
    r.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
    return r;
}

int normalised_list_type(int raw) {
    int t = std::abs(raw);
    if (t == 6) t = 4;
    if (t > 10) t -= 10;
    return t;
}

// Takes the builder's list type as the raw type and normalises it; a call again for a
// pending scroll step finds both set already.
void normalise_list() {
    mpull& p = mpull_area();
    if (scroll_pending()) return;
    p.raw_type = p.type;
    p.type = normalised_list_type(p.raw_type);
}

bool list_active() { return mpull_area().type != 0; }

// The list sits at the field's position (it is drawn over the field).
bool list_at(int column, int row) {
    const mpull& p = mpull_area();
    return p.type != 0 && p.row == row && p.column == column;
}

bool alt_hot_key(int scan) {
    return (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) || (scan >= 44 && scan <= 50) ||
           (scan >= 120 && scan <= 130);
}

void draw_text(int fg, int bg, int column, int row, const std::string& text, int n) {
    if (n <= 0) return;
    Lmprin(fg, bg, column, row, n, text, 0);
}

int edit_fg = kEditFg, edit_bg = kEditBg;

// The field in the edit colours with the cursor mark.
void draw_editing(const std::string& text, int length) {
    const mskcom& m = mskcom_area();
    draw_text(edit_fg, edit_bg, m.first_column, m.row, text, length);
    if (mpull_area().type == 2) return;
    const int c = std::clamp(m.cursor, 1, length);
    draw_text(edit_bg, edit_fg, m.first_column + c - 1, m.row, text.substr(static_cast<std::size_t>(c - 1), 1), 1);
}

void follow_list(const std::string& text, int length) {
    if (!list_active()) return;
    if (mskcom_area().text_field == 1) {
        std::int32_t entry = 0, found = 0;
        Lmpuls(text, length, entry, found);
    } else {
        Lmpuln(text, length);
    }
    Lmpulb();
}

// ---- numbers ----

bool has_star(const std::string& s) { return s.find('*') != std::string::npos; }

// The value in the edit format: (format) written into 20 characters.
std::string formatted(float value, const std::string& format, bool integer) {
    std::string out(20, ' ');
    if (integer) {
        const double v = value;
        const std::size_t d = format.find_first_of("0123456789");
        const int width = d == std::string::npos ? 0 : std::atoi(format.c_str() + d);
        if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) {
            std::fill_n(out.begin(), std::clamp(width, 0, 20), '*');
            return out;
        }
        const std::int32_t n = static_cast<std::int32_t>(std::llround(v));
        io::write_internal(std::span<char>(out), format, {n});
        return out;
    }
    io::write_internal(std::span<char>(out), format, {value});
    return out;
}

// The text shown for the value: an E format shows values below 1E5 as F10.3.
std::string display_text(float value, const mskcom& m) {
    if (m.format_letter == 'E' && std::fabs(value) < 1e5f) return formatted(value, "(F10.3)", false);
    return formatted(value, std::string(m.format.view()), m.int_format == 1);
}

// The free-form read of a typed number. Blanks inside the field do not count, as the
// field's own format would read them; "nan", "inf" and anything else but a number
// are refused. An empty field reads as 0.
bool read_free(std::string_view typed, float& value) {
    std::string s;
    for (char c : typed) {
        if (c == '\0') break;
        if (c != ' ') s += c;
    }
    s += ',';
    float v = 0.0f;
    if (io::read_internal_list(s, {v}) != 0 || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// The Enter check of Numein: the value the field takes, false when it is refused.
bool check_number(const std::string& typed, float minimum, float maximum, float& result) {
    const mskcom& m = mskcom_area();
    const mpull& p = mpull_area();
    float v = 0.0f;
    if (p.state == -1 && p.type != 0) {
        v = p.selection;
    } else if (!read_free(typed, v)) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    if (std::abs(p.raw_type) > 10) {
        bool found = false;
        const int n = std::clamp(std::max(p.entries, p.total), 0, kPullEntries);
        for (int k = 1; k <= n && !found; ++k) found = std::fabs(v - p.code[k]) <= 0.001f;
        if (!found) return false;
    }
    const std::string format(m.format.view());
    if (m.int_format == 1) {
        if (std::fabs(v) > 1e9f) return false;
        const std::int32_t n = static_cast<std::int32_t>(std::llround(v));
        std::string shown;
        io::write_internal(shown, format, {n});
        if (has_star(shown)) return false;
        v = static_cast<float>(n);
    } else {
        std::string e;
        if (io::write_internal(e, "(E20.8)", {v}) != 0 || has_star(e)) return false;
        if (io::read_internal(e, "(E20.8)", {v}) != 0) return false;
        std::string shown;
        if (io::write_internal(shown, format, {v}) != 0 || has_star(shown)) return false;
        if (io::read_internal(shown, format, {v}) != 0) return false;
    }
    if (!(minimum <= v && v <= maximum)) return false;
    result = v;
    return true;
}

// The label of a bound field: " V" (positive binding) or "-V" (negative) and the
// number in the narrowest integer width.
std::string binding_label(std::int32_t number) {
    std::string label = number < 0 ? "-V" : " V";
    const std::int32_t n = std::abs(number);
    if (n <= 99999) label += std::to_string(n);
    return label;
}

void draw_binding(int column, int row, int width, std::int32_t number) {
    draw_text(kButtonFg, kButtonBg, column, row, fitted(binding_label(number), width), width);
}

// ---- list commands ----

// Lmlast over the field text; its result (1 a list is open, 2 none, 0 no command).
int list_command(std::string& text, int length) {
    std::int32_t result = 0;
    Lmlast(std::span<char>(text.data(), text.size()), length, result);
    return result;
}

// The list of a list command is open (a scroll step of it is the field's own).
bool list_command_open() {
    const mpull& p = mpull_area();
    return p.list_mode != 0 && !mskcom_area().list_command.is_blank() && p.type != 0;
}

// A line of the value list was chosen (by Enter or a click, or by the typed value).
bool value_line_picked() {
    const mpull& p = mpull_area();
    return mskcom_area().list_command.view().substr(0, 2) == "LL" && p.type != 0 && (p.state == -1 || p.chosen > 0);
}

// After a failed list command no list stays behind, hidden or shown: a later Enter
// must not take an entry of it (a position number) as the field's value. The field
// keeps its list-command mode.
void drop_command_list() {
    mpull& p = mpull_area();
    const std::int32_t mode = p.list_mode;
    Lmpula(0);
    Lmpull();
    p.scroll_state = 0;
    p.scroll_step = 0;
    p.knob_drag = 0;
    p.list_mode = mode;
}

}  // namespace

// ---------------------------------------------------------------------------------

void offer_list_commands() { mpull_area().list_mode = 1; }

void Belmsk(int n) {
    for (int k = 0; k < n; ++k) {
        ++g_beeps;
        ui::beep();
    }
}

long beep_count() { return g_beeps; }
void reset_beep_count() { g_beeps = 0; }

void Chknum(std::int32_t& refused) {
    mskcom& m = mskcom_area();
    refused = 0;
    int c = m.chr;
    if (c <= 0 || c > 255) {
        refused = 1;
        Belmsk(1);
        return;
    }
    if (mpull_area().yes_no != 0) {
        if (c == 'J' || c == 'j') c = '1';
        if (c == 'N' || c == 'n') c = '0';
        m.chr = c;
        if (c == '0' || c == '1') return;
    } else {
        if (c == ',' && m.text_field == 0) m.chr = c = '.';
        if (std::string_view("0123456789+-eE").find(static_cast<char>(c)) != std::string_view::npos) return;
        if (c == '.' && m.int_format != 1) return;
    }
    refused = 1;
    Belmsk(1);
}

void Actbla(std::string& text, int length, std::int32_t& cursor) {
    if (length <= 0) return;
    text = fitted(text, length);
    const int n = std::clamp(cursor - 1, 0, length - 1);
    const std::string moved = text.substr(0, static_cast<std::size_t>(n));
    text.assign(static_cast<std::size_t>(length - n), ' ');
    text += moved;
    cursor = length + 1;
}

void Actcha(std::string& text, int length) {
    mskcom& m = mskcom_area();
    if (length <= 0) return;
    text = fitted(text, length);
    const char c = static_cast<char>(win::windows_to_oem_char(static_cast<unsigned char>(m.chr)));
    const bool warn = length > 1 && !list_active();
    auto at = [&](int k) -> char& { return text[static_cast<std::size_t>(k - 1)]; };
    if (m.text_field == 1) {
        m.cursor = std::clamp(m.cursor, 1, length);
        at(m.cursor) = c;
        ++m.cursor;
        if (m.cursor > length) {
            m.cursor = length;
            if (warn) Belmsk(1);
        }
        return;
    }
    if (m.cursor >= 1 && m.cursor <= length) {
        at(m.cursor) = c;
        ++m.cursor;
        return;
    }
    m.cursor = length + 1;
    if (at(1) != ' ') {
        at(length) = c;
        if (warn) Belmsk(1);
        return;
    }
    if (at(length) != ' ') text = text.substr(1) + ' ';
    at(length) = c;
}

void Lmzelb(int action, std::string& text, int length) {
    mskcom& m = mskcom_area();
    if (length <= 0) return;
    text = fitted(text, length);
    const std::size_t len = static_cast<std::size_t>(length);
    const int c = std::clamp(m.cursor, 1, length);
    const std::size_t i = static_cast<std::size_t>(c - 1);
    switch (action) {
        case 1:
            if (text[len - 1] != ' ' || m.cursor > length) {
                Belmsk(1);
                return;
            }
            text.insert(i, 1, ' ');
            text.resize(len);
            break;
        case 2:
            if (m.cursor > length) return;
            text.erase(i, 1);
            text += ' ';
            break;
        case 3:
            if (m.cursor <= 1) {
                Belmsk(1);
                return;
            }
            text.erase(i - 1, 1);
            text += ' ';
            m.cursor = c - 1;
            break;
        default:
            return;
    }
    draw_editing(text, length);
    follow_list(text, length);
}

namespace {

// Up (-1) or Down (+1) over the open list; false when the key leaves the field with its
// navigation code. A pop-up list that does not scroll takes the keys only once an entry
// is current, so that Up and Down still walk the mask's fields past it.
bool list_key(int direction, std::string& text, int length) {
    mpull& p = mpull_area();
    const int shown = std::clamp(p.entries, 0, kPullEntries);
    if (p.type < 1 || p.type > 4 || p.state == 0 || shown == 0) return false;
    const bool scrolls = p.scrollable != 0;
    if (p.current <= 0 && p.raw_type > 0 && !scrolls) return false;
    std::int32_t entry = 0;
    Lmchkt(direction, p.current, entry);
    if (entry > 0 && entry != p.current) {
        p.current = entry;
        Lmpulb();
        return true;
    }
    if (!scrolls) return false;
    // At the shown end: one more entry comes into view, if there is one.
    const int beyond = direction < 0 ? p.first_visible - 1 : p.total - (p.first_visible + shown - 1);
    if (beyond <= 0) return entry > 0;
    // The highlight stays on its row: the entry that comes into view there takes it
    // once the step is done, not the one the scrolled picture carries away.
    if (p.current > 0 && p.type != 4) redraw_list_entry(p.current);
    auto& w = words();
    const int edge = direction < 0 ? 1 : shown;
    // The arrow at that end of the bar is the list's first or last row.
    w[MK_MOUSE_ROW] = direction < 0 ? p.row : p.row + shown - 1;
    Lmpscr(1, std::span<char>(text.data(), text.size()), length);
    if (p.scroll_state == 1 || p.scroll_state == 2) {
        p.current = edge;
        p.state = 2;
    } else {
        // The list did not move after all: nothing is pending for the key loop.
        p.scroll_state = 0;
    }
    w[MK_MOUSE_ROW] = p.entry_row[edge];
    w[MK_MOUSE_COLUMN] = p.entry_column[edge];
    return true;
}

}  // namespace

void Lmchkz(std::string& text, int length) {
    mskcom& m = mskcom_area();
    auto& w = words();
    // A click or a status-line button has left the field: the key loop set the code.
    if (w[MK_EDIT_STATE] == 2) return;
    const mpull& p = mpull_area();
    const int chr = m.chr;
    const int scan = w[MK_SCAN];
    const bool numeric = m.text_field == 0;
    m.nav = NAV_STAY;
    auto edited = [&] {
        if (m.first_key == 1) m.first_key = 2;
    };
    if (chr != 0) {
        switch (chr) {
            case 13: m.nav = 0; return;
            case 27:
                if (p.type == 4 && p.state != 0 && w[MK_BUTTON] == 0) {
                    if (p.current > 0) redraw_list_entry(p.current);
                    mpull_area().current = 0;
                    m.nav = 0;
                } else {
                    m.nav = 3;
                }
                return;
            case 8:
                Lmzelb(3, text, length);
                edited();
                return;
            case 9:
                m.nav = NAV_ALTERNATIVE;
                m.alt_taken = 1;
                return;
            default:
                break;
        }
        if (chr == '+' && numeric) {
            m.nav = NAV_ALTERNATIVE;
            m.alt_taken = 1;
            return;
        }
        if (p.type != 2) {
            m.nav = NAV_CHARACTER;
            return;
        }
        Belmsk(1);
        return;
    }
    switch (scan) {
        case 13: m.nav = 0; return;   // paste or load transfer, stored without character
        case 27: m.nav = 3; return;   // end after a project change
        case 9:
            m.nav = NAV_ALTERNATIVE;
            m.alt_taken = 1;
            return;
        case 77: Lmmocu(1, length); edited(); return;
        case 75: Lmmocu(2, length); edited(); return;
        case 82: Lmzelb(1, text, length); edited(); return;
        case 83: Lmzelb(2, text, length); edited(); return;
        case 71: m.cursor = 1; edited(); return;
        case 79: m.cursor = length; edited(); return;
        case 116:
            if (!numeric) {
                const std::size_t last = fitted(text, length).find_last_not_of(' ');
                m.cursor = last == std::string::npos ? 1 : std::min(static_cast<int>(last) + 2, length);
                edited();
                return;
            }
            break;
        case 81: m.nav = 1; return;
        case 73: m.nav = 5; return;
        case 72:
        case 80: {
            const int s = m.startup;
            if (list_key(scan == 72 ? -1 : 1, text, length)) return;
            m.nav = scan == 72 ? 4 * s + 2 : 3 * s + 4;
            return;
        }
        case 59:
            if (p.help[1] != 0 || p.help[2] != 0) Lmhelp(-1);
            m.nav = NAV_REDRAW;
            return;
        default:
            break;
    }
    if (alt_hot_key(scan)) {
        w[MK_ALT_STATE] = scan;
        m.nav = kNavAltKey;
        return;
    }
    Belmsk(1);
}

void Strinp(int cursor_column, int column, std::string& work, std::string& text, int length, int row) {
    mskcom& m = mskcom_area();
    mpull& p = mpull_area();
    auto& w = words();
    g_edited = false;
    if (length <= 0) {
        m.nav = 3;
        return;
    }
    text = fitted(text, length);
    const bool resuming = scroll_pending();
    if (!resuming) {
        m.first_column = column;
        m.last_column = column + length - 1;
        m.row = row;
        m.cursor = cursor_column - column + 1;
        m.first_key = m.first_key < 0 ? 2 : 1;
        m.list_command.blank();
        m.alt_taken = 0;
        edit_fg = kEditFg;
        edit_bg = kEditBg;
        if (length == 1) std::swap(edit_fg, edit_bg);

        auto in_field = [&](int r, int c) { return r == row && c >= column && c <= column + length - 1; };
        const int state = w[MK_EDIT_STATE];
        const bool at_noted = in_field(w[MK_FIELD_ROW], w[MK_FIELD_COLUMN]);
        const bool at_click = w[MK_ALT_STATE] == 0 && in_field(w[MK_MOUSE_ROW], w[MK_MOUSE_COLUMN]);
        // Passing the fields up to the clicked one.
        if (state > 1 && !at_noted && !at_click) {
            m.nav = (row == 25 && column == 76) ? 5 : 4;
            p.list_mode = 0;
            return;
        }
        if (state == 3) {
            m.copy.assign(fitted(work, length));
            w[MK_COPY_LENGTH] = length;
            w[MK_COPY_TEXT_FIELD] = m.text_field;
            w[MK_FIELD_ROW] = w[MK_MOUSE_ROW];
            w[MK_FIELD_COLUMN] = w[MK_MOUSE_COLUMN];
            w[MK_EDIT_STATE] = 4;
            m.nav = 4;
            return;
        }
        if (state == 4) {
            if (w[MK_COPY_TEXT_FIELD] == m.text_field) {
                text = fitted(m.copy.view().substr(0, static_cast<std::size_t>(std::clamp(w[MK_COPY_LENGTH], 0, 80))),
                              length);
                m.first_key = 2;
            } else {
                Belmsk(1);
            }
            w[MK_EDIT_STATE] = 1;
        } else if (state == 2 && p.yes_no != 0 && !at_noted) {
            // A click on a JA/NEIN field toggles it.
            const int c = std::clamp(m.cursor, 1, length);
            char& d = text[static_cast<std::size_t>(c - 1)];
            d = d == '1' ? '0' : '1';
            w[MK_EDIT_STATE] = 1;
            m.nav = 0;
            return;
        }
        Lmpula(1);
    }

    g_edited = true;
    draw_editing(text, length);
    Lmeumr(row, column, length, kEditBg, 2);

    for (;;) {
        const bool help_set = p.help[1] != 0 || p.help[2] != 0;
        const bool copy_allowed = !list_at(column, row) && row != 25;
        if (help_set) Menitm(1, 111);
        if (copy_allowed) {
            Menitm(1, 109);
            if (ui::clipboard_text()) Menitm(1, 110);
        }
        std::int32_t chr = 0;
        m.nav = NAV_STAY;
        Reakbd(chr, std::span<char>(text.data(), text.size()), length);
        Menitm(0, 111);
        Menitm(0, 109);
        Menitm(0, 110);
        if (scroll_pending()) {
            // The list of a list command has no mask code behind it to fill the entries
            // that come into view: the command refills them and the loop goes on.
            if (!list_command_open()) return;
            if (list_command(text, length) != 1) drop_command_list();
            draw_editing(text, length);
            continue;
        }
        if (m.text_field == 0 && chr == ',') chr = '.';
        m.chr = chr;
        Lmchkz(text, length);
        if (scroll_pending()) {
            // A cursor key scrolled the list: as for a step of the mouse, the entries
            // that come into view are filled before the step is finished.
            if (!list_command_open()) return;
            if (list_command(text, length) != 1) drop_command_list();
            draw_editing(text, length);
            continue;
        }

        if (m.nav == NAV_STAY) {
            draw_editing(text, length);
            continue;
        }
        if (m.nav == NAV_REDRAW) {
            Lmpula(2);
            draw_editing(text, length);
            continue;
        }
        if (m.nav == kNavAltKey) {
            w[MK_FIELD_COLUMN] = column;
            w[MK_FIELD_ROW] = row;
            m.nav = row == 25 ? 5 : 4;
            break;
        }
        if (m.nav >= 0 && m.nav <= NAV_ALTERNATIVE) {
            if (p.list_mode != 0 && m.nav == 0) {
                if (value_line_picked()) {
                    // Numein takes the value of the chosen line.
                    m.list_command.blank();
                    break;
                }
                const int result = list_command(text, length);
                if (result == 1) {
                    Lmpula(1);
                    draw_editing(text, length);
                    continue;
                }
                if (result == 2) {
                    // The beep has told the user; the field stays open.
                    drop_command_list();
                    draw_editing(text, length);
                    continue;
                }
            }
            break;
        }
        // A typed character.
        if (m.text_field == 0 && m.chr == ' ') {
            Actbla(text, length, m.cursor);
            draw_editing(text, length);
            continue;
        }
        if (m.text_field == 0 && p.list_mode == 0) {
            std::int32_t refused = 0;
            Chknum(refused);
            if (refused) continue;
        }
        if (m.text_field == 0 && p.type == 3 && m.chr >= '0' && m.chr <= '9') {
            bool listed = false;
            const int n = std::clamp(std::max(p.entries, p.total), 0, kPullEntries);
            for (int k = 1; k <= n && !listed; ++k)
                listed = p.disabled[k] == 0 && std::lround(p.code[k]) == m.chr - '0';
            if (!listed) continue;
        }
        if (m.first_key == 1) {
            if (m.text_field == 0) {
                text.assign(static_cast<std::size_t>(length), ' ');
                m.cursor = length + 1;
            } else {
                std::fill(text.begin() + 1, text.end(), ' ');
            }
            m.first_key = 2;
        }
        Actcha(text, length);
        draw_editing(text, length);
        follow_list(text, length);
        if (p.type == 3) {
            m.nav = 0;
            break;
        }
    }

    Lmpula(0);
    // A permanent multi-select list left other than by Enter shows again what it showed
    // when the field was entered.
    if (p.raw_type == -4 && m.nav != 0) lmpacopd(1);
    Lmeumr(row, column, length, kBackgroundSlot, 2);
    if (w[MK_EDIT_STATE] <= 1) m.first_key = 0;
    edit_fg = kEditFg;
    edit_bg = kEditBg;
}

void Numein(int column, int row, int format_length, std::string_view format, float& value, float& alternative,
            int& key, int mode, float& value_out, float minimum, float maximum) {
    mskcom& m = mskcom_area();
    mpull& p = mpull_area();
    auto& w = words();
    m.text_field = 0;
    m.int_format = 0;
    normalise_list();

    const std::string f = fitted(format, std::max(format_length, 0));
    if (column < 0) return wrong_call("*F*NUMEIN: NSPALT<0");
    if (row < 0) return wrong_call("*F*NUMEIN: NZEIL<0");
    if (f.empty()) return wrong_call("NUMEIN: F/I-FMT");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
    std::size_t point = std::string::npos;
    if (letter == 'I') {
        if (format_length > 3) return wrong_call("*F*NUMEIN: NCH>3");
        m.int_format = 1;
    } else {
        if (letter != 'F' && letter != 'E') return wrong_call("NUMEIN: F/I-FMT");
        point = f.find('.');
        if (point == std::string::npos || point < 2) return wrong_call("NUMEIN: F/I-FMT");
    }
    const bool one_digit = (m.int_format == 1 && format_length == 2) || point == 2;
    int width = 0;
    if (io::read_internal(f.substr(1), one_digit ? "(I1)" : "(I2)", {width}) != 0 || width < 1)
        return wrong_call("NUMEIN: F/I-FMT");
    if (width > 19) return wrong_call("*F*NUMEIN: NFW>19");
    {
        std::string t = "(" + std::string(1, letter);
        for (char c : f.substr(1))
            if (c != ' ') t += c;
        t += ")";
        m.format.assign(t);
    }
    m.format_letter = letter;

    const float given = value;
    std::string shown = display_text(given, m);
    const std::int32_t bound = field_binding_number();

    if (mode == 1) {
        if (bound != 0) {
            draw_binding(column, row, width, bound);
        } else if (!list_at(column, row)) {
            draw_text(kShowFg, kShowBg, column, row, shown, width);
        }
        if (p.raw_type < 0) Lmpula(1);
        value_out = given;
        key = 4;
        return;
    }
    if (bound != 0 && mode == 2 && w[MK_EDIT_STATE] == 1) {
        draw_binding(column, row, width, bound);
        value_out = given;
        key = 0;
        return;
    }

    bool own_list = false;
    if (p.yes_no != 0) {
        own_list = true;
        p.type = 1;
        p.raw_type = 1;
        p.row = row;
        p.column = column + 3;
        p.width = 6;
        p.entries = 2;
        p.total = 2;
        for (int k = 1; k <= 2; ++k) {
            p.entry_row[k] = row + k - 1;
            p.entry_column[k] = column + 3;
        }
        p.text[1].assign("  JA  ");
        p.code[1] = 1.0f;
        p.text[2].assign(" NEIN ");
        p.code[2] = 0.0f;
    }
    // Only a pick made while this field is edited binds it.
    load_transfer_sign() = 0;
    const std::string saved_shown = shown;
    float current = given;
    std::int32_t binding = bound;
    int result = 0;

    for (;;) {
        if (binding != 0) {
            draw_binding(column, row, width, binding);
            std::int32_t selection = binding;
            ShowLoadBindDialog(selection);
            w[MK_EDIT_STATE] = 1;
            if (selection != 0) {
                result = 0;
                break;
            }
            binding = 0;
            set_field_binding_number(0);
            Menitm(1, 120);
            Menitm(1, 121);
        }
        std::string typed = shown.substr(0, static_cast<std::size_t>(width));
        std::string work = typed;
        Strinp(column + width - 1, column, work, typed, width, row);
        if (scroll_pending()) return;

        if (std::int32_t& sign = load_transfer_sign(); sign != 0) {
            std::int32_t entered = 1, transferred = 1;
            Lwfrei(entered, transferred);
            // Sign -1 comes from event -89 (an entered value, numbered -E), +1 from -88
            // (a transferred load T), as the window module and the binding table have it.
            binding = sign < 0 ? -entered : transferred;
            sign = 0;
            set_field_binding_number(binding);
            draw_binding(column, row, width, binding);
            result = 0;
            break;
        }
        const int nav = m.nav;
        if (nav > 0) {
            if (nav == NAV_ALTERNATIVE) {
                current = alternative;
                result = 0;
            } else {
                result = nav;
            }
            shown = display_text(current, m);
            break;
        }
        float v = 0.0f;
        if (check_number(typed, minimum, maximum, v)) {
            current = v;
            shown = display_text(current, m);
            result = 0;
            break;
        }
        Belmsk(1);
        shown = saved_shown;
        current = given;
        if (p.state == -1) p.state = 1;
    }

    value_out = current;
    key = result;
    const bool passed = !g_edited && w[MK_EDIT_STATE] > 1 && result != 1 && p.list_mode == 0;
    if (!passed) {
        if (binding != 0) draw_binding(column, row, width, binding);
        else draw_text(kShowFg, kShowBg, column, row, shown, width);
    }
    Lmpull();
    if (own_list) {
        p.yes_no = 0;
        p.type = 0;
        p.raw_type = 0;
        p.state = 0;
    }
}

void Alfein(int column, int row, int length, std::string_view text, std::string_view alternative_text, int& key,
            int mode, std::string& text_out) {
    mskcom& m = mskcom_area();
    mpull& p = mpull_area();
    auto& w = words();
    if (length <= 0) return wrong_call("*F*ALFEIN: NCH<0");
    if (column < 0) return wrong_call("*F*ALFEIN: NSPALT<0");
    if (row < 0) return wrong_call("*F*ALFEIN: NZEIL<0");
    m.text_field = 1;
    m.int_format = 0;
    normalise_list();

    const std::string old = fitted(text, length);
    if (mode == 1) {
        if (!list_at(column, row)) draw_text(kShowFg, kShowBg, column, row, old, length);
        if (p.raw_type < 0) Lmpula(1);
        text_out = old;
        key = 4;
        return;
    }

    std::string edited = old;
    int result = 0;
    const int n_entries = std::clamp(std::max(p.entries, p.total), 0, kPullEntries);
    for (;;) {
        if (list_active()) {
            p.selection = 0.0f;
            for (int k = 1; k <= n_entries; ++k) {
                if (entry_matches_text(k, edited)) {
                    p.selection = static_cast<float>(k);
                    break;
                }
            }
        }
        std::string work = edited;
        Strinp(column, column, work, edited, length, row);
        if (scroll_pending()) return;
        result = m.nav < 0 ? 0 : m.nav;
        if (result == NAV_ALTERNATIVE) {
            result = 0;
            edited = fitted(alternative_text, length);
            break;
        }
        if (p.state == -1 && p.type != 0) {
            const int k = static_cast<int>(p.selection);
            // An entry without a code position stands for itself.
            int start = 0, code_length = 0;
            if (k >= 1 && k <= kPullEntries)
                edited = fitted(list_code_position(k, start, code_length) ? p.code_text[k].view()
                                                                      : p.text[k].view(),
                                length);
            break;
        }
        if (std::abs(p.raw_type) > 10 && result == 0) {
            bool found = false;
            for (int k = 1; k <= n_entries && !found; ++k) found = same_text(p.code_text[k].view(), edited);
            if (!found) {
                Belmsk(1);
                edited = old;
                continue;
            }
        }
        break;
    }

    text_out = edited;
    key = result;
    if (w[MK_EDIT_STATE] <= 1 || g_edited) draw_text(kShowFg, kShowBg, column, row, result == 0 ? edited : old, length);
    if (p.type == 4 && !list_at(column, row)) Lmpula(1);
    Lmpull();
}

void Fne(int column, int row, int length, std::string_view format, float& value, std::string_view type,
         float& alternative, std::string_view alternative_text, int& key, int mode, float& value_out,
         std::string& text_out) {
    if (!type.empty() && (type[0] == 'N' || type[0] == 'n')) {
        std::string f(format);
        while (!f.empty() && (f.back() == ' ' || f.back() == '\0')) f.pop_back();
        std::string numeric;
        if (!f.empty() && f.back() == '0') {
            const std::size_t point = f.find('.');
            numeric = "I" + f.substr(1, point == std::string::npos ? std::string::npos : point - 1);
        } else {
            numeric = "F" + (f.size() > 1 ? f.substr(1) : std::string());
        }
        Numein(column, row, static_cast<int>(numeric.size()), numeric, value, alternative, key, mode, value_out,
               -1.2E38f, 1.2E38f);
        return;
    }
    Alfein(column, row, length, format, alternative_text, key, mode, text_out);
}

}  // namespace orv::mask
