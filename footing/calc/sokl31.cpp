/*
 * Works out the punching shear force of a footing for each load case and passes the governing one
 * on to the verification. Sokl31 reads the position and then the load cases from the work file,
 * derives the two circle diameters about the column, and gets the perimeter from
 * perimeter_on_footing and the soil pressure under the cone base from pressure_in_disc. That
 * integral runs along the boundary of the area, which is first clipped to its compressed part when
 * the zero line cuts the circle. Circles are centred on the origin, and polygons must be convex
 * and counter-clockwise. The file is read by a moving word pointer, so the order of reads matters.
 */
#include "footing/calc/punching2.h"

#include "footing/calc/fu1.h"
#include "footing/calc/wordstore.h"
#include "masklib/screen/progress.h"
#include "masklib/services/openan.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::footing {

namespace {

using namespace orv::mask;

constexpr double kTwoPi = 6.283185307179586;
constexpr int kFu1Unit = 11;

struct Pt {
    double y = 0, z = 0;
};

// The integrand's flux along the boundary: the divergence of (a y + b y^2/2, c z^2/2)
// is a + b y + c z, so the area integral is the sum over the counter-clockwise boundary
// of (a y + b y^2/2) dz - (c z^2/2) dy.
double along_segment(const LinearPressure& p, Pt s, Pt e) {
    const double dy = e.y - s.y, dz = e.z - s.z;
    const double my = (s.y + e.y) / 2.0;
    // The flux is quadratic along the segment, so the true mean of y^2 is needed, not the square
    // of the mean: from y = 0 to 3 it is 3, while the midpoint squared gives 2.25.
    const double myy = (s.y * s.y + s.y * e.y + e.y * e.y) / 3.0;
    const double mzz = (s.z * s.z + s.z * e.z + e.z * e.z) / 3.0;
    return dz * (p.a * my + p.b / 2.0 * myy) - dy * (p.c / 2.0 * mzz);
}

double along_arc(const LinearPressure& p, double r, double t0, double t1) {
    // F is the antiderivative of the same flux with y = r cos t and z = r sin t. Over a full turn
    // the sine and cosine terms cancel and a r^2 pi remains. Inside F, c is the cosine and p.c the
    // pressure coefficient.
    const auto F = [&](double t) {
        const double s = std::sin(t), c = std::cos(t);
        return p.a * r * r * (t / 2.0 + std::sin(2.0 * t) / 4.0) + p.b * r * r * r / 2.0 * (s - s * s * s / 3.0) +
               p.c * r * r * r / 2.0 * (-c + c * c * c / 3.0);
    };
    return F(t1) - F(t0);
}

std::vector<Pt> rectangle(const Outline& o) { return {{o.Q, o.L}, {o.W, o.L}, {o.W, o.P}, {o.Q, o.P}}; }

// The part of a convex counter-clockwise polygon where p >= 0.
std::vector<Pt> compressed_part(const std::vector<Pt>& poly, const LinearPressure& p) {
    std::vector<Pt> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt s = poly[i], e = poly[(i + 1) % n];
        const double fs = p.at(s.y, s.z), fe = p.at(e.y, e.z);
        if (fs >= 0.0) out.push_back(s);
        if ((fs >= 0.0) != (fe >= 0.0)) {
            // The signs differ here, so the divisor cannot be zero: fs = 30 and fe = -10 give t =
            // 0.75. A corner exactly on the zero line may be stored twice; disc_and_polygon skips
            // the resulting edge of no length.
            const double t = fs / (fs - fe);
            out.push_back({s.y + t * (e.y - s.y), s.z + t * (e.z - s.z)});
        }
    }
    return out;
}

bool origin_inside(const std::vector<Pt>& poly) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt s = poly[i], e = poly[(i + 1) % n];
        // A negative cross product puts the origin to the right of an edge and so outside. An
        // origin on an edge counts as inside.
        if ((e.y - s.y) * (0.0 - s.z) - (e.z - s.z) * (0.0 - s.y) < 0.0) return false;
    }
    return true;
}

