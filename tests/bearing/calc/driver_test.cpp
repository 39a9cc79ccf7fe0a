// The calculation driver on a strip on level ground: the safety task in one iteration,
// the design task until the width settles, and the record group in bcap.tmp.
#include "calc_fixture.h"

#include "masklib/services/openan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::bearing {
namespace {

class Driver : public testing::CalcTree {
protected:
    void SetUp() override {
        CalcTree::SetUp();
        if (HasFatalFailure()) return;
        ground_area() = ground_state{};
        level_strip(bcapcm_area());
    }
    static constexpr int kScratch = 9;

    // The record group of case 0 read back: the counts it holds and what follows.
    struct Group {
        std::int32_t word = -1, points = -1, spiral = -1;
        float b = 0, eta = 0, width = 0;
        int after = 0;  // records after the group
    };
    static Group read_back(bool design) {
        Group g;
        int istat = 0;
        mask::Openan(kScratch, istat, 8, "bcap.tmp", mask::kOld, mask::kUnformatted, mask::kSequential, 0, 4);
        float a = 0, f1 = 0, f2 = 0, f3 = 0;
        auto skip = [](int n) {
            for (int i = 0; i < n; ++i) EXPECT_TRUE(io::read_unf(kScratch, {}).ok());
        };
        EXPECT_TRUE(io::read_unf(kScratch, {g.word}).ok());
        EXPECT_TRUE(io::read_unf(kScratch, {a, g.b, f1}).ok());
        skip(3);
        EXPECT_TRUE(io::read_unf(kScratch, {g.points}).ok());
        skip(g.points + 1);
        EXPECT_TRUE(io::read_unf(kScratch, {g.spiral}).ok());
        skip(g.spiral + 1 + 6 + 2 + 16 + 1);
        if (design)
            EXPECT_TRUE(io::read_unf(kScratch, {g.width}).ok());
        else
            EXPECT_TRUE(io::read_unf(kScratch, {f1, f2, g.eta}).ok());
        EXPECT_TRUE(io::read_unf(kScratch, {f1, f3}).ok());
        while (io::read_unf(kScratch, {}).ok()) ++g.after;
        mask::Closan(kScratch, istat);
        return g;
    }
};

TEST_F(Driver, TheSafetyTaskRunsOneIteration) {
    run([] {
        Bcaprk();
        const bcapkr& k = bcapkr_area();
        ASSERT_EQ(bcapcm_area().error, 0);
        EXPECT_EQ(k.iteration, 1);
        EXPECT_EQ(k.unsettled[1], 0);
        // The input's corners are back.
        EXPECT_EQ(bcapcm_area().fu[1], 0);
        EXPECT_EQ(bcapcm_area().fu[3], 2);
        const Group g = read_back(false);
        EXPECT_EQ(g.word, 0);
        EXPECT_EQ(g.points, 2);
        EXPECT_EQ(g.spiral, k.spiral);
        EXPECT_FLOAT_EQ(g.b, 2);
        EXPECT_FLOAT_EQ(g.eta, k.eta);
        EXPECT_GT(g.eta, 1);
        EXPECT_EQ(g.after, 0);
    });
}

TEST_F(Driver, TheDesignTaskIteratesUntilTheWidthSettles) {
    bcapcm_area().switches[5] = 2;
    bcapcm_area().safety = 2;
    run([] {
        Bcaprk();
        const bcapkr& k = bcapkr_area();
        ASSERT_EQ(bcapcm_area().error, 0);
        EXPECT_GT(k.iteration, 1);
        EXPECT_LE(k.iteration, 20);
        EXPECT_LE(std::fabs(k.b_prev - k.b), k.b / 400);
        EXPECT_EQ(k.unsettled[1], 0);
        const Group g = read_back(true);
        EXPECT_FLOAT_EQ(g.width, k.b);
        EXPECT_EQ(g.after, 0);
    });
}

// The ground falls at 0.15 below the base level 3 in front of the footing, inside the
// failure body: the slope case, then the comparison case on level ground.
TEST_F(Driver, ASlopeInFrontGivesTheSlopeCaseAndTheComparison) {
    bcapcm& b = bcapcm_area();
    b.soil[1][4] = 35;
    b.points[0] = 3;
    const float xs[] = {-40, -3, 10}, ys[] = {4.45f, 10, 10};
    for (int j = 1; j <= 3; ++j) b.x[0][j] = xs[j - 1], b.y[0][j] = ys[j - 1];
    run([] {
        Bcaprk();
        ASSERT_EQ(bcapcm_area().error, 0);
        EXPECT_EQ(bcapkr_area().case_word, 3);
        const ground_state& g = ground_area();
        // B = 0.8 * 3 * 0.15 + 2 raises the ground right of the corner; the two points
        // inserted: (-3 + 0.6, 10) and (0, 8 + B).
        const float B = 0.8f * 3 * 0.15f + 2;
        ASSERT_EQ(g.slope_n, 5);
        EXPECT_NEAR(g.slope_x[3], -2.4f, 1e-5);
        EXPECT_NEAR(g.slope_y[3], 10, 1e-5);
        EXPECT_NEAR(g.slope_x[4], 0, 1e-6);
        EXPECT_NEAR(g.slope_y[4], 8 + B, 1e-4);
        EXPECT_NEAR(g.slope_y[5], 8 + B, 1e-4);
        // Polyline 0 is back.
        EXPECT_EQ(bcapcm_area().points[0], 3);
        EXPECT_EQ(bcapcm_area().y[0][1], 4.45f);
        const Group r = read_back(false);
        EXPECT_EQ(r.word, 1);
        // The modified ground's count and points, then the comparison record.
        EXPECT_EQ(r.after, 1 + 5 + 1);
    });
}

// The raised embedment B = 0.8 * 6 * 0.25 + 3 exceeds 2 b' = 4: the slope case stops
// before anything is written for it.
TEST_F(Driver, ARaisedEmbedmentBeyondTwiceTheWidthStops) {
    bcapcm& b = bcapcm_area();
    b.soil[1][4] = 35;
    b.fu[2] = b.fu[4] = 7;
    b.points[0] = 3;
    const float xs[] = {-40, -6, 10}, ys[] = {1.5f, 10, 10};
    for (int j = 1; j <= 3; ++j) b.x[0][j] = xs[j - 1], b.y[0][j] = ys[j - 1];
    dump_screens();
    run(
        [] {
            Bcaprk();
            EXPECT_EQ(bcapcm_area().error, 1);
            EXPECT_EQ(bcapkr_area().case_word, 1);
        },
        "dump box\nkey Enter\n");
    EXPECT_NE(dump("box").find("Die vergrößerte Einbindetiefe"), std::string::npos) << dump("box");
}

// The level strip by DIN 4017's closed formulas, worked in double precision: on one
// layer the averaged φ settles at 30 (1 - 1/128) degrees; σ = γ b' Nb + γ d Nd with
// d = 2, Vf = σ b', η = Vf / V; the design width solves γ Nb b² + γ d Nd b = η V.
struct Hand {
    double nd, nb;
    Hand() {
        const double phi = 30.0 * (1 - 1.0 / 128) * 3.14159265358979 / 180;
        const double t = std::tan(3.14159265358979 / 4 + phi / 2);
        nd = t * t * std::exp(3.14159265358979 * std::tan(phi));
        nb = (nd - 1) * std::tan(phi);
    }
    double sigma(double b) const { return 19 * b * nb + 19 * 2 * nd; }
    double width(double eta) const {
        const double a = 19 * nb, p = 38 * nd, c = -eta * 1000;
        return (-p + std::sqrt(p * p - 4 * a * c)) / (2 * a);
    }
};

TEST_F(Driver, TheSafetyTaskMatchesTheHandFigures) {
    const Hand h;
    run([&] {
        Bcaprk();
        const bcapkr& k = bcapkr_area();
        ASSERT_EQ(bcapcm_area().error, 0);
        EXPECT_NEAR(k.Nd, h.nd, 1e-3);
        EXPECT_NEAR(k.Nb, h.nb, 1e-3);
        EXPECT_NEAR(k.sigma, h.sigma(2), 0.05);
        EXPECT_NEAR(k.Vf, 2 * h.sigma(2), 0.1);
        // As listed: "(F10.2)".
        EXPECT_NEAR(k.eta, 2 * h.sigma(2) / 1000, 0.005);
    });
}

// The first step goes the whole way to the width the quadratic gives (the relaxation
// starts at 2 and its first reversal halves it to 1); the second finds nothing left to
// change and ends the iterations.
TEST_F(Driver, TheDesignWidthMatchesTheHandFigures) {
    const Hand h;
    bcapcm_area().switches[5] = 2;
    bcapcm_area().safety = 2;
    std::vector<float> widths, relax;
    set_pressure_step([&](int iteration) {
        Sb4700(iteration);
        widths.push_back(bcapkr_area().b);
        relax.push_back(bcapkr_area().relax);
    });
    run([&] { Bcaprk(); });
    set_pressure_step({});
    const bcapkr& k = bcapkr_area();
    ASSERT_EQ(bcapcm_area().error, 0);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], h.width(2), 0.0005) << "the full first step";
    EXPECT_EQ(relax[0], 1.0f);
    EXPECT_LE(std::fabs(widths[1] - widths[0]), widths[1] / 400);
    // As listed: "(F10.3)".
    EXPECT_NEAR(k.b, h.width(2), 0.0005);
}

