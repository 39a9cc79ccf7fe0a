#include "footing/kernel/soil_pressure.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace orv::kernel;

namespace {

constexpr float kUnberuehrt = -12345.0f;

// A square 2 m footing on the DIN 1054 tables with every increase factor 1, no
// ground water and no horizontal load; each test changes what it checks.
class ZulBodenpressung : public ::testing::Test {
protected:
    void SetUp() override {
        boden.modell = 1;
        boden.grundwasserTiefe = 10000.0f;
        boden.dinTabelle = 1;
        boden.formbeiwert = 1.0f;
        boden.tiefenbeiwert = 1.0f;
        geometrie.breiteX.wert = 2.0f;
        geometrie.breiteY.wert = 2.0f;
        kontext.norm = 1;
        kontext.boden = &boden;
        kontext.geometrie = &geometrie;
        ergebnis.modul = KERN_MODUL_GEOTECHNIK;
        lage.vertikal = 1000.0f;
    }

    // b' is the smaller effective width; the other is made larger.
    int Rechne(float b, float t, float H = 0.0f) {
        lage.breiteWirksamX = b;
        lage.breiteWirksamY = b + 0.3f;
        lage.gruendungstiefe = t;
        lage.horizontal = H;
        zul = kUnberuehrt;
        return ZulBodenpressungDIN1054(kontext, lage, zul, ergebnis);
    }

    void ErwarteFehler(int rc, int fehler) {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(ergebnis.fehler, fehler);
        EXPECT_EQ(ergebnis.detail, 0);
        EXPECT_EQ(ergebnis.modul, KERN_MODUL_GEOTECHNIK);  // the pre-design's module stays
        EXPECT_FLOAT_EQ(zul, kUnberuehrt);                // nothing stored
    }

    BodenDaten boden{};
    FundamentGeometrie geometrie{};
    FundamentKontext kontext{};
    KernErgebnis ergebnis{};
    BodenpressungLage lage;
    float zul = 0.0f;
};

struct Knoten {
    int tabelle, konsistenz;
    std::vector<float> breiten;
    std::vector<std::vector<float>> werte;  // rows t = 0.5, 1.0, 1.5, 2.0
};

}  // namespace

TEST_F(ZulBodenpressung, NoTableTakesTheGivenPressure) {
    boden.dinTabelle = 0;
    boden.zulBodenpressung = 275.0f;
    ASSERT_EQ(Rechne(7.0f, 0.2f, 900.0f), 0);  // no table, so no table checks either
    EXPECT_FLOAT_EQ(zul, 275.0f);
    EXPECT_EQ(ergebnis.fehler, 0);
}

TEST_F(ZulBodenpressung, EveryTableNodeGivesItsTableValue) {
    const std::vector<float> bindig{0.5f, 2.0f, 5.0f};
    const std::vector<Knoten> tafeln{
        {1, 0, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 5.0f},
         {{200, 300, 330, 280, 250, 220, 176},
          {270, 370, 360, 310, 270, 240, 192},
          {340, 440, 390, 340, 290, 260, 208},
          {400, 500, 420, 360, 310, 280, 224}}},
        {2, 0, {0.5f, 1.0f, 1.5f, 2.0f, 5.0f},
         {{200, 300, 400, 500, 500},
          {270, 370, 470, 570, 570},
          {340, 440, 540, 640, 640},
          {400, 500, 600, 700, 700}}},
        {3, 2, bindig, {{130, 130, 91}, {180, 180, 126}, {220, 220, 154}, {250, 250, 175}}},
        {4, 0, bindig, {{130, 130, 91}, {180, 180, 126}, {220, 220, 154}, {250, 250, 175}}},
        {4, 1, bindig, {{150, 150, 105}, {180, 180, 126}, {220, 220, 154}, {250, 250, 175}}},
        {4, 2, bindig, {{220, 220, 154}, {280, 280, 196}, {330, 330, 231}, {370, 370, 259}}},
        {4, 3, bindig, {{330, 330, 231}, {380, 380, 266}, {440, 440, 308}, {500, 500, 350}}},
        {5, 1, bindig, {{120, 120, 84}, {140, 140, 98}, {160, 160, 112}, {180, 180, 126}}},
        {5, 2, bindig, {{170, 170, 119}, {210, 210, 147}, {250, 250, 175}, {280, 280, 196}}},
        {5, 3, bindig, {{280, 280, 196}, {320, 320, 224}, {360, 360, 252}, {400, 400, 280}}},
        {6, 1, bindig, {{90, 90, 63}, {110, 110, 77}, {130, 130, 91}, {150, 150, 105}}},
        {6, 2, bindig, {{140, 140, 98}, {180, 180, 126}, {210, 210, 147}, {230, 230, 161}}},
        {6, 3, bindig, {{200, 200, 140}, {240, 240, 168}, {270, 270, 189}, {300, 300, 210}}},
    };
    const float tiefen[] = {0.5f, 1.0f, 1.5f, 2.0f};
    for (const Knoten& k : tafeln) {
        boden.dinTabelle = k.tabelle;
        boden.konsistenz = k.konsistenz;
        for (int i = 0; i < 4; ++i) {
            for (std::size_t j = 0; j < k.breiten.size(); ++j) {
                SCOPED_TRACE(testing::Message() << "table " << k.tabelle << " c " << k.konsistenz
                                                << " t " << tiefen[i] << " b " << k.breiten[j]);
                ASSERT_EQ(Rechne(k.breiten[j], tiefen[i]), 0);
                EXPECT_NEAR(zul, k.werte[i][j], 1e-3);
            }
        }
    }
}

