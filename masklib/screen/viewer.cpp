/*
 * Draws picture metafiles, either on the text screen or inside the help dialog. A metafile is two
 * header lines followed by pairs of a code line and a data line, some codes taking further lines.
 * ShowMetafile resets the shared view state, loads BCONF and the stroke font and lets
 * RenderMetafile hand the records to act, which moves the current position and draws through
 * DrawSegment. RenderMetafileDlg reads the same kind of file with a mapping and current position
 * of its own and uses the canvas's font. Both paths share one file unit, so a file has to be
 * closed before the next is opened.
 */
#include "masklib/screen/viewer.h"

#include "masklib/screen/help.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/stroke.h"
#include "platform/io/units.h"
#include "platform/ui/dialogs.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orv::mask::viewer {

namespace {

// One unit for BCONF, ZGRA.DAT and the metafile, one after the other; high enough to
// stay clear of the units the programs keep open while they show a picture.
constexpr int kViewUnit = 97;
// Longer records are cut to this length, text lines included.
constexpr std::size_t kMaxLine = 253;

StrokeFont& font() {
    static StrokeFont f;
    return f;
}

ViewErrorSink& error_sink() {
    static ViewErrorSink s;
    return s;
}

ui::Canvas& canvas() { return ui::screen(); }

// The cut comes before the carriage return is removed, so a return beyond the limit goes with the
// cut. An empty record is still a line; false means that the read did not succeed.
bool read_line(std::string& line) {
    line.clear();
    if (!io::read_record(kViewUnit, line).ok()) return false;
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The first n numbers of a line; false when it holds fewer.
bool numbers(const std::string& line, int n, double* out) {
    const char* p = line.c_str();
    for (int k = 0; k < n; ++k) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // strtod also accepts words such as inf and nan; refusing them keeps the mapping
        // arithmetic finite at its input. On false, out may already hold the numbers before the
        // bad one.
        if (end == p || !std::isfinite(v)) return false;
        out[k] = v;
        p = end;
    }
    return true;
}

bool integers(const std::string& line, int n, int* out) {
    const char* p = line.c_str();
    for (int k = 0; k < n; ++k) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) return false;
        // long can be wider than int, so the value is held to a range that fits before the cast.
        out[k] = static_cast<int>(std::clamp<long>(v, -1000000000L, 1000000000L));
        // A real token ("1.000") counts by its integer part.
        while (*end && *end != ' ' && *end != '\t' && *end != ',') ++end;
        p = end;
    }
    return true;
}

double trunc_d(double v) { return std::trunc(v); }

// Adds a half and cuts towards zero: 2.6 gives 3, while -2.6 gives -2. The limit keeps the cast
// defined and leaves room for the differences of coordinates taken later in int.
int to_pixel(double v) {
    const double t = std::trunc(v + 0.5);
    return static_cast<int>(std::clamp(t, -1.0e8, 1.0e8));
}

void set_colour(int colour) { canvas().set_color(colour_rgb(colour)); }

// A point of page units as window pixels (codes 4, 6, 10, 11 and arcs).
void page_point(double x, double y, double& px, double& py) {
    const ViewState& v = view_state();
    // Scale, shift and origin are applied here, but not the vertical flip, which DrawSegment does
    // last.
    px = x * v.xscale + v.xshift + v.xorigin;
    py = y * v.yscale + v.yorigin + v.yshift;
}

// Turns the picture's character cells into pixels and needs a configuration that LoadViewConf
// accepted, since it divides by the cell counts. With xmax 639 and nc 80 a cell is 8 pixels wide,
// so columns 11 to 70 become left 80 and right 559.
void compute_picture() {
    ViewState& v = view_state();
    const ViewConf& c = v.conf;
    const int cw = (c.xmax + 1) / c.nc;
    const int ch = (c.ymax + 1) / c.nr;
    v.left = cw * (c.left_column - 1);
    v.right = cw * c.right_column - 1;
    v.bottom = ch * c.bottom_row - 1;
    v.top = ch * (c.top_row - 1);
    // The picture's real size, in the unit of screen_width: the size of one pixel times the
    // distance in pixels.
    v.picture_width = (c.screen_width / (c.xmax + 1)) * (v.right - v.left);
    v.picture_height = (c.screen_height / (c.ymax + 1)) * (v.bottom - v.top);
    v.clip_left = v.left;
    v.clip_right = v.right;
    v.clip_top = v.top;
    v.clip_bottom = v.bottom;
}

// A segment of no length still goes through the pen loop of DrawSegment, so a dot grows with the
// pen.
void dot() { DrawSegment(view_state().x, view_state().y, view_state().x, view_state().y); }

