// Strip moments at the column face, the bending reinforcement of a strip and the
// reinforcement within a band. The expected figures are worked by hand from the linear
// soil pressure under the strip.
#include "footing/calc/blocks.h"

#include <gtest/gtest.h>

namespace orv::footing {
namespace {

// P acts at the column axis, A1 and A2 run from there to edges 1 and 2, and s is the distance from
// the axis to a face. The cantilevers are therefore A1 - s and A2 - s, and M1 and M2 are the
// expected moments at the two faces.
struct Streifen {
    const char* name;
    float P, A1, A2, s;
    double M1, M2;
};

TEST(Streifenmomente, TrapezoidTriangleAndTheirMirrors) {
    // A load within a sixth of the length from the middle presses on the full strip; beyond that
    // the pressure is a triangle of length c, three times the distance to the nearer edge: 3 * 0.6
    // = 1.8. The mirrored cases exchange A1 with A2 and must exchange the two moments.
    const Streifen faelle[] = {
        // q = 250 kN/m, cantilever 0.75 m: 250 * 0.75^2 / 2.
        {"centric trapezoid", 500, 1.0f, 1.0f, 0.25f, 70.3125, 70.3125},
        // e = L/6: p1 = 400, p2 = 0, slope 400/3.
        {"e = L/6", 600, 1.0f, 2.0f, 0.2f, 116.6222, 129.6},
        {"e = -L/6 stays a trapezoid", 600, 2.0f, 1.0f, 0.2f, 129.6, 116.6222},
        // c = 1.8, p1 = 2000/1.8, slope p1/c, 1.0 m of the triangle beyond face 2.
        {"triangle at edge 1", 1000, 0.6f, 1.4f, 0.2f, 82.3045, 102.8807},
        {"triangle at edge 2", 1000, 1.4f, 0.6f, 0.2f, 102.8807, 82.3045},
    };
    for (const Streifen& f : faelle) {
        SCOPED_TRACE(f.name);
        float M = 0, M1 = 0, M2 = 0, N = 0;
        // The outputs come in the order M, M2, M1. The eccentric cases have unequal moments, so a
        // swap of the last two would show.
        fu221(f.P, f.A1, f.A2, f.s, M, M2, M1);
        EXPECT_NEAR(M1, f.M1, 0.001);
        EXPECT_NEAR(M2, f.M2, 0.001);
        EXPECT_NEAR(M, std::max(f.M1, f.M2), 0.001);
        Strmom2(f.P, f.A1, f.A2, f.s, N);
        // Strmom2 must give the same larger moment to the last bit, hence no tolerance.
        EXPECT_EQ(N, M);
    }
}

TEST(Streifenmomente, AdditionalMomentOverTheCentricStrip) {
    struct Fall {
        const char* name;
        float P, A1, A2, s, Madd;
        double M;
    };
    // M is the increase over the strip without Madd, so Madd = 0 gives 0. Where no pressure figure
    // can be used, Madd itself comes back: with P zero or negative, and when the compressed
    // length, 3 * 0.1 = 0.3, ends before the face at 0.8 m from the edge.
    const Fall faelle[] = {
        {"no additional moment", 500, 1.0f, 1.0f, 0.25f, 0.0f, 0.0},
        {"no load: the moment itself", 0, 1.0f, 1.0f, 0.25f, 12.5f, 12.5},
        {"negative load", -3, 1.0f, 1.0f, 0.25f, -7.0f, -7.0},
        // e = -0.2: p1 = 100, p2 = 400; M2 = 112.5 - 10.546875, less 70.3125.
        {"trapezoid", 500, 1.0f, 1.0f, 0.25f, 100.0f, 31.640625},
        {"trapezoid mirrored", 500, 1.0f, 1.0f, 0.25f, -100.0f, 31.640625},
        // e = -0.5, c = 1.5 from edge 2: p2 = 1333.33, face 2 at 1.0 m gives 518.519;
        // the centric strip (e = 0.2) has 150 at face 2.
        {"triangle at edge 2", 1000, 0.8f, 1.2f, 0.2f, 700.0f, 368.5185},
        {"triangle at edge 1", 1000, 1.2f, 0.8f, 0.2f, -700.0f, 368.5185},
        // c = 0.3 does not reach the column.
        {"compressed zone short of the column", 1000, 1.0f, 1.0f, 0.2f, 900.0f, 900.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The start value -1 makes sure that the expected 0 of the first case was written by
        // Strmom1.
        float M = -1;
        Strmom1(f.P, f.A1, f.A2, f.s, f.Madd, M);
        EXPECT_NEAR(M, f.M, 0.001);
    }
}

TEST(Streifenmomente, BothDirectionsFromTheCalculationValues) {
    Rechenwerte BV;
    // My comes from BV 30, 32 and the column side BV 39, Mz from BV 29, 31 and 9. The sides are
    // full widths and are halved for the distance to the face: 0.5 gives a cantilever of 0.75 and
    // 500 * 0.75^2 / 2 = 140.625.
    BV[30] = 1.0f;
    BV[32] = 1.0f;
    BV[39] = 0.5f;
    BV[29] = 0.6f;
    BV[31] = 1.4f;
    BV[9] = 0.4f;
    float My = 0, Mz = 0;
    fu273(BV, My, Mz, 1000.0f);
    EXPECT_NEAR(My, 140.625, 0.001);
    EXPECT_NEAR(Mz, 102.8807, 0.001);
}

TEST(Biegebewehrung, DesignedUpToTheLimitOfTheRelativeMoment) {
    struct Fall {
        const char* name;
        float M, h, b, klasse, stahl;
        int flag;
        double As;
    };
    // The limit 0.192 belongs to the designed side: a moment of 336 meets it, while 337 gives
    // 0.1926 and sets the flag. Unlisted steel codes and concrete classes fall back to the lowest
    // values, so the last two cases repeat the area of the second.
    const Fall faelle[] = {
        // ms = 150 / 4375; As = M / ((0.96 - 0.24 ms - 0.6025 ms^2) h 24).
        {"B 25, BSt 420", 100, 0.5f, 1.0f, 25, 3, 0, 8.7621},
        // ms = 1.5 * 336 / 2625 = 0.192 exactly: still designed; sigma 220/1.75.
        {"B 15, BSt 220 at ms = 0.192", 336, 0.5f, 1.0f, 15, 1, 0, 59.9461},
        {"B 15 above 0.192", 337, 0.5f, 1.0f, 15, 1, 1, 7.5},
        {"steel code 2 counts as BSt 220", 336, 0.5f, 1.0f, 15, 2, 0, 59.9461},
        {"class 65 counts as B 15", 336, 0.5f, 1.0f, 65, 1, 0, 59.9461},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Rechenwerte BV;
        BV[1] = f.klasse;
        // As starts at 7.5 because a section above the limit must leave it untouched; that case
        // expects just this value back.
        float As = 7.5f;
        int flag = -1;
        Asbieg(f.M, f.h, f.b, f.stahl, BV, As, flag);
        EXPECT_EQ(flag, f.flag);
        EXPECT_NEAR(As, f.As, 0.001);
    }
}

TEST(Biegebewehrung, MaterialValuesOfTheKernelTables) {
    // Class 5 is not in the table and gets the value of B 15. In the same way steel code 8 below
    // gets the value of code 1.
    const std::pair<float, float> beton[] = {{15, 10.5f}, {25, 17.5f}, {35, 23.0f}, {45, 27.0f}, {55, 30.0f}, {5, 10.5f}};
    for (const auto& [klasse, betaR] : beton) EXPECT_EQ(beta_r_of(klasse), betaR) << klasse;
    EXPECT_NEAR(sigma_s_of(1), 12.571428, 1e-5);
    EXPECT_EQ(sigma_s_of(3), 24.0f);
    EXPECT_NEAR(sigma_s_of(4), 28.571428, 1e-5);
    EXPECT_NEAR(sigma_s_of(7), 28.571428, 1e-5);
    EXPECT_NEAR(sigma_s_of(8), 12.571428, 1e-5);
}

TEST(Biegebewehrung, CopyOfFourValues) {
    float a[9] = {};
    const float q9 = 9, q10 = 10, q11 = 11, q12 = 12;
    Zuw4(a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], q9, q10, q11, q12);
    // Index 0 is unused, so the positions match the argument numbers. Each source goes to two
    // targets: 9 to 1 and 5, 10 to 2 and 4, 11 to 3 and 7, 12 to 6 and 8.
    const float erwartet[9] = {0, 9, 10, 11, 10, 9, 12, 11, 12};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(a[k], erwartet[k]) << k;
}

TEST(Band, EighthsAndRegions) {
    Array1<float, 8> X, W;
    for (int k = 1; k <= 8; ++k) {
        // Each region has its own value and the same width 0.5, so the sum shows which regions
        // were taken and how much of each.
        X[k] = static_cast<float>(k);
        W[k] = 0.5f;
    }
    struct Fall {
        const char* name;
        float P, L, band;
        int mode;
        double result;
    };
    // The band is halved and measured outwards from the middle on both sides. In mode 1 a band
    // wider than L gives the full P. In mode 2 a band of 1.4 reaches 0.7 each way: regions 4 and 5
    // whole, then 0.2 m of regions 3 and 6.
    const Fall faelle[] = {
        {"all eight strips", 10, 2, 3, 1, 10.0},
        {"band L: all", 10, 2, 2, 1, 10.0},
        {"band L/4: the two central strips", 10, 2, 0.5f, 1, 2 * 1.405 * 10 / 8},
        // h = 0.3: strip 1 whole (7.025 * 0.25), 0.05 m of strip 2 (5.675).
        {"partial second strip", 10, 2, 0.6f, 1, 2 * (7.025 * 0.25 + 5.675 * 0.05)},
        {"narrower than regions 4 and 5", 0, 0, 0.4f, 2, 5 * 0.2 + 4 * 0.2},
        {"ending at a region border", 0, 0, 1.0f, 2, (5 + 4) * 0.5},
        {"past the border", 0, 0, 1.4f, 2, 2.5 + 6 * 0.2 + 2.0 + 3 * 0.2},
        {"another mode works as mode 2", 0, 0, 1.4f, 0, 2.5 + 6 * 0.2 + 2.0 + 3 * 0.2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        float r = -1;
        Bewacht(X, f.P, W, f.L, f.band, f.mode, r);
        EXPECT_NEAR(r, f.result, 1e-4);
    }
}

}  // namespace
}  // namespace orv::footing
