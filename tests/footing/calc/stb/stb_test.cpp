#include "footing/calc/stb/stb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace orv::footing::stb {
namespace {

// A closed list from the given points (the first repeated at the end).
int closed(std::initializer_list<std::pair<float, float>> pts, Pts& y, Pts& z) {
    int n = 0;
    for (auto [a, b] : pts) { ++n; y[n] = a; z[n] = b; }
    y[n + 1] = y[1];
    z[n + 1] = z[1];
    return n + 1;
}

struct Values { float A, Sz, Sy, Sz2, Sy2, Syz; };
Values values(int n, const Pts& y, const Pts& z) {
    Values v{};
    Rsqap(n, y, z, v.A);
    Rsqsyz(n, y, z, v.Sz, v.Sy);
    Rsqiyz(n, y, z, v.Sz2, v.Sy2, v.Syz);
    return v;
}

TEST(PolygonSums, RectangleTriangleAndLShape) {
    Pts y{}, z{};
    // Rectangle 0..2 x 0..1: A 2, int z = 1, int y = 2, int z2 = 2/3, int y2 = 8/3, int yz = 1.
    Values r = values(closed({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, y, z), y, z);
    EXPECT_FLOAT_EQ(r.A, 2.0f);
    EXPECT_FLOAT_EQ(r.Sz, 1.0f);
    EXPECT_FLOAT_EQ(r.Sy, 2.0f);
    EXPECT_NEAR(r.Sz2, 2.0f / 3.0f, 1e-6);
    EXPECT_NEAR(r.Sy2, 8.0f / 3.0f, 1e-6);
    EXPECT_NEAR(r.Syz, 1.0f, 1e-6);
    // Triangle (0,0) (3,0) (0,3): A 4.5, int y = int z = 4.5, int y2 = int z2 = 6.75, int yz = 3.375.
    Values t = values(closed({{0, 0}, {3, 0}, {0, 3}}, y, z), y, z);
    EXPECT_FLOAT_EQ(t.A, 4.5f);
    EXPECT_NEAR(t.Sz, 4.5f, 1e-5);
    EXPECT_NEAR(t.Sy, 4.5f, 1e-5);
    EXPECT_NEAR(t.Sz2, 6.75f, 1e-5);
    EXPECT_NEAR(t.Sy2, 6.75f, 1e-5);
    EXPECT_NEAR(t.Syz, 3.375f, 1e-5);
    // Clockwise outline: the same values with the sign turned.
    Values c = values(closed({{0, 0}, {0, 3}, {3, 0}}, y, z), y, z);
    EXPECT_FLOAT_EQ(c.A, -4.5f);
    // L shape against midpoint quadrature.
    Values l = values(closed({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, y, z), y, z);
    double q[6] = {};
    const int n = 600;
    const double h = 3.0 / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double yy = (i + 0.5) * h, zz = (j + 0.5) * h;
            if (yy > 2 || (yy > 1 && zz > 1)) continue;
            const double a = h * h;
            q[0] += a; q[1] += a * zz; q[2] += a * yy;
            q[3] += a * zz * zz; q[4] += a * yy * yy; q[5] += a * yy * zz;
        }
    const float got[6] = {l.A, l.Sz, l.Sy, l.Sz2, l.Sy2, l.Syz};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], q[i], 2e-3 * std::fabs(q[i])) << i;
}

