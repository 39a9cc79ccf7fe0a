// The field-table mask engine of the older library: a mask fills the text and field
// tables of kvmask and calls KVMSK2 once per field; the engine draws the title, the
// texts and the fields, offers the zoom of the graphics window, and edits the current
// field through the value editor VARAUS. Beside it the table section of a mask
// (Korvtbi, the row bookkeeping Korv06 and the scrolling of its integer columns
// Korv07) and the setters of the mask data that the mask library's table input reads.
//
// Rows in the tables are mask rows: mask row r is screen row r - 2.
//
// Field types: 1 integer, 2 real, 3 double, 4 text, 5 and 13 choice from a range of
// numbered texts, 6-9 integer, real, double, text shown only, 10 nothing, 11 toggle
// button, 12 chosen text shown, 14 toggle button with the field text. In a mask with a
// table section the types 1-20 are the table's columns, drawn on the current table
// row; a field with its own row there has its type plus 20 (26 is edited as 11,
// 27-30 as 6-9). Types 15-20 are treated as 10.
#pragma once

#include "masklib/services/areas.h"
#include "platform/base/array1.h"

#include <cstdint>
#include <functional>

namespace orv::bearing {

using mask::Chars;

inline constexpr int kMaskItems = 75;
inline constexpr int kTableRows = 30;
inline constexpr int kNotEntered = -99999;

struct kvmask {
    // Text table: a negative row marks a text already drawn; text number 0 draws nothing.
    int texts = 0;
    Array1<int, kMaskItems> text_row, text_column, text_number;
    int title = 0;  // 1: the text with the smallest row is the mask's title

    // Field table.
    int fields = 0;
    Array1<int, kMaskItems> row, column, order, type, help, active, shown, entered, disabled;
    Array1<Chars<80>, kMaskItems> format;
    Array1<float, kMaskItems> rvalue;        // a choice: its range first * 1000 + last
    Array1<std::int32_t, kMaskItems> ivalue;  // a choice: the chosen entry
    Array1<double, kMaskItems> dvalue;
    Array1<Chars<80>, kMaskItems> text;
    Array1<int, kMaskItems> order_index;  // [order number]: the field

    int current = 0;    // current order number; 0 before the first call
    int jump_last = 0;  // 1: the mask goes to its last field
    std::int32_t key = 0;  // the key that ended the edit (field result codes)

    // Engine state between calls.
    Array1<int, kMaskItems> width, box, previous_active;
    Array1<char, kMaskItems> hot;
    Array1<std::int32_t, kMaskItems> previous_i;
    Array1<float, kMaskItems> previous_r;
    Array1<double, kMaskItems> previous_d;
    int last_toggled = 0;
    int remembered_row = 0, remembered_column = 0;
    int pending_row = 0, pending_column = 0;

    // Table section.
    int table_left = 0, table_width = 0, first_data_row = 0, button_row = 0;
    Array1<int, kTableRows> row_marker, row_flag;
};
kvmask& kvmask_area();

// The graphics window's picture, drawn again after a zoom.
using MaskPicture = std::function<void()>;

// The binding of a real field to a load-transfer cell: binding mode 0 none, 1 or 2 for
// Loadmenu, and the cell (i, j, k) whose value Lwvalue gives.
struct TransferWords {
    int binding = 0;
    int i = 0, j = 0, k = 0;
    int spare = 0;
};

// mode: 1 first pass (draw), 2 edit pass. table_row: the screen row of the table row
// edited, 0 none. Result: kvmask key, the field's value, possibly a new current order
// number.
void KVMSK2(const MaskPicture& picture, std::int32_t& table_row, std::int32_t& mode, std::int32_t& toggle_mode);
void KVMSK2(const TransferWords& transfer, const MaskPicture& picture, std::int32_t& table_row, std::int32_t& mode,
            std::int32_t& toggle_mode);

// No graphics window; every field gets the help number, is active, must be drawn and is
// not entered; builds the order index.
void Korv01(int help);
// Before Korv01: no zoom, the slots after the field count typeless.
void Korv04();
// Range check of a field after its edit: kind 1 minimum, 2 maximum against
// limits[field]; an error shows texts first..last at most three times (error_count)
// and sets error_field. checks: one character per field, "-" skips it.
void Korv03(int kind, int first, int last, int& error_field, int level, int field, std::string_view checks,
            const Array1<float, kMaskItems>& limits, std::int32_t mode, int& error_count);

// The value editor: shows (mode 1) or edits (mode 2) field `field` at the screen cell
// with the edit type (the base type). toggles: the number of toggle fields of the mask.
void VARAUS(int field, int row, int column, int type, int toggles, int& state, int& previous_state,
            std::int32_t table_row, std::int32_t& mode, std::int32_t& mode_copy, std::int32_t toggle_mode,
            const TransferWords& transfer);

// The table section of the current mask. insert and delete: -1 no button; on return
// the buttons' columns. button_row and first_data_row: screen rows.
void Korvtbi(int& insert, int& delete_column, int& button_row, int& first_data_row);
// action 1: a row was inserted at `row`; -1: a row was deleted at or after it.
void Korv06(int row, int action);
// Moves the integer display columns of the table by `shift` rows.
void Korv07(int rows_in_use, int header_row, int shift, int current_row);
// Text line n (1-24) and parameter n (1-15) of the mask data the table input reads.
void settxt(int n, std::string_view text);
void setpar(int n, std::int32_t value);

// The first number of a format such as "(F10.2)" or "(I3)"; at least 1.
int format_width(std::string_view format);

}  // namespace orv::bearing