TEST_F(ZulBodenpressung, InterpolatesBetweenNodes) {
    struct Fall { int tabelle, konsistenz; float b, t, erwartet; };
    const Fall faelle[] = {
        // columns 1.0 and 1.5 at t = 0.75: 335 and 345, then halfway across.
        {1, 0, 1.25f, 0.75f, 340.0f},
        // columns 3.0 and 5.0 at t = 1.25: 250 and 200, at b = 4.0.
        {1, 0, 4.0f, 1.25f, 225.0f},
        // table 2: columns 2.0 and 5.0 hold the same values.
        {2, 0, 3.2f, 1.2f, 598.0f},
        // clay, solid: 285 at b = 2.0 and 199.5 at b = 5.0 for t = 1.75, at b = 3.5.
        {6, 3, 3.5f, 1.75f, 242.25f},
        // silt is flat between 0.5 and 2.0 m.
        {3, 0, 1.3f, 0.8f, 160.0f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "table " << f.tabelle << " b " << f.b << " t " << f.t);
        boden.dinTabelle = f.tabelle;
        boden.konsistenz = f.konsistenz;
        ASSERT_EQ(Rechne(f.b, f.t), 0);
        EXPECT_NEAR(zul, f.erwartet, 1e-3);
    }
}

TEST_F(ZulBodenpressung, NarrowFootingExtrapolatesWithoutIncreases) {
    boden.formbeiwert = 1.3f;
    boden.tiefenbeiwert = 1.2f;
    boden.erhoehungJeMeter = 40.0f;
    // 200 + (300 - 200) / 0.5 x (0.4 - 0.5); b' < 0.5 m takes no increase.
    ASSERT_EQ(Rechne(0.4f, 0.5f), 0);
    EXPECT_NEAR(zul, 180.0f, 1e-3);
    // 380 at t = 2.0 m by the same extrapolation, plus 0.5 m x 40.
    ASSERT_EQ(Rechne(0.4f, 2.5f), 0);
    EXPECT_NEAR(zul, 400.0f, 1e-3);
}

TEST_F(ZulBodenpressung, DeeperThanTableAddsTheIncreasePerMetre) {
    boden.dinTabelle = 2;
    boden.erhoehungJeMeter = 60.0f;
    ASSERT_EQ(Rechne(1.0f, 2.5f), 0);
    EXPECT_NEAR(zul, 500.0f + 0.5f * 60.0f, 1e-3);
    // between widths at the last depth: 500 at b = 1.0 and 420 at 1.5
    boden.dinTabelle = 1;
    ASSERT_EQ(Rechne(1.25f, 3.0f), 0);
    EXPECT_NEAR(zul, 460.0f + 1.0f * 60.0f, 1e-3);
}

