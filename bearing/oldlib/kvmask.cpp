/*
 * Runs a form screen in repeated passes over the shared state in kvmask_area(). Korv01 must come
 * first, because it builds the order index that the passes read. A pass in mode 1 draws the title
 * and texts and measures how much room the fields have. A later pass in mode 2 redraws fields
 * whose active state changed, settles the current field and hands it to VARAUS. Korv03 then checks
 * a numeric field against a limit, and Korv04 resets the leftovers beyond the last field.
 */
#include "bearing/oldlib/kvmask.h"

#include "bearing/oldlib/engine_parts.h"
#include "bearing/oldlib/menus.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace orv::bearing {

namespace {

// The slot of a cleared field box.
constexpr int kClearSlot = 2;

bool is_choice(int base) { return base == 5 || base == 12 || base == 13; }
// Tests the raw type, so 26 is listed beside 11; is_choice expects a type already passed through
// base_type.
bool is_toggle(int type) { return type == 11 || type == 14 || type == 26; }

// The screen row a field is drawn on: the table row for the table's columns.
int field_screen_row(const kvmask& k, int i, std::int32_t table_row) {
    // Stored rows are two greater than screen rows, so row 7 is drawn on 5. Types from 21 up keep
    // their own row even while a table row is handled.
    return k.type[i] < 21 && table_row != 0 ? table_row : k.row[i] - 2;
}

int display_width(const kvmask& k, int i) {
    const int base = base_type(k.type[i]);
    if (base == 11) return 3;
    if (is_choice(base)) {
        int first = 0, last = 0;
        decode_range(k.rvalue[i], first, last);
        // Called for the width it leaves in mencom_area(), which is read straight after.
        Mentxt(first, last, 1);
        return mencom_area().width;
    }
    if (base == 14) return text_length(k.text[i].view()) + 2;
    return format_width(k.format[i].view());
}

// The box is the distance to the nearest obstacle on the right: screen or table edge, text, field
// or graphics window. With no table, a type 5 field at column 10 and a text at column 30 give 70,
// then 19, then 16 after the final deduction of 3.
void measure_fields(kvmask& k, std::int32_t table_row) {
    const wincom& w = wincom_area();
    const int graphics_column = gracom_area().graphics_column;
    const bool graphics = w.graphics_row > 0 && w.graphics_row < 25;
    for (int i = 1; i <= k.fields; ++i) {
        const int base = base_type(k.type[i]);
        k.width[i] = display_width(k, i);
        const bool column_of_table = table_row != 0 && k.type[i] < 21;
        int box = column_of_table ? k.table_left + k.table_width - k.column[i] - 2 : 80 - k.column[i];
        if (k.type[i] >= 21 && k.type[i] <= 30) box -= 2;
        const int row = field_screen_row(k, i, table_row);
        // A negative row marks a text already drawn, hence the absolute value: the title and texts
        // are drawn before measuring in the same pass.
        for (int t = 1; t <= k.texts; ++t) {
            if (k.text_number[t] == 0 || std::abs(k.text_row[t]) - 2 != row || k.text_column[t] <= k.column[i])
                continue;
            box = std::min(box, k.text_column[t] - k.column[i] - (base == 5 || base == 12 ? 1 : 0));
        }
        for (int j = 1; j <= k.fields; ++j) {
            if (j == i || k.type[j] == 0 || k.column[j] <= k.column[i]) continue;
            // Table columns share whatever row is being handled, so their stored rows are not
            // compared.
            const bool same_row = column_of_table ? k.type[j] < 21 : field_screen_row(k, j, table_row) == row;
            if (same_row) box = std::min(box, k.column[j] - k.column[i]);
        }
        if (graphics && row >= 2 && row <= w.graphics_row - 2) box = std::min(box, graphics_column - k.column[i]);
        if (base == 5 || base == 12) box -= 3;
        k.box[i] = std::max(box, 1);
        // Starts level with the active state, so that a later pass reacts only to changes made
        // after measuring.
        k.previous_active[i] = k.active[i];
    }
}

// The title is the undrawn text with the smallest row; on a tie the first one wins.
void draw_title(kvmask& k) {
    int title = 0;
    for (int t = 1; t <= k.texts; ++t)
        if (k.text_row[t] > 0 && (title == 0 || k.text_row[t] < k.text_row[title])) title = t;
    if (title == 0) return;
    // Marks it drawn, so draw_texts skips it. This also holds when the row turns out to be off the
    // screen and the function returns early.
    k.text_row[title] = -k.text_row[title];
    const int n = k.text_number[title];
    txtkorv& tk = txtkorv_area();
    if (n > 0 && static_cast<std::size_t>(n) < tk.offset.size()) tk.offset[static_cast<std::size_t>(n)] = 0;
    const int row = -k.text_row[title] - 2;
    if (row < 1) return;
    const std::string text = text_of(n);
    const int length = static_cast<int>(text.size());
    const int column = k.text_column[title];
    mask::Lmphel(row, column - 1, 1, length + 2, 0);
    mask::Lmprin(17, 18, column, row, length, text, 3);
    mask::Lmphel(row, column - 1, 1, length + 2, 1);
}

void draw_texts(kvmask& k) {
    for (int t = 1; t <= k.texts; ++t) {
        if (k.text_row[t] <= 0) continue;
        if (k.text_number[t] != 0) {
            const std::string text = text_of(k.text_number[t]);
            mask::Fnw(k.text_column[t], k.text_row[t] - 2, static_cast<int>(text.size()), text);
        }
        k.text_row[t] = -k.text_row[t];
    }
}

// Shows the picture enlarged at the same row to column ratio, then restores the old window. The
// graphics column must be below 80, as the ratio divides by the difference.
void zoom(const MaskPicture& picture) {
    wincom& w = wincom_area();
    gracom& g = gracom_area();
    const int row = w.graphics_row, column = g.graphics_column;
    const float ratio = static_cast<float>(row) / static_cast<float>(80 - column);
    mask::Lmpaco(0);
    g.graphics_column = 2;
    // With 10 rows from column 40 the ratio is 0.25, giving 19 rows from column 2. With 20 rows
    // from column 50 the result is 52, so rows are held to 25 and the column becomes 42.
    w.graphics_row = static_cast<int>((80 - 2) * ratio);
    if (w.graphics_row > 25) {
        w.graphics_row = 25;
        g.graphics_column = static_cast<int>(80.0f - 25.0f / ratio);
    }
    // Set before the picture is drawn and not cleared here; Korv04 clears it.
    w.zoomed = 1;
    Graclo(0, 0);
    Grawin(w.graphics_row, g.graphics_column);
    if (picture) picture();
    mask::Lmtama();
    Graclo(0, 0);
    w.graphics_row = row;
    g.graphics_column = column;
    Grawin(row, column);
    mask::Lmpaco(1);
}

void run_engine(const TransferWords& transfer, const MaskPicture& picture, std::int32_t& table_row,
                std::int32_t& mode, std::int32_t& toggle_mode) {
    kvmask& k = kvmask_area();
    mencom& menus = mencom_area();
    // The menu flags are zeroed for the length of the pass and put back at the end, so an added
    // early return would lose them.
    const Array1<std::int32_t, kMenuFlags> flags = menus.flags;
    menus.flags.fill(0);

    if (mode == 1 && k.title == 1) draw_title(k);
    // A current position of 0 means the form has not been entered yet. This test must precede the
    // line that sets it to 1.
    if (mode == 1 && k.current == 0 && k.texts > 0) draw_texts(k);
    if (mode == 1) measure_fields(k, table_row);
    if (k.current == 0) k.current = 1;

    bool inputs = false;
    int toggles = 0;
    for (int n = 1; n <= k.fields; ++n) {
        const int i = k.order_index[n];
        if (i < 1 || i > k.fields) continue;
        const int type = k.type[i];
        if (is_toggle(type)) {
            ++toggles;
            // The key follows the position in the order, not the count of toggles: 1 to 26 give A
            // to Z, and 27 gives the digit 1.
            k.hot[i] = static_cast<char>(n <= 26 ? n + 64 : n + 22);
        }
        if ((type >= 1 && type <= 5) || (type >= 21 && type <= 25)) inputs = true;
    }

    if (mode == 2 || table_row != 0) {
        for (int i = 1; i <= k.fields; ++i) {
            if (k.type[i] == 0) continue;
            const int row = field_screen_row(k, i, table_row);
            // A field just switched off has its box cleared once; one just switched on is marked
            // as not shown, so that the loop below draws it.
            if (k.active[i] <= 0 && k.previous_active[i] > 0) {
                mask::Lmfill(row, k.column[i], 1, k.box[i] + (base_type(k.type[i]) == 5 ? 1 : 0), kClearSlot);
                k.previous_active[i] = k.active[i];
            } else if (k.active[i] == 1 && k.previous_active[i] <= 0) {
                k.shown[i] = 0;
                k.previous_active[i] = k.active[i];
            }
        }
        if (inputs) {
            for (int i = 1; i <= k.fields; ++i) {
                if (k.type[i] == 0 || k.shown[i] != 0 || k.active[i] != 1) continue;
                // Separate variables stand in for the caller's mode and copy, so drawing these
                // fields does not involve the pass's own mode.
                std::int32_t show = 1, copy = 0;
                int state = 0, before = 0;
                VARAUS(i, field_screen_row(k, i, table_row), k.column[i], base_type(k.type[i]), toggles, state,
                       before, table_row, show, copy, toggle_mode, transfer);
            }
        }
    }

    auto field_of = [&](int order) {
        return order >= 1 && order <= k.fields ? k.order_index[order] : 0;
    };
    int current = field_of(k.current);
    bool stop = false;
    // A jump left by an earlier pass is held as a screen position, so the field is looked up by
    // row and column. If that field is inactive, mode becomes 1 and no editing follows.
    if (mode == 2 && k.pending_row != 0) {
        for (int i = 1; i <= k.fields; ++i) {
            if (k.type[i] == 0 || field_screen_row(k, i, table_row) != k.pending_row ||
                k.column[i] != k.pending_column)
                continue;
            current = i;
            k.current = k.order[i];
            if (k.active[i] != 1) {
                mode = 1;
                stop = true;
            }
            break;
        }
        // Cleared even when no field matched, so a jump is tried only once.
        k.pending_row = k.pending_column = 0;
    }

    const wincom& w = wincom_area();
    if (!stop && w.graphics_row > 0 && w.graphics_row < 25 && mode == 2 && w.zoom_lock == 0) {
        std::int32_t result = 0, hit = 0;
        mask::Lmtein(80 - 3, 2, 3, " < ", 2, result, mode, 1, hit);
        if (hit != 0 && w.zoomed == 0) zoom(picture);
    }

    if (!stop && current >= 1 && current <= k.fields && k.active[current] == 1 && (inputs || mode != 1)) {
        const int type = k.type[current];
        const bool own_row = type >= 21 && type <= 30;
        // Fields with their own row do not repeat down the table, so they are handled only on its
        // first data row.
        if (!own_row || table_row == 0 || table_row == k.first_data_row) {
            int state = 0, before = 0;
            std::int32_t copy = 0;
            VARAUS(current, field_screen_row(k, current, table_row), k.column[current], base_type(type), toggles,
                   state, before, table_row, mode, copy, toggle_mode, transfer);
            const int base = base_type(type);
            // After an input field the position is remembered; when a toggle then changes state,
            // it becomes the pending jump that the next mode 2 pass follows back. A remembered row
            // of 0 means there is nowhere to return to.
            if (mode == 2 && base >= 1 && base <= 5) {
                std::int32_t r = 0, c = 0;
                mask::Lmgpma(0, 6, r);
                mask::Lmgpma(0, 7, c);
                k.remembered_row = r;
                k.remembered_column = c;
            } else if (mode == 2 && (base == 11 || base == 14) && state != before && k.remembered_row != 0) {
                k.pending_row = k.remembered_row;
                k.pending_column = k.remembered_column;
            }
        }
    }

    menus.flags = flags;
    if (table_row != 0 && toggle_mode == 0 && k.key == 1)
        mask::Lmfill(table_row, k.table_left + 1, 1, k.table_width - 3, kClearSlot);
}

}  // namespace

