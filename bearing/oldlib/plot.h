// The plot layer of the older library. Every primitive either appends 72-character
// plot records to the list file (record switch 2) or draws through the metafile writer
// (masklib/services/metafile.h), on the screen or into a metafile.
//
// Plot records, one "(A72)" line each, the tag in columns 1-6 and its fields after it:
//   "$GRAPH"                              a picture starts
//   "$PLOTA" 2I6        bottom row, left column of the graphics window
//   "$SCALE" 4E15.8     U1, U2, V1, V2
//   "$MOVE " 2E15.8     x, y
//   "$PLOT " 2E15.8,I6  x, y, pen
//   "$PLSS " 2E15.8,2I6 x, y, line style, pen
//   "$PENNR" I6         pen
//   "$TEXT " 2F10.3,7I6 x, y, column, row, position mode, pen, size, angle, length n;
//                       the next line holds the n characters of the text
//   "$TEXTI" 2F10.3,7I6 x, y, column, row, position mode, text number, pen, size, angle
//   "$MTEXT" 5I6        column, row, pen, size, angle
//   "$CIRCL" 3E15.8,3I6 centre x, y, radius, pen, fill colour, fill style
//   "$POINT" 2E15.8,I6  x, y, pen
//   "$MBALK" 2I5,2F12.5,3I5  column, row, scale value, bar length, unit text, caption text, pen
//   "$MSTAB" 4E15.8     x1, x2, y1, y2 as given
//   "$POLYF" 4I6        n, outline pen, fill colour, fill style; then n lines "(2E15.8)"
//   "$PLOTE"                              the picture ends
// Position mode 1: pixel offsets from the graphics window's top-left corner (on a
// 640 x 350 page, see Grapix); mode 2: user coordinates. Angle code 2, 3, 4: 90, 180,
// 270 degrees; any other 0.
#pragma once

#include "masklib/services/areas.h"
#include "platform/base/array1.h"

#include <string_view>

namespace orv::bearing {

inline constexpr int kPlotPoints = 100;
inline constexpr int kRecordMode = 2;

struct gracom {
    int record_switch = 0;  // 2: plot records into the list file
    int list_unit = 0;
    int output_mode = 0;    // 0 input masks, 3 listing run
    int screen_width = 0, screen_height = 0;  // pixels
    int rows = 25, columns = 80;
    int x0 = 0, y0 = 0, w = 0, h = 0;  // graphics window, pixels
    float u1 = 0.0f, u2 = 1.0f, v1 = 0.0f, v2 = 1.0f;  // plot scale
    float x = 0.0f, y = 0.0f;                          // current point
    Array1<float, kPlotPoints> px, py;                  // plot point list
    float screen_aspect_width = 18.0f, screen_aspect_height = 13.7f;
    float listing_aspect_width = 21.5f, listing_aspect_height = 12.9f;
    int graphics_column = 0;
    int selected_boundary = -1;
    Array1<int, 8> colours;
    int clear_slot = 9;
    int pictures = 0;
    int number = 0;  // shown by Gramtx; nothing sets it
    mask::Chars<80> line;
};
gracom& gracom_area();

void Grawin(int row, int column);
void Grawou(int path_length, std::string_view path, int unit, int row, int column);
void Grascl(float u1, float u2, float v1, float v2);
void Gramov(float x, float y);
void Graplt(float x, float y, int pen);
void Grapss(float x, float y, int style, int pen);
void Grapen(int pen);
// text: up to its end mark (Strlen).
void Gratxt(int column, int row, float x, float y, int mode, std::string_view text, int pen, int size, int angle);
void Gratxi(int column, int row, float x, float y, int mode, int number, int pen, int size, int angle);
void Gramtx(int column, int row, int pen, int size, int angle);
void Gracrc(float cx, float cy, float radius, int pen, int fill_colour, int fill_style);
void Grapst(float x, float y, int pen);
void Grablk(int column, int row, float value, float length, int unit_text, int caption_text, int pen);
void Gramst(float& x1, float& x2, float& y1, float& y2);
// The points are px, py of the plot state.
void Grapfl(int n, int outline_pen, int fill_colour, int fill_style);
void Graclo(int wait, int spare);

int Grapix(float x);
int Grapiy(float y);
float Grafbx(float x);
float Grafby(float y);
float Grafix(float px);
float Grafiy(float py);
int Grafnx(float x);

// The older library's fill-colour hook: writes nothing.
void MSETFA(int colour);
// A dot at the page point: record 11, or on the screen Odot.
void Mdot(float x, float y);
void Odot(float x, float y);
void Msdot(int px, int py, int colour);

}  // namespace orv::bearing
