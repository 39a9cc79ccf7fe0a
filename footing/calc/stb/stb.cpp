/*
 * Finds the strain plane of a reinforced cross-section under N, My and Mz when concrete carries no
 * tension. Rsbsps3r is the entry: it tries the elastic uncracked section first and, if the stress
 * changes sign, lets Rsbwkl turn the angle alpha while Rsbnul shifts the zero line to a distance d
 * for each angle. Each trial goes through Rsbsgr, which sums concrete and steel forces and
 * compares their directions with the load. The size of the stress, k, is fitted at the end. Input,
 * trial values and results share one Comm1 record, so two runs must not overlap.
 */
#include "footing/calc/stb/stb.h"

#include <cmath>

namespace orv::footing::stb {

namespace {
constexpr float kPi = 3.14159265f;

// Corrects by a single turn, which is enough for the difference of two atan2 results.
float wrap(float a) {
    if (a > kPi) a -= 2.0f * kPi;
    if (a < -kPi) a += 2.0f * kPi;
    return a;
}

// The polygon's six values; a list of fewer than three points has none.
struct PolyValues {
    float A = 0, Sz = 0, Sy = 0, Sz2 = 0, Sy2 = 0, Syz = 0;
};
PolyValues poly_values(int n, const Pts& y, const Pts& z) {
    PolyValues v;
    Rsqap(n, y, z, v.A);
    Rsqsyz(n, y, z, v.Sz, v.Sy);
    Rsqiyz(n, y, z, v.Sz2, v.Sy2, v.Syz);
    return v;
}

// k is the stress at pmax, the farthest vertex along alpha, and Rsbfce1 divides it by pmax - d.
// Switching its sign with that difference keeps the gradient negative: for pmax = 0.3, k = -10 at
// d = 0.1 and k = +10 at d = 0.5 both give -50.
void set_sign_of_k(Comm1& r, float pmax, bool in_loop) {
    if (r.sig_min == 0.0f) return;
    if (r.d < pmax) r.k = -std::fabs(r.k);
    else if (r.d > pmax) r.k = std::fabs(r.k);
    else if (in_loop && r.sig_min < 0.0f) r.k = std::fabs(r.k);
}
}  // namespace

// Y and Z must repeat the first vertex at NP + 1, because the polygon sums and Rszpon read that
// entry.
Comm1& comm1() {
    static Comm1 r;
    return r;
}

float Isig(float x) { return x < 0.0f ? -1.0f : 1.0f; }

// n includes the repeated first point, so a quadrilateral is passed as 5. The sum is signed:
// positive when the points run from the y axis towards the z axis, negative the other way round.
void Rsqap(int n, const Pts& y, const Pts& z, float& A) {
    float s = 0.0f;
    for (int i = 1; i < n; ++i) s += y[i] * z[i + 1] - y[i + 1] * z[i];
    A = s / 2.0f;
}

void Rsqsyz(int n, const Pts& y, const Pts& z, float& Sz, float& Sy) {
    float sz = 0.0f, sy = 0.0f;
    for (int i = 1; i < n; ++i) {
        const float w = y[i] * z[i + 1] - y[i + 1] * z[i];
        sz += w * (z[i] + z[i + 1]);
        sy += w * (y[i] + y[i + 1]);
    }
    Sz = sz / 6.0f;
    Sy = sy / 6.0f;
}

void Rsqiyz(int n, const Pts& y, const Pts& z, float& Sz2, float& Sy2, float& Syz) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    for (int i = 1; i < n; ++i) {
        const float w = y[i] * z[i + 1] - y[i + 1] * z[i];
        a += w * ((z[i] + z[i + 1]) * (z[i] + z[i + 1]) - z[i] * z[i + 1]);
        b += w * ((y[i] + y[i + 1]) * (y[i] + y[i + 1]) - y[i] * y[i + 1]);
        c += w * ((y[i] + y[i + 1]) * (z[i] + z[i + 1]) - (y[i] * z[i + 1] + y[i + 1] * z[i]) / 2.0f);
    }
    Sz2 = a / 12.0f;
    Sy2 = b / 12.0f;
    Syz = c / 12.0f;
}

