/*
 * Draws the message line, the error boxes and the result displays in character cells, and clears
 * or frames the windows. The routines share wincom: Locate sets the column that Wrtext and Wrtxti
 * write at, message_row records whether the message box is drawn, and Winclr for window 8 resets
 * it. The error routines all pass through error_box, which waits for the user and in check mode
 * leaves the chosen button in check_mode. Anzeig builds a display in steps, so its list mode has
 * to come before the modes that put values beside the list.
 */
#include "bearing/oldlib/window.h"

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/progress.h"
#include "masklib/screen/screen.h"
#include "masklib/services/metafile.h"
#include "platform/io/format.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orv::bearing {

namespace {

bool hqcx() { return txtkorv_area().letters.view() == "hqcx"; }

// Winclr and message_text both take the row from here, so that the line cleared is the line
// written. With 25 rows it is 12, or 23 for "hqcx" in output mode 0.
int message_box_row() {
    const wincom& w = wincom_area();
    return gracom_area().output_mode == 0 && hqcx() ? w.rows - 2 : w.rows / 2;
}

int trimmed(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
}

// The frame lines one step (dx, dy) outside the cells from (row, column), rows x
// width: left and top edges in one slot, right and bottom edges in the other.
void frame_edges(int row, int column, int rows, int width, int dx, int dy, int slot_left_top,
                 int slot_right_bottom) {
    const auto& m = mask::maske_area().w;
    // Lmumra measures from the middle of a cell's upper half.
    const int hw = (m[mask::MK_XMAX] + 1) / 160;
    // Half the height of a cell in 25 rows, less one: a largest y of 479 gives 480 / 25 = 19, then
    // 9, then 8.
    const int hh = (m[mask::MK_YMAX] + 1) / 25 / 2 - 1;
    const int r2 = row + rows, c2 = column + width;
    const int left = -dx - hw, right = dx - hw, top = -dy - hh, bottom = dy - hh;
    mask::Lmumra(row, column, r2, column, left, top, left, bottom, slot_left_top, 1);
    mask::Lmumra(row, column, row, c2, left, top, right, top, slot_left_top, 1);
    mask::Lmumra(row, c2, r2, c2, right, top, right, bottom, slot_right_bottom, 1);
    mask::Lmumra(r2, column, r2, c2, left, bottom, right, bottom, slot_right_bottom, 1);
}

using Shown = std::function<std::string(std::string line)>;

// The value written by the format into a 10-character field, without its blanks.
std::string formatted(std::string_view fmt, const io::OutItem& value) {
    std::array<char, 10> field{};
    field.fill(' ');
    if (io::write_internal(std::span<char>(field), fmt, {value}) != 0) field.fill('*');
    std::string s;
    for (char c : field)
        if (c != ' ') s += c;
    // Dropping the blanks makes the value start exactly at the chosen column, however wide the
    // format is.
    return s;
}

// The first "$(format)" of the line: blanked, and the value written from `offset`
// columns after the "$".
std::string insert_value(std::string line, const io::OutItem& value, int offset) {
    // In "Lage $(I3) fehlt" the "$" is at index 5 and the format is "(I3)". The whole placeholder
    // is blanked, and the value 7 with offset 1 is put at index 6. A line without "$" comes back
    // unchanged, and digits that would pass the end of the line are dropped.
    const auto dollar = line.find('$');
    if (dollar == std::string::npos) return line;
    line[dollar] = ' ';
    const auto close = line.find(')', dollar + 1);
    const std::size_t end = close == std::string::npos ? line.size() : close + 1;
    const std::string fmt = line.substr(dollar + 1, end - dollar - 1);
    std::fill(line.begin() + static_cast<long>(dollar + 1), line.begin() + static_cast<long>(end), ' ');
    const std::string digits = formatted(fmt, value);
    const std::size_t at = dollar + static_cast<std::size_t>(offset);
    for (std::size_t k = 0; k < digits.size() && at + k < line.size(); ++k) line[at + k] = digits[k];
    return line;
}

// The error box of texts first..last; shown() turns a text into the line written.
void error_box(int first, int last, bool measure_all, bool redraw_frame, const Shown& shown) {
    wincom& w = wincom_area();
    const txtkorv& tk = txtkorv_area();
    std::vector<std::string> lines;
    int width = 0;
    // With first 0 and no measuring the box has no texts and consists of the key prompt alone.
    if (first > 0 || measure_all) {
        for (int k = first; k <= last; ++k) {
            std::string t = text_of(k);
            if (shown) t = shown(t);
            width = std::max(width, trimmed(t) + 2);
            lines.push_back(t);
        }
    }
    mask::Belmsk(1);
    mask::Lmpaco(0);

    const int n = last - first + 1;
    // The texts end at row 20 and the box at row 23, whatever their number: three texts start the
    // box at row 17 with 7 rows. Row 22 stays free for the prompt or the buttons.
    int row = 20 - n, rows = n + 4, column = 2 + (w.columns - width) / 2;
    if (first == 0) {
        row = 24;
        rows = 1;
        column = 27;
        width = 26;
    }
    const bool check = w.check_mode != 0;
    // The added row goes on top, so the lower edge stays at row 23. Column 16 and width 52 are the
    // least that encloses the three buttons, the last of which ends at column 65.
    if (check) {
        row -= 1;
        rows += 1;
        column = std::min(column, 16);
        width = std::max(width, 52);
    }
    auto& m = mask::maske_area().w;
    // Entry 18 takes the value of entry 19 while the box is up and is restored at the end. A
    // return in between would leave the changed value for later drawing, such as the message line.
    const std::int32_t slot18 = m[18];
    m[18] = m[19];
    mask::Lmphel(row, column, rows, width, 0);
    for (std::size_t k = 0; k < lines.size(); ++k)
        mask::Lmprin(17, 19, column + 1, row + 1 + static_cast<int>(k), static_cast<int>(lines[k].size()), lines[k], 3);
    if (redraw_frame) mask::Lmphel(row, column, rows, width, 1);

    if (check) {
        mask::Lmprin(17, 19, 17, 22, 6, "FEHLER", 3);
        struct Button {
            int column;
            std::string_view text;
            int hot;
        };
        const std::array<Button, 3> buttons{{{24, tk.correct.view(), 2}, {38, tk.skip.view(), 3},
                                             {50, tk.skip_all.view(), 2}}};
        std::array<int, 3> selected{1, 0, 0};
        std::int32_t pass = 1;
        // Each round draws the three buttons and then polls them. A newly chosen button starts
        // another round at once, so that all three show the new selection. A hit on the button
        // already selected goes on to the key test.
        for (bool done = false; !done;) {
            for (std::size_t k = 0; k < 3; ++k)
                mask::Lmknop(buttons[k].column, 22, static_cast<int>(buttons[k].text.size()), buttons[k].text,
                             buttons[k].hot, selected[k]);
            bool again = false;
            for (std::size_t k = 0; k < 3 && !again; ++k) {
                std::int32_t result = 0, hit = 0;
                mask::Lmtein(buttons[k].column, 22, static_cast<int>(buttons[k].text.size()), buttons[k].text,
                             buttons[k].hot, result, pass, 1, hit);
                if (hit == 0) continue;
                const bool was = selected[k] != 0;
                selected = {0, 0, 0};
                selected[k] = 1;
                // Button order is the meaning of check_mode: 1 correct, 2 skip, 3 skip all.
                w.check_mode = static_cast<std::int32_t>(k + 1);
                again = !was;
            }
            if (again) continue;
            std::int32_t key = 0;
            // Kept because Endc takes pass by reference and may change it, while the test below
            // needs the value the round was run with.
            const std::int32_t before = pass;
            mask::Endc(pass, key);
            // Key 3 acts as the third button and ends the loop; 1 and 4 end it with the current
            // selection. Keys 2 and 5 go round again, and any other key ends it only from the
            // second pass on.
            if (key == 3) w.check_mode = 3;
            if (key == 1 || key == 3 || key == 4) done = true;
            else if (key == 2 || key == 5) continue;
            else if (before >= 2) done = true;
        }
    } else {
        mask::Lmprin(17, 19, 29, first == 0 ? 24 : 22, 22, "Weiter mit einer Taste", 3);
        // Without texts the frame is drawn again here, after the prompt has been written into the
        // box's only row.
        if (first == 0) mask::Lmphel(row, column, rows, width, 1);
        mask::Lmtama();
    }
    mask::Lmpaco(1);
    m[18] = slot18;
}

void message_text(int window, std::string_view text, int length) {
    // Anything but window 8 and any length outside 1 to 80 is dropped without output.
    if (length <= 0 || length > 80 || window != 8) return;
    wincom& w = wincom_area();
    // While a progress title is set the text belongs to the batch progress window.
    const txtkorv& t = txtkorv_area();
    if (!t.progress_title.is_blank()) {
        mask::Berwi0(t.progress_title.view(), text.substr(0, std::min<std::size_t>(text.size(), 25)));
        return;
    }
    const int row = message_box_row();
    const int column = w.columns / 4 - 4;
    const int width = w.columns / 2 + 9;
    // The box is drawn only for the first message; until Winclr resets message_row, later ones are
    // written into it as it stands.
    if (w.message_row == 0) {
        mask::Lmphel(row, column, 1, width, 0);
        w.message_row = row;
    }
    // With 80 columns the width is 49: a centred text of 20 characters gets (49 - 20) / 2 = 14,
    // and a message column of 17 puts it at column 27.
    const int at = w.centred == 1 ? (width - length) / 2 + w.message_column - 4 : w.message_column;
    mask::Lmprin(17, 18, at, row, length, text, 3);
    mask::Lmphel(row, column, 1, width, 1);
}

std::string value_text(std::string_view fmt, const io::OutItem& value) {
    std::string s;
    io::write_internal(s, fmt, {value});
    return s;
}

}  // namespace

