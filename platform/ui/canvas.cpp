/*
 * Draws into an in-memory 32-bit picture and keeps beside it a grid of text cells that records
 * which characters stand where. Drawing calls take the canvas mutex, change pixels and then report
 * the touched rectangle to Impl::touch, which widens the dirty area and runs the change callback
 * under that same lock. Lines, rectangles, ellipses and arcs stay inside the clip rectangle, while
 * text, single pixels and images do not heed it. The pen position and the dash phase carry over
 * from one line to the next. Saving and restoring an image moves both the pixels and the text
 * cells that lie wholly inside it, whereas drawing text changes pixels alone.
 */
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/ui/qt_internal.h"
#include "platform/win/charset.h"

namespace orv::ui {

namespace {

// What the OEM screen font shows for the control codes.
constexpr char32_t kOemControls[32] = {
    U' ',    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►',    U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// Codes 0 to 31 and 127 have pictures in the OEM font, so they must be caught before the general
// table: byte 3 gives a heart, byte 127 a house.
char32_t oem_glyph(unsigned char c) {
    if (c < 32) return kOemControls[c];
    if (c == 127) return U'⌂';
    return orv::win::oem_to_unicode(c);
}

// Each part is cut to its low 8 bits, so 256 becomes 0 and does not saturate; qRgb sets the alpha
// to 255.
QRgb to_qrgb(Rgb c) { return qRgb(c.r & 0xFF, c.g & 0xFF, c.b & 0xFF); }

// The corners may come in any order and both belong to the result: (5, 5)-(5, 5) is one pixel, (0,
// 0)-(9, 9) is 10 by 10.
QRect rect_of(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

// Image buffer: a header of six 32-bit words, the pixels, then the carried cells.
constexpr std::uint32_t kImageMagic = 0x4956524F;  // "ORVI"
// In order: magic, left, top, width, height, number of cells.
constexpr std::size_t kHeader = 6 * 4;
// Row, column, character, foreground and background take five bytes; three zero bytes pad the
// rest.
constexpr std::size_t kCellBytes = 8;

// memcpy allows any alignment of the caller's buffer. The words are in the machine's own byte
// order.
void put32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
std::uint32_t get32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace


// ---------------------------------------------------------------- TextShadow

void TextShadow::set_grid(int left, int top, int width, int height) {
    // Only the geometry changes; the characters already in the cells stay.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// Rows and columns count from 1. A place outside the grid answers a default cell, and set()
// ignores it likewise, so callers need not check.
Cell TextShadow::cell(int row, int column) const {
    if (row < 1 || row > rows || column < 1 || column > columns) return Cell{};
    return cells_[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
}

void TextShadow::set(int row, int column, Cell c) {
    if (row < 1 || row > rows || column < 1 || column > columns) return;
    cells_[static_cast<std::size_t>((row - 1) * columns + (column - 1))] = c;
}

// Text is cut at the right edge and does not wrap. Columns below 1 are dropped by set(), so a text
// written at column -1 shows from its third byte.
void TextShadow::write(int row, int column, std::string_view oem, int fg, int bg) {
    for (std::size_t i = 0; i < oem.size(); ++i) {
        int col = column + static_cast<int>(i);
        if (col > columns) break;
        set(row, col, Cell{static_cast<std::uint8_t>(oem[i]), static_cast<std::int8_t>(fg), static_cast<std::int8_t>(bg)});
    }
}

// When the size is no multiple of the cell count, the boxes leave gaps. At width 650, column 8
// covers 56 to 63 and column 9 starts at 65, so pixel 64 is in neither.
void TextShadow::cell_box(int row, int column, int& x1, int& y1, int& x2, int& y2) const {
    // The screen's own cell arithmetic, in single precision.
    float fx1 = static_cast<float>(width_) * static_cast<float>(column - 1) / 80.0f;
    // The cell width is divided as integers before the conversion; dividing as floats would give
    // other right edges.
    float fx2 = static_cast<float>(width_ / 80) + fx1 - 1.0f;
    float fy1 = static_cast<float>(height_) * static_cast<float>(row - 1) / 25.0f;
    float fy2 = static_cast<float>(height_ / 25) + fy1 - 1.0f;
    x1 = left_ + static_cast<int>(fx1);
    x2 = left_ + static_cast<int>(fx2);
    y1 = top_ + static_cast<int>(fy1);
    y2 = top_ + static_cast<int>(fy2);
}

// Only cells lying wholly inside the rectangle are blanked; one that is partly covered keeps its
// character. The foreground colour stays as it was.
void TextShadow::clear_pixels(int x1, int y1, int x2, int y2, int bg) {
    if (!has_grid()) return;
    QRect r = rect_of(x1, y1, x2, y2);
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= columns; ++col) {
            int a, b, c, d;
            cell_box(row, col, a, b, c, d);
            if (a >= r.left() && c <= r.right() && b >= r.top() && d <= r.bottom()) {
                Cell& cl = cells_[static_cast<std::size_t>((row - 1) * columns + (col - 1))];
                cl.ch = ' ';
                cl.bg = static_cast<std::int8_t>(bg);
            }
        }
    }
}

void TextShadow::clear(int bg) {
    cells_.fill(Cell{' ', 0, static_cast<std::int8_t>(bg)});
}

// row and column are set only on success. The test against left_ and top_ comes first because
// integer division truncates toward zero: an offset of -3 would otherwise count as column 1. With
// 80 columns over 640 pixels, offset 15 gives 15 * 80 / 640 + 1 = 2.
bool TextShadow::cell_at(int x, int y, int& row, int& column) const {
    if (!has_grid() || x < left_ || y < top_) return false;
    int c = (x - left_) * columns / width_ + 1;
    int r = (y - top_) * rows / height_ + 1;
    if (c > columns || r > rows) return false;
    row = r;
    column = c;
    return true;
}

// One character per cell, trailing blanks included; the length in bytes varies, as the OEM glyphs
// may take several bytes in UTF-8.
std::string TextShadow::row_utf8(int row) const {
    std::u32string u;
    for (int col = 1; col <= columns; ++col) u.push_back(oem_glyph(cell(row, col).ch));
    return u32_to_utf8(u);
}

std::string TextShadow::rows_utf8() const {
    std::string out;
    for (int row = 1; row <= rows; ++row) {
        out += row_utf8(row);
        out += '\n';
    }
    return out;
}

// ---------------------------------------------------------------- Canvas

void Canvas::Impl::touch(const QRect& r) {
    // The caller holds the canvas mutex, so on_change runs under it and must not wait on another
    // thread that needs the canvas. A change wholly outside the picture is not reported.
    QRect c = r & img.rect();
    if (c.isEmpty()) return;
    dirty |= c;
    if (on_change) on_change();
}

// The way in for code that needs Impl itself. A const canvas still yields a changeable Impl,
// because constness stops at the pointer.
struct CanvasAccess {
    static Canvas::Impl& get(const Canvas& c) { return *c.impl_; }
};

Canvas::Impl& canvas_impl(Canvas& c) { return CanvasAccess::get(c); }

Canvas::Canvas(int width, int height) : impl_(std::make_unique<Impl>()) {
    // At least one pixel each way, so the image is never null. With this format a scan line is an
    // array of QRgb, which the casts in the pixel code rely on.
    impl_->img = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    impl_->img.fill(qRgb(0, 0, 0));
}

Canvas::~Canvas() = default;

int Canvas::width() const {
    std::lock_guard g(impl_->m);
    return impl_->img.width();
}

int Canvas::height() const {
    std::lock_guard g(impl_->m);
    return impl_->img.height();
}

void Canvas::resize(int width, int height) {
    std::lock_guard g(impl_->m);
    // The old picture stays at the top left, new area is black, and what no longer fits is lost.
    // Pen, clip and text grid are left alone.
    QImage n(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    n.fill(qRgb(0, 0, 0));
    {
        // The inner block ends the painter before the image is copied; Qt makes a full copy of an
        // image that is still being painted on.
        QPainter p(&n);
        p.drawImage(0, 0, impl_->img);
    }
    impl_->img = n;
    // The old dirty area was measured on the old size, so it is dropped and the whole new picture
    // reported.
    impl_->dirty = QRect();
    impl_->touch(impl_->img.rect());
}

void Canvas::set_color(Rgb c) {
    std::lock_guard g(impl_->m);
    impl_->color = c;
}

Rgb Canvas::color() const {
    std::lock_guard g(impl_->m);
    return impl_->color;
}

void Canvas::move_to(int x, int y) {
    std::lock_guard g(impl_->m);
    impl_->cx = x;
    impl_->cy = y;
    // A move starts the dash pattern afresh; line_to does not, so a pattern runs on around the
    // corners of a polyline.
    impl_->phase = 0;
}

int Canvas::x() const {
    std::lock_guard g(impl_->m);
    return impl_->cx;
}

int Canvas::y() const {
    std::lock_guard g(impl_->m);
    return impl_->cy;
}

// One bit per pixel, the highest first, repeating after 16: 0xF0F0 draws four pixels and skips
// four. Skipped pixels keep what was there.
void Canvas::set_line_style(std::uint16_t mask) {
    std::lock_guard g(impl_->m);
    impl_->style = mask;
    impl_->phase = 0;
}

std::uint16_t Canvas::line_style() const {
    std::lock_guard g(impl_->m);
    return impl_->style;
}

namespace {

// Bounded by the picture alone, unlike plot_in, which heeds the clip rectangle.
void plot(QImage& img, int x, int y, QRgb c) {
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        reinterpret_cast<QRgb*>(img.scanLine(y))[x] = c;
}

// Where lines, rectangles, ellipses and arcs may draw: the canvas, within the clip
// rectangle when one is set.
QRect drawable(const Canvas::Impl& d) { return d.clipped ? d.clip & d.img.rect() : d.img.rect(); }

// b must lie within the picture, as drawable() ensures; there is no other check before the memory
// is written.
void plot_in(Canvas::Impl& d, const QRect& b, int x, int y, QRgb c) {
    if (b.contains(x, y)) reinterpret_cast<QRgb*>(d.img.scanLine(y))[x] = c;
}

// Both ends are drawn. A span wholly to one side of b ends up with xa above xb after the cuts, and
// the loop draws nothing.
void hspan(Canvas::Impl& d, const QRect& b, int xa, int xb, int y, QRgb c) {
    if (y < b.top() || y > b.bottom()) return;
    if (xa > xb) std::swap(xa, xb);
    xa = std::max(xa, b.left());
    xb = std::min(xb, b.right());
    QRgb* line = reinterpret_cast<QRgb*>(d.img.scanLine(y));
    for (int x = xa; x <= xb; ++x) line[x] = c;
}

// The parameter range [t0, t1] of the segment (x0, y0)-(x1, y1) that lies within the
// pixel rectangle b (pixel centres, so half a pixel around); false when none does.
bool clip_range(const QRect& b, double x0, double y0, double x1, double y1, double& t0, double& t1) {
    // Each edge of b gives a condition p * t <= q. A negative p means the line enters there and
    // raises t0, a positive one that it leaves and lowers t1. For b from 0 to 99 and a level line
    // from x = -40 to 88, the left edge gives t0 = 39.5 / 128 and t1 stays 1. An empty b must be
    // ruled out by the caller.
    t0 = 0.0;
    t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - (b.left() - 0.5), (b.right() + 0.5) - x0, y0 - (b.top() - 0.5), (b.bottom() + 0.5) - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the line is either wholly outside it or not limited by it, and
        // dividing would be by zero.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Bresenham with both ends; the style's bits are consumed one per pixel. Only the part
// over the drawable area is walked, so a line to a far point costs no more than one
// across the canvas; the style's phase moves on as if the whole line had been walked.
void styled_line(Canvas::Impl& d, int x0, int y0, int x1, int y1) {
    QRgb c = to_qrgb(d.color);
    const QRect b = drawable(d);
    // Taken in 64 bits, since the distance between two far points can exceed an int.
    const std::int64_t steps = std::max(std::llabs(std::int64_t{x1} - x0), std::llabs(std::int64_t{y1} - y0));
    // A line has steps + 1 pixels, both ends counted: from x = 0 to 9 the phase goes from 0 to 10.
    // The shared end point of two joined lines is therefore visited twice, with successive bits.
    const int end_phase = static_cast<int>((d.phase + steps + 1) & 15);
    // A line wholly inside keeps its integer ends, so no rounding can shift its pixels.
    if (!b.contains(x0, y0) || !b.contains(x1, y1)) {
        double t0 = 0.0, t1 = 1.0;
        if (b.isEmpty() || !clip_range(b, x0, y0, x1, y1, t0, t1)) {
            d.phase = end_phase;
            return;
        }
        const double fx = x0, fy = y0, ddx = double(x1) - x0, ddy = double(y1) - y0;
        // The cut lies half a pixel outside b, so rounding may give a pixel just beyond it; the
        // clamp brings it back.
        auto inside_x = [&](double v) { return static_cast<int>(std::clamp<double>(std::lround(v), b.left(), b.right())); };
        auto inside_y = [&](double v) { return static_cast<int>(std::clamp<double>(std::lround(v), b.top(), b.bottom())); };
        const int nx0 = inside_x(fx + t0 * ddx), ny0 = inside_y(fy + t0 * ddy);
        const int nx1 = inside_x(fx + t1 * ddx), ny1 = inside_y(fy + t1 * ddy);
        // Moves the pattern past the pixels cut off at the start. Entering at x = 0 from x = -40
        // skips 40 of them, so phase 0 becomes 40 & 15 = 8.
        d.phase = static_cast<int>((d.phase + static_cast<std::int64_t>(std::llround(t0 * static_cast<double>(steps)))) & 15);
        x0 = nx0;
        y0 = ny0;
        x1 = nx1;
        y1 = ny1;
    }
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if ((d.style >> (15 - d.phase)) & 1) plot_in(d, b, x0, y0, c);
        d.phase = (d.phase + 1) & 15;
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the same e2, so one pass may step in x and in y, which makes a diagonal
        // move. dy is held negative for this.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    // The walk counted only the visible pixels; this sets the phase for the whole line.
    d.phase = end_phase;
}

// Left and right edge of one row of the ellipse inscribed in r.
struct Span {
    // Both edges belong to the row.
    int left = 0, right = 0;
};

Span ellipse_span(const QRect& r, int y) {
    // The axes run between the centres of the outermost pixels, so the ellipse touches all four
    // sides. In a square from 0 to 10, row 5 spans 0 to 10, row 1 spans 2 to 8 and row 0 is pixel
    // 5 alone. A rectangle one row high gives its full width.
    const double a = (double(r.right()) - r.left()) / 2.0, b = (double(r.bottom()) - r.top()) / 2.0;
    const double cx = (double(r.left()) + r.right()) / 2.0, cy = (double(r.top()) + r.bottom()) / 2.0;
    double xr = a;
    if (b > 0) {
        const double t = (y - cy) / b;
        xr = a * std::sqrt(std::max(0.0, 1.0 - t * t));
    }
    return {static_cast<int>(std::lround(cx - xr)), static_cast<int>(std::lround(cx + xr))};
}

// Outline pixels of the ellipse within the bounds b, without gaps where the edge runs
// flat. Rows and runs outside b are not walked, so a huge ellipse costs no more than
// one the size of b.
template <typename F>
void ellipse_outline(const QRect& r, const QRect& b, F&& put) {
    if (b.isEmpty()) return;
    const double cy = (double(r.top()) + r.bottom()) / 2.0;
    const int y_from = std::max(r.top(), b.top()), y_to = std::min(r.bottom(), b.bottom());
    for (int y = y_from; y <= y_to; ++y) {
        const Span s = ellipse_span(r, y);
        auto run = [&](int from, int to) {
            for (int x = std::max(from, b.left()); x <= std::min(to, b.right()); ++x) put(x, y);
        };
        // The first and last row have no neighbour nearer the edge and are drawn whole, which
        // closes the outline.
        if (y == r.top() || y == r.bottom()) {
            run(s.left, s.right);
            continue;
        }
        const Span o = ellipse_span(r, y <= cy ? y - 1 : y + 1);  // the neighbour row nearer the edge
        // Each side runs from the row's own edge up to just before the neighbour's edge. In the
        // square from 0 to 10, row 1 (2 to 8) next to row 0 (5) draws 2 to 4 and 6 to 8. In narrow
        // rows the two runs may meet and put a pixel twice, so put must bear repetition.
        run(s.left, std::min(std::max(s.left, o.left - 1), s.right));
        run(std::max(std::min(s.right, o.right + 1), s.left), s.right);
    }
}

}  // namespace

void Canvas::line_to(int x, int y) {
    std::lock_guard g(impl_->m);
    Impl& d = *impl_;
    styled_line(d, d.cx, d.cy, x, y);
    // Needs the old pen position, so it comes before the pen moves.
    d.touch(rect_of(d.cx, d.cy, x, y));
    d.cx = x;
    d.cy = y;
}

// The pen stays where it is. A filled rectangle ignores the line style; an outline uses it.
void Canvas::rectangle(Fill fill, int x1, int y1, int x2, int y2) {
    std::lock_guard g(impl_->m);
    Impl& d = *impl_;
    QRect r = rect_of(x1, y1, x2, y2);
    if (fill == Fill::Filled) {
        QRgb c = to_qrgb(d.color);
        const QRect b = drawable(d);
        for (int y = std::max(r.top(), b.top()); y <= std::min(r.bottom(), b.bottom()); ++y)
            hspan(d, b, r.left(), r.right(), y, c);
    } else {
        // The pattern starts at the top left corner and runs on clockwise through all four sides,
        // and the phase it ends with is left for the next line.
        d.phase = 0;
        styled_line(d, r.left(), r.top(), r.right(), r.top());
        styled_line(d, r.right(), r.top(), r.right(), r.bottom());
        styled_line(d, r.right(), r.bottom(), r.left(), r.bottom());
        styled_line(d, r.left(), r.bottom(), r.left(), r.top());
    }
    d.touch(r);
}

// Neither form uses the line style or its phase, and the pen does not move.
void Canvas::ellipse(Fill fill, int x1, int y1, int x2, int y2) {
    std::lock_guard g(impl_->m);
    Impl& d = *impl_;
    QRect r = rect_of(x1, y1, x2, y2);
    QRgb c = to_qrgb(d.color);
    const QRect b = drawable(d);
    if (fill == Fill::Filled) {
        for (int y = std::max(r.top(), b.top()); y <= std::min(r.bottom(), b.bottom()); ++y) {
            const Span s = ellipse_span(r, y);
            hspan(d, b, s.left, s.right, y, c);
        }
    } else {
        ellipse_outline(r, b, [&](int x, int y) { plot_in(d, b, x, y, c); });
    }
    d.touch(r);
}

// Walks the whole outline and keeps the pixels whose direction from the centre lies between the
// two rays, counter-clockwise from (x3, y3) to (x4, y4). Those points give directions only and
// need not lie on the ellipse.
void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    std::lock_guard g(impl_->m);
    Impl& d = *impl_;
    QRect r = rect_of(x1, y1, x2, y2);
    QRgb c = to_qrgb(d.color);
    double cx = (r.left() + r.right()) / 2.0, cy = (r.top() + r.bottom()) / 2.0;
    const double two_pi = 2.0 * M_PI;
    auto angle = [&](double px, double py) {
        double a = std::atan2(cy - py, px - cx);  // y up: counter-clockwise on the screen
        return a < 0 ? a + two_pi : a;
    };
    double start = angle(x3, y3), end = angle(x4, y4);
    // Adding a full turn keeps fmod's argument from going negative when the arc passes angle zero:
    // from 270 to 90 degrees gives 90 - 270 + 360 = 180.
    double sweep = std::fmod(end - start + two_pi, two_pi);
    // Equal directions mean the whole ellipse, not an empty arc.
    if (sweep == 0.0) sweep = two_pi;
    const QRect b = drawable(d);
    ellipse_outline(r, b, [&](int x, int y) {
        double t = std::fmod(angle(x, y) - start + two_pi, two_pi);
        // The small allowance keeps the end pixel when rounding puts its angle a trace beyond the
        // sweep.
        if (t <= sweep + 1e-9) plot_in(d, b, x, y, c);
    });
    d.touch(r);
}

bool clip_line(double& x1, double& y1, double& x2, double& y2, int left, int top, int right, int bottom) {
    const QRect b = rect_of(left, top, right, bottom);
    double t0 = 0.0, t1 = 1.0;
    // Comparisons with NaN are false, so such a value would slip through the range tests below.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    if (!clip_range(b, x1, y1, x2, y2, t0, t1)) return false;
    const double dx = x2 - x1, dy = y2 - y1;
    // The far end comes first because both ends are reckoned from the original x1 and y1. Results
    // are not rounded and may lie half a pixel outside the rectangle; on false the arguments are
    // unchanged.
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 += t0 * dx;
    y1 += t0 * dy;
    return true;
}

// The rectangle may reach beyond the canvas; drawable() cuts it to the picture at each use, so it
// also holds after a resize.
void Canvas::clip_to(int x1, int y1, int x2, int y2) {
    std::lock_guard g(impl_->m);
    impl_->clipped = true;
    impl_->clip = rect_of(x1, y1, x2, y2);
}

void Canvas::clip_off() {
    std::lock_guard g(impl_->m);
    impl_->clipped = false;
}

// Clears the pixels even outside the clip rectangle and leaves the text grid as it is.
void Canvas::clear(Rgb c) {
    std::lock_guard g(impl_->m);
    impl_->img.fill(to_qrgb(c));
    impl_->touch(impl_->img.rect());
}

// ---------------------------------------------------------------- fonts and text

namespace {

// A height or width of 0 means none was asked for.
struct FontWish {
    std::string face;
    int height = 0, width = 0;
    bool fixed = false, proportional = false, bold = false, italic = false, underline = false;
};

bool parse_font(std::string_view s, FontWish& f) {
    // Reads option letters in either case, some followed by a value: t'Courier'h16w8e asks for
    // Courier, 16 high, 8 wide, bold. An unknown letter or missing value fails the whole text, and
    // f may then be partly filled.
    std::size_t i = 0;
    auto number = [&](int& out) {
        std::size_t j = i;
        int v = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            v = v * 10 + (s[j] - '0');
            // Stops long before v could overflow; 10000 still passes.
            if (v > 10000) return false;
            ++j;
        }
        if (j == i) return false;
        out = v;
        i = j;
        return true;
    };
    while (i < s.size()) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        ++i;
        switch (c) {
            case 't': {
                if (i >= s.size() || s[i] != '\'') return false;
                std::size_t close = s.find('\'', i + 1);
                if (close == std::string_view::npos) return false;
                f.face = std::string(s.substr(i + 1, close - i - 1));
                i = close + 1;
                break;
            }
            case 'h':
                if (!number(f.height)) return false;
                break;
            case 'w':
                if (!number(f.width)) return false;
                break;
            // The number must be present but has no effect.
            case 'n': {
                int dummy;
                if (!number(dummy)) return false;
                break;
            }
            case 'f': f.fixed = true; break;
            case 'p': f.proportional = true; break;
            case 'e': f.bold = true; break;
            case 'i': f.italic = true; break;
            case 'u': f.underline = true; break;
            case 'b': case 'v': case 'r': break;
            case ' ': case '\0': break;
            default: return false;
        }
    }
    return true;
}

std::string lower_str(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Faces of the old system mapped to the installed DejaVu faces.
QString family_for(const std::string& face, bool& monospace) {
    // An empty face counts as monospaced. A name not listed goes to Qt unchanged, which picks the
    // nearest installed font.
    std::string l = lower_str(face);
    monospace = false;
    if (l.empty() || l == "terminal" || l.rfind("courier", 0) == 0 || l.rfind("curier", 0) == 0 ||
        l == "fixedsys" || l == "ms linedraw" || l == "lucida console") {
        monospace = true;
        return QStringLiteral("DejaVu Sans Mono");
    }
    if (l.rfind("times", 0) == 0) return QStringLiteral("DejaVu Serif");
    if (l == "arial" || l == "helvetica" || l == "ms sans serif" || l == "system" || l.rfind("tahoma", 0) == 0)
        return QStringLiteral("DejaVu Sans");
    return QString::fromStdString(face);
}

QString decode(std::string_view bytes, bool oem) {
    // One character per byte, ending at the first zero byte, so a zero-padded buffer may be passed
    // whole.
    std::u32string u;
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == 0) break;
        u.push_back(oem ? oem_glyph(c) : orv::win::windows_to_unicode(c));
    }
    return QString::fromStdU32String(u);
}

}  // namespace

// On -1 the font in use stays, as nothing is stored before the end. Qt fonts need the application
// object, hence the second test.
int Canvas::set_font(std::string_view description) {
    FontWish want;
    if (!parse_font(description, want)) return -1;
    if (!QGuiApplication::instance()) return -1;
    bool mono = false;
    QString family = family_for(want.face, mono);
    // An explicit p wins over both f and a monospaced face.
    bool fixed = (mono || want.fixed) && !want.proportional;
    int h = want.height > 0 ? want.height : 16;

    QFont f(family);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setBold(want.bold);
    f.setItalic(want.italic);
    f.setUnderline(want.underline);
    if (fixed) f.setFixedPitch(true);
    // The largest size whose line fits the cell height.
    int px = h;
    // A line is usually taller than the font's pixel size, so the search starts at the cell height
    // and goes down.
    for (; px > 1; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).height() <= h) break;
    }
    f.setPixelSize(std::max(px, 1));
    QFontMetrics fm(f);
    int w = want.width;
    if (fixed) {
        // The glyphs are stretched to the width asked for: 8 wanted where M advances 10 gives 80
        // percent. Without a width the font's own advance becomes the cell.
        int adv = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
        if (w <= 0) w = adv;
        int stretch = static_cast<int>(std::lround(100.0 * w / adv));
        if (stretch != 100 && stretch > 0) {
            f.setStretch(std::clamp(stretch, 1, 4000));
        }
    }
    // Measured again, because fm does not follow the stretch set after it was made.
    QFontMetrics fm2(f);

