/*
 * Fits the position's coordinates to the graphics window and draws the input's pictures from
 * layered parts. Each picture function calls frame first, which clears the window and sets the
 * scale through plot_scale and Werber; the Pp functions then draw in that scale and must not run
 * before it. The data are read from bcapcm_area. Window, colours and the selected boundary are
 * shared through gracom_area, where selected_boundary decides whether Ppschi and Ppener write
 * point numbers.
 */
#include "bearing/input/plots.h"

#include "bearing/input/record.h"
#include "bearing/oldlib/loads.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::bearing {

namespace {

int colour(int i) { return gracom_area().colours[i]; }

// "(I2,A1)" with the end mark.
std::string number_text(int n) {
    // Two places are enough here: point numbers end at 30 and layer numbers at 20.
    std::string s;
    io::write_internal(s, "(I2)", {static_cast<std::int32_t>(n)});
    s += kEndMark;
    return s;
}
// "(F10.2)" without its leading blanks.
std::string value_text(float v) {
    // 12.5 becomes "12.50". No end mark is added, since Ppfund joins two of these texts and
    // measures their length first.
    std::string s;
    io::write_internal(s, "(F10.2)", {v});
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

void polyline(int i, int pen) {
    const bcapcm& b = bcapcm_area();
    if (b.points[i] < 1) return;
    // The line starts at its first point and draws to it as well, so a polyline of one point still
    // makes a plot call.
    Gramov(b.x[i][1], b.y[i][1]);
    for (int j = 1; j <= b.points[i]; ++j) Graplt(b.x[i][j], b.y[i][j], pen);
}

// Height of the polyline at x on an enclosing segment (the first or the last).
bool height_at(int i, float x, bool last, float& y) {
    // When no segment encloses x, y keeps the caller's value. At a vertical step the choice
    // matters: for (0,0), (5,1), (5,3), (10,3) and x = 5 the first segment gives 1 and the last
    // gives 3.
    const bcapcm& b = bcapcm_area();
    bool found = false;
    for (int j = 2; j <= b.points[i]; ++j) {
        const float xa = b.x[i][j - 1], xb = b.x[i][j];
        if (x < std::min(xa, xb) || x > std::max(xa, xb)) continue;
        y = Linint(b.y[i][j - 1], b.y[i][j], xa, xb, x);
        found = true;
        if (!last) return true;
    }
    return found;
}

// The values are text numbers, handed to Gratxi as they stand.
enum class Title { Layers = 260, Water = 261, Loads = 262, Foundation = 263, Geometry = 87 };

// The frame common to the five pictures: window cleared, scale, axes, titles.
void frame(int kind, Title title, bool axes, bool pen_first, bool pen_before_title, bool geometry) {
    Winclr(5, 0);
    plot_scale(kind);
    if (pen_first) Grapen(1);
    if (axes) plot_axes(geometry ? 5 : 6, 49, geometry ? 0.5f : 1.0f);
    if (pen_before_title) Grapen(2);
    Gratxi(Grapix(10), Grapiy(15), 0, 0, 1, static_cast<int>(title), colour(1), 1, 1);
}

bool has_surface() { return bcapcm_area().points[0] > 0; }

}  // namespace

void plot_scale(int kind) {
    const gracom& g = gracom_area();
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // A range of 0..80 by 0..40 starts at -10/-10 after the widening, in a large window at -5/-5.
    // More than three quarters of the screen in one direction is enough to count as large.
    Werber(kind, xmin, xmax, ymin, ymax);
    float fx = 8, fy = 4;
    if (static_cast<float>(g.w) > 0.75f * static_cast<float>(g.screen_width) ||
        static_cast<float>(g.h) > 0.75f * static_cast<float>(g.screen_height))
        fx = 16, fy = 8;
    xmin -= (xmax - xmin) / fx;
    ymin -= (ymax - ymin) / fy;
    Grascl(xmin, xmax, ymin, ymax);
}

void plot_axes(int cut, int caption, float caption_step) {
    const gracom& g = gracom_area();
    const float r = (g.u2 - g.u1) / 80, s = (g.v2 - g.v1) / 40;
    float u1 = g.u1, u2 = g.u2, v1 = g.v1, v2 = g.v2;
    graaxe(2, u1, u2, v1, v2, r, s, colour(2));
    u1 = g.u1, u2 = g.u2, v1 = g.v1;
    // With cut 5 the vertical axis ends at four fifths of the height, with cut 6 at five sixths.
    v2 = g.v2 - (g.v2 - g.v1) / static_cast<float>(cut);
    graaxe(3, u1, u2, v1, v2, r, s, colour(2));
    Gratxi(0, 0, g.u1 + caption_step * r, g.v1 + s, 2, caption, colour(2), 1, 1);
}

float Linint(float y1, float y2, float x1, float x2, float x) {
    // Equal x values have no slope; the large negative result stands for "no height". Outside
    // x1..x2 the line is extended, so callers that need an enclosing segment test that first, as
    // height_at does.
    if (x2 - x1 == 0) return -1.0e11f;
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

void Werber(int kind, float& xmin, float& xmax, float& ymin, float& ymax, int) {
    const bcapcm& b = bcapcm_area();
    const gracom& g = gracom_area();
    xmin = ymin = 1.0e11f;
    xmax = ymax = -1.0e11f;
    for (int i = 0; i <= b.layers; ++i)
        for (int j = 1; j <= b.points[i]; ++j) {
            xmin = std::min(xmin, b.x[i][j]), xmax = std::max(xmax, b.x[i][j]);
            ymin = std::min(ymin, b.y[i][j]), ymax = std::max(ymax, b.y[i][j]);
        }
    const int k = std::abs(kind);
    // Head room above the ground: kind 2 adds two sixths of the height, so 0..12 becomes 0..16.
    // Kind 1 adds nothing.
    if (k > 1 && k < 10) ymax += (ymax - ymin) / 6 * static_cast<float>(k);
    // A range without width or height is opened by 1 on both sides, which keeps the divisions
    // below and the scale away from zero.
    if (xmax == xmin) xmin -= 1, xmax += 1;
    if (ymax == ymin) ymin -= 1, ymax += 1;
    if (kind < 0) return;
    const float ratio = g.output_mode == 3 ? g.listing_aspect_height / g.listing_aspect_width
                                           : g.screen_aspect_height / g.screen_aspect_width;
    // Record mode sets no graphics window: the aspect sizes alone decide.
    const float d = g.w == 0 || g.h == 0 ? ratio
                                         : static_cast<float>(g.h) * ratio / static_cast<float>(g.screen_height) *
                                               static_cast<float>(g.screen_width) / static_cast<float>(g.w);
    const float dx = xmax - xmin, dy = (ymax - ymin) * 1.1f;
    float X = 0, Y = 0;
    // The larger demand sets the size, so that one unit is equally long in both directions. For x
    // 0..20, y 0..5 and d = 0.5, dy is 5.5 and dx * d is 10, hence X = 20 and Y = 10.
    if (dx * d > dy)
        X = dx, Y = dx * d;
    else
        X = dy / d, Y = dy;
    // The order matters: xmin needs the old xmax, and ymax needs the lowered ymin. The example
    // above ends at x -2..22 and y -1..11, that is 24 by 12, which is again the ratio 0.5.
    xmin = xmax - X - X / 10;
    xmax = xmax + X / 10;
    ymin = ymin - Y / 10;
    ymax = ymin + Y + 2 * Y / 10;
}

void Ppschi(int pen, int) {
    const bcapcm& b = bcapcm_area();
    gracom& g = gracom_area();
    if (!has_surface()) return;
    float xmin = 1.0e11f, xmax = 0.0f, ymin = 1.0e11f, ymax = 0.0f;
    for (int i = 0; i <= b.layers; ++i)
        for (int j = 1; j <= b.points[i]; ++j) {
            xmin = std::min(xmin, b.x[i][j]), xmax = std::max(xmax, b.x[i][j]);
            ymin = std::min(ymin, b.y[i][j]), ymax = std::max(ymax, b.y[i][j]);
        }
    if (xmax == xmin) xmax += 1;
    if (ymax == ymin) ymax += 1;
    Grapen(2);
    for (int i = 0; i <= b.layers; ++i) polyline(i, pen);
    const int sel = g.selected_boundary;
    // The selected boundary is drawn a second time in pen 12 with its point numbers; -1 selects
    // none.
    if (sel >= 0 && sel <= b.layers) {
        polyline(sel, 12);
        for (int j = 1; j <= b.points[sel]; ++j) Gratxt(0, 0, b.x[sel][j], b.y[sel][j], 2, number_text(j), 12, 1, 1);
    }
    if (!(xmax - xmin > 0 && ymax - ymin > 0)) return;
    Grapen(1);
    const float s = (g.v2 - g.v1) / 40;
    const float first = b.x[0][1], length = b.x[0][b.points[0]] - first;
    const float step = length / 20;
    // A surface whose first and last x agree has no width to sample.
    if (step == 0) return;
    // Normally 21 positions: the start of the surface and 20 steps of a twentieth of its length.
    const int positions = static_cast<int>(std::trunc((length + step) / step));
    for (int k = 1; k <= b.layers; ++k) {
        if (b.points[k] <= 1) continue;
        // Looks for the thickest place of the layer, where its number fits best. Starting at -1
        // lets a thickness of 0 count, and of equal places the first one wins.
        float upper = 0, lower = 0, best = -1.0f, best_x = 0, best_lower = 0;
        for (int p = 0; p < positions; ++p) {
            const float x = first + static_cast<float>(p) * step;
            // Where a boundary has no segment at x, upper or lower keeps the height of the
            // position before.
            height_at(k - 1, x, true, upper);
            height_at(k, x, true, lower);
            if (upper - lower > best) best = upper - lower, best_x = x, best_lower = lower;
        }
        // Halfway up the layer, lowered by half of s: between 4 and 10 the text is placed at 7 - s
        // / 2.
        Gratxt(0, 0, best_x, best_lower + best / 2 - s / 2, 2, number_text(k), pen, 1, 1);
    }
}

void Ppener(int pen) {
    const bcapcm& b = bcapcm_area();
    const gracom& g = gracom_area();
    if (b.switches[1] == 2) return;
    // The water points are numbered unless the selected boundary is -1, the same word that picks
    // the numbered boundary in Ppschi.
    const bool numbers = g.selected_boundary != -1;
    if (numbers && b.water_points >= 1) Gratxt(0, 0, b.wx[1], b.wy[1], 2, number_text(1), pen, 1, 1);
    for (int i = 2; i <= b.water_points; ++i) {
        Gramov(b.wx[i - 1], b.wy[i - 1]);
        Grapss(b.wx[i], b.wy[i], 1, pen);
        if (numbers) Gratxt(0, 0, b.wx[i], b.wy[i], 2, number_text(i), pen, 1, 1);
    }
}

void Ppober(int load_pen, int surface_pen) {
    const bcapcm& b = bcapcm_area();
    const gracom& g = gracom_area();
    if (b.switches[3] == 2) return;
    Grapen(2);
    polyline(0, surface_pen);
    float qmax = 0.0f;
    for (int r = 1; r <= b.load_rows; ++r) qmax = std::max({qmax, b.load[r][3], b.load[r][4]});
    // The largest load ordinate becomes an eighth of the window height: with height 40 and qmax 20
    // the factor is 0.25. Without a positive load it is 0, which avoids the division.
    const float factor = qmax > 0 ? ((g.v2 - g.v1) / 8) / qmax : 0.0f;
    Grapen(1);
    for (int r = 1; r <= b.load_rows; ++r) {
        const auto& l = b.load[r];
        float y1 = 0, y2 = 0;
        // A load row that starts or ends beyond the ground surface has no height there and is left
        // out.
        if (!height_at(0, l[1], false, y1) || !height_at(0, l[2], false, y2)) continue;
        Gralas(1, l[1], y1, l[2], y2, l[3], l[4], 0.0f, (g.u2 - g.u1) / 60, factor, load_pen);
    }
}

void Ppfund(int surface_flag, int load_pen, int footing_pen, int surface_pen) {
    const bcapcm& b = bcapcm_area();
    gracom& g = gracom_area();
    float u = (g.u2 - g.u1) / 40;
    if (g.graphics_column < 25) u /= 2;
    Grapen(2);
    polyline(0, surface_pen);
    const auto& fu = b.fu;
    // The new-input defaults leave the corners at 0: nothing to draw yet.
    if (fu[1] == 0 || fu[2] == 0 || fu[3] == 0 || fu[4] == 0) return;
    // Drawing with the clear slot as load pen selects the alternative load instead of the one in
    // fu.
    const bool alternative = load_pen == g.clear_slot;
    const float h = alternative ? b.alt_h : fu[6], v = alternative ? b.alt_v : fu[7];
    const float R = std::sqrt(h * h + v * v);
    // The resultant's arrow is a fifth of the window height long: H = 30 and V = 40 give R = 50,
    // and with a window height of 20 the scale is 0.08 and the arrow 2.4 by 3.2.
    const float scale = R > 0 ? ((g.v2 - g.v1) / 5) / R : 0.0f;
    float surface = 0;
    height_at(0, fu[1], true, surface);
    // The footing's top lies at the ground above its left edge, but at least half the footing
    // width above the base. With the base at 2 and a width of 2, a surface at 5 gives 5, while a
    // surface at 2.5 gives 3.
    const float t = fu[2] + std::max(surface - fu[2], (fu[3] - fu[1]) / 2);
    g.px[1] = fu[1], g.py[1] = fu[2];
    g.px[2] = fu[1], g.py[2] = t;
    g.px[3] = fu[3], g.py[3] = t;
    g.px[4] = fu[3], g.py[4] = fu[4];
    Grapen(1);
    Grapfl(4, footing_pen, footing_pen, 2);
    if (surface_flag == 1 && b.work_points > 0) {
        Gramov(b.gx[b.work_points], b.gy[b.work_points]);
        for (int k = b.work_points; k >= 1; --k) Grapss(b.gx[k], b.gy[k], 2, footing_pen);
    }
    const float xl = alternative ? b.alt_x : fu[5];
    if (v <= 0.0001f) return;
    // The load acts on the base line between the two lower corners, which may slope.
    const float yl = fu[4] + (fu[2] - fu[4]) / (fu[1] - fu[3]) * (xl - fu[3]);
    const float xt = xl + h * scale, yt = yl + v * scale;
    const std::string label = value_text(h) + "/" + value_text(v);
    const float n = static_cast<float>(label.size());
    // The text is centred over the arrow's far end, taking u as the width of one character.
    Gratxt(0, 0, xt - n * u / 2, yt + u / 2, 2, label + kEndMark, load_pen, 1, 1);
    if (xt == xl && yt == yl) return;
    Gramov(xl, yl);
    Graplt(xt, yt, load_pen);
    // The arrow head: two points an eighth up the shaft, set off by a sixteenth to either side. A
    // shaft from (0,0) to (0,16) gets them at (-1,2) and (1,2), with the tip at the footing.
    const float ax = xl + (xt - xl) / 8, ay = yl + (yt - yl) / 8;
    Gramov(ax - (yt - yl) / 16, ay + (xt - xl) / 16);
    Graplt(xl, yl, load_pen);
    Graplt(ax + (yt - yl) / 16, ay - (xt - xl) / 16, load_pen);
}

void Plschi() {
    // The selected boundary is left as the caller has set it; the masks choose it before they
    // draw.
    frame(1, Title::Layers, has_surface(), false, true, false);
    Ppschi(colour(3), colour(2));
}

void Plener() {
    bcapcm& b = bcapcm_area();
    gracom& g = gracom_area();
    frame(1, Title::Water, true, true, true, false);
    if (b.switches[1] == 2) return;
    // -1 keeps Ppschi from numbering a boundary; the 1 set afterwards makes Ppener number the
    // water points.
    g.selected_boundary = -1;
    Ppschi(colour(3), colour(2));
    g.selected_boundary = 1;
    Ppener(colour(4));
}

void Plober() {
    bcapcm& b = bcapcm_area();
    gracom& g = gracom_area();
    frame(2, Title::Loads, true, false, true, false);
    if (b.switches[3] == 2) return;
    g.selected_boundary = -1;
    Ppschi(colour(3), colour(2));
    Ppener(colour(4));
    Ppober(colour(6), colour(3));
}

void Pfunda() {
    gracom& g = gracom_area();
    frame(2, Title::Foundation, true, false, false, false);
    g.selected_boundary = -1;
    Ppschi(colour(3), colour(2));
    Ppener(colour(4));
    Ppfund(0, colour(6), colour(5), colour(3));
}

void Pgeoma() {
    bcapcm& b = bcapcm_area();
    gracom& g = gracom_area();
    frame(2, Title::Geometry, true, true, true, true);
    g.selected_boundary = -1;
    Ppschi(colour(3), colour(2));
    // A switch that is neither 1 nor 2 draws nothing here, whereas Ppener and Ppober by themselves
    // stop only at 2.
    if (b.switches[1] == 1) Ppener(colour(4));
    if (b.switches[3] == 1) Ppober(colour(6), colour(3));
    Ppfund(0, colour(6), colour(5), colour(3));
}

}  // namespace orv::bearing