TEST(IdealSection, BarAndLineWeightedByModuli) {
    Pts y{}, z{};
    closed({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, y, z);
    Bars As{}, Es{}, yb{}, zb{};
    Lines Al{}, El{};
    LineEnds yl{}, zl{};
    As[1] = 0.01f; Es[1] = 2e8f; yb[1] = 0.5f; zb[1] = 0.2f;
    Al[1] = 0.005f; El[1] = 2e8f; yl(1, 1) = 0; yl(1, 2) = 0; zl(1, 1) = 0; zl(1, 2) = 2;
    float A, Sz, Sy, Sz2, Sy2, Syz;
    // Reinforcement alone, n = E/Ec = 10: bar 0.1 at (0.5, 0.2); line 2 x 0.005 x 10 = 0.1
    // from z 0 to 2 (mean 1, mean square 4/3).
    Rsqide(4, 2e7f, y, z, 1, As, Es, yb, zb, 1, Al, El, yl, zl, 0, 0.0f, 0, A, Sz, Sy, Sz2, Sy2, Syz);
    EXPECT_NEAR(A, 0.2f, 1e-6);
    EXPECT_NEAR(Sz, 0.02f + 0.1f, 1e-6);
    EXPECT_NEAR(Sy, 0.05f, 1e-6);
    EXPECT_NEAR(Sz2, 0.004f + 0.4f / 3.0f, 1e-6);
    EXPECT_NEAR(Sy2, 0.025f, 1e-6);
    EXPECT_NEAR(Syz, 0.01f, 1e-6);
    // With the unit square, weight n - 1 = 9.
    Rsqide(4, 2e7f, y, z, 1, As, Es, yb, zb, 1, Al, El, yl, zl, 0, 0.0f, 1, A, Sz, Sy, Sz2, Sy2, Syz);
    EXPECT_NEAR(A, 1.0f + 0.18f, 1e-6);
    EXPECT_NEAR(Sy, 0.5f + 0.045f, 1e-6);
}

TEST(ElasticPlane, GuardsOfTheGivenValues) {
    Pts y{}, z{};
    closed({{0, -1}, {0, 1}}, y, z);
    float d0, a0, smin, smax, grad, s0;
    // No extent in y: the plane follows My alone, az = -My/Iyy = -0.5.
    Rsbvvv(-1.0f, 1.0f, 0.0f, 2, y, z, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f, 0.0f, d0, a0, smin, smax, grad, s0);
    EXPECT_FLOAT_EQ(smin, -1.5f);  // at z = 1
    EXPECT_FLOAT_EQ(smax, -0.5f);
    EXPECT_NEAR(a0, 3.14159265f / 2.0f, 1e-6);
    EXPECT_NEAR(grad, -0.5f, 1e-6);
    EXPECT_NEAR(d0, -2.0f, 1e-6);
    // No extent at all: no gradient, the axis far out on the side of N.
    Rsbvvv(-1.0f, 1.0f, 1.0f, 2, y, z, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, d0, a0, smin, smax, grad, s0);
    EXPECT_NEAR(a0, 3.14159265f / 2.0f, 1e-6);
    EXPECT_FLOAT_EQ(d0, -1e30f);
    EXPECT_FLOAT_EQ(grad, 0.0f);
}

TEST(Clipping, VertexCountsAsCrossedOnlyAtTheLowAndHighCorner) {
    float y, z;
    int code;
    Rszspk(0, 0, 1, 1, 1, 1, 0, y, z, code);  // through (ymin, zmin)
    EXPECT_EQ(code, 0);
    Rszspk(0, 0, 1, 1, 1, 1, -2, y, z, code);  // through (ymax, zmax)
    EXPECT_EQ(code, 0);
    Rszspk(0, 1, 1, 0, 1, -1, 1, y, z, code);  // through (ymin, zmax)
    EXPECT_EQ(code, 2);
    Rszspk(0, 1, 1, 0, 1, 1, -1, y, z, code);  // along the segment
    EXPECT_EQ(code, 1);
    Rszspk(0, 0, 2, 0, 1, 0, -1, y, z, code);  // horizontal, crossed inside
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(Isig(0.0f), 1.0f);
    EXPECT_EQ(Isig(-1e-30f), -1.0f);
}

void rectangle(float by, float bz, float N, float My, float Mz) {
    Comm1& r = comm1();
    r.NP = 4;
    r.Y[1] = -by / 2; r.Z[1] = -bz / 2;
    r.Y[2] = by / 2;  r.Z[2] = -bz / 2;
    r.Y[3] = by / 2;  r.Z[3] = bz / 2;
    r.Y[4] = -by / 2; r.Z[4] = bz / 2;
    r.Y[5] = r.Y[1]; r.Z[5] = r.Z[1];
    r.NS1 = r.NS2 = 0;
    r.rho = 0;
    r.Ec = 3e7f;
    r.N = N; r.My = My; r.Mz = Mz;
}

TEST(Driver, NormalForceAloneAndNoCompression) {
    rectangle(2, 1, -100, 0, 0);
    Rsbsps3r(0);
    Comm1& r = comm1();
    EXPECT_FLOAT_EQ(r.k, -50.0f);
    EXPECT_FLOAT_EQ(r.res[1], -100.0f);
    EXPECT_FLOAT_EQ(r.res[2], 0.0f);
    const float k = r.k, a = r.alpha, d = r.d;
    // N >= 0 with small moments: no compressed corner, the earlier state stands.
    rectangle(2, 1, 100, 1, 1);
    Rsbsps3r(0);
    EXPECT_EQ(r.k, k);
    EXPECT_EQ(r.alpha, a);
    EXPECT_EQ(r.d, d);
    // Tension outweighing compression (N > 0, large moment): no result either.
    rectangle(2, 1, 10, 0, 100);
    Rsbsps3r(0);
    EXPECT_EQ(r.k, k);
    EXPECT_EQ(r.d, d);
}

TEST(Driver, UniaxialOpenJointAgainstTheTriangle) {
    // N = -100 at y = Mz/N = 0.6 on 2 x 1: contact length 3 (1 - 0.6) = 1.2, peak
    // 2 * 100 / (1.2 * 1) = 166.667, zero line at y = -0.2, centre -166.667 * 0.2 / 1.2,
    // open edge +166.667 * 0.8 / 1.2. The axis-position test (0.125 deg) leaves the
    // zero line about 0.007 beyond the closed form, which the stresses near it show.
    rectangle(2, 1, -100, 0, -60);
    Rsbsps3r(0);
    Comm1& r = comm1();
    EXPECT_NEAR(r.k, -166.667f, 0.005f * 166.667f);
    EXPECT_NEAR(std::cos(r.alpha), 1.0f, 1e-4);
    EXPECT_NEAR(r.d, -0.2f, 0.01f);
    const float c = r.k / (1.0f - r.d);
    EXPECT_NEAR(-r.d * c, -27.778f, 0.03f * 27.778f);
    EXPECT_NEAR(c * (-1.0f - r.d), 111.111f, 0.03f * 111.111f);
    EXPECT_EQ(r.NPC, 4);
}

// Forces of sigma = min(0, c (p - d)) by quadrature over the rectangle.
void integrate(float by, float bz, double& N, double& My, double& Mz) {
    const Comm1& r = comm1();
    const double ca = std::cos(r.alpha), sa = std::sin(r.alpha);
    double pmax = -1e30;
    for (int i = 1; i <= 4; ++i) pmax = std::fmax(pmax, r.Y[i] * ca + r.Z[i] * sa);
    const double c = r.k / (pmax - r.d);
    N = My = Mz = 0;
    const int n = 400;
    const double hy = by / n, hz = bz / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double y = -by / 2.0 + (i + 0.5) * hy, z = -bz / 2.0 + (j + 0.5) * hz;
            const double s = std::fmin(0.0, c * (y * ca + z * sa - r.d)) * hy * hz;
            N += s; My -= s * z; Mz += s * y;
        }
}