    std::lock_guard g(impl_->m);
    Impl& d = *impl_;
    d.font = f;
    d.has_font = true;
    d.fixed = fixed;
    d.oem = !want.face.empty() && want.face[0] == 'T';
    // A width asked for has no effect on a proportional font; its average width serves as the
    // margin in text_out.
    d.cell_w = fixed ? w : fm2.averageCharWidth();
    d.cell_h = h;
    d.ascent = fm2.ascent();
    return 0;
}

int Canvas::text_width(std::string_view bytes) const {
    std::lock_guard g(impl_->m);
    const Impl& d = *impl_;
    QString s = decode(bytes, d.oem);
    // Must agree with the advance text_out gives the pen, so fixed text counts cells and does not
    // measure glyphs.
    if (d.fixed || !d.has_font) return static_cast<int>(s.size()) * d.cell_w;
    return QFontMetrics(d.font).horizontalAdvance(s);
}

void Canvas::text_out(std::string_view bytes) {
    std::lock_guard g(impl_->m);
    Impl& d = *impl_;
    // Text before any set_font gets a default font once, which then stays.
    if (!d.has_font) {
        if (!QGuiApplication::instance()) return;
        d.font = QFont(QStringLiteral("DejaVu Sans Mono"));
        d.font.setPixelSize(13);
        d.font.setStyleStrategy(QFont::NoAntialias);
        d.has_font = true;
        d.ascent = QFontMetrics(d.font).ascent();
    }
    QString s = decode(bytes, d.oem);
    if (s.isEmpty()) return;
    int width = 0;
    {
        QPainter p(&d.img);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(d.font);
        p.setPen(QColor(to_qrgb(d.color)));
        // Each character is placed on its own cell, so columns line up even where a glyph's
        // advance differs from the cell width. Drawing the string whole would let the differences
        // add up.
        if (d.fixed) {
            int i = 0;
            for (char32_t u : s.toStdU32String()) {
                // The pen marks the top of the text while Qt draws from the baseline, hence the
                // ascent. A control character draws nothing but still takes its cell.
                if (u >= 32) p.drawText(QPoint(d.cx + i * d.cell_w, d.cy + d.ascent), QString::fromStdU32String(std::u32string(1, u)));
                ++i;
            }
            width = i * d.cell_w;
        } else {
            p.drawText(QPoint(d.cx, d.cy + d.ascent), s);
            width = QFontMetrics(d.font).horizontalAdvance(s);
        }
    }
    // Slanted or wide glyphs may reach past their cells, so a cell on each side and two pixels
    // above and below are reported too.
    d.touch(QRect(d.cx - d.cell_w, d.cy - 2, width + 2 * d.cell_w, d.cell_h + 4));
    // The next text continues where this one ended, on the same line.
    d.cx += width;
}