TEST_F(ZulBodenpressung, WidthAndDepthLimitsOfTheTables) {
    ASSERT_EQ(Rechne(5.0f, 1.0f), 0);
    EXPECT_NEAR(zul, 192.0f, 1e-3);
    ErwarteFehler(Rechne(5.01f, 1.0f), kFehlerBreiteUeberTabelle);

    boden.dinTabelle = 5;
    boden.konsistenz = 2;
    ErwarteFehler(Rechne(5.01f, 1.0f), kFehlerBreiteUeberTabelle);
    ASSERT_EQ(Rechne(2.0f, 0.5f), 0);
    EXPECT_NEAR(zul, 170.0f, 1e-3);
    ErwarteFehler(Rechne(2.0f, 0.49f), kFehlerTiefeUnterTabelle);
}

TEST_F(ZulBodenpressung, UnknownTableIsRefused) {
    for (int m : {7, -1}) {
        boden.dinTabelle = m;
        ErwarteFehler(Rechne(1.0f, 1.0f), kFehlerTabelleUnbekannt);
    }
    // The width and depth checks come first.
    boden.dinTabelle = 7;
    ErwarteFehler(Rechne(6.0f, 1.0f), kFehlerBreiteUeberTabelle);
    ErwarteFehler(Rechne(1.0f, 0.3f), kFehlerTiefeUnterTabelle);
}

// Clayey silt and clay have no block without a consistency; reading one would
// take the neighbouring soil's values.
TEST_F(ZulBodenpressung, ConsistencyThatNamesNoBlockIsRefused) {
    const struct { int m, c; } faelle[] = {{5, 0}, {6, 0}, {4, 4}, {6, 4}, {5, -1}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "table " << f.m << " c " << f.c);
        boden.dinTabelle = f.m;
        boden.konsistenz = f.c;
        ErwarteFehler(Rechne(1.0f, 1.0f), kFehlerTabelleUnbekannt);
    }
    boden.dinTabelle = 3;  // silt has one block whatever the consistency
    boden.konsistenz = 9;
    ASSERT_EQ(Rechne(1.0f, 1.0f), 0);
    EXPECT_NEAR(zul, 180.0f, 1e-3);
}

TEST_F(ZulBodenpressung, ShapeAndDepthIncreases) {
    boden.formbeiwert = 1.2f;
    boden.tiefenbeiwert = 1.1f;
    // Square footing, t >= 0.6 b': both increases, 340 x 1.2 x 1.1.
    ASSERT_EQ(Rechne(2.0f, 1.5f), 0);
    EXPECT_NEAR(zul, 448.8f, 1e-3);
    // bx / by = 2.0 is still compact.
    geometrie.breiteX.wert = 4.0f;
    ASSERT_EQ(Rechne(2.0f, 1.5f), 0);
    EXPECT_NEAR(zul, 448.8f, 1e-3);
    // bx / by = 2.5: only the depth increase.
    geometrie.breiteX.wert = 5.0f;
    ASSERT_EQ(Rechne(2.0f, 1.5f), 0);
    EXPECT_NEAR(zul, 374.0f, 1e-3);
    // Norm 2 takes the shape increase whatever the ratio.
    kontext.norm = 2;
    ASSERT_EQ(Rechne(2.0f, 1.5f), 0);
    EXPECT_NEAR(zul, 448.8f, 1e-3);
}

TEST_F(ZulBodenpressung, ShallowFootingLosesTheShapeIncrease) {
    boden.formbeiwert = 1.2f;
    boden.tiefenbeiwert = 1.1f;
    // Table 1 in the first two width columns with t < 0.6 b': 307 x 1.1.
    ASSERT_EQ(Rechne(1.0f, 0.55f), 0);
    EXPECT_NEAR(zul, 337.7f, 1e-3);
    // Third column: the shape increase stays, 335 x 1.2 x 1.1.
    ASSERT_EQ(Rechne(1.25f, 0.7f), 0);
    EXPECT_NEAR(zul, 442.2f, 1e-3);
    // Table 2 loses it in every column: 570 x 1.1.
    boden.dinTabelle = 2;
    ASSERT_EQ(Rechne(2.0f, 1.0f), 0);
    EXPECT_NEAR(zul, 627.0f, 1e-3);
    // Cohesive soil: shape increase only, even when shallow: 180 x 1.2.
    boden.dinTabelle = 3;
    ASSERT_EQ(Rechne(2.0f, 1.0f), 0);
    EXPECT_NEAR(zul, 216.0f, 1e-3);
}

