// Punching shear of one column: position class, critical sections, the three
// steps and the results of DurchDIN. Column 0.4 x 0.4 m unless a case says
// otherwise: d_st = 1.13 x 0.4 = 0.452 m; with h = 0.5 m, d_r = 0.952 m,
// u = pi x 0.952 = 2.990796 m, pi R^2 = 0.711805 m2. Concrete B25 (tau011 0.35,
// tau012 0.50, tau02 1.80 MN/m2), BSt 500 (alpha 1.4, mu_max = 25 x 25 / 500 = 1.25 %).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "footing/kernel/punching.h"
#include "punching_fixture.h"

namespace orv::kernel::test {
namespace {

constexpr double kPi = std::numbers::pi;

// ---- position class ----

struct LageFall {
    const char* name;
    float ux, uy, ox, oy;
    int klasse;
    float faktor;
};

class StuetzenLageTest : public ::testing::TestWithParam<LageFall> {};

TEST_P(StuetzenLageTest, KlasseUndFaktor) {
    const LageFall& c = GetParam();
    float f = 0.0f;
    EXPECT_EQ(StuetzenLage(0.4f, 0.4f, c.ux, c.uy, c.ox, c.oy, f), c.klasse);
    EXPECT_FLOAT_EQ(f, c.faktor);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, StuetzenLageTest,
    ::testing::Values(
        // min/max > 0.5 both ways
        LageFall{"innen", 1.0f, 1.0f, 1.0f, 1.0f, kStuetzeInnen, 1.0f},
        LageFall{"innenKnapp", 0.51f, 1.0f, 1.0f, 1.0f, kStuetzeInnen, 1.0f},
        // face at the low x edge (0.2 = a/2)
        LageFall{"rand", 0.2f, 1.0f, 1.8f, 1.0f, kStuetzeRand, 0.6f},
        LageFall{"randToleranz", 0.200002f, 1.0f, 1.8f, 1.0f, kStuetzeRand, 0.6f},
        LageFall{"ecke", 0.2f, 0.2f, 1.8f, 1.8f, kStuetzeEcke, 0.3f},
        // near an edge without touching it: the factor is left to the section
        LageFall{"sonst", 0.3f, 1.0f, 1.8f, 1.0f, kStuetzeSonst, 0.0f}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StuetzenLage, RundeStuetzeAmRand) {
    // Diameter 0.4 (width x 0 marks the round column): its face touches the low x
    // edge at 0.2 from the axis, as a square column's would.
    float f = 0.0f;
    EXPECT_EQ(StuetzenLage(0.0f, 0.4f, 0.2f, 1.0f, 1.8f, 1.0f, f), kStuetzeRand);
    EXPECT_FLOAT_EQ(f, 0.6f);
    f = 0.0f;
    EXPECT_EQ(StuetzenLage(0.0f, 0.4f, 0.2f, 0.2f, 1.8f, 1.8f, f), kStuetzeEcke);
}

TEST(StuetzenLage, GegebenerFaktorBleibt) {
    float f = 0.8f;
    EXPECT_EQ(StuetzenLage(0.4f, 0.4f, 0.2f, 1.0f, 1.8f, 1.0f, f), kStuetzeRand);
    EXPECT_FLOAT_EQ(f, 0.8f);
}

// ---- equivalent diameter and sections ----

TEST(Rundschnitt, ErsatzdurchmesserRechteckUndRund) {
    struct Fall {
        float a, b;
        double dSt;
    } faelle[] = {
        {0.4f, 0.4f, 0.452},
        // a' = 0.3, b' = min(0.9, 0.45) = 0.45
        {0.3f, 0.9f, 1.13 * std::sqrt(0.135)},
        // round column of diameter 0.5 m
        {0.0f, 0.5f, 0.5},
    };
    for (const Fall& f : faelle) {
        Arbeit a;
        a.Platte(f.a, f.b, 0.5f, 5.0f, 5.0f, 5.0f, 5.0f);
        ASSERT_EQ(RundschnittBilden(*a.w, a.e), 0);
        EXPECT_NEAR(a.s().dSt, f.dSt, 1e-6);
        EXPECT_NEAR(a.s().dR1, 0.5 + f.dSt, 1e-6);
    }
}

TEST(Rundschnitt, RundeRandstuetzeImFundament) {
    // Diameter 0.4 touching the low x edge, h = 0.5: d_r = 0.9, R = 0.45 stays
    // inside on the far sides: u_eff = 0.6 x pi x 0.9 = 1.696460, beta 1.4.
    Arbeit a;
    a.w->art = 1;
    a.Platte(0.0f, 0.4f, 0.5f, 1.8f, 0.2f, 1.0f, 1.0f);
    ASSERT_EQ(RundschnittBilden(*a.w, a.e), 0);
    EXPECT_FLOAT_EQ(a.w->lagefaktor, 0.6f);
    EXPECT_FLOAT_EQ(a.w->lastfaktor, 1.4f);
    EXPECT_NEAR(a.s().uWirksam1, 1.696460, 2e-6);
}

TEST(Rundschnitt, PlatteVollerKreisMalLagefaktor) {
    // Slab: u = pi d_r, reduced load = V - p f d_r^2 pi / 4 = 800 - 10 x 0.711805.
    Arbeit a;
    a.w->art = 0;
    a.Platte(0.4f, 0.4f, 0.5f, 3.0f, 3.0f, 3.0f, 3.0f);
    a.Last(800.0f, 10.0f);
    ASSERT_EQ(RundschnittBilden(*a.w, a.e), 0);
    EXPECT_NEAR(a.s().u1, 2.990796, 1e-5);
    EXPECT_NEAR(a.s().uWirksam1, 2.990796, 1e-5);
    EXPECT_NEAR(a.l().lastReduziert1, 792.8819, 1e-3);
    EXPECT_FLOAT_EQ(a.w->lastfaktor, 1.0f);
}

TEST(Rundschnitt, FundamentSchmalInY) {
    // y edges 0.4 m each side: B = 0.2 < R = 0.476, R2 = 0.4 < R; x edges 1.5 m.
    // u = 2 (R2 + B) = 1.2; area 2 R (R2 + B) = 0.5712; p = 500 / (3 x 0.8).
    Arbeit a;
    a.w->art = 1;
    a.Platte(0.4f, 0.4f, 0.5f, 1.5f, 1.5f, 0.4f, 0.4f);
    a.Last(500.0f, 500.0f / 2.4f);
    ASSERT_EQ(RundschnittBilden(*a.w, a.e), 0);
    EXPECT_NEAR(a.s().u1, 1.2, 1e-6);
    EXPECT_NEAR(a.s().uWirksam1, 1.2, 1e-6);
    EXPECT_NEAR(a.l().lastReduziert1, 381.0, 1e-3);
}

TEST(Rundschnitt, FundamentEckenAbgeschnitten) {
    // 1.0 x 1.0 m footing, h = 0.6: R = 0.526 beyond all four edges (A = B = 0.3,
    // R1 = R2 = 0.5). Corners (0.3, 0.5) and (0.5, 0.3): sX = 0.432061, sY = 0.163328,
    // chord 0.152627, triangle 0.004643; corner (0.5, 0.5): chord 0.476125,
    // triangle 0.056674. u = 0.781381, area 0.065960.
    Arbeit a;
    a.w->art = 1;
    a.Platte(0.4f, 0.4f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f);
    a.Last(400.0f, 400.0f);
    ASSERT_EQ(RundschnittBilden(*a.w, a.e), 0);
    EXPECT_NEAR(a.s().u1, 0.781381, 1e-5);
    EXPECT_NEAR(a.l().lastReduziert1, 400.0 - 400.0 * 0.0659595, 1e-3);
}

// A circle that leaves a 1.5 x 1.5 m footing over one edge or two adjacent
// edges: only its arc over the footing counts, and only the pressure on its
// area over the footing. For an edge at distance c < R from the axis the lost
// arc is 2 R acos(c / R) and the lost cap R^2 acos(c / R) - c sqrt(R^2 - c^2);
// here the corner lies outside the circle, so the caps do not overlap.
double Bogen(double R, double c) { return 2.0 * R * std::acos(c / R); }
double Kappe(double R, double c) { return R * R * std::acos(c / R) - c * std::sqrt(R * R - c * c); }

TEST(Rundschnitt, KreisUeberEinenUndZweiRaender) {
    struct Fall {
        const char* name;
        float dicke, x2, y2;  // the low edges: 0.6 from the axis, or 0.75 (centred)
        int raender;
    } faelle[] = {
        // h = 0.8 less 0.02: R = (0.78 + 0.452) / 2 = 0.616 > 0.6;
        // u = 3.870442 - 0.281410 = 3.589032 (the whole circle would be 8 % more)
        {"einRand", 0.78f, 0.6f, 0.75f, 1},
        // h = 0.85 less 0.02: R = 0.641; u = 4.027522 - 2 x 0.461008 = 3.105506
        // (30 % more as a whole circle)
        {"zweiRaender", 0.83f, 0.6f, 0.6f, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Arbeit a;
        a.w->art = 1;
        a.Platte(0.4f, 0.4f, f.dicke, 1.5f - f.x2, f.x2, 1.5f - f.y2, f.y2);
        const double p = 1000.0 / 2.25;
        a.Last(1000.0f, static_cast<float>(p));
        ASSERT_EQ(RundschnittBilden(*a.w, a.e), 0);
        // interior by its distances (0.6 / 0.9 > 0.5): factor 1.0, beta 1.0
        EXPECT_FLOAT_EQ(a.w->lagefaktor, 1.0f);
        const double R = (f.dicke + 0.452) / 2.0;
        const double u = 2.0 * kPi * R - f.raender * Bogen(R, 0.6);
        const double flaeche = kPi * R * R - f.raender * Kappe(R, 0.6);
        EXPECT_NEAR(a.s().u1, u, 2e-6);
        EXPECT_NEAR(a.s().uWirksam1, u, 2e-6);
        EXPECT_NEAR(a.l().lastReduziert1, 1000.0 - p * flaeche, 2e-4);
    }
}

TEST(Rundschnitt, KreisUmEineEckeDerPlatte) {
    // Axis 0.35 m from two edges of a large plate, h = 1.348: R = 0.9 takes in
    // the corner (0.495 from the axis), so the arcs lost over the two edges,
    // 2 acos(0.35 / R) each, share 2 acos(0.35 / R) - pi / 2 near it: the arc
    // left is R (3 pi / 2 - 2 acos(0.35 / R)) = 2.132682. The position factor
    // 0.3 + 0.7 (0.15 / 2 + 0.15 / 2) = 0.405 would allow 0.405 x 2 pi R = 2.290
    // of the whole circle.
    Arbeit a;
    a.w->art = 1;
    a.Platte(0.4f, 0.4f, 1.348f, 2.0f, 0.35f, 2.0f, 0.35f);
    ASSERT_EQ(RundschnittBilden(*a.w, a.e), 0);
    EXPECT_NEAR(a.w->lagefaktor, 0.405, 1e-6);
    const double R = 0.9;
    EXPECT_NEAR(a.s().u1, R * (1.5 * kPi - 2.0 * std::acos(0.35 / R)), 2e-6);
}

TEST(Rundschnitt, FundamentGanzImSchnittIstFehler9) {
    // 0.6 x 0.6 m footing: every plate corner lies inside the circle of R = 0.476.
    Arbeit a;
    a.w->art = 1;
    a.Platte(0.4f, 0.4f, 0.5f, 0.3f, 0.3f, 0.3f, 0.3f);
    a.Bewehrung(30.0f, 30.0f);
    a.Last(400.0f, 400.0f / 0.36f);
    EXPECT_EQ(a.Pruefen(), -1);
    EXPECT_EQ(a.e.modul, 500);
    EXPECT_EQ(a.e.fehler, 9);
}

// ---- DurchDIN on an interior footing column ----

struct StufenFall {
    const char* name;
    float v, p, bewehrung;
    int ergebnis, fehler, detail;
    double tauR, grenze1, grenze2;
    double schub2, bewehrung2, bewehrung3;  // step 2 shear, step 2 and 3 flexural (0 = cleared)
};

class DurchDINInnen : public ::testing::TestWithParam<StufenFall> {};

TEST_P(DurchDINInnen, Stufen) {
    const StufenFall& c = GetParam();
    Arbeit a;
    a.w->art = 1;
    a.w->schubgrenze = 1;
    a.Platte(0.4f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
    a.Bewehrung(c.bewehrung, c.bewehrung);
    a.Last(c.v, c.p);
    EXPECT_EQ(a.Pruefen(), c.ergebnis);
    EXPECT_EQ(a.e.modul, 500);
    EXPECT_EQ(a.e.fehler, c.fehler);
    EXPECT_EQ(a.e.detail, c.detail);
    const DurchStufe& s1 = *a.w->schnitt1Stufe1;
    const DurchStufe& s2 = *a.w->schnitt1Stufe2;
    const DurchStufe& s3 = *a.w->schnitt1Stufe3;
    EXPECT_NEAR(s1.tauR, c.tauR, 2e-6);
    EXPECT_NEAR(s1.grenze1, c.grenze1, 2e-6);
    EXPECT_NEAR(s1.grenze2, c.grenze2, 2e-6);
    EXPECT_NEAR(s2.schubbewehrung, c.schub2, 1e-3);
    EXPECT_NEAR(s2.bewehrungX, c.bewehrung2, 1e-3);
    EXPECT_NEAR(s2.bewehrungY, c.bewehrung2, 1e-3);
    EXPECT_NEAR(s3.bewehrungX, c.bewehrung3, 1e-3);
    EXPECT_NEAR(s3.bewehrungY, c.bewehrung3, 1e-3);
}

// Pressure = V / 4 m2 (2 x 2 m footing); reduced load = V - p x 0.711805.
// mean 30 cm2/m -> mu = 30 / 0.5 x 0.01 = 0.6 %: limit 1 = 1.3 x 1.4 x sqrt(0.6) x 0.35
// = 0.493418, limit 2 = 0.45 x 1.4 x sqrt(0.6) x 1.8 = 0.878393.
INSTANTIATE_TEST_SUITE_P(
    Faelle, DurchDINInnen,
    ::testing::Values(
        // 493.2286 / (2.990796 x 0.5) x 0.001 = 0.329831 <= limit 1
        StufenFall{"ohneSchubbewehrung", 600, 150, 30, 0, 0, 0, 0.329831, 0.493418, 0.878393, 0,
                   0, 0},
        // tau_r = 822.0476 / 1.495398 x 0.001 = 0.549718 between the limits.
        // Step 2: A_s = 0.75 x 822.0476 / (50 / 1.75) = 21.5788 cm2; the required mean
        // 0.5 x (0.549718 / 1.134)^2 x 100 = 11.75 is below 30, so no extra.
        // Step 3: 0.5 x (0.549718 / (1.3 x 1.4 x 0.35))^2 x 100 = 37.2367.
        StufenFall{"mitSchubbewehrung", 1000, 250, 30, 1, 0, 0, 0.549718, 0.493418, 0.878393,
                   21.5788, 30, 37.2367},
        // mean 20 -> mu 0.4 % (< 0.5: detail 1); tau_r = 1233.0714 / 1.495398 x 0.001
        // = 0.824577 above limit 2 = 0.717205. Step 2 raises the mean to
        // 0.5 x (0.824577 / 1.134)^2 x 100 = 26.4367 (mu 0.529 %, admissible);
        // step 3 would need 83.78 (mu 1.68 % > 1.25 %): cleared.
        StufenFall{"biegebewehrungErhoeht", 1500, 375, 20, 1, 0, 1, 0.824577, 0.402874,
                   0.717205, 32.3681, 26.4367, 0},
        // tau_r = 2055.1191 / 1.495398 x 0.001 = 1.374296: step 2 would need
        // mu = (1.374296 / 1.134)^2 = 1.4687 % > 1.25 %.
        StufenFall{"nichtBewehrbar", 2500, 625, 30, -4, 17, 1, 1.374296, 0.493418, 0.878393, 0,
                   0, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DurchDIN, BewehrungsgradUeberMuMaxIstMinus3) {
    // mean 70 -> mu 1.4 % > 25 x 25 / 500 = 1.25 %: step 1 is not made.
    Arbeit a;
    a.w->art = 1;
    a.Platte(0.4f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
    a.Bewehrung(70.0f, 70.0f);
    a.Last(600.0f, 150.0f);
    EXPECT_EQ(a.Pruefen(), -3);
    EXPECT_EQ(a.e.fehler, 11);
    EXPECT_EQ(a.e.detail, 0);
    EXPECT_FLOAT_EQ(a.w->schnitt1Stufe1->tauR, 0.0f);
}

TEST(DurchDIN, BewehrungsgradGrenze1Komma5Prozent) {
    // BSt 220 (index 9): mu_max = 25 x 25 / 220 = 2.84 %, so 1.5 % is the limit;
    // alpha = 1.0: limit 1 at 1.5 % = 1.3 x sqrt(1.5) x 0.35 = 0.557259.
    for (float mittel : {75.0f, 75.5f}) {
        Arbeit a;
        a.stahl = StahlBlock(9);
        a.w->art = 1;
        a.w->schubgrenze = 1;
        a.Platte(0.4f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
        a.Bewehrung(mittel, mittel);
        a.Last(600.0f, 150.0f);
        if (mittel == 75.0f) {
            EXPECT_EQ(a.Pruefen(), 0);
            EXPECT_NEAR(a.w->schnitt1Stufe1->grenze1, 0.557259, 2e-6);
        } else {
            EXPECT_EQ(a.Pruefen(), -3);
            EXPECT_EQ(a.e.fehler, 11);
        }
    }
}

TEST(DurchDIN, AlphaJeStahlsorte) {
    // mean 30, mu 0.6 %: limit 1 = 1.3 x alpha x sqrt(0.6) x 0.35.
    struct Fall {
        int index;
        double grenze1;
    } faelle[] = {{9, 0.352441}, {10, 0.458174}, {11, 0.493418}, {14, 0.493418}};
    for (const Fall& f : faelle) {
        Arbeit a;
        a.stahl = StahlBlock(f.index);
        a.w->art = 1;
        a.w->schubgrenze = 1;
        a.Platte(0.4f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
        a.Bewehrung(30.0f, 30.0f);
        a.Last(600.0f, 150.0f);
        a.Pruefen();
        EXPECT_NEAR(a.w->schnitt1Stufe1->grenze1, f.grenze1, 2e-6) << "steel " << f.index;
    }
}

TEST(DurchDIN, Tau012OhneWahlschalter) {
    // Selector 0: limit 1 with tau012 = 0.50: 1.3 x 1.4 x sqrt(0.6) x 0.5 = 0.704883.
    Arbeit a;
    a.w->art = 1;
    a.Platte(0.4f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
    a.Bewehrung(30.0f, 30.0f);
    a.Last(1000.0f, 250.0f);
    EXPECT_EQ(a.Pruefen(), 0);
    EXPECT_NEAR(a.w->schnitt1Stufe1->grenze1, 0.704883, 2e-6);
}

TEST(DurchDIN, RandUndEckstuetze) {
    // Edge: face at the low x edge: factor 0.6, beta 1.4. R = 0.476 crosses the
    // edge 0.2 from the axis: acos(0.2 / 0.476) = 1.137137, arc inside
    // 0.476 x (2 pi - 2.274274) = 1.908246 > 0.6 x 2.990796, so u_eff = 1.794478.
    // Pressure only on the circle's area over the footing: cap R^2 x 1.137137 -
    // 0.2 x sqrt(R^2 - 0.04) = 0.171259, area 0.711805 - 0.171259 = 0.540546;
    // tau_r = 1.4 x (600 - 150 x 0.540546) / (1.794478 x 0.5) x 0.001 = 0.809690.
    // Corner: factor 0.3, u_eff = 0.897239 (the arc inside is 1.160540). The
    // corner (-0.2, -0.2) lies in the circle, so the two caps share the piece
    // R^2 / 2 (acos(0.2 / R) - asin(0.2 / R)) - 0.2 (0.431944 - 0.2) = 0.033307:
    // area 0.711805 - 2 x 0.171259 + 0.033307 = 0.402594; V = 300, p = 75:
    // tau_r = 1.4 x (300 - 75 x 0.402594) / (0.897239 x 0.5) x 0.001 = 0.841978.
    struct Fall {
        float x1, x2, y1, y2, v, p;
        float faktor;
        double uWirksam, tauR;
    } faelle[] = {{1.8f, 0.2f, 1.0f, 1.0f, 600.0f, 150.0f, 0.6f, 1.794478, 0.809690},
                  {1.8f, 0.2f, 1.8f, 0.2f, 300.0f, 75.0f, 0.3f, 0.897239, 0.841978}};
    for (const Fall& f : faelle) {
        Arbeit a;
        a.w->art = 1;
        a.w->schubgrenze = 1;
        a.Platte(0.4f, 0.4f, 0.5f, f.x1, f.x2, f.y1, f.y2);
        a.Bewehrung(30.0f, 30.0f);
        a.Last(f.v, f.p);
        EXPECT_EQ(a.Pruefen(), 1);
        EXPECT_FLOAT_EQ(a.w->lagefaktor, f.faktor);
        EXPECT_FLOAT_EQ(a.w->lastfaktor, 1.4f);
        EXPECT_NEAR(a.s().uWirksam1, f.uWirksam, 2e-6);
        EXPECT_NEAR(a.w->schnitt1Stufe1->tauR, f.tauR, 2e-6);
    }
}

// ---- pedestal: second section ----

TEST(DurchDIN, KurzerSockelNurZweiterSchnitt) {
    // Thickening 0.5 m beyond the faces, 0.3 m high, on h = 0.5: radius
    // (1.13 x 1.4 - 0.452) / 2 = 0.565 <= 1.5 x 0.8, so section 1 is void and
    // d_r2 = 1.13 x sqrt(1.0 x 1.0) + 0.5 = 1.63 (t_h <= radius).
    // V = 1000, p = 1000 / 16: reduced 869.5797; tau_r = 869.5797 / (5.120796 x 0.5)
    // x 0.001 = 0.339627; mean 20 (mu 0.4 %): limit 1 = 0.402874 -> 0.
    Arbeit a(1);
    a.w->art = 1;
    a.w->schubgrenze = 1;
    a.Platte(0.4f, 0.4f, 0.5f, 2.0f, 2.0f, 2.0f, 2.0f);
    a.g().verstaerkungX = 0.5f;
    a.g().verstaerkungY = 0.5f;
    a.g().verstaerkungHoehe = 0.3f;
    a.Bewehrung(20.0f, 20.0f);
    a.Last(1000.0f, 62.5f);
    EXPECT_EQ(a.Pruefen(), 0);
    EXPECT_NEAR(a.s().verstaerkungsRadius, 0.565, 1e-6);
    EXPECT_FLOAT_EQ(a.s().dR1, 0.0f);
    EXPECT_NEAR(a.s().dR2, 1.63, 1e-6);
    EXPECT_NEAR(a.l().lastReduziert2, 869.5797, 1e-3);
    EXPECT_NEAR(a.w->schnitt2Stufe1->tauR, 0.339627, 2e-6);
    EXPECT_FLOAT_EQ(a.w->schnitt1Stufe1->tauR, 0.0f);

    // The same with mean 10 needs shear reinforcement; a load of 4000 kN is beyond
    // any admissible reinforcement, reported for section 2.
    a.Bewehrung(10.0f, 10.0f);
    EXPECT_EQ(a.Pruefen(), 1);
    a.Bewehrung(30.0f, 30.0f);
    a.Last(4000.0f, 250.0f);
    EXPECT_EQ(a.Pruefen(), -4);
    EXPECT_EQ(a.e.fehler, 17);
    EXPECT_EQ(a.e.detail, 2);

    // Only section 2 checked: a ratio failure there is error 12.
    a.Bewehrung(70.0f, 70.0f);
    EXPECT_EQ(a.Pruefen(), -3);
    EXPECT_EQ(a.e.fehler, 12);
}

TEST(DurchDIN, ZweiSchnitteGroessterErgebnis) {
    // Thickening 1.2 m beyond the faces: radius (1.13 x 2.8 - 0.452) / 2 = 1.356
    // > 1.2: d_r1 = 0.5 + 0.3 + 0.452 = 1.252 (h_m = 0.8), d_r2 = 2 x 1.356 + 0.952
    // = 3.664. V = 2000 on 6 x 6 m, mean 40: section 1 tau_r = 1931.6047 /
    // (3.933274 x 0.8) x 0.001 = 0.613867 between 0.450427 and 0.801859 (1);
    // section 2 tau_r = 1414.2284 / (11.510795 x 0.5) x 0.001 = 0.245722 <= 0.569750 (0).
    // The result is the larger one, not the last section's.
    Arbeit a(1);
    a.w->art = 1;
    a.w->schubgrenze = 1;
    a.Platte(0.4f, 0.4f, 0.5f, 3.0f, 3.0f, 3.0f, 3.0f);
    a.g().verstaerkungX = 1.2f;
    a.g().verstaerkungY = 1.2f;
    a.g().verstaerkungHoehe = 0.3f;
    a.Bewehrung(40.0f, 40.0f);
    a.Last(2000.0f, 2000.0f / 36.0f);
    EXPECT_EQ(a.Pruefen(), 1);
    EXPECT_NEAR(a.g().dickeWirksam, 0.8, 1e-6);
    EXPECT_NEAR(a.s().dR1, 1.252, 1e-6);
    EXPECT_NEAR(a.s().dR2, 3.664, 1e-5);
    EXPECT_NEAR(a.w->schnitt1Stufe1->tauR, 0.613867, 2e-6);
    EXPECT_NEAR(a.w->schnitt2Stufe1->tauR, 0.245722, 2e-6);
    EXPECT_EQ(a.e.fehler, 0);

    // Ratio failures in both sections (mean 110: 1.375 % at h_m = 0.8, 2.2 % at
    // h = 0.5): 11, then 13.
    a.Bewehrung(110.0f, 110.0f);
    EXPECT_EQ(a.Pruefen(), -3);
    EXPECT_EQ(a.e.fehler, 13);
}

TEST(DurchDIN, GeneigteVerstaerkung) {
    // Sloped thickening, wx = wy = 1.2, t_h = 0.3, T = 0.8:
    // v1 = (1 - 0.15 / sqrt(2.88)) x 0.8 = 0.729289, v2 = (1 - 0.15 / 1.2) x 0.8 = 0.7.
    Arbeit a(1);
    a.w->art = 1;
    a.Platte(0.4f, 0.4f, 0.5f, 3.0f, 3.0f, 3.0f, 3.0f);
    a.g().verstaerkungsArt = 1;
    a.g().verstaerkungX = 1.2f;
    a.g().verstaerkungY = 1.2f;
    a.g().verstaerkungHoehe = 0.3f;
    ASSERT_EQ(RundschnittBilden(*a.w, a.e), 0);
    EXPECT_NEAR(a.g().dickeWirksam, 0.7, 1e-6);
}

// ---- step 2 ----

TEST(SchubbewehrungStufe, QuerschnittInCm2) {
    // 0.75 x 1000 kN / (beta_S / 1.75) with beta_S in kN/cm2:
    // BSt 500: 750 / 28.5714 = 26.25 cm2; BSt 420: 750 / 24 = 31.25 cm2.
    for (auto [index, erwartet] : {std::pair{11, 26.25}, std::pair{10, 31.25}}) {
        Arbeit a;
        a.stahl = StahlBlock(index);
        a.l().lastReduziert1 = 1000.0f;
        SchubbewehrungStufe(*a.w, 1);
        EXPECT_NEAR(a.w->schnitt1Stufe2->schubbewehrung, erwartet, 1e-4);
    }
}

// ---- records and failures ----

TEST(DurchDIN, FehlendeOderUnbrauchbareSaetze) {
    KernErgebnis e{};
    EXPECT_EQ(DurchDIN(nullptr, &e), -1);
    EXPECT_EQ(e.modul, 500);
    EXPECT_EQ(e.fehler, 1);

    Arbeit ohneBeton;
    ohneBeton.w->beton = nullptr;
    EXPECT_EQ(ohneBeton.Pruefen(), -1);
    EXPECT_EQ(ohneBeton.e.fehler, 1);

    // B10 carries no shear limits.
    Arbeit b10;
    b10.beton = BetonBlock(1);
    b10.Platte(0.4f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
    b10.Bewehrung(30.0f, 30.0f);
    b10.Last(600.0f, 150.0f);
    EXPECT_EQ(b10.Pruefen(), -1);
    EXPECT_EQ(b10.e.fehler, 1);

    // Second section asked for, but no records for it.
    Arbeit ohneZweiten;
    ohneZweiten.w->zweiterSchnitt = 1;
    EXPECT_EQ(ohneZweiten.Pruefen(), -1);
    EXPECT_EQ(ohneZweiten.e.fehler, 1);
}

// Sizes, distances, loads and reinforcement that cannot describe a plate are
// refused before any section is formed (error 1); a thickness that is a
// number but not positive can carry nothing (-4, error 17). No stress is left.
TEST(DurchDIN, EingabenOhnePlatteWerdenAbgewiesen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Fall {
        const char* name;
        float DurchGeometrie::*geo;
        float DurchLasten::*last;
        std::vector<float> werte;
    };
    const Fall faelle[] = {
        // a width in x of 0 is a round column
        {"stuetzeX", &DurchGeometrie::stuetzeX, nullptr, {-0.4f, nan, inf}},
        {"stuetzeY", &DurchGeometrie::stuetzeY, nullptr, {0.0f, -0.4f, nan, inf}},
        {"dicke", &DurchGeometrie::dicke, nullptr, {nan, inf}},
        {"randX1", &DurchGeometrie::randX1, nullptr, {-1.0f, nan, inf}},
        {"randY2", &DurchGeometrie::randY2, nullptr, {-1.0f, nan, inf}},
        {"last", nullptr, &DurchLasten::stuetzenlast, {nan, inf, -inf}},
        {"pressung", nullptr, &DurchLasten::pressung, {nan, inf}},
    };
    for (const Fall& f : faelle) {
        for (float wert : f.werte) {
            SCOPED_TRACE(testing::Message() << f.name << " = " << wert);
            Arbeit a;
            a.w->art = 1;
            a.Platte(0.4f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
            a.Bewehrung(30.0f, 30.0f);
            a.Last(600.0f, 150.0f);
            if (f.geo) a.g().*f.geo = wert;
            if (f.last) a.l().*f.last = wert;
            EXPECT_EQ(a.Pruefen(), -1);
            EXPECT_EQ(a.e.fehler, 1);
            EXPECT_FLOAT_EQ(a.s().u1, 0.0f);
            EXPECT_FLOAT_EQ(a.w->schnitt1Stufe1->tauR, 0.0f);
        }
    }
    for (float bewehrung : {-1.0f, nan}) {
        Arbeit a;
        a.Platte(0.4f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f);
        a.Bewehrung(bewehrung, 30.0f);
        a.Last(600.0f, 150.0f);
        EXPECT_EQ(a.Pruefen(), -1);
        EXPECT_EQ(a.e.fehler, 1);
    }
    // 0.4 m below zero: the circle's radius (-0.4 + 0.452) / 2 is positive but
    // meaningless; -2.0 m gave a negative perimeter, reported as error 9.
    for (float dicke : {0.0f, -0.4f, -2.0f}) {
        SCOPED_TRACE(dicke);
        Arbeit a;
        a.w->art = 1;
        a.Platte(0.4f, 0.4f, dicke, 1.0f, 1.0f, 1.0f, 1.0f);
        a.Bewehrung(30.0f, 30.0f);
        a.Last(600.0f, 150.0f);
        EXPECT_EQ(a.Pruefen(), -4);
        EXPECT_EQ(a.e.fehler, 17);
        EXPECT_EQ(a.e.detail, 1);
        EXPECT_FLOAT_EQ(a.s().u1, 0.0f);
    }
}

TEST(DurchDIN, KeineWirksameDickeIstNichtBewehrbar) {
    Arbeit a;
    a.w->art = 1;
    a.Platte(0.4f, 0.4f, -0.05f, 1.0f, 1.0f, 1.0f, 1.0f);
    a.Bewehrung(30.0f, 30.0f);
    a.Last(600.0f, 150.0f);
    EXPECT_EQ(a.Pruefen(), -4);
    EXPECT_EQ(a.e.fehler, 17);
    EXPECT_EQ(a.e.detail, 1);
}

TEST(DurchAllocDIN, SaetzeNachWunsch) {
    ZaehlAllocator z;
    for (int zweiter : {0, 1}) {
        for (int oeffnungen : {0, 1}) {
            DurchArbeit* w = nullptr;
            KernErgebnis e{};
            ASSERT_EQ(DurchAllocDIN(&w, zweiter, oeffnungen, &e), 0);
            EXPECT_EQ(e.modul, 500);
            ASSERT_NE(w, nullptr);
            EXPECT_NE(w->geometrie, nullptr);
            EXPECT_NE(w->schnitt1Stufe3, nullptr);
            EXPECT_EQ(w->schnitt2Stufe1 != nullptr, zweiter == 1);
            EXPECT_EQ(w->oeffnungsDaten != nullptr, oeffnungen == 1);
            EXPECT_EQ(w->zweiterSchnitt, zweiter);
            EXPECT_EQ(w->oeffnungen, oeffnungen);
            // zero-filled although the allocator hands out dirty memory
            EXPECT_EQ(w->art, 0);
            EXPECT_FLOAT_EQ(w->geometrie->dicke, 0.0f);
            EXPECT_EQ(w->beton, nullptr);
            EXPECT_EQ(DurchFreeDIN(w), 0);
        }
    }
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

TEST(DurchAllocDIN, JedeFehlgeschlageneAnforderung) {
    // 1 work record + geometry, section, loads, 3 steps + 3 steps + openings = 11.
    for (int n = 1; n <= 11; ++n) {
        ZaehlAllocator z(n);
        DurchArbeit* w = reinterpret_cast<DurchArbeit*>(0x1);
        KernErgebnis e{};
        EXPECT_EQ(DurchAllocDIN(&w, 1, 1, &e), -2) << "request " << n;
        EXPECT_EQ(e.modul, 500);
        EXPECT_EQ(e.fehler, 10);
        EXPECT_EQ(w, reinterpret_cast<DurchArbeit*>(0x1)) << "the cell is left alone";
        EXPECT_EQ(ZaehlAllocator::offen(), 0) << "request " << n;
    }
    ZaehlAllocator z(12);
    DurchArbeit* w = nullptr;
    KernErgebnis e{};
    EXPECT_EQ(DurchAllocDIN(&w, 1, 1, &e), 0);
    EXPECT_EQ(ZaehlAllocator::anfragen(), 11);
    DurchFreeDIN(w);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

}  // namespace
}  // namespace orv::kernel::test