// One record of the text-screen viewer; false to stop reading.
bool act(int code, const std::string& data) {
    // A record whose numbers cannot be read changes nothing and reading goes on; false is kept for
    // the end of the file and for code 10.
    ViewState& v = view_state();
    double d[8];
    int n = 0;
    switch (code) {
        // This record has two more lines after its data line; leaving them unread would make them
        // the next code and data.
        case 0: {
            std::string skip;
            if (!read_line(skip)) return false;
            return read_line(skip);
        }
        // Page size: the smaller of the two ratios makes the page fit both ways. A picture of 20
        // by 15 and a page of 50.8 by 25.4 give 0.394, which StepRound turns into the divisor
        // 2.55.
        case 1: {
            if (!numbers(data, 2, d) || d[0] == 0.0 || d[1] == 0.0) return true;
            v.page_width = d[0] * 2.54;
            v.page_height = d[1] * 2.54;
            const double m = std::min(v.picture_width / v.page_width, v.picture_height / v.page_height);
            if (m <= 0.0) return true;
            v.s = StepRound(m);
            v.xscale = v.yscale = 1.0 / v.s;
            // A minimum divisor from code 100 replaces a smaller or equal one, which makes the
            // picture smaller. It has to come before the page size in the file to count.
            if (v.minimum_given && v.minimum_scale >= v.s && v.minimum_scale != 0.0) {
                v.s = v.minimum_scale;
                v.xscale = v.yscale = 1.0 / v.s;
            }
            return true;
        }
        // Page window: multiplies the 1/s left by code 1 by the page size per unit and divides by
        // the size of a pixel, which gives pixels per page unit. It therefore expects the page
        // size record to have come first.
        case 2: {
            if (!numbers(data, 4, d)) return true;
            const double x0 = d[0], x1 = d[1], y0 = d[2], y1 = d[3];
            const int w = v.right - v.left, h = v.bottom - v.top;
            if (x1 - x0 == 0.0 || y1 - y0 == 0.0 || w == 0 || h == 0 || v.picture_width == 0.0 ||
                v.picture_height == 0.0)
                return true;
            v.clip_left = v.left;
            v.clip_right = v.right;
            v.clip_top = v.top;
            v.clip_bottom = v.bottom;
            v.xscale = v.xscale * (v.page_width / (x1 - x0)) / (v.picture_width / w);
            v.yscale = v.yscale * (v.page_height / (y1 - y0)) / (v.picture_height / h);
            // Half of the spare room on either side centres the page; a page larger than the
            // picture gets 0 and starts at the left and bottom edges.
            const double dx = std::max(0.0, trunc_d((w - (x1 - x0) * v.xscale) / 2.0));
            const double dy = std::max(0.0, trunc_d((h - (y1 - y0) * v.yscale) / 2.0));
            // Chosen so that x0 falls on left + dx, and y0, counted upward from the lower edge of
            // the screen, on bottom - dy once DrawSegment has flipped it.
            v.xorigin = v.left + dx - x0 * v.xscale - v.conf.xmin;
            v.yorigin = (v.conf.ymax - v.bottom) + dy - y0 * v.yscale;
            v.yflip = v.conf.ymax > v.conf.ymin;
            return true;
        }
        // The shift is turned into pixels with the scale of the moment, so a later change of scale
        // does not alter it.
        case 3:
            if (numbers(data, 2, d)) {
                v.xshift = d[0] * v.xscale;
                v.yshift = d[1] * v.yscale;
            }
            return true;
        // Absolute moves: 4 just moves, 11 also sets a dot, and 10 ends the picture even when its
        // numbers cannot be read.
        case 4:
        case 10:
        case 11:
            if (numbers(data, 2, d)) {
                page_point(d[0], d[1], v.x, v.y);
                if (code == 11) dot();
            }
            return code != 10;
        // Steps relative to the current position need the scale but no origin or shift: 5 draws, 7
        // moves, 12 moves and sets a dot.
        case 5:
        case 7:
        case 12:
            if (numbers(data, 2, d)) {
                const double tx = v.x + d[0] * v.xscale, ty = v.y + d[1] * v.yscale;
                if (code == 5) DrawSegment(v.x, v.y, tx, ty);
                v.x = tx;
                v.y = ty;
                if (code == 12) dot();
            }
            return true;
        case 6:
            if (numbers(data, 2, d)) {
                double tx = 0.0, ty = 0.0;
                page_point(d[0], d[1], tx, ty);
                DrawSegment(v.x, v.y, tx, ty);
                v.x = tx;
                v.y = ty;
            }
            return true;
        // The text stands on a third line, read before the data is checked so that the following
        // records stay in step. The number has to be readable, but the whole line is drawn.
        case 8: {
            std::string text;
            if (!read_line(text)) return false;
            if (integers(data, 1, &n)) DrawStrokeText(text);
            return true;
        }
        case 9:
            if (numbers(data, 3, d)) {
                v.char_width = d[0] * 2.54;
                v.char_height = d[1] * 2.54;
                // The angle goes to the cosine and sine unconverted, so it is in radians.
                v.char_angle = d[2];
            }
            return true;
        case 13:
            if (integers(data, 1, &n)) {
                // A result of 0 means that no width could be computed, and the pen stays as it
                // was.
                const int w = pen_pixels(n, v.conf.screen_width, v.clip_right);
                if (w > 0) v.pen = w;
            }
            return true;
        case 14:
            if (integers(data, 1, &n)) {
                v.line_style = line_style_mask(n);
                canvas().set_line_style(v.line_style);
            }
            return true;
        case 15:
            if (numbers(data, 8, d)) DrawArc(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
            return true;
        case 91:
            if (integers(data, 1, &n)) v.size_mode = n;
            return true;
        case 100:
            if (numbers(data, 1, d)) {
                v.minimum_scale = d[0];
                v.minimum_given = true;
            }
            return true;
        case 140:
            if (integers(data, 1, &n)) {
                // Colour 7 is replaced by colour 0 before drawing.
                v.colour = n == 7 ? 0 : n;
                set_colour(v.colour);
            }
            return true;
        default: return true;
    }
}

// The view lines' font and colours are the help dialog's; a fault marks the picture.
struct DlgMap {
    // Logical units per page unit; code 2 sets them to ten times the factor that fits the page
    // into the picture.
    double fx = 1.0, fy = 1.0;
    // Window and viewport of the page mapping, as the Windows drawing interface keeps
    // them: device = (logical - window origin) x viewport extent / window extent +
    // viewport origin.
    double wox = 0.0, woy = 0.0, wex = 1.0, wey = 1.0;
    double vox = 0.0, voy = 0.0, vex = 1.0, vey = 1.0;
    double cx = 0.0, cy = 0.0;  // current position, logical
    int pen_width = 0;
    std::uint16_t style = 0xFFFF;
    int font_height = 8;
    int left = 0, top = 0, right = -1, bottom = -1;  // the picture window, device pixels
    // Either extent may be negative: code 2 gives a negative vertical window extent when y1 lies
    // above y0, which makes logical y grow upward.
    double dev_xd(double lx) const { return (lx - wox) * vex / wex + vox; }
    double dev_yd(double ly) const { return (ly - woy) * vey / wey + voy; }
    // Whole pixels, held within the range the canvas can take.
    static int pixel(double v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e9, 1.0e9))); }
    int dev_x(double lx) const { return pixel(dev_xd(lx)); }
    int dev_y(double ly) const { return pixel(dev_yd(ly)); }
};