kvmask& kvmask_area() {
    static kvmask k;
    return k;
}

int base_type(int type) {
    if (type == 26) return 11;
    if (type >= 27 && type <= 30) return type - 21;
    if (type >= 21 && type <= 25) return type - 20;
    if (type >= 15 && type <= 20) return 10;
    return type;
}

// Rounding comes before the split, since the value is a float. 12015 gives 12 and 15, and -12015
// gives 1012 and 1015.
void decode_range(float value, int& first, int& last) {
    const long v = std::lround(std::fabs(value));
    first = static_cast<int>(v / 1000);
    last = static_cast<int>(v - first * 1000L);
    if (value < 0.0f) {
        first += 1000;
        last += 1000;
    }
}

int text_length(std::string_view text) {
    int n = Strlen(text);
    // A result of 255 is taken to mean that no end mark was found, so the whole text counts.
    if (n == 255) n = static_cast<int>(text.size());
    const std::string_view t = text.substr(0, static_cast<std::size_t>(n));
    const auto last = t.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
}

// Reads the digits after the optional parenthesis and one letter I, F or E: (F8.2) gives 8. An
// empty format or another letter gives 1.
int format_width(std::string_view format) {
    const auto open = format.find('(');
    std::size_t at = open == std::string_view::npos ? 0 : open + 1;
    if (at < format.size() && std::string_view("IFEife").find(format[at]) != std::string_view::npos) ++at;
    int width = 0;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9') width = width * 10 + (format[at++] - '0');
    return std::max(width, 1);
}