// Integral of p over the disc of radius r about the origin within a convex
// counter-clockwise polygon: the polygon's edges inside the disc, joined by the arcs
// from where the boundary leaves the disc to where it comes back.
double disc_and_polygon(double r, const std::vector<Pt>& poly, const LinearPressure& p) {
    if (poly.size() < 3 || !(r > 0.0)) return 0.0;
    struct Crossing {
        bool enters;
        Pt at;
    };
    std::vector<Crossing> crossings;
    double sum = 0.0;
    bool piece = false;
    constexpr double kEnd = 1e-12;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt s = poly[i], e = poly[(i + 1) % n];
        const double dy = e.y - s.y, dz = e.z - s.z;
        const double A = dy * dy + dz * dz;
        if (A == 0.0) continue;
        const double B = 2.0 * (s.y * dy + s.z * dz), C = s.y * s.y + s.z * s.z - r * r;
        const double disc = B * B - 4.0 * A * C;
        if (disc <= 0.0) continue;
        const double q = std::sqrt(disc);
        // The roots are where the edge's line meets the circle, cut to the edge itself. From (-2,
        // 0) to (2, 0) with r = 1: A = 16, B = -16, C = 3, so lo = 0.25 and hi = 0.75, the points
        // (-1, 0) and (1, 0).
        double lo = std::max((-B - q) / (2.0 * A), 0.0), hi = std::min((-B + q) / (2.0 * A), 1.0);
        // Snapping to the ends keeps a corner that lies on the circle from being recorded as a
        // crossing through rounding.
        if (lo < kEnd) lo = 0.0;
        if (hi > 1.0 - kEnd) hi = 1.0;
        if (lo >= hi) continue;
        const Pt a{s.y + lo * dy, s.z + lo * dz}, b{s.y + hi * dy, s.z + hi * dz};
        sum += along_segment(p, a, b);
        piece = true;
        if (lo > 0.0) crossings.push_back({true, a});
        if (hi < 1.0) crossings.push_back({false, b});
    }
    // No edge reaches into the disc, so it lies either wholly within the polygon or wholly outside
    // it.
    if (!piece) return origin_inside(poly) ? along_arc(p, r, 0.0, kTwoPi) : 0.0;
    const std::size_t m = crossings.size();
    // Crossings are stored in boundary order, so the next entry after an exit, wrapping past the
    // end, closes the gap. With every corner inside the disc there are no crossings and the edges
    // alone give the sum.
    for (std::size_t k = 0; k < m; ++k) {
        if (crossings[k].enters) continue;
        for (std::size_t j = 1; j <= m; ++j) {
            const Crossing& next = crossings[(k + j) % m];
            if (!next.enters) continue;
            const double t0 = std::atan2(crossings[k].at.z, crossings[k].at.y);
            double t1 = std::atan2(next.at.z, next.at.y);
            // Arcs run counter-clockwise, and atan2 jumps at 180 degrees: leaving at 170 and
            // returning at -170 must give 20 degrees. The tolerance stops a rounding difference
            // from turning an empty arc into a full circle.
            if (t1 < t0 - 1e-12) t1 += kTwoPi;
            if (t1 > t0) sum += along_arc(p, r, t0, t1);
            break;
        }
    }
    return sum;
}

float rn(float x, float scale) { return std::trunc(x * scale + 0.5f) / scale; }
float r2(float x) { return rn(x, 100.0f); }

}  // namespace

double perimeter_on_footing(double r, const Outline& o) {
    if (!(r > 0.0)) return 0.0;
    std::vector<double> angles{0.0, kTwoPi};
    const auto add = [&](double y, double z) {
        double t = std::atan2(z, y);
        if (t < 0.0) t += kTwoPi;
        angles.push_back(t);
    };
    // A line that misses or only touches the circle gives no angle. Of the others, just the points
    // on the outline itself are kept.
    for (double y : {o.W, o.Q}) {
        if (std::fabs(y) >= r) continue;
        const double h = std::sqrt(r * r - y * y);
        for (double z : {h, -h})
            if (z >= o.L && z <= o.P) add(y, z);
    }
    for (double z : {o.P, o.L}) {
        if (std::fabs(z) >= r) continue;
        const double h = std::sqrt(r * r - z * z);
        for (double y : {h, -h})
            if (y >= o.Q && y <= o.W) add(y, z);
    }
    std::sort(angles.begin(), angles.end());
    double outside = 0.0;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        // No outline crossing lies between neighbouring angles, so the midpoint speaks for the
        // whole arc. With r = 1 and W = 0.5 as the only edge reached, the crossings are at 60 and
        // 300 degrees and outside becomes 2.094.
        const double t = (angles[i] + angles[i + 1]) / 2.0;
        const double y = r * std::cos(t), z = r * std::sin(t);
        if (y < o.Q || y > o.W || z < o.L || z > o.P) outside += angles[i + 1] - angles[i];
    }
    return static_cast<double>(kNotGoverning) * 2.0 * r - r * outside;
}

double pressure_in_disc(double r, const Outline& o, const LinearPressure& p, bool compressed_only) {
    const std::vector<Pt> box = rectangle(o);
    return disc_and_polygon(r, compressed_only ? compressed_part(box, p) : box, p);
}

