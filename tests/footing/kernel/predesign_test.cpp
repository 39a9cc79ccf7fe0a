#include "footing/kernel/predesign.h"

#include <gtest/gtest.h>

#include <cmath>

#include "footing/kernel/alloc.h"
#include "footing/kernel/materials.h"
#include "footing/kernel/operations.h"
#include "footing/kernel/soil_pressure.h"
#include "punching_fixture.h"

using namespace orv::kernel;
using orv::kernel::test::ZaehlAllocator;

namespace {

constexpr float kEps = 1e-4f;

// One 0.40 x 0.40 m column at the reference point, B 25, BSt 500, reinforced,
// a fixed height of 0.5 m (no punching proposal), allowable pressure 200 kN/m2
// given directly, up to two load cases of total loads. Widths and axis
// distances are adjustable and free.
struct Geo {
    BemessungsOptionen opt{};
    AenderungsMerker merker{};
    BetonWerte beton{};
    StahlWerte stahl{};
    FundamentGeometrie geo{};
    StuetzenDaten stuetzen[2]{};
    KoecherDaten koecher{};
    DurchstanzWerte durch[2]{};
    BodenDaten boden{};
    LastfallErgebnisZelle zelle{};
    LastfallEintrag faelle[2]{};
    LastDaten lasten[2][2]{};
    VorbemErgebnis vorb{};
    FlaechenLast flaechen[2]{};
    FundamentKontext k{};
    KernErgebnis e{};
    GeoArbeit w{};
    LastfallErgebnis res{};

    explicit Geo(int anzahlFaelle = 1) {
        BetonTabelle(3, beton);
        StahlTabelle(11, stahl);
        opt.bewehrt = 1;
        opt.vergroessern = 1;
        for (FundamentMass* m : {&geo.breiteX, &geo.breiteY, &geo.achseX, &geo.achseY}) m->verstellbar = 1;
        geo.hoehe = {0, 0, 0, 0.5f, 0.0f, 0.0f};
        stuetzen[0] = {1, 0.0f, 0.0f, 0.4f, 0.4f};
        for (int i = 0; i < 2; ++i) faelle[i] = {1, 2, 0, 0, lasten[i], 0, 0, 0};
        boden.modell = 1;
        boden.grundwasserTiefe = 10000.0f;
        boden.zulBodenpressung = 200.0f;
        boden.formbeiwert = 1.0f;
        boden.tiefenbeiwert = 1.0f;
        boden.reibungswert = 15.0f;
        k.norm = 1;
        k.optionen = &opt;
        k.aenderung = &merker;
        k.beton = &beton;
        k.stahl = &stahl;
        k.geometrie = &geo;
        k.anzahlStuetzen = 1;
        k.stuetzen = stuetzen;
        k.koecher = &koecher;
        k.durchstanz = durch;
        k.boden = &boden;
        k.lastfallErgebnisse = &zelle;
        k.anzahlLastfaelle1 = anzahlFaelle;
        k.lastfaelle1 = faelle;
        k.anzahlLastfaelle2 = anzahlFaelle;
        k.lastfaelle2 = faelle;
        k.vorbemessung = &vorb;
        w.op = DinOperationen();
        w.anzahlLastfaelle = anzahlFaelle;
        w.lastfaelle = faelle;
        w.aktuellesErgebnis = &res;
    }
    ~Geo() {
        KernFree(zelle.ergebnisse);
        KernFree(e.detailwerte);
    }
    Geo(const Geo&) = delete;
    Geo& operator=(const Geo&) = delete;