// The pen's strokes of a line, cut to the picture first: the device points of a far
// coordinate need not even fit an int.
void dlg_line(ui::Canvas& c, const DlgMap& m, double lx1, double ly1, double lx2, double ly2) {
    double fx1 = m.dev_xd(lx1), fy1 = m.dev_yd(ly1), fx2 = m.dev_xd(lx2), fy2 = m.dev_yd(ly2);
    if (!ui::clip_line(fx1, fy1, fx2, fy2, m.left, m.top, m.right, m.bottom)) return;
    const int x1 = static_cast<int>(std::lround(fx1)), y1 = static_cast<int>(std::lround(fy1));
    const int x2 = static_cast<int>(std::lround(fx2)), y2 = static_cast<int>(std::lround(fy2));
    // The pen's width is scaled like a horizontal distance; a width of 0 still gives one pixel.
    const int w = std::max(1, static_cast<int>(std::lround(std::abs(m.pen_width * m.vex / m.wex))));
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    for (int k = 0; k < w; ++k) {
        // The strokes lie at offsets 0, -1, 1, -2, 2 and so on, sideways for steep lines and up
        // and down for flat ones. An offset stroke can leave the picture again, where the canvas's
        // clip region holds it back.
        const int off = (k % 2 == 0 ? 1 : -1) * ((k + 1) / 2);
        c.move_to(steep ? x1 + off : x1, steep ? y1 : y1 + off);
        c.line_to(steep ? x2 + off : x2, steep ? y2 : y2 + off);
    }
}

// False when no point of the ellipse's outline can fall into the picture: its box
// misses the picture, the picture lies wholly inside it, or it is too large for the
// canvas's pixel numbers.
bool ellipse_reaches_picture(const DlgMap& m, double cx, double cy, double rx, double ry) {
    const double x1 = m.dev_xd(cx - rx), x2 = m.dev_xd(cx + rx), y1 = m.dev_yd(cy - ry), y2 = m.dev_yd(cy + ry);
    // The vertical axis may be mirrored, so the edges are sorted rather than taken in the order
    // computed.
    const double left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Infinite edges, or opposite infinities that add up to no number, make the sum non-finite.
    if (!std::isfinite(left + right + top + bottom)) return false;
    if (right < m.left || left > m.right || bottom < m.top || top > m.bottom) return false;
    constexpr double kLimit = 1 << 30;
    if (left < -kLimit || right > kLimit || top < -kLimit || bottom > kLimit) return false;
    const double mx = (left + right) / 2.0, my = (top + bottom) / 2.0, a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    // An ellipse flattened to a line would make the test below divide by zero, so it counts as
    // reaching the picture.
    if (a <= 0.0 || b <= 0.0) return true;
    auto inside = [&](double x, double y) {
        const double u = (x - mx) / a, v = (y - my) / b;
        return u * u + v * v < 1.0;
    };
    // An ellipse is convex: with all four corners strictly inside it, the whole picture is inside
    // and the outline cannot cross it.
    return !(inside(m.left, m.top) && inside(m.right, m.top) && inside(m.left, m.bottom) && inside(m.right, m.bottom));
}

// Has to run again whenever the font height or the vertical mapping changes. The height is held to
// 4 to 200 pixels and the width is three fifths of it: 20 high gives 12 wide.
void dlg_font(ui::Canvas& c, const DlgMap& m) {
    const double scale = std::abs(m.vey / m.wey);
    const int h = std::clamp(static_cast<int>(std::lround(std::abs(m.font_height) * scale)), 4, 200);
    const int w = std::max(2, h * 3 / 5);
    c.set_font("t'Courier New'h" + std::to_string(h) + "w" + std::to_string(w) + "fe");
}

}  // namespace

ViewState& view_state() {
    static ViewState s;
    return s;
}

// An unknown pen is as thin as pen 1.
double pen_thickness(int pen) {
    switch (pen) {
        case 1: return 0.18;
        case 2: return 0.25;
        case 3: return 0.35;
        case 4: return 0.5;
        case 5: return 0.7;
        case 6: return 1.0;
        default: return 0.18;
    }
}

// The bits are the pattern of the line: 0xCCCC alternates two set and two clear bits, 0xFF00 eight
// and eight. Unknown types are solid.
std::uint16_t line_style_mask(int type) {
    switch (type) {
        case 2: return 0xCCCC;
        case 3: return 0xFFF0;
        case 4: return 0xFF00;
        case 5: return 0xC7F8;
        default: return 0xFFFF;
    }
}

