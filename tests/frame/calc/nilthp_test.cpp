#include "frame/calc/solver_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::frame::testing {
namespace {

class Nilthp_ : public FrameTest {};

// EI of the section I = 10000 cm4 with E = 21000 kN/cm2 divided by the resistance
// factor 1.1, in kNm2.
const double kEI = 10000.0 * (21000.0 / 1.1) * 1e-4;

TEST_F(Nilthp_, Cantilever) {
    Rahmen r;
    r.knoten = {{1, 0, 0}, {2, 4, 0}};
    r.staebe = {{1, 1, 2}};
    r.lager = {{1, 1}};
    r.lasten = {{2, "Z ", 10.0f}};
    const Lauf l = rechne(r);
    ASSERT_EQ(l.tag("AL").size(), 1u);
    const auto kn = l.letzter("KN");
    ASSERT_EQ(kn.size(), 2u);
    EXPECT_NEAR(kn[1].r(14), 100 * 10.0 * 64 / (3 * kEI), 1e-9);
    EXPECT_NEAR(kn[1].r(22), 10.0 * 16 / (2 * kEI), 1e-9);
    const auto re = l.letzter("RE");
    ASSERT_EQ(re.size(), 1u);
    EXPECT_NEAR(re[0].r(14), -10.0, 1e-9);
    EXPECT_NEAR(re[0].r(22), -40.0, 1e-9);
}

// Nodes carrying a plastic hinge in the member records of the last completed step.
std::set<int> gelenkknoten(const Lauf& l) {
    std::set<int> k;
    for (const Satz& s : l.alle) {
        if (s.tag() == "AL") k.clear();
        if (s.tag()[0] != 'S') continue;
        for (std::size_t at : {6u, 34u})
            if (s.i(at) > 999) k.insert(s.i(at) / 1000);
    }
    return k;
}

// Nodes of the "FU" records written after the last completed step.
std::set<int> fu_nach_letztem_schritt(const Lauf& l) {
    std::set<int> k;
    for (const Satz& s : l.alle) {
        if (s.tag() == "AL") k.clear();
        if (s.tag() == "FU") k.insert(s.i(18));
    }
    return k;
}

TEST_F(Nilthp_, SimplySupportedBeam) {
    Rahmen r;
    r.knoten = {{1, 0, 0}, {2, 6, 0}};
    r.staebe = {{1, 1, 2}};
    r.lager = {{2, 1}, {3, 2}};
    r.stablasten = {{1, "GZ ", 10, 10}};
    const Lauf l = rechne(r);
    const auto kn = l.letzter("KN");
    ASSERT_EQ(kn.size(), 2u);
    // End slopes q L^3 / 24 EI, positive from x towards z (down).
    EXPECT_NEAR(kn[0].r(22), 10.0 * 216 / (24 * kEI), 1e-10);
    EXPECT_NEAR(kn[1].r(22), -10.0 * 216 / (24 * kEI), 1e-10);
    const auto re = l.letzter("RE");
    ASSERT_EQ(re.size(), 2u);
    EXPECT_NEAR(re[0].r(14), -30.0, 1e-9);
    EXPECT_NEAR(re[1].r(14), -30.0, 1e-9);
    const auto s = l.letzter("S2");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].r(62), 10.0 * 36 / 8, 1e-9);  // q L^2 / 8 at mid-span
    EXPECT_NEAR(s[0].r(70), 0.5, 1e-12);
    EXPECT_TRUE(l.tag("FU").empty());
}