void Rsqide(int NP, float Ec, const Pts& Y, const Pts& Z, int nbars, const Bars& As,
            const Bars& Es, const Bars& yb, const Bars& zb, int nlines, const Lines& Al,
            const Lines& El, const LineEnds& yl, const LineEnds& zl, int KIND, float rho,
            int flag, float& A, float& Sz, float& Sy, float& Sz2, float& Sy2, float& Syz) {
    // With flag 1 the concrete counts and each bar gives up the concrete it displaces; with flag 0
    // steel counts alone. For Es / Ec = 7 a bar of 0.001 adds 0.006 or 0.007.
    const float minus = flag == 1 ? 1.0f : 0.0f;
    const PolyValues p = poly_values(NP + 1, Y, Z);
    A = Sz = Sy = Sz2 = Sy2 = Syz = 0.0f;
    if (flag == 1) {
        A = p.A; Sz = p.Sz; Sy = p.Sy; Sz2 = p.Sz2; Sy2 = p.Sy2; Syz = p.Syz;
    }
    for (int i = 1; i <= nbars; ++i) {
        const float n = As[i] * (Es[i] / Ec - minus);
        A += n;
        Sz += n * zb[i];
        Sy += n * yb[i];
        Sz2 += n * zb[i] * zb[i];
        Sy2 += n * yb[i] * yb[i];
        Syz += n * yb[i] * zb[i];
    }
    for (int i = 1; i <= nlines; ++i) {
        const float y1 = yl(i, 1), y2 = yl(i, 2), z1 = zl(i, 1), z2 = zl(i, 2);
        const float L = std::sqrt((y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
        const float n = L * Al[i] * (El[i] / Ec - minus);
        A += n;
        Sz += n * (z1 + z2) / 2.0f;
        Sy += n * (y1 + y2) / 2.0f;
        Sz2 += n * (z1 * z1 + z1 * z2 + z2 * z2) / 3.0f;
        Sy2 += n * (y1 * y1 + y1 * y2 + y2 * y2) / 3.0f;
        Syz += n * (2.0f * y1 * z1 + 2.0f * y2 * z2 + y1 * z2 + y2 * z1) / 6.0f;
    }
    if (KIND == 2) {
        // rho is a percentage spread evenly over the polygon, so the polygon's own values are
        // scaled, which is why p is needed even with flag 0.
        const float f = flag == 1 ? rho * (Es[1] / Ec - 1.0f) / 100.0f : rho * Es[1] / Ec / 100.0f;
        A += p.A * f; Sz += p.Sz * f; Sy += p.Sy * f;
        Sz2 += p.Sz2 * f; Sy2 += p.Sy2 * f; Syz += p.Syz * f;
    }
}

namespace {
// Steps 1 to 5 of the elastic plane; returns the plane's stress at the origin.
struct Plane {
    float ay = 0, az = 0, s00 = 0;
};
// Moves the moments to the centroid, solves both bending equations with the mixed term Iyz and
// returns to the origin for s00. Tension is positive. My is minus the integral of z times stress
// and Mz plus that of y times stress, hence the unlike signs in Myc and Mzc.
Plane elastic_plane(float N, float My, float Mz, float A, float Sz, float Sy, float Sz2,
                    float Sy2, float Syz, bool guarded) {
    const float ys = Sy / A, zs = Sz / A;
    const float Iyy = Sz2 - A * zs * zs, Izz = Sy2 - A * ys * ys, Iyz = Syz - A * ys * zs;
    const float Myc = My + N * zs, Mzc = Mz - N * ys;
    const float D = Iyy * Izz - Iyz * Iyz;
    Plane p;
    // D vanishes for a section without extent in one direction. Bending across the other is still
    // solved; failing that, the slopes stay zero and the stress is N / A throughout.
    if (guarded && std::fabs(D) < 1e-15f) {
        if (std::fabs(Izz) < 1e-15f && Iyy > 1e-15f) {
            p.ay = 0.0f;
            p.az = -Myc / Iyy;
        } else if (std::fabs(Iyy) < 1e-15f && Izz > 1e-15f) {
            p.ay = Mzc / Izz;
            p.az = 0.0f;
        }
    } else {
        p.ay = (Mzc * Iyy + Myc * Iyz) / D;
        p.az = -(Mzc * Iyz + Myc * Izz) / D;
    }
    p.s00 = N / A - p.ay * ys - p.az * zs;
    return p;
}

// alpha0 points the way the stress falls, towards compression, and d0 is where it reaches zero: ay
// = -3, az = -4 and s00 = 2 give a slope of 5 and d0 = 0.4. Without a slope the zero line goes far
// outside, on the side that fits the sign of N / A.
void plane_axis(const Plane& p, float N, float A, float& d0, float& alpha0) {
    alpha0 = (std::fabs(p.ay) >= 1e-20f || std::fabs(p.az) >= 1e-20f) ? std::atan2(-p.az, -p.ay)
                                                                       : kPi / 2.0f;
    const float g = std::sqrt(p.ay * p.ay + p.az * p.az);
    if (g >= 1e-20f) d0 = p.s00 / g;
    else d0 = N / A > 0.0f ? 1e30f : -1e30f;
}

void vertex_extremes(const Plane& p, int NP, const Pts& Y, const Pts& Z, float& smin, float& smax,
                     int& imin, int& imax) {
    for (int i = 1; i <= NP; ++i) {
        const float s = p.s00 + p.ay * Y[i] + p.az * Z[i];
        if (i == 1 || s < smin) { smin = s; imin = i; }
        if (i == 1 || s > smax) { smax = s; imax = i; }
    }
}
}  // namespace

// Uses the concrete polygon alone; n counts the closing point, hence n - 1 vertices.
void Rsbvsp(float N, float My, float Mz, int n, const Pts& Y, const Pts& Z, float& d0,
            float& alpha0, float& smin, float& smax) {
    const PolyValues v = poly_values(n, Y, Z);
    const Plane p = elastic_plane(N, My, Mz, v.A, v.Sz, v.Sy, v.Sz2, v.Sy2, v.Syz, false);
    plane_axis(p, N, v.A, d0, alpha0);
    int imin = 1, imax = 1;
    vertex_extremes(p, n - 1, Y, Z, smin, smax, imin, imax);
}

void Rsbvvv(float N, float My, float Mz, int NP, const Pts& Y, const Pts& Z, float ys, float zs,
            float A, float Sz2, float Sy2, float Syz, float& d0, float& alpha0, float& smin,
            float& smax, float& grad, float& s0) {
    const Plane p = elastic_plane(N, My, Mz, A, zs * A, ys * A, Sz2, Sy2, Syz, true);
    plane_axis(p, N, A, d0, alpha0);
    int imin = 1, imax = 1;
    vertex_extremes(p, NP, Y, Z, smin, smax, imin, imax);
    const float ca = std::cos(alpha0), sa = std::sin(alpha0);
    // These are the positions of the lowest and highest stress, not the smallest and largest p. A
    // stress of -8 at 0.3 and 4 at -0.3 gives grad = -12 / 0.6 = -20 and s0 = 4 - 6 = -2.
    const float pmin = Y[imin] * ca + Z[imin] * sa, pmax = Y[imax] * ca + Z[imax] * sa;
    grad = std::fabs(smin - smax) >= 1e-8f ? (smin - smax) / (pmin - pmax) : 0.0f;
    s0 = smax - grad * pmax;
}

void Rsbmax(int NP, const Pts& Y, const Pts& Z, float& yext, float& zext) {
    float y0 = Y[1], y1 = Y[1], z0 = Z[1], z1 = Z[1];
    for (int i = 2; i <= NP; ++i) {
        y0 = std::fmin(y0, Y[i]); y1 = std::fmax(y1, Y[i]);
        z0 = std::fmin(z0, Z[i]); z1 = std::fmax(z1, Z[i]);
    }
    yext = y1 - y0;
    zext = z1 - z0;
}

void Rsbanf(float alpha, int NP, const Pts& Y, const Pts& Z, float& pmin, float& pmax,
            float& step) {
    const float ca = std::cos(alpha), sa = std::sin(alpha);
    for (int i = 1; i <= NP; ++i) {
        const float p = Y[i] * ca + Z[i] * sa;
        if (i == 1 || p < pmin) pmin = p;
        if (i == 1 || p > pmax) pmax = p;
    }
    step = (pmax - pmin) / 10.0f;
}

// Cuts a segment with the line a y + b z + c = 0. code is 0 for a cut on the segment, 2 for one
// outside it, and 1 for parallel lines, where y and z stay as they were.
void Rszspk(float y1, float z1, float y2, float z2, float a, float b, float c, float& y,
            float& z, int& code) {
    constexpr float tol = 0.0001f;
    float a2, b2, c2;  // a2 y + b2 z = c2
    if (std::fabs(y1 - y2) < tol) {
        a2 = 1.0f; b2 = 0.0f; c2 = y1;
    } else if (std::fabs(z1 - z2) < tol) {
        a2 = 0.0f; b2 = 1.0f; c2 = z1;
    } else {
        a2 = z2 - z1; b2 = -(y2 - y1); c2 = (z2 - z1) * y1 - (y2 - y1) * z1;
    }
    const float det = a * b2 - b * a2;
    if (std::fabs(det) < 1e-15f) {
        code = 1;
        return;
    }
    y = (-c * b2 - b * c2) / det;
    z = (a * c2 + a2 * c) / det;
    const float ymin = std::fmin(y1, y2), ymax = std::fmax(y1, y2);
    const float zmin = std::fmin(z1, z2), zmax = std::fmax(z1, z2);
    const bool in_y = ymin < y && y < ymax, in_z = zmin < z && z < zmax;
    const bool at_min = std::fabs(y - ymin) <= tol && std::fabs(z - zmin) <= tol;
    const bool at_max = std::fabs(y - ymax) <= tol && std::fabs(z - zmax) <= tol;
    const bool vertical = ymax - ymin < tol, horizontal = zmax - zmin < tol;
    code = ((in_y && in_z) || at_min || at_max || (vertical && in_z) || (horizontal && in_y)) ? 0 : 2;
}

// Splits the section along the zero line: the part beyond d goes to YC and ZC, the rest to YT and
// ZT. A cut edge puts the cutting point into both lists, and both follow the order of the outline.
// A square from -0.5 to 0.5 with alpha = 0 and d = 0.2 gives four points in each.
void Rszpon(Comm1& r) {
    const float ca = std::cos(r.alpha), sa = std::sin(r.alpha);
    float a = ca, b = sa, c = -r.d;
    if (r.d < 0.0f) { a = -ca; b = -sa; c = -std::fabs(r.d); }
    int nc = 0, nt = 0;
    auto put_c = [&](float y, float z) { ++nc; r.YC[nc] = y; r.ZC[nc] = z; };
    auto put_t = [&](float y, float z) { ++nt; r.YT[nt] = y; r.ZT[nt] = z; };
    for (int i = 1; i <= r.NP; ++i) {
        const float p = r.Y[i] * ca + r.Z[i] * sa;
        float ys = 0.0f, zs = 0.0f;
        int code = 2;
        Rszspk(r.Y[i], r.Z[i], r.Y[i + 1], r.Z[i + 1], a, b, c, ys, zs, code);
        if (code == 0) {
            if (r.d <= p) {
                put_c(r.Y[i], r.Z[i]);
                put_c(ys, zs);
                put_t(ys, zs);
            } else {
                put_c(ys, zs);
                put_t(r.Y[i], r.Z[i]);
                put_t(ys, zs);
            }
        } else if (p > r.d) {
            put_c(r.Y[i], r.Z[i]);
        } else {
            put_t(r.Y[i], r.Z[i]);
        }
    }
    r.NPC = nc;
    r.NPT = nt;
    if (nc > 0) { r.YC[nc + 1] = r.YC[1]; r.ZC[nc + 1] = r.ZC[1]; }
    if (nt > 0) { r.YT[nt + 1] = r.YT[1]; r.ZT[nt + 1] = r.ZT[1]; }
}

// Integrates the linear stress over the compressed part, using its first moments for the force and
// its second moments for the moments. It also sets grad and eps0, in per mille, so it must run
// before the steel routines that read them.
void Rsbfce1(Comm1& r) {
    Rszpon(r);
    const float ca = std::cos(r.alpha), sa = std::sin(r.alpha);
    float pmax = 0.0f;
    for (int i = 1; i <= r.NP; ++i) {
        const float p = r.Y[i] * ca + r.Z[i] * sa;
        if (i == 1 || p > pmax) pmax = p;
    }
    const float h = pmax - r.d;
    float c = 0.0f, s0 = 0.0f;
    r.conc.fill(0.0f);
    if (std::fabs(h) > 1e-8f && r.NPC > 2) {
        c = r.k / h;
        s0 = -r.d * c;
        const PolyValues v = poly_values(r.NPC + 1, r.YC, r.ZC);
        // sigma = s0 + c (y cos + z sin)
        r.conc[1] = s0 * v.A + c * (ca * v.Sy + sa * v.Sz);
        r.conc[2] = -(s0 * v.Sz + c * (ca * v.Syz + sa * v.Sz2));
        r.conc[3] = s0 * v.Sy + c * (ca * v.Sy2 + sa * v.Syz);
    } else {
        // Fewer than three points enclose no area, so the concrete adds nothing, but the steel
        // still needs the plane.
        r.NPC = 0;
        // With the axis on the extreme vertex the plane has no gradient: nothing carries.
        if (std::fabs(h) > 1e-15f) {
            c = r.k / h;
            s0 = -r.d * c;
        }
    }
    r.grad = c * 1000.0f / r.Ec;
    r.eps0 = s0 * 1000.0f / r.Ec;
}

// Adds to f without clearing it, as do Rsbffl and Rsbfes; Rsbsgr clears it first.
void Rsbfse(Comm1& r, Array1<float, 3>& f) {
    const float ca = std::cos(r.alpha), sa = std::sin(r.alpha);
    for (int i = 1; i <= r.nbars; ++i) {
        const float eps = (r.yb[i] * ca + r.zb[i] * sa) * r.grad + r.eps0;
        const float F = eps * r.Es[i] / 1000.0f * r.As[i];
        f[1] += F;
        f[2] -= r.zb[i] * F;
        f[3] += r.yb[i] * F;
    }
}

void Rsbffl(Comm1& r, Array1<float, 3>& f) {
    const float ca = std::cos(r.alpha), sa = std::sin(r.alpha);
    for (int i = 1; i <= r.nlines; ++i) {
        const float y1 = r.yl(i, 1), y2 = r.yl(i, 2), z1 = r.zl(i, 1), z2 = r.zl(i, 2);
        const float s1 = ((y1 * ca + z1 * sa) * r.grad + r.eps0) * r.El[i] / 1000.0f;
        const float s2 = ((y2 * ca + z2 * sa) * r.grad + r.eps0) * r.El[i] / 1000.0f;
        const float L = std::sqrt((y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
        const float F = (s1 + s2) * r.Al[i] * L / 2.0f;
        // Integrates x times the linear stress. For x from 0 to 3, stress from 0 to 6, Al = 1 and
        // L = 3, F is 9 and the moment 18, a lever arm of 2. Equal x1 and x2 would divide by zero,
        // and there x1 * F is exact.
        auto moment = [&](float x1, float x2) {
            if (std::fabs(x2 - x1) <= 1e-10f) return x1 * F;
            const float s = (s2 - s1) / (x2 - x1);
            const float sx0 = s1 - x1 * s;
            return r.Al[i] * L / (x2 - x1) *
                   (sx0 * (x2 * x2 - x1 * x1) / 2.0f + s * (x2 * x2 * x2 - x1 * x1 * x1) / 3.0f);
        };
        f[1] += F;
        f[2] -= moment(z1, z2);
        f[3] += moment(y1, y2);
    }
}

// This steel covers the whole polygon, so unlike the concrete it acts in tension too.
void Rsbfes(Comm1& r, Array1<float, 3>& f) {
    if (r.KIND != 2) return;
    const float ca = std::cos(r.alpha), sa = std::sin(r.alpha);
    const PolyValues v = poly_values(r.NP + 1, r.Y, r.Z);
    const float e = r.Es[1] / 1000.0f * r.rho / 100.0f;
    const float s0 = e * r.eps0, c = e * r.grad;
    f[1] += s0 * v.A + c * (ca * v.Sy + sa * v.Sz);
    f[2] -= s0 * v.Sz + c * (ca * v.Syz + sa * v.Sz2);
    f[3] += s0 * v.Sy + c * (ca * v.Sy2 + sa * v.Syz);
}

// Evaluates one trial of alpha, d and k. The forces are proportional to k, so directions are
// compared instead of sizes: delta1 is the angle between load moment and internal moment, delta2
// the difference in the ratio of axial force to moment, also as an angle.
void Rsbsgr() {
    Comm1& r = comm1();
    r.alpha = wrap(r.alpha);
    Rsbfce1(r);
    r.steel.fill(0.0f);
    if (r.nbars > 0) Rsbfse(r, r.steel);
    if (r.nlines > 0) Rsbffl(r, r.steel);
    Rsbfes(r, r.steel);
    for (int i = 1; i <= 3; ++i) r.res[i] = r.conc[i] + r.steel[i];
    const float Ni = r.res[1], Myi = r.res[2], Mzi = r.res[3];
    r.ang_load = std::atan2(r.Mz - r.N * r.ys, r.My + r.N * r.zs);
    const float iz = Mzi - Ni * r.ys, iy = Myi + Ni * r.zs;
    r.ang_int = (std::fabs(iz) < 1e-8f && std::fabs(iy) < 1e-8f) ? 0.0f : std::atan2(iz, iy);
    r.delta1 = r.ang_load - r.ang_int;
    const float sa = std::sin(r.alpha), ca = std::cos(r.alpha);
    const float Ma = (r.My + r.N * r.zs) * sa - (r.Mz - r.N * r.ys) * ca;
    const float Mai = iy * sa - iz * ca;
    // R1 and R2 bring force and moment to a common scale and must be set beforehand, as Rsbsps3r
    // does.
    r.ang_load2 = std::atan2(r.N / r.R1, Ma / r.R2);
    r.ang_int2 = std::atan2(Ni / r.R1, Mai / r.R2);
    r.delta2 = r.ang_load2 - r.ang_int2;
    r.delta1 = wrap(r.delta1);
    r.delta2 = wrap(r.delta2);
}

// Shifts d at a fixed alpha until delta2 is within tol_b, starting from the d that the previous
// call left.
void Rsbnul() {
    Comm1& r = comm1();
    int limit = 50;
    float pmin = 0.0f, pmax = 0.0f;
    Rsbanf(r.alpha, r.NP, r.Y, r.Z, pmin, pmax, r.step0);
    if (pmin < r.d0 && r.d0 < pmax) r.step0 = (pmax - r.d0) / 10.0f;
    float s = r.step0;
    set_sign_of_k(r, pmax, false);
    Rsbsgr();
    r.inner_steps = 1;
    bool extended = false;
    for (;;) {
        while (std::fabs(r.delta2) > r.tol_b && r.inner_steps < limit) {
            r.kept_d2 = r.delta2;
            r.d += s;
            set_sign_of_k(r, pmax, true);
            Rsbsgr();
            ++r.inner_steps;
            if (std::fabs(r.kept_d2 - r.delta2) > 1e-10f) {
                // Secant step: a delta2 that fell from 0.4 to 0.1 over s = 0.06 asks for 0.1 *
                // 0.06 / 0.3 = 0.02 more. A step may at most double, which keeps d from running
                // off where delta2 hardly changes.
                const float sn = r.delta2 * s / (r.kept_d2 - r.delta2);
                if (std::fabs(sn) > 2.0f * std::fabs(s)) s = Isig(sn / s) * 2.0f * s;
                else s = sn;
            }
        }
        // If 50 trials did not suffice, 20 more follow once, with a quarter of the first step.
        if (extended || r.inner_steps != 50 || std::fabs(r.delta2) <= r.tol_b) break;
        extended = true;
        limit = 70;
        s = Isig(s) * r.step0 / 4.0f;
    }
}

// Turns alpha until delta1 fits too, settling delta2 through Rsbnul at each angle. Angles are in
// radians: s0 is 2 degrees, tol_a a quarter and tol_b an eighth of a degree.
void Rsbwkl(int) {
    Comm1& r = comm1();
    r.tol_a = 0.0043633231f;
    r.tol_b = 0.0021816615f;
    r.s0 = 0.034906585f;
    int limit = 50;
    // Trials at 4 * s0 to either side of alpha0 show how delta1 changes and give the first step;
    // the search then starts from alpha0.
    r.alpha = r.alpha0 - 4.0f * r.s0;
    Rsbnul();
    r.kept_d1 = r.delta1;
    r.alpha = r.alpha0 + 4.0f * r.s0;
    Rsbnul();
    float s = r.delta1 * r.s0 * 8.0f / (r.kept_d1 - r.delta1);
    if (std::fabs(s) > 2.0f * r.s0) s = Isig(s) * r.s0;
    r.alpha = r.alpha0;
    Rsbnul();
    int steps = 0;
    bool extended = false;
    for (;;) {
        while ((std::fabs(r.delta1) > r.tol_a || std::fabs(r.delta2) > r.tol_b) && steps < limit) {
            r.kept_d1 = r.delta1;
            r.alpha += s;
            Rsbnul();
            ++steps;
            if (std::fabs(r.kept_d1 - r.delta1) > 1e-10f) {
                const float sn = r.delta1 * s / (r.kept_d1 - r.delta1);
                if (std::fabs(sn) > 2.0f * std::fabs(s)) s = Isig(sn) * 2.0f * std::fabs(s);
                else s = sn;
            }
        }
        if (extended || steps != 50 ||
            (std::fabs(r.delta1) <= r.tol_a && std::fabs(r.delta2) <= r.tol_b))
            break;
        extended = true;
        limit = 70;
        s = Isig(s) * r.s0 / 2.0f;
    }
}

void Rsbsps3r(int) {
    Comm1& r = comm1();
    // The counts later bound the loops over bars and lines, so entries with area must come before
    // empty ones.
    r.nbars = 0;
    for (int i = 1; i <= r.NS1; ++i)
        if (r.As[i] > 1e-15f) ++r.nbars;
    r.nlines = 0;
    for (int i = 1; i <= r.NS2; ++i)
        if (r.Al[i] > 1e-15f) ++r.nlines;
    if (r.nbars == 0 && r.nlines == 0 && r.rho < 1e-7f) {
        r.KIND = 0;
        float d0 = 0.0f, a0 = 0.0f, smin = 0.0f, smax = 0.0f;
        Rsbvsp(r.N, r.My, r.Mz, r.NP + 1, r.Y, r.Z, d0, a0, smin, smax);
        if (smin >= 0.0f) return;  // no compression: the earlier result stands
    }
    float Sz = 0.0f, Sy = 0.0f;
    Rsqide(r.NP, r.Ec, r.Y, r.Z, r.nbars, r.As, r.Es, r.yb, r.zb, r.nlines, r.Al, r.El, r.yl, r.zl,
           r.KIND, r.rho, 1, r.Ai, Sz, Sy, r.Iyy, r.Izz, r.Iyz);
    r.ys = Sy / r.Ai;
    r.zs = Sz / r.Ai;
    float yext = 0.0f, zext = 0.0f;
    Rsbmax(r.NP, r.Y, r.Z, yext, zext);
    float grad = 0.0f, s00 = 0.0f;
    Rsbvvv(r.N, r.My, r.Mz, r.NP, r.Y, r.Z, r.ys, r.zs, r.Ai, r.Iyy, r.Izz, r.Iyz, r.d0, r.alpha0,
           r.sig_min, r.sig_max, grad, s00);
    // With KIND 0 and tension as the larger stress, res, grad and eps0 stay as they were.
    if (r.sig_min * r.sig_max < 0.0f && std::fabs(r.sig_max) > std::fabs(r.sig_min) && r.KIND == 0)
        return;
    r.alpha = r.alpha0;
    r.d = r.d0;
    r.k = r.sig_min;
    // R1 is the axial force of a uniform stress sig_min, R2 the moment that produces it at half of
    // zext.
    r.R1 = std::fabs(r.sig_min) * r.Ai;
    r.R2 = 2.0f * std::fabs(r.sig_min) * r.Iyy / zext;
    // Used where the plane holds without a search: the internal forces then equal the load.
    auto take_load = [&] {
        r.grad = grad * 1000.0f / r.Ec;
        r.eps0 = s00 * 1000.0f / r.Ec;
        r.res[1] = r.N;
        r.res[2] = r.My;
        r.res[3] = r.Mz;
    };
    if (r.sig_min < 0.0f && r.sig_max < 0.0f) {
        take_load();
        return;
    }
    if (r.sig_min > 0.0f && r.sig_max > 0.0f) {
        // Tension throughout: the concrete drops out, and the plane is worked out again from the
        // steel alone.
        float A = 0.0f, Sz0 = 0.0f, Sy0 = 0.0f, Sz2 = 0.0f, Sy2 = 0.0f, Syz = 0.0f;
        Rsqide(r.NP, r.Ec, r.Y, r.Z, r.nbars, r.As, r.Es, r.yb, r.zb, r.nlines, r.Al, r.El, r.yl,
               r.zl, r.KIND, r.rho, 0, A, Sz0, Sy0, Sz2, Sy2, Syz);
        float smax = 0.0f;
        Rsbvvv(r.N, r.My, r.Mz, r.NP, r.Y, r.Z, Sy0 / A, Sz0 / A, A, Sz2, Sy2, Syz, r.d, r.alpha,
               r.sig_min, smax, grad, s00);
        r.k = 0.0f;
        r.sig_max = 0.0f;
        take_load();
        r.NPC = 0;
        r.NPT = r.NP;
        return;
    }
    r.ang_load = std::atan2(r.Mz - r.N * r.ys, r.My + r.N * r.zs);
    Rsbwkl(0);
    // The search matched directions, so one factor sets the size: a load moment of 50 against an
    // internal 25 doubles k.
    const float mi = r.res[3] * r.res[3] + r.res[2] * r.res[2];
    // Vanishing internal moments give no scale: k stays as the iteration left it.
    if (mi > 0.0f) r.k *= std::sqrt((r.Mz * r.Mz + r.My * r.My) / mi);
    // Forces and strains still belong to the old k, so they are evaluated once more.
    Rsbsgr();
    if (r.NPC == 0) r.k = 0.0f;
}

}  // namespace orv::footing::stb
