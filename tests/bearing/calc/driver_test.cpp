// The calculation driver on a strip on level ground: the safety task in one iteration,
// the design task until the width settles, and the record group in bcap.tmp.
#include "calc_fixture.h"

#include "masklib/services/openan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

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

}  // namespace
}  // namespace orv::bearing
