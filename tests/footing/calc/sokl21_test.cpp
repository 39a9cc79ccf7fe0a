// The centric and one-axis footing on a fresh installed tree, figures worked by hand:
// weights, eccentricity, soil pressure, the net design pressure, the design moments
// and reinforcement, the eighths and regions, and the punching quantities.
#include "footing/calc/sokl21.h"

#include "footing/calc/blocks.h"
#include "masklib/common/installed_tree.h"
#include "masklib/services/paths.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orv::footing {
namespace {

class OneAxis : public mask::testing::InstalledTree {
protected:
    static constexpr int kUnit = 42;
    void SetUp() override {
        InstalledTree::SetUp();
        if (HasFatalFailure()) return;
        int istat = 0;
        mask::Pfadx(1, istat, 7, "rechnen");
        ASSERT_EQ(istat, 0);
        set_stop_hook([this](std::string_view text) { stops_.emplace_back(text); });
        write_file("PRO", std::string(80, '\0'));
        // One position in the batch list, one free record.
        write_file("stap", pad("POS1", 36) + std::string(16, 'x') + std::string(20, ' '));
        ASSERT_TRUE(io::open(kUnit, "C:\\ORVALIS\\M4K\\ARB3",
                             {io::Status::Replace, io::Form::Formatted, io::Access::Sequential})
                        .ok());
        // B 25, BSt 420; column 0.4 x 0.4; footing 2.0 x 2.0 x 0.6, depths 0.55 (Z) and
        // 0.53 (Y); one load case of 800 kN, total load; 300 kN/m2 allowed.
        auto& BV = s_.BV;
        BV[1] = 25, BV[2] = 3, BV[5] = 1, BV[8] = 1;
        BV[9] = 0.4f, BV[39] = 0.4f, BV[10] = 800;
        BV[27] = 2.0f, BV[28] = 2.0f, BV[29] = BV[31] = 1.0f, BV[30] = BV[32] = 1.0f;
        BV[33] = 0.6f, BV[34] = 0.55f, BV[35] = 0.53f, BV[37] = 300, BV[38] = 1.0f, BV[44] = 2;
    }
    void TearDown() override {
        io::close(kUnit);
        set_stop_hook({});
        InstalledTree::TearDown();
    }
    static std::string pad(std::string t, std::size_t n) {
        t.resize(n, ' ');
        return t;
    }
    void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(m4k() / name, std::ios::binary) << bytes;
    }
    std::string protocol() {
        io::close(kUnit);
        std::ifstream in(m4k() / "ARB3", std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        return b.str();
    }
    void run() { Sokl21(kUnit, s_); }
    // A fresh folder and state for the next case of a table; in a batch run of two
    // positions when `batch`.
    void fresh(bool batch) {
        TearDown();
        s_ = RunControl{};
        stops_.clear();
        SetUp();
        if (batch) write_file("stap", pad("POS1", 36) + pad("POS2", 36));
    }

    RunControl s_;
    std::vector<std::string> stops_;
};

TEST_F(OneAxis, CentricFootingWorkedByHand) {
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    const auto& E = s_.ERGV;
    // GF = 2.0 * 2.0 * 0.6 * 25; NGES = 800 + 60.
    EXPECT_FLOAT_EQ(E(1, 1), 60.0f);
    EXPECT_FLOAT_EQ(E(1, 2), 860.0f);
    EXPECT_FLOAT_EQ(s_.footing_weight, 60.0f);
    EXPECT_FLOAT_EQ(s_.total_loads[1], 860.0f);
    EXPECT_FLOAT_EQ(E(1, 6), 0.0f);
    EXPECT_FLOAT_EQ(E(1, 91), 0.667f);  // BY/3 of the total-load check
    EXPECT_FLOAT_EQ(E(1, 87), 1.0f);
    // SMAX = 860 / 2.0 / 2.0; net design pressure 215 - 60/4.
    EXPECT_FLOAT_EQ(E(1, 17), 215.0f);
    EXPECT_FLOAT_EQ(E(1, 18), 300.0f);
    EXPECT_FLOAT_EQ(E(1, 16), 2.0f);
    EXPECT_FLOAT_EQ(E(1, 93), 200.0f);
    EXPECT_FLOAT_EQ(E(1, 94), 200.0f);
    // MY = MZ = 800 (2.0 - 0.4) / 8; As = M / ((0.96 - 0.24 m - 0.6025 m^2) sigma_s h).
    EXPECT_FLOAT_EQ(E(1, 31), 160.0f);
    EXPECT_FLOAT_EQ(E(1, 32), 160.0f);
    EXPECT_FLOAT_EQ(E(1, 36), 13.19f);
    EXPECT_FLOAT_EQ(E(1, 35), 12.70f);
    EXPECT_EQ(E(1, 41), 1.0f);
    EXPECT_EQ(E(1, 42), 1.0f);
    // c/b = 0.2: 1.405, 1.135, 0.865, 0.595 times As/width from the middle out.
    const float y[] = {3.92347f, 5.70387f, 7.48427f, 9.26467f, 9.26467f, 7.48427f, 5.70387f, 3.92347f};
    const float z[] = {3.77895f, 5.49376f, 7.20858f, 8.92340f, 8.92340f, 7.20858f, 5.49376f, 3.77895f};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_NEAR(s_.BEWYRI[i], y[i - 1], 2e-4f) << i;
        EXPECT_NEAR(s_.BEWZRI[i], z[i - 1], 2e-4f) << i;
        EXPECT_FLOAT_EQ(s_.BERZRI[i], 0.25f);
        EXPECT_FLOAT_EQ(s_.BERYRI[i], 0.25f);
        EXPECT_EQ(s_.BEWYRV[i], s_.BEWYRI[i]);
    }
    // dc = 1.13 * 0.4, h = 0.54, dr = 0.992, u = pi dr; the cone (rk = 0.766) lies in the
    // pressure of 200: R = 200 rk^2 pi, Q = 800 - R, tau = Q / (h u 1000).
    EXPECT_FLOAT_EQ(E(1, 52), 0.992f);
    EXPECT_FLOAT_EQ(E(2, 52), 3.12f);
    EXPECT_FLOAT_EQ(E(1, 53), 431.33f);
    EXPECT_NEAR(E(1, 57), 0.256304f, 2e-5f);
    // Inside dr (0.496 either side of the middle): the two middle strips whole and 0.246
    // of each next one. Z: 0.5 * 8.9234 + 0.492 * 7.20858 = 8.0083, muZ = 8.0083 / (dr h
    // 100) = 0.1495; Y: 8.3146, 0.1552; mu 0.1524, TLOW = 1.3 * 1.3 sqrt(mu) 0.5 = 0.330,
    // TUP = 0.45 * 1.3 sqrt(mu) 1.8 = 0.411.
    EXPECT_FLOAT_EQ(E(2, 55), 8.01f);
    EXPECT_FLOAT_EQ(E(1, 62), 8.31f);
    EXPECT_FLOAT_EQ(E(1, 54), 0.149f);
    EXPECT_FLOAT_EQ(E(2, 54), 0.155f);
    EXPECT_FLOAT_EQ(E(1, 55), 0.15f);
    EXPECT_FLOAT_EQ(E(1, 58), 0.33f);
    EXPECT_FLOAT_EQ(E(2, 58), 0.411f);
    EXPECT_EQ(E(1, 63), 0.0f);  // tau below the lower limit
    EXPECT_EQ(s_.SCHUBB, 0.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
    EXPECT_EQ(s_.SW1 + s_.SW2 + s_.SW3 + s_.SW4, 4);
    const std::string p = protocol();
    EXPECT_NE(p.find("    LASTFALL  1         -   GESAMTLAST"), std::string::npos);
    EXPECT_NE(p.find("    FUNDAMENTGEWICHT   KN      60.00"), std::string::npos);
    EXPECT_NE(p.find("    MAX.BODENPRESS. KN/M2     215.00"), std::string::npos);
    EXPECT_NE(p.find("    KEINE DURCHSTANZBEWEHRUNG ERFORDERLICH"), std::string::npos);
}

TEST_F(OneAxis, GapingJointWorkedByHand) {
    auto& BV = s_.BV;
    // BY = 2.4, M = 400 kNm, kern check off: E = 400 / 872 beyond BY/6 = 0.4.
    BV[28] = 2.4f, BV[30] = BV[32] = 1.2f, BV[18] = 400, BV[44] = 0, BV[6] = 1, BV[37] = 400;
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    const auto& E = s_.ERGV;
    EXPECT_FLOAT_EQ(E(1, 2), 872.0f);
    EXPECT_FLOAT_EQ(E(1, 6), 0.459f);
    EXPECT_FLOAT_EQ(E(1, 91), 0.8f);
    EXPECT_FLOAT_EQ(E(1, 87), 2.0f);
    EXPECT_FLOAT_EQ(E(1, 4), -400.0f);
    // B'Y = 2.4 - 2E, SMAX = 436 / B'Y.
    EXPECT_FLOAT_EQ(E(1, 16), 1.483f);
    EXPECT_FLOAT_EQ(E(1, 17), 294.08f);
    // LC = 3 (1.2 - E), edge 2 NGES / (BZ LC) = 392.11, net 377.11, zero point at
    // 2.4 - 377.11 / (392.11 / LC).
    EXPECT_FLOAT_EQ(E(1, 94), 377.11f);
    EXPECT_FLOAT_EQ(E(1, 93), 0.0f);
    EXPECT_FLOAT_EQ(E(1, 96), 0.26f);
    // The loaded cantilever of 1.2: BZ (p L^2/2 - s L^3/6).
    EXPECT_FLOAT_EQ(E(1, 31), 441.48f);
    EXPECT_FLOAT_EQ(E(1, 32), 160.0f);
    EXPECT_FLOAT_EQ(E(1, 36), 36.88f);
    EXPECT_FLOAT_EQ(E(1, 35), 12.69f);
    // Regions: dS = 0.6, dr/2 = 0.496; edge 0.1 As / (BY/8), column As / 2 / dS.
    const float w[] = {0.6f, 0.0f, 0.104f, 0.496f, 0.496f, 0.104f, 0.0f, 0.6f};
    for (int i = 1; i <= 8; ++i) {
        EXPECT_NEAR(s_.BERZRI[i], w[i - 1], 1e-5f) << i;
        EXPECT_NEAR(s_.BEWZRI[i], i <= 2 || i >= 7 ? 4.22968f : 10.5742f, 2e-4f) << i;
    }
    EXPECT_EQ(E(3, 43), 1.0f);
    // The cone lies in the compressed zone: R = (p - 1.2 s) rk^2 pi.
    EXPECT_FLOAT_EQ(E(1, 53), 494.88f);
    EXPECT_NEAR(E(1, 57), 0.294064f, 2e-5f);
}


// A batch run of two positions shows no dialog: a soil-pressure excess is only listed,
// every other failure stops the position with ERGV(1,63) = 2.
TEST_F(OneAxis, BatchRunListsOrStops) {
    const struct {
        const char* name;
        float m, bv44, bv37, depth;
        int sw1, sw3, sw4;
        float stopped, e87, e1_31;
        const char* line;
    } cases[] = {
        {"kern", 400, 2, 300, 0.53f, 1, 0, 1, 2, 2, 0, "    KLAFFENDE FUGE -     NEUE FUNDAMENTABMESSUNGEN"},
        {"soil", 0, 2, 200, 0.53f, 1, 1, 0, 0, 1, 160, "    VORH. SIGMA  >  ZUL. SIGMA !"},
        // m = 1.5 * 160 / (2.0 * 17.5 * 0.15^2 * 1000) = 0.3048
        {"bending", 0, 2, 300, 0.15f, 0, 1, 1, 2, 1, 160, "    BEZOGENES MOMENT M=    0.304800 >0.192  UNZULAESSIG !!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(true);
        auto& BV = s_.BV;
        BV[6] = c.m != 0 ? 1.0f : 0.0f;
        BV[18] = c.m, BV[44] = c.bv44, BV[37] = c.bv37, BV[35] = BV[34] = c.depth;
        run();
        EXPECT_TRUE(stops_.empty());
        EXPECT_EQ(s_.SW1, c.sw1);
        EXPECT_EQ(s_.SW3, c.sw3);
        EXPECT_EQ(s_.SW4, c.sw4);
        EXPECT_EQ(s_.ERGV(1, 63), c.stopped);
        EXPECT_EQ(s_.SW2, c.stopped == 2 ? 0 : 1);
        EXPECT_EQ(s_.ERGV(1, 87), c.e87);
        EXPECT_FLOAT_EQ(s_.ERGV(1, 31), c.e1_31);
        EXPECT_EQ(s_.NEUABM, 0);
        EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
        const std::string p = protocol();
        EXPECT_NE(p.find(c.line), std::string::npos) << p;
        EXPECT_EQ(p.find("    VORH. FUND.-ABMESSUNGEN NICHTAUSREICHEND !") != std::string::npos, c.stopped == 2);
    }
}

// Branch boundaries, with inputs whose float arithmetic lands on them exactly: footing
// 3.0 x 2.0 x 0.5 (GF 75) under 925 kN gives NGES = 1000, so E = M / 1000.
TEST_F(OneAxis, BranchBoundaries) {
    const struct {
        const char* name;
        float n, m, bv44, bv37, bv9;
        float e87, e95, e93, e94, soil_case;
        bool uniformY;
    } cases[] = {
        // E = BY/6 inside the kern: trapezoid 0 .. 333.33, less g = 12.5.
        {"E = BY/6", 925, 500, 2, 400, 0.4f, 1, 0, -12.5f, 320.83f, 0, false},
        // E = BY/3 passes (kern check off): the triangle over LC = 1.5.
        {"E = BY/3", 925, 1000, 0, 700, 0.4f, 2, 0, 0, 654.17f, 0, false},
        // Negative E: the mirror image, and ERGV(1,87) on the signed E.
        {"E = -BY/6", 925, -500, 2, 400, 0.4f, 1, 0, 320.83f, -12.5f, 0, false},
        {"E = -BY/3", 925, -1000, 0, 700, 0.4f, 1, 0, 654.17f, 0, 0, false},
        // SMAX = 1000 / 2 / 3 = 166.67 against 166.67 passes, 166.66 is exceeded.
        {"SMAX = zul", 925, 0, 2, 166.67f, 0.4f, 1, 0, 154.17f, 154.17f, 0, false},
        {"SMAX > zul", 925, 0, 2, 166.66f, 0.4f, 1, 0, 154.17f, 154.17f, 1, false},
        // c/b = 0.6/2.0 = 0.3 graded, 0.62/2.0 uniform.
        {"c/b = 0.3", 925, 0, 2, 400, 0.6f, 1, 0, 154.17f, 154.17f, 0, false},
        {"c/b = 0.31", 925, 0, 2, 400, 0.62f, 1, 0, 154.17f, 154.17f, 0, true},
        // NGES = -75 + 75 rounds to 0.00: lifting off.
        {"NGES = 0", -75, 0, 2, 400, 0.4f, 0, 1, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(true);  // batch: no dialog
        auto& BV = s_.BV;
        // The factor 0.5 on tau R keeps punching below the lower limit.
        BV[1] = 25, BV[2] = 3, BV[5] = 1, BV[8] = 1, BV[38] = 0.5f;
        BV[6] = c.m != 0 ? 1.0f : 0.0f;
        BV[9] = c.bv9, BV[39] = 0.4f, BV[10] = c.n, BV[18] = c.m, BV[44] = c.bv44, BV[37] = c.bv37;
        BV[27] = 2.0f, BV[28] = 3.0f, BV[29] = BV[31] = 1.0f, BV[30] = BV[32] = 1.5f;
        BV[33] = 0.5f, BV[34] = 0.46f, BV[35] = 0.48f;
        run();
        EXPECT_TRUE(stops_.empty()) << stops_[0];
        const auto& E = s_.ERGV;
        EXPECT_EQ(E(1, 87), c.e87);
        EXPECT_EQ(E(1, 95), c.e95);
        EXPECT_FLOAT_EQ(E(1, 93), c.e93);
        EXPECT_FLOAT_EQ(E(1, 94), c.e94);
        EXPECT_EQ(E(3, 1), c.soil_case);
        EXPECT_EQ(E(1, 63) == 2.0f, false);
        if (c.e95 == 0) {
            const float mid = s_.BEWYRI[4], edge = s_.BEWYRI[1];
            if (c.uniformY) EXPECT_FLOAT_EQ(mid, edge);
            else EXPECT_NEAR(edge / mid, 0.595f / 1.405f, 1e-5f);
        }
    }
}

// Boundaries of the design steps, with inputs whose float arithmetic lands on them: a
// centric 2.0 x 2.0 footing in a batch run (no question).
TEST_F(OneAxis, DesignBoundaries) {
    const struct {
        const char* name;
        float n, depth, bv9, bv39, round, edge, type;
        float admissible, wall, perimeter;
    } cases[] = {
        // MY = MZ = 5600 * 1.6 / 8 = 1120: m = 1.5 * 1120 / (2.0 * 17.5 * 0.25 * 1000) = 0.192
        {"m = 0.192", 5600, 0.5f, 0.4f, 0.4f, 0, 1.0f, 1, 1, 0, 0},
        {"m = 0.1925", 5614.6f, 0.5f, 0.4f, 0.4f, 0, 1.0f, 1, 0, 0, 0},
        // BV(9) / BV(39) = 5 is a column, 5.05 a wall.
        {"ratio 5", 800, 0.53f, 2.0f, 0.4f, 0, 1.0f, 1, 1, 0, 0},
        {"ratio 5.05", 800, 0.53f, 2.02f, 0.4f, 0, 1.0f, 1, 1, 1, 0},
        // A round column as wide as the footing: dc = 2a = BZ, the cone limited to it, so
        // dr = 2.0 and t = a / (dr/2) = 1: the full circle pi dr.
        {"t = 1", 800, 0.53f, 2.0f, 2.0f, 1, 1.0f, 1, 1, 0, 6.28f},
        // 3.51 is a moment-share footing: the strip moment and the share b3.
        {"type 3.51", 800, 0.53f, 0.4f, 0.4f, 0, 1.0f, 3.51f, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(true);
        auto& BV = s_.BV;
        BV[10] = c.n, BV[34] = BV[35] = c.depth, BV[9] = c.bv9, BV[39] = c.bv39, BV[68] = c.round;
        BV[5] = c.type, BV[37] = 2000, BV[38] = 0.5f;
        BV[30] = c.edge, BV[32] = 2.0f - c.edge;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        const auto& E = s_.ERGV;
        EXPECT_EQ(E(1, 41), c.admissible);
        EXPECT_EQ(E(1, 42), c.admissible);
        EXPECT_EQ(s_.SW1, c.admissible == 1 ? 1 : 0);
        EXPECT_EQ(E(2, 63), c.wall);
        if (c.perimeter != 0) {
            EXPECT_FLOAT_EQ(E(2, 52), c.perimeter);
        }
        if (c.type == 3.51f) {
            EXPECT_FLOAT_EQ(E(1, 48), (0.53f + 0.4f) * 0.5f);
        }
    }
}

// The footings designed with moment shares (types 4 and 5): N 800 with M 100 on the
// 2.0 x 2.0 footing. The net pressure gives MY = 250 at the face (X = 0), the strip
// moment of N alone MOMN = 800 * 1.0^2 / (2 * 2.0) = 200; so MN = 200 is designed over
// BZ and M3 = 50 in the strip b3.
TEST_F(OneAxis, MomentShareFootingsWorkedByHand) {
    const struct {
        float type, b3;
    } cases[] = {{4, (0.54f + 0.4f) * 0.5f}, {5, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        fresh(false);
        auto& BV = s_.BV;
        write_file("stap", pad("POS1", 36) + pad("POS2", 36));
        BV[5] = c.type, BV[6] = 1, BV[18] = 100, BV[38] = 0.5f;
        BV[55] = 0.5f, BV[56] = 0.9f, BV[58] = 0.6f, BV[100] = 0.05f;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        const auto& E = s_.ERGV;
        EXPECT_FLOAT_EQ(E(1, 31), 250.0f);
        EXPECT_FLOAT_EQ(E(1, 33), 200.0f);
        EXPECT_FLOAT_EQ(E(1, 48), c.b3);
        // As = M / ((0.96 - 0.24 m - 0.6025 m^2) sigma_s h), m = 1.5 M / (b betaR h^2 1000)
        const auto as = [](float M, float b) {
            const float m = 1.5f * M / (b * 17.5f * 0.53f * 0.53f * 1000.0f);
            return M / ((0.96f - 0.24f * m - 0.6025f * m * m) * 24.0f * 0.53f);
        };
        EXPECT_NEAR(E(1, 38), as(200.0f, 2.0f), 0.006f);
        EXPECT_NEAR(E(1, 36), 16.51f, 0.006f);
        EXPECT_NEAR(E(1, 46), as(50.0f, c.b3), 1e-3f);
        EXPECT_EQ(E(1, 47), 0.0f);
        EXPECT_EQ(E(1, 65), E(1, 46));
        EXPECT_EQ(s_.KOE(4, 1), E(1, 46));
        EXPECT_EQ(s_.KOE(5, 1), 0.0f);
        EXPECT_FLOAT_EQ(s_.KOE(6, 1), c.b3);
        EXPECT_FLOAT_EQ(s_.KOE(7, 1), c.type == 4 ? 0.25f : 0.0f);
        EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
        const std::string p = protocol();
        const std::string gap(25, ' ');
        EXPECT_NE(p.find("    MOMENTENANTEIL AUS NORMALKRAFT" + gap + "KNM     200.00"), std::string::npos) << p;
        EXPECT_NE(p.find("    MOMENTENANTEIL AUS MOMENTE    " + gap + "KNM      50.00"), std::string::npos);
        EXPECT_NE(p.find("NORMALKR.-ANTEIL"), std::string::npos);
        EXPECT_NE(p.find("    BEWEH. F. MOMENTENANTEIL"), std::string::npos);
    }
}

// The impact load on the block footing of type 4: the strip moment of the impact,
// designed with safety 1.0 over b3. A strip above the 0.192 limit is a bending
// failure (in a batch run the stop) and stores nothing for the impact.
TEST_F(OneAxis, ImpactStripOfTheBlockFooting) {
    const struct {
        float moment;
        bool designed;
    } cases[] = {{40, true}, {4000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        fresh(true);
        auto& BV = s_.BV;
        BV[5] = 4, BV[6] = 1, BV[18] = 100, BV[38] = 0.5f, BV[26] = 1, BV[61] = 1;
        BV[55] = 0.5f, BV[56] = 0.9f, BV[58] = 0.6f, BV[100] = 0.05f;
        BV[36] = 800, BV[64] = c.moment;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        const auto& E = s_.ERGV;
        float MS = 0.0f, As = 0.0f;
        int flag = 0;
        Strmom1(800, 1.0f, 1.0f, 0.0f, c.moment, MS);
        Asbieg(MS / 1.75f, 0.53f, 0.47f, 3, s_.BV, As, flag);
        EXPECT_EQ(flag == 0, c.designed);
        EXPECT_EQ(E(3, 50), c.designed ? As : 0.0f);
        EXPECT_EQ(E(1, 51), c.designed ? As : 0.0f);
        EXPECT_EQ(E(2, 51), E(1, 51));
        EXPECT_EQ(E(1, 63), c.designed ? 0.0f : 2.0f);
        EXPECT_EQ(s_.SW1, c.designed ? 1 : 0);
        EXPECT_EQ(s_.KOE(4, 1), c.designed ? std::max(As, E(1, 46)) : E(1, 46));
        const std::string p = protocol();
        EXPECT_EQ(p.find("ANPRALLAST (SICHERHEIT = 1.0)") != std::string::npos, c.designed);
        EXPECT_EQ(p.find(" >0.192  UNZULAESSIG !!") != std::string::npos, !c.designed);
    }
}

// Socket footing (type 2): socket 1.0 x 1.0, walls 0.5 high and 0.25 thick, socket 0.8
// deep with the column 0.3 above its floor, so t = 0.5 and the lower ring lies at the
// top of the footing (BV(55) - BV(56) + BV(100) = 0). N 800, H 20, M 50.
TEST_F(OneAxis, SocketForcesWorkedByHand) {
    const struct {
        float surface, HO, HU, ZV, asHU;
    } cases[] = {
        // smooth: HO = 1.5 MS + 1.25 H, HU = 1.5 MS + 0.25 H, z = 2/3 t, MS = M / t = 100
        {0, 175, 155, 175 * 0.33333335f / 0.725f, 155 / 24.0f},
        // rough: 1.2 MS + 1.2 H, 1.2 MS + 0.2 H, z = 5/6 t; HU not designed
        {1, 144, 124, 144 * 0.41666665f / 0.725f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface);
        fresh(false);
        auto& BV = s_.BV;
        BV[5] = 2, BV[6] = 1, BV[14] = 20, BV[18] = 50, BV[38] = 0.5f;
        BV[55] = 0.5f, BV[56] = 0.8f, BV[57] = BV[58] = 1.0f, BV[59] = BV[60] = 0.25f, BV[61] = c.surface;
        BV[100] = 0.3f;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        const auto& E = s_.ERGV;
        // GK = 0.5 * 1.0 * 1.0 * 25; E = ((0.5 + 0.6) H + M) / NGES.
        EXPECT_FLOAT_EQ(E(2, 1), 12.5f);
        EXPECT_FLOAT_EQ(E(1, 2), 872.5f);
        EXPECT_FLOAT_EQ(E(1, 6), 0.083f);
        EXPECT_FLOAT_EQ(E(1, 75), c.HO);
        EXPECT_FLOAT_EQ(E(1, 76), c.HU);
        EXPECT_NEAR(E(1, 77), c.ZV, 1e-3f);
        EXPECT_FLOAT_EQ(E(1, 78), c.HO / 24.0f);
        EXPECT_FLOAT_EQ(E(1, 79), c.asHU);
        EXPECT_NEAR(E(1, 80), c.ZV / 24.0f, 1e-4f);
        EXPECT_FLOAT_EQ(s_.KOE(4, 1), c.HO / 24.0f);
        EXPECT_FLOAT_EQ(s_.KOE(7, 1), 50.0f / 800.0f / 0.4f);
        EXPECT_NE(protocol().find("    HOR.RINGBEW. ZUR AUFNAHME VON HO ="), std::string::npos);
    }
}

// A permanent load case whose resultant stays in the kern skips the total-load check,
// but its moment about the footing centre is listed all the same: ERGV(LF,4) carries
// -MS from the kern check.
TEST_F(OneAxis, PermanentLoadInTheKernStoresItsMoment) {
    const struct {
        float type, MS;
    } cases[] = {
        {1, 0.6f * 20 + 50},          // D H + M
        {2, (0.5f + 0.6f) * 20 + 50},  // socket: (BV(55) + D) H + M
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        fresh(false);
        auto& BV = s_.BV;
        BV[5] = c.type, BV[6] = 1, BV[14] = 20, BV[18] = 50, BV[44] = 1;
        BV[55] = 0.5f, BV[56] = 0.8f, BV[57] = BV[58] = 1.0f, BV[59] = BV[60] = 0.25f, BV[61] = 1;
        BV[100] = 0.3f;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        const auto& E = s_.ERGV;
        EXPECT_FLOAT_EQ(E(1, 4), -c.MS);
        EXPECT_FLOAT_EQ(E(1, 91), 0.333f);  // the kern check's BY/6
    }
}

// A column region that reaches one edge covers that cantilever and dS beyond the axis:
// it carries the whole As parallel Z there, as it does between two edges.
TEST_F(OneAxis, ColumnRegionAtOneEdgeCarriesTheWholeReinforcement) {
    const struct {
        float A1, A2, M;
    } cases[] = {{0.5f, 2.1f, 600}, {2.1f, 0.5f, -600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.A1);
        fresh(false);
        auto& BV = s_.BV;
        BV[6] = 1, BV[28] = 2.6f, BV[30] = c.A1, BV[32] = c.A2, BV[18] = c.M;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        float column = 0.0f, width = 0.0f;
        for (int i = 3; i <= 6; ++i) column += s_.BEWZRI[i] * s_.BERZRI[i], width += s_.BERZRI[i];
        EXPECT_NEAR(width, std::min(c.A1, c.A2) + 0.6f, 1e-5f);  // the nearer cantilever and dS
        EXPECT_NEAR(column, s_.ERGV(1, 35), 0.01f);
    }
}

// The punching decision in a batch run (no question): the longitudinal reinforcement
// inside dr is raised instead of shear reinforcement, or above the upper limit, and
// the check runs again with it; without room left the position stops. The footing of
// the centric case: tau R = 0.2563, h dr 100 = 53.568, mu = 0.1524 (B 35: 0.1521).
TEST_F(OneAxis, PunchingDecisionsInABatchRun) {
    const struct {
        const char* name;
        float concrete, factor;
        float added_above, added_shear, decision;
    } cases[] = {
        // T = 0.2563 below TLOW = 1.3 * 1.3 * sqrt(mu) * 0.5 = 0.3298
        {"none", 25, 1.0f, 0, 0, 0},
        // T = 0.3845 between TLOW and TUP = 0.411: X = (T / (1.3 * 1.3 * 0.5))^2 = 0.2070,
        // (X - mu) h dr 100 = 2.93; with it T = TLOW.
        {"shear raised", 25, 1.5f, 0, 2.93f, 0},
        // B 35 has room below FNA = 2.08: T = 1.0252 above TUP = 0.5476; X = (T / (0.45 *
        // 1.3 * 2.4))^2 = 0.5332, taken as 0.54 (20.78 cm2); then T lies below the new TUP
        // and X = (T / (1.3 * 1.3 * 0.6))^2 = 1.0222 (25.83 cm2) removes the shear
        // reinforcement.
        {"B 35 above TUP raised", 35, 4.0f, 20.78f, 25.83f, 0},
        // B 25: X = 2.13 is cut at FNA = 1.488 (71.55 cm2); T = 1.538 stays above TUP.
        {"B 25 above TUP, no room", 25, 6.0f, 71.55f, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(true);
        s_.BV[1] = c.concrete;
        s_.BV[38] = c.factor;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        const auto& E = s_.ERGV;
        EXPECT_FLOAT_EQ(E(3, 55), c.added_above);
        EXPECT_FLOAT_EQ(E(4, 55), c.added_shear);
        // A stop skips what follows the decision.
        EXPECT_FLOAT_EQ(E(4, 58), c.decision == 2 ? 0.0f : c.added_above + c.added_shear);
        EXPECT_EQ(E(1, 63), c.decision);
        EXPECT_EQ(s_.SW2, c.decision == 2 ? 0 : 1);
        EXPECT_EQ(s_.SCHUBB, 0.0f);
        // TUP as listed above it: at the first ratio, and at the cut one.
        if (c.added_above != 0) {
            EXPECT_FLOAT_EQ(E(4, 60), c.concrete == 35 ? 0.548f : 1.285f);
        }
        const std::string p = protocol();
        EXPECT_EQ(p.find("    ZUSAETZL.ERFORDERL.") != std::string::npos, c.added_above + c.added_shear != 0);
        if (c.decision == 2 || c.added_above + c.added_shear == 0) continue;
        // The strips within dr/2 = 0.496 carry at least h mu 100 of the raised ratios:
        // the middle strip and 0.246 of the next as one region, the rest of that strip
        // (0.004) with its own value; the regions before punching stay.
        const float wY[] = {0.25f, 0.25f, 0.004f, 0.496f, 0.496f, 0.004f, 0.25f, 0.25f};
        for (int i = 1; i <= 8; ++i) {
            EXPECT_NEAR(s_.BERYRI[i], wY[i - 1], 1e-5f) << i;
            EXPECT_NEAR(s_.BERZRI[i], wY[i - 1], 1e-5f) << i;
            EXPECT_NE(s_.BEWYRV[i], 0.0f);
        }
        EXPECT_NEAR(s_.BEWYRI[4], 54.0f * E(2, 61), 0.3f);
        EXPECT_NEAR(s_.BEWZRI[4], 54.0f * E(1, 61), 0.3f);
        EXPECT_GT(s_.BEWYRI[4], s_.BEWYRV[4]);
        EXPECT_EQ(s_.BEWYRI[5], s_.BEWYRI[4]);
        EXPECT_EQ(s_.BEWYRI[3], s_.BEWYRV[3]);
        EXPECT_EQ(s_.BEWYRI[1], s_.BEWYRV[1]);
    }
}

// A block footing of type 3 with BV(48) > 1 verifies the construction stage; 1.0 exactly
// skips it.
TEST_F(OneAxis, ConstructionStageOfTheBlockFooting) {
    for (const float stage : {2.0f, 1.0f}) {
        SCOPED_TRACE(stage);
        fresh(false);
        auto& BV = s_.BV;
        BV[5] = 3, BV[6] = 1, BV[18] = 50, BV[38] = 0.5f, BV[48] = stage;
        BV[33] = 1.0f, BV[34] = 0.95f, BV[35] = 0.93f;
        BV[56] = 0.5f, BV[57] = BV[58] = 1.0f, BV[59] = BV[60] = 0.25f, BV[100] = 0.05f;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        EXPECT_EQ(s_.ERGV(3, 66), stage == 2.0f ? 2.0f : 0.0f);
        EXPECT_EQ(s_.ERGV(2, 1), 0.0f);  // no socket weight for type 3
        // ZV = HO z / (0.85 BV(58)) for type 3: t = 0.45, MS = 50 / 0.45.
        const float ho = 1.5f * 50.0f / 0.45f;
        EXPECT_NEAR(s_.ERGV(1, 77), ho * 0.6666667f * 0.45f / 0.85f, 1e-3f);
        EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
    }
}

// The impact load on the socket (types 2 and 3, and 3.5 still): Koekraf's forces into
// ERGV(1..4,83), (1..2,84), and KOE slots 4 to 7 the larger of the load cases' and the
// impact's; BV(26) = 0.49 leaves it off.
TEST_F(OneAxis, ImpactLoadOnTheSocket) {
    const struct {
        float type, impact;
        bool designed;
    } cases[] = {{2, 1, true}, {2, 0.49f, false}, {3.5f, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + c.impact);
        fresh(false);
        auto& BV = s_.BV;
        BV[5] = c.type, BV[6] = 1, BV[18] = 10, BV[38] = 0.5f, BV[26] = c.impact;
        BV[55] = 0.5f, BV[56] = 0.8f, BV[57] = BV[58] = 1.0f, BV[59] = BV[60] = 0.25f, BV[100] = 0.3f;
        BV[36] = 100, BV[64] = 150, BV[67] = 30;
        run();
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        const auto& E = s_.ERGV;
        EXPECT_EQ(E(1, 83) != 0.0f, c.designed);
        if (!c.designed) continue;
        EXPECT_GE(s_.KOE(4, 1), E(4, 83));
        EXPECT_GE(s_.KOE(4, 1), E(1, 78));
        EXPECT_EQ(s_.KOE(1, 1), E(1, 83));
        EXPECT_NE(protocol().find("    KOECHERBEMESSUNG FUER LF. ANPRALLAST (SICHERHEIT = 1.0)"), std::string::npos);
    }
}

}  // namespace
}  // namespace orv::footing
