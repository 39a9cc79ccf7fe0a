// One iteration of the calculation on small systems against hand calculations by DIN
// 4017's formulas and the closed forms of the wedge, log-spiral and passive-triangle
// mechanism (tests/bearing/calc/data/hand.py prints every expected figure).
#include "calc_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace orv::bearing {
namespace {

class Iteration : public testing::CalcTree {
protected:
    void SetUp() override {
        CalcTree::SetUp();
        if (HasFatalFailure()) return;
        strip(bcapcm_area());
    }

    // The level strip with the calculation ground surface at the base level.
    static void strip(bcapcm& b) {
        level_strip(b);
        b.work_points = 2;
        b.gx[1] = -20, b.gy[1] = 8, b.gx[2] = 0, b.gy[2] = 8;
    }

    // The case set-up and one pass of failure body, factors and pressure, plotting
    // into a list file; `then` sees the result on the program thread.
    void iterate(const std::function<void()>& then, const std::string& script = "") {
        run(
            [&] {
                Sb500();
                Sb1500();
                Sb1700();
                Sb1800();
                bcapkr& k = bcapkr_area();
                k.corner_x = k.corner_y = corner;
                if (!stopped()) Sb2000();
                if (!stopped()) Sb4100();
                if (!stopped()) Sb4700(0);
                then();
            },
            script);
    }
    float corner = -1e6f;
};

constexpr double kDeg = 3.14159265358979 / 180;

TEST_F(Iteration, AStripFootingOnOneLayerUnderACentricLoad) {
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_EQ(bcapcm_area().error, 0);
        // The averaging loop settles at 30 (1 - 1/128) degrees on one layer.
        EXPECT_NEAR(k.phi / kDeg, 29.765625, 1e-4);
        EXPECT_NEAR(k.b, 2.0, 1e-6);
        EXPECT_NEAR(k.A, 2.0, 1e-6);
        EXPECT_NEAR(k.xt, 1.0, 1e-4);
        EXPECT_NEAR(k.yt, 6.2761, 1e-4);
        EXPECT_NEAR(k.theta, 3.14159265 / 2, 1e-5);
        EXPECT_EQ(k.spiral, 10);
        EXPECT_NEAR(k.R, 8.4663, 1e-3);
        EXPECT_NEAR(k.xe, -8.4663, 1e-3);
        EXPECT_NEAR(k.ye, 8.0, 1e-5);
        EXPECT_NEAR(k.beta, 0.0, 1e-6);
        EXPECT_NEAR(k.depth, 3.1451, 1e-3);
        EXPECT_NEAR(k.gamma, 19.0, 1e-3);
        EXPECT_NEAR(k.coh, 0.0, 1e-6);
        EXPECT_NEAR(k.q, 38.0, 1e-3);
        EXPECT_NEAR(k.Nc, 29.5840, 2e-3);
        EXPECT_NEAR(k.Nd, 17.9194, 2e-3);
        EXPECT_NEAR(k.Nb, 9.6763, 2e-3);
        EXPECT_NEAR(k.sigma, 1048.636, 0.05);
        EXPECT_NEAR(k.Vf, 2097.272, 0.1);
        EXPECT_NEAR(k.eta, 2.0973, 1e-4);
        EXPECT_EQ(k.deviation, 0);
    });
    // Wedge, spiral and passive triangle went into the list file in colour 7.
    const std::string arb2 = list_file_text();
    EXPECT_NE(arb2.find("$PLOT "), std::string::npos);
}

TEST_F(Iteration, TheTableMethodOnTheSameStrip) {
    bcapcm_area().switches[6] = 1;
    bcapcm_area().channels = {7, 8, 9, 4};
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_EQ(bcapcm_area().error, 0);
        EXPECT_NEAR(k.phi / kDeg, 29.765625, 1e-4);
        EXPECT_NEAR(k.vartheta / kDeg, 45 + 29.765625 / 2, 1e-3);
        EXPECT_NEAR(k.xt, 1.0, 1e-4);
        EXPECT_NEAR(k.yt, 6.2761, 1e-4);
        EXPECT_NEAR(k.R, 8.4663, 1e-3);
        EXPECT_NEAR(k.q, 38.0, 1e-3);
        EXPECT_NEAR(k.Nc, 29.6031, 2e-3);
        EXPECT_NEAR(k.Nd, 17.9781, 2e-3);
        EXPECT_NEAR(k.Nb, 9.6906, 2e-3);
        EXPECT_NEAR(k.lb, 1.0, 1e-6);
        EXPECT_NEAR(k.sigma, 1051.412, 0.05);
    });
}