void KVMSK2(const MaskPicture& picture, std::int32_t& table_row, std::int32_t& mode, std::int32_t& toggle_mode) {
    run_engine(TransferWords{}, picture, table_row, mode, toggle_mode);
}

void KVMSK2(const TransferWords& transfer, const MaskPicture& picture, std::int32_t& table_row, std::int32_t& mode,
            std::int32_t& toggle_mode) {
    run_engine(transfer, picture, table_row, mode, toggle_mode);
}

void Korv01(int help) {
    kvmask& k = kvmask_area();
    wincom& w = wincom_area();
    w.first_row[5] = w.first_column[5] = w.last_row[5] = w.last_column[5] = 0;
    // Positions that no field claims stay 0, which the engine skips. If two fields claim the same
    // position, the later one keeps it.
    k.order_index.fill(0);
    for (int i = 1; i <= std::min(k.fields, kMaskItems); ++i) {
        k.help[i] = help;
        k.active[i] = 1;
        k.shown[i] = 0;
        k.entered[i] = kNotEntered;
        if (k.order[i] >= 1 && k.order[i] <= kMaskItems) k.order_index[k.order[i]] = i;
    }
}

void Korv04() {
    kvmask& k = kvmask_area();
    wincom_area().zoomed = 0;
    // Type 0 marks an unused entry, so fields left from a larger form are not picked up.
    for (int i = std::max(k.fields + 1, 1); i <= kMaskItems; ++i) k.type[i] = 0;
}

