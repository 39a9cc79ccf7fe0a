// The graphics metafile writer. A drawing is a text file: "ANFANG METAFILE", the
// page origin as a real line "0 0", then records of a code line ("(I2)", code 140
// "(I4)") and one data line, in page units of a 240 x 180 page with y upwards.
//
// Real lines: up to 10 values written with "(10G15.7)" and compacted: every value
// without its leading blanks, one blank between values, a zero as "0", a fixed-form
// value without its trailing zeros ("2.", "1.5"), an exponent form as written.
//
// Records: 1 page size (2 reals), 2 window (x min, x max, y min, y max), 4 move,
// 5 incremental draw, 6 draw, 7 incremental move (2 reals each), 8 text (count line
// "(I2)", then the text line), 9 character size (width, height, angle in radians),
// 13 pen and 14 line type ("(I2)", only on a change), 15 circle or arc (step in
// degrees, centre x, y, radii a, b, start and sweep in radians, rotation in degrees),
// 91 character-size mode ("(I2)"), 140 colour ("(I4)").
//
// A drawing opened with an empty name is drawn at once on the screen with the stroke
// font (masklib/screen/stroke.h) instead of being written.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orv::mask {

// Writer state.
struct metcom {
    int unit = 0;
    // The pen and line type of the last drawing of the run: a later drawing writes
    // records 13 and 14 only when they change. 0 before the first drawing.
    int pen = 0;
    int line_type = 0;
    float rotation = 0.0f;  // radians; every point and increment is turned by it
    float size_unit = 1.0f;
    float char_width = 1.0f;
    float char_height = 1.0f;
    float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;  // window, page units
    int direct = 0;   // 1: drawn on the screen
    int colour = 15;  // colour slot of direct drawing
};
metcom& metcom_area();

// Opens a drawing on unit: the first n characters of name are the metafile (empty:
// drawn on the screen). The margins are rows and columns of the picture grid
// (configuration values 10 and 11); with a file they also become the picture window
// of BCONF (values 6-9), which is written back for the viewer.
void Metini(int unit, std::string_view name, int n, float left, float right, float bottom, float top);
void Metend();

void Mmove(float x, float y);    // record 4
void Mplot(float x, float y);    // record 6
void Mimove(float dx, float dy); // record 7
void Miplot(float dx, float dy); // record 5
// Move to point 1, draw to points 2 to n (x[0], y[0] is point 1).
void Mline(std::span<const float> x, std::span<const float> y, int n);
// The rectangle from (x, y), width by height, turned by angle about (x, y).
void Mbox(float x, float y, float width, float height, float angle);
void Mscale(float xmin, float xmax, float ymin, float ymax);  // record 2
// Size unit: mode 1 max(window width, height) / 25.4, mode 0 1; 2.6 on the screen.
void Mcmasz(int mode);
void Mcsize(float width, float height, float angle);  // record 9, sizes times the size unit
void Mpen(int n);
void Mltype(int n);
void Msetfa(int n);  // record 140
void Msetco(int n);  // colour slot of direct drawing
void Mcirc(float step, float cx, float cy, float ra, float rb, float start, float sweep, float rotation);
// Text record: n characters of text, or with a format (its first format_length
// characters) the number written by it (rounded to an integer first for an "I" format).
// Nothing for n <= 0; a blank text without a format is not written.
void Mcplot(std::string_view text, int n, float number, std::string_view format, int format_length);
// A chain of n dimension lengths from (x, y) along the angle: lines, ticks, dots, and
// with numbers != 0 the texts of length x scale by kind (3 "(F20.3)" without trailing
// zeros, 2 "(F20.1)", 1 "(F20.3)" with a non-zero third decimal raised, other
// "(F19.2)"); an offset != 0 with n > 1 adds the overall dimension at y + offset.
void Mmasli(std::span<const float> lengths, int n, float x, float y, float angle, float scale, int numbers,
            int kind, float offset);

// Writes one real line of the first n values (at most 10). Later programs replace it
// (the frame joint drawing makes it a no-op): every real line of the writer goes
// through the hook when one is set.
void Mcreal(int n, std::span<const float> values);
using McrealHook = std::function<void(int n, std::span<const float> values)>;
void set_mcreal_hook(McrealHook hook);  // empty restores the writer's own
// The writer's own Mcreal, for a hook that adds to it.
void write_real_line(int n, std::span<const float> values);
// The compacted real line of the first n values (at most 10), as Mcreal writes it.
std::string real_line(int n, std::span<const float> values);

// The point turned back by angle: x cos a + y sin a, y cos a - x sin a.
void Mtrwin(float x, float y, float& xo, float& yo, float angle);
int Irr(int i, int j);

}  // namespace orv::mask
