// The window table, the error and display boxes and the message line of the older
// library, on the text screen of the mask library.
//
// Of the window table only entries 0 (rows from a given row to 24), 5 (the graphics
// window, set by the plot layer) and 8 (the message line) are used; the others stay
// zero, and clearing one of them does nothing.
#pragma once

#include "masklib/services/areas.h"
#include "platform/base/array1.h"

#include <cstdint>
#include <string_view>

namespace orv::bearing {

struct wincom {
    Array1<int, 10, 0> first_row, first_column, last_row, last_column;
    int message_row = 0;     // row of the drawn message box, 0 none
    int message_column = 0;  // set by Locate
    int centred = 0;         // 1: message texts centred in the box
    std::int32_t check_mode = 0;  // 0 off; on: 1 correct, 2 skip, 3 skip all
    std::int32_t zoom_lock = 0;   // 1: no zoom button in the graphics window
    int zoomed = 0;               // the mask engine's zoom state
    int graphics_row = 25;        // the mask engine's row parameter of the graphics window
    int rows = 25, columns = 80;
    int pixel_width = 0, pixel_height = 0;
    // Box of the last Anzeig mode 2 call.
    int box_row = 0, box_column = 0, box_rows = 0, box_width = 0;
};
wincom& wincom_area();

void Winclr(int window, int row);
void Winerr(int first, int last);
// As Winerr; the first "$" of each text line is a placeholder "$(format)" for value.
void Winern(int first, int last, int value);
// As Winern with a real value, written at the "$" itself.
void Winerz(int first, int last, float value);
void Anzeig(int mode, int kind, int t, int first, int last, int ivalue, float rvalue);
// text: up to its end mark.
void Wrtext(int window, std::string_view text);
void Wrtxti(int window, int n);
void Locate(int window, int row, int column);

}  // namespace orv::bearing