TEST(Driver, OpenJointsBetweenKernAndEllipse) {
    const float N = -100.0f;
    int cases = 0;
    for (float ratio : {1.0f, 2.0f, 3.0f}) {
        const float by = ratio, bz = 1.0f;
        for (float deg : {0.0f, 20.0f, 45.0f, 70.0f, 135.0f, 250.0f}) {
            const double t = deg * 3.14159265358979 / 180.0;
            const double u = std::cos(t), v = std::sin(t);
            // Relative eccentricities ey/by, ez/bz: kern |u|+|v| <= 1/6, ellipse radius 1/3.
            const double kern = 1.0 / (6.0 * (std::fabs(u) + std::fabs(v)));
            for (double f : {0.25, 0.6, 0.95}) {
                const double rel = kern + f * (1.0 / 3.0 - kern);
                const float ey = static_cast<float>(rel * u * by), ez = static_cast<float>(rel * v * bz);
                if (rel <= kern * 1.02) continue;
                rectangle(by, bz, N, -ez * N, ey * N);
                Rsbsps3r(0);
                double Ni, Myi, Mzi;
                integrate(by, bz, Ni, Myi, Mzi);
                const double My = -ez * N, Mz = ey * N;
                const double m = std::hypot(My, Mz);
                EXPECT_NEAR(Ni, N, 0.02 * std::fabs(N)) << ratio << " " << deg << " " << f;
                EXPECT_NEAR(std::hypot(Myi - My, Mzi - Mz), 0.0, 0.01 * m) << ratio << " " << deg << " " << f;
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 40);
}

}  // namespace
}  // namespace orv::footing::stb
