// The pressure and weight bodies of the main moments against numeric quadrature over
// the regions their arguments name, negative extents and slopes included.
#include "footing/calc/sokl29.h"
#include "footing/calc/twoaxis.h"
#include "platform/io/units.h"

#include "calc_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orv::footing::testing {
namespace {

struct Quad {
    double V = 0, Sx = 0, Sy = 0;
};
// Integrals of w f over {x from x0 to x1, y from lo(x) to hi(x)}, both signed.
Quad quad_x(double x0, double x1, const std::function<double(double)>& lo, const std::function<double(double)>& hi,
            const std::function<double(double, double)>& f, int n = 400) {
    Quad q;
    const double dx = (x1 - x0) / n;
    for (int i = 0; i < n; ++i) {
        const double x = x0 + (i + 0.5) * dx, a = lo(x), b = hi(x), dy = (b - a) / n;
        for (int j = 0; j < n; ++j) {
            const double y = a + (j + 0.5) * dy, w = f(x, y) * dx * dy;
            q.V += w;
            q.Sx += x * w;
            q.Sy += y * w;
        }
    }
    return q;
}
// The same over {y from y0 to y1, x from lo(y) to hi(y)}.
Quad quad_y(double y0, double y1, const std::function<double(double)>& lo, const std::function<double(double)>& hi,
            const std::function<double(double, double)>& f) {
    Quad t = quad_x(y0, y1, lo, hi, [&](double y, double x) { return f(x, y); });
    return {t.V, t.Sy, t.Sx};
}

TEST(Sokl29Bodies, ClosedFormAgainstQuadrature) {
    struct Row { double c, lo_m, lo_n, hi_m, hi_n, a, b; };
    const Row rows[] = {
        {2.0, 0, 0, 0.5, 0, 4, 3},        // triangle
        {-1.5, 0, 0, 0, 0.8, -3, 2.5},    // rectangle to negative x, plane rising
        {1.2, -0.4, 0.1, 0.7, 1.3, 5, -6},  // between two lines
        {-0.9, 0.6, -0.2, -1.1, 0.4, 2, 1e20},  // negative extent and slopes, no zero line in y
        {1.0, 0.5, 1.0, 0, 0, 1e20, 1e20},      // lower limit above the upper: negative
    };
    for (const Row& r : rows) {
        const BodyMoments b = body_between(r.c, r.lo_m, r.lo_n, r.hi_m, r.hi_n, 1 / r.a, 1 / r.b);
        const Quad q = quad_x(0, r.c, [&](double x) { return r.lo_m * x + r.lo_n; },
                              [&](double x) { return r.hi_m * x + r.hi_n; },
                              [&](double x, double y) { return 1 - x / r.a - y / r.b; });
        const double tol = 1e-5 * (std::fabs(q.V) + 1);
        EXPECT_NEAR(b.V, q.V, tol) << r.c;
        EXPECT_NEAR(b.Sx, q.Sx, tol) << r.c;
        EXPECT_NEAR(b.Sy, q.Sy, tol) << r.c;
    }
}

// The blocks on one corner-in-tension plane: the zero line through (W - 0.5, P) and
// (W, P - 0.6).
class Sokl29Blocks : public CalcFolder {
protected:
    void SetUp() override {
        CalcFolder::SetUp();
        ASSERT_TRUE(io::open(kTraceFF, "C:\\ORVALIS\\M4K\\FF", {}).ok());
        w = Sokl29Work{};
        w.W = 1.3f; w.Q = -1.7f; w.P = 1.1f; w.L = -1.3f;
        const double x1 = w.W - 0.5, y1 = w.P, x2 = w.W, y2 = w.P - 0.6;
        w.E4 = static_cast<float>((y1 - y2) / (x1 - x2));
        w.E5 = static_cast<float>(y1 - w.E4 * x1);
        w.Y = w.E5;
        w.A = -w.E5 / w.E4;
        w.Z0 = 140;
        w.E3 = -0.4f;
        w.K9 = 1;
        w.D = 0.6f;
        w.AUFSPA = 5;  // gamma 20
        w.U5 = static_cast<float>(x1);
        w.U8 = static_cast<float>(y2);
    }
    void TearDown() override {
        io::close(kTraceFF);
        CalcFolder::TearDown();
    }
    double p(double x, double y) const { return w.Z0 * (1 - x / w.A - y / w.Y); }
    double zero_x(double y) const { return (y - w.E5) / w.E4; }
    double zero_y(double x) const { return w.E4 * x + w.E5; }
    void expect_body(const Quad& q, double V, double X0, double Y0) const {
        EXPECT_NEAR(V, q.V, 1e-3 * std::fabs(q.V));
        EXPECT_NEAR(X0, q.Sx / q.V, 1e-3);
        EXPECT_NEAR(Y0, q.Sy / q.V, 1e-3);
    }
    Sokl29Work w;
};

TEST_F(Sokl29Blocks, TrapezoidsUpToTheZeroLine) {
    // TRAP's terms: pressure and weight between y = U8 and P, from Q to the zero line.
    w.ZLA();
    w.F1 = w.F3 = w.P;
    w.F2 = w.F5 = w.Q;
    w.F4 = w.F6 = w.U8;
    w.V5700();
    w.C6000();
    const auto left = [&](double) { return static_cast<double>(w.Q); };
    const auto zl = [&](double y) { return zero_x(y); };
    expect_body(quad_y(w.U8, w.P, left, zl, [&](double x, double y) { return p(x, y); }), w.V0, w.X0, w.Y0);
    w.W5800();
    expect_body(quad_y(w.U8, w.P, left, zl, [](double, double) { return 20.0; }), w.X9, w.X0, w.Y0);

    // TRAPB: from U5 to W, from L up to the zero line.
    w.TRAPB(w.W, w.L, w.U5);
    const auto bottom = [&](double) { return static_cast<double>(w.L); };
    const auto zy = [&](double x) { return zero_y(x); };
    expect_body(quad_x(w.U5, w.W, bottom, zy, [&](double x, double y) { return p(x, y); }), w.V0, w.X0, w.Y0);
}

TEST_F(Sokl29Blocks, BandsBetweenASectionLineAndTheZeroLine) {
    // DIF59 and W5940 as case D takes them: y from U8 to P, x from the section line
    // x = y / M to the zero line (swapped frame of ZLA).
    w.M = -2.5f;
    w.ZLA();
    w.DIF59(w.P, 1.0f / w.M, w.U8);
    const auto sec = [&](double y) { return y / w.M; };
    const auto zl = [&](double y) { return zero_x(y); };
    expect_body(quad_y(w.U8, w.P, sec, zl, [&](double x, double y) { return p(x, y); }), w.V0, w.X0, w.Y0);
    w.F1 = w.P; w.F2 = 1.0f / w.M; w.F3 = w.U8;
    w.W5940();
    expect_body(quad_y(w.U8, w.P, sec, zl, [](double, double) { return 20.0; }), w.X9, w.X0, w.Y0);

    // The plain frame of ZLB: x from Q (negative) to W, y from the line y = M x up to the
    // zero line, with a slope of the other sign.
    w.M = 0.3f;
    w.ZLB();
    w.DIF59(w.W, w.M, w.Q);
    expect_body(quad_x(w.Q, w.W, [&](double x) { return w.M * x; }, [&](double x) { return zero_y(x); },
                       [&](double x, double y) { return p(x, y); }),
                w.V0, w.X0, w.Y0);
}

TEST_F(Sokl29Blocks, TrianglesAndRectanglesOfTheSectionLine) {
    // DD(1/M, P, Q, L) in the swapped frame: from Q to the section line x = y / M,
    // between L and P.
    w.M = 3.0f;
    w.DD(1.0f / w.M, w.P, w.Q, w.L);
    const auto left = [&](double) { return static_cast<double>(w.Q); };
    const auto sec = [&](double y) { return y / w.M; };
    expect_body(quad_y(w.L, w.P, left, sec, [&](double x, double y) { return p(x, y); }), w.V0, w.X0, w.Y0);
    w.W5970();
    expect_body(quad_y(w.L, w.P, left, sec, [](double, double) { return 20.0; }), w.X9, w.X0, w.Y0);

    // ZB6 and W5985: the rectangle Q..W by L..U8.
    w.ZB6(w.W, w.U8, w.Q, w.L);
    const auto bottom = [&](double) { return static_cast<double>(w.L); };
    const auto top = [&](double) { return static_cast<double>(w.U8); };
    expect_body(quad_x(w.Q, w.W, bottom, top, [&](double x, double y) { return p(x, y); }), w.V2, w.X0, w.Y0);
    w.W5985();
    expect_body(quad_x(w.Q, w.W, bottom, top, [](double, double) { return 20.0; }), w.X9, w.X0, w.Y0);

    // BODY5X in the plain frame: above the line y = E3 x from Q to W, up to P.
    w.SETF(w.E3, w.Q, w.P, w.W);
    w.BODY5X();
    expect_body(quad_x(w.Q, w.W, [&](double x) { return w.E3 * x; }, [&](double) { return double(w.P); },
                       [&](double x, double y) { return p(x, y); }),
                w.V0, w.X0, w.Y0);
    // Levers: V9 is the distance from y = E3 x, V8 from x = -E3 y.
    const double t = std::atan(w.E3);
    EXPECT_NEAR(w.V9, std::fabs(std::cos(t) * w.Y0 - std::sin(t) * w.X0), 1e-6);
    EXPECT_NEAR(w.V8, std::fabs(std::cos(t) * w.X0 + std::sin(t) * w.Y0), 1e-6);
}

}  // namespace
}  // namespace orv::footing::testing
