/*
 * Turns user coordinates into page points and draws lines, hatching, text, dots and scale bars
 * there, or writes the calls down as records that Gramet can draw later. The calls share one
 * gracom: Grawin or Grawou sets the pixel window, Grascl or Gramst the scale, and both belong
 * before the first primitive. Gramov and Graplt then hand the current point along, Grafbx and
 * Grafby map it to the page, and clipped_segment cuts the line to the window. Circles, outlines
 * and scale bars are built from these same calls, and Graclo ends the picture.
 */
#include "bearing/oldlib/plot.h"

#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/bconf.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/stroke.h"
#include "masklib/services/metafile.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace orv::bearing {

namespace {

bool recording() { return gracom_area().record_switch == kRecordMode; }

// The line is formatted in the 80-character buffer of gracom, blanked first so that nothing of the
// previous record remains behind a short one. Only its first 72 characters go to the list file, so
// a longer text is cut there.
void put_record(std::string_view fmt, std::initializer_list<io::OutItem> items) {
    gracom& g = gracom_area();
    g.line.blank();
    io::write_internal(std::span<char>(g.line.data(), 80), fmt, items);
    io::write(g.list_unit, "(A72)", {io::text(g.line.data(), 72)});
}

// The fill hook takes the pen folded into 0..7 in a listing run.
void fill_hook(int pen) {
    // Outside a listing run the hook is not called at all. In one, pen 15 becomes 0 and 8 to 14
    // become 0 to 6, while other pens pass unchanged.
    if (gracom_area().output_mode != 3) return;
    MSETFA(pen == 15 ? 0 : (pen >= 8 && pen <= 14 ? pen - 8 : pen));
}

// The result is in radians, as the cosine and sine of the page drawing need it.
float angle_of(int code) {
    constexpr float pi = 3.1415925f;
    switch (code) {
        case 2: return pi / 2.0f;
        case 3: return pi;
        case 4: return 1.5f * pi;
        default: return 0.0f;
    }
}

void line2(float xa, float ya, float xb, float yb) {
    const std::array<float, 2> x{xa, xb}, y{ya, yb};
    mask::Mline(x, y, 2);
}

// The segment between two page points, clipped to the plot window less its bottom and
// top strips.
void clipped_segment(float xa, float ya, float xb, float yb) {
    const mask::metcom& m = mask::metcom_area();
    const float XL = m.xmin, XR = m.xmax, YB = m.ymin + 1.0f, YT = m.ymax - 1.1f;
    // A segment with both ends on or beyond the same side cannot cross the window and is dropped
    // before any crossing is computed.
    if ((xa <= XL && xb <= XL) || (xa >= XR && xb >= XR) || (ya <= YB && yb <= YB) || (ya >= YT && yb >= YT))
        return;
    auto between = [](float a, float v, float b) { return a <= v && v <= b; };
    // Upright and level lines are clipped on one coordinate alone, because the slopes of the
    // general case would divide by zero.
    if (xa == xb) {
        if (between(ya, YB, yb)) ya = YB;
        if (between(yb, YB, ya)) yb = YB;
        if (between(ya, YT, yb)) yb = YT;
        if (between(yb, YT, ya)) ya = YT;
    } else if (ya == yb) {
        if (between(xa, XL, xb)) xa = XL;
        if (between(xb, XL, xa)) xb = XL;
        if (between(xa, XR, xb)) xb = XR;
        if (between(xb, XR, xa)) xa = XR;
    } else {
        // All four crossings are taken from the unclipped ends, before any end moves. With XL = 0,
        // a line from (-10, 11) to (10, 31) has yL = 11 + 20 / 20 * 10 = 21, so its start becomes
        // (0, 21).
        const float xB = xa + (xb - xa) / (yb - ya) * (YB - ya);
        const float xT = xa + (xb - xa) / (yb - ya) * (YT - ya);
        const float yR = ya + (yb - ya) / (xb - xa) * (XR - xa);
        const float yL = ya + (yb - ya) / (xb - xa) * (XL - xa);
        if (between(XL, xB, XR)) {
            if (ya < YB) xa = xB, ya = YB;
            if (yb < YB) xb = xB, yb = YB;
        }
        if (between(XL, xT, XR)) {
            if (ya > YT) xa = xT, ya = YT;
            if (yb > YT) xb = xT, yb = YT;
        }
        if (between(YB, yR, YT)) {
            if (xa > XR) xa = XR, ya = yR;
            if (xb > XR) xb = XR, yb = yR;
        }
        if (between(YB, yL, YT)) {
            if (xa < XL) xa = XL, ya = yL;
            if (xb < XL) xb = XL, yb = yL;
        }
        if (between(xa, XL, xb)) xa = XL, ya = yL;
        if (between(xb, XL, xa)) xb = XL, yb = yL;
        if (between(xa, XR, xb)) xb = XR, yb = yR;
        if (between(xb, XR, xa)) xa = XR, ya = yR;
        if (between(ya, YB, yb)) xa = xB, ya = YB;
        if (between(yb, YB, ya)) xb = xB, yb = YB;
        if (between(ya, YT, yb)) xb = xT, yb = YT;
        if (between(yb, YT, ya)) xa = xT, ya = YT;
    }
    // Lines are drawn in colour 15 whatever pen the caller gave; the pen reaches only the fill
    // hook.
    mask::Msetco(15);
    line2(xa, ya, xb, yb);
}

// A text at the page point of its position mode.
void draw_text(int column, int row, float x, float y, int mode, std::string_view text, int n, int angle) {
    const gracom& g = gracom_area();
    float ux = x, uy = y;
    // Any mode but 2 takes column and row as pixels from the window corner. They go through user
    // coordinates first, so that both modes share the same mapping to the page.
    if (mode != 2) {
        ux = Grafix(static_cast<float>(g.x0 + column));
        uy = Grafiy(static_cast<float>(g.y0 + row));
    }
    mask::Mmove(Grafbx(ux), Grafby(uy));
    mask::Mcsize(0.9f, 1.3f, angle_of(angle));
    mask::Msetco(15);
    mask::Mcplot(text, n, 0.0f, "", 0);
}

// The size of the view is the upper limit, so the count never runs past the characters that are
// there.
int text_length(std::string_view text) { return std::min(Strlen(text), static_cast<int>(text.size())); }

// The graphics window and its pixel box for a picture whose last column is `last`.
void open_window(int row, int column, int last) {
    gracom& g = gracom_area();
    wincom& w = wincom_area();
    w.first_row[5] = 2;
    w.first_column[5] = column;
    w.last_row[5] = row - 2;
    w.last_column[5] = last;
    // Zero or negative text dimensions fall back to 25 rows and 80 columns, which keeps the
    // divisions below defined.
    const int rows = g.rows > 0 ? g.rows : 25;
    const int columns = g.columns > 0 ? g.columns : 80;
    const int ch = g.screen_height / rows;
    const int cw = g.screen_width / columns;
    // The pixel box lies just inside the text cells. On a 640 x 350 screen of 80 x 25 cells (8 x
    // 14 pixels), row 23, column 5 and last 80 give x0 = 33, y0 = 15, w = 76 * 8 - 2 = 606 and h =
    // 20 * 14 - 3 = 277.
    g.x0 = (column - 1) * cw + 1;
    g.y0 = ch + 1;
    g.w = (last - column + 1) * cw - 2;
    g.h = (row - 3) * ch - 3;
}

void open_picture(int unit, std::string_view name, int n, int row, int column) {
    const gracom& g = gracom_area();
    mask::Metini(unit, name, n, static_cast<float>(column - 1), 1.0f, static_cast<float>(g.rows - row + 2), 1.0f);
}

// Scale-bar label: "(F10.1)" from 1 on, then two or three decimals, "(E10.2)" below 0.01.
std::string bar_label(float v) {
    std::string s;
    const char* fmt = v >= 1.0f ? "(F10.1)" : v >= 0.1f ? "(F10.2)" : v >= 0.01f ? "(F10.3)" : "(E10.2)";
    io::write_internal(s, fmt, {v});
    // The numeric formats fill ten columns from the right; the leading blanks would push the label
    // away from the bar.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

}  // namespace

// One instance, made on first use and shared by all callers; changes through the reference last
// until the next call overwrites them.
gracom& gracom_area() {
    static gracom g;
    return g;
}

void Grawin(int row, int column) {
    if (recording()) {
        // Two records open a picture, in this order: Gramet skips the first and takes the one
        // after it as the window.
        put_record("('$GRAPH')", {});
        put_record("('$PLOTA',2I6)", {row, column});
        return;
    }
    gracom& g = gracom_area();
    if (column < 5 && row > 22 && g.output_mode == 0) Winclr(5, 0);
    open_window(row, column, g.columns);
    open_picture(77, std::string(40, ' '), 0, row, column);
}

// Unlike Grawin this has no recording branch and always opens the picture, with a window one text
// column narrower.
void Grawou(int path_length, std::string_view path, int unit, int row, int column) {
    open_window(row, column, gracom_area().columns - 1);
    open_picture(unit, path, path_length, row, column);
}

void Grascl(float u1, float u2, float v1, float v2) {
    // The scale is stored even while recording, with no early return, so that Grafix and the other
    // conversions work with it in both modes.
    if (recording()) put_record("('$SCALE',4E15.8)", {u1, u2, v1, v2});
    gracom& g = gracom_area();
    g.u1 = u1;
    g.u2 = u2;
    g.v1 = v1;
    g.v2 = v2;
}

void Gramov(float x, float y) {
    // The current point stays where it was while recording; it moves when the record is replayed.
    if (recording()) {
        put_record("('$MOVE ',2E15.8)", {x, y});
        return;
    }
    gracom_area().x = x;
    gracom_area().y = y;
}

void Graplt(float x, float y, int pen) {
    if (recording()) {
        put_record("('$PLOT ',2E15.8,I6)", {x, y, pen});
        return;
    }
    gracom& g = gracom_area();
    fill_hook(pen);
    // The old point must be converted before the new one replaces it. The stored point is the
    // unclipped one, so a line that leaves the window comes back in at the right angle.
    const float xa = Grafbx(g.x), ya = Grafby(g.y);
    g.x = x;
    g.y = y;
    clipped_segment(xa, ya, Grafbx(x), Grafby(y));
}

void Grapss(float x, float y, int style, int pen) {
    if (recording()) {
        put_record("('$PLSS ',2E15.8,2I6)", {x, y, style, pen});
        return;
    }
    if (style == 1) mask::Mltype(4);
    if (style == 2) mask::Mltype(5);
    Graplt(x, y, pen);
    // Line type 1 is restored after each styled segment, so a following Graplt does not inherit
    // the style.
    mask::Mltype(1);
}

void Grapen(int pen) {
    if (recording()) {
        put_record("('$PENNR',I6)", {pen});
        return;
    }
    mask::Mpen(pen);
}

void Gratxt(int column, int row, float x, float y, int mode, std::string_view text, int pen, int size, int angle) {
    const int n = text_length(text);
    if (recording()) {
        // The pair of coordinates that the position mode does not use is written as zero, so its
        // value cannot matter in the record.
        const float rx = mode == 1 ? 0.0f : x, ry = mode == 1 ? 0.0f : y;
        const int rc = mode == 2 ? 0 : column, rr = mode == 2 ? 0 : row;
        put_record("('$TEXT ',2F10.3,7I6)", {rx, ry, rc, rr, mode, pen, size, angle, n});
        // The text needs a line of its own, directly after its header; Gramet reads the two as a
        // pair, and n tells it where the text ends.
        put_record("(A)", {text.substr(0, static_cast<std::size_t>(n))});
        return;
    }
    fill_hook(pen);
    draw_text(column, row, x, y, mode, text, n, angle);
}

void Gratxi(int column, int row, float x, float y, int mode, int number, int pen, int size, int angle) {
    if (recording()) {
        const float rx = mode == 1 ? 0.0f : x, ry = mode == 1 ? 0.0f : y;
        const int rc = mode == 2 ? 0 : column, rr = mode == 2 ? 0 : row;
        // The record holds the text number and not the text, so the wording is looked up when the
        // record is replayed.
        put_record("('$TEXTI',2F10.3,7I6)", {rx, ry, rc, rr, mode, number, pen, size, angle});
        return;
    }
    fill_hook(pen);
    const std::string text = text_of(number);
    draw_text(column, row, x, y, mode, text, static_cast<int>(text.size()), angle);
}

void Gramtx(int column, int row, int pen, int size, int angle) {
    if (recording()) {
        put_record("('$MTEXT',5I6)", {column, row, pen, size, angle});
        return;
    }
    std::string number;
    io::write_internal(number, "(I10)", {gracom_area().number});
    // The ten-column number is stripped of its blanks, so that it starts exactly at the given
    // pixel position.
    number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
    draw_text(column, row, 0.0f, 0.0f, 1, number, static_cast<int>(number.size()), angle);
}

void Gracrc(float cx, float cy, float radius, int pen, int fill_colour, int fill_style) {
    if (recording()) {
        put_record("('$CIRCL',3E15.8,3I6)", {cx, cy, radius, pen, fill_colour, fill_style});
        return;
    }
    gracom& g = gracom_area();
    // The polygon starts at angle 0 and runs in 72 steps of 5 degrees, the last of which returns
    // to the start. The points overwrite entries 1 to 72 of the shared point list, where Grapfl
    // then finds them; whatever a caller had stored there is lost.
    Gramov(cx + radius, cy);
    for (int k = 1; k <= 72; ++k) {
        const float a = static_cast<float>(5 * k) * 3.14159f / 180.0f;
        g.px[k] = cx + radius * std::cos(a);
        g.py[k] = cy + radius * std::sin(a);
        Graplt(g.px[k], g.py[k], pen);
    }
    if (fill_style != 0) Grapfl(72, pen, fill_colour, fill_style);
}

void Grapst(float x, float y, int pen) {
    if (recording()) {
        put_record("('$POINT',2E15.8,I6)", {x, y, pen});
        return;
    }
    gracom& g = gracom_area();
    fill_hook(pen);
    g.x = x;
    g.y = y;
    // A dot takes the colour of its pen, unlike lines and texts.
    mask::Msetco(pen);
    Mdot(Grafbx(x), Grafby(y));
}

void Grablk(int column, int row, float value, float length, int unit_text, int caption_text, int pen) {
    if (recording()) {
        put_record("('$MBALK',2I5,2F12.5,3I5)", {column, row, value, length, unit_text, caption_text, pen});
        return;
    }
    // A value that has no decade (from a damaged record) gives no bar.
    if (!(value > 0.0f) || !std::isfinite(value) || !std::isfinite(length)) return;
    const gracom& g = gracom_area();
    // The bar first stands for a whole power of ten. A value of 250 gives e = 2 and m = 2.5, so
    // length / 2.5 is the length of 100 units; f follows each later change of the bar, so that the
    // label 10^e * f stays true.
    const float e = std::trunc(std::log10(value));
    const float m = value / std::pow(10.0f, e);
    float f = 1.0f;
    float bar = length / m;
    const int limit = g.w / 5;
    // The width is a difference of two positions, which cancels the left edge of the page.
    auto pixels = [&] { return Grafnx(bar) - Grafnx(0.0f); };
    // Bounded: a bar that never fits (a window without width) must not loop for ever.
    for (int pass = 0; pass < 100 && pixels() > limit; ++pass) {
        bar /= 2.0f;
        f /= 2.0f;
        if (pixels() <= limit) break;
        bar /= 5.0f;
        f /= 5.0f;
    }
    // Now the bar grows while it still fits in a fifth of the window. With about 10 pixels and a
    // limit of 45, five times is too long, but doubling works twice and ends at about 40 pixels
    // and f = 4. The bound is needed here too, since a bar of zero pixels fits at any size.
    for (int pass = 0; pass < 100; ++pass) {
        bool changed = false;
        if (5 * pixels() <= limit) {
            bar *= 5.0f;
            f *= 5.0f;
            changed = true;
        }
        if (2 * pixels() <= limit) {
            bar *= 2.0f;
            f *= 2.0f;
            changed = true;
        }
        if (!changed) break;
    }
    const std::string label = bar_label(std::pow(10.0f, e) * f);

    int px = Grapix(static_cast<float>(column));
    // Here py is a height above the bottom of the window; a negative row counts down from 20 page
    // units below the top. With h = 277 on a screen 350 high, row -10 gives 277 - 20 - 9 = 248.
    int py = row < 0 ? g.h - Grapiy(20.0f) + Grapiy(static_cast<float>(row)) : Grapiy(static_cast<float>(row));
    const float X = Grafix(static_cast<float>(px + Grapix(5.0f)));
    const float Y = Grafiy(static_cast<float>(g.h + g.y0 - py));
    // One stroke draws the left tick, the bar and the right tick, each tick a twentieth of the
    // bar's length in user units.
    Gramov(X, Y + bar / 20.0f);
    Graplt(X, Y, pen);
    Graplt(X + bar, Y, pen);
    Graplt(X + bar, Y + bar / 20.0f, pen);

    px += Grapix(5.0f);
    // The texts count from the top of the window, so py is turned round; the value stands 8 page
    // units above the bar and the caption 12 more above that.
    py = g.h - py - Grapiy(8.0f);
    // Gratxt finds the length of a text by its end mark, so the joined string must carry one.
    const std::string text = label + " " + text_of(unit_text) + std::string(1, kEndMark);
    Gratxt(px, py, 0.0f, 0.0f, 1, text, pen, 1, 1);
    Gratxi(px - Grapix(5.0f), py - Grapiy(12.0f), 0.0f, 0.0f, 1, caption_text, pen, 1, 1);
}

void Gramst(float& x1, float& x2, float& y1, float& y2) {
    gracom& g = gracom_area();
    // The limits are recorded before they are changed, so a replay fits them to the aspect of its
    // own output mode.
    if (recording()) put_record("('$MSTAB',4E15.8)", {x1, x2, y1, y2});
    const float ratio = g.output_mode == 3 ? g.listing_aspect_height / g.listing_aspect_width
                                           : g.screen_aspect_height / g.screen_aspect_width;
    const float s = (y2 - y1) / (x2 - x1);
    // A range too tall for the page is widened to the left, any other is extended upwards. With
    // 13.7 / 18 = 0.761, x 0 to 100 and y 0 to 50 become y 0 to 76.1; the tenth added on each side
    // then gives x -10 to 110 and y about -7.6 to 83.7. The caller gets the new limits back.
    if (s > ratio)
        x1 = x2 - (y2 - y1) / ratio;
    else
        y2 = y1 + (x2 - x1) * ratio;
    const float dx = x2 - x1, dy = y2 - y1;
    x2 = x2 + dx / 10.0f;
    x1 = x2 - dx - 2.0f * dx / 10.0f;
    y1 = y1 - dy / 10.0f;
    y2 = y1 + dy + 2.0f * dy / 10.0f;
    g.u1 = x1;
    g.u2 = x2;
    g.v1 = y1;
    g.v2 = y2;
}

void Grapfl(int n, int outline_pen, int fill_colour, int fill_style) {
    gracom& g = gracom_area();
    const int count = std::clamp(n, 0, kPlotPoints);
    if (recording()) {
        put_record("('$POLYF',4I6)", {n, outline_pen, fill_colour, fill_style});
        for (int i = 1; i <= count; ++i) put_record("(2E15.8)", {g.px[i], g.py[i]});
        return;
    }
    fill_hook(outline_pen);
    const int s = fill_style;
    const int k = s > 10 ? s - 10 : s;
    const bool solid = k == 1 || s > 10;
    const bool dashed = k > 1 && s < 10;
    if (count > 0 && (solid || dashed) && k > 0) {
        const mask::metcom& m = mask::metcom_area();
        const float X1 = m.xmin, X2 = m.xmax;
        const float d = (X2 - X1) / 320.0f;
        const float gap = 2.0f * static_cast<float>(k) * d;
        std::vector<float> ax(static_cast<std::size_t>(count + 2)), ay(static_cast<std::size_t>(count + 2));
        float ymin = 1.0e11f, ymax = 0.0f;
        for (int i = 1; i <= count; ++i) {
            ax[static_cast<std::size_t>(i)] = Grafbx(g.px[i]);
            ay[static_cast<std::size_t>(i)] = Grafby(g.py[i]);
            ymin = std::min(ymin, ay[static_cast<std::size_t>(i)]);
            ymax = std::max(ymax, ay[static_cast<std::size_t>(i)]);
        }
        // The first point is repeated behind the last, so that edge i to i + 1 also covers the
        // closing side; index 0 is unused.
        ax[static_cast<std::size_t>(count + 1)] = ax[1];
        ay[static_cast<std::size_t>(count + 1)] = ay[1];
        const float t = static_cast<float>(k) * 0.5142857f;
        // Points far outside the page (a damaged record) must not give millions of lines:
        // only the lines over the plot window are drawn (the others are never seen), and
        // a window on the page, 180 high, has at most some 350 of them.
        const double lines = std::clamp(std::trunc(static_cast<double>(ymax - ymin) / t), 0.0, 1.0e9);
        const int mlines = std::isfinite(lines) ? static_cast<int>(lines) : 0;
        const double below = std::clamp(std::floor((static_cast<double>(m.ymin) - ymin) / t), 0.0, 1.0e9);
        // Lines below the window are skipped by number, which leaves the heights of the others
        // unchanged: line j always lies at ymin + j * t.
        const int jfirst = std::max(1, std::isfinite(below) ? static_cast<int>(below) : 1);
        const int jlast = std::min(mlines, jfirst + 400);
        struct Cross {
            float x;
            int dir;
        };
        for (int j = jfirst; j <= jlast; ++j) {
            const float y = ymin + static_cast<float>(j) * t;
            if (y > m.ymax) break;
            std::vector<Cross> c;
            for (int i = 1; i <= count; ++i) {
                const float xi = ax[static_cast<std::size_t>(i)], yi = ay[static_cast<std::size_t>(i)];
                const float xn = ax[static_cast<std::size_t>(i + 1)], yn = ay[static_cast<std::size_t>(i + 1)];
                // A level edge would divide by almost zero; it counts only when the line runs
                // along it, and then by its starting point.
                if (std::abs(yn - yi) < 0.0001f) {
                    if (std::abs(y - yi) < 0.0001f) c.push_back({xi, 1});
                } else if ((yi <= y && y <= yn) || (yn <= y && y <= yi)) {
                    c.push_back({xi + (xn - xi) / (yn - yi) * (y - yi), yn >= yi ? 1 : -1});
                }
            }
            // Both ends of an edge count, so a line through a corner meets two edges there. Along
            // a closed outline rising and falling crossings alternate, so two neighbours of the
            // same direction are one crossing seen twice and the second goes. This relies on
            // outline order and must come before the sort.
            for (bool again = true; again;) {
                again = false;
                for (std::size_t q = 1; q < c.size(); ++q)
                    if (c[q].dir == c[q - 1].dir) {
                        c.erase(c.begin() + static_cast<long>(q));
                        again = true;
                        break;
                    }
            }
            // The first and last crossing are neighbours too, across the closing point, which the
            // loop above does not compare.
            if (c.size() >= 2 && std::abs(c.front().x - c.back().x) < 0.0001f && c.front().dir == c.back().dir)
                c.pop_back();
            std::sort(c.begin(), c.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
            // The inside lies between crossings taken in pairs: x = 1, 4, 6, 9 fills 1 to 4 and 6
            // to 9. An odd one at the end is left out.
            for (std::size_t q = 0; q + 1 < c.size(); q += 2) {
                float a = std::min(c[q].x, c[q + 1].x), b = std::max(c[q].x, c[q + 1].x);
                if (solid) {
                    // These lines do not pass through clipped_segment, so they are cut to the left
                    // and right edge here.
                    if ((a <= X1 && b <= X1) || (a >= X2 && b >= X2)) continue;
                    a = std::max(a, X1);
                    b = std::min(b, X2);
                    mask::Msetco(15);
                    line2(a, y, b, y);
                } else {
                    mask::Msetco(15);
                    // A window holds 160 / k dashes; a damaged one (huge or far corners,
                    // where the steps vanish in the float) gets no more than that.
                    for (int step = 0;; ++step) {
                        // Dashes are counted from the window edge and not from the outline, so
                        // that they line up from one line to the next; only those wholly inside
                        // the span are drawn.
                        const float x = X1 + static_cast<float>(step) * gap;
                        if (!(x < X2) || step > 320) break;
                        if (a <= x && x + d <= b) line2(x, y, x + d, y);
                    }
                }
            }
        }
    }
    mask::Mltype(1);
    // A negative pen leaves the outline out. The outline is drawn after the filling, and its last
    // segment returns to the first point, which becomes the current point.
    if (outline_pen >= 0 && count > 0) {
        Gramov(g.px[1], g.py[1]);
        for (int i = 2; i <= count; ++i) Graplt(g.px[i], g.py[i], outline_pen);
        Graplt(g.px[1], g.py[1], outline_pen);
    }
}

void Graclo(int wait, int) {
    if (recording()) {
        put_record("('$PLOTE')", {});
        return;
    }
    if (wait == 1) Winerr(0, 0);
    mask::Metend();
    wincom& w = wincom_area();
    // The box of window slot 5, set by open_window, is emptied again when the picture closes.
    w.first_row[5] = w.first_column[5] = w.last_row[5] = w.last_column[5] = 0;
}

int Grapix(float x) {
    return static_cast<int>(std::trunc(static_cast<float>(gracom_area().screen_width) / 640.0f * x + 0.5f));
}
int Grapiy(float y) {
    return static_cast<int>(std::trunc(static_cast<float>(gracom_area().screen_height) / 350.0f * y + 0.5f));
}

// Maps u1 to the left and u2 to the right page edge, so the two must differ. With a scale of 0 to
// 100 on a page from 0 to 240, x = 25 gives 240 - 2.4 * 75 = 60.
float Grafbx(float x) {
    const gracom& g = gracom_area();
    const mask::metcom& m = mask::metcom_area();
    return m.xmax - (m.xmax - m.xmin) / (g.u2 - g.u1) * (g.u2 - x);
}
float Grafby(float y) {
    const gracom& g = gracom_area();
    const mask::metcom& m = mask::metcom_area();
    return m.ymax - (m.ymax - m.ymin) / (g.v2 - g.v1) * (g.v2 - y);
}
float Grafix(float px) {
    const gracom& g = gracom_area();
    return g.u1 + (px - static_cast<float>(g.x0)) / static_cast<float>(g.w) * (g.u2 - g.u1);
}
// Pixel rows grow downwards and user values upwards, so y0 + h gives v1 and y0 gives v2. The
// window must be open, since its height is the divisor.
float Grafiy(float py) {
    const gracom& g = gracom_area();
    return g.v1 - (py - static_cast<float>(g.y0) - static_cast<float>(g.h)) / static_cast<float>(g.h) * (g.v2 - g.v1);
}
int Grafnx(float x) {
    const double v = std::trunc(static_cast<double>(Grafbx(x)) / 240.0 * (gracom_area().screen_width - 2));
    // A value that is not finite gives 0 and a huge one is limited, because converting it to int
    // would otherwise be undefined.
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)) : 0;
}

