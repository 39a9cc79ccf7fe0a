/*
 * Draws loads as rows of arrows or as a moment arc, and coordinate axes with numbered ticks, all
 * as sequences of pen movements. The pen position carries over from one call to the next, so each
 * Graplt continues where the last movement ended and the order of the calls is part of the
 * picture. Both drawing functions read the window limits in gracom, mainly to leave out labels and
 * ticks that would not fit. Numbers pass through label and text_at; the helpers in between bound
 * the counts of arrows and ticks.
 */
#include "bearing/oldlib/loads.h"

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::bearing {

namespace {

// The value by "(Fw.d,A1)" with an end mark, leading blanks removed. A value too wide
// keeps the format's asterisks: they show the overflow.
std::string label(std::string_view fmt, float v) {
    std::string s;
    const char mark[1] = {kEndMark};
    io::write_internal(s, fmt, {v, io::text(mark, 1)});
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

void text_at(float x, float y, const std::string& text, int pen, int angle) {
    Gratxt(0, 0, x, y, 2, text, pen, 1, angle);
}

// The pen must already stand at the tip (x, y), and it ends there again. For a tip at (10, 0) and
// d 2 the corners are (9, 1) and (11, 1).
void head(float x, float y, float d, int pen) {
    Graplt(x - d / 2.0f, y + d / 2.0f, pen);
    Graplt(x + d / 2.0f, y + d / 2.0f, pen);
    Graplt(x, y, pen);
}

// Arrows stand about two head widths apart: length 20 and d 2 give 5. The lower bound of 2 matters
// because the callers divide by the count less one.
int arrows(float length, float d) {
    const double m = std::trunc(std::abs(static_cast<double>(length)) / 2.0 / static_cast<double>(d));
    // A spacing of 0 or a damaged value must not ask for endless arrows.
    return std::isfinite(m) ? static_cast<int>(std::clamp(m, 2.0, 1000.0)) : 2;
}

}  // namespace

void Gralas(int kind, float x1, float y1, float x2, float y2, float q1, float q2, float angle, float d, float factor,
            int pen) {
    const gracom& g = gracom_area();
    // The size of one character cell in user units, taking the window as 80 columns by 50 rows;
    // the label checks measure their room with it.
    const float cw = (g.u2 - g.u1) / 80.0f, ch = (g.v2 - g.v1) / 50.0f;
    const int ak = std::abs(kind);
    const bool labels = kind > 0;
    const float sa = std::sin(angle), ca = std::cos(angle);
    const std::string l1 = label("(F10.2,A1)", q1), l2 = label("(F10.2,A1)", q2);
    const int n1 = Strlen(l1), n2 = Strlen(l2);
    // All n cells of a label must end inside the window: with u from 0 to 80 and 5 characters, lx
    // may be at most 75.
    auto within_u = [&](float lx, int n) { return g.u1 <= lx && lx <= g.u2 - static_cast<float>(n) * cw; };

    if (ak <= 1 || ak == 4) {
        const bool inclined = ak == 4;
        // The interpolation below divides by x2 - x1, so a load without horizontal extent goes to
        // the other branch, which draws one arrow from q1 and ignores q2.
        if (x2 != x1) {
            const int m = arrows(x2 - x1, d);
            const float p = std::abs(x2 - x1) / static_cast<float>(m - 1);
            float tx1 = 0, ty1 = 0, txm = 0, tym = 0;
            for (int i = 1; i <= m; ++i) {
                const float xi = x1 + static_cast<float>(i - 1) * p;
                // Foot height and load follow the same ratio along the line. With x from 0 to 20,
                // d 2 and q from 2 to 6, five arrows stand 5 apart and carry 2, 3, 4, 5 and 6.
                const float yi = y1 + (y2 - y1) * (xi - x1) / (x2 - x1);
                const float qi = q1 + (q2 - q1) * (xi - x1) / (x2 - x1);
                const float L = qi * factor;
                const float tx = inclined ? xi + L * sa : xi, ty = inclined ? yi + L * ca : yi + L;
                if (i == 1) tx1 = tx, ty1 = ty;
                txm = tx, tym = ty;
                // Each arrow runs from tail to foot, which leaves the pen at the tip, where the
                // head has to start.
                Gramov(tx, ty);
                Graplt(xi, yi, pen);
                if (inclined) {
                    // The second corner lies d from the first, at right angles to the shaft. With
                    // angle 0 the corners are the same as those of head.
                    const float cx = xi - ca * d / 2.0f, cy = yi + (ca + sa) * d / 2.0f;
                    Graplt(cx, cy, pen);
                    Graplt(cx + ca * d, cy - sa * d, pen);
                    Graplt(xi, yi, pen);
                } else {
                    head(xi, yi, d, pen);
                }
            }
            // Joins the first and last tails into the load's outline, then draws the loaded line
            // itself.
            Gramov(tx1, ty1);
            Graplt(txm, tym, pen);
            Gramov(x1, y1);
            Graplt(x2, y2, pen);
            if (!labels) return;
            if (q2 != q1) {
                const float lx1 = inclined ? x1 + sa * factor * q1 : x1;
                const float ly1 = (inclined ? ca * factor * q1 : q1 * factor) + d / 4.0f + y1;
                // Keeps the second label at least d to the right of the first, so that the two do
                // not overlap on a very short load.
                const float bx2 = std::max(x2, x1 + d);
                const float lx2 = inclined ? bx2 + sa * factor * q2 : bx2;
                const float ly2 = (inclined ? ca * factor * q2 : q2 * factor) + d / 4.0f + y2;
                auto fits = [&](float lx, float ly) { return within_u(lx, 1) && g.v1 < ly && ly < g.v2 - 5.0f * ch; };
                if (fits(lx1, ly1)) text_at(lx1, ly1, l1, pen, 2);
                if (fits(lx2, ly2)) text_at(lx2, ly2, l2, pen, 2);
            } else {
                // A uniform load gets one label near the middle, shifted left by half its
                // characters with d as their width; n1 / 2 is an integer division, so 5 characters
                // shift it by 2 d.
                float lx = (x1 + x2) / 2.0f - static_cast<float>(n1 / 2) * d;
                if (inclined) lx += sa * factor * q1;
                const float ly = (inclined ? ca * factor * q1 : q1 * factor) + d / 2.0f + y1;
                if (within_u(lx, n1) && g.v1 < ly && ly < g.v2 - ch) text_at(lx, ly, l1, pen, 1);
            }
        } else {
            Gramov(x1, y1 + q1 * factor);
            Graplt(x1, y1, pen);
            head(x1, y1, d, pen);
            if (!labels) return;
            const float lx = x1 - d / 4.0f, ly = q1 * factor + d / 2.0f + y1;
            if (within_u(lx, 1) && g.v1 < ly && ly < g.v2 - static_cast<float>(n1 + 1) * ch) text_at(lx, ly, l1, pen, 2);
        }
        return;
    }

    // Like head, this expects the pen at the tip and returns it there; the tip points left,
    // towards the loaded line.
    auto horizontal_head = [&](float x, float y) {
        Graplt(x + d / 2.0f, y - d / 2.0f, pen);
        Graplt(x + d / 2.0f, y + d / 2.0f, pen);
        Graplt(x, y, pen);
    };
    auto side_label = [&](float q, float x, float y, const std::string& l, int n) {
        const float lx = q * factor + x + d, ly = y - d / 2.0f;
        if (within_u(lx, n) && g.v1 < ly && ly < g.v2 - ch) text_at(lx, ly, l, pen, 0);
    };
    // The same construction with x and y exchanged: the arrows are spread along y, and a positive
    // load puts their tails to the right.
    if (ak == 2 || ak == 3) {
        if (y2 != y1) {
            const int m = arrows(y2 - y1, d);
            const float p = std::abs(y2 - y1) / static_cast<float>(m - 1);
            float first = 0, last = 0;
            for (int i = 1; i <= m; ++i) {
                const float yi = y1 + static_cast<float>(i - 1) * p;
                const float xi = x1 + (x2 - x1) * (yi - y1) / (y2 - y1);
                const float qi = q1 + (q2 - q1) * (yi - y1) / (y2 - y1);
                const float tx = xi + qi * factor;
                if (i == 1) first = tx;
                last = tx;
                Gramov(tx, yi);
                Graplt(xi, yi, pen);
                horizontal_head(xi, yi);
            }
            Gramov(first, y1);
            Graplt(last, y2, pen);
            Gramov(x1, y1);
            Graplt(x2, y2, pen);
            if (!labels) return;
            side_label(q1, x1, y1, l1, n1);
            side_label(q2, x2, y2, l2, n2);
        } else {
            Gramov(x1 + q1 * factor, y1);
            Graplt(x1, y1, pen);
            horizontal_head(x1, y1);
            if (labels) side_label(q1, x1, y1, l1, n1);
        }
        return;
    }

    // Everything else, absolute kind 5 and above, is a moment at (x1, y1): a short bar and a half
    // circle above it in 36 steps of 5 degrees. Only q1 counts here: its sign picks the end that
    // gets the head, with 0 taken as positive, and its value appears in the label alone.
    const float R = 3.0f * d;
    Gramov(x1 - d / 2.0f, y1);
    Graplt(x1 + d / 2.0f, y1, pen);
    Gramov(x1 + R, y1);
    for (int k = 1; k <= 36; ++k) {
        const float a = static_cast<float>(5 * k) * 3.1415f / 180.0f;
        Graplt(x1 + R * std::cos(a), y1 + R * std::sin(a), pen);
    }
    const float px = q1 >= 0.0f ? x1 + R : x1 - R;
    Gramov(px, y1);
    Graplt(px + d / 2.0f, y1 + d / 2.0f, pen);
    Graplt(px - d / 2.0f, y1 + d / 2.0f, pen);
    Graplt(px, y1, pen);
    if (!labels) return;
    const float lx = x1 + d + R;
    if (within_u(lx, n1) && g.v1 < y1 && y1 < g.v2 - ch) text_at(lx, y1, l1, pen, 0);
}

namespace {

// Gives the power of ten that fits at least about three times into the range: 50 gives 1, while 20
// gives 0 because 20 / 10 is below 3. A range of 0 or less also ends at 0.
int decade(float range) {
    int e = range > 0.0f ? static_cast<int>(std::trunc(std::log10(range))) : 1;
    if (range / std::pow(10.0f, static_cast<float>(e)) < 3.0f) e -= 1;
    return e;
}

// The tick step from the decade: doubled while the range holds 10 steps, halved while
// it holds fewer than 4, doubled while the plot scale's range holds 10. Bounded, so that
// a reversed range cannot halve for ever.
float step_of(float unit, float range, float scale_range) {
    // The plot scale has the last word. With unit 1, range 20 and scale range 100 the step grows
    // to 4, where 20 / 4 is 5, and then to 16, where 100 / 16 is 6.25.
    float step = unit;
    for (int k = 0; k < 64 && range / step >= 10.0f; ++k) step *= 2.0f;
    for (int k = 0; k < 64 && range / step < 4.0f; ++k) step /= 2.0f;
    for (int k = 0; k < 64 && scale_range / step >= 10.0f; ++k) step *= 2.0f;
    return step;
}

// Counts both ends: 0 to 50 by 10 gives 6. A step that makes the quotient infinite or undefined
// gives no ticks.
int ticks(float from, float to, float step) {
    const double n = std::trunc((static_cast<double>(to) - from + step) / step);
    return std::isfinite(n) ? static_cast<int>(std::clamp(n, 0.0, 1000.0)) : 0;
}

}  // namespace

void graaxe(int kind, float& xmin, float& xmax, float& ymin, float& ymax, float r, float s, int pen) {
    const gracom& g = gracom_area();
    Grapen(1);
    // Must come before the decades and steps, which would otherwise be derived from a range of 0.
    if (xmax == xmin) xmax = xmin + 1.0f;
    if (ymax == ymin) ymax = ymin + 1.0f;
    const float ux = std::pow(10.0f, static_cast<float>(decade(xmax - xmin)));
    const float uy = std::pow(10.0f, static_cast<float>(decade(ymax - ymin)));

    float x0 = ux * std::trunc(xmin / ux);
    if (x0 < 0.0f) x0 = 0.0f;
    const float dx = step_of(ux, xmax - xmin, g.u2 - g.u1);
    float xe = dx * std::trunc(xmax / dx);
    // Truncation can stop almost a whole step short. With dx 10, xmax 48 leaves a gap of 8 and the
    // end moves from 40 to 50; xmax 45 leaves 5 and it stays at 40.
    if (std::abs(xe - xmax) > 0.75f * dx) xe += dx;

    float y0 = uy * std::trunc(ymin / uy);
    const float dy = step_of(uy, ymax - ymin, g.v2 - g.v1);
    float ye = dy * std::trunc(ymax / dy);
    // Unlike x, y may start below 0, unless the positive side is the larger: with dy 10, -20 to 50
    // starts at 0, but -50 to 20 starts at -50.
    if (std::abs(ye) > std::abs(y0) && y0 < 0.0f) y0 = 0.0f;
    if (std::abs(ye - ymax) > 0.75f * dy) ye += dy;

    // The start was rounded to the decade, not to the step, so it is moved up to within half a
    // step of the minimum: ymin 27 with dy 5 moves y0 from 20 to 25.
    for (int k = 0; k < 1000 && ymin - dy / 2.0f > y0; ++k) y0 += dy;
    for (int k = 0; k < 1000 && xmin - dx / 2.0f > x0; ++k) x0 += dx;

    const float ya = kind == 2 ? ymin + 2.0f * s : y0 - s;
    const float xa = kind == 3 ? xmin + 2.0f * r : x0 - r;

    if (xmax > xmin && (kind == 1 || kind == 2)) {
        Gramov(x0, ya - s);
        const int n = ticks(x0, xe, dx);
        for (int i = 0; i < n; ++i) {
            const float xt = x0 + static_cast<float>(i) * dx;
            if (kind == 2 && xt < g.u1 + 2.0f * dx / 3.0f) {
                // Ticks too near the left edge are passed over by moving the pen on, so the axis
                // line does not begin there.
                Gramov(xt + dx, ya - s);
            } else if (xt + r <= g.u2) {
                Graplt(xt, ya, pen);
                Graplt(xt, ya - s, pen);
                text_at(xt + r, kind == 2 ? ya + s : g.v1 + s, label("(F12.1,A1)", xt), pen, 2);
                // Returns from the tick's end to the axis, so that the next tick's first stroke
                // draws the axis piece between them.
                Gramov(xt, ya);
            }
        }
    }
    if (ymax > ymin && (kind == 1 || kind == 3)) {
        Gramov(xa - r, y0);
        const int n = ticks(y0, ye, dy);
        for (int i = 0; i < n; ++i) {
            const float yt = y0 + static_cast<float>(i) * dy;
            if (kind == 3 && yt < g.v1 + dy / 3.0f) {
                Gramov(xa - r, yt + dy);
            } else if (yt <= g.v2 && yt + s <= g.v2) {
                Graplt(xa, yt, pen);
                Graplt(xa - r, yt, pen);
                const std::string l = label("(F12.1,A1)", std::abs(yt));
                const float nr = static_cast<float>(Strlen(l)) * r;
                // A character is taken as r wide. From graphics column 25 on, the label is set two
                // label widths from the axis instead of one.
                const float lx = kind == 3 ? g.u1 + 3.0f * r : (g.graphics_column < 25 ? xa - r - nr : xa - r - 2.0f * nr);
                text_at(lx, yt - s, l, pen, 1);
                Gramov(xa, yt);
            }
        }
    }
    if (kind == 1) {
        // Overwrites the caller's minima with the axis positions, so a caller that still needs the
        // data range must keep a copy.
        xmin = xa;
        ymin = ya;
    }
}

}  // namespace orv::bearing
