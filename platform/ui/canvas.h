// Drawing in window pixels, as the old run time's graphics calls did: a current colour,
// a current position, lines with a 16-bit line-style mask, rectangles, ellipses and arcs,
// text in a font chosen by a font-description string, pixel reads, and images of
// rectangles saved and put back.
//
// The screen canvas is owned by the program thread: only the program thread draws on it
// and reads it. It paints into an image under a mutex; the window thread copies the
// changed region out under the same mutex and shows it.
//
// Coordinates are pixels, (0, 0) top left, y downwards; rectangle corners are inclusive
// and may come in any order; drawing outside the canvas is clipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ui {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// One cell of the 80 x 25 text screen as the mask library wrote it: the OEM byte and
// the colour numbers (0-15) of its foreground and background.
struct Cell {
    std::uint8_t ch = ' ';
    std::int8_t fg = 0;
    std::int8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

// The text cells beside the pixels, for dumps and tests. Rows 1-25, columns 1-80.
// The grid (text area in pixels) maps pixels to cells exactly as the screen's cell
// arithmetic does: cell (row, column) starts at left + trunc(W (column - 1) / 80),
// top + trunc(H (row - 1) / 25) and is W div 80 by H div 25 pixels.
class TextShadow {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    void set_grid(int left, int top, int width, int height);
    bool has_grid() const { return width_ > 0 && height_ > 0; }

    Cell cell(int row, int column) const;  // a blank cell outside the screen
    void set(int row, int column, Cell c);
    // Writes the OEM bytes from (row, column) on, cut at column 80.
    void write(int row, int column, std::string_view oem, int fg, int bg);
    // Cells lying wholly inside the pixel rectangle become blanks with background bg.
    void clear_pixels(int x1, int y1, int x2, int y2, int bg);
    void clear(int bg = 0);
    // The cell under a pixel; false outside the grid.
    bool cell_at(int x, int y, int& row, int& column) const;
    // Pixel box of one cell (inclusive), by the grid.
    void cell_box(int row, int column, int& x1, int& y1, int& x2, int& y2) const;
    // One row as UTF-8: the 80 bytes decoded as code page 850, right blanks kept.
    std::string row_utf8(int row) const;
    std::string rows_utf8() const;  // all 25 rows, each ended by '\n'

private:
    friend class Canvas;
    std::array<Cell, rows * columns> cells_{};
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

enum class Fill { Outline, Filled };

// Actions of put_image, with the old run time's numbers.
enum PutAction : int { PUT_OR = 0, PUT_AND = 1, PUT_PRESET = 2, PUT_PSET = 3, PUT_XOR = 4 };

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const;
    int height() const;
    // New size; what fits is kept, the rest is black.
    void resize(int width, int height);

    void set_color(Rgb c);
    Rgb color() const;
    void move_to(int x, int y);
    int x() const;
    int y() const;
    // Line from the current position to (x, y), both ends drawn, no smoothing; the
    // current position moves to (x, y). Set bits of the line style draw, bit 15 first;
    // the pattern runs on over consecutive lines until move_to or set_line_style.
    void line_to(int x, int y);
    void set_line_style(std::uint16_t mask);
    std::uint16_t line_style() const;
    void rectangle(Fill, int x1, int y1, int x2, int y2);
    // The ellipse inscribed in the rectangle.
    void ellipse(Fill, int x1, int y1, int x2, int y2);
    // The arc of that ellipse counter-clockwise from the ray towards (x3, y3) to the ray
    // towards (x4, y4).
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void clear(Rgb c);
    // Lines, rectangles, ellipses and arcs draw only inside this rectangle (corners
    // inclusive, any order) until clip_off; text and set pixels are not clipped.
    void clip_to(int x1, int y1, int x2, int y2);
    void clip_off();

    // Selects a font by description: t'face' the face, hN the cell height and wN the
    // cell width in pixels, f fixed pitch, p proportional, e bold, i italic, u
    // underline, b best fit, v and r accepted. "Terminal" is drawn with DejaVu Sans
    // Mono. Answers 0, or -1 for a description that cannot be read (the font stays).
    int set_font(std::string_view description);
    // Draws the bytes in the current colour with the top-left of the text at the
    // current position, which moves to the end of the text. A face beginning with "T"
    // takes the bytes as code page 850 (OEM, as the Terminal font), any other face as
    // code page 1252 (Windows set). A fixed-pitch font puts every character into a cell
    // of the font's width.
    void text_out(std::string_view bytes);
    int text_width(std::string_view bytes) const;

    // Colour of a pixel; black outside.
    Rgb pixel(int x, int y) const;
    void set_pixel(int x, int y, Rgb c);

    // Images of rectangles: image_size gives the bytes get_image writes into a buffer.
    // Parts of the rectangle outside the canvas are kept black. The image also carries
    // the cells of the text shadow that lie wholly inside it; put_image puts them back
    // moved by the pixel offset in whole cells (truncated toward zero).
    std::size_t image_size(int x1, int y1, int x2, int y2) const;
    bool get_image(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) const;
    // False for a buffer that holds no image.
    bool put_image(int x, int y, std::span<const std::uint8_t> buffer, int action = PUT_PSET);

    TextShadow& shadow();
    const TextShadow& shadow() const;

    // Writes the whole image as PNG; false with a message on standard error on failure.
    bool save_png(const std::string& path) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    friend struct CanvasAccess;
};

// Cuts the segment to the pixels [left, right] x [top, bottom] (half a pixel around
// their centres); false when nothing of it lies inside.
bool clip_line(double& x1, double& y1, double& x2, double& y2, int left, int top, int right, int bottom);

// The canvas shown in the child window. Program thread only.
Canvas& screen();

}  // namespace orv::ui
