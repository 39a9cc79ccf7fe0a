// The table section of a mask of the engine: heading, geometry for the mask library's
// table input, the button row, and the bookkeeping of the 30 rows.
#include "bearing/oldlib/engine_parts.h"
#include "bearing/oldlib/kvmask.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orv::bearing {

namespace {

constexpr int kButtonRowSlot = 9;
constexpr int kClearSlot = 2;

// A text of blanks alone passes as a rule too, an empty one does not.
bool rule_line(std::string_view text) {
    return !text.empty() && text.find_first_not_of("- ") == std::string_view::npos;
}

// Looks only for F or E, so "(I3)" passes and "(F10.2)" fails; a format with neither letter, such
// as "(A8)", passes too.
bool integer_format(std::string_view format) {
    return format.find_first_of("FEfe") == std::string_view::npos;
}

}  // namespace

void settxt(int n, std::string_view text) {
    if (n < 1 || n > mask::kMaskLines) return;
    mask::rdmsk_area().line[n].assign(text);
}

void setpar(int n, std::int32_t value) {
    if (n < 1 || n > mask::kMaskParameters) return;
    mask::rdmsk_area().p[n] = value;
}

// Both button arguments are read before they are overwritten: -1 on entry suppresses that button
// and is handed back. The heading is measured first and then published as parameters and text
// lines; its text numbers become 0 so that those texts are not drawn a second time.
void Korvtbi(int& insert, int& delete_column, int& button_row, int& first_data_row) {
    kvmask& k = kvmask_area();
    k.previous_i[1] = 0;
    k.previous_r[1] = 0.0f;
    k.previous_d[1] = 0.0;
    int left = 99, right = 0;
    const bool want_insert = insert != -1, want_delete = delete_column != -1;
    std::array<bool, 26> marked{};

    // Texts already drawn have negative rows, so the sign is dropped first: text rows 6 and -6
    // both give screen row 4.
    auto screen_row = [&](int t) { return std::abs(k.text_row[t]) - 2; };
    for (int t = 1; t <= k.texts; ++t) {
        const int r = screen_row(t);
        if (r >= 1 && r <= 25) marked[static_cast<std::size_t>(r)] = true;
    }
    int last = 0;
    // The heading is the unbroken block of text rows ending at the lowest one. With texts on
    // screen rows 1, 4, 5 and 6, last becomes 6 and first 4, so a title on row 1 stays outside.
    // Without texts both are 0.
    for (int r = 25; r >= 1 && last == 0; --r)
        if (marked[static_cast<std::size_t>(r)]) last = r;
    int first = last;
    while (first > 1 && marked[static_cast<std::size_t>(first - 1)]) --first;

    bool dashes = last > 0;
    for (int t = 1; t <= k.texts && dashes; ++t)
        if (screen_row(t) == last && !rule_line(text_of(k.text_number[t]))) dashes = false;
    if (dashes) {
        for (int t = 1; t <= k.texts; ++t)
            if (screen_row(t) == last) k.text_number[t] = 0;
        --last;
    }

    for (int t = 1; t <= k.texts; ++t) {
        const int r = screen_row(t);
        if (r < first || r > last || k.text_number[t] == 0) continue;
        left = std::min(left, k.text_column[t]);
        right = std::max(right, k.text_column[t] + static_cast<int>(text_of(k.text_number[t]).size()) - 1);
    }
    for (int i = 1; i <= k.fields; ++i) {
        if (k.type[i] == 0 || k.type[i] >= 21) continue;
        left = std::min(left, k.column[i]);
        right = std::max(right, k.column[i] + format_width(k.format[i].view()) - 1);
        // The texts of a choice can reach further right than the format width. The scan stops
        // after 100 entries, so a damaged range cannot keep it running.
        if (k.type[i] == 5 || k.type[i] == 11) {
            int from = 0, to = 0;
            decode_range(k.rvalue[i], from, to);
            for (int n = from; n <= to && n - from < 100; ++n)
                right = std::max(right, k.column[i] + text_length(text_of(n)) + 3);
        }
    }
    if (right < left) left = right = 1;
    // Taken before the margins are added, because the heading lines are cut to this bare width:
    // columns 10 to 40 give 31, then left 8, right 43 and a table width of 36.
    const int measured = right - left + 1;
    left = std::max(left - 2, 1);
    right = std::min(right + 3, 80 - 1);
    const int rows = 25 - last - 5;

    setpar(1, first);
    setpar(2, left);
    setpar(3, last - first + 1);
    setpar(4, right - left + 1);
    setpar(5, rows);
    // The table input reads further parameters (8: no scroll bar) that another mask
    // read before would otherwise leave behind.
    for (int n = 6; n <= mask::kMaskParameters; ++n) setpar(n, 0);

    insert = want_insert ? left + 1 : -1;
    delete_column = want_delete ? left + 1 + 7 : -1;
    // Since rows is 20 - last, this sum is 23 for any heading: last 6 gives 14 rows, first data
    // row 9 and button row 23.
    button_row = last + rows + 3;
    k.table_left = left;
    k.table_width = right - left + 1;
    k.button_row = button_row;

    for (int r = first; r <= last; ++r) {
        std::string line(80, ' ');
        for (int t = 1; t <= k.texts; ++t) {
            if (screen_row(t) != r || k.text_number[t] == 0) continue;
            const std::string text = text_of(k.text_number[t]);
            const auto at = static_cast<std::size_t>(std::clamp(k.text_column[t], 1, 80) - 1);
            line.replace(at, std::min(text.size(), 80 - at), text.substr(0, 80 - at));
            k.text_number[t] = 0;
        }
        const auto from = static_cast<std::size_t>(std::min(left + 2, 80) - 1);
        settxt(r - first + 1, " " + line.substr(from, static_cast<std::size_t>(measured)) + kEndMark);
    }

    mask::Lmfill(button_row, left + 1, 1, right - left - 2, kButtonRowSlot);
    const int height = wincom_area().pixel_height;
    // The division truncates 475 / 50 to 9; the extra 1 makes it 10 for that height.
    const int dy = height / 50 + (height == 475 ? 1 : 0);
    mask::Lmumra(button_row - 1, left, button_row - 1, right - 1, 4, dy + 1, -5, dy + 1, 1, 1);
    if (insert != -1) mask::Lmknop(insert, button_row, 7, " EINFG ", 2, 0);
    if (delete_column != -1) mask::Lmknop(delete_column, button_row, 5, " LOE ", 2, 0);

    k.row_flag.fill(0);
    first_data_row = last + 3;
    k.first_data_row = first_data_row;
}