TEST_F(Iteration, TheCaseSetUp) {
    bcapcm& b = bcapcm_area();
    b.switches[6] = 1;
    b.switches[5] = 2;
    b.safety = 1.8f;
    b.fu[4] = 7.5f;  // the right corner lower
    b.fu[6] = 20;
    b.switches[3] = 1;
    b.load_rows = 1;
    b.load[1] = {-6, -2, 10, 30};
    run([] {
        const bcapcm& io = bcapcm_area();
        bcapkr& k = bcapkr_area();
        k.sigma_prev = 5, k.b_prev = 3, k.brackets_loaded = true, k.kc = 0.5f, k.lo[4] = 30;
        Sb500();
        Sb1500();
        Sb1800();
        EXPECT_EQ(io.layer_name[0].str().substr(0, 4), std::string("GOK\0", 4));
        EXPECT_EQ(k.sigma_prev, 0.0f);
        EXPECT_EQ(k.b_prev, 0.0f);
        EXPECT_FALSE(k.brackets_loaded);
        EXPECT_EQ(k.lo[4], 0.0f);
        EXPECT_EQ(k.kc, 1.0f);
        EXPECT_EQ(k.H, 20.0f);
        EXPECT_EQ(k.V, 1000.0f);
        EXPECT_EQ(k.eta, 1.8f);
        // The table method takes the lower base height for both corners.
        EXPECT_EQ(k.y1, 7.5f);
        EXPECT_EQ(k.y2, 7.5f);
        EXPECT_EQ(k.saved_fu[2], 8.0f);
        EXPECT_EQ(k.saved_method, 1);
        EXPECT_EQ(k.m[0][2], 0.0f);
        EXPECT_EQ(k.c[0][2], 10.0f);
        // The load row from (-6, 10) to (-2, 30): slope 5, intercept 30 + 10.
        EXPECT_FLOAT_EQ(k.lm[1], 5.0f);
        EXPECT_FLOAT_EQ(k.lc[1], 40.0f);
    });
}

TEST_F(Iteration, DinFactorsAtThirtyDegrees) {
    iterate([] {
        bcapkr& k = bcapkr_area();
        k.phi = static_cast<float>(30 * kDeg);
        Sb4100();
        EXPECT_NEAR(k.Nd, 18.4011, 1e-3);
        EXPECT_NEAR(k.Nc, 30.1396, 2e-3);
        EXPECT_NEAR(k.Nb, 10.0465, 1e-3);
        k.phi = 0;
        Sb4100();
        EXPECT_EQ(k.Nc, 5.0f);
        EXPECT_EQ(k.Nd, 1.0f);
        EXPECT_EQ(k.Nb, 0.0f);
    });
}

TEST_F(Iteration, AnEccentricLoadReducesTheWidth) {
    bcapcm_area().fu[5] = 0.5f;  // 0.5 off the centre: b' = 2 - 2 * 0.5
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_NEAR(k.x1, 0.0, 1e-6);
        EXPECT_NEAR(k.x2, 1.0, 1e-6);
        EXPECT_NEAR(k.b, 1.0, 1e-6);
        EXPECT_NEAR(k.A, 1.0, 1e-6);
    });
    bcapcm_area() = bcapcm{};
    strip(bcapcm_area());
    bcapcm_area().fu[5] = 1.5f;  // right of the centre: the right corner stays
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_NEAR(k.x1, 1.0, 1e-6);
        EXPECT_NEAR(k.x2, 2.0, 1e-6);
    });
}

TEST_F(Iteration, GroundWaterAboveTheBody) {
    bcapcm& b = bcapcm_area();
    b.switches[1] = 1;
    b.water_points = 2;
    b.wx[1] = -20, b.wy[1] = 9, b.wx[2] = 10, b.wy[2] = 9;
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_NEAR(k.gamma, 11.0, 1e-3);
        EXPECT_NEAR(k.q, 30.0, 1e-3);  // 19 * 1 above the water, 11 * 1 below
        EXPECT_NEAR(k.sigma, 750.460, 0.05);
    });
}

