// Shear rails: first limit, critical perimeter by column position, the rail design of
// DehaDIN and the six-type run of DehaAlleDIN. Concrete B25 (tau011 0.35, tau012
// 0.50, tau02 1.80 MN/m2), BSt 500 (alpha 1.4, mu_max = 25 x 25 / 500 = 1.25 %)
// unless a case says otherwise. Values worked from the design rules by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "footing/kernel/shear_rails.h"
#include "punching_fixture.h"

namespace orv::kernel::test {
namespace {

constexpr double kPi = std::numbers::pi;

struct Satz {
    DurchBeton beton = BetonBlock(3);
    DurchStahl stahl = StahlBlock(11);
    DehaDaten r{};
    KernErgebnis e{};

    // Interior 0.4 x 0.4 m column, d = 0.3 m, 12 cm2/m both ways, rail type 14.
    Satz() {
        r.typ = 14;
        r.stuetzeX = 0.4f;
        r.stuetzeY = 0.4f;
        r.d = 0.3f;
        r.bewehrungX = 12.0f;
        r.bewehrungY = 12.0f;
        r.schubgrenze = 1;
        Raender(2.0f, 2.0f, 2.0f, 2.0f);
        r.beton = &beton;
        r.stahl = &stahl;
    }
    void Raender(float x1, float x2, float y1, float y2) {
        r.randX1 = x1;
        r.randX2 = x2;
        r.randY1 = y1;
        r.randY2 = y2;
    }
    int Rechnen() { return DehaDIN(&r, &e); }
};

// ---- first limit ----

TEST(DehaGrenze, RatioCapsAlphaAndSelector) {
    struct Fall {
        const char* name;
        int stahl;
        float bewehrung;
        int32_t schubgrenze;
        double grenze;
    } faelle[] = {
        // mu = 12 / 0.3 x 0.01 = 0.4 %: 0.35 sqrt(0.4) 1.4 1.3
        {"unterGrenze", 11, 12.0f, 1, 0.402874174},
        // mu = 2.0 %, capped at 25 x 25 / 500 = 1.25 %
        {"betonGrenze", 11, 60.0f, 1, 0.35 * std::sqrt(1.25) * 1.4 * 1.3},
        // BSt 220: 25 x 25 / 220 = 2.84 %, so the 1.5 % cap holds; alpha 1.0
        {"hoechstens1_5", 9, 60.0f, 1, 0.35 * std::sqrt(1.5) * 1.0 * 1.3},
        // BSt 420: alpha 1.3
        {"alpha1_3", 10, 12.0f, 1, 0.35 * std::sqrt(0.4) * 1.3 * 1.3},
        // selector 0: tau012 = 0.50
        {"tau012", 11, 12.0f, 0, 0.50 * std::sqrt(0.4) * 1.4 * 1.3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Satz s;
        s.stahl = StahlBlock(f.stahl);
        s.r.bewehrungX = s.r.bewehrungY = f.bewehrung;
        s.r.schubgrenze = f.schubgrenze;
        EXPECT_NEAR(DehaGrenze(s.r), f.grenze, 1e-6);
    }
}

// ---- critical perimeter ----
// Column a = 0.3, b = 0.4 (round: a = 0, diameter 0.4), d = 0.2: c = pi d = 0.628319,
// U = pi (d + b) = 1.884956, K = d / 2 sqrt 2 = 0.0707, 5 d = 1.0.

struct UmfangFall {
    const char* name;
    float a;
    float x1, x2, y1, y2;
    int klasse;
    double u, f, s;
};

class DehaUmfangTest : public ::testing::TestWithParam<UmfangFall> {};

TEST_P(DehaUmfangTest, PerimeterFractionAndStraightLength) {
    const UmfangFall& c = GetParam();
    Satz s;
    s.r.stuetzeX = c.a;
    s.r.stuetzeY = 0.4f;
    s.r.d = 0.2f;
    s.Raender(c.x1, c.x2, c.y1, c.y2);
    EXPECT_EQ(DehaLage(s.r).klasse, c.klasse);
    double f = -1.0, str = -1.0;
    ASSERT_EQ(DehaUmfang(s.r, f, str, s.e), 0);
    EXPECT_NEAR(s.r.u, c.u, 1e-6);
    EXPECT_DOUBLE_EQ(f, c.f);
    EXPECT_NEAR(str, c.s, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Lagen, DehaUmfangTest,
    ::testing::Values(
        // 2 (a + b) + c
        UmfangFall{"innen", 0.3f, 2, 2, 2, 2, kStuetzeInnen, 2.028319, 1.0, 0.0},
        UmfangFall{"innenRund", 0.0f, 2, 2, 2, 2, kStuetzeInnen, 1.884956, 1.0, 0.0},
        // x face on the edge: legs a off the edge, side b along it: 2a + c/2 + b, s = a
        UmfangFall{"randX", 0.3f, 0.15f, 3, 3, 3, kStuetzeRand, 1.314159, 0.5, 0.3},
        // y face on the edge: 2b + c/2 + a, s = b
        UmfangFall{"randY", 0.3f, 3, 3, 0.2f, 3, kStuetzeRand, 1.414159, 0.5, 0.4},
        // c/4 + a + b, s = (a + b) / 2
        UmfangFall{"ecke", 0.3f, 0.15f, 3, 0.2f, 3, kStuetzeEcke, 0.857080, 0.25, 0.35},
        // a round column touches the edge with its axis a radius away: U/2 + b
        UmfangFall{"randRund", 0.0f, 0.2f, 3, 3, 3, kStuetzeRand, 1.342478, 0.5, 0.4},
        UmfangFall{"eckeRund", 0.0f, 3, 0.2f, 0.2f, 3, kStuetzeEcke, 0.871239, 0.25, 0.4},
        // A = 0.05 <= K, B = 2.8 > 5d: c/2 + 2 (A + a) + b; half circle, s = 2A + a
        UmfangFall{"naheX", 0.3f, 0.2f, 3, 3, 3, kStuetzeSonst, 1.414159, 0.5, 0.4},
        // A = 2.85 > 5d, K < B = 0.3 <= 5d: 2b + 0.75c + a; s = 2B + b
        UmfangFall{"naheY", 0.3f, 3, 3, 0.5f, 3, kStuetzeSonst, 1.571239, 0.5, 1.0},
        // K < A = 0.25 <= 5d, B = 0.05 <= K: 0.375c + B + b + a; s = (a+b)/2 + B + A
        UmfangFall{"naheBeide", 0.3f, 0.4f, 3, 0.25f, 3, kStuetzeSonst, 0.985619, 0.25, 0.65},
        // not interior (1.5 / 4 < 0.5) but both faces beyond 5d: the full section
        UmfangFall{"fern", 0.3f, 1.5f, 4, 1.5f, 1.5f, kStuetzeSonst, 2.028319, 1.0, 0.0},
        // round, A = 0.05 <= K, B > 5d: 2A + U/2 + b; s = 2A + b
        UmfangFall{"naheXRund", 0.0f, 0.25f, 3, 3, 3, kStuetzeSonst, 1.442478, 0.5, 0.5}),
    [](const auto& i) { return std::string(i.param.name); });

// Moving a column a hair off the edge must not change its section: the edge rules
// and the near-edge rules have to agree where they meet, in x as in y.
TEST(DehaUmfang, EdgeAndNearEdgeRulesMeet) {
    struct Fall {
        const char* name;
        float a;
        float amRand[4];
        float daneben[4];
    } faelle[] = {
        {"x", 0.3f, {0.15f, 3, 3, 3}, {0.1501f, 3, 3, 3}},
        {"y", 0.3f, {3, 3, 0.2f, 3}, {3, 3, 0.2001f, 3}},
        {"xRund", 0.0f, {0.2f, 3, 3, 3}, {0.2001f, 3, 3, 3}},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        double f[2], s[2], u[2];
        for (int i = 0; i < 2; ++i) {
            const float* rd = i == 0 ? c.amRand : c.daneben;
            Satz st;
            st.r.stuetzeX = c.a;
            st.r.d = 0.2f;
            st.Raender(rd[0], rd[1], rd[2], rd[3]);
            ASSERT_EQ(DehaUmfang(st.r, f[i], s[i], st.e), 0);
            u[i] = st.r.u;
        }
        EXPECT_NEAR(u[1], u[0], 0.001);
        EXPECT_NEAR(s[1], s[0], 0.001);
        EXPECT_DOUBLE_EQ(f[1], f[0]);
    }
}

TEST(DehaUmfang, SideRatioAndDeduction) {
    Satz s;
    double f, str;
    s.r.stuetzeX = 0.3f;
    s.r.stuetzeY = 0.7f;
    EXPECT_EQ(DehaUmfang(s.r, f, str, s.e), -1);
    EXPECT_EQ(s.e.fehler, kDehaSeiten);

    s.e = {};
    s.r.stuetzeX = 0.35f;
    ASSERT_EQ(DehaUmfang(s.r, f, str, s.e), 0);
    // 2 (0.35 + 0.7) + 0.3 pi
    EXPECT_NEAR(s.r.u, 2.1 + 0.3 * kPi, 1e-6);

    s.r.abzug = 0.25f;
    ASSERT_EQ(DehaUmfang(s.r, f, str, s.e), 0);
    EXPECT_NEAR(s.r.u, 2.1 + 0.3 * kPi - 0.25, 1e-6);
}

// ---- rail design ----

TEST(DehaDIN, InteriorColumn) {
    // u = 1.6 + 0.3 pi = 2.542478; tau = 600 / (u 0.3) / 1000 = 0.786634.
    // Limit 0.402874; required length 600 / (0.402874 x 0.3) / 1000 = 4.964329;
    // D = 4.964329 / pi - 0.3 = 1.280195; L = (D - 0.4) / 2 = 0.440098, between d and 2d.
    // Type 14 (22.5 kN): n = 26.67, 26 elements, half 14 -> 28; outer trunc(13.33 + 1) = 14.
    Satz s;
    s.r.last = -600.0f;
    ASSERT_EQ(s.Rechnen(), 0);
    EXPECT_EQ(s.e.modul, KERN_MODUL_DEHA);
    EXPECT_EQ(s.e.fehler, 0);
    EXPECT_NEAR(s.r.u, 2.542478, 1e-5);
    EXPECT_NEAR(s.r.tau, 0.786634, 1e-5);
    EXPECT_NEAR(s.r.dAussen, 1.280195, 1e-5);
    EXPECT_NEAR(s.r.laenge, 0.440098, 1e-5);
    EXPECT_EQ(s.r.elemente, 28u);
    EXPECT_EQ(s.r.haelfte, 14u);
    EXPECT_EQ(s.r.elementeAussen, 14u);
    EXPECT_NEAR(s.r.uAussen, 4.964329, 1e-5);
    EXPECT_NEAR(s.r.abstandErster, 0.204, 1e-6);
    EXPECT_NEAR(s.r.abstand, 0.51, 1e-6);
    EXPECT_FLOAT_EQ(s.r.tragfaehigkeit, 22.5f);
    EXPECT_EQ(s.r.mass1, 28);
    EXPECT_EQ(s.r.mass2, 10);
    EXPECT_EQ(s.r.mass3, 35);
}

TEST(DehaDIN, EdgeColumn) {
    // Face on the low x edge: u = 0.8 + 0.15 pi + 0.4 = 1.671239, beta 1.4,
    // tau = 1.4 x 300 / (u 0.3) / 1000 = 0.837702. Half circle (f = 0.5), s = 0.4:
    // D = ((2.482165 - 0.4) / 0.5) / pi - 0.3 = 1.025547, L = 0.312774.
    // Type 18 (37.5 kN): n = 8, half 5 -> 10 elements; outer trunc(4 + 1) = 5.
    Satz s;
    s.r.typ = 18;
    s.Raender(0.2f, 3.0f, 3.0f, 3.0f);
    s.r.last = 300.0f;
    ASSERT_EQ(s.Rechnen(), 0);
    EXPECT_NEAR(s.r.u, 1.671239, 1e-5);
    EXPECT_NEAR(s.r.tau, 0.837702, 1e-5);
    EXPECT_NEAR(s.r.dAussen, 1.025547, 1e-5);
    EXPECT_NEAR(s.r.laenge, 0.312774, 1e-5);
    EXPECT_EQ(s.r.elemente, 10u);
    EXPECT_EQ(s.r.haelfte, 5u);
    EXPECT_EQ(s.r.elementeAussen, 5u);
    // pi x max(2.482165 / pi, D + d)
    EXPECT_NEAR(s.r.uAussen, 4.164329, 1e-5);
}

TEST(DehaDIN, ShortRailHasNoOuterElements) {
    // 60.95 kN on type 10 (11.5 kN): n = 5.3 -> 5 elements, half 3 -> 6.
    // D = 0.504293 / pi - 0.3 < 0, so L = d and D = d + d_st = 0.3 + 0.452.
    Satz s;
    s.r.typ = 10;
    s.r.last = 60.95f;
    ASSERT_EQ(s.Rechnen(), 0);
    EXPECT_FLOAT_EQ(s.r.laenge, 0.3f);
    EXPECT_NEAR(s.r.dAussen, 0.752, 1e-6);
    EXPECT_EQ(s.r.elemente, 6u);
    EXPECT_EQ(s.r.haelfte, 3u);
    EXPECT_EQ(s.r.elementeAussen, 0u);
    EXPECT_NEAR(s.r.uAussen, kPi * 1.052, 1e-5);
}

TEST(DehaDIN, Errors) {
    struct Fall {
        const char* name;
        void (*setzen)(Satz&);
        int32_t fehler;
    } faelle[] = {
        // L = (9.928658 / pi - 0.3 - 0.4) / 2 = 1.23 > 0.75
        {"zuLang", [](Satz& s) { s.r.last = 1200.0f; }, kDehaZuLang},
        {"typ16", [](Satz& s) { s.r.typ = 16; s.r.last = 600.0f; }, kDehaTypUnbekannt},
        // tau = 1400 / (2.542478 x 0.3) / 1000 = 1.835 > 1.8
        {"schub", [](Satz& s) { s.r.last = 1400.0f; }, kDehaSchubZuHoch},
        {"keinUmfang", [](Satz& s) { s.r.last = 100.0f; s.r.abzug = 3.0f; }, kDehaSchubZuHoch},
        // 1.0 x 1.0 m, d = 0.1: u = 4.314159 but pi (0.1 + 1.13 + 0.1) = 4.178318
        {"aussenKlein",
         [](Satz& s) {
             s.r.stuetzeX = s.r.stuetzeY = 1.0f;
             s.r.d = 0.1f;
             s.r.last = 10.0f;
         },
         kDehaAussenZuKlein},
        {"seiten", [](Satz& s) { s.r.stuetzeX = 0.3f; s.r.stuetzeY = 0.7f; s.r.last = 100.0f; },
         kDehaSeiten},
        // f - angle / 360: 1 - 1 = 0
        {"winkelVoll", [](Satz& s) { s.r.last = 600.0f; s.r.sektorwinkel = 360.0f; }, kDehaWinkel},
        // edge column: 0.5 - 200 / 360 < 0
        {"winkelRand",
         [](Satz& s) {
             s.Raender(0.2f, 3.0f, 3.0f, 3.0f);
             s.r.last = 300.0f;
             s.r.sektorwinkel = 200.0f;
         },
         kDehaWinkel},
        {"ohneBeton", [](Satz& s) { s.r.beton = nullptr; }, kDehaSatz},
        {"ohneHoehe", [](Satz& s) { s.r.d = 0.0f; }, kDehaSatz},
        {"ohneBewehrung", [](Satz& s) { s.r.bewehrungX = s.r.bewehrungY = 0.0f; }, kDehaSatz},
        // the column would reach beyond the plate edge
        {"ausserhalb", [](Satz& s) { s.Raender(0.1f, 3.0f, 3.0f, 3.0f); }, kDehaSatz},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Satz s;
        f.setzen(s);
        EXPECT_EQ(s.Rechnen(), -1);
        EXPECT_EQ(s.e.modul, KERN_MODUL_DEHA);
        EXPECT_EQ(s.e.fehler, f.fehler);
        EXPECT_EQ(s.e.detail, 0);
    }
}

// ---- all six types ----

TEST(DehaAlleDIN, SixCopiesEachDesignedForItsType) {
    ZaehlAllocator zaehler;
    Satz s;
    s.r.last = 600.0f;
    s.r.typRest = 7;
    s.r.wort17 = 99;
    const DehaDaten vorher = s.r;
    DehaDaten** feld = DehaAlleDIN(&s.r, &s.e);
    ASSERT_NE(feld, nullptr);
    EXPECT_EQ(s.e.modul, KERN_MODUL_DEHA);
    EXPECT_EQ(s.e.fehler, 0);
    EXPECT_EQ(std::memcmp(&s.r, &vorher, sizeof vorher), 0);

    const int16_t typen[6] = {10, 12, 14, 18, 20, 24};
    // 600 kN over 11.5, 16.5, 22.5, 37.5, 46.5, 67 kN: n = 52.2, 36.4, 26.7, 16, 12.9,
    // 9.0; elements twice trunc(trunc(n) / 2 + 1); L = 0.44 puts trunc(n / 2 + 1) outside.
    const uint32_t elemente[6] = {54, 38, 28, 18, 14, 10};
    const uint32_t aussen[6] = {27, 19, 14, 9, 7, 5};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const DehaDaten& k = *feld[i];
        EXPECT_EQ(k.typ, typen[i]);
        EXPECT_EQ(k.typRest, 7);
        EXPECT_EQ(k.wort17, 99);
        EXPECT_EQ(k.beton, &s.beton);
        EXPECT_EQ(k.elemente, elemente[i]);
        EXPECT_EQ(k.elementeAussen, aussen[i]);
        EXPECT_NEAR(k.laenge, 0.440098, 1e-5);

        Satz einzeln;
        einzeln.r = k;
        einzeln.r.beton = &einzeln.beton;
        einzeln.r.stahl = &einzeln.stahl;
        ASSERT_EQ(einzeln.Rechnen(), 0);
        EXPECT_FLOAT_EQ(einzeln.r.tragfaehigkeit, k.tragfaehigkeit);
        EXPECT_EQ(einzeln.r.elemente, k.elemente);
        KernFree(feld[i]);
    }
    KernFree(feld);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

TEST(DehaAlleDIN, FailingRunFreesEverything) {
    ZaehlAllocator zaehler;
    Satz s;
    s.r.last = 1400.0f;  // tau above tau02 for every type
    EXPECT_EQ(DehaAlleDIN(&s.r, &s.e), nullptr);
    EXPECT_EQ(s.e.modul, KERN_MODUL_DEHA);
    EXPECT_EQ(s.e.fehler, kDehaSchubZuHoch);
    // the array and the type-24 copy
    EXPECT_EQ(ZaehlAllocator::anfragen(), 2);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

TEST(DehaAlleDIN, NoMemory) {
    // Request 1 is the array, 2 the type-24 copy, 3 the type-20 copy, 7 the type-10 copy.
    for (int versagen : {1, 2, 3, 7}) {
        SCOPED_TRACE(versagen);
        ZaehlAllocator zaehler(versagen);
        Satz s;
        s.r.last = 600.0f;
        EXPECT_EQ(DehaAlleDIN(&s.r, &s.e), nullptr);
        EXPECT_EQ(s.e.modul, KERN_MODUL_DEHA);
        EXPECT_EQ(s.e.fehler, kDehaSpeicher);
        EXPECT_EQ(ZaehlAllocator::offen(), 0);
    }
}

}  // namespace
}  // namespace orv::kernel::test