wincom& wincom_area() {
    static wincom w;
    return w;
}

void Winclr(int n, int row) {
    wincom& w = wincom_area();
    const gracom& g = gracom_area();
    if (n != 0 && n != 5 && n != 8) return;
    int r1 = w.first_row[n], c1 = w.first_column[n];
    int rows = w.last_row[n] - r1 + 1, width = w.last_column[n] - c1;
    if (n == 0) {
        // Row 4 clears the whole screen instead of a part of it; other rows clear from there down
        // to row 24.
        if (row == 4) {
            mask::Eas();
            return;
        }
        r1 = row;
        rows = 25 - row;
        c1 = 1;
        width = 79;
    } else if (n == 8) {
        r1 = message_box_row();
        c1 = w.columns / 4 - 4;
        rows = 1;
        width = w.columns / 2 + 8;
        // Reset before the progress window can return, so the next ordinary message draws its box
        // again.
        w.message_row = 0;
        // The batch progress window takes the message line while a title is set.
        if (const txtkorv& t = txtkorv_area(); !t.progress_title.is_blank()) {
            mask::Berwin(t.progress_title.view(), std::string(25, ' '));
            return;
        }
    }
    const int slot = g.output_mode == 0 ? g.clear_slot : 2;
    if (g.output_mode == 0) {
        mask::Lmfill(r1, c1, rows, width, slot);
        if (n == 5) {
            // The distance of the frame from the cells follows the screen size: 640 by 480 pixels
            // give 4 and 9, a height of 475 gives 9 + 1 = 10. The second frame lies one pixel
            // further in.
            const int dx = w.pixel_width / 160;
            const int dy = w.pixel_height / 50 + (w.pixel_height == 475 ? 1 : 0);
            frame_edges(r1, c1, rows, width, dx, dy, 9, 10);
            frame_edges(r1, c1, rows, width, dx - 1, dy - 1, 11, 8);
            // A zoomed window gets the pressed " > " button. Otherwise " < " appears only while
            // the graphics start above row 25.
            if (w.zoom_lock == 0) {
                const int column = w.columns - 3;
                if (w.zoomed != 0)
                    mask::Lmknop(column, 2, 3, " > ", 2, 1);
                else if (w.graphics_row < 25)
                    mask::Lmknop(column, 2, 3, " < ", 2, 0);
            }
        }
    }
    // Outside output mode 0 the window is not cleared but framed in metafile units, and not at all
    // while recording. The box runs from 1.0 above ymin to 0.1 below ymax.
    if (n == 5 && g.record_switch != kRecordMode && g.output_mode != 0) {
        mask::Msetco(1);
        if (g.output_mode == 3) MSETFA(0);
        const mask::metcom& m = mask::metcom_area();
        mask::Mbox(m.xmin, m.ymin + 1.0f, m.xmax - m.xmin, m.ymax - m.ymin - 1.1f, 0.0f);
    }
}