// ---------------------------------------------------------------- pixels and images

Rgb Canvas::pixel(int x, int y) const {
    std::lock_guard g(impl_->m);
    const QImage& img = impl_->img;
    // Outside the picture the answer is a default Rgb, not an error.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return Rgb{};
    QRgb c = reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
    return Rgb{qRed(c), qGreen(c), qBlue(c)};
}

void Canvas::set_pixel(int x, int y, Rgb c) {
    std::lock_guard g(impl_->m);
    plot(impl_->img, x, y, to_qrgb(c));
    impl_->touch(QRect(x, y, 1, 1));
}

namespace {

// Pairs of row and column from 1, row by row, for cells wholly inside r. Without a grid there are
// none.
std::vector<std::pair<int, int>> covered_cells(const TextShadow& s, const QRect& r) {
    std::vector<std::pair<int, int>> out;
    if (!s.has_grid()) return out;
    for (int row = 1; row <= TextShadow::rows; ++row) {
        for (int col = 1; col <= TextShadow::columns; ++col) {
            int a, b, c, d;
            s.cell_box(row, col, a, b, c, d);
            if (a >= r.left() && c <= r.right() && b >= r.top() && d <= r.bottom()) out.emplace_back(row, col);
        }
    }
    return out;
}

}  // namespace