bool cone_base_not_integrated(double r, const Outline& o) {
    const auto in = [&](double y, double z) { return std::hypot(y, z) <= r; };
    const bool c1 = in(o.W, o.L), c2 = in(o.Q, o.L), c3 = in(o.Q, o.P), c4 = in(o.W, o.P);
    const int corners = c1 + c2 + c3 + c4;
    // Three corners within the circle, or two diagonally opposite ones, rule the integration out
    // at once.
    if (corners >= 3 || (c1 && c3) || (c2 && c4)) return true;
    const bool cutW = o.W <= r, cutQ = std::fabs(o.Q) <= r, cutP = o.P <= r, cutL = std::fabs(o.L) <= r;
    // Reaching both W and Q rules it out too, unless both corners at L or both at P are inside and
    // the opposite edge is not reached. W = 1, Q = -1, P = 3, L = -3 and r = 1.5 gives true.
    if (!(cutW && cutQ)) return false;
    if (c1 && c2 && !cutP) return false;
    if (c3 && c4 && !cutL) return false;
    return true;
}

void Sokl31(int u, RunControl& s) {
    Rechenwerte& BV = s.BV;
    Ergebnisse& ERGV = s.ERGV;
    Berwin("Berechnung l\x84uft", "Durchstanznachweis");
    int istat = 0;
    Openan(kFu1Unit, istat, 3, "FU1", kOld, kUnformatted, kDirect, kPageBytes, kWorkSlot);
    set_word_pointer(kFu1Unit, kFu1PositionWord);
    PositionRecord pos;
    float F0 = 0, CK = 0, DURCHH = 0;
    if (!Fules19(pos, kFu1Unit) || !L44get(kFu1Unit, F0) || !L44get(kFu1Unit, CK) || !L44get(kFu1Unit, DURCHH))
        return;
    const float A0saved = pos.A0;

    float QRMAX = 0.0f, dr = 0.0f, u_perim = 0.0f;
    float drMax = 0.0f, uMax = 0.0f;  // of the load case that set QRMAX
    // N3 is a count held as a float; the addend lets 2.9999 still run the third load case.
    for (int n = 1; pos.N3 + 0.001f >= static_cast<float>(n); ++n) {
        set_word_pointer(kFu1Unit, fu1_load_case_word(n) + 11);
        float A = 0, Y = 0, Z0 = 0, K3w = 0, S9 = 0, M0 = 0, P = 0, L = 0, W = 0, Q = 0;
        for (float* w : {&A, &Y, &Z0, &K3w, &S9, &M0, &P, &L, &W, &Q})
            if (!L44get(kFu1Unit, *w)) return;
        // A0 may be lowered further down, so each load case starts again from the stored value.
        float A0 = A0saved;
        const float ys[5] = {0, W, Q, Q, W}, zs[5] = {0, L, L, P, P};
        float p[5] = {};
        int tension = 0;
        for (int k = 1; k <= 4; ++k) {
            // The corners are numbered from 1 as (W, L), (Q, L), (Q, P), (W, P). Z0 = 200, A = 4,
            // Y = 10 and D = 0.5 give 200 * 0.65 - 12.5 = 117.5 at y = z = 1.
            p[k] = Z0 * (1.0f - ys[k] / A - zs[k] / Y) - 25.0f * pos.D;
            if (p[k] <= 0.0f) ++tension;
        }
        if (tension == 4) continue;
        // Corner 4 decides first. If it is negative, corner 3 negative as well gives 2, otherwise
        // corner 1 negative gives 1, and corner 4 without either neighbour gives 3.
        int K3 = p[4] >= 0.0f ? 4 : p[3] < 0.0f ? 2 : p[1] < 0.0f ? 1 : 3;

        // Critical and cone-base diameters.
        float c1 = std::max(pos.U, pos.V), c2 = std::min(pos.U, pos.V);
        // The longer side counts for at most 1.5 times the shorter: 0.9 by 0.3 is taken as 0.45 by
        // 0.3, and dst becomes about 0.415.
        c1 = std::min(c1, 1.5f * c2);
        const float dst = BV[68] >= 0.5f ? pos.U : 1.13f * std::sqrt(c1 * c2);
        dr = (pos.G + pos.H) / 2.0f + dst;
        float dk = pos.G + pos.H + dst;
        if (BV[27] > BV[28] && K3 == 4) {
            if (dk / 2.0f > W) {
                // The circle is kept just inside the edge, and dr stays the mean of dst and dk. W
                // = 0.6, dst = 0.4 and dk = 1.4 give dk = 1.199 and dr = 0.7995. The test against
                // Q then sees the reduced dk, so the nearer edge governs.
                dk = 2.0f * W - 0.001f;
                dr = (dst + dk) / 2.0f;
            }
            if (std::fabs(Q) < dk / 2.0f) {
                dk = 2.0f * std::fabs(Q) - 0.001f;
                dr = (dk + dst) / 2.0f;
            }
        }
        // A depth of zero or less would make the shear stress infinite: it is not taken.
        if (DURCHH != A0 && DURCHH > 0.0f) {
            // This replaces the diameters found above, and A0 can only fall. With dst = 0.4 and A0
            // = 0.5, DURCHH = 0.3 gives dr = 0.7, A0 = 0.3 and dk = 1.0.
            dr = DURCHH + dst;
            if (DURCHH < A0) A0 = DURCHH;
            dk = dr + A0;
        }

        const Outline o{W, Q, P, L};
        u_perim = static_cast<float>(perimeter_on_footing(dr / 2.0, o));

        const double r = dk / 2.0;
        const LinearPressure net{static_cast<double>(Z0) - 25.0 * pos.D, -static_cast<double>(Z0) / A,
                                 -static_cast<double>(Z0) / Y};
        // The zero line of the net pressure, z = m y + c, and where it meets the circle.
        const double m = net.c != 0.0 ? -net.b / net.c : -1.0e10 * (net.b >= 0.0 ? 1.0 : -1.0);
        const double cz = net.c != 0.0 ? -net.a / net.c : 1.0e10;
        const double grad = std::hypot(net.b, net.c);
        // The zero line lies |a| / grad from the origin: a = 100, b = -30 and c = -40 give 2. If
        // that is not inside the circle, the disc needs no clipping and is treated as K3 = 4.
        const bool misses = grad == 0.0 || std::fabs(net.a) / grad >= r;
        if (K3 != 4 && misses) K3 = 4;
        const float RV[11] = {0,
                              std::hypot(W, L),
                              std::hypot(Q, L),
                              std::hypot(Q, P),
                              std::hypot(W, P),
                              0,
                              0,
                              static_cast<float>(m),
                              static_cast<float>(cz),
                              0,
                              0};
        io::write_list(u, {"2070 K3 M J", K3, static_cast<float>(r), n});
        static constexpr const char* kBlock[5] = {"", "4500", "5500", "6500", "3500"};
        io::write_list(u, {std::string(kBlock[K3]) + " X1 Y1 M ", 0.0f, 0.0f, static_cast<float>(r)});
        io::write_list(u, {std::string(kBlock[K3]) + " P L W Q ", P, L, W, Q});
        io::write_list(u, {std::string(kBlock[K3]) + " RV(1-5) ", RV[1], RV[2], RV[3], RV[4], RV[5]});
        io::write_list(u, {std::string(kBlock[K3]) + " RV(6-10) ", RV[6], RV[7], RV[8], RV[9], RV[10]});

        float K = kNotGoverning;
        if (K3 != 4 || !cone_base_not_integrated(r, o))
            K = static_cast<float>(pressure_in_disc(r, o, net, K3 != 4));
        io::write_list(u, {"2072 K K0 M0", K, K, M0});
        float v = kNotGoverning;
        // K still equal to the marker means that nothing was integrated, and this load case then
        // writes no results.
        if (K != kNotGoverning) {
            const float Qr = M0 - K;
            ERGV(n, 53) = r2(Qr);
            ERGV(n, 57) = Qr / (A0 * u_perim * 1000.0f);
            ERGV(n, 56) = F0 * ERGV(n, 57);
            v = Qr;
        }
        // With equal forces the later load case takes over. Diameter and perimeter must be saved
        // together with the force.
        if (v >= QRMAX && v >= kNotGoverning) {
            QRMAX = v;
            drMax = dr;
            uMax = u_perim;
        }
    }
    L44fls();
    io::close(kFu1Unit);
    // The verification gets the diameter and perimeter of the governing load case; the
    // last load case's are only right when it governs.
    if (QRMAX > 0.0f) dr = drMax, u_perim = uMax;
    Sokl32(u, s.Teilcode, dr, u_perim, QRMAX, BV, s.BEWZRI, s.BEWYRI, s.BERZRI, s.BERYRI, s.SCHUBB, s.KOE, s.SW2,
           ERGV);
    if (s.Teilcode.view() != "FU27 ") s.Teilcode = "ENDE ";
}

}  // namespace orv::footing