// With a screen width of 24 and clip_right 639 a pixel measures 0.375: pen 5 gives 0.7 / 0.375 + 1
// = 2.87, so 2 pixels, and pen 1 gives 1. The result 0 stands for sizes that cannot be divided by.
int pen_pixels(int pen, double screen_width, int clip_right) {
    if (screen_width == 0.0 || clip_right + 1 == 0) return 0;
    const double per_pixel = (screen_width * 10.0) / (clip_right + 1);
    return static_cast<int>(std::trunc(pen_thickness(pen) / per_pixel + 1.0));
}

// Returns the reciprocal of x, raised to a multiple of 0.05. An exact multiple also moves up one
// step: 0.5 gives 2.05, not 2. x must not be 0; code 1 checks that before the call.
double StepRound(double x) { return std::trunc(1.0 / x / 0.05 + 1.0) * 0.05; }

void set_view_error_sink(ViewErrorSink sink) { error_sink() = std::move(sink); }

void ViewError(std::string_view text) {
    std::string line(80, ' ');
    const std::size_t n = std::min<std::size_t>(text.size(), 80);
    // Centres the message in 80 columns, so 40 characters start after 20 blanks; a longer message
    // is cut.
    line.replace((80 - n) / 2, n, text.substr(0, n));
    // An installed sink replaces the message box and gets the unconverted bytes.
    if (error_sink()) return error_sink()(line);
    ui::message_box(orv_mqw().frame, win::oem_to_utf8(line), "DUDOR", win::MB_OK | win::MB_ICONERROR);
}

bool LoadViewConf() {
    if (!io::open(kViewUnit, "bconf", {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0}).ok()) {
        ViewError("Initialisierungsfile BCONF kann nicht geoeffnet werden!");
        return false;
    }
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 14 && read_line(line)) lines.push_back(line);
    // The lines are held in memory, so the unit is free again before anything is parsed and on
    // every way out below.
    io::close(kViewUnit);

    // Filled locally and stored after all checks, so a faulty file leaves the configuration in the
    // view state untouched.
    ViewConf c;
    double d[2];
    int box[6], l14[2];
    // The second line gives the screen size, the third the pixel limits in the order xmin, ymax,
    // xmax, ymin.
    const bool read = lines.size() >= 14 && numbers(lines[1], 2, d) && integers(lines[2], 4, box);
    if (read) {
        c.screen_width = d[0];
        c.screen_height = d[1];
        c.xmin = box[0];
        c.ymax = box[1];
        c.xmax = box[2];
        c.ymin = box[3];
    }
    double aspect = 1.0;
    // The aspect may be unreadable without the file being refused; the default then stays.
    if (read && numbers(lines[3], 1, &aspect)) c.aspect = aspect;
    // The fifth line gives the picture's cells as left, bottom, right and top, then the numbers of
    // rows and columns; the last line read gives a and b, whose ratio limits the thickness of flat
    // lines.
    const bool window = read && integers(lines[4], 6, box) && integers(lines[13], 2, l14);
    if (window) {
        c.left_column = box[0];
        c.bottom_row = box[1];
        c.right_column = box[2];
        c.top_row = box[3];
        c.nr = box[4];
        c.nc = box[5];
        c.a = l14[0];
        c.b = l14[1];
    }
    // Every one of these is a divisor of the picture mapping.
    if (!window || c.screen_width == 0.0 || c.screen_height == 0.0 || c.xmax + 1 == 0 || c.ymax + 1 == 0 ||
        c.nr == 0 || c.nc == 0 || c.b == 0 || (c.xmax + 1) / c.nc == 0 || (c.ymax + 1) / c.nr == 0) {
        ViewError("Initialisierungsfile BCONF ist fehlerhaft!");
        return false;
    }
    view_state().conf = c;
    return true;
}

// Both failures leave an empty font, so strokes of an earlier load or of a half-read file are not
// used.
bool LoadStrokeFont() {
    if (!io::inquire("zgra.dat").exists) {
        font() = StrokeFont{};
        ViewError("Characterfile kann nicht geoeffnet werden!");
        return false;
    }
    const int status = read_zgra(kViewUnit, "zgra.dat", font());
    io::close(kViewUnit);
    if (status != 0) {
        font() = StrokeFont{};
        ViewError("Lesefehler in ZGRA.DAT");
        return false;
    }
    return true;
}

// Needs the name, the configuration and the font in place, as ShowMetafile arranges. It returns
// true once the file was opened and the picture area is usable, even if records were skipped or
// the file ended early.
bool RenderMetafile() {
    ViewState& v = view_state();
    std::string name = v.name;
    if (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name.empty() ||
        !io::open(kViewUnit, name, {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0}).ok()) {
        ViewError("Fehler beim Oeffnen von Metafile!");
        return false;
    }
    compute_picture();
    const int w = v.right - v.left, h = v.bottom - v.top;
    // Columns or rows given in the wrong order, or a picture of no size, would spoil the scale;
    // the file is already open here and is closed before the message.
    if (w <= 0 || h <= 0 || v.picture_width <= 0.0 || v.picture_height <= 0.0) {
        io::close(kViewUnit);
        ViewError("Initialisierungsfile BCONF ist fehlerhaft!");
        return false;
    }
    std::string header;
    if (read_line(header) && read_line(header)) {
        set_colour(v.colour);
        std::string code_line, data;
        while (read_line(code_line) && read_line(data)) {
            char* end = nullptr;
            const long code = std::strtol(code_line.c_str(), &end, 10);
            // A code line without a number is dropped together with its data line, which keeps the
            // pairs in step.
            if (end == code_line.c_str()) continue;
            if (!act(static_cast<int>(code), data)) break;
        }
    }
    io::close(kViewUnit);
    return true;
}