    void Geometrie(float bx, float by, float ax, float ay) {
        geo.breiteX.wert = bx;
        geo.breiteY.wert = by;
        geo.achseX.wert = ax;
        geo.achseY.wert = ay;
    }
    // No enlargement: a failed check ends with its own error.
    void NurPruefen() {
        opt.nurPruefen = 1;
        opt.vergroessern = 0;
    }
    int Lauf(int flag = 0) { return Geotechnik(&k, &e, flag, 0); }
    void ErwarteFehler(int rc, int fehler, int modul = KERN_MODUL_GEOTECHNIK) {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(e.modul, modul);
        EXPECT_EQ(e.fehler, fehler);
        EXPECT_EQ(e.detail, 0);
    }
};

TEST(AufRaster, RoundsUpToTheGridAndKeepsGridValues) {
    EXPECT_FLOAT_EQ(AufRaster(1.41549f, 10), 1.5f);
    EXPECT_FLOAT_EQ(AufRaster(0.70775f, 5), 0.75f);
    EXPECT_FLOAT_EQ(AufRaster(1.0001f, 10), 1.1f);
    EXPECT_FLOAT_EQ(AufRaster(0.3f, 5), 0.3f);
    EXPECT_FLOAT_EQ(AufRaster(2.2f, 10), 2.2f);  // 2.2000000477 as a float
    EXPECT_FLOAT_EQ(AufRaster(8.35f, 5), 8.35f); // 8.3500003815: not 8.40
    EXPECT_FLOAT_EQ(AufRaster(0.0f, 5), 0.0f);
}

TEST(StuetzenUmriss, ExtentOfTwoColumnsAndOfASocket) {
    Geo g;
    g.k.anzahlStuetzen = 2;
    g.stuetzen[1] = {1, 1.0f, 0.2f, 0.3f, 0.5f};
    StuetzenUmriss(g.k, g.w);
    // x from -0.2 (column 1) to 1.15 (column 2), y from -0.2 to 0.45.
    EXPECT_NEAR(g.w.gruppeX, 1.35f, kEps);
    EXPECT_NEAR(g.w.gruppeAbstandX, 0.2f, kEps);
    EXPECT_NEAR(g.w.gruppeY, 0.65f, kEps);
    EXPECT_NEAR(g.w.gruppeAbstandY, 0.2f, kEps);
    EXPECT_EQ(g.w.stuetzeXUnten, 1);
    EXPECT_EQ(g.w.stuetzeXOben, 2);
    EXPECT_EQ(g.w.stuetzeYUnten, 1);
    EXPECT_EQ(g.w.stuetzeYOben, 2);

    Geo s;
    s.opt.koecherArt = 2;
    s.koecher.obenX = 0.6f;
    s.koecher.wandX = 0.25f;
    s.koecher.obenY = 0.5f;
    s.koecher.wandY = 0.1f;
    StuetzenUmriss(s.k, s.w);
    EXPECT_NEAR(s.w.gruppeX, 1.1f, kEps);
    EXPECT_NEAR(s.w.gruppeY, 0.7f, kEps);
    EXPECT_NEAR(s.w.gruppeAbstandX, 0.55f, kEps);
}

TEST(LastSummen, CentroidOfTheColumnLoads) {
    Geo g;
    g.k.anzahlStuetzen = 2;
    g.stuetzen[1] = {1, 1.0f, 0.2f, 0.3f, 0.5f};
    g.lasten[0][0] = {5.0f, 1.0f, 300.0f, 10.0f, -20.0f, 1.0f, -2.0f};
    g.lasten[0][1] = {3.0f, 2.0f, 100.0f, 5.0f, 4.0f, 0.5f, 0.0f};
    g.boden.ueberdeckung = 0.7f;
    ASSERT_EQ(LastSummen(g.k, g.w), 0);
    EXPECT_NEAR(g.w.summeV, 400.0f, kEps);
    EXPECT_NEAR(g.w.schwerpunktX, 0.25f, kEps);  // 100 x 1.0 / 400
    EXPECT_NEAR(g.w.schwerpunktY, 0.05f, kEps);  // 100 x 0.2 / 400
    EXPECT_NEAR(g.w.summeMx, 16.5f, kEps);
    EXPECT_NEAR(g.w.summeMy, -18.0f, kEps);
    EXPECT_NEAR(g.w.summeHx, 8.0f, kEps);
    EXPECT_NEAR(g.w.summeHy, 3.0f, kEps);
    EXPECT_NEAR(g.w.gruendungstiefe, 1.2f, kEps);

    // Loads that cancel: the centroid is the moment sum x 100000.
    g.lasten[0][1].v = -300.0f;
    ASSERT_EQ(LastSummen(g.k, g.w), 0);
    EXPECT_FLOAT_EQ(g.w.summeV, 0.00001f);
    EXPECT_FLOAT_EQ(g.w.schwerpunktX, -3.0e7f);
}

// 2.0 x 2.0 x 0.5 m footing, centre on the column: G = 50 kN. V = 400 kN,
// Hx = 20 kN on a lever of 0.5 m, My = -30 kNm: xR = (20 x 0.5 + 30) / 450.
TEST(Resultierende, ResultantEffectiveAreaAndPressure) {
    Geo g;
    g.Geometrie(2.0f, 2.0f, 1.0f, 1.0f);
    g.lasten[0][0] = {20.0f, 0.0f, 400.0f, 0.0f, -30.0f, 0.0f, 0.0f};
    LastSummen(g.k, g.w);
    ASSERT_EQ(Resultierende(g.k, g.w, g.e), 0);
    EXPECT_NEAR(g.w.eigengewicht, 50.0f, kEps);
    EXPECT_NEAR(g.vorb.eigengewicht, 50.0f, kEps);
    EXPECT_NEAR(g.w.resultierendeX, 0.0888889f, 1e-6);
    EXPECT_NEAR(g.w.breiteWirksamX, 1.8222222f, 1e-5);
    EXPECT_NEAR(g.w.bodenpressung, 450.0f / 3.6444444f, 1e-3);

    // A point load of 50 kN at x = 0.5 on the footing: xR = 65 / 500.
    g.flaechen[0] = {0, 50.0f, 0.5f, 0.0f, 0.0f, 0.0f};
    g.k.anzahlFlaechenlasten = 1;
    g.k.flaechenlasten = g.flaechen;
    ASSERT_EQ(Resultierende(g.k, g.w, g.e), 0);
    EXPECT_NEAR(g.w.auflast, 50.0f, kEps);
    EXPECT_NEAR(g.w.resultierendeX, 0.13f, 1e-6);
    EXPECT_NEAR(g.w.bodenpressung, 500.0f / 3.48f, 1e-3);

    // A column pulling 60 kN on the 50 kN footing: nothing presses down.
    g.k.anzahlFlaechenlasten = 0;
    g.lasten[0][0].v = -60.0f;
    LastSummen(g.k, g.w);
    g.ErwarteFehler(Resultierende(g.k, g.w, g.e), kGeoKeineLast);
}

// b' = 1.4 m, t = 0.8 m: table 1 gives 342 + (348 - 342) / 0.5 x 0.4 = 346.8,
// table 2 gives 342 + (442 - 342) / 0.5 x 0.4 = 422 kN/m2.
TEST(ZulaessigePressung, SoilCodeOnePointTwoTakesTheSmallerTable) {
    Geo g;
    g.Geometrie(2.0f, 2.0f, 1.0f, 1.0f);
    g.boden.dinTabelle = 1;
    g.boden.konsistenz = 2;
    g.w.breiteWirksamX = g.w.breiteWirksamY = 1.4f;
    g.w.gruendungstiefe = 0.8f;
    g.w.summeV = 500.0f;
    ASSERT_EQ(ZulaessigePressung(g.k, g.w, g.e), 0);
    EXPECT_NEAR(g.w.zulBodenpressung, 346.8f, 1e-3);
    // Ground water at the base leaves table 2 with 0.6 x 422.
    g.boden.grundwasserTiefe = 0.8f;
    ASSERT_EQ(ZulaessigePressung(g.k, g.w, g.e), 0);
    EXPECT_NEAR(g.w.zulBodenpressung, 253.2f, 1e-3);
    g.boden.konsistenz = 0;  // code 1.0: table 1 alone
    ASSERT_EQ(ZulaessigePressung(g.k, g.w, g.e), 0);
    EXPECT_NEAR(g.w.zulBodenpressung, 346.8f, 1e-3);
}

TEST(ZulaessigePressung, AnErrorOfEitherTableFails) {
    Geo g;
    g.Geometrie(2.0f, 2.0f, 1.0f, 1.0f);
    g.boden.dinTabelle = 1;
    g.w.breiteWirksamX = g.w.breiteWirksamY = 1.0f;
    g.w.gruendungstiefe = 2.5f;
    g.w.summeV = 100.0f;
    g.w.summeHx = 100.0f;  // H = V: table 1 copes (t >= 1.4 b'), table 2 does not
    ASSERT_EQ(ZulaessigePressung(g.k, g.w, g.e), 0);
    EXPECT_NEAR(g.w.zulBodenpressung, 500.0f, 1e-3);
    g.boden.konsistenz = 2;
    g.ErwarteFehler(ZulaessigePressung(g.k, g.w, g.e), kFehlerNeigungAusserhalb);
}

TEST(ZulaessigePressung, NoAllowablePressureIsAFailureWithItsValues) {
    Geo g;
    g.boden.zulBodenpressung = 0.0f;
    g.w.bodenpressung = 123.0f;
    g.ErwarteFehler(ZulaessigePressung(g.k, g.w, g.e), kGeoPressungModell1);
    ASSERT_EQ(g.e.anzahlDetailwerte, 2);
    EXPECT_EQ(g.e.detailwerte[0], 123.0f);
    EXPECT_EQ(g.e.detailwerte[1], 0.0f);
}

// ---- the five checks ----

TEST(Nachweis, SlidingWithFrictionValueOrAngle) {
    Geo g;
    g.NurPruefen();
    g.w.summeHx = 30.0f;
    g.w.summeHy = 40.0f;  // H = 50
    g.w.flaecheWirksam = 2.0f;
    g.w.summeV = 400.0f;
    g.w.eigengewicht = 50.0f;
    const Sicherheitszeilen& z = DinSicherheit();
    float m = 0.0f;
    // 15 kN/m2 x 2.0 m2 = 30 kN against 1.5 x 50.
    g.ErwarteFehler(Nachweis(g.k, g.w, 3, 15.0f, z, m, g.e), kGeoGleiten);
    EXPECT_NEAR(m, 0.6f, 1e-6);
    EXPECT_NEAR(g.res.horizontal, 50.0f, kEps);
    EXPECT_NEAR(g.res.gleitwiderstand, 30.0f, kEps);
    EXPECT_EQ(g.res.gleitsicherheit, 1.5f);

    g.boden.reibungswinkelGegeben = 1;
    EXPECT_EQ(Nachweis(g.k, g.w, 3, 30.0f, z, m, g.e), 0);
    EXPECT_NEAR(g.res.gleitwiderstand, 259.8076f, 1e-3);  // tan 30 x 450
    g.opt.reibungGemindert = 1;
    EXPECT_EQ(Nachweis(g.k, g.w, 3, 30.0f, z, m, g.e), 0);
    EXPECT_NEAR(g.res.gleitwiderstand, 163.7868f, 1e-3);  // tan 20 x 450

    for (const auto& [klasse, sicherheit] : {std::pair{0, 1.0f}, {2, 1.35f}, {3, 1.2f}}) {
        g.faelle[0].sicherheitsklasse = klasse;
        Nachweis(g.k, g.w, 3, 30.0f, z, m, g.e);
        EXPECT_EQ(g.res.gleitsicherheit, sicherheit);
    }
    g.w.sicherheitsModus = 2;  // every load case with index 0
    g.faelle[0].sicherheitsklasse = 1;
    Nachweis(g.k, g.w, 3, 30.0f, z, m, g.e);
    EXPECT_EQ(g.res.gleitsicherheit, 1.0f);

    g.w.summeHx = g.w.summeHy = 0.0f;
    EXPECT_EQ(Nachweis(g.k, g.w, 3, 30.0f, z, m, g.e), 0);
    EXPECT_EQ(m, 0.0f);
}

TEST(Nachweis, UpliftAgainstTheSelfWeight) {
    Geo g;
    g.NurPruefen();
    const Sicherheitszeilen& z = DinSicherheit();
    float m = 0.0f;
    g.w.summeV = 400.0f;
    EXPECT_EQ(Nachweis(g.k, g.w, 4, 15.0f, z, m, g.e), 0);
    EXPECT_EQ(m, 0.0f);
    g.w.summeV = -100.0f;
    g.w.eigengewicht = 105.0f;  // 105 / 100 < 1.1
    g.ErwarteFehler(Nachweis(g.k, g.w, 4, 15.0f, z, m, g.e), kGeoAbheben);
    EXPECT_NEAR(m, 1.05f, 1e-6);
    EXPECT_NEAR(g.res.abheben, 100.0f, kEps);
    EXPECT_NEAR(g.res.abhebesicherheit, 1.1f, 1e-6);
    g.w.eigengewicht = 111.0f;
    EXPECT_EQ(Nachweis(g.k, g.w, 4, 15.0f, z, m, g.e), 0);
}

TEST(Nachweis, KernAndPressureWithoutEnlarging) {
    Geo g;
    g.NurPruefen();
    g.Geometrie(1.0f, 1.0f, 0.5f, 0.5f);
    g.faelle[0].lastgruppe = 1;
    const Sicherheitszeilen& z = DinSicherheit();
    float m = 0.0f;
    g.w.resultierendeX = 0.2f;  // 0.2 / 1.0 > 1/6
    g.ErwarteFehler(Nachweis(g.k, g.w, 1, 15.0f, z, m, g.e), kGeoKern);

    g.w.bodenpressung = 300.0f;
    g.w.zulBodenpressung = 250.0f;
    g.ErwarteFehler(Nachweis(g.k, g.w, 2, 15.0f, z, m, g.e), kGeoPressungModell1);
    EXPECT_NEAR(m, 250.0f / 300.0f, 1e-6);
    ASSERT_EQ(g.e.anzahlDetailwerte, 2);
    float* werte = g.e.detailwerte;
    EXPECT_EQ(werte[0], 300.0f);
    EXPECT_EQ(werte[1], 250.0f);
    // A second failure reuses the values' block.
    g.w.bodenpressung = 400.0f;
    g.ErwarteFehler(Nachweis(g.k, g.w, 2, 15.0f, z, m, g.e), kGeoPressungModell1);
    EXPECT_EQ(g.e.detailwerte, werte);
    EXPECT_EQ(werte[0], 400.0f);
    // Another soil model reports error 2 with the pressure times its factor.
    g.boden.modell = 2;
    g.ErwarteFehler(Nachweis(g.k, g.w, 2, 15.0f, z, m, g.e), kGeoPressung);
    EXPECT_EQ(werte[0], 400.0f);
}

TEST(Nachweis, HeightLimitsPassAReinforcedFootingAFailedProposalDoesNot) {
    Geo g;
    const Sicherheitszeilen& z = DinSicherheit();
    float m = 0.0f;
    StuetzenUmriss(g.k, g.w);
    // A fixed width narrower than the column: the height operation fails, the
    // reinforced footing passes its height check all the same.
    g.geo.hoehe.verstellbar = 1;
    g.geo.breiteX = {0, 0, 0, 0.3f, 0.0f, 0.0f};
    g.e.modul = KERN_MODUL_GEOTECHNIK;
    EXPECT_EQ(Nachweis(g.k, g.w, 5, 15.0f, z, m, g.e), 0);
    EXPECT_EQ(g.e.fehler, 0);

    // 100 MN on a 10 x 10 m footing: no height up to the limit.
    g.Geometrie(10.0f, 10.0f, 5.0f, 5.0f);
    g.geo.breiteX.verstellbar = 1;
    g.lasten[0][0].v = 100000.0f;
    g.ErwarteFehler(Nachweis(g.k, g.w, 5, 15.0f, z, m, g.e), 20, KERN_MODUL_DURCHSTANZEN);
}

// ---- Geotechnik ----

// Two load cases of 400 kN, the second with My = -80 kNm. Each is sized on
// its own (1.5 x 1.5 m, the column 0.75 and 0.55 from the low x edge); the
// envelope keeps the larger distance on each side: 0.75 + 0.95 = 1.7 m.
// Checked on the envelope: G = 25 x 1.7 x 1.5 x 0.5 = 31.875 kN at x = 0.1;
// case 1: xR = 3.1875 / 431.875 = 0.0073806, b'x = 1.7 - 2 x 0.0926194.
TEST(Geotechnik, TwoLoadCasesGiveTheEnvelopeAndKeepTheirResults) {
    Geo g(2);
    g.lasten[0][0].v = 400.0f;
    g.lasten[1][0].v = 400.0f;
    g.lasten[1][0].my1 = -80.0f;
    ASSERT_EQ(g.Lauf(0), 0);
    EXPECT_EQ(g.e.modul, 0);
    EXPECT_NEAR(g.geo.breiteX.wert, 1.7f, kEps);
    EXPECT_NEAR(g.geo.achseX.wert, 0.75f, kEps);
    EXPECT_NEAR(g.geo.breiteY.wert, 1.5f, kEps);
    EXPECT_NEAR(g.geo.achseY.wert, 0.75f, kEps);
    EXPECT_EQ(g.merker.geaendert, 1);
    EXPECT_NEAR(g.vorb.eigengewicht, 31.875f, kEps);

    ASSERT_NE(g.zelle.ergebnisse, nullptr);
    const LastfallErgebnis& r1 = g.zelle.ergebnisse[0];
    const LastfallErgebnis& r2 = g.zelle.ergebnisse[1];
    EXPECT_NEAR(r1.resultierendeX, 0.0073806f, 1e-6);
    EXPECT_NEAR(r2.resultierendeX, 0.1926194f, 1e-6);
    EXPECT_NEAR(r1.breiteWirksamX, 1.5147612f, 1e-5);
    EXPECT_NEAR(r1.breiteWirksamY, 1.5f, 1e-6);
    EXPECT_NEAR(r1.bodenpressung, 190.0734f, 1e-2);
    EXPECT_NEAR(r2.bodenpressung, 190.0734f, 1e-2);
    EXPECT_EQ(r1.zulBodenpressung, 200.0f);
    EXPECT_EQ(r1.pressungsfaktor, 1.0f);
    EXPECT_NEAR(r1.kernmass, 0.0029683f, 1e-6);  // (0.0926194 / 1.7)^2
    EXPECT_NEAR(r1.kerngrenze, 1.0f / 9.0f, 1e-7);
    EXPECT_EQ(r1.gleitsicherheit, 1.5f);
    EXPECT_EQ(r1.abheben, 0.0f);
}

TEST(Geotechnik, FlagOneFreesTheResults) {
    Geo g;
    g.lasten[0][0].v = 400.0f;
    ZaehlAllocator zaehler;
    ASSERT_EQ(g.Lauf(1), 0);
    EXPECT_EQ(g.zelle.ergebnisse, nullptr);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

// Check only, from the minimum 1.0 x 1.0 m: (400 + 12.5) / 1.0 > 200, so the
// footing grows by 0.1 m until (400 + 28.125) / 2.25 = 190.28 at 1.5 m; the
// enlargement restarts the pass, which then finds nothing to change.
TEST(Geotechnik, CheckOnlyEnlargesAndRestarts) {
    Geo g;
    g.opt.nurPruefen = 1;
    g.geo.breiteX = {1, 1, 0, 0.0f, 1.0f, 0.0f};
    g.geo.breiteY = {1, 1, 0, 0.0f, 1.0f, 0.0f};
    g.geo.achseX = {1, 1, 0, 0.0f, 0.5f, 0.0f};
    g.geo.achseY = {1, 1, 0, 0.0f, 0.5f, 0.0f};
    g.lasten[0][0].v = 400.0f;
    ASSERT_EQ(g.Lauf(0), 0);
    EXPECT_NEAR(g.geo.breiteX.wert, 1.5f, kEps);
    EXPECT_NEAR(g.geo.achseX.wert, 0.75f, kEps);
    EXPECT_NEAR(g.geo.breiteY.wert, 1.5f, kEps);
    EXPECT_NEAR(g.geo.achseY.wert, 0.75f, kEps);
    EXPECT_EQ(g.merker.geaendert, 1);
    EXPECT_NEAR(g.zelle.ergebnisse[0].bodenpressung, 190.2778f, 1e-3);
}

TEST(Geotechnik, CheckOnlyWithoutEnlargingReportsThePressure) {
    for (int modus : {0, 1}) {
        SCOPED_TRACE(modus);
        Geo g;
        g.k.modus = modus;
        g.NurPruefen();
        g.geo.breiteX = {1, 1, 0, 0.0f, 1.0f, 0.0f};
        g.geo.breiteY = {1, 1, 0, 0.0f, 1.0f, 0.0f};
        g.geo.achseX = {1, 1, 0, 0.0f, 0.5f, 0.0f};
        g.geo.achseY = {1, 1, 0, 0.0f, 0.5f, 0.0f};
        g.lasten[0][0].v = 400.0f;
        g.ErwarteFehler(g.Lauf(0), kGeoPressungModell1,
                        modus == 0 ? KERN_MODUL_GEOTECHNIK : KERN_MODUL_GEOTECHNIK_MODUS1);
        ASSERT_EQ(g.e.anzahlDetailwerte, 2);
        EXPECT_NEAR(g.e.detailwerte[0], 412.5f, kEps);
        EXPECT_EQ(g.e.detailwerte[1], 200.0f);
        EXPECT_EQ(g.merker.geaendert, 0);
        EXPECT_NEAR(g.zelle.ergebnisse[0].bodenpressung, 412.5f, kEps);
    }
}

// 2.5 x 2.5 m at least, 2 cm thick, under 1.0 m of soil at 20 kN/m3; the
// column pulls. G = 25 x 6.25 x 0.02 = 3.125 kN; the soil is not counted
// against uplift. Pulling 3 kN: 3.125 / 3 < 1.1, one enlargement to 2.6 m
// gives 3.38 / 3. Pulling 100 kN it would take 0.5 A >= 110, a width of
// 14.9 m, 124 enlargements: the check gives up after 100.
TEST(Geotechnik, UpliftEnlargesAndGivesUpAfterAHundredSteps) {
    auto fundament = [](Geo& g, float v) {
        g.geo.breiteX = {1, 1, 0, 0.0f, 2.5f, 0.0f};
        g.geo.breiteY = {1, 1, 0, 0.0f, 2.5f, 0.0f};
        g.geo.hoehe = {0, 0, 0, 0.02f, 0.0f, 0.0f};
        g.boden.ueberdeckung = 1.0f;
        g.boden.wichteUeberFundament = 20.0f;
        g.boden.zulBodenpressung = 1000.0f;
        g.lasten[0][0].v = v;
    };
    Geo g;
    fundament(g, -3.0f);
    ASSERT_EQ(g.Lauf(0), 0);
    EXPECT_NEAR(g.geo.breiteX.wert, 2.6f, kEps);
    EXPECT_NEAR(g.geo.achseX.wert, 1.3f, kEps);
    EXPECT_NEAR(g.zelle.ergebnisse[0].abheben, 3.0f, kEps);
    EXPECT_NEAR(g.zelle.ergebnisse[0].abhebesicherheit, 1.1f, 1e-6);

    Geo h;
    fundament(h, -100.0f);
    h.ErwarteFehler(h.Lauf(0), kGeoAbheben);
}

// A case that pulls more than the footing weighs at the start (0.6 x 0.6 x 0.5
// m, G = 4.5 kN) goes to the uplift check. Pulling 20 kN: G >= 22 from
// b = 1.33; in steps of 0.1 from 0.6: 1.4 m, G = 24.5, the axis 0.3 + 8 x
// 0.05. A 2 cm slab pulled by 100 kN would need 14.9 m: error 28 after 100
// enlargements, as for any uplift that cannot be held.
TEST(Geotechnik, AnUpliftCaseGoesToTheUpliftCheck) {
    Geo g;
    g.lasten[0][0].v = -20.0f;
    ASSERT_EQ(g.Lauf(0), 0);
    EXPECT_NEAR(g.geo.breiteX.wert, 1.4f, kEps);
    EXPECT_NEAR(g.geo.breiteY.wert, 1.4f, kEps);
    EXPECT_NEAR(g.geo.achseX.wert, 0.7f, kEps);
    EXPECT_NEAR(g.zelle.ergebnisse[0].abheben, 20.0f, kEps);
    EXPECT_NEAR(g.zelle.ergebnisse[0].abhebesicherheit, 1.1f, 1e-6);

    Geo h;
    h.geo.hoehe.wert = 0.02f;
    h.lasten[0][0].v = -100.0f;
    h.ErwarteFehler(h.Lauf(0), kGeoAbheben);
}

// Results left in the cell by a first call are given back before the second
// call makes its own: one array stays open, for the caller to free.
TEST(Geotechnik, ASecondCallFreesTheResultsOfTheFirst) {
    Geo g;
    g.lasten[0][0].v = 400.0f;
    ZaehlAllocator zaehler;
    ASSERT_EQ(g.Lauf(0), 0);
    ASSERT_EQ(g.Lauf(0), 0);
    EXPECT_EQ(ZaehlAllocator::offen(), 1);
    KernFree(g.zelle.ergebnisse);
    g.zelle.ergebnisse = nullptr;
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

// A check pass that changes the footing in every round would restart for
// ever: after 100 restarts the iteration gives up with error 12. The height
// check here marks a change each time it is asked (and stops after 1000, so
// that a missing cap ends too).
int gPruefungen = 0;
int HoeheMarkiertImmer(FundamentKontext& k, GeoArbeit&, int modus, KernErgebnis&) {
    if (modus == 1 && ++gPruefungen <= 1000) k.aenderung->geaendert = 1;
    return 0;
}

TEST(LastfallIteration, GivesUpAfterAHundredRestarts) {
    Geo g;
    g.lasten[0][0].v = 400.0f;
    g.w.op.hoeheNachweis = &HoeheMarkiertImmer;
    StuetzenUmriss(g.k, g.w);
    gPruefungen = 0;
    EXPECT_EQ(LastfallIteration(g.k, g.w, g.e), -1);
    EXPECT_EQ(g.e.fehler, kGeoKonvergenz);
    EXPECT_EQ(gPruefungen, 101);
}

// Every sub-record that the passes read must be there: error 1, detail 1
// (the kern failure is detail 0), before anything is made.
TEST(Geotechnik, AMissingSubRecordIsRefused) {
    struct Fall {
        const char* name;
        void (*entfernen)(Geo&);
    };
    const Fall faelle[] = {
        {"optionen", [](Geo& g) { g.k.optionen = nullptr; }},
        {"boden", [](Geo& g) { g.k.boden = nullptr; }},
        {"geometrie", [](Geo& g) { g.k.geometrie = nullptr; }},
        {"stuetzen", [](Geo& g) { g.k.stuetzen = nullptr; }},
        {"keineStuetze", [](Geo& g) { g.k.anzahlStuetzen = 0; }},
        {"lastfaelle", [](Geo& g) { g.k.lastfaelle2 = nullptr; }},
        {"lasten", [](Geo& g) { g.faelle[0].lasten = nullptr; }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Geo g;
        g.lasten[0][0].v = 400.0f;
        f.entfernen(g);
        ZaehlAllocator zaehler;
        EXPECT_EQ(g.Lauf(0), -1);
        EXPECT_EQ(g.e.modul, KERN_MODUL_GEOTECHNIK);
        EXPECT_EQ(g.e.fehler, kGeoAngaben);
        EXPECT_EQ(g.e.detail, kGeoDetailAngaben);
        EXPECT_EQ(ZaehlAllocator::anfragen(), 0);
    }
    KernErgebnis e{};
    EXPECT_EQ(Geotechnik(nullptr, &e, 0, 0), -1);
    EXPECT_EQ(e.fehler, kGeoAngaben);
    EXPECT_EQ(e.detail, kGeoDetailAngaben);
}

TEST(Geotechnik, UnknownNormOrSoilModelIsRefused) {
    Geo g;
    g.lasten[0][0].v = 400.0f;
    g.k.norm = 2;
    {
        ZaehlAllocator zaehler;
        g.ErwarteFehler(g.Lauf(0), kGeoNorm);
        EXPECT_EQ(ZaehlAllocator::anfragen(), 0);
    }
    g.k.norm = 1;
    g.boden.modell = 0;
    ZaehlAllocator zaehler;
    g.ErwarteFehler(g.Lauf(0), kGeoBodenmodell);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

TEST(Geotechnik, NoMemoryAtEachOfItsAllocations) {
    // 1 work record, 2 load-case results, 3 the geometry save buffer.
    for (int versagen = 1; versagen <= 3; ++versagen) {
        SCOPED_TRACE(versagen);
        Geo g;
        g.lasten[0][0].v = 400.0f;
        ZaehlAllocator zaehler(versagen);
        EXPECT_EQ(g.Lauf(0), -2);
        EXPECT_EQ(g.e.modul, KERN_MODUL_GEOTECHNIK);
        EXPECT_EQ(g.e.fehler, 0);
        EXPECT_EQ(g.e.detail, 0);
        KernFree(g.zelle.ergebnisse);
        g.zelle.ergebnisse = nullptr;
        EXPECT_EQ(ZaehlAllocator::offen(), 0);
    }
    // The pressure's detail values, after work record and results.
    Geo g;
    g.NurPruefen();
    g.geo.breiteX = {1, 1, 0, 0.0f, 1.0f, 0.0f};
    g.geo.breiteY = {1, 1, 0, 0.0f, 1.0f, 0.0f};
    g.geo.achseX = {1, 1, 0, 0.0f, 0.5f, 0.0f};
    g.geo.achseY = {1, 1, 0, 0.0f, 0.5f, 0.0f};
    g.lasten[0][0].v = 400.0f;
    ZaehlAllocator zaehler(3);
    EXPECT_EQ(g.Lauf(1), -2);
    EXPECT_EQ(g.e.detailwerte, nullptr);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

TEST(Geotechnik, KeepsTheReservedValue) {
    Geo g;
    g.lasten[0][0].v = 400.0f;
    ASSERT_EQ(Geotechnik(&g.k, &g.e, 1, 77), 0);
    EXPECT_EQ(GeotechnikReserviert(), 77);
}

}  // namespace