void Korv06(int row, int action) {
    kvmask& k = kvmask_area();
    if (row < 1 || row > kTableRows) return;
    if (action == -1) {
        k.jump_last = 1;
        // Searched from the bottom, so the lowest row in use is freed, not the deleted one: with
        // rows 1 to 5 in use, deleting row 2 frees row 5.
        for (int r = kTableRows; r >= row; --r) {
            if (k.row_marker[r] != 0) continue;
            k.row_marker[r] = kNotEntered;
            k.row_flag[r] = 0;
            return;
        }
    } else if (action == 1) {
        k.row_marker[row] = 0;
        k.row_flag[row] = 1;
        // The table grows by one, so the first free row below is taken into use as well: with rows
        // 1 to 5 in use, an insert at 3 flags rows 3 and 6. A full table has no such row.
        for (int r = row; r <= kTableRows; ++r) {
            if (k.row_marker[r] != kNotEntered) continue;
            k.row_marker[r] = 0;
            k.row_flag[r] = 1;
            return;
        }
    }
}

void Korv07(int rows_in_use, int header_row, int shift, int current_row) {
    kvmask& k = kvmask_area();
    for (int i = 1; i <= k.fields; ++i) {
        if (k.type[i] < 6 || k.type[i] > 9 || !integer_format(k.format[i].view())) continue;
        const int width = format_width(k.format[i].view());
        if (shift < 0) {
            k.current = 0;
            if (rows_in_use == 1) continue;
        }
        const int rows = 25 - header_row - (shift < 0 ? 4 : 3);
        mask::Lmscro(2, header_row + 1, k.column[i], rows, width, -shift, 0);
        // Blanks what lies below the last row in use. With header_row 8, 10 rows in use and
        // current row 4, seven rows fill screen rows 9 to 15, so b is 16 and rows 16 to 22 are
        // cleared.
        if (shift < 0 && rows_in_use - current_row + 1 < 25 - header_row - 2) {
            const int b = header_row + rows_in_use - current_row + 2;
            if (25 - b - 2 > 0) mask::Lmfill(b, k.column[i], 25 - b - 2, width, kClearSlot);
        }
    }
}

}  // namespace orv::bearing
