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
        bcapcm& b = bcapcm_area();
        b.switches.fill(2);
        b.switches[4] = 1;
        b.switches[5] = 1;
        b.switches[6] = 2;
        b.layers = 1;
        b.points[0] = b.points[1] = 2;
        b.x[0][1] = b.x[1][1] = -20, b.x[0][2] = b.x[1][2] = 10;
        b.y[0][1] = b.y[0][2] = 10, b.y[1][1] = b.y[1][2] = 0;
        b.soil[1] = {19, 11, 0, 30};
        b.fu = {0, 8, 2, 8, 1, 0, 1000};
        b.pause = 2;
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

}  // namespace
}  // namespace orv::bearing