// The size depends on the text grid as well as the rectangle, so ask again after set_grid. An area
// of 10 by 10 with no cells inside needs 24 + 400 = 424 bytes.
std::size_t Canvas::image_size(int x1, int y1, int x2, int y2) const {
    std::lock_guard g(impl_->m);
    QRect r = rect_of(x1, y1, x2, y2);
    std::size_t cells = covered_cells(impl_->shadow, r).size();
    return kHeader + static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height()) * 4 + cells * kCellBytes;
}

bool Canvas::get_image(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) const {
    std::lock_guard g(impl_->m);
    const Impl& d = *impl_;
    QRect r = rect_of(x1, y1, x2, y2);
    auto cells = covered_cells(d.shadow, r);
    std::size_t need = kHeader + static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height()) * 4 +
                       cells.size() * kCellBytes;
    // Checked before the first write, so a buffer that is too small is left untouched; a larger
    // one is accepted.
    if (buffer.size() < need) return false;
    std::uint8_t* p = buffer.data();
    put32(p, kImageMagic);
    put32(p + 4, static_cast<std::uint32_t>(r.left()));
    put32(p + 8, static_cast<std::uint32_t>(r.top()));
    put32(p + 12, static_cast<std::uint32_t>(r.width()));
    put32(p + 16, static_cast<std::uint32_t>(r.height()));
    put32(p + 20, static_cast<std::uint32_t>(cells.size()));
    std::uint8_t* px = p + kHeader;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // Parts beyond the canvas are stored as black, so the rows keep their full width and
            // put_image can count on it.
            QRgb c = qRgb(0, 0, 0);
            if (x >= 0 && y >= 0 && x < d.img.width() && y < d.img.height())
                c = reinterpret_cast<const QRgb*>(d.img.constScanLine(y))[x];
            put32(px, c & 0xFFFFFF);
            px += 4;
        }
    }
    for (auto [row, col] : cells) {
        Cell c = d.shadow.cell(row, col);
        px[0] = static_cast<std::uint8_t>(row);
        px[1] = static_cast<std::uint8_t>(col);
        px[2] = c.ch;
        px[3] = static_cast<std::uint8_t>(c.fg);
        px[4] = static_cast<std::uint8_t>(c.bg);
        px[5] = px[6] = px[7] = 0;
        px += kCellBytes;
    }
    return true;
}