// A width step that never settles: 21 iterations, the notice in the box, the pause
// option cleared, and the last iteration's width written and listed with the notice
// under it.
TEST_F(Driver, AWidthThatNeverSettlesEndsAfterTwentyOneIterations) {
    bcapcm_area().switches[5] = 2;
    bcapcm_area().safety = 2;
    bcapcm_area().pause = 1;
    bcapcm_area().options[7] = 1;
    int steps = 0;
    set_pressure_step([&](int iteration) {
        Sb4700(iteration);
        bcapkr& k = bcapkr_area();
        k.b_prev = k.b;
        k.b = k.b + (iteration % 2 == 0 ? 0.5f : -0.5f);
        ++steps;
    });
    dump_screens();
    std::string listed, t85;
    run(
        [&] {
            Bcaprk();
            t85 = text_of(85);
            io::close(kList);
            io::open(kList, "ARB2", {io::Status::Replace, io::Form::Formatted});
            int istat = 0;
            mask::Openan(kScratch, istat, 8, "bcap.tmp", mask::kOld, mask::kUnformatted, mask::kSequential, 0, 4);
            const float width = bcapkr_area().b;
            Otragf();
            EXPECT_EQ(bcapkr_area().b, width) << "the 21st width read back";
            Osiche();
            io::close(kScratch);
        },
        "dump box\nkey Enter\n");
    set_pressure_step({});
    const bcapkr& k = bcapkr_area();
    EXPECT_EQ(bcapcm_area().error, 0);
    EXPECT_EQ(steps, 21);
    EXPECT_EQ(k.iteration, 21);
    EXPECT_EQ(k.unsettled[1], 1);
    EXPECT_EQ(bcapcm_area().pause, 0);
    EXPECT_NE(dump("box").find("Nach 20 Iterationen"), std::string::npos) << dump("box");
    const std::string text = list_file_text();
    const auto width = text.find("Fundamentbreite b'");
    ASSERT_NE(width, std::string::npos);
    EXPECT_EQ(text.find(t85), width + 73);
}

}  // namespace
}  // namespace orv::bearing