TEST_F(Nilthp_, FixedEndBeam) {
    Rahmen r;
    r.knoten = {{1, 0, 0}, {2, 3, 0}, {3, 6, 0}};
    r.staebe = {{1, 1, 2}, {2, 2, 3}};
    r.lager = {{1, 1}, {1, 3}};
    r.stablasten = {{1, "GZ ", 10, 10}, {2, "GZ ", 10, 10}};
    const Lauf l = rechne(r);
    const auto kn = l.letzter("KN");
    ASSERT_EQ(kn.size(), 3u);
    EXPECT_NEAR(kn[1].r(14), 100 * 10.0 * 1296 / (384 * kEI), 1e-9);  // q L^4 / 384 EI in cm
    EXPECT_NEAR(kn[1].r(22), 0.0, 1e-12);
    const auto re = l.letzter("RE");
    ASSERT_EQ(re.size(), 2u);
    EXPECT_NEAR(re[0].r(14), -30.0, 1e-9);
    EXPECT_NEAR(re[0].r(22), -30.0, 1e-9);  // q L^2 / 12
    EXPECT_NEAR(re[1].r(22), 30.0, 1e-9);
    const auto s = l.letzter("S3");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[0].r(26), -30.0, 1e-9);  // hogging at the support
    EXPECT_NEAR(s[0].r(54), 15.0, 1e-9);   // q L^2 / 24 at mid-span
    EXPECT_NEAR(s[1].r(26), 15.0, 1e-9);
    EXPECT_NEAR(s[1].r(54), -30.0, 1e-9);
}

TEST_F(Nilthp_, PortalUnderSway) {
    // Fixed feet, h = L = 4, one section, members practically rigid in their axis:
    // slope-deflection with theta = 0.6 psi gives the sway H h^3 / (16.8 EI), foot
    // moments 4.8 / 16.8 H h, head moments 3.6 / 16.8 H h.
    Rahmen r;
    r.q.a = 1.0e6f;
    r.knoten = {{1, 0, 0}, {2, 0, -4}, {3, 4, -4}, {4, 4, 0}};
    r.staebe = {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}};
    r.lager = {{1, 1}, {1, 4}};
    r.lasten = {{2, "X ", 10.0f}};
    const Lauf l = rechne(r);
    const auto kn = l.letzter("KN");
    ASSERT_EQ(kn.size(), 4u);
    const double sway = 10.0 * 64 / (16.8 * kEI);
    EXPECT_NEAR(kn[1].r(6), 100 * sway, 1e-5 * 100 * sway);
    EXPECT_NEAR(kn[2].r(6), 100 * sway, 1e-5 * 100 * sway);
    EXPECT_NEAR(kn[1].r(22), 0.6 * sway / 4, 1e-8);
    const auto re = l.letzter("RE");
    ASSERT_EQ(re.size(), 2u);
    for (const Satz& s : re) {
        EXPECT_NEAR(s.r(6), -5.0, 1e-4);
        EXPECT_NEAR(s.r(22), -4.8 / 16.8 * 40, 1e-4);
    }
    EXPECT_NEAR(re[0].r(14), 2 * 3.6 / 16.8 * 40 / 4, 1e-4);
    EXPECT_NEAR(re[1].r(14), -2 * 3.6 / 16.8 * 40 / 4, 1e-4);
    const auto s = l.letzter("S1");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_NEAR(std::fabs(s[0].r(54)), 3.6 / 16.8 * 40, 1e-4);
}

// Collapse factors by the kinematic method, Mp = 100 kNm everywhere, Npl and Vpl so
// large that every hinge stays in the first range:
// - fixed beam, L = 6, q = 10: beam mechanism q L^2 / 16 = Mp, lambda = 16 Mp / (10 L^2);
// - portal h = L = 4 with fixed feet, V at mid-beam, H at the left head:
//   beam mechanism V L / 4 = 2 Mp, sway H h = 4 Mp, combined H h + V L / 2 = 6 Mp.
struct Kollaps {
    const char* name;
    float v, h;  // portal loads (beam case: none)
    double lambda;
    std::set<int> gelenke;
};