TEST_F(Iteration, ASurfaceLoadBesideTheFooting) {
    bcapcm& b = bcapcm_area();
    b.switches[3] = 1;
    b.load_rows = 2;
    b.load[1] = {-6, -2, 10, 30};   // inside the exit distance: 80 over R = 8.4663
    b.load[2] = {-12, -9, 50, 50};  // beyond the exit point: nothing
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_EQ(bcapcm_area().error, 0);
        EXPECT_NEAR(k.q, 38.0 + 80.0 / 8.4663, 2e-3);
    });
}

TEST_F(Iteration, ACircleWithACentricLoad) {
    bcapcm_area().switches[4] = 3;
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_NEAR(k.A, 3.1415925, 1e-6);  // π r², r = 1
        EXPECT_NEAR(k.a_len, 2.0, 1e-6);    // a' = D
        EXPECT_NEAR(k.nud, 1.4965, 1e-4);
        EXPECT_NEAR(k.nub, 0.7, 1e-6);
        EXPECT_NEAR(k.sigma, 1276.379, 0.1);
        EXPECT_NEAR(k.Vf, 4009.861, 0.3);
    });
}

TEST_F(Iteration, ARectangleLongerThanWide) {
    bcapcm& b = bcapcm_area();
    b.switches[4] = 2;
    b.length = 4;
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_NEAR(k.A, 8.0, 1e-5);
        EXPECT_NEAR(k.nub, 1 - 0.3 * 0.5, 1e-6);
        EXPECT_NEAR(k.nud, 1 + 0.5 * std::sin(29.765625 * kDeg), 1e-4);
    });
}

TEST_F(Iteration, NoFrictionWithCohesion) {
    bcapcm& b = bcapcm_area();
    b.soil[1] = {19, 11, 20, 0};
    b.fu[6] = 10;
    b.fu[7] = 100;
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_EQ(bcapcm_area().error, 0);
        EXPECT_EQ(k.phi, 0.0f);
        EXPECT_NEAR(k.vartheta, 3.14159265 / 4, 1e-6);
        EXPECT_NEAR(k.coh, 20.0, 1e-3);
        EXPECT_NEAR(k.kc, 0.93301, 1e-5);
        EXPECT_NEAR(k.sigma, 131.3013, 1e-2);
    });
}

TEST_F(Iteration, AnInclinedLoad) {
    bcapcm_area().fu[6] = 100;
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_EQ(bcapcm_area().error, 0);
        EXPECT_NEAR(k.delta_c, std::atan(0.1), 1e-5);
        EXPECT_NEAR(k.kd, 0.80436, 1e-4);
        EXPECT_NEAR(k.kb, 0.72900, 1e-4);
        EXPECT_NEAR(k.Vr, 1000.0, 0.01);
        // σ from the factors of the settled φ with κ applied.
        const double nb = 9.6763, nd = 17.9194;
        EXPECT_NEAR(k.sigma, 19 * nb * 2 * 0.729 + 38 * nd * 0.80436, 0.2);
    });
}

TEST_F(Iteration, TwoLayersAndTheDeviationFlag) {
    // A second layer (φ 36) from 6.5 down to 0 that the slip surface crosses.
    bcapcm& b = bcapcm_area();
    b.layers = 2;
    b.points[2] = 2;
    b.x[2][1] = -20, b.x[2][2] = 10;
    b.y[1][1] = b.y[1][2] = 6.5f;
    b.soil[2] = {21, 12, 10, 36};
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_EQ(bcapcm_area().error, 0);
        EXPECT_GT(k.slip[1], 0);
        EXPECT_GT(k.slip[2], 0);
        // The means lie between the layers', weighted by areas and slip lengths.
        EXPECT_GT(k.gamma, 19);
        EXPECT_LT(k.gamma, 21);
        EXPECT_GT(k.coh, 0);
        EXPECT_LT(k.coh, 10);
        const double mean_phi = std::atan((std::tan(30 * kDeg) * k.slip[1] + std::tan(36 * kDeg) * k.slip[2]) /
                                          (k.slip[1] + k.slip[2])) / kDeg;
        EXPECT_LT(std::fabs(k.phi / kDeg - mean_phi), 0.03 * mean_phi);
        EXPECT_EQ(k.deviation, std::fabs(36 - k.phi / kDeg) > 5 || std::fabs(30 - k.phi / kDeg) > 5 ? 1 : 0);
    });
    // The same second layer below the body: not crossed, no flag, one layer's figures.
    bcapcm& c = bcapcm_area();
    c.y[1][1] = c.y[1][2] = 1;
    c.soil[2][4] = 40;
    iterate([] {
        const bcapkr& k = bcapkr_area();
        EXPECT_EQ(k.slip[2], 0);
        EXPECT_EQ(k.deviation, 0);
        EXPECT_NEAR(k.phi / kDeg, 29.765625, 1e-4);
    });
}