TEST_F(ZulBodenpressung, NonCohesiveChecks) {
    // t = 1.0 against 1.4 x b' x H / V.
    ErwarteFehler(Rechne(1.0f, 1.0f, 750.0f), kFehlerTiefeZuGering);  // 1.05
    ASSERT_EQ(Rechne(1.0f, 1.0f, 700.0f), 0);                          // 0.98
    EXPECT_NEAR(zul, 370.0f, 1e-3);  // table 1 takes no inclination reduction

    boden.grundwasserTiefe = 1.0f;
    ASSERT_EQ(Rechne(1.0f, 1.2f), 0);  // below the water, but t >= 0.8 and t >= b'
    EXPECT_NEAR(zul, 398.0f, 1e-3);
    ErwarteFehler(Rechne(1.5f, 1.2f), kFehlerGrundwasser);  // t < b'
    boden.grundwasserTiefe = 0.5f;
    ErwarteFehler(Rechne(0.6f, 0.7f), kFehlerGrundwasser);  // t < 0.8
    boden.grundwasserVersatz = 0.25f;
    boden.grundwasserTiefe = 0.9f;
    ErwarteFehler(Rechne(0.6f, 0.75f), kFehlerGrundwasser);  // 0.25 + 0.75 > 0.9
    boden.grundwasserTiefe = 1.0f;
    ASSERT_EQ(Rechne(0.6f, 0.75f), 0);                       // water just at the base
}

TEST_F(ZulBodenpressung, CohesiveInclinationLimit) {
    boden.dinTabelle = 4;
    boden.konsistenz = 2;
    ErwarteFehler(Rechne(2.0f, 1.0f, 260.0f), kFehlerNeigungBindig);
    ASSERT_EQ(Rechne(2.0f, 1.0f, 250.0f), 0);
    EXPECT_NEAR(zul, 280.0f, 1e-3);
}

TEST_F(ZulBodenpressung, SecondTableGroundWaterAndInclinationReductions) {
    boden.dinTabelle = 2;
    // Water 1.0 m below the base, b' = 2.0: 640 x (0.6 + 0.4 x 0.5).
    boden.grundwasserTiefe = 2.5f;
    ASSERT_EQ(Rechne(2.0f, 1.5f), 0);
    EXPECT_NEAR(zul, 512.0f, 1e-3);
    // The offset lifts the water: g = 0.5, factor 0.8 -> 0.7.
    boden.grundwasserVersatz = 0.5f;
    ASSERT_EQ(Rechne(2.0f, 1.5f), 0);
    EXPECT_NEAR(zul, 448.0f, 1e-3);
    // Water at the base: factor 0.6.
    boden.grundwasserVersatz = 0.0f;
    boden.grundwasserTiefe = 1.5f;
    ASSERT_EQ(Rechne(2.0f, 1.5f), 0);
    EXPECT_NEAR(zul, 384.0f, 1e-3);
    // Both reductions: 640 x 0.8 x (1 - 0.1)^2.
    boden.grundwasserTiefe = 2.5f;
    ASSERT_EQ(Rechne(2.0f, 1.5f, 100.0f), 0);
    EXPECT_NEAR(zul, 414.72f, 1e-3);
    // Inclination alone: 270 x (1 - 0.2)^2.
    boden.grundwasserTiefe = 10000.0f;
    ASSERT_EQ(Rechne(0.5f, 1.0f, 200.0f), 0);
    EXPECT_NEAR(zul, 172.8f, 1e-3);
}

// (1 - H/V)^2 would climb back for H > V; the table method ends at H = V.
TEST_F(ZulBodenpressung, SecondTableRefusesHorizontalLoadReachingTheVertical) {
    boden.dinTabelle = 2;
    ErwarteFehler(Rechne(0.5f, 1.0f, 1000.0f), kFehlerNeigungAusserhalb);
    ErwarteFehler(Rechne(0.5f, 1.0f, 1200.0f), kFehlerNeigungAusserhalb);
    ErwarteFehler(Rechne(0.5f, 2.0f, 2500.0f), kFehlerNeigungAusserhalb);
    ASSERT_EQ(Rechne(0.5f, 1.0f, 990.0f), 0);
    EXPECT_NEAR(zul, 270.0f * 0.01f * 0.01f, 1e-3);
    // The depth check comes first: 1.4 x 1.0 x 1.2 > 1.0.
    ErwarteFehler(Rechne(1.0f, 1.0f, 1200.0f), kFehlerTiefeZuGering);
    // The first table has no inclination reduction and so no such limit.
    boden.dinTabelle = 1;
    ASSERT_EQ(Rechne(0.5f, 1.0f, 1000.0f), 0);
    EXPECT_NEAR(zul, 270.0f, 1e-3);
}

