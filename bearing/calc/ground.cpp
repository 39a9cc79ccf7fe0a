// The calculation ground surface and the replacement ground surface where the ground
// in front of the footing falls away more steeply than the soil can stand.
#include "bearing/calc/kernel.h"

#include "bearing/input/plots.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/window.h"

#include <algorithm>
#include <cmath>

namespace orv::bearing {

namespace {

// Below this distance a meeting of the replacement line lies on its start point.
constexpr float kTouch = 1e-4f;

bool din() { return bcapcm_area().switches[6] == 2; }

// Takes the first segment whose x range, ends included, holds x. When the ground does not reach x,
// y keeps its value, so the callers preset it.
bool ground_at(float x, float& y) {
    const bcapcm& b = bcapcm_area();
    for (int j = 2; j <= b.points[0]; ++j) {
        const float xa = b.x[0][j - 1], xb = b.x[0][j];
        if (x < std::min(xa, xb) || x > std::max(xa, xb)) continue;
        y = Linint(b.y[0][j - 1], b.y[0][j], xa, xb, x);
        return true;
    }
    return false;
}

// The calculation ground surface: the points left of the corner lowered by drop, then
// the corner; a point on the x of its predecessor is dropped.
bool build_surface(int n, const float* xs, const float* ys, float drop, bool up_to_corner) {
    // The arrays are read from index 1. With a drop of 1.2 a ground point at 100.6 becomes 99.4.
    // With up_to_corner a point on the corner's own x is kept in its lowered form, and the corner
    // is then the one that is dropped.
    bcapcm& b = bcapcm_area();
    const bcapkr& k = bcapkr_area();
    int w = 0;
    auto put = [&](float x, float y) {
        if (w > 0 && b.gx[w] == x) return true;
        if (w == kMaxWorkPoints) {
            calc_stop(328, 328);
            return false;
        }
        ++w;
        b.gx[w] = x, b.gy[w] = y;
        return true;
    };
    for (int i = 1; i <= n; ++i) {
        const bool left = up_to_corner ? xs[i] <= k.x1 : xs[i] < k.x1;
        if (left && !put(xs[i], ys[i] - drop)) return false;
    }
    if (!put(k.x1, k.y1)) return false;
    b.work_points = w;
    return true;
}

void draw_replacement(int n, const Replacement& x, const Replacement& y) {
    if (n < 1) return;
    const int pen = gracom_area().colours[5];
    Gramov(x[1], y[1]);
    for (int i = 2; i <= n; ++i) Graplt(x[i], y[i], pen);
}

void draw_surface() {
    const bcapcm& b = bcapcm_area();
    if (b.work_points < 1) return;
    const int pen = gracom_area().colours[5];
    Gramov(b.gx[1], b.gy[1]);
    for (int i = 2; i <= b.work_points; ++i) Grapss(b.gx[i], b.gy[i], 2, pen);
}

bool append(int& n, Replacement& x, Replacement& y, float xn, float yn) {
    if (n == kMaxReplacementPoints) {
        calc_stop(327, 327);
        return false;
    }
    ++n;
    x[n] = xn, y[n] = yn;
    return true;
}

void copy_ground(int& n, Replacement& x, Replacement& y) {
    const bcapcm& b = bcapcm_area();
    n = b.points[0];
    for (int i = 1; i <= n; ++i) x[i] = b.x[0][i], y[i] = b.y[0][i];
}

// The slopes of the ground inside the failure body; more than one means a broken slope.
int collected_slopes(float end_x) {
    const bcapcm& b = bcapcm_area();
    const bcapkr& k = bcapkr_area();
    // last_j marks the segment that last belonged to the current slope. A level stretch after a
    // slope is passed over without moving it, so slopes of 0.5, 0, 0.5 count as 2, but 0.5, 0.5 as
    // 1.
    int count = 0, last_j = -1;
    float last = 0;
    for (int j = 2; j <= b.points[0]; ++j) {
        if (!(b.x[0][j] > end_x && b.x[0][j - 1] <= k.x1)) continue;
        const float m = (b.y[0][j] - b.y[0][j - 1]) / (b.x[0][j] - b.x[0][j - 1]);
        const bool same = count > 0 && j == last_j + 1 && std::fabs(m - last) <= 0.0001f;
        if (same || (m == 0 && count > 0)) {
            if (same) last_j = j;
            continue;
        }
        ++count;
        last = m, last_j = j;
    }
    return count;
}

// A line at the layers' friction angles from the toe (px, py) of a segment steeper
// than layer L can stand, up through each boundary to the ground.
bool replacement_line(int layer, float& px, float& py, float& end_x, int& n, Replacement& x, Replacement& y) {
    const bcapcm& b = bcapcm_area();
    const bcapkr& k = bcapkr_area();
    // Layer i lies between boundaries i - 1 and i, so the way up crosses boundary layer - 1 first
    // and ends on boundary 0, the ground.
    float phi = b.soil[layer][4] * k.pi / 180.0f;
    for (int i = layer - 1; i >= 0; --i) {
        const int last = b.points[i];
        int first = 1;
        while (first <= last && !(b.x[i][first] > px)) ++first;
        // The boundary's segment over px is met right of px as well; a meeting at the
        // start point itself (to rounding) or behind it does not count.
        int start = std::max(1, first - 1), end = last;
        float xi = 0, yi = 0;
        int found = 0;
        while (start < last) {
            end = last;
            // A hit narrows start and end to the segment that was met, so setting start to end
            // carries the search on behind it.
            Sb7100(px, py, std::tan(phi), start, end, b.x[i], b.y[i], xi, yi, found);
            if (found != 1 || xi > px + kTouch) break;
            start = end;
            found = 0;
        }
        if (found != 1) {
            calc_stop(297, 298);
            return false;
        }
        if (xi > k.x1) {
            calc_stop(299, 300);
            return false;
        }
        if (!append(n, x, y, xi, yi)) return false;
        px = xi, py = yi;
        // On the ground end_x moves to the meeting, which build_replacement goes on with; below it
        // the line continues at the friction angle of layer i.
        if (i == 0)
            end_x = xi;
        else
            phi = b.soil[i][4] * k.pi / 180.0f;
    }
    return true;
}

bool build_replacement(float end_x, int& n, Replacement& x, Replacement& y) {
    const bcapcm& b = bcapcm_area();
    const bcapkr& k = bcapkr_area();
    const int np = b.points[0];
    const auto& gx = b.x[0];
    const auto& gy = b.y[0];
    n = 0;
    float last_x = -1e30f;
    bool any = false;
    auto keep = [&](float xn, float yn) {
        if (!append(n, x, y, xn, yn)) return false;
        last_x = xn, any = true;
        return true;
    };
    int j = 2;
    while (j <= np) {
        const float xa = gx[j - 1], ya = gy[j - 1], xb = gx[j], yb = gy[j];
        if (xa >= k.x1) {
            ++j;
            continue;
        }
        // Ground before the exit of the failure body and level ground stay unchanged. A segment
        // adds its start point; its end comes with the next segment.
        if (xb < end_x || ya == yb) {
            if (!keep(xa, ya)) return false;
            ++j;
            continue;
        }
        if (ya > yb) {
            calc_stop(293, 295);
            return false;
        }
        int layer = 0;
        // The point is taken 0.001 below the middle of the segment, because Getsch looks for a
        // boundary above it.
        Getsch((xa + xb) / 2, (ya + yb) / 2 - 0.001f, layer);
        if (stopped()) return false;
        const float phi = b.soil[layer][4] * k.pi / 180.0f;
        if (phi <= 0.0001f) {
            calc_stop(301, 302);
            return false;
        }
        // For φ = 30° the limit is 0.577: a rise of 1 in 2 stays, a rise of 1 in 1.5 (0.667) is
        // replaced.
        if ((yb - ya) / (xb - xa) <= std::tan(phi)) {
            if (!keep(xa, ya)) return false;
            ++j;
            continue;
        }
        if (din()) {
            calc_stop(307, 308);
            return false;
        }
        float px = xa, py = ya;
        if (!keep(xa, ya)) return false;
        // The slope left of the exit is kept, and the new line starts at the exit's height on this
        // segment.
        if (end_x > xa) {
            px = end_x, py = Linint(ya, yb, xa, xb, end_x);
            if (!keep(px, py)) return false;
        }
        if (!replacement_line(layer, px, py, end_x, n, x, y)) return false;
        last_x = px;
        int q = 1;
        while (q <= np && !(gx[q] > px)) ++q;
        // Point q is the first one right of the meeting, so the next segment starts there and the
        // ground cut off by the line is passed over.
        j = q + 1;
    }
    // Adds the points that the loop above did not reach as segment starts, such as the last one.
    // If nothing has been kept, the whole ground is copied.
    for (int i = 1; i <= np; ++i)
        if (!any || gx[i] > last_x) {
            if (!keep(gx[i], gy[i])) return false;
        }
    return true;
}

}  // namespace

ground_state& ground_area() {
    static ground_state g;
    return g;
}

void Ersgok(int mode, int& n, Replacement& x, Replacement& y) {
    bcapcm& b = bcapcm_area();
    bcapkr& k = bcapkr_area();
    ground_state& s = ground_area();
    if (stopped()) return;
    float h = k.y1;
    if (ground_at(k.x1, h)) b.ground_left = h;
    s.d = b.ground_left - k.y1;
    // Twice the load's distance from the nearer edge is the width b' of Sb2300, so the depth limit
    // is 2 b'. A distance of 0.8 allows a depth of 3.2.
    if (din() && s.d > 4 * std::min(std::fabs(b.fu[5] - k.x1), std::fabs(b.fu[5] - k.x2)))
        return calc_stop(303, 303);
    if (mode == 0) copy_ground(n, x, y);
    if (mode == 1) {
        // A first body on the unchanged ground supplies the exit xe, which tells how far the slope
        // has to be examined.
        if (!build_surface(b.points[0], b.x[0].data() - 1, b.y[0].data() - 1, s.d, false)) return;
        Sb2000();
        if (stopped()) return;
        float end_x = k.xe;
        // A broken slope does not stop the run; it goes on with method 3, and the din() tests
        // below this point are false.
        if (din() && collected_slopes(end_x) > 1) {
            b.switches[6] = 3;
            Winerr(304, 306);
        }
        if (!build_replacement(end_x, n, x, y)) return;
        draw_replacement(n, x, y);
    }
    if (!build_surface(n, x.data() - 1, y.data() - 1, s.d, false)) return;
    draw_surface();
}

void gokneu(int& n, Replacement& x, Replacement& y) {
    bcapcm& b = bcapcm_area();
    bcapkr& k = bcapkr_area();
    ground_state& s = ground_area();
    if (stopped() || !din() || (k.case_word != 1 && k.case_word != 2)) return;
    // Gokalt restores this copy. The count is saved too, because Neupkt can add points to the
    // ground.
    s.saved_n = b.points[0];
    for (int i = 1; i <= s.saved_n; ++i) s.saved_x[i] = b.x[0][i], s.saved_y[i] = b.y[0][i];
    if (k.case_word == 1) {
        const int p = k.slope_index;
        const float dx = k.x1 - k.slope_x;
        float beta = std::atan((b.gy[p] - b.gy[p - 1]) / (b.gx[p] - b.gx[p - 1]));
        int layer = 0;
        Getsch((b.gx[p] + b.gx[p - 1]) / 2, (b.gy[p] + b.gy[p - 1]) / 2 - 0.001f, layer);
        if (stopped()) return;
        const float phi = b.soil[layer][4] * k.pi / 180.0f;
        // A slope steeper than the soil's friction angle is taken just below φ.
        if (phi < beta) beta = phi - 0.00001f;
        k.slope_beta = beta;
        // B is the depth below the new ground at the corner. With dx = 2, tan β = 0.5 and s.d = 1
        // it is 0.8 · 2 · 0.5 + 1 = 1.8; with b = 0.8 that exceeds 1.6 and stops.
        const float B = 0.8f * dx * std::tan(beta) + s.d;
        if (B > 2 * k.b) return calc_stop(309, 310);
        int none = 0;
        Replacement unused;
        // The new slope starts a fifth of dx behind the old slope's upper end and rises at β to
        // the corner's x. Both points go into the replacement ground and into the ground itself.
        const float lx[2] = {k.slope_x + 0.2f * dx, k.x1};
        const float ly[2] = {b.ground_left, k.y1 + B};
        for (int t = 0; t < 2; ++t) {
            Neupkt(99, n, x, y, lx[t], ly[t]);
            if (stopped()) return;
            Neupkt(0, none, unused, unused, lx[t], ly[t]);
            if (stopped()) return;
        }
        for (int i = 1; i <= b.points[0]; ++i)
            if (b.x[0][i] > k.x1) b.y[0][i] = k.y1 + B;
        int first = 1;
        while (first <= n && x[first] < k.x1) ++first;
        if (first <= n)
            for (int i = first; i <= n; ++i)
                if (x[i] > k.x1) y[i] = y[first];
        s.slope_n = b.points[0];
        for (int i = 1; i <= s.slope_n; ++i) s.slope_x[i] = b.x[0][i], s.slope_y[i] = b.y[0][i];
        // Lowered by B, the upper end of the new slope comes to lie on the base corner at y1.
        if (!build_surface(n, x.data() - 1, y.data() - 1, B, true)) return;
    } else {
        // Case 2 levels the ground in front of the footing at its height over the corner, so the
        // slope has no effect on the result.
        float h = k.y1;
        ground_at(k.x1, h);
        for (int i = 1; i <= b.points[0]; ++i)
            if (b.x[0][i] <= k.x1) b.y[0][i] = h;
        Sb1500();
        copy_ground(n, x, y);
        for (int i = 1; i <= b.work_points; ++i) b.gy[i] = k.y1;
    }
    Grapen(1);
    draw_replacement(n, x, y);
    draw_surface();
}

void Gokalt() {
    bcapcm& b = bcapcm_area();
    const bcapkr& k = bcapkr_area();
    const ground_state& s = ground_area();
    if (!din() || (k.case_word != 1 && k.case_word != 2) || s.saved_n == 0) return;
    b.points[0] = s.saved_n;
    for (int i = 1; i <= s.saved_n; ++i) b.x[0][i] = s.saved_x[i], b.y[0][i] = s.saved_y[i];
    // The slopes in k.m and k.c belong to the points and have to be derived again from the
    // restored ones.
    Sb1500();
}

void Neupkt(int target, int& n, Replacement& x, Replacement& y, float xn, float yn) {
    bcapcm& b = bcapcm_area();
    const bool own = target >= 99;
    int& count = own ? n : b.points[target];
    auto X = [&](int i) -> float& { return own ? x[i] : b.x[target][i]; };
    auto Y = [&](int i) -> float& { return own ? y[i] : b.y[target][i]; };
    // A point on an existing x replaces the height there. In 0, 4, 8 a new 5 is placed at i = 3
    // and moves 8 to place 4.
    for (int i = 2; i <= count; ++i) {
        if (X(i) == xn) {
            Y(i) = yn;
            return;
        }
        if (X(i) > xn && X(i - 1) < xn) {
            if (own && count == kMaxReplacementPoints) return calc_stop(327, 327);
            if (!own && count == kMaxPoints) {
                Winerr(269, 269);
                b.error = 1;
                return;
            }
            for (int m = count; m >= i; --m) X(m + 1) = X(m), Y(m + 1) = Y(m);
            X(i) = xn, Y(i) = yn;
            ++count;
            return;
        }
    }
}

// found is 1 for a meeting on the segment, 0 for one on its extension and 2 for parallel lines,
// which leave xi and yi untouched. From (0, 0) with slope 0.5 the segment (0, 2) to (10, 2) is met
// at (4, 2).
void Sb7000(float x0, float y0, float slope, float xa, float ya, float xb, float yb, float& xi, float& yi,
            int& found) {
    if (xb != xa) {
        const float m = (yb - ya) / (xb - xa);
        if (m == slope) {
            found = 2;
            return;
        }
        xi = (y0 - ya + m * xa - slope * x0) / (m - slope);
        // On a level segment the exact height is used, since a rounded yi could miss the range
        // test below, which has no width there.
        yi = ya == yb ? ya : y0 + slope * (xi - x0);
    } else {
        xi = xa;
        yi = y0 + slope * (xa - x0);
    }
    found = xi >= std::min(xa, xb) && xi <= std::max(xa, xb) && yi >= std::min(ya, yb) && yi <= std::max(ya, yb)
                ? 1
                : 0;
}

void Sb7100(float x0, float y0, float slope, int& start, int& end, const Array1<float, kMaxPoints>& X,
            const Array1<float, kMaxPoints>& Y, float& xi, float& yi, int& found) {
    found = 0;
    const int step = end >= start ? 1 : -1;
    for (int i = start; i != end; i += step) {
        Sb7000(x0, y0, slope, X[i], Y[i], X[i + step], Y[i + step], xi, yi, found);
        if (found == 1) {
            start = i;
            end = i + step;
            return;
        }
    }
    // A parallel last segment leaves a 2 behind; callers get 0 for it.
    found = 0;
}

void Dinber() {
    const bcapcm& b = bcapcm_area();
    bcapkr& k = bcapkr_area();
    if (stopped() || b.switches[6] != 2 || k.case_word == 2) return;
    const int last = b.work_points;
    // Looks back from the corner for the nearest lower point. If it is the direct neighbour, the
    // slope reaches the corner; if there is none, there is no slope. With heights -2, 0, 0 at x =
    // -6, -2, 0 the slope ends at x = -2.
    int j = last - 1;
    while (j >= 1 && !(b.gy[j] < b.gy[last])) --j;
    if (j < 1 || j == last - 1) return;
    k.slope_index = j + 1;
    k.slope_x = b.gx[j + 1];
    Sb2000();
    if (stopped()) return;
    // For a slope ending at -2 and an exit at -4 the body reaches into the slope, which makes it
    // case 1.
    if (k.slope_x > k.xe) k.case_word = 1;
}

}  // namespace orv::bearing
