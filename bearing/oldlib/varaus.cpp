// The value editor of the mask engine.
#include "bearing/oldlib/engine_parts.h"
#include "bearing/oldlib/kvmask.h"
#include "bearing/oldlib/menus.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/bindfield.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/later.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/loadxfer.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::bearing {

namespace {

constexpr int kClearSlot = 2;
constexpr int kChoiceTextSlot = 4;
// The list kinds VARAUS gives the pull-down: Mentxt's list, the editor's own yes/no.
constexpr int kListOfMentxt = 11;
constexpr int kOwnYesNo = 5;
constexpr int kLongRange = 25;
constexpr int kLongWindow = 12;
// A step of 10 in a window of 12 lines keeps two lines in common: entries 1 to 12 are followed by
// 11 to 22.
constexpr int kLongStep = 10;

// Cuts or pads with blanks to exactly n characters; a negative n gives an empty string.
std::string fitted(std::string_view s, int n) {
    std::string r(s.substr(0, std::min<std::size_t>(s.size(), static_cast<std::size_t>(std::max(n, 0)))));
    r.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
    return r;
}

// "(F8.2)" gives "F8.2"; an I format is edited as a real format without decimals.
std::string edit_format(std::string_view format) {
    // A format without parentheses is taken whole. Blanks are removed before the letter is tested,
    // so "( I4 )" becomes "F4.0".
    const auto open = format.find('(');
    const auto close = format.find(')', open == std::string_view::npos ? 0 : open);
    std::string f(format.substr(open == std::string_view::npos ? 0 : open + 1,
                                close == std::string_view::npos ? std::string_view::npos
                                                                : close - (open == std::string_view::npos ? 0 : open + 1)));
    f.erase(std::remove(f.begin(), f.end(), ' '), f.end());
    if (!f.empty() && (f[0] == 'I' || f[0] == 'i')) f = "F" + f.substr(1) + ".0";
    return f;
}

// The field editor over a number.
int edit_number(int column, int row, std::string_view format, float value, float alternative, int mode, float& out) {
    int key = 0;
    std::string text_out;
    float v = value, alt = alternative;
    out = value;
    mask::Fne(column, row, static_cast<int>(format.size()), format, v, "N", alt, "", key, mode, out, text_out);
    return key;
}

// The help entry lies in the area shared with the pull-down, so it has to be set for the field
// before its editor is called.
void set_help(int field) {
    mask::mpull_area().help[1] = kvmask_area().help[field];
    mask::mpull_area().help[2] = 0;
}

// Trailing blanks go but leading ones stay, which keeps numbers right-aligned in their format
// width. A failed write shows as 80 asterisks.
std::string value_text(std::string_view format, const io::OutItem& item) {
    std::string s(80, ' ');
    if (io::write_internal(std::span<char>(s), format, {item}) != 0) s.assign(80, '*');
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void show_text(int column, int row, const std::string& s) {
    if (!s.empty()) mask::Fnw(column, row, static_cast<int>(s.size()), s);
}

// Places the list box of `entries` lines and width `width` for a choice field.
void place_box(int row, int column, int width, int entries) {
    mask::mpull& p = mask::mpull_area();
    // The box normally starts three columns right of the field. If it would pass column 80 it
    // moves two rows down to the field's own column, and further left if needed: column 60 with
    // width 20 ends up at column 57.
    int r = row, c = column + 3;
    if (column + width + 5 > 80) {
        r = row + 2;
        c = column;
        if (column + width + 2 > 80) c = 80 - width - 3;
    }
    // A box that would pass row 24 goes above the field instead: from row 20 with 8 entries it
    // starts at row 9 and its entries end at row 16. When there is no room above either, it starts
    // at row 2.
    if (r + entries - 1 > 24) {
        r = r - entries - 3;
        if (r < 1) r = 2;
    }
    p.row = r;
    p.column = std::max(c, 1);
}

void disable_entries(int field, int from, int count) {
    mask::mpull& p = mask::mpull_area();
    const int bits = kvmask_area().disabled[field];
    for (int k = 1; k <= count && k <= mask::kPullEntries; ++k) {
        const int entry = from + k - 1;
        if (entry >= 1 && entry <= 31 && (bits >> (entry - 1) & 1) != 0) p.disabled[k] = 1;
    }
}

// Tests the entry number itself, not the list line, because the number returned by the editor can
// name a disabled entry and has to be checked again before it is stored.
bool entry_disabled(int field, int entry) {
    const int bits = kvmask_area().disabled[field];
    return entry >= 1 && entry <= 31 && (bits >> (entry - 1) & 1) != 0;
}

// The 12-line window from entry `start` of the long range first..last.
void fill_long_window(int first, int last, int start, int width) {
    // The first and last lines turn into scroll markers when entries lie beyond them, yet they
    // keep their entry number. edit_choice recognises a scroll request by exactly that number, so
    // the marker conditions here and its up and down tests must stay in step.
    mask::mpull& p = mask::mpull_area();
    const int n = last - first + 1;
    for (int k = 1; k <= kLongWindow; ++k) {
        const int entry = start + k - 1;
        std::string line;
        if (entry <= n) {
            if (k == 1 && start > 1) line = fitted("", (width - 2) / 2) + '\x18';
            else if (k == kLongWindow && entry < n) line = fitted("", (width - 2) / 2) + '\x19';
            else line = " " + text_of(first + entry - 1);
            std::string number;
            io::write_internal(number, "(I2)", {static_cast<std::int32_t>(entry)});
            // The text is cut to width - 2, so that the two-digit entry number ends the line at
            // exactly the box width.
            line = fitted(line, width - 2) + number;
        }
        p.text[k].assign(line);
        p.code[k] = static_cast<float>(entry);
        p.icode[k] = (width - 1) * 100 + 2;
        p.code_text[k].blank();
        p.disabled[k] = 0;
    }
    // Near the end of the range fewer than 12 lines may be left; the lines after them were blanked
    // above.
    p.entries = std::min(kLongWindow, n - start + 1);
    p.total = p.entries;
    p.width = width;
}

// A "#" entry: its text gives the width and the decimals of the number asked for.
std::string number_format(const std::string& text, bool bracket_integer) {
    // The length of the text is the field width and the characters after the point are the
    // decimals: "###.##" gives "F6.2". "###" gives "(I3)" if bracket_integer is set and "F3.0"
    // otherwise; edit_choice tells the two forms apart by the opening parenthesis.
    const int width = std::clamp(static_cast<int>(text.size()), 1, 9);
    const auto point = text.find('.');
    const int decimals = point == std::string::npos ? 0 : std::min(static_cast<int>(text.size() - point - 1), 9);
    if (decimals == 0 && bracket_integer) return "(I" + std::to_string(width) + ")";
    return "F" + std::to_string(width) + "." + std::to_string(decimals);
}

// Edits a choice whose stored value is the 1-based entry within a range of text numbers packed in
// rvalue. Mentxt prepares the list, then one of three ways follows: yes/no, a scrolling window for
// more than 25 entries, or the whole list. A value is stored only when the editor returns key 0
// and mode is not 1. The two list forms finally redraw the chosen text in the field's box, while
// yes/no returns before that.
void edit_choice(int field, int row, int column, int type, int mode) {
    kvmask& kv = kvmask_area();
    mask::mpull& p = mask::mpull_area();
    int first = 0, last = 0;
    decode_range(kv.rvalue[field], first, last);
    const int n = last - first + 1;
    const bool long_range = n > kLongRange;
    Mentxt(first, last, long_range ? 1 : 0);
    const mencom& m = mencom_area();
    const int width = m.width;
    p.type = kListOfMentxt;
    place_box(row, column, width, long_range ? kLongWindow : n);
    int key = 4;
    float out = 0.0f;

    if (m.yes_no != 0) {
        if (type == 13) {
            p.entries = 0;
            p.total = 0;
            p.type = kOwnYesNo;
        }
        p.yes_no = 1;
        // Yes/no is stored as 1 and 2 but edited as 1 and 0, so 2 is offered as 0 and an entered 0
        // is stored as 2.
        const float offered = kv.ivalue[field] == 2 ? 0.0f : static_cast<float>(kv.ivalue[field]);
        set_help(field);
        key = edit_number(column, row, "F1.0", offered, 0.0f, mode, out);
        if (key == 0 && mode != 1) {
            const int chosen = static_cast<int>(out);
            kv.ivalue[field] = chosen == 0 ? 2 : chosen;
            kv.entered[field] = 0;
        }
        kv.key = key;
        mask::Lmpull();
        return;
    }

    if (long_range) {
        int chosen = std::max(kv.ivalue[field], 1);
        // Choices up to 10 keep the first window; later ones get five entries above them, as far
        // as the range allows. In a range of 40, choice 20 starts the window at 15, and choice 40
        // starts it at 29, so that it ends on the last entry.
        int start = chosen >= 11 ? std::clamp(chosen - 5, 1, std::max(n - kLongWindow + 1, 1)) : 1;
        for (;;) {
            fill_long_window(first, last, start, width);
            p.type = kListOfMentxt;
            place_box(row, column, width, kLongWindow);
            disable_entries(field, start, p.entries);
            p.selection = static_cast<float>(chosen);
            set_help(field);
            key = edit_number(column, row, "F3.0", static_cast<float>(chosen), 0.0f, mode, out);
            if (key != 0 || mode == 1) break;
            const int picked = static_cast<int>(out);
            const bool up = start > 1 && picked == start;
            // A border line scrolls only if more entries follow in that direction; at the end of
            // the range the last line is an ordinary choice. Scrolling leaves the stored value
            // alone, and the loop offers the old choice again in the new window.
            const bool down = start + kLongWindow - 1 < n && picked == start + kLongWindow - 1;
            if (up) start = std::max(1, start - kLongStep);
            else if (down) start = std::min(start + kLongStep, std::max(n - kLongWindow + 1, 1));
            else if (entry_disabled(field, picked)) mask::Belmsk(1);
            else {
                kv.ivalue[field] = picked;
                kv.entered[field] = 0;
                break;
            }
        }
    } else {
        const int offered = std::max(kv.ivalue[field], 1);
        for (;;) {
            // The list lives in the shared pull-down area. If its type has gone back to 0 after a
            // refused entry, the list and its box must be rebuilt before the next try.
            if (p.type == 0) {
                Mentxt(first, last, 0);
                p.type = kListOfMentxt;
                place_box(row, column, width, n);
            }
            disable_entries(field, 1, n);
            p.selection = static_cast<float>(offered);
            set_help(field);
            // Type 13 is edited with mode 1 and leaves after one pass, so its stored choice stays
            // as it was.
            key = edit_number(column, row, "F2.0", static_cast<float>(offered), 0.0f, type == 13 ? 1 : mode, out);
            if (key != 0 || mode == 1 || type == 13) break;
            const int picked = static_cast<int>(out);
            if (!entry_disabled(field, picked)) {
                kv.ivalue[field] = picked;
                kv.entered[field] = 0;
                break;
            }
            mask::Belmsk(1);
        }
    }
    kv.key = key;
    mask::Lmpull();

    const int chosen = kv.ivalue[field];
    // 0 means nothing has been chosen yet, so there is no text to show and the box is left alone.
    if (chosen == 0) return;
    std::string text = text_of(first + chosen - 1);
    // A text starting with "#" stands for a number of the user's own, kept in dvalue beside the
    // entry number. It is asked for only with type 5 and after an accepted choice, and the key of
    // this second editor replaces the first one for the caller.
    if (!text.empty() && text[0] == '#') {
        if (type == 5 && mode != 1 && key == 0) {
            float value = static_cast<float>(kv.dvalue[field]);
            const int k2 = edit_number(column + 3, row, number_format(text, false), value, 0.0f, mode, out);
            if (k2 == 0) kv.dvalue[field] = out;
            kv.key = k2;
        }
        // The number is shown in parentheses in place of the pattern: for "###" the value 12
        // appears as "( 12)", for "###.##" the value 1.5 as "(  1.50)". The integer form rounds to
        // the nearest whole number.
        const std::string f = number_format(text, true);
        text = f[0] == '(' ? "(" + value_text(f, static_cast<std::int32_t>(std::lround(kv.dvalue[field]))) + ")"
                           : "(" + value_text("(" + f + ")", kv.dvalue[field]) + ")";
    }
    mask::Lmfill(row, column + 2, 1, kv.box[field] + 1, kClearSlot);
    // The cleared strip starts one column before the text, and the text is cut to the box width so
    // that it stays inside the strip.
    const int shown = std::min(static_cast<int>(text.size()), kv.box[field]);
    if (shown > 0) mask::Lmprin(kChoiceTextSlot, kClearSlot, column + 3, row, shown, text, 1);
}

// The face of a toggle button and the position of its hot-key character.
std::string toggle_face(int field, int base, char letter, int& hot) {
    // Type 11 shows the letter alone, at position 2 of three characters. Otherwise the field's
    // text comes first: with the text "Last" the face is " Last J " and the hot key stands at
    // position 7, which is n + 3.
    const kvmask& kv = kvmask_area();
    if (base == 11) {
        hot = 2;
        return std::string(" ") + letter + " ";
    }
    const int n = text_length(kv.text[field].view());
    hot = n + 3;
    return " " + std::string(kv.text[field].view().substr(0, static_cast<std::size_t>(n))) + " " + letter + " ";
}

// Draws a toggle and, unless mode is 1, lets it be hit. State 1 is pressed and 2 released;
// previous keeps the state from before the call, so the caller can see a change.
void edit_toggle(int field, int row, int column, int base, int toggles, int& state, int& previous,
                 std::int32_t table_row, std::int32_t mode, std::int32_t toggle_mode) {
    kvmask& kv = kvmask_area();
    const bool in_table = table_row != 0 && kv.type[field] < 21;
    char letter = toggles == 1 ? 'J' : kv.hot[field];
    const bool digit = base == 11 && in_table && kv.type[field] != 26 && toggle_mode != 1 && kv.last_toggled == field;
    // The digit shows how far the current table row lies from the field's first position: table
    // row 5 with field row 4 gives 5 - (4 - 2) = 3. It is held within 0 to 9 to remain a single
    // character.
    if (digit) letter = static_cast<char>('0' + std::clamp(table_row - (kv.row[field] - 2), 0, 9));
    previous = state = kv.ivalue[field];
    int hot = 0;
    const std::string face = toggle_face(field, base, letter, hot);
    const int n = static_cast<int>(face.size());
    mask::Lmknop(column, row, n, face, hot, state == 1 ? 1 : 0);
    kv.key = 4;
    if (mode == 1) return;
    std::int32_t result = 0, hit = 0;
    mask::Lmtein(column, row, n, face, hot, result, mode, 1, hit);
    kv.key = result;
    if (hit == 0) return;
    // Outside a table a hit flips at once, and so it does with toggle_mode 1. With a higher
    // toggle_mode the first hit in a table only makes this field the last toggled one, and a
    // second hit flips it. That is why last_toggled may be updated only after this test.
    const bool flips = !in_table || kv.type[field] == 26 || toggle_mode == 1 ||
                       (kv.last_toggled == field && toggle_mode > 1);
    if (flips) state = state == 1 ? 2 : 1;
    kv.last_toggled = field;
    kv.ivalue[field] = state;
    kv.entered[field] = 0;
    mask::Lmknop(column, row, n, face, hot, state == 1 ? 1 : 0);
}

void show_chosen_text(int field, int row, int column) {
    kvmask& kv = kvmask_area();
    int first = 0, last = 0;
    decode_range(kv.rvalue[field], first, last);
    Mentxt(first, last, 1);
    // Also stores the text in the field, from where it is printed below. With choice 0 outside
    // yes/no the earlier text stays.
    if (mencom_area().yes_no != 0) kv.text[field].assign(kv.ivalue[field] == 2 ? " N " : " J ");
    else if (kv.ivalue[field] != 0) kv.text[field].assign(text_of(first + kv.ivalue[field] - 1));
    mask::Lmfill(row, column, 1, kv.box[field], kClearSlot);
    // The text may fill the box only up to two columns less than its width.
    const int n = std::min(text_length(kv.text[field].view()), kv.box[field] - 2);
    if (n > 0) mask::Fnw(column, row, n, kv.text[field].view());
}

}  // namespace

// Handles one mask field according to type: 1 to 3 edit a number, 4 a text, 5 and 13 a choice, 6
// to 8 print a number, 9 prints a text, 11 and 14 toggle, and 12 prints a chosen text. The result
// key is left in kv.key, and accepted input goes back to the kvmask arrays. state and
// previous_state are written only for toggles. A field number outside 1 to kMaskItems returns
// before anything is touched.
void VARAUS(int field, int row, int column, int type, int toggles, int& state, int& previous_state,
            std::int32_t table_row, std::int32_t& mode, std::int32_t& mode_copy, std::int32_t toggle_mode,
            const TransferWords& transfer) {
    kvmask& kv = kvmask_area();
    if (field < 1 || field > kMaskItems) return;
    // The count from before this call: printed items outside a table and type 12 are drawn only
    // while it is 0.
    const int was = kv.shown[field];
    ++kv.shown[field];
    const bool in_table = table_row != 0 && kv.type[field] < 21;
    const std::string format = edit_format(kv.format[field].view());
    const std::string own(kv.format[field].view());
    mode_copy = mode;
    // Preset for the types without an editor; the test at the end takes 4 to mean that no other
    // key came back.
    kv.key = 4;

    switch (type) {
        case 1:
        case 2:
        case 3: {
            const float value = type == 1   ? static_cast<float>(kv.ivalue[field])
                                : type == 2 ? kv.rvalue[field]
                                            : static_cast<float>(kv.dvalue[field]);
            // In a table the last value accepted for this field is offered as the alternative;
            // elsewhere it is 0.
            const float alternative = !in_table ? 0.0f
                                      : type == 1 ? static_cast<float>(kv.previous_i[field])
                                      : type == 2 ? kv.previous_r[field]
                                                  : static_cast<float>(kv.previous_d[field]);
            const bool bound = type == 2 && (transfer.binding == 1 || transfer.binding == 2);
            float offered = value;
            // For a bound field the cell's value replaces the stored one before editing, so rvalue
            // follows the cell even when the edit is not accepted.
            if (bound) {
                mask::field_binding().unit = 1;
                mask::Loadmenu(1, transfer.i, transfer.j, transfer.k, 0, 0, 0);
                mask::set_field_binding_number(mask::Lwkind(transfer.i, transfer.j, transfer.k));
                double cell = value;
                mask::Lwvalue(cell, transfer.i, transfer.j, transfer.k);
                offered = static_cast<float>(cell);
                kv.rvalue[field] = offered;
            }
            set_help(field);
            float out = offered;
            kv.key = edit_number(column, row, format, offered, alternative, mode, out);
            // The binding is undone whatever key came back, since it would otherwise still be in
            // force when the next field is edited.
            if (bound) {
                mask::Loadmenu(0, transfer.i, transfer.j, transfer.k, 0, 0, 0);
                mask::set_field_binding_number(0);
            }
            // The accepted value also becomes the next alternative. Integers were edited as a real
            // number and are cut toward zero.
            if (kv.key == 0 && mode != 1) {
                if (type == 1) kv.ivalue[field] = kv.previous_i[field] = static_cast<std::int32_t>(std::trunc(out));
                else if (type == 2) kv.rvalue[field] = kv.previous_r[field] = out;
                else kv.dvalue[field] = kv.previous_d[field] = out;
                kv.entered[field] = 0;
            }
            break;
        }
        case 4: {
            const int n = text_length(kv.text[field].view());
            // The editor gets the text padded or cut to the field width, because it works on a
            // fixed number of characters.
            const std::string current = fitted(kv.text[field].view().substr(0, static_cast<std::size_t>(n)),
                                               kv.width[field]);
            set_help(field);
            int key = 0;
            float v = 0.0f, alt = 0.0f, out = 0.0f;
            std::string text_out;
            mask::Fne(column, row, std::max(kv.width[field], 1), current, v, "S", alt, "", key, mode, out, text_out);
            kv.key = key;
            if (key == 0 && mode != 1) {
                std::string t = text_out;
                t.erase(t.find_last_not_of(' ') + 1);
                kv.text[field].assign(t);
                // The end mark goes directly behind the trimmed text, where text_length stops:
                // "abc" gets it at position 4, and an all-blank entry at position 1.
                if (t.size() < 80) kv.text[field](static_cast<long>(t.size()) + 1) = kEndMark;
            }
            break;
        }
        case 5:
        case 13:
            edit_choice(field, row, column, type, mode);
            break;
        case 6:
        case 7:
        case 8: {
            bool draw = was == 0;
            // In a table types 6 and 8 are printed on each call. Type 7 is printed only when it is
            // the current field in mode 1, or when the current field is the last one.
            if (in_table)
                draw = type != 7 || (kv.order[field] == kv.current && mode == 1) || kv.current == kv.fields;
            if (!draw) break;
            const std::string s = type == 6   ? value_text(own, kv.ivalue[field])
                                  : type == 7 ? value_text(own, kv.rvalue[field])
                                              : value_text(own, kv.dvalue[field]);
            show_text(column, row, s);
            break;
        }
        case 9: {
            const int n = std::min(text_length(kv.text[field].view()), kv.width[field]);
            show_text(column, row, std::string(kv.text[field].view().substr(0, static_cast<std::size_t>(n))));
            break;
        }
        case 11:
        case 14:
            edit_toggle(field, row, column, type, toggles, state, previous_state, table_row, mode, toggle_mode);
            break;
        case 12:
            if (was == 0) show_chosen_text(field, row, column);
            break;
        default:
            break;
    }
    // Any mode other than 1 marks the field as already drawn, so its first-time output is not
    // repeated.
    if (mode != 1) kv.shown[field] = 3;
    if (kv.key != 4) wincom_area().zoomed = 0;
}

}  // namespace orv::bearing