bool Canvas::put_image(int x, int y, std::span<const std::uint8_t> buffer, int action) {
    std::lock_guard g(impl_->m);
    Impl& d = *impl_;
    // The header must be complete before any of it is read.
    if (buffer.size() < kHeader) return false;
    const std::uint8_t* p = buffer.data();
    if (get32(p) != kImageMagic) return false;
    int ox = static_cast<int>(get32(p + 4)), oy = static_cast<int>(get32(p + 8));
    int w = static_cast<int>(get32(p + 12)), h = static_cast<int>(get32(p + 16));
    std::size_t ncells = get32(p + 20);
    // Negative sizes are refused before the conversion to an unsigned type would turn them into
    // huge ones.
    if (w < 0 || h < 0 ||
        buffer.size() < kHeader + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 + ncells * kCellBytes)
        return false;
    const std::uint8_t* px = p + kHeader;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            std::uint32_t src = get32(px) & 0xFFFFFF;
            // Advances before the bounds test, so skipped pixels are still consumed and the cells
            // are found right after the last one.
            px += 4;
            int tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= d.img.width() || ty >= d.img.height()) continue;
            QRgb& dst = reinterpret_cast<QRgb*>(d.img.scanLine(ty))[tx];
            std::uint32_t old = dst & 0xFFFFFF, v;
            // Works on the 24 colour bits alone. Putting the same image twice with PUT_XOR
            // restores what was there; an unknown action copies.
            switch (action) {
                case PUT_OR: v = old | src; break;
                case PUT_AND: v = old & src; break;
                case PUT_PRESET: v = ~src & 0xFFFFFF; break;
                case PUT_XOR: v = old ^ src; break;
                default: v = src; break;
            }
            dst = 0xFF000000u | v;
        }
    }
    if (d.shadow.has_grid()) {
        // The cells move with the image by whole cells, the rest being cut off: 20 pixels to the
        // right with 80 columns over 640 is 20 * 80 / 640 = 2 columns. The action does not apply
        // to them, and set() drops those that land outside the grid.
        int dcol = (x - ox) * TextShadow::columns / d.shadow.width_;
        int drow = (y - oy) * TextShadow::rows / d.shadow.height_;
        for (std::size_t k = 0; k < ncells; ++k) {
            const std::uint8_t* c = px + k * kCellBytes;
            d.shadow.set(c[0] + drow, c[1] + dcol,
                         Cell{c[2], static_cast<std::int8_t>(c[3]), static_cast<std::int8_t>(c[4])});
        }
    }
    d.touch(QRect(x, y, w, h));
    return true;
}

TextShadow& Canvas::shadow() { return impl_->shadow; }
const TextShadow& Canvas::shadow() const { return impl_->shadow; }

bool Canvas::save_png(const std::string& path) const {
    // Held during the whole write, so the saved picture cannot change halfway; drawing from other
    // threads waits meanwhile.
    std::lock_guard g(impl_->m);
    if (!impl_->img.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "orv: cannot write the picture %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace orv::ui
