// The collapse factor of a propped beam against its closed form, with the plastic
// moment reduced by the shear at both hinges.
#include "frame/calc/solver_fixture.h"

#include <gtest/gtest.h>


namespace orv::frame::testing {
namespace {

class Collapse : public FrameTest {};

TEST_F(Collapse, ProppedBeamWithShearReducedHinges) {
    // Fixed at x = 0, on a roller at x = 6 m, 40 kN at midspan. The mechanism has hinges
    // at the fixed end and under the load; member 1 carries V = (MA + MC) / 3 at both,
    // above 0.33 Vpl, so each takes M = Mpl (1 - 0.37 V / Vpl) / 0.88 and P = M.
    Rahmen r;
    r.knoten = {{1, 0, 0}, {2, 3, 0}, {3, 6, 0}};
    r.staebe = {{1, 1, 2}, {2, 2, 3}};
    r.lager = {{1, 1}, {3, 3}};
    r.lasten = {{2, "Z ", 40.0f}};
    r.q = {8356.0f, 53.8f, 1173.8f, 200.0f, 137.1f};
    r.start = 1.0f;
    r.schritt = 0.02f;
    r.ende = 5.0f;
    const double mpl = 137.1, vpl = 200.0;
    const double m = mpl / (0.88 + 0.37 * 2 * mpl / (3 * vpl));
    ASSERT_GT(2 * m / 3 / vpl, 0.33);
    const double lambda_c = m / 40.0;

    const Lauf l = rechne(r);
    const auto al = l.tag("AL");
    ASSERT_FALSE(al.empty());
    const double letzter = al.back().r(6);
    // The last step that held lies within one increment below the closed form; the
    // next one meets the mechanism (a singular system).
    EXPECT_LE(letzter, lambda_c);
    EXPECT_LT(lambda_c - letzter, r.schritt);
    const auto er = l.tag("ER");
    ASSERT_EQ(er.size(), 1u);
    EXPECT_EQ(er[0].i(2), 3);
}

}  // namespace
}  // namespace orv::frame::testing