void ShowMetafile(std::string_view name) {
    // Names may come from fixed-length fields: the text ends at a NUL, and padding blanks are
    // removed.
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    const std::size_t last = name.find_last_not_of(' ');
    name = last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
    ViewState& v = view_state();
    // A fresh state keeps scale, shift, pen and minimum of the picture before from carrying over.
    v = ViewState{};
    v.name = std::string(name);
    canvas().set_line_style(0xFFFF);
    // Each step needs the one before it, and the first failure, which has already shown its
    // message, ends the sequence.
    if (LoadViewConf() && LoadStrokeFont()) RenderMetafile();
    // Code 14 may have left a dashed style on the shared canvas.
    canvas().set_line_style(0xFFFF);
}

// Takes positions counted upward and turns them into pixel rows when yflip is set: with ymax 349,
// y = 0 becomes row 349. The pen is built from parallel strokes, clipped one by one so that a
// thick line at the edge keeps its visible part.
void DrawSegment(double x1, double y1, double x2, double y2) {
    const ViewState& v = view_state();
    int ax = to_pixel(x1), ay = to_pixel(y1), bx = to_pixel(x2), by = to_pixel(y2);
    if (v.yflip) {
        ay = v.conf.ymax - ay;
        by = v.conf.ymax - by;
    }
    auto stroke = [](int p1, int q1, int p2, int q2) {
        if (!ClipSegment(p1, q1, p2, q2)) return;
        canvas().move_to(p1, q1);
        canvas().line_to(p2, q2);
    };
    stroke(ax, ay, bx, by);
    if (v.pen <= 1) return;
    const bool across_x = std::abs(by - ay) > std::abs(bx - ax);
    int offset = 0;
    for (int k = 1; k < v.pen; ++k) {
        // Added up, the steps -1, 2, -3, 4 give the offsets -1, 1, -2, 2 about the first stroke.
        const int step = (k % 2 == 1 ? -k : k);
        // Flat lines grow only while k * a / b stays within the pen: with a = 3, b = 2 and pen 4,
        // k = 3 gives 4.5, the offset stays and the line is three rows thick.
        if (across_x || static_cast<double>(k) * v.conf.a / v.conf.b <= v.pen) offset += step;
        if (across_x)
            stroke(ax + offset, ay, bx + offset, by);
        else
            stroke(ax, ay + offset, bx, by + offset);
    }
}

