#include "footing/kernel/bridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "footing/kernel/materials.h"
#include "footing/kernel/vorbcode.h"
#include "punching_fixture.h"

using namespace orv::kernel;
using orv::kernel::test::ZaehlAllocator;

namespace {

constexpr float kEps = 1e-4f;

// The footing the cases below vary: type 1, a 0.40 x 0.40 m column, B 25,
// BSt 500, one permanent load case of 500 kN, an allowable soil pressure of
// 250 kN/m2 given directly, the base 0.8 m below ground level.
Berechnungswerte Grundwerte() {
    Berechnungswerte BV{};
    BV[1] = 25.0f;
    BV[2] = 4.0f;
    BV[5] = 1.0f;
    BV[8] = 1.0f;
    BV[9] = 0.4f;
    BV[39] = 0.4f;
    BV[10] = 500.0f;
    BV[44] = 1.0f;
    BV[37] = 250.0f;
    BV[38] = -1.4f;
    BV[114] = 0.8f;
    return BV;
}

// The DIN 1054 tables for soil code `code`, ground water 5 m below ground.
void Tabellen(Berechnungswerte& BV, float code) {
    BV[50] = 1.0f;
    BV[110] = code;
    BV[111] = 1.0f;
    BV[112] = 1.0f;
    BV[113] = 0.0f;
    BV[115] = 0.0f;
    BV[116] = 5.0f;
}

int32_t Rechne(Berechnungswerte& BV) {
    int32_t code = -1;
    EXPECT_EQ(VorbemessungDIN(BV, code), 0);
    return code;
}

struct Erwartet {
    float bx, by, ax, ay, d, g;
};

void ErwarteFundament(const Berechnungswerte& BV, const Erwartet& f) {
    EXPECT_NEAR(BV[28], f.bx, kEps);
    EXPECT_NEAR(BV[27], f.by, kEps);
    EXPECT_NEAR(BV[30], f.ax, kEps);
    EXPECT_NEAR(BV[31], f.ay, kEps);
    EXPECT_NEAR(BV[32], f.bx - f.ax, kEps);
    EXPECT_NEAR(BV[29], f.by - f.ay, kEps);
    EXPECT_NEAR(BV[33], f.d, kEps);
    EXPECT_NEAR(BV[69], f.d, kEps);
    EXPECT_NEAR(BV[96], f.g, 1e-3);
    EXPECT_EQ(BV[97], 0.0f);
}

// A failure leaves every value as it was and names itself in the message list.
void ErwarteFehler(Berechnungswerte BV, int32_t erwartet) {
    const Berechnungswerte vorher = BV;
    EXPECT_EQ(Rechne(BV), erwartet);
    EXPECT_TRUE(BV == vorher);
    EXPECT_NE(VorbcodeText(erwartet), nullptr) << erwartet;
}

// Hand calculation shared by the cases: a 0.40 m column, 500 kN. Punching with
// the proposal's 15 (h - 0.02) cm2/m (mu = 0.15 %), tau012 = 0.5 MN/m2 of B 25:
// limit 1.3 x alpha x 0.3873 x 0.5 = 0.35244 for BSt 500 (alpha 1.4), 0.32727
// for BSt 420 (1.3), 0.25174 for BSt 220 (1.0). On a 1.5 m square
// (p = 222.2 kN/m2): tau = 0.3818 at h = 0.40, 0.3057 at 0.45, 0.2479 at 0.50.

// Pass 1 from 0.6 x 0.6 x 0.1 (G = 0.9): A = 500.9 / 250, sqrt -> 1.5 m, the
// column centred; h = 0.45. Pass 2 with G = 25.3125 changes nothing; the check
// finds (500 + 25.3125) / 2.25 = 233.5 <= 250.
TEST(VorbemessungDIN, CentricFootingWithAGivenSoilPressure) {
    Berechnungswerte BV = Grundwerte();
    ASSERT_EQ(Rechne(BV), 0);
    ErwarteFundament(BV, {1.5f, 1.5f, 0.75f, 0.75f, 0.45f, 25.3125f});
    EXPECT_EQ(BV[3], 17.5f);
    EXPECT_EQ(BV[4], 500.0f);
    for (long i : {55, 56, 57, 58, 59, 60, 98, 99}) EXPECT_EQ(BV[i], 0.0f) << i;
}

// My = -100 kNm (BV(18) = 100): xR = 100 / 500.9 = 0.1996, axis
// 0.70775 - 0.1996 -> 0.55. Pass 2: G = 25.3125 at 0.2 gives xR = 105.06 /
// 525.31 = 0.2 exactly, the axis stays. Beta 1 + 0.4 x (0.5 - 0.4) / 0.6:
// tau = 1.0667 x 0.3057 = 0.3261 still passes at 0.45.
TEST(VorbemessungDIN, OneAxisEccentricFootingIsCentredUnderTheResultant) {
    Berechnungswerte BV = Grundwerte();
    BV[6] = 1.0f;
    BV[18] = 100.0f;
    ASSERT_EQ(Rechne(BV), 0);
    ErwarteFundament(BV, {1.5f, 1.5f, 0.55f, 0.75f, 0.45f, 25.3125f});
}

// Mx = 80 kNm in addition: pass 1 yR = 80 / 500.9 -> ay = 0.55, pass 2
// yR = (5.0625 + 80) / 525.31 = 0.1619 -> ay = 0.60. Still moving, but with a
// directly given pressure the iteration stops after its second pass.
TEST(VorbemessungDIN, TwoAxisEccentricFootingStopsAfterTheSecondPass) {
    Berechnungswerte BV = Grundwerte();
    BV[7] = 1.0f;
    BV[18] = 100.0f;
    BV[22] = 80.0f;
    ASSERT_EQ(Rechne(BV), 0);
    ErwarteFundament(BV, {1.5f, 1.5f, 0.55f, 0.6f, 0.45f, 25.3125f});
}

// Socket on the footing, joint kind 1, joint 5 cm: gap 0.1, wall
// (0.2 + 0.4) / 3 + 0.05 = 0.25, opening 0.6 at the top and 0.5 at the
// bottom, outer 1.1; depth floor((0.48 + 0.05 + 0.05) x 20) x 0.05 = 0.55.
// The start is 1.3 m (group 1.1 + 0.2); G = 4.225 + 1.21 x 0.55 x 25 =
// 20.8625; A = 520.86 / 250 -> 1.5 m. The proposal starts at 0.15 m and passes
// there under the 1.1 m socket: (500 - 222.2 x 1.4806) / (4.3134 x 0.13) =
// 0.305 MN/m2. G = 8.4375 + 16.6375.
TEST(VorbemessungDIN, SocketFootingWritesTheSocketBack) {
    Berechnungswerte BV = Grundwerte();
    BV[5] = 2.0f;
    BV[61] = 1.0f;
    BV[100] = 0.05f;
    ASSERT_EQ(Rechne(BV), 0);
    ErwarteFundament(BV, {1.5f, 1.5f, 0.75f, 0.75f, 0.15f, 25.075f});
    EXPECT_NEAR(BV[55], 0.55f, kEps);
    EXPECT_NEAR(BV[56], 0.55f, kEps);
    EXPECT_NEAR(BV[57], 1.1f, kEps);
    EXPECT_NEAR(BV[58], 1.1f, kEps);
    EXPECT_NEAR(BV[59], 0.25f, kEps);
    EXPECT_NEAR(BV[60], 0.25f, kEps);
    EXPECT_NEAR(BV[98], 0.3f, kEps);  // (1.1 - 0.5) / 2
    EXPECT_NEAR(BV[99], 0.3f, kEps);
}

// A pocket in the footing: the footing is at least 0.55 m deep, the proposal
// starts at 0.55 + 0.15 = 0.70 and passes at once (a 0.6 m opening, tau =
// 178.1 / (4.2663 x 0.68) = 0.061 MN/m2): G = 25 x 2.25 x 0.7.
TEST(VorbemessungDIN, PocketFootingsOfTypesThreeAndFour) {
    for (float typ : {3.0f, 4.0f}) {
        SCOPED_TRACE(typ);
        Berechnungswerte BV = Grundwerte();
        BV[5] = typ;
        BV[61] = 1.0f;
        BV[100] = 0.05f;
        ASSERT_EQ(Rechne(BV), 0);
        ErwarteFundament(BV, {1.5f, 1.5f, 0.75f, 0.75f, 0.7f, 39.375f});
        EXPECT_EQ(BV[55], 0.0f);
        EXPECT_NEAR(BV[56], 0.55f, kEps);
        EXPECT_NEAR(BV[59], 0.6f, kEps);
        EXPECT_NEAR(BV[60], 0.6f, kEps);
        EXPECT_NEAR(BV[98], 0.5f, kEps);
        EXPECT_NEAR(BV[99], 0.5f, kEps);
        // Type 4 measures from the column: (0.6 - 0.4) / 2 + 0.15.
        const float aussen = typ == 3.0f ? 0.8f : 0.25f;
        EXPECT_NEAR(BV[57], aussen, kEps);
        EXPECT_NEAR(BV[58], aussen, kEps);
    }
}

// BSt 220 has alpha 1.0: 0.3057 > 0.25174 at 0.45 m, 0.2479 passes at 0.50:
// G = 25 x 2.25 x 0.5.
TEST(VorbemessungDIN, SteelBSt220IsDesignedAsBSt220) {
    Berechnungswerte BV = Grundwerte();
    BV[2] = 1.0f;
    ASSERT_EQ(Rechne(BV), 0);
    ErwarteFundament(BV, {1.5f, 1.5f, 0.75f, 0.75f, 0.5f, 28.125f});
    EXPECT_EQ(BV[4], 220.0f);
}

// Silt (table 3): 130 + 50 x 0.6 = 160 kN/m2 at t = 0.8 for every b' up to
// 2 m. BSt 500: 1.8 m, then 1.9 m (A = 536.45 / 160), where h = 0.45 passes
// with tau = 415.38 / 1.1915 = 0.3486 <= 0.35244. BSt 420 (limit 0.32727)
// needs 0.50 m at 1.8 and at 1.9 m: G = 25 x 3.61 x 0.5.
TEST(VorbemessungDIN, SteelBSt420AgainstBSt500) {
    Berechnungswerte BV = Grundwerte();
    Tabellen(BV, 3.0f);
    ASSERT_EQ(Rechne(BV), 0);
    ErwarteFundament(BV, {1.9f, 1.9f, 0.95f, 0.95f, 0.45f, 40.6125f});
    EXPECT_EQ(BV[4], 500.0f);

    Berechnungswerte B420 = Grundwerte();
    Tabellen(B420, 3.0f);
    B420[2] = 3.0f;
    ASSERT_EQ(Rechne(B420), 0);
    ErwarteFundament(B420, {1.9f, 1.9f, 0.95f, 0.95f, 0.5f, 45.125f});
    EXPECT_EQ(B420[4], 420.0f);
}

// Table 1 at t = BV(114) = 0.8 m, not 0.8 + h: b' = 0.6 -> 262; 1.4 m
// (h 0.45, b' 1.4 -> 346.8); 1.3 m (h 0.40: tau = 339.15 / 0.99325 = 0.3415),
// b' 1.3 -> 345.6, A = 516.9 / 345.6 keeps 1.3 m. With code 1.2 and the
// ground water at the base, table 2 counts with 0.6: 157.2 -> 1.8 m; 301.2 ->
// 1.4 m; 253.2 -> 1.5 m; 0.6 x 442 = 265.2 keeps 1.5 m.
TEST(VorbemessungDIN, SoilCodeOnePointTwoAgainstOnePointZero) {
    Berechnungswerte B10 = Grundwerte();
    Tabellen(B10, 1.0f);
    B10[116] = 0.8f;
    ASSERT_EQ(Rechne(B10), 0);
    ErwarteFundament(B10, {1.3f, 1.3f, 0.65f, 0.65f, 0.4f, 16.9f});

    Berechnungswerte B12 = Grundwerte();
    Tabellen(B12, 1.2f);
    B12[116] = 0.8f;
    ASSERT_EQ(Rechne(B12), 0);
    ErwarteFundament(B12, {1.5f, 1.5f, 0.75f, 0.75f, 0.45f, 25.3125f});
}

// Clay, stiff (6.1): 90 + 20 x 0.6 = 102 below b' = 2 m, 63 + 14 x 0.6 = 71.4
// at 5 m: 2.3, 2.4, 2.5 m (98.94, 97.92, 96.9 kN/m2), h = 0.50 throughout;
// 578.1 / 6.25 = 92.5 <= 96.9. Clay, solid (6.3): 200 + 40 x 0.6 = 224:
// 1.5 m, then 1.6 m (A = 525.31 / 224), h = 0.45 (tau 0.3195).
TEST(VorbemessungDIN, ConsistencyFromTheTenthsOfTheSoilCode) {
    Berechnungswerte B61 = Grundwerte();
    Tabellen(B61, 6.1f);
    ASSERT_EQ(Rechne(B61), 0);
    ErwarteFundament(B61, {2.5f, 2.5f, 1.25f, 1.25f, 0.5f, 78.125f});

    Berechnungswerte B63 = Grundwerte();
    Tabellen(B63, 6.3f);
    ASSERT_EQ(Rechne(B63), 0);
    ErwarteFundament(B63, {1.6f, 1.6f, 0.8f, 0.8f, 0.45f, 28.8f});

    for (float code : {6.0f, 6.4f, 4.0f, 7.0f}) {
        SCOPED_TRACE(code);
        Berechnungswerte BV = Grundwerte();
        Tabellen(BV, code);
        ErwarteFehler(BV, 10600);
    }
}

// The dense-bedding factor BV(111) raises non-cohesive soils only; the
// side-ratio factor BV(112) any soil: 1.2 x 224 = 268.8 on clay gives 1.4 m.
TEST(VorbemessungDIN, IncreaseFactorsGoWhereTheCalculationPutsThem) {
    Berechnungswerte BV = Grundwerte();
    Tabellen(BV, 6.3f);
    BV[111] = 1.5f;
    ASSERT_EQ(Rechne(BV), 0);
    ErwarteFundament(BV, {1.6f, 1.6f, 0.8f, 0.8f, 0.45f, 28.8f});

    BV = Grundwerte();
    Tabellen(BV, 6.3f);
    BV[112] = 1.2f;
    ASSERT_EQ(Rechne(BV), 0);
    ErwarteFundament(BV, {1.4f, 1.4f, 0.7f, 0.7f, 0.45f, 22.05f});
}

// Footings that a critical circle over the footing edge, uplift cases and a
// missing depth change or must not change, each worked by hand:
// - "kante": 1000 kN with My = -200 kNm on 600 kN/m2, a 0.45 m column: the
//   footing comes out 1.4 x 1.4 m with the axis 0.5 m from the low x edge
//   (0.9 m from the other), p = 1000 / 1.96 = 510.20 kN/m2, beta = 1 + 0.4 x
//   (0.444 - 0.4) / 0.6 = 1.02963 (interior by its distances), limit 0.352441.
//   At h = 0.55 (d = 0.53, R = 0.51925) the circle crosses the near edge:
//   acos(0.5 / R) = 0.27328, arc 3.26255 - 0.28380 = 2.97875, area 0.84704 -
//   0.00364; tau = 1.02963 x 569.70 / (2.97875 x 0.53) = 0.3716 fails (as a
//   whole circle it was 0.3381 and passed). At h = 0.60 (R = 0.54425): arc
//   2.97940, area 0.91825, tau = 1.02963 x 531.51 / (2.97940 x 0.58) = 0.3167.
// - "abheben": a second load case pulling 20 kN. At the start (0.6 x 0.6 x
//   0.1 m, G = 0.9 kN) nothing presses down, so the design pass gives it no
//   area; the check pass finds G = 25.3125 on the footing of the first case:
//   25.31 / 20 = 1.27 >= 1.1, and (25.31 - 20) / 2.25 on the soil. The footing
//   is the centric one.
// - "zug": a column that only pulls, 100 kN: the footing must weigh 110 kN. The
//   punching check has no load to carry, so the height is the proposal's
//   start, 0.2 m: G = 5 b^2 >= 110 from b = 4.69; from 0.6 m in steps of 0.1:
//   4.7 m, G = 110.45.
// - "ohneTiefe": no depth entered (mask 3 asks for it only with the tables):
//   with a given pressure, no ground water and no soil weight it changes
//   nothing; the footing is the centric one.
TEST(VorbemessungDIN, EdgeCirclesUpliftCasesAndNoDepth) {
    struct Fall {
        const char* name;
        std::vector<std::pair<long, float>> werte;
        Erwartet fundament;
    };
    const Fall faelle[] = {
        {"kante",
         {{9, 0.45f}, {39, 0.45f}, {10, 1000.0f}, {18, 200.0f}, {37, 600.0f}, {114, 1.0f}},
         {1.4f, 1.4f, 0.5f, 0.7f, 0.6f, 29.4f}},
        {"abheben", {{8, 2.0f}, {11, -20.0f}}, {1.5f, 1.5f, 0.75f, 0.75f, 0.45f, 25.3125f}},
        {"zug", {{10, -100.0f}}, {4.7f, 4.7f, 2.35f, 2.35f, 0.2f, 110.45f}},
        {"ohneTiefe", {{114, 0.0f}}, {1.5f, 1.5f, 0.75f, 0.75f, 0.45f, 25.3125f}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Berechnungswerte BV = Grundwerte();
        for (const auto& [i, wert] : f.werte) BV[i] = wert;
        ASSERT_EQ(Rechne(BV), 0);
        ErwarteFundament(BV, f.fundament);
    }
}

// BV(wort) = wert is refused with `code` before anything is made.
void ErwarteAbgewiesen(long wort, float wert, int32_t code) {
    SCOPED_TRACE(testing::Message() << "BV(" << wort << ") = " << wert);
    Berechnungswerte BV = Grundwerte();
    BV[wort] = wert;
    ZaehlAllocator zaehler;
    ErwarteFehler(BV, code);
    EXPECT_EQ(ZaehlAllocator::anfragen(), 0);
}

TEST(VorbemessungDIN, LoadCaseCountOutsideOneToFourIsRefusedBeforeAnything) {
    for (float n : {0.0f, 5.0f, -1.0f}) ErwarteAbgewiesen(8, n, 11000);
}

// A word that cannot describe a footing is refused before anything is made,
// with a code that names it: 13400 + word below 100, 13500 + (word - 100)
// above. The column widths must be positive numbers; loads, the depth and every
// other word read any finite number (a load of 0 or a pulling load is a
// footing). Two load cases,
// so that the second case's words are read too.
TEST(VorbemessungDIN, WordsThatCannotDescribeAFootingAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Gruppe {
        std::vector<long> woerter;
        std::vector<float> werte;
        bool tabellen;
    };
    const Gruppe gruppen[] = {
        {{9, 39}, {0.0f, -0.4f, nan, inf}, false},
        // the depth, asked for only with the tables, may be 0 or below (taken as 0)
        {{114}, {nan, inf}, false},
        {{10, 14, 18, 22, 40, 51, 117, 11, 15, 19, 23, 41, 52, 118}, {nan, inf, -inf}, false},
        {{1, 2, 5, 38, 44, 45, 50, 61, 68, 100, 111, 112, 113, 37}, {nan, -inf}, false},
        // words read as integers must fit one
        {{1, 5, 44, 61, 68}, {3.0e9f, -1.0e12f}, false},
        {{110, 115, 116}, {nan, inf}, true},
    };
    for (const Gruppe& g : gruppen) {
        for (long wort : g.woerter) {
            for (float wert : g.werte) {
                SCOPED_TRACE(testing::Message() << "BV(" << wort << ") = " << wert);
                Berechnungswerte BV = Grundwerte();
                BV[8] = 2.0f;
                BV[11] = 400.0f;
                if (g.tabellen) Tabellen(BV, 1.0f);
                BV[wort] = wert;
                const Berechnungswerte vorher = BV;
                const int32_t erwartet = wort < 100 ? 13400 + wort : 13500 + (wort - 100);
                ZaehlAllocator zaehler;
                EXPECT_EQ(Rechne(BV), erwartet);
                EXPECT_EQ(ZaehlAllocator::anfragen(), 0);
                EXPECT_EQ(std::memcmp(BV.data(), vorher.data(), 120 * sizeof(float)), 0);
                EXPECT_NE(VorbcodeText(erwartet), nullptr);
            }
        }
    }
}

// B 5 and B 10 have no shear limits for the punching check that every
// pre-design makes: refused as concrete classes the kernel cannot design.
TEST(VorbemessungDIN, ConcreteWithoutShearLimitsIsRefusedBeforeAnything) {
    for (float klasse : {5.0f, 10.0f}) ErwarteAbgewiesen(1, klasse, 13301);
}

// 50 MN on 250 kN/m2: a footing of about 14.2 m; even at 2.65 m (the 50th
// height) about 48 MN / (9.682 x 2.63) = 1.9 MN/m2 is far above the limit.
TEST(VorbemessungDIN, NoHeightPassesThePunchingCheck) {
    Berechnungswerte BV = Grundwerte();
    BV[10] = 50000.0f;
    ErwarteFehler(BV, 42000);
}

TEST(VorbemessungDIN, EachFamilyOfErrors) {
    struct Fall {
        const char* name;
        std::pair<long, float> werte[3];
        bool tabellen;
        int32_t code;
    };
    const Fall faelle[] = {
        // The base 0.3 m below ground, or a negative depth taken as 0.
        {"flach", {{114, 0.3f}}, true, 10500},
        {"negativ", {{114, -1.0f}}, true, 10500},
        // 8 MN on table 1: b' beyond 5 m.
        {"breit", {{10, 8000.0f}}, true, 10400},
        // 2 MN sideways on 15 kN/m2 x A': more than 100 enlargements.
        {"gleiten", {{14, 2000.0f}}, false, 10300},
        // 10 kN/m2 allowed under a 0.55 m footing that weighs 13.75 kN/m2.
        {"konvergenz", {{37, 10.0f}}, false, 11200},
        // A round column in a socket.
        {"rund", {{5, 2.0f}, {61, 1.0f}, {68, 1.0f}}, false, 20100},
        // A socket under a load case without vertical force.
        {"ohneLast", {{5, 2.0f}, {61, 1.0f}, {10, 0.0f}}, false, 20500},
        {"beton", {{1, 20.0f}}, false, 13301},
        {"stahl", {{2, 2.0f}}, false, 13302},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Berechnungswerte BV = Grundwerte();
        if (f.tabellen) Tabellen(BV, 1.0f);
        for (const auto& [i, wert] : f.werte)
            if (i > 0) BV[i] = wert;
        ZaehlAllocator zaehler;
        ErwarteFehler(BV, f.code);
        EXPECT_EQ(ZaehlAllocator::offen(), 0);
    }
}

// Allocation n of a run fails: the bridge's own steps 1-17 and 21 report
// 19900 + step, the pre-design's records 10000, the punching records of the
// height proposal 41000; nothing is written and nothing stays allocated.
TEST(VorbemessungDIN, EveryAllocationMayFail) {
    const Berechnungswerte BV = Grundwerte();
    int gesamt;
    {
        ZaehlAllocator zaehler;
        Berechnungswerte b = BV;
        ASSERT_EQ(Rechne(b), 0);
        gesamt = ZaehlAllocator::anfragen();
        EXPECT_EQ(ZaehlAllocator::offen(), 0);
    }
    ASSERT_GT(gesamt, 21);
    for (int n = 1; n <= gesamt; ++n) {
        SCOPED_TRACE(n);
        Berechnungswerte b = BV;
        ZaehlAllocator zaehler(n);
        const int32_t code = Rechne(b);
        if (n <= 17)
            EXPECT_EQ(code, 19900 + n);
        else if (n == 18)
            EXPECT_EQ(code, 19921);
        else if (n <= 21)
            EXPECT_EQ(code, 10000);
        else
            EXPECT_TRUE(code == 10000 || code == 41000) << code;
        EXPECT_TRUE(b == BV);
        EXPECT_EQ(ZaehlAllocator::offen(), 0);
    }
}

TEST(VorbemessungDIN, PlainArrayOfValues) {
    Berechnungswerte BV = Grundwerte();
    float werte[120];
    std::memcpy(werte, BV.data(), sizeof werte);
    int32_t code = -1;
    EXPECT_EQ(VorbemessungDIN(werte, &code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(werte[28 - 1], 1.5f, kEps);
    EXPECT_NEAR(werte[33 - 1], 0.45f, kEps);
}

TEST(VorbemessungAllocDIN, RecordsCarryTheValues) {
    Berechnungswerte BV = Grundwerte();
    Tabellen(BV, 4.2f);
    BV[8] = 2.0f;
    BV[11] = 300.0f;
    BV[14] = 5.0f;
    BV[19] = 40.0f;   // minus My of case 2
    BV[23] = 30.0f;   // Mx of case 2
    BV[41] = 7.0f;    // Hy of case 2
    BV[45] = 2.0f;    // case 2: total loads
    BV[52] = 6.0f;    // minus the second My of case 2
    BV[118] = 8.0f;   // second Mx of case 2
    BV[111] = 1.3f;
    BV[112] = 1.1f;
    BV[5] = 3.0f;
    BV[61] = 2.0f;
    BV[100] = 0.04f;
    FundamentKontext k;
    KernErgebnis e;
    ASSERT_EQ(VorbemessungAllocDIN(BV, k, e, 0.8f), 0);
    EXPECT_EQ(k.norm, 1);
    EXPECT_EQ(k.beton->index, 3);
    EXPECT_EQ(k.stahl->index, 11);
    EXPECT_EQ(k.optionen->koecherArt, 2);
    EXPECT_EQ(k.optionen->fugenArt, 2);
    EXPECT_EQ(k.optionen->minDurchstanzFaktor, -1.4f);
    EXPECT_EQ(k.koecher->fugenbreite, 0.04f);
    EXPECT_EQ(k.boden->dinTabelle, 4);
    EXPECT_EQ(k.boden->konsistenz, 2);
    EXPECT_EQ(k.boden->formbeiwert, 1.1f);
    EXPECT_EQ(k.boden->tiefenbeiwert, 1.3f);
    EXPECT_EQ(k.boden->grundwasserTiefe, 5.0f);
    EXPECT_EQ(k.boden->ueberdeckung, 0.8f);
    EXPECT_EQ(k.boden->reibungswert, 15.0f);
    ASSERT_EQ(k.anzahlLastfaelle2, 2);
    EXPECT_EQ(k.lastfaelle2[0].lastgruppe, 1);
    EXPECT_EQ(k.lastfaelle2[1].lastgruppe, 2);
    const LastDaten& l = *k.lastfaelle3[1].lasten;
    EXPECT_EQ(l.v, 300.0f);
    EXPECT_EQ(l.hy, 7.0f);
    EXPECT_EQ(l.my1, -40.0f);
    EXPECT_EQ(l.mx1, 30.0f);
    EXPECT_EQ(l.my2, -6.0f);
    EXPECT_EQ(l.mx2, 8.0f);
    EXPECT_EQ(k.lastfaelle1[0].lasten->hx, 5.0f);
    VorbemessungFreeDIN(k, e);
    EXPECT_EQ(k.boden, nullptr);
    EXPECT_EQ(e.brueckenblock, nullptr);
}

TEST(Vorbcode, ClassFromTheReportingModule) {
    auto code = [](int32_t modul, int32_t fehler, int32_t detail) {
        KernErgebnis e{};
        e.modul = modul;
        e.fehler = fehler;
        e.detail = detail;
        return Vorbcode(e);
    };
    EXPECT_EQ(code(1, 12, 0), 11200);
    EXPECT_EQ(code(2, 29, 0), 12900);
    EXPECT_EQ(code(8, 3, 1), 20301);
    EXPECT_EQ(code(400, 6, 0), 30600);
    EXPECT_EQ(code(500, 20, 0), 42000);
    EXPECT_EQ(code(10, 99, 7), 19907);
    EXPECT_EQ(code(1, -19, 0), 8100);
    EXPECT_EQ(code(1, -22, 0), 7800);
}

TEST(Vorbcode, EveryListedCodeHasOneShortText) {
    std::set<int32_t> codes;
    for (const VorbcodeEintrag& eintrag : kVorbcodes) {
        EXPECT_TRUE(codes.insert(eintrag.code).second) << eintrag.code;
        const std::string text = eintrag.text;
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), 120u) << eintrag.code;
        // The message file is "(I5,1X,A120)": the code must fit five places.
        EXPECT_GT(eintrag.code, 0);
        EXPECT_LT(eintrag.code, 100000);
    }
    EXPECT_EQ(VorbcodeText(0), nullptr);
}

}  // namespace