TEST_F(Iteration, TheDesignStepSolvesTheQuadraticAndRelaxes) {
    iterate([] {
        bcapcm& io = bcapcm_area();
        bcapkr& k = bcapkr_area();
        io.switches[5] = 2;
        // Factors of the strip at the settled φ, no inclination: K1 = γ Nb, K2 = q Nd.
        k.eta = 2.5f / 1.0f;
        k.H = 0, k.V = 1000;
        k.delta = 0, k.delta_c = 0, k.alpha = 0;
        Sb4700(0);
        // Rf = η V = 2500.
        EXPECT_NEAR(k.b, 2.27456, 2e-3);
        EXPECT_NEAR(k.x1, 1 - k.b / 2, 1e-4);
        EXPECT_NEAR(k.x2, 1 + k.b / 2, 1e-4);
        EXPECT_EQ(io.fu[1], k.x1);
        EXPECT_EQ(k.relax, 1.0f);
        // A reversal halves the factor: the next step goes half the way back.
        k.eta = 1.0f;
        const float before = k.b;
        Sb4700(2);
        EXPECT_EQ(k.relax, 0.5f);
        EXPECT_LT(k.b, before);
        // The same direction again keeps it.
        Sb4700(3);
        EXPECT_EQ(k.relax, 0.5f);
    });
}

TEST_F(Iteration, PlaneAndLineInterpolation) {
    EXPECT_FLOAT_EQ(Fnr(2.5f, 2.0f, 4.0f, 10.0f, 20.0f), 12.5f);
    float z = 0;
    // The plane z = 1 + 2x + 3y through three of its points.
    Linebe(0, 0, 1, 1, 0, 3, 0, 1, 4, 0.5f, 0.25f, z);
    EXPECT_FLOAT_EQ(z, 1 + 1 + 0.75f);
}