// Cuts the segment to the clip window in place; on false the ends are unchanged. A segment cut by
// the sloped case runs from left to right, whichever way it was passed.
bool ClipSegment(int& x1, int& y1, int& x2, int& y2) {
    const ViewState& v = view_state();
    const int l = v.clip_left, r = v.clip_right, t = v.clip_top, b = v.clip_bottom;
    auto inside = [&](double x, double y) { return x >= l && x <= r && y >= t && y <= b; };
    if (inside(x1, y1) && inside(x2, y2)) return true;
    if ((x1 < l && x2 < l) || (x1 > r && x2 > r) || (y1 < t && y2 < t) || (y1 > b && y2 > b)) return false;
    // Vertical and horizontal segments are settled first, because the slope below would divide by
    // zero or be a zero divisor itself.
    if (x1 == x2) {
        y1 = std::clamp(y1, t, b);
        y2 = std::clamp(y2, t, b);
        return true;
    }
    if (y1 == y2) {
        x1 = std::clamp(x1, l, r);
        x2 = std::clamp(x2, l, r);
        return true;
    }
    const double m = static_cast<double>(y2 - y1) / (x2 - x1);
    const double c = y1 - m * x1;
    const double yl = m * l + c, yr = m * r + c;
    // At both side edges the line is above the window, or at both below it, so it cannot cross it.
    if (!((yl >= t || yr >= t) && (yl <= b || yr <= b))) return false;
    struct P {
        double x, y;
    };
    P p[6] = {{double(x1), double(y1)}, {double(x2), double(y2)}, {double(l), yl}, {double(r), yr},
              {(t - c) / m, double(t)}, {(b - c) / m, double(b)}};
    // The ends, the side cuts and the top and bottom cuts are three spans along the line; where
    // they overlap, the three starts sort before the three ends, so the middle two points bound
    // the visible part. For a window of 0 to 100 both ways, (-50,-25) to (150,75) sorts to x -50,
    // 0, 0, 100, 150, 200 and gives (0,0) to (100,50).
    std::stable_sort(std::begin(p), std::end(p), [](const P& a, const P& q) { return a.x < q.x; });
    // Cuts computed a hair beside a whole pixel belong to it.
    auto whole = [](double u) {
        const double r0 = std::round(u);
        return static_cast<int>(std::abs(u - r0) < 1e-6 ? r0 : std::trunc(u));
    };
    const int ax = whole(p[2].x), ay = whole(p[2].y), bx = whole(p[3].x), by = whole(p[3].y);
    // When the spans do not overlap, or rounding puts a cut outside, the middle points fail this
    // test.
    if (!inside(ax, ay) || !inside(bx, by)) return false;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

// Draws an ellipse arc as chords. step and rotation are in degrees, start and sweep in radians; a
// step of 0 or less counts as 10, so a quarter circle then gets 9 chords.
bool DrawArc(double step, double cx, double cy, double ra, double rb, double start, double sweep, double rotation) {
    ViewState& v = view_state();
    if (step <= 0.0) step = 10.0;
    const double count = std::trunc(sweep * 180.0 / 3.141593 / step + 0.5);
    // Compared as a double, before the cast, so a huge sweep or tiny step cannot overflow the int.
    // Nothing is drawn and the position stays.
    if (count > kMaxArcSegments) return false;
    // A short arc still gets one chord.
    const int n = std::max(1, static_cast<int>(count));
    const double rot = rotation * 3.14159265358979 / 180.0;
    const double cr = std::cos(rot), sr = std::sin(rot);
    auto point = [&](double t, double& px, double& py) {
        const double ex = ra * std::cos(t), ey = rb * std::sin(t);
        // The point is turned about the centre in page units and mapped afterwards, so the
        // rotation is not distorted by unequal scales.
        page_point(cx + ex * cr - ey * sr, cy + ex * sr + ey * cr, px, py);
    };
    double px = 0.0, py = 0.0;
    point(start, px, py);
    for (int k = 1; k <= n; ++k) {
        double qx = 0.0, qy = 0.0;
        // Computed from k instead of adding up steps, so rounding does not accumulate and the last
        // chord ends at start + sweep.
        point(start + sweep * k / n, qx, qy);
        DrawSegment(px, py, qx, qy);
        px = qx;
        py = qy;
    }
    // The writers follow an arc with an absolute move; its end point is the sound guess.
    v.x = px;
    v.y = py;
    return true;
}

void DrawStrokeText(std::string_view text) {
    ViewState& v = view_state();
    const StrokeFont& f = font();
    // Pixels for a tenth of the screen_width unit; a glyph coordinate of 60 thus spans one
    // char_width.
    const double factor = (v.conf.xmax - v.conf.xmin + 1) / (v.conf.screen_width * 10.0);
    double sx = (v.char_width / 60.0) * factor;
    double sy = (v.char_height / 60.0) * factor;
    // In size mode 1 the characters shrink with the picture; in the other modes they keep their
    // size whatever the scale.
    if (v.size_mode == 1 && v.s != 0.0) {
        sx /= v.s;
        sy /= v.s;
    }
    // Glyphs are scaled with the horizontal pixel size, so this corrects their height where the
    // two page scales differ.
    const double ratio = v.xscale != 0.0 ? v.yscale / v.xscale : 1.0;
    const double ox = std::trunc(v.x), oy = std::trunc(v.y);
    const double ca = std::cos(v.char_angle), sa = std::sin(v.char_angle);
    double prev_x = ox, prev_y = oy;
    int sum = 0, advance = 0;
    for (unsigned char ch : text) {
        if (ch == 8) {
            // The last character's width has not been added yet; it is added when the next one
            // starts. After a character 10 wide at 0, sum becomes -10 and then 0 again, so the
            // next character is drawn over it.
            sum -= advance;
            continue;
        }
        sum += advance;
        advance = 0;
        // A NUL, like a character without strokes, draws nothing and has no width of its own.
        if (ch == 0) continue;
        const int s0 = f.start[ch], s1 = f.end[ch];
        // The stroke range is checked against the table before it is used as an index.
        if (s0 < 1 || s1 < s0 || s1 > kStrokeWords) continue;
        for (int k = s0; k <= s1; ++k) {
            const int w = f.words[k];
            const int x = stroke_x(w), y = stroke_y(w);
            double px = std::trunc((x + sum) * sx), py = std::trunc(y * sy);
            if (v.char_angle != 0.0) {
                // The turned x goes to a helper first, because the line for py still needs the
                // unturned px.
                const double rx = std::trunc(px * ca - py * sa);
                py = std::trunc(py * ca + px * sa);
                px = rx;
            }
            const double qx = ox + px, qy = oy + py * ratio;
            if (stroke_pen(w) == 1) DrawSegment(prev_x, prev_y, qx, qy);
            prev_x = qx;
            prev_y = qy;
            // The last stroke word's x remains as the character's width, so a glyph's closing move
            // sets the spacing.
            advance = x;
        }
    }
    // The position stays at the last stroke point, from which relative records continue.
    v.x = prev_x;
    v.y = prev_y;
}

// Returns 0 for success or an empty name and 1 for a fault. A bad record marks the fault but
// drawing goes on, so the rest of the picture still appears.
int RenderMetafileDlg(ui::Canvas& c, int text_column, int text_row, int picture_column, int picture_row,
                      int picture_width, int picture_height, std::string_view name) {
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    if (name.empty()) return 0;
    const ORV_MQW& q = orv_mqw();
    const double xp = q.xpixels, yp = q.ypixels;
    if (xp <= 0.0 || yp <= 0.0) return 1;

    if (!io::open(kViewUnit, name, {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0}).ok())
        return 1;
    DlgMap m;
    // The picture's place is counted from the text's cell on a grid of 80 by 25. With 800 pixels
    // across, picture column 41, text column 1 and width 30 give left 400 and right 699.
    m.left = static_cast<int>(std::trunc(xp / 80.0 * (picture_column - text_column)));
    m.top = static_cast<int>(std::trunc(yp / 25.0 * (picture_row - text_row)));
    m.right = m.left + static_cast<int>(std::trunc(xp / 80.0 * picture_width)) - 1;
    m.bottom = m.top + static_cast<int>(std::trunc(yp / 25.0 * picture_height)) - 1;
    c.clip_to(m.left, m.top, m.right, m.bottom);
    // The dialog's canvas belongs to the caller, so its line style is kept and put back at the
    // end.
    const std::uint16_t old_style = c.line_style();
    c.set_color(ui::Rgb{0, 0, 0});
    c.set_line_style(0xFFFF);
    dlg_font(c, m);
    int fault = 0;
    int size_mode = 1;
    double pw = 0.0, ph = 0.0;
    std::string line, data;
    if (!read_line(line) || !read_line(line)) fault = 1;
    bool done = fault != 0;
    while (!done && read_line(line)) {
        char* end = nullptr;
        const long code = std::strtol(line.c_str(), &end, 10);
        // The file may end before a code line; ending between a code and its data is a fault.
        if (!read_line(data)) {
            fault = 1;
            break;
        }
        if (end == line.c_str()) continue;
        double d[8];
        int n = 0;
        switch (code) {
            case 0: {
                std::string skip;
                if (!read_line(skip)) done = true;
                break;
            }
            case 1:
                if (!numbers(data, 2, d)) { fault = 1; break; }
                // The factor is 1 on a screen of 4 to 3, such as 800 by 600, and widens the page
                // on a wider one.
                pw = (xp / yp) * 0.75 * d[0] * 2.54;
                ph = d[1] * 2.54;
                break;
            case 2: {
                if (!numbers(data, 4, d)) { fault = 1; break; }
                const double x0 = d[0], x1 = d[1], y0 = d[2], y1 = d[3];
                // Logical units are tenths of a page unit, so cutting to whole numbers later loses
                // less. y0 - y1 is negative for an upward window, which turns the axis.
                const double wex = std::trunc(x1 - x0) * 10.0, wey = std::trunc(y0 - y1) * 10.0;
                const double vx = std::trunc(xp / 80.0 * picture_width), vy = std::trunc(yp / 25.0 * picture_height);
                // A zero here would be a divisor or collapse the picture, so the mapping before
                // stays in force.
                if (wex == 0.0 || wey == 0.0 || vx == 0.0 || vy == 0.0 || pw == 0.0 || ph == 0.0) break;
                m.wex = wex;
                m.wey = wey;
                m.wox = std::trunc(x0) * 10.0;
                // The bottom edge of the page window lies on the picture's bottom for any y0.
                m.woy = std::trunc(y0) * 10.0;
                m.vex = vx;
                m.vey = vy;
                double fx = 1.0, fy = 1.0, xo = 0.0, yo = 0.0;
                // The tighter direction fills the picture and the other is shrunk and centred. A
                // square page in 300 by 200 pixels gets fx = 200 / 300 and xo = 50, so it covers
                // the middle 200 pixels.
                if (vy / ph < vx / pw) {
                    fx = (vy * pw / ph) / vx;
                    xo = (1.0 - fx) * vx / 2.0;
                } else {
                    fy = (vx * ph / pw) / vy;
                    yo = (1.0 - fy) * vy / 2.0;
                    fy = fy / 1.176;
                }
                m.vox = std::trunc(xp / 80.0 * (picture_column - text_column) + xo);
                // Logical y grows upward from the picture's bottom edge, so the
                // centring offset lifts the origin off that edge.
                m.voy = std::trunc(yp / 25.0 * (picture_row - text_row) + yp / 25.0 * picture_height - yo);
                m.fx = fx * 10.0;
                m.fy = fy * 10.0;
                // The font's pixel height depends on the vertical extents just changed.
                dlg_font(c, m);
                break;
            }
            case 3:
                if (!numbers(data, 2, d)) fault = 1;
                break;
            case 4:
            case 11:
                if (!numbers(data, 2, d)) { fault = 1; break; }
                m.cx = std::trunc(d[0] * m.fx);
                m.cy = std::trunc(d[1] * m.fy);
                if (code == 11) dlg_line(c, m, m.cx, m.cy, m.cx, m.cy);
                break;
            // Code 10 draws like 5 and ends the picture, but only when its numbers can be read.
            case 5:
            case 10:
            case 7:
            case 12: {
                if (!numbers(data, 2, d)) { fault = 1; break; }
                const double tx = m.cx + std::trunc(d[0] * m.fx), ty = m.cy + std::trunc(d[1] * m.fy);
                if (code == 5 || code == 10) dlg_line(c, m, m.cx, m.cy, tx, ty);
                m.cx = tx;
                m.cy = ty;
                if (code == 12) dlg_line(c, m, m.cx, m.cy, m.cx, m.cy);
                if (code == 10) done = true;
                break;
            }
            case 6: {
                if (!numbers(data, 2, d)) { fault = 1; break; }
                const double tx = std::trunc(d[0] * m.fx), ty = std::trunc(d[1] * m.fy);
                dlg_line(c, m, m.cx, m.cy, tx, ty);
                m.cx = tx;
                m.cy = ty;
                break;
            }
            case 8: {
                std::string text;
                // The text line is taken before the count is checked, so a bad count does not turn
                // the text into the next code line.
                if (!read_line(text)) { fault = 1; done = true; break; }
                if (!integers(data, 1, &n)) { fault = 1; break; }
                // A count of 0 is a fault; otherwise the count limits the text, and a negative one
                // leaves it empty.
                if (n == 0) { fault = 1; break; }
                // The dialog's font reads the Windows set.
                const std::string shown = win::oem_to_windows(text.substr(0, static_cast<std::size_t>(std::max(n, 0))));
                // The text hangs from the current position: its top is one ascent above.
                c.move_to(m.dev_x(m.cx), m.dev_y(m.cy) -
                                             static_cast<int>(std::lround(std::abs(m.font_height * m.vey / m.wey))));
                c.text_out(shown);
                break;
            }
            case 9:
                if (!numbers(data, 3, d)) { fault = 1; break; }
                {
                    // The negative divisors make the height negative; the sign has no effect, as
                    // the font size and the text's ascent use the absolute value.
                    const double h = size_mode == 1 ? d[1] / -2.54 : d[1] / -10.0;
                    m.font_height = static_cast<int>(std::trunc(m.fy * h));
                    dlg_font(c, m);
                }
                break;
            case 13:
                if (!integers(data, 1, &n) || n == 0) { fault = 1; break; }
                // Widths are in logical units: 0 is the thinnest line, and dlg_line scales the
                // others with the picture. Other pen numbers keep the width before.
                if (n >= 1 && n <= 3) m.pen_width = 0;
                else if (n == 4 || n == 5) m.pen_width = 10;
                else if (n == 6) m.pen_width = 20;
                break;
            case 14:
                if (!integers(data, 1, &n)) { fault = 1; break; }
                switch (n) {
                    case 1: m.style = 0xFFFF; break;
                    case 2: m.style = 0xAAAA; break;
                    case 3:
                    case 4: m.style = 0xFF00; break;
                    case 5: m.style = 0xFC30; break;
                    default: break;
                }
                c.set_line_style(m.style);
                break;
            case 15: {
                if (!numbers(data, 8, d)) { fault = 1; break; }
                const double ccx = std::trunc(d[1] * m.fx), ccy = std::trunc(d[2] * m.fy);
                const double rx = std::trunc(d[3] * m.fx), ry = std::trunc(d[4] * m.fy);
                const double a0 = d[5], a1 = d[5] + d[6];
                // Checked before any pixel is computed, because edges far outside would be clamped
                // there and bend the shape.
                if (!ellipse_reaches_picture(m, ccx, ccy, rx, ry)) break;
                const int x1 = m.dev_x(ccx - rx), y1 = m.dev_y(ccy - ry), x2 = m.dev_x(ccx + rx), y2 = m.dev_y(ccy + ry);
                // Start and end are points of the ellipse at the two angles, not angles
                // themselves.
                const int sx = m.dev_x(ccx + std::trunc(std::cos(a0) * m.fx * d[3]));
                const int sy = m.dev_y(ccy + std::trunc(std::sin(a0) * m.fy * d[4]));
                const int ex = m.dev_x(ccx + std::trunc(std::cos(a1) * m.fx * d[3]));
                const int ey = m.dev_y(ccy + std::trunc(std::sin(a1) * m.fy * d[4]));
                // On a full turn start and end coincide and would not define an arc, so the closed
                // ellipse is drawn. A negative sweep swaps the two points, so c.arc gets them in
                // the order of a positive one.
                if (std::abs(d[6]) >= 2.0 * 3.14159265358979 - 1e-6)
                    c.ellipse(ui::Fill::Outline, x1, y1, x2, y2);
                else if (d[6] >= 0.0)
                    c.arc(x1, y1, x2, y2, sx, sy, ex, ey);
                else
                    c.arc(x1, y1, x2, y2, ex, ey, sx, sy);
                break;
            }
            case 91:
                if (!integers(data, 1, &n) || n == 0) { fault = 1; break; }
                size_mode = n;
                break;
            case 140:
                if (!integers(data, 1, &n) || n == 0) { fault = 1; break; }
                c.set_color(colour_rgb(n));
                break;
            default: break;
        }
    }
    // Every way out of the loop comes through here, so the unit, the line style and the clip
    // region are released after a fault too.
    io::close(kViewUnit);
    c.set_line_style(old_style);
    c.clip_off();
    return fault;
}

// The library's procedure handles each message first, and its result is returned in any case; the
// picture is added after it has dealt with the initialisation.
ui::LResult HelpDlgProc(ui::Hwnd dialog, std::uint32_t message, ui::WParam wparam, ui::LParam lparam) {
    const ui::LResult r = help_dialog_procedure(dialog, message, wparam, lparam);
    if (message != win::WM_INITDIALOG) return r;
    const HelpDialogParams& p = help_dialog_params();
    ui::Canvas* c = ui::dialog_canvas(dialog, IDC_HELP_VIEW);
    // A dialog without the picture control has nothing to draw on and stays as the library set it
    // up.
    if (!c) return r;
    const std::string_view name(p.picture.data(), std::min<std::size_t>(std::strlen(p.picture.data()), p.picture.size()));
    if (RenderMetafileDlg(*c, p.text_column, p.text_row, p.picture_column, p.picture_row, p.picture_width,
                          p.picture_height, name) != 0) {
        // The dialog is ended before the message is shown, so a faulty picture closes the help
        // instead of leaving it half drawn.
        ui::end_dialog(dialog, 0);
        ui::message_box(dialog, "Fehler beim Öffnen von Metafile!", "Fehler:", win::MB_OK | win::MB_ICONERROR);
    }
    return r;
}

// Connects both paths to the mask library; it has to run before the first picture or help dialog
// that is to use them.
void install_viewer() {
    set_show_metafile_hook([](std::string_view name) { ShowMetafile(name); });
    set_help_dialog_procedure(HelpDlgProc);
}

}  // namespace orv::mask::viewer