void MSETFA(int) {}

void Mdot(float x, float y) {
    const mask::metcom& m = mask::metcom_area();
    const float c = std::cos(m.rotation), s = std::sin(m.rotation);
    // The page rotation is applied once, before the ways part, so that the screen and the metafile
    // get the same point.
    const float xt = x * c - y * s, yt = x * s + y * c;
    if (m.direct) {
        Odot(xt, yt);
        return;
    }
    io::write(m.unit, "(I2)", {11});
    const std::array<float, 2> v{xt, yt};
    mask::Mcreal(2, v);
}

void Odot(float x, float y) {
    mask::StrokeState& s = mask::stroke_state();
    float px = 0.0f, py = 0.0f;
    mask::to_pixel(x, y, px, py);
    if (px >= s.pxmin && px <= s.pxmax && py >= s.pymin && py <= s.pymax)
        Msdot(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), mask::metcom_area().colour);
    // The pen position moves even when the dot falls outside the pixel limits and is not drawn.
    s.x = x;
    s.y = y;
}

void Msdot(int px, int py, int colour) {
    std::int32_t v3 = 0, v5 = 0;
    float v66 = 1.0f;
    mask::Lbcget(3, v3);
    mask::Lbcget(5, v5);
    mask::Lbcget(66, v66);
    // Written as a negation so that a NaN is caught along with zero and negative divisors.
    if (!(v66 > 0.0f)) v66 = 1.0f;
    // Rows as the line drawing turns them, so that a dot sits on its lines.
    if (v5 < v3) py = v3 - py;
    const int x = static_cast<int>(std::trunc(static_cast<float>(px) / v66));
    mask::Lmline(x, py, x, py, colour, 1);
}

}  // namespace orv::bearing
