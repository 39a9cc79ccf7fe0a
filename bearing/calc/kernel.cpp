/*
 * Finds the failure body under a footing and derives from it the bearing pressure and either the
 * safety or the next width. Sb2000 repeats the chain from Sb2300 to Sb4000, because the body
 * depends on a mean friction angle that the body itself determines. Sb4100 then supplies bearing
 * and shape factors, and Sb4700 applies the remaining factors and solves for the result. Values
 * pass through bcapkr_area and bcapcm_area rather than as return values, so the order of calls
 * matters. A stop is raised in the error switch, which callers test with stopped.
 */
#include "bearing/calc/kernel.h"

#include "bearing/calc/factors.h"

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/window.h"

#include <algorithm>
#include <cmath>

namespace orv::bearing {

namespace {

constexpr float kE = 2.7182817f;
constexpr float kPiTable = 3.1415925f;
// Angles entered at a limit are not stopped by rounding.
constexpr float kAngleTolerance = 0.00001f;
// Below this tan φ counts as 0: the φ-dependent divisions have no limit there.
constexpr float kTanZero = 1e-5f;

bcapcm& io_area() { return bcapcm_area(); }

// Both conversions read k.pi, which Sb500 sets at the start of a case.
float deg(float rad) { return rad * 180.0f / bcapkr_area().pi; }
float rad(float degrees) { return degrees * bcapkr_area().pi / 180.0f; }

// Height at x on the first segment of the polyline whose ends enclose x.
bool height_on(const float* xs, const float* ys, int n, float x, float& y) {
    // A point shared by two segments belongs to the left one in the list. On a vertical segment
    // the height of its second point is taken, as the slope would divide by 0.
    for (int j = 2; j <= n; ++j) {
        const float xa = xs[j - 1], xb = xs[j];
        if (x < std::min(xa, xb) || x > std::max(xa, xb)) continue;
        y = xb == xa ? ys[j] : ys[j - 1] + (ys[j] - ys[j - 1]) / (xb - xa) * (x - xa);
        return true;
    }
    return false;
}
// Polylines, the ground-water line and the calculation ground surface, 1-based.
bool polyline_height(int i, float x, float& y) {
    const bcapcm& b = io_area();
    return height_on(b.x[i].data() - 1, b.y[i].data() - 1, b.points[i], x, y);
}
bool water_height(float x, float& y) {
    const bcapcm& b = io_area();
    return height_on(b.wx.data() - 1, b.wy.data() - 1, b.water_points, x, y);
}
bool ground_height(float x, float& y) {
    const bcapcm& b = io_area();
    return height_on(b.gx.data() - 1, b.gy.data() - 1, b.work_points, x, y);
}
bool has_water() { return io_area().switches[1] == 1; }
// In Sb4100 the value 1 leads to table_method, 3 to coefficient_method and the rest to the DIN
// formulas.
int method() { return io_area().switches[6]; }

// The order of the corners matters: Sb2800 counts the side from a to b as slip line, so the
// callers pass that side first.
void book(float xa, float ya, float xb, float yb, float xc, float yc) {
    Array1<float, 4> tx, ty;
    tx[1] = xa, ty[1] = ya, tx[2] = xb, ty[2] = yb, tx[3] = xc, ty[3] = yc, tx[4] = xa, ty[4] = ya;
    Sb2800(tx, ty);
}

void pen7_line(float xa, float ya, float xb, float yb) {
    const int pen = gracom_area().colours[7];
    Gramov(xa, ya);
    Graplt(xb, yb, pen);
}

}  // namespace

bcapkr& bcapkr_area() {
    static bcapkr k;
    return k;
}

bool stopped() { return io_area().error == 1; }

// Returns to the caller, which has to leave its own routine; the error switch then makes the
// callers above it leave as well.
void calc_stop(int first, int last) {
    Winerr(first, last);
    end_calculation();
}

void end_calculation() {
    Graclo(0, 0);
    Winclr(4, 0);
    io_area().pause = 0;
    io_area().error = 1;
}

void Sb500() {
    bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    b.layer_name[0].blank();
    // The explicit length 4 takes the NUL into the name; without it the view would end after GOK.
    b.layer_name[0].assign(std::string_view("GOK\0", 4));
    k.pi = 3.1415927f;
    k.b_prev = 0;
    k.sigma_prev = 0;
    k.brackets_loaded = false;
    k.H = k.Hf = b.fu[6];
    k.V = k.Vf = b.fu[7];
    // A factor that the method in use does not calculate stays at 1 and so leaves its term
    // unchanged.
    k.kc = k.kd = k.kb = k.lc_ = k.ld = k.lb = k.xc = k.xd = k.xb = 1;
    // In a design the safety is given and the width is sought; otherwise Sb4700 calculates eta.
    if (b.switches[5] == 2) k.eta = b.safety;
    k.lo.fill(0);
    k.hi.fill(0);
    k.x1 = b.fu[1], k.y1 = b.fu[2], k.x2 = b.fu[3], k.y2 = b.fu[4];
    // Method 1 works with a level base at the height of the lower corner.
    if (method() == 1) k.y1 = k.y2 = std::min(k.y1, k.y2);
    for (int i = 1; i <= 4; ++i) k.saved_fu[i] = b.fu[i];
    k.saved_method = method();
}

void Sb1000() {}

void Sb1500() {
    const bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    for (int i = 0; i <= b.layers; ++i)
        for (int j = 2; j <= b.points[i]; ++j) {
            // Segment j runs from point j - 1 to point j as y = m x + c. For (2, 3) and (4, 4)
            // this gives m = 0.5 and c = 2. Neighbouring points must differ in x.
            k.m[i][j] = (b.y[i][j] - b.y[i][j - 1]) / (b.x[i][j] - b.x[i][j - 1]);
            k.c[i][j] = b.y[i][j] - k.m[i][j] * b.x[i][j];
        }
}

void Sb1700() {
    const bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    if (b.switches[1] == 2) return;
    for (int j = 2; j <= b.water_points; ++j) {
        k.wm[j] = (b.wy[j] - b.wy[j - 1]) / (b.wx[j] - b.wx[j - 1]);
        k.wc[j] = b.wy[j] - k.wm[j] * b.wx[j];
    }
}

void Sb1800() {
    const bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    if (b.switches[3] == 2) return;
    for (int r = 1; r <= b.load_rows; ++r) {
        const auto& l = b.load[r];
        // The slope divides by the row's length.
        if (!(l[2] > l[1])) {
            calc_stop(168, 169);
            return;
        }
        // A load of 10 at x = 0 and 20 at x = 2 becomes 5 x + 10; Sb3800 evaluates this line where
        // the load is cut off by the failure body.
        k.lm[r] = (l[4] - l[3]) / (l[2] - l[1]);
        k.lc[r] = l[4] - k.lm[r] * l[2];
    }
}

void Sb2000() {
    bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    if (stopped()) return;
    k.passes = 0;
    k.phi = k.phi_prev = k.gamma = k.coh = 0;
    const int n = b.layers;
    for (int i = 1; i <= n; ++i) {
        // Plain means over the layers are enough to start with; Sb4000 replaces them by means
        // weighted with the body's areas and slip lengths.
        k.gamma += b.soil[i][1];
        k.coh += b.soil[i][3];
    }
    if (n > 0) {
        k.gamma /= static_cast<float>(n);
        k.coh /= static_cast<float>(n);
    }
    const float xc = (b.fu[1] + b.fu[3]) / 2, yc = (b.fu[2] + b.fu[4]) / 2;
    // A centre below every boundary starts from the lowest layer (such a body stops later).
    int start = n;
    // Boundary i is the underside of layer i, so the first one below the base centre names the
    // layer whose friction angle starts the search.
    for (int i = 1; i <= n; ++i) {
        float y = 0;
        if (polyline_height(i, xc, y) && y < yc) {
            start = i;
            break;
        }
    }
    if (start > 0) k.phi = rad(b.soil[start][4]);
    k.kc = k.kd = k.kb = 1;

    // The width gives the load angles, these give the wedge, and its tip starts the spiral. The
    // exit closes the body, so the surcharge and the weighted means come last.
    auto pass = [&] {
        Sb2300();
        if (stopped()) return;
        Sb2400();
        if (stopped()) return;
        Sb2500();
        if (stopped()) return;
        Sb2600(k.wa, k.wb, k.wc_);
        if (stopped()) return;
        Sb3400(k.wa, k.wb);
        if (stopped()) return;
        Sb3700();
        if (stopped()) return;
        Sb3800();
        if (stopped()) return;
        Sb4000();
    };
    for (;;) {
        Anzeig(3, 2, 0, 6, 2, k.passes + 1, 0.0f);
        // The angle has settled when the mean found by a pass differs by at most 3 percent from
        // the one it used. With 29.53° used and 30° found the search ends at 29.77°.
        if (k.passes != 0 && std::fabs(k.phi - k.phi_prev) <= k.phi_prev * 3.0f / 100.0f) {
            k.phi = k.phi_prev = (k.phi + k.phi_prev) / 2;
            break;
        }
        if (k.passes > 12) break;
        // phi_prev is 0 before the first pass, so a start angle of 30° is halved to 15°. If the
        // passes keep finding 30°, they use 22.5°, 26.25° and so on.
        if (k.phi != k.phi_prev) k.phi = (k.phi + k.phi_prev) / 2;
        pass();
        if (stopped()) return;
        // A mean angle of 0 has nothing left to approach, so the closing pass is left out.
        if (k.phi == 0) return;
        ++k.passes;
    }
    pass();
    if (stopped()) return;
    // Sb4000 has stored a new mean in k.phi; phi_prev holds the angle that the final body was
    // built with.
    k.phi = k.phi_prev;
    k.deviation = 0;
    // Marks a body whose slip line crosses a layer more than 5° away from the mean; Sb4700 looks
    // at this mark in a design.
    for (int i = 1; i <= n; ++i)
        if (k.slip[i] != 0 && std::fabs(b.soil[i][4] - deg(k.phi)) > 5.0f) k.deviation = 1;
}

void Sb2300() {
    bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    const float xl = b.fu[1], yl = b.fu[2], xr = b.fu[3], yr = b.fu[4], xp = b.fu[5];
    float unused = 0;
    if (!polyline_height(0, xr, unused)) {
        if (b.switches[5] == 2)
            calc_stop(88, 89);
        else
            calc_stop(90, 90);
        return;
    }
    auto on_base = [&](float x) { return yl + (yr - yl) / (xr - xl) * (x - xl); };
    // The nearer edge stays and the other one moves in until the load is central. For edges 0 and
    // 3 and a load at 1.2, x2 becomes 2.4 and b' = 2.4.
    if (xr - xp >= xp - xl) {
        k.x1 = xl, k.y1 = yl;
        k.x2 = xl + 2 * (xp - xl), k.y2 = on_base(k.x2);
    } else {
        k.x2 = xr, k.y2 = yr;
        k.x1 = xr - 2 * (xr - xp), k.y1 = on_base(k.x1);
    }
    if (method() == 1) k.y1 = k.y2 = std::min(k.y1, k.y2);
    k.b = k.x2 - k.x1;
    // A load at the footing's edge leaves no width; everything after divides by it.
    if (!(k.b > 0)) {
        calc_stop(175, 175);
        return;
    }
    switch (b.switches[4]) {
        case 2:
            k.a_len = b.length;
            // The width has to be the shorter side; the small allowance keeps a square from being
            // stopped by rounding.
            if (k.b - 0.00001f > k.a_len) {
                calc_stop(91, 92);
                return;
            }
            k.A = k.a_len * k.b;
            break;
        case 3: {
            // On a circle the loaded area is the lens symmetric about the load, made of two equal
            // segments. For r = 1 and e = 0.5 its area is 1.23 and its length 1.73.
            const float d = xr - xl, r = d / 2, e = std::fabs(d - k.b) / 2;
            const float t = e / r;
            k.A = e != 0 ? 2 * r * r * (std::acos(t) - t * std::sqrt(1 - t * t)) : kPiTable * r * r;
            k.a_len = 2 * std::sqrt(r * r - e * e);
            break;
        }
        default:
            // The other shapes are calculated as a strip of unit length, so the area equals the
            // width.
            k.A = k.b;
            k.a_len = 1;
    }
}

void Sb2400() {
    const bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    const float h = b.fu[6], v = b.fu[7];
    // Cohesion acts like an additional vertical load and makes delta_c smaller than delta. Without
    // friction the division by tan φ has no value, and 0 is taken.
    k.delta_c = k.phi != 0 ? std::atan(h / (v + k.A * k.coh / std::tan(k.phi))) : 0.0f;
    k.delta = std::atan(h / v);
    k.alpha = std::atan((b.fu[2] - b.fu[4]) / (b.fu[3] - b.fu[1]));
    // From here on both angles are measured from the normal of the base. A load at 14° on a base
    // tilted by 4° counts as 10°; a negative result stops.
    k.delta -= k.alpha;
    k.delta_c -= k.alpha;
    if ((method() == 1 || method() == 3) && deg(k.alpha) > 35.0f + kAngleTolerance) return calc_stop(93, 94);
    if (k.delta < 0) return calc_stop(95, 96);
    if (method() == 3 && deg(k.delta) > 40.0f + kAngleTolerance) return calc_stop(97, 98);
}

void Sb2500() {
    bcapkr& k = bcapkr_area();
    if (k.phi == 0) {
        k.vartheta = k.pi / 4;
        return;
    }
    if (k.delta_c > k.phi) return calc_stop(99, 101);
    const float cd = std::cos(k.delta_c), sd = std::sin(k.delta_c);
    const float cp = std::cos(k.phi), sp = std::sin(k.phi);
    // Equal angles may leave a rounding residue below 0.
    const float w = std::max(0.0f, cd * cd - cp * cp);
    const float num = cd * std::sqrt(w) + w;
    const float den = sd * std::sqrt(w) + cd * sd + cp * sp;
    // For a central vertical load and φ = 30°, w = 0.25 and the quotient is 0.75 / 0.433, which
    // gives 60°, the same as 45° + φ/2.
    k.vartheta = std::atan(num / den);
    if (std::fabs(k.vartheta) < 0.01f) k.vartheta = 1;
}

void Sb2600(float& a, float& b, float& c) {
    bcapkr& k = bcapkr_area();
    const float phi = k.phi, pi = k.pi;
    if (method() == 1) {
        // The tip is where the lines from both base corners meet. With φ = 30°, no inclination and
        // a level base from 0 to 2 they fall at 60° and meet at x = 1.
        const float s1 = std::tan(-(phi + pi / 2 - k.vartheta + k.alpha));
        const float s2 = std::tan(k.vartheta - k.alpha);
        if (s1 == s2) return calc_stop(102, 102);
        k.xt = (s1 * k.x1 - s2 * k.x2 + k.y2 - k.y1) / (s1 - s2);
        k.yt = k.y1 + s1 * (k.xt - k.x1);
    } else {
        a = pi / 4 - phi / 2;
        b = pi / 4 + phi / 2;
        c = b;
        // This is the symmetric wedge; for φ = 30° and b = 2 its side r0 is 2. The branch below
        // replaces its angles and r0 when ground, load or base is inclined.
        float r0 = k.b / (2 * std::cos(pi / 4 + phi / 2));
        if ((k.beta != 0 || k.delta != 0 || k.alpha != 0) && phi != 0) {
            const float ratio = -std::sin(k.beta) / std::sin(phi);
            // |β| > φ: the arcsine has no value.
            if (std::fabs(ratio) > 1) return calc_stop(128, 129);
            const float psi1 = std::asin(ratio);
            // Beyond this limit the second arcsine has no value either.
            if (phi < k.delta) return calc_stop(323, 326);
            const float psi2 = std::asin(-std::sin(k.delta) / std::sin(phi));
            a = pi / 4 - phi / 2 - (k.beta + psi1) / 2;
            b = pi / 4 + phi / 2 - (psi2 - k.delta) / 2;
            c = (psi2 - k.delta) / 2 + pi / 4 + phi / 2;
            r0 = std::sin(c) * k.b / (std::sin(c + b) * std::cos(k.alpha));
        }
        k.xt = k.x1 + r0 * std::cos(k.alpha + b);
        k.yt = k.y1 - r0 * std::sin(k.alpha + b);
    }
    // The negated test also stops on a tip that is not a number.
    if (!(k.xt > k.corner_x && k.yt > k.corner_y)) return calc_stop(103, 104);
    // Each pass starts the bookkeeping anew here, so this must come before the first book; Sb3400
    // and Sb3700 add their triangles to the same sums.
    k.area_above.fill(0);
    k.area_below.fill(0);
    k.slip.fill(0);
    book(k.x2, k.y2, k.xt, k.yt, k.x1, k.y1);
    if (stopped()) return;
    Sb3300();
}

void Sb3400(float a, float b) {
    bcapcm& io = io_area();
    bcapkr& k = bcapkr_area();
    const float phi = k.phi, pi = k.pi, tp = std::tan(phi);
    const bool table = method() == 1;
    int count = 0;
    float theta_prev = pi / 2;
    const float r0 = std::hypot(k.xt - k.x1, k.yt - k.y1);
    float theta = theta_prev;
    for (;;) {
        // R is the distance from the corner to the exit. For φ = 30°, r0 = 2, a vertical load, a
        // level base and level ground both forms give 8.58 at an opening angle of 90°.
        if (table) {
            k.R = 2 * r0 * std::cos(pi / 4 - phi / 2) * std::pow(kE, theta_prev * tp);
        } else {
            theta = pi - k.alpha - k.beta - a - b;
            const float r1 = r0 * std::pow(kE, theta * tp);
            k.R = std::cos(phi) * r1 / std::cos(phi + a);
        }
        ++count;
        bool found = false;
        bool any_root = false;
        float root1 = 0, root2 = 0;
        for (int j = 2; j <= io.work_points && !found; ++j) {
            const float xa = io.gx[j - 1], xb = io.gx[j];
            if (xa == xb) continue;
            // The circle of radius R about the corner is cut with the segment's line, which leads
            // to x² + 2 p x + s = 0. On level ground at the corner's height with x1 = 0 and R = 5
            // the roots are 5 and -5.
            const float m = (io.gy[j] - io.gy[j - 1]) / (xb - xa);
            const float kk = io.gy[j - 1] - k.y1 - m * xa;
            const float p = (kk * m - k.x1) / (m * m + 1);
            const float s = (k.x1 * k.x1 + kk * kk - k.R * k.R) / (m * m + 1);
            if (p * p - s < 0) continue;
            any_root = true;
            root1 = std::sqrt(p * p - s) - p;
            root2 = -p - std::sqrt(p * p - s);
            for (float x : {root1, root2}) {
                if (x < std::min(xa, xb) || x > std::max(xa, xb)) continue;
                k.xe = x;
                k.ye = io.gy[j - 1] + m * (x - xa);
                found = true;
                break;
            }
        }
        if (!found) {
            const float last = io.work_points > 0 ? io.gx[io.work_points] : 0.0f;
            // A circle that crosses a segment's line without hitting the surface is reported with
            // its radius; other failures get the plain messages.
            if (any_root && (root1 < last || root2 < last)) {
                Winerz(108, 109, k.R);
                end_calculation();
            } else {
                calc_stop(110, 111);
            }
            return;
        }
        k.beta = std::atan((k.y1 - k.ye) / (k.x1 - k.xe));
        // In case 1 the slope angle was fixed by gokneu, so the exit is placed on that slope at
        // distance R instead of on the surface.
        if (method() == 2 && k.case_word == 1) {
            k.beta = k.slope_beta;
            k.xe = k.x1 - k.R * std::cos(k.beta);
            k.ye = k.y1 - k.R * std::sin(k.beta);
        }
        if (method() == 3 && deg(k.beta) > 35.0f + kAngleTolerance) return calc_stop(112, 113);
        theta = table ? pi / 4 - phi / 2 + k.vartheta - k.alpha - k.beta : pi - k.alpha - k.beta - a - b;
        if (count > 20) return calc_stop(114, 115);
        // The exit changes β, β changes the opening angle, and that changes R. The loop repeats
        // until the angle moves by 1° or less, and stops the calculation if it takes more than 20
        // rounds.
        if (std::fabs(deg(theta_prev - theta)) > 1.0f) {
            theta_prev = theta;
            continue;
        }
        break;
    }
    if (theta_prev < 0) return calc_stop(116, 119);
    k.theta = theta;

    const float omega0 = table ? pi / 2 + phi + k.alpha - k.vartheta : k.alpha + b;
    // The spiral is approximated by chords of 10°. An angle of 95° gives nine full steps and one
    // of 5°, which makes 11 points with the tip.
    const float step = pi / 18;
    k.spiral = 1;
    k.sx[1] = k.xt;
    k.sy[1] = k.yt;
    for (int s = 1;; ++s) {
        float t = static_cast<float>(s) * step;
        // A last step shorter than a thousandth of a degree is not taken.
        const bool last = t >= theta - 1e-5f;
        if (last) t = theta;
        const float r = r0 * std::pow(kE, t * tp);
        float psi = t + omega0;
        const float d = std::round(deg(psi));
        if (d == 90.0f || d == 270.0f) psi += pi / 180;
        if (k.spiral == kSpiralPoints) return calc_stop(120, 120);
        ++k.spiral;
        const int i = k.spiral;
        k.sx[i] = k.x1 + r * std::cos(psi);
        k.sy[i] = k.y1 - r * std::fabs(std::sin(psi));
        // Every chord forms a triangle with the corner, and the chord is its slip side. A vertical
        // chord is not booked.
        if (k.sx[i] != k.sx[i - 1]) book(k.sx[i - 1], k.sy[i - 1], k.sx[i], k.sy[i], k.x1, k.y1);
        if (stopped()) return;
        if (last) break;
    }
    // This call also sets k.depth, which Sb3700 compares with the depth of the exit.
    Sb3630();
}

void Sb3700() {
    bcapkr& k = bcapkr_area();
    // Tests 21 points from the exit to the corner, because the upper edge of the body must not
    // rise above the ground.
    const float d = (k.x1 - k.xe) / 20;
    for (int s = 0; s <= 20; ++s) {
        const float x = k.xe + static_cast<float>(s) * d;
        const float line = k.ye + (k.y1 - k.ye) * static_cast<float>(s) / 20.0f;
        float ground = 0;
        // A thousandth of a length unit: the exit point lies on the ground by rounding.
        if (polyline_height(0, x, ground) && line > ground + 0.001f) return calc_stop(317, 320);
    }
    const int last = k.spiral;
    // The last triangle closes the body; its slip side runs straight from the end of the spiral to
    // the exit.
    book(k.sx[last], k.sy[last], k.xe, k.ye, k.x1, k.y1);
    if (stopped()) return;
    Sb3750();
    k.depth = std::max(k.depth, k.y1 - k.ye);
}

void Sb3800() {
    const bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    Sb1500();
    const bool din = method() == 2;
    const float d = (k.x1 - k.xe) / 20;
    float sum = 0;
    for (int s = 0; s < 20; ++s) {
        // The stretch between exit and corner is cut into 20 strips, and each is weighed at its
        // middle.
        const float x = k.xe + d / 2 + static_cast<float>(s) * d;
        float yc = 0;
        if (din) {
            if (!ground_height(x, yc)) yc = k.ye + (k.y1 - k.ye) / (k.x1 - k.xe) * (x - k.xe);
        } else {
            yc = k.ye + (k.y1 - k.ye) / (k.x1 - k.xe) * (x - k.xe);
        }
        float yw = 0;
        if (has_water() && !water_height(x, yw)) yw = 0;
        float yp = 0;
        for (int i = 0; i <= b.layers; ++i) {
            float yi = 0;
            if (!polyline_height(i, x, yi)) return calc_stop(121, 121);
            // The DIN method counts the soil up to 2 b' above the calculation ground.
            if (din) yi = std::min(yi, yc + 2 * k.b);
            // yp is the top of layer i and yi its underside. For a top at 100, a lower limit of
            // 98, water at 99, d = 0.2 and weights of 18 above and 10 below water, the strip adds
            // 0.2 · (10 + 18) = 5.6.
            if (i >= 1 && yc < yp) {
                const float lower = std::max(yi, yc);
                const float g = b.soil[i][1], gs = b.soil[i][2];
                if (yw <= lower)
                    sum += d * g * (yp - lower);
                else if (yw >= yp)
                    sum += d * gs * (yp - lower);
                else
                    sum += d * (gs * (yw - lower) + g * (yp - yw));
            }
            yp = yi;
        }
    }
    if (b.switches[3] == 1)
        for (int r = 1; r <= b.load_rows; ++r) {
            // A load counts with the part that lies between exit and corner, as the mean of its
            // two end values times that length.
            const float xa = std::max(b.load[r][1], k.xe), xb = std::min(b.load[r][2], k.x1);
            if (xb <= xa) continue;
            sum += ((k.lm[r] * xa + k.lc[r]) + (k.lm[r] * xb + k.lc[r])) / 2 * (xb - xa);
        }
    k.q = sum / (k.x1 - k.xe);
}

void Sb2800(const Array1<float, 4>& tx, const Array1<float, 4>& ty) {
    const float s1 = std::hypot(tx[2] - tx[1], ty[2] - ty[1]);
    const float s2 = std::hypot(tx[3] - tx[2], ty[3] - ty[2]);
    const float s3 = std::hypot(tx[1] - tx[3], ty[1] - ty[3]);
    const float h = (s1 + s2 + s3) / 2;
    const float f = std::sqrt(std::max(0.0f, h * (h - s1) * (h - s2) * (h - s3)));
    // 25 divisions per side give 325 upright and 300 inverted small triangles of equal area,
    // together 625. Each is later assigned to one layer as a whole.
    const float small = f / 625.0f;
    constexpr int n = 25;
    const float ux = (tx[2] - tx[1]) / n, uy = (ty[2] - ty[1]) / n;
    const float vx = (tx[3] - tx[1]) / n, vy = (ty[3] - ty[1]) / n;
    const float edge = std::hypot(ux, uy);
    auto at = [&](float i, float j, float& x, float& y) {
        x = tx[1] + i * ux + j * vx;
        y = ty[1] + i * uy + j * vy;
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n - j; ++i) {
            float x = 0, y = 0;
            at(static_cast<float>(i) + 1.0f / 3, static_cast<float>(j) + 1.0f / 3, x, y);
            // The row j = 0 lies along the first side, so its 25 upright triangles carry the slip
            // length; the others pass 0.
            Sb2900(x, y, small, j == 0 ? edge : 0.0f);
            if (stopped()) return;
            if (i < n - j - 1) {
                at(static_cast<float>(i) + 2.0f / 3, static_cast<float>(j) + 2.0f / 3, x, y);
                Sb2900(x, y, small, 0.0f);
                if (stopped()) return;
            }
        }
}

void Sb2900(float x, float y, float area, float length) {
    const bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    float yw = 0;
    if (has_water() && !water_height(x, yw)) return calc_stop(105, 105);
    for (int i = 0; i <= b.layers; ++i) {
        float yi = 0;
        if (!polyline_height(i, x, yi)) return calc_stop(106, 106);
        if (yi < y) {
            // A centroid above the ground adds neither area nor slip length.
            if (i == 0) return;
            if (y >= yw)
                k.area_above[i] += area;
            else
                k.area_below[i] += area;
            k.slip[i] += length;
            return;
        }
    }
    calc_stop(107, 107);
}

void Sb4000() {
    const bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    float weight = 0, areas = 0, coh = 0, lengths = 0, phis = 0;
    const bool din = method() == 2;
    for (int i = 1; i <= b.layers; ++i) {
        weight += k.area_above[i] * b.soil[i][1] + k.area_below[i] * b.soil[i][2];
        areas += k.area_above[i] + k.area_below[i];
        coh += b.soil[i][3] * k.slip[i];
        lengths += k.slip[i];
        // The DIN method averages tan φ, the others the angle itself. For slip lengths 2 and 1 in
        // layers of 30° and 20° that gives 26.85° and 26.67°.
        phis += (din ? std::tan(rad(b.soil[i][4])) : b.soil[i][4]) * k.slip[i];
    }
    if (areas > 0) k.gamma = weight / areas;
    if (lengths > 0) k.coh = coh / lengths;
    // The angle just used is kept, since Sb2000 compares it with the new mean.
    k.phi_prev = k.phi;
    if (lengths > 0) k.phi = din ? std::atan(phis / lengths) : rad(phis / lengths);
    const float phi_deg = deg(k.phi);
    if (method() == 3 && phi_deg > 40.0f + kAngleTolerance) return calc_stop(122, 124);
    if (din && phi_deg > 42.5f + kAngleTolerance && k.alpha == 0 && k.beta == 0) return calc_stop(125, 127);
    if (!din && std::fabs(k.beta) > k.phi) return calc_stop(128, 129);
}

void Getsch(float x, float y, int& layer) {
    const bcapcm& b = io_area();
    // Works from the deepest boundary upwards; the first one above the point is the top of its
    // layer, hence i + 1. A point exactly on a boundary is counted to the layer over it.
    for (int i = b.layers; i >= 0; --i) {
        float yi = 0;
        if (polyline_height(i, x, yi) && y < yi) {
            layer = i + 1;
            return;
        }
    }
    calc_stop(296, 296);
}

float Fnr(float x, float x0, float x1, float y0, float y1) { return y0 + (y1 - y0) / (x1 - x0) * (x - x0); }

void Linebe(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3, float x, float y,
            float& z) {
    const float e = ((z3 - z1) * (y2 - y1) - (y3 - y1) * (z2 - z1)) * (x - x1);
    const float f = ((z2 - z1) * (x3 - x1) - (z3 - z1) * (x2 - x1)) * (y - y1);
    // Twice the area of the triangle in plan, so the three points must not lie on one line there.
    // For heights 1, 2, 3 at (0, 0), (1, 0), (0, 1) the plane gives z = 4 at (1, 1).
    const float g = (y3 - y1) * (x2 - x1) - (x3 - x1) * (y2 - y1);
    z = z1 - (e + f) / g;
}

namespace {

void din_method() {
    bcapkr& k = bcapkr_area();
    const Terms3 n = din_factors(k.phi);
    k.Nc = n.c, k.Nd = n.d, k.Nb = n.b;
    k.cNb[0][0][0][0] = k.Nb;
    k.cNc[0][0][0][0] = k.Nc;
    k.cNd[0][0][0][0] = k.Nd;
}

}  // namespace

void Sb4100() {
    const bcapcm& b = io_area();
    bcapkr& k = bcapkr_area();
    if (stopped()) return;
    const float phi = k.phi;
    if (method() == 1) {
        table_method();
        if (stopped()) return;
    } else if (method() == 3) {
        coefficient_method();
        if (stopped()) return;
    } else {
        din_method();
    }
    if (b.switches[4] == 2 || b.switches[4] == 3) {
        const float r = k.b / k.a_len;
        k.nud = 1 + r * std::sin(phi);
        k.nub = 1 - 0.3f * r;
        // Near φ = 0 both Nd - 1 and the numerator vanish, so a fixed form is used. For b'/a' =
        // 0.5, φ = 30° and Nd = 18.4, nud is 1.25 and nuc 1.26.
        k.nuc = phi >= 0.001f ? (k.nud * k.Nd - 1) / (k.Nd - 1) : 1 + 0.2f * r;
    } else {
        k.nuc = k.nud = k.nub = 1;
    }
}

void Sb6500() {
    bcapkr& k = bcapkr_area();
    const float tp = std::tan(k.phi);
    const bool frictionless = tp < kTanZero;
    // Uses the failure loads Hf and Vf, not the acting ones, so the angle changes as Sb4700
    // repeats.
    k.delta_c = (frictionless ? 0.0f : std::atan(k.Hf / (k.A * k.coh / tp + k.Vf))) - k.alpha;
    if (!frictionless) {
        const Terms3 kappa = din_inclination(std::tan(k.delta_c), k.Nd);
        k.kc = kappa.c, k.kd = kappa.d, k.kb = kappa.b;
    } else if (k.coh != 0) {
        // The share of the base cohesion used up by the horizontal load. With 0.36 the factor is
        // 0.5 + 0.5 · 0.8 = 0.9; above 1 the root has no value.
        const float h = k.Hf / (k.A * k.coh);
        if (h > 1) return calc_stop(141, 141);
        k.kc = 0.5f + 0.5f * std::sqrt(1 - h);
        k.kb = k.kd = 1;
    } else {
        return calc_stop(139, 140);
    }
    if (k.beta > 0 && (!frictionless || k.coh > 0)) {
        const Terms3 l = din_slope(k.beta, k.phi, k.Nd, frictionless);
        k.lc_ = l.c, k.ld = l.d, k.lb = l.b;
    }
    if (k.alpha > 0) k.xb = k.xc = k.xd = din_base(k.alpha, k.phi);
}

void Sb6600() {
    bcapkr& k = bcapkr_area();
    const float tb = std::tan(k.beta), tp = std::tan(k.phi);
    k.ld = k.lb = (1 - tb) * (1 - tb);
    // Without friction Nc · tan φ cannot serve as divisor. For tan β = 0.2, ld is 0.64, and the
    // frictionless form gives 0.92.
    k.lc_ = tp < kTanZero ? 1 - 0.4f * tb : k.ld - (1 - k.ld) / (k.Nc * tp);
}

namespace {

// Split so that the pressure reads width · b + rest; Sb4700 needs the two parts separately to
// solve for b.
struct Terms {
    float width = 0;  // factor of b'
    float rest = 0;   // depth and cohesion terms
};
Terms terms() {
    const bcapkr& k = bcapkr_area();
    Terms t;
    if (method() == 2) {
        t.width = k.xb * k.lb * k.nub * k.gamma * k.Nb * k.kb;
        t.rest = k.nud * k.q * k.Nd * k.kd * k.xd * k.ld + k.kc * k.xc * k.Nc * k.lc_ * k.coh * k.nuc;
    } else {
        t.width = k.lb * k.nub * k.gamma * k.Nb;
        t.rest = k.nud * k.q * k.Nd * k.ld + k.nuc * k.coh * k.Nc * k.lc_;
    }
    return t;
}
float pressure() {
    const Terms t = terms();
    return t.width * bcapkr_area().b + t.rest;
}
void factors() {
    if (method() == 2) Sb6500();
    if (method() == 1) Sb6600();
}

}  // namespace

void Sb4700(int iteration) {
    bcapcm& io = io_area();
    bcapkr& k = bcapkr_area();
    if (stopped()) return;
    k.sigma = 0;
    // With relax at 2 and no last sign, the first comparison halves it to 1, so iterations 0 and 1
    // take the full step. Later it is halved when the width changes direction.
    if (iteration == 0 || iteration == 1) {
        k.relax = 2;
        k.last_sign = 0;
    }
    if (io.switches[5] == 2 && k.deviation == 1) Sb1900(0);
    k.sigma = pressure();
    const float alpha = k.alpha;
    const bool design = io.switches[5] == 2;
    const float R = std::sqrt(k.H * k.H + k.V * k.V);
    float change = 0;
    float Rf = 0;
    for (int repeats = 0;; ++repeats) {
        factors();
        if (stopped()) {
            k.alpha = alpha;
            return;
        }
        // Splits the resultant along and across the base, because delta_c is measured from the
        // base normal.
        k.Hr = R * std::sin(k.delta_c);
        k.Vr = R * std::cos(k.delta_c);
        if (!design) {
            k.sigma_prev = k.sigma;
            k.sigma = pressure();
            change = std::fabs((k.sigma_prev - k.sigma) / k.sigma);
            // Without a design the pressure gives the failure load, and the safety is its ratio to
            // the acting load. In a design the safety gives the failure load.
            k.Vf = k.sigma * k.A;
            k.Hf = std::tan(k.delta_c) * k.Vf;
            k.eta = k.Vf / k.Vr;
        } else {
            k.Vf = k.Vr * k.eta;
            k.Hf = std::tan(k.delta_c) * k.Vf;
            k.sigma_prev = k.sigma;
            k.sigma = pressure();
            change = std::fabs((k.sigma_prev - k.sigma) / k.sigma);
            k.A = k.a_len * k.b;
            Rf = std::sqrt(k.Vf * k.Vf + k.Hf * k.Hf);
        }
        // Without friction the corrected inclination is 0, so a repeat would take Hf as 0
        // and drop the horizontal load from κc: the first pass stands.
        const bool again = method() == 2 && k.delta > 0 && change > 0.001f && (design || repeats + 1 < 25) &&
                           std::tan(k.phi) >= kTanZero;
        if (!again) break;
        // Hf and Vf now refer to the base normal, so Sb6500 must not subtract the tilt again. The
        // base factors of the first round stay in force.
        k.alpha = 0;
    }
    k.alpha = alpha;
    if (!design) return;

    if (k.Nb == 0) return calc_stop(133, 136);
    const Terms t = terms();
    // Rf = a (width · b² + rest · b) is solved for b. With width 100, rest 200, a = 1 and Rf =
    // 1500, p = 1 and s = 15 give b = 3.
    const float p = t.rest / (2 * t.width), s = Rf / (t.width * k.a_len);
    const float bcalc = std::sqrt(p * p + s) - p;
    k.b_prev = k.b;
    const int sign = bcalc - k.b_prev >= 0 ? 1 : -1;
    if (sign != k.last_sign) k.relax /= 2;
    k.last_sign = sign;
    k.b = k.b_prev + (bcalc - k.b_prev) * k.relax;

    const float half = (k.b - k.b_prev) / 2;
    const float xl = io.fu[1], yl = io.fu[2], xr = io.fu[3], yr = io.fu[4];
    auto on_base = [&](float x) { return yl + (yr - yl) / (xr - xl) * (x - xl); };
    // The width grows or shrinks equally on both sides, so the load stays central, and the new
    // corners stay on the line of the old base.
    k.x1 -= half;
    k.x2 += half;
    k.y1 = on_base(k.x1);
    k.y2 = on_base(k.x2);
    if (method() == 1) k.y1 = k.y2 = std::min(k.y1, k.y2);
    // Sb2300 reads the footing from fu, so the next iteration would not see the new width without
    // this.
    io.fu[1] = k.x1, io.fu[2] = k.y1, io.fu[3] = k.x2, io.fu[4] = k.y2;
}

void Sb3300() {
    const bcapkr& k = bcapkr_area();
    const int pen = gracom_area().colours[7];
    Gramov(k.x2, k.y2);
    Graplt(k.xt, k.yt, pen);
    Graplt(k.x1, k.y1, pen);
}

void Sb3630() {
    bcapkr& k = bcapkr_area();
    const int pen = gracom_area().colours[7];
    k.depth = 1e11f;
    Gramov(k.xt, k.yt);
    // The search starts at the second point, so the wedge tip itself is not compared.
    float lowest = 1e11f;
    for (int i = 2; i <= k.spiral; ++i) {
        Graplt(k.sx[i], k.sy[i], pen);
        lowest = std::min(lowest, k.sy[i]);
    }
    Graplt(k.x1, k.y1, pen);
    k.depth = k.y1 - lowest;
}

void Sb3750() {
    const bcapkr& k = bcapkr_area();
    // Goes on from the last spiral point to the exit, then along the upper edge to the corner, so
    // Sb3400 must have filled the spiral.
    pen7_line(k.sx[k.spiral], k.sy[k.spiral], k.xe, k.ye);
    Graplt(k.x1, k.y1, gracom_area().colours[7]);
}

}  // namespace orv::bearing