// Kind 1 tests a lower limit and kind 2 an upper one; a value equal to the limit passes. Once
// error_field is set, further calls return at once, so the first failing field is kept until the
// caller clears it.
void Korv03(int kind, int first, int last, int& error_field, int level, int field, std::string_view checks,
            const Array1<float, kMaskItems>& limits, std::int32_t mode, int& error_count) {
    const kvmask& k = kvmask_area();
    if (mode != 2 || field < 1 || field > k.fields || error_field != 0 || k.active[field] != 1 || level < 10) return;
    // A minus at the field's place turns its check off; a string too short to reach the field
    // leaves it on.
    if (static_cast<std::size_t>(field) <= checks.size() && checks[static_cast<std::size_t>(field - 1)] == '-') return;
    const int type = base_type(k.type[field]);
    double value = 0.0;
    if (type == 1) value = k.ivalue[field];
    else if (type == 2) value = k.rvalue[field];
    else if (type == 3) value = k.dvalue[field];
    else return;
    const double limit = limits[field];
    const bool error = (kind == 1 && value < limit) || (kind == 2 && value > limit);
    if (!error) return;
    ++error_count;
    // Only the first three errors show a message, but later ones are still counted and reported
    // through error_field.
    if (error_count <= 3) Winerr(first, last);
    error_field = field;
}

}  // namespace orv::bearing
