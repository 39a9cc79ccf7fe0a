#include "footing/calc/twoaxis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::footing {
namespace {

TEST(Funul, ResultantInsideTheKernGivesTheElasticCorners) {
    // 2 x 1 under N = -100, Mz = 5, My = 2: sigma = -50 + 5 y / (8/12) - 2 z / (2/12),
    // reflected through the centre: P(y, z) = -sigma(-y, -z).
    float alpha, b, rz, ry, P1, P2, P3, P4, pc;
    int status = -1;
    Funul(-100, 5, 2, 2, 1, 1, 0.5f, alpha, b, rz, ry, P1, P2, P3, P4, pc, status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(P1, 36.5f, 0.01f);
    EXPECT_NEAR(P2, 51.5f, 0.01f);
    EXPECT_NEAR(P3, 63.5f, 0.01f);
    EXPECT_NEAR(P4, 48.5f, 0.01f);
    EXPECT_NEAR(b, -50.0f, 0.01f);
    EXPECT_NEAR(pc, -50.0f, 0.01f);  // column at the centre
}

TEST(Funul, OpenJointPlaneCarriesTheLoad) {
    // Plane through the four corners, clipped at zero, against N and the resultant.
    const float BY = 3, BZ = 2, N = -500;
    for (auto [ey, ez] : {std::pair{0.7f, 0.3f}, std::pair{-0.6f, 0.35f}, std::pair{0.9f, 0.0f}}) {
        float alpha, b, rz, ry, P1, P2, P3, P4, pc;
        int status;
        Funul(N, ey * N, -ez * N, BY, BZ, BY / 2, BZ / 2, alpha, b, rz, ry, P1, P2, P3, P4, pc, status, 0);
        // Bilinear through the corners is the plane: P(y, z) from P1 (-,+), P2 (+,+), P4 (-,-).
        const double gy = (P2 - P1) / BY, gz = (P1 - P4) / BZ, p0 = (P1 + P2 + P3 + P4) / 4.0;
        EXPECT_NEAR(P1 + P3, P2 + P4, 1e-2 * std::fabs(P1));
        double n = 0, my = 0, mz = 0;
        const int k = 300;
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) {
                const double y = -BY / 2.0 + (i + 0.5) * BY / k, z = -BZ / 2.0 + (j + 0.5) * BZ / k;
                const double p = std::fmax(0.0, p0 + gy * y + gz * z) * (BY / k) * (BZ / k);
                n += p; my += p * z; mz += p * y;
            }
        EXPECT_NEAR(n, -N, 0.01 * -N);
        // The pressure body is the solver's plane reflected: its resultant at (-ey, -ez).
        EXPECT_NEAR(mz / n, -ey, 0.01 * BY);
        EXPECT_NEAR(my / n, -ez, 0.01 * BZ);
        EXPECT_LT(std::fmin(std::fmin(P1, P2), std::fmin(P3, P4)), 0.0f);
    }
}

// phi = 1 - x/a - y/b by quadrature over the triangle under y = k x or the rectangle.
double quad(double k, double c, double h, bool triangle, double a, double b) {
    const int n = 800;
    double v = 0;
    const double dx = c / n;
    for (int i = 0; i < n; ++i) {
        const double x = (i + 0.5) * dx;
        const double top = triangle ? k * x : h;
        const int m = 400;
        const double dy = top / m;
        for (int j = 0; j < m; ++j) v += (1 - x / a - (j + 0.5) * dy / b) * dx * dy;
    }
    return v;
}

TEST(PressureBody, ClosedFormsAgainstQuadrature) {
    float V0 = 0;
    SUB5(0.5f, 2.0f, 0, 0, 0, 0, 0, 0, 3.0f, 4.0f, 1, 1, 10.0f, V0);
    EXPECT_NEAR(V0, 10.0 * quad(0.5, 2.0, 0, true, 4.0, 3.0), 1e-3 * std::fabs(V0));
    SUB5(0.5f, 2.0f, 1.0f, 0.5f, 0.25f, 1.0f, 0.5f, 0.25f, 3.0f, 4.0f, 5.0f, 6.0f, 10.0f, V0);
    const double want = 10.0 * (quad(0.5, 2.0, 0, true, 4.0, 3.0) - quad(0, 1.0, 0.5, false, 6.0, 5.0) -
                                quad(0.25, 1.0, 0, true, 4.0, 3.0) + quad(0, 0.5, 0.25, false, 6.0, 5.0));
    EXPECT_NEAR(V0, want, 1e-3 * std::fabs(want));
    float V2 = 0;
    SUB6(2, 1, 1, 0.5f, 0.5f, 1, 0.25f, 0.25f, -3.0f, 2.5f, 8.0f, V2);
    const double w2 = 8.0 * (quad(0, 2, 1, false, -3, 2.5) - quad(0, 1, 0.5, false, -3, 2.5) -
                             quad(0, 0.5, 1, false, -3, 2.5) + quad(0, 0.25, 0.25, false, -3, 2.5));
    EXPECT_NEAR(V2, w2, 1e-3 * std::fabs(w2));
    SUB5(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 5, V0);
    SUB6(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 5, V2);
    EXPECT_EQ(V0, 0.0f);
    EXPECT_EQ(V2, 0.0f);
}

TEST(PressureBody, FaceShareByLoadShapeWithTheClamp) {
    // X 0.5 of LK 2: X0 1.5, X0/LK 0.75.
    struct Row { int ik; float x, want; } rows[] = {
        {1, 0.5f, 0.5625f}, {2, 0.5f, 0.421875f}, {3, 0.5f, 0.6328125f},
        {4, 0.5f, 0.52734375f},  // 2.25 (2.25 * 10 + 20 * 0.75) / (40 * 4)
        {5, 0.5f, 1.0f}, {0, 0.5f, 1.0f},
        {1, 2.0f, 1.0f}, {2, 2.0f, 1.0f}, {3, 2.0f, 1.0f},  // X0 = 0
        {1, -0.5f, 1.0f},                                  // X0 > LK
    };
    for (const Row& r : rows) {
        float f = -7.0f;
        FDMT3A(r.ik, f, r.x, 2.0f, 10.0f, 20.0f);
        EXPECT_NEAR(f, r.want, 1e-6) << r.ik << " " << r.x;
    }
}

TEST(PressureBody, ReductionToTheColumnFace) {
    Array1<float, 2> YV{};
    YV[1] = YV[2] = -1e10f;
    float Y2 = 100;
    // RW1 = |E3| U = 0.2 = V: FUSU3 takes V, FUSU4 takes U.
    FUSU2(1.0f, Y2, 40, 0.2f, 0.4f, YV, 0.5f, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(Y2, 100 - 0.2f * 40 / 8);
    EXPECT_FLOAT_EQ(YV[1], Y2);
    Y2 = 100;
    FUSU2(2.0f, Y2, 40, 0.2f, 0.4f, YV, 0.5f, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(Y2, 100 - 0.4f * 40 / 8);
    EXPECT_FLOAT_EQ(YV[2], Y2);
    Y2 = 50;
    FUSU3(Y2, 40, 0.2f, 0.4f, YV, 0.5f, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(YV[1], 99.0f);  // the smaller moment leaves the larger in place
    Y2 = 100;
    FUSU3(Y2, 40, 1.0f, 0.4f, YV, 0.5f, 1, 1, 0, 0, 2.0f);  // share (1.5/2)^2 of w/2 = 0.5
    EXPECT_FLOAT_EQ(Y2, 56.25f);
}

// FDMT3U against the plane and the geometry of the axes y = E3 x and x = -E3 y.
TEST(PressureBody, MainAxisEndsInEveryBranch) {
    const float P = 1.2f, L = -0.8f, W = 1.5f, Q = -1.0f;
    auto plane = [](double x, double y) { return 100.0 - 20.0 * x + 15.0 * y; };
    CornerPressures s{};  // load case 2: corners at 8..11
    s[8] = plane(W, L); s[9] = plane(Q, L); s[10] = plane(Q, P); s[11] = plane(W, P);
    // Where the ray from the centre in direction (dx, dy) leaves the rectangle.
    auto exit = [&](double dx, double dy) {
        double t = 1e30;
        if (dx > 0) t = std::fmin(t, W / dx);
        if (dx < 0) t = std::fmin(t, Q / dx);
        if (dy > 0) t = std::fmin(t, P / dy);
        if (dy < 0) t = std::fmin(t, L / dy);
        return std::pair{t * dx, t * dy};
    };
    for (float e : {0.1f, 8.0f, -0.1f, -8.0f}) {
        float SU1, SU2, SU3, SU4, LU1, LU2, LU3, LU4;
        FDMT3U(s, e, P, L, W, Q, 8, 9, 10, 11, SU1, SU2, SU3, SU4, -e * P, -e * L, e * W, e * Q, LU1,
               LU2, LU3, LU4);
        const std::pair<double, double> ends[4] = {exit(-e, 1), exit(e, -1), exit(1, e), exit(-1, -e)};
        const float su[4] = {SU1, SU2, SU3, SU4}, lu[4] = {LU1, LU2, LU3, LU4};
        for (int i = 0; i < 4; ++i) {
            auto [x, y] = ends[i];
            EXPECT_NEAR(su[i], plane(x, y), 1e-3) << e << " SU" << i + 1;
            EXPECT_NEAR(lu[i], std::hypot(x, y), 1e-5) << e << " LU" << i + 1;
        }
    }
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

struct PlaneCase {
    float B, B0, D1, D2;  // sides BY, BZ; column offsets
    double p0, gy, gz;    // pressure p0 + gy y + gz z about the column
    int least;            // corner with the least pressure
    float K3;             // expected class
};

// Open-joint steps on the corner pressures of a plane: the record's plane, its least
// corner at 4 and its zero line must be that plane's.
TEST(OpenJoint, RecordPlaneOfEveryClassAndLeastCorner) {
    const PlaneCase cases[] = {
        // one corner in tension, at each corner, oblong
        {3, 2, 0.1f, 0.2f, 100, 60, 70, 2, 3},
        {3, 2, 0.1f, 0.2f, 100, -60, 70, 1, 3},
        {3, 2, 0.1f, 0.2f, 100, -60, -70, 4, 3},
        {3, 2, 0.1f, 0.2f, 100, 60, -70, 3, 3},
        // two corners along y (zero line across edges 1-2 and 3-4)
        {3, 2, 0.0f, 0.3f, 100, 90, 10, 2, 1},
        {3, 2, 0.0f, 0.3f, 100, -110, -10, 4, 1},
        // two corners along z (across edges 2-3 and 4-1)
        {2, 3, 0.3f, 0.0f, 100, 10, 90, 2, 2},
        {2, 3, 0.3f, 0.0f, 100, -10, -110, 4, 2},
        // square with an offset column: classed by its edges as well
        {2, 2, 0.4f, 0.0f, 100, 10, 130, 2, 2},
        {2, 2, 0.0f, 0.4f, 100, 130, 10, 2, 1},
        // no open joint
        {3, 2, 0.1f, 0.2f, 100, 10, 15, 2, 4},
    };
    for (const PlaneCase& pc : cases) {
        OpenJoint o;
        o.B = pc.B; o.B0 = pc.B0; o.D1 = pc.D1; o.D2 = pc.D2;
        o.E3 = 0.3f;
        o.K0 = 1; o.IKERN = 0; o.W0 = 0; o.K3 = 4;
        const int J = 2, k = 7;  // corners at 8..11
        const float P = pc.B0 / 2 - pc.D1, L = -(pc.B0 / 2 + pc.D1), W = pc.B / 2 - pc.D2, Q = -(pc.B / 2 + pc.D2);
        auto plane = [&](double y, double z) { return static_cast<float>(pc.p0 + pc.gy * y + pc.gz * z); };
        o.OV[k + 1] = plane(W, L); o.OV[k + 2] = plane(Q, L); o.OV[k + 3] = plane(Q, P); o.OV[k + 4] = plane(W, P);
        o.OV[k] = o.OV[k + 4]; o.OV[k + 5] = o.OV[k + 1];
        Array2<float, 4, 100> ERGV{};
        open_joint_column_point(o, J);
        const bool open = open_joint_least_corner(o, J);
        EXPECT_EQ(static_cast<int>(o.T0) - k, pc.least);
        float lowest = 1e30f, highest = -1e30f;
        for (int i = 1; i <= 4; ++i) { lowest = std::fmin(lowest, o.OV[k + i]); highest = std::fmax(highest, o.OV[k + i]); }
        if (open && lowest <= 0.0f) open_joint_describe(o, J, 99, ERGV);
        EXPECT_EQ(o.K3, pc.K3) << pc.gy << " " << pc.gz;
        // As the stability pass runs them: after the description, and again at the end
        // of the load case, where the least corner already is corner 4.
        open_joint_renumber(o, J);
        o.K0 = 0;
        EXPECT_FALSE(open_joint_least_corner(o, J));
        EXPECT_EQ(o.least, 4);
        open_joint_renumber(o, J);
        EXPECT_EQ(o.OV[k + 4], lowest) << pc.gy << " " << pc.gz << " least " << pc.least;
        // Record frame: x along B, y along B0, the plane Z0 (1 - x/A - y/Y).
        const float xs[4] = {o.W, o.Q, o.Q, o.W}, ys[4] = {o.L, o.L, o.P, o.P};
        for (int i = 0; i < 4; ++i) {
            const double rec = o.Z0 * (1.0 - xs[i] / o.A - ys[i] / o.Y);
            EXPECT_NEAR(rec, o.OV[k + 1 + i], 1e-3 * highest) << "corner " << i + 1;
        }
        if (pc.K3 < 4) {
            EXPECT_NEAR(o.E5, o.Y, 1e-3 * std::fabs(o.Y));
            EXPECT_NEAR(o.E4, -o.Y / o.A, 1e-3 * std::fabs(o.Y / o.A));
            EXPECT_EQ(ERGV(J, 19), pc.K3);
        }
    }
}

}  // namespace
}  // namespace orv::footing