TEST(Interpoliere, LineThroughTwoPointsAndBeyond) {
    EXPECT_NEAR(Interpoliere(0.5f, 1.0f, 200.0f, 300.0f, 0.75f), 250.0f, 1e-4);
    EXPECT_NEAR(Interpoliere(0.5f, 1.0f, 200.0f, 300.0f, 0.4f), 180.0f, 1e-4);
    EXPECT_NEAR(Interpoliere(2.0f, 5.0f, 250.0f, 175.0f, 6.0f), 150.0f, 1e-4);
}

TEST(Interpoliere2D, DepthFirstThenWidth) {
    const float breiten[] = {0.5f, 1.0f};
    const float tiefen[] = {0.5f, 1.0f};
    const float tafel[] = {200, 300,   // t = 0.5
                           270, 370};  // t = 1.0
    EXPECT_NEAR(Interpoliere2D(tafel, 2, 1, 1, breiten, tiefen, 0.5f, 0.5f), 200.0f, 1e-4);
    EXPECT_NEAR(Interpoliere2D(tafel, 2, 1, 1, breiten, tiefen, 1.0f, 0.5f), 300.0f, 1e-4);
    EXPECT_NEAR(Interpoliere2D(tafel, 2, 1, 1, breiten, tiefen, 0.5f, 1.0f), 270.0f, 1e-4);
    EXPECT_NEAR(Interpoliere2D(tafel, 2, 1, 1, breiten, tiefen, 0.75f, 0.75f), 285.0f, 1e-4);
    EXPECT_NEAR(Interpoliere2D(tafel, 2, 1, 1, breiten, tiefen, 0.4f, 0.5f), 180.0f, 1e-4);
}

namespace {

// Widths, depth and loads that are no number (or a width or force out of its
// sign) would pass every comparison of the tables and become the allowable
// pressure: refused with error 1, detail 1, and nothing stored.
TEST_F(ZulBodenpressung, ValuesThatAreNoNumberAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Fall {
        const char* name;
        float* wort;
        std::vector<float> werte;
    };
    const Fall faelle[] = {
        {"b'x", &lage.breiteWirksamX, {-1.0f, nan, inf}},
        {"b'y", &lage.breiteWirksamY, {-1.0f, nan}},
        {"t", &lage.gruendungstiefe, {nan, inf}},
        {"V", &lage.vertikal, {0.0f, -100.0f, nan, inf}},
        {"H", &lage.horizontal, {-1.0f, nan, inf}},
        {"bx", &geometrie.breiteX.wert, {0.0f, nan}},
        {"je Meter", &boden.erhoehungJeMeter, {nan}},
        {"Grundwasser", &boden.grundwasserTiefe, {nan}},
    };
    for (const Fall& f : faelle) {
        for (float wert : f.werte) {
            SCOPED_TRACE(testing::Message() << f.name << " = " << wert);
            lage.breiteWirksamX = 1.0f;
            lage.breiteWirksamY = 1.3f;
            lage.gruendungstiefe = 1.0f;
            lage.horizontal = 0.0f;
            lage.vertikal = 1000.0f;
            const float alt = *f.wort;
            *f.wort = wert;
            zul = kUnberuehrt;
            EXPECT_EQ(ZulBodenpressungDIN1054(kontext, lage, zul, ergebnis), -1);
            EXPECT_EQ(ergebnis.fehler, kFehlerAngaben);
            EXPECT_EQ(ergebnis.detail, kDetailAngaben);
            EXPECT_FLOAT_EQ(zul, kUnberuehrt);
            *f.wort = alt;
        }
    }
    // A pressure given directly must be a number too; without a soil record
    // nothing can be looked up.
    boden.dinTabelle = 0;
    boden.zulBodenpressung = nan;
    EXPECT_EQ(ZulBodenpressungDIN1054(kontext, lage, zul, ergebnis), -1);
    EXPECT_EQ(ergebnis.fehler, kFehlerAngaben);
    kontext.boden = nullptr;
    EXPECT_EQ(ZulBodenpressungDIN1054(kontext, lage, zul, ergebnis), -1);
    EXPECT_EQ(ergebnis.fehler, kFehlerAngaben);
}

}  // namespace
