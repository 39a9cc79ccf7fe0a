// Direct-screen drawing and the stroke font ZGRA.DAT.
//
// A drawing opened with an empty metafile name (masklib/services/metafile.h) is drawn
// at once: page points are mapped to pixels of the screen box, clipped to it and drawn
// with the current pen, line type and colour slot of the writer state; texts are drawn
// with the stroke font; circles and arcs become polygons.
//
// ZGRA.DAT (current folder, read-only data installed with the programs): an
// unformatted sequential file of three records of 16-bit integers: 255 start indices
// and 255 end indices into record 3 for the character codes 1-255 (OEM), and 1250
// stroke words. A stroke word w is one point of a character's path: pen w / 10000 (1
// draws from the previous point, 0 moves), x = (w / 100) mod 100 - 39, y = w mod 100 - 29,
// in a cell of 60 x 60 units with the origin at (0, 0). The x of a character's last
// word is its advance; an end index below the start index means no strokes.
//
// The installed font is generated (write_zgra) from the public-domain Hershey simplex
// font (a .jhf file read at run time): digits, letters and the signs of labels and
// dimension chains, umlauts composed of the letter and two dots, and the signs the
// font lacks (sz, degree, powers, ...) from a small stroke table compiled into the
// library (data/zgra_strokes.inc). Every glyph is fitted into the cell and ends with a
// pen-up word at x = 60, so every character is one cell wide; the blank is that one
// word, and every code without a glyph of its own draws as the blank.
#pragma once

#include "platform/base/array1.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::mask {

inline constexpr int kStrokeCodes = 255;
inline constexpr int kStrokeWords = 1250;
inline constexpr int kStrokeCell = 60;

struct StrokeFont {
    Array1<std::int16_t, kStrokeCodes> start;
    Array1<std::int16_t, kStrokeCodes> end;
    Array1<std::int16_t, kStrokeWords> words;
    StrokeFont();  // every character without strokes
};

inline int stroke_pen(int w) { return w / 10000; }
inline int stroke_x(int w) { return (w / 100) % 100 - 39; }
inline int stroke_y(int w) { return w % 100 - 29; }
// The word of a point; x in -39..60, y in -29..70.
std::int16_t stroke_word(int pen, int x, int y);

// One glyph of a Hershey font: its left and right bounds and its polylines, in font
// units (x from the glyph's centre line, y downwards).
struct HersheyGlyph {
    int left = 0, right = 0;
    std::vector<std::vector<std::pair<int, int>>> strokes;
};
// The glyphs of a Hershey "JHF" text in the order of the file (a 5-digit number, a
// 3-digit vertex count, the bounds and the vertices as characters offset by 'R',
// " R" lifting the pen; an entry may run on over several lines). A damaged entry throws
// std::runtime_error naming it.
std::vector<HersheyGlyph> parse_jhf(std::string_view text);

// The stroke table of the signs the Hershey font lacks (its format is described at the
// top of data/zgra_strokes.inc).
std::string_view stroke_extras();

// The font of a Hershey simplex text (ASCII 32-126 in order) and a stroke table. A
// damaged font or table, a needed character without strokes, a glyph outside the cell,
// or more words than record 3 holds even with simplified curves throws
// std::runtime_error naming the line or the character.
StrokeFont build_stroke_font(std::string_view jhf_text, std::string_view extras = stroke_extras());
// The same from a Hershey font file; one that cannot be read throws as well.
StrokeFont build_stroke_font_file(const std::string& hershey_path);
// The environment's ORV_HERSHEY_FONT, else /usr/share/hershey-fonts/futural.jhf.
std::string default_hershey_font();

// Generates ZGRA.DAT (a Windows-form name, through the file layer) from a Hershey font
// file: record 3 padded to exactly 1250 words. Throws std::runtime_error on a font error
// (above) or when the file cannot be written.
void write_zgra(const std::string& windows_name, const std::string& hershey_path = default_hershey_font());

// Reads a stroke file on unit ("OLD", unformatted, sequential). 0, or the I/O status of
// the failure (a short file, a record too short); a file whose indices point outside
// record 3 is IOS_BAD_DATA. On a failure font is left without strokes.
int read_zgra(int unit, std::string_view windows_name, StrokeFont& font);

// Shared drawing state.
struct StrokeState {
    // Pixel rectangle: x in units of configuration value 66 (divided by it when drawn).
    float pxmin = 0.0f, pxmax = 0.0f, pymin = 0.0f, pymax = 0.0f;
    float aspect = 1.0f;  // y extent / x extent
    float wx0 = 0.0f, wx1 = 0.0f, wy0 = 0.0f, wy1 = 0.0f;  // page window
    float scale = 0.0f;   // pixels per page unit
    float x = 0.0f, y = 0.0f;  // current point, page units
    float char_width = 1.0f, char_height = 1.0f, char_angle = 0.0f;
    StrokeFont font;
};
StrokeState& stroke_state();

// Pixel of a page point (x in units of configuration value 66).
void to_pixel(float x, float y, float& px, float& py);
// The page window and scale: the window is widened in one direction to the pixel
// aspect. Nothing for a width or height below 0.000001.
void Oscale(float x0, float x1, float y0, float y1);
// Stores the pixel rectangle, clears the current point and window, and loads ZGRA.DAT
// from the current folder on unit 1. A missing, short or damaged file shows one
// message and leaves every character without strokes; the drawing goes on.
void Oinioli(float pxmin, float pxmax, float pymin, float pymax);
void Omove(float x, float y);
void Oimove(float dx, float dy);
void Oplot(float x, float y);
void Oiplot(float dx, float dy);
void Ocsize(float width, float height, float angle);
// n characters of text from the current point; n = -1 one character, clipped per stroke.
void Ocplot(int n, std::string_view text);
// An arc or ellipse (rotation in degrees, angles in radians) from the point the caller
// moved to; one outside the page window that no window edge cuts is not drawn.
void Okreis(float step, float cx, float cy, float ra, float rb, float start, float sweep, float rotation,
            int& drawn);
void Ocircl(float step, float cx, float cy, float ra, float rb, float start, float sweep, float rotation);
// One pixel segment in the colour slot, line type and pen of the writer state.
void Mdrwvec(float x1, float y1, float x2, float y2);
// Clips the segment to the pixel rectangle: result -1 nothing visible, else 1 with the
// end points replaced by the visible part.
void Ochkvec(float& x1, float& y1, float& x2, float& y2, int& result);
// Real roots of a x^2 + b x + c = 0 (threshold 0.01); none := 1 when there is none.
void Ozquad(double a, double b, double c, double& root1, double& root2, int& none);
// The first n points sorted by x.
void Osorpoi(std::span<float> x, std::span<float> y, int n);
// Cuts of the straight line through (x1, y1), (x2, y2) with the ellipse of centre
// (cx, cy), radii ra, rb, turned by rotation degrees: their number (0-2) and points.
int Ozschn2(float x1, float y1, float x2, float y2, float cx, float cy, float ra, float rb, float rotation,
            float xs[2], float ys[2]);

}  // namespace orv::mask