// Every stop shows its texts, clears the pause option and sets the error flag.
TEST_F(Iteration, Stops) {
    struct Case {
        const char* text;  // the beginning of the first text shown
        std::function<void(bcapcm&)> change;
        float corner = -1e6f;
    };
    auto slope = [](bcapcm& b) {
        // Ground rising at 30 degrees to the left of the footing.
        b.points[0] = 3;
        b.x[0][1] = -20, b.y[0][1] = 8 + 20 * std::tan(0.5235988f);
        b.x[0][2] = 0, b.y[0][2] = 8;
        b.x[0][3] = 10, b.y[0][3] = 8;
        b.gx[1] = b.x[0][1], b.gy[1] = b.y[0][1];
        b.soil[1][4] = 20;
    };
    const std::vector<Case> cases{
        {"Bei einer Streifenlast", [](bcapcm& b) { b.switches[3] = 1, b.load_rows = 1, b.load[1] = {3, 3, 10, 10}; }},
        {"Die Last greift nicht innerhalb", [](bcapcm& b) { b.fu[5] = 0; }},
        {"Die Geländeneigung ist größer als", slope},
        {"Eine Fundamentkante liegt", [](bcapcm& b) { b.fu[3] = 15, b.fu[5] = 7.5f; }},
        {"Die reduzierte Breite b'", [](bcapcm& b) { b.switches[4] = 2, b.length = 1; }},
        {"Die Lastneigung ist negativ", [](bcapcm& b) { b.fu[6] = -10; }},
        {"Die um die Kohäsion", [](bcapcm& b) { b.fu[6] = 1000; }},
        {"Die Spitze des Bruchkeils", [](bcapcm&) {}, 7.0f},
        {"Der Punkt liegt unter allen", [](bcapcm& b) { b.y[1][1] = b.y[1][2] = 7; }},
        // The first pass runs at half the start φ: R = cos 15° r0 e^(π/2 tan 15°) / cos 52.5°.
        {"Der Kreis mit dem Radius 3.97", [](bcapcm& b) { b.gx[1] = -1; }},
        {"Die Horizontallast ist", [](bcapcm& b) { b.soil[1] = {19, 11, 20, 0}, b.fu[6] = 50; }},
        {"Reibungswinkel 0 und keine", [](bcapcm& b) { b.soil[1][4] = 0; }},
        {"Der Tragfähigkeitsbeiwert Nb", [](bcapcm& b) { b.soil[1] = {19, 11, 20, 0}, b.switches[5] = 2, b.safety = 2; }},
        {"Der Reibungswinkel ist größer als 42,5", [](bcapcm& b) { b.soil[1][4] = 45; }},
        {"Das passive Dreieck", [](bcapcm& b) {
             b.points[0] = 6;
             const float xs[] = {-20, -5, -4, -2, -1, 10}, ys[] = {10, 10, 8, 8, 10, 10};
             for (int j = 1; j <= 6; ++j) b.x[0][j] = xs[j - 1], b.y[0][j] = ys[j - 1];
             b.gy[1] = 8.5f;
         }},
        {"Der Reibungswinkel ist kleiner", [](bcapcm& b) { b.soil[1] = {19, 11, 500, 20}, b.fu[6] = 500; }},
        {"Die Sohlneigung ist größer als 35", [](bcapcm& b) { b.switches[6] = 1, b.fu[2] = 8 + 2 * std::tan(0.6283185f); }},
        {"Die Lastneigung ist größer als 40", [](bcapcm& b) { b.switches[6] = 3, b.fu[6] = 1000 * std::tan(0.7155850f); }},
        {"Der Grundwasserspiegel reicht nicht", [](bcapcm& b) {
             b.switches[1] = 1, b.water_points = 2;
             b.wx[1] = -2, b.wy[1] = 5, b.wx[2] = 10, b.wy[2] = 5;
         }},
        {"Eine Schichtgrenze reicht nicht", [](bcapcm& b) { b.x[1][1] = -2; }},
        {"Der Reibungswinkel ist größer als 40", [](bcapcm& b) { b.switches[6] = 3, b.soil[1][4] = 45; }},
    };
    for (const Case& c : cases) {
        bcapcm_area() = bcapcm{};
        bcapkr_area() = bcapkr{};
        strip(bcapcm_area());
        bcapcm_area().pause = 1;
        c.change(bcapcm_area());
        corner = c.corner;
        dump_screens();
        iterate([] {}, "dump box\nkey Enter\n");
        EXPECT_EQ(bcapcm_area().error, 1) << c.text;
        EXPECT_EQ(bcapcm_area().pause, 0) << c.text;
        EXPECT_NE(dump("box").find(c.text), std::string::npos) << c.text << "\n" << dump("box");
    }
}

// The system picture keeps the lower left corner of its widened range: an eighth of the
// width to the left, a quarter of the height below; a sixteenth and an eighth in a
// graphics window wider than 0.75 of the screen.
TEST_F(Iteration, TheSystemPictureKeepsItsCorner) {
    struct Case {
        int w, h;  // graphics window, pixels
        double x, y;
    };
    // Werber(2) of the strip: x -20..10, y 0..10 + 10/3, so dx = 30, dy = 14.667.
    const Case cases[] = {
        // No box, listing ratio 0.6: X = 30, Y = 18: x -23..13, y -1.8..19.8.
        {0, 0, -23.0 - 36.0 / 8, -1.8 - 21.6 / 4},
        // 700 x 350 of 800 x 600: d = 350 * 0.6 / 600 * 800 / 700 = 0.4, X = 36.667,
        // Y = 14.667: x -30.333..13.667, y -1.4667..16.133.
        {700, 350, -30.3333 - 44.0 / 16, -1.46667 - 17.6 / 8},
    };
    for (const Case& c : cases) {
        run([&] {
            gracom& g = gracom_area();
            g.screen_width = 800, g.screen_height = 600;
            g.w = c.w, g.h = c.h;
            Sb1900(0);
            const bcapkr& k = bcapkr_area();
            EXPECT_NEAR(k.corner_x, c.x, 1e-3);
            EXPECT_NEAR(k.corner_y, c.y, 1e-3);
            EXPECT_EQ(k.corner_x, g.u1);
            EXPECT_EQ(k.corner_y, g.v1);
        });
        EXPECT_NE(list_file_text().find("   196"), std::string::npos);
    }
}

}  // namespace
}  // namespace orv::bearing