void Winerr(int first, int last) { error_box(first, last, false, true, {}); }

void Winern(int first, int last, int value) {
    const std::int32_t v = value;
    // Offset 1 leaves the column of the "$" blank in front of the number, whereas Winerz writes
    // over it. Capturing v by reference is sound because error_box has finished before this
    // function returns.
    error_box(first, last, true, false, [&](std::string line) { return insert_value(std::move(line), v, 1); });
}

void Winerz(int first, int last, float value) {
    error_box(first, last, true, false, [&](std::string line) { return insert_value(std::move(line), value, 0); });
}

// Modes 1 and 2 start a display with a title line or a list, 3 and 4 write a value beside a list,
// and 5 and 6 write a text with its value. Modes 3 and 6 use ivalue, the others rvalue. kind 1 is
// the centred form.
void Anzeig(int mode, int kind, int t, int first, int last, int ivalue, float rvalue) {
    wincom& w = wincom_area();
    auto put = [](int column, int row, const std::string& s) {
        mask::Lmprin(17, 18, column, row, static_cast<int>(s.size()), s, 3);
    };
    const std::int32_t iv = ivalue;
    const bool integer = mode == 3 || mode == 6;
    const std::string value = integer ? value_text("(I5)", iv) : value_text("(F5.2)", rvalue);
    switch (mode) {
        case 1:
            mask::Eas();
            Winclr(8, 0);
            if (kind == 1) {
                const int length = static_cast<int>(text_of(t).size());
                Locate(8, 1, (40 - length) / 2);
                Wrtxti(8, t);
            }
            return;
        case 2: {
            mask::Eas();
            const int n = last - first + 1;
            if (kind == 1) {
                w.box_row = 11 - n / 2;
                w.box_rows = n + 2;
                w.box_column = 20;
                w.box_width = 40;
                mask::Lmphel(w.box_row, w.box_column, w.box_rows, w.box_width, 0);
                for (int k = 1; k <= n; ++k) put(23, w.box_row + k, text_of(first + k - 1));
            } else {
                // Two columns, the left one taking the odd text. For 7 texts b is 4: the box
                // starts at row 18, texts 1 to 4 stand in rows 19 to 22, and 5 to 7 in rows 19 to
                // 21 at column 41.
                const int b = (n + 1) / 2;
                w.box_row = 22 - b;
                w.box_rows = b + 2;
                w.box_column = 2;
                w.box_width = 78;
                mask::Lmphel(w.box_row, w.box_column, w.box_rows, w.box_width, 0);
                for (int k = 1; k <= n; ++k) {
                    if (k <= b)
                        put(5, 22 - b + k, text_of(first + k - 1));
                    else
                        put(41, 22 - 2 * b + k, text_of(first + k - 1));
                }
            }
            return;
        }
        case 3:
        case 4:
            if (kind == 1) {
                put(w.box_column + 32, 12, value);
            } else {
                // Here first is the number of listed texts and last the one the value belongs to.
                // The rows must follow the same sums as the list in mode 2: of 7 texts, number 5
                // gets row 19.
                const int b = (first + 1) / 2, k = last;
                if (k <= b)
                    put(33, 22 - b + k, value);
                else
                    put(72, 22 - 2 * b + k, value);
            }
            return;
        case 5:
        case 6: {
            const std::string text = text_of(t);
            const int length = static_cast<int>(text.size());
            if (kind == 1) {
                mask::Eas();
                Winclr(8, 0);
                // 35 is the 40 columns of the title form less the 5 characters of the value, so
                // text and value are centred together.
                Locate(8, 1, (35 - length) / 2);
                const std::string line = text + value;
                message_text(8, line, static_cast<int>(line.size()));
            } else {
                const int start = (73 - length) / 2;
                mask::Lmphel(23, start - 1, 1, length + 9, 0);
                put(start, 23, text + " " + value);
            }
            return;
        }
        default:
            return;
    }
}

// The text needs an end mark within its first 81 characters. Without one Strlen gives 255, which
// message_text drops as too long.
void Wrtext(int window, std::string_view text) { message_text(window, text, Strlen(text)); }

// An unknown number comes back from Extkorv with length 0, so nothing is written.
void Wrtxti(int window, int n) {
    Chars<80> text;
    int length = 0;
    Extkorv(n, text, length);
    message_text(window, text.view(), length);
}

void Locate(int window, int, int column) {
    wincom& w = wincom_area();
    // The row argument is ignored, as the message line has a fixed row. With 80 columns, column 10
    // becomes 20 + 10 - 4 = 26.
    if (window == 8) w.message_column = w.columns / 4 + column - 4;
}

}  // namespace orv::bearing