TEST_F(Nilthp_, CollapseFactorsByTheKinematicMethod) {
    const Kollaps faelle[] = {
        {"fixed beam", 0, 0, 1600.0 / 360.0, {1, 2, 3}},
        {"portal beam mechanism", 100, 0, 2.0, {2, 3, 4}},
        {"portal sway mechanism", 0, 50, 2.0, {1, 2, 4, 5}},
        {"portal combined mechanism", 100, 50, 1.5, {1, 3, 4, 5}},
    };
    for (const Kollaps& f : faelle) {
        SCOPED_TRACE(f.name);
        Rahmen r;
        r.q.mpl = 100.0f;
        r.ende = 10.0f;
        r.schritt = 0.1f;
        if (f.v == 0 && f.h == 0) {
            r.knoten = {{1, 0, 0}, {2, 3, 0}, {3, 6, 0}};
            r.staebe = {{1, 1, 2}, {2, 2, 3}};
            r.lager = {{1, 1}, {1, 3}};
            r.stablasten = {{1, "GZ ", 10, 10}, {2, "GZ ", 10, 10}};
            r.start = 0.5f;
        } else {
            r.knoten = {{1, 0, 0}, {2, 0, -4}, {3, 2, -4}, {4, 4, -4}, {5, 4, 0}};
            r.staebe = {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}};
            r.lager = {{1, 1}, {1, 5}};
            if (f.v != 0) r.lasten.push_back({3, "Z ", f.v});
            if (f.h != 0) r.lasten.push_back({2, "X ", f.h});
            r.start = 0.25f;
        }
        const Lauf l = rechne(r);
        const double letzter = l.letztes_al();
        EXPECT_LT(letzter, f.lambda);
        EXPECT_GE(letzter + 0.1 + 1e-6, f.lambda);
        const int er = l.fehler();
        EXPECT_TRUE(er == 2 || er == 3 || er == 4 || er == 5) << er;
        // The hinges of the last step belong to the mechanism; the rest (the last one,
        // or two that a symmetric frame forms together) are reported in the failing step.
        std::set<int> alle = gelenkknoten(l);
        EXPECT_LT(alle.size(), f.gelenke.size());
        for (int k : alle) EXPECT_TRUE(f.gelenke.count(k)) << k;
        const std::set<int> fu = fu_nach_letztem_schritt(l);
        for (int k : fu) alle.insert(k);
        for (int k : f.gelenke) EXPECT_TRUE(alle.count(k)) << k;
        EXPECT_EQ(l.alle.front().tag(), "AN");
        EXPECT_EQ(l.alle.back().tag(), "EN");
    }
}

TEST_F(Nilthp_, FixedBeamFormsItsEndHingesFirst) {
    // Elastic moments q L^2 / 12 at the ends, q L^2 / 24 at mid-span: the ends yield at
    // lambda = 12 Mp / (10 L^2) = 3.33, mid-span only at collapse.
    Rahmen r;
    r.knoten = {{1, 0, 0}, {2, 3, 0}, {3, 6, 0}};
    r.staebe = {{1, 1, 2}, {2, 2, 3}};
    r.lager = {{1, 1}, {1, 3}};
    r.stablasten = {{1, "GZ ", 10, 10}, {2, "GZ ", 10, 10}};
    r.q.mpl = 100.0f;
    r.start = 0.5f;
    r.ende = 10.0f;
    r.schritt = 0.1f;
    const Lauf l = rechne(r);
    const auto fu = l.tag("FU");
    ASSERT_FALSE(fu.empty());
    EXPECT_GE(fu.front().r(6), 1200.0 / 360.0 - 1e-6);
    EXPECT_LT(fu.front().r(6), 1200.0 / 360.0 + 0.1);
    EXPECT_NE(fu.front().i(18), 2);
    EXPECT_EQ(gelenkknoten(l), (std::set<int>{1, 3}));
}

TEST_F(Nilthp_, SecondOrderStrutStopsJustPastItsCriticalLoad) {
    // One element as a cantilever column: with the element's geometric stiffness
    // (N / 30 L) [36, 3L, 4L^2, -L^2] the tip's 2 x 2 system is singular where
    // 0.15 p^2 - 5.2 p + 12 = 0, p = P L^2 / EI.
    Rahmen r;
    r.knoten = {{1, 0, 0}, {2, 0, -4}};
    r.staebe = {{1, 1, 2}};
    r.lager = {{1, 1}};
    r.lasten = {{2, "Z ", 1000.0f}};
    r.art = 2;
    r.start = 0.5f;
    r.ende = 10.0f;
    r.schritt = 0.1f;
    const Lauf l = rechne(r);
    const double p = (5.2 - std::sqrt(5.2 * 5.2 - 4 * 0.15 * 12)) / 0.3;
    const double kritisch = p * kEI / 16 / 1000;
    EXPECT_LT(l.letztes_al(), kritisch);
    EXPECT_GE(l.letztes_al() + 0.1 + 1e-6, kritisch);
    EXPECT_EQ(l.fehler(), 2);
}

}  // namespace
}  // namespace orv::frame::testing
