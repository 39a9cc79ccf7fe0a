#include "footing/kernel/socket.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace orv::kernel;

namespace {

constexpr float kEps = 1e-5f;

// One 0.40 x 0.40 m precast column with a socket standing on a free footing,
// B 25 and BSt 500, rough joint of 5 cm, one load case of 500 kN.
class Koecher : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(BetonTabelle(3, beton), 0);
        ASSERT_EQ(StahlTabelle(11, stahl), 0);
        optionen.koecherArt = 1;
        optionen.fugenArt = 1;
        optionen.vergroessern = 1;
        for (FundamentMass* m : {&geometrie.breiteX, &geometrie.breiteY, &geometrie.achseX,
                                 &geometrie.achseY, &geometrie.hoehe})
            m->verstellbar = 1;
        stuetze.form = 1;
        stuetze.breiteX = 0.4f;
        stuetze.breiteY = 0.4f;
        // Stale values that a socket to be designed must not keep.
        koecher = KoecherDaten{3.0f, 3.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f, 2.0f, 0.5f, 0.05f};
        for (int i = 0; i < 2; ++i) {
            lasten[i].v = 500.0f;
            faelle[i].sicherheitsklasse = 1;
            faelle[i].lastgruppe = 1;
            faelle[i].lasten = &lasten[i];
        }
        kontext.norm = 1;
        kontext.optionen = &optionen;
        kontext.beton = &beton;
        kontext.stahl = &stahl;
        kontext.geometrie = &geometrie;
        kontext.anzahlStuetzen = 1;
        kontext.stuetzen = &stuetze;
        kontext.koecher = &koecher;
        kontext.anzahlLastfaelle1 = 1;
        kontext.lastfaelle1 = faelle;
    }

    int Bemesse() { return KoecherBemessung(kontext, ergebnis); }

    void ErwarteFehler(int rc, int fehler, int detail = 0) {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(ergebnis.modul, KERN_MODUL_KOECHER);
        EXPECT_EQ(ergebnis.fehler, fehler);
        EXPECT_EQ(ergebnis.detail, detail);
    }

    void ErwarteOeffnungen(float oben, float unten) {
        EXPECT_NEAR(koecher.obenX, oben, kEps);
        EXPECT_NEAR(koecher.obenY, oben, kEps);
        EXPECT_NEAR(koecher.untenX, unten, kEps);
        EXPECT_NEAR(koecher.untenY, unten, kEps);
    }

    void GegebenerKoecher(int art, float tiefe) {
        optionen.koecherArt = art;
        optionen.koecherGegeben = 1;
        optionen.vergroessern = 0;
        koecher = KoecherDaten{art == 1 ? tiefe : 0.0f, tiefe, 0.25f, 0.25f, 0.6f, 0.6f, 0.5f, 0.5f,
                               0.05f, 0.05f};
    }

    BetonWerte beton{};
    StahlWerte stahl{};
    BemessungsOptionen optionen{};
    FundamentGeometrie geometrie{};
    StuetzenDaten stuetze{};
    KoecherDaten koecher{};
    LastDaten lasten[2]{};
    LastfallEintrag faelle[2]{};
    FundamentKontext kontext{};
    KernErgebnis ergebnis{};
};

}  // namespace

// Wall (0.2 + 0.4) / 3 + 0.05 = 0.25; r = 0.12 / 0.4 = 0.3 gives an embedment of
// (0.15 x 0.8 / 1.85 + 1.2) x 0.4 = 0.5059, depth floor((0.5059 + 0.1) x 20) / 20.
TEST_F(Koecher, RoughJointSocketOnTheFooting) {
    lasten[0].mx1 = 60.0f;
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_EQ(ergebnis.modul, KERN_MODUL_KOECHER);
    EXPECT_EQ(ergebnis.fehler, 0);
    EXPECT_NEAR(koecher.wandX, 0.25f, kEps);
    EXPECT_NEAR(koecher.wandY, 0.25f, kEps);
    ErwarteOeffnungen(0.6f, 0.5f);
    EXPECT_NEAR(koecher.moertelbett, 0.05f, kEps);
    EXPECT_NEAR(koecher.fugenbreite, 0.05f, kEps);
    EXPECT_NEAR(koecher.tiefe, 0.60f, kEps);
    EXPECT_NEAR(koecher.hoeheUeberFundament, 0.60f, kEps);
}

TEST_F(Koecher, PocketInsideTheFootingHasNoHeightAboveIt) {
    optionen.koecherArt = 2;
    lasten[0].mx1 = 60.0f;
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_NEAR(koecher.tiefe, 0.60f, kEps);
    EXPECT_FLOAT_EQ(koecher.hoeheUeberFundament, 0.0f);
    EXPECT_NEAR(koecher.wandX, 0.25f, kEps);
}

// The depth follows the moment of each axis: about x for the y pass, about y
// for the x pass; the deepest load case governs.
TEST_F(Koecher, DeepestAxisAndLoadCaseGoverns) {
    lasten[0].my1 = -60.0f;  // x pass: 0.60
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_NEAR(koecher.tiefe, 0.60f, kEps);

    koecher = KoecherDaten{};
    koecher.fugenbreite = 0.05f;
    lasten[0].my1 = 0.0f;    // first case 0.48 + 0.1 -> 0.55
    lasten[1].mx2 = 60.0f;   // second case 0.60
    kontext.anzahlLastfaelle1 = 2;
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_NEAR(koecher.tiefe, 0.60f, kEps);

    lasten[0].mx2 = 60.0f;
    lasten[1].mx2 = 0.0f;    // a shallower later case keeps the depth
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_NEAR(koecher.tiefe, 0.60f, kEps);
}

// Smooth joint: wall 0.2 + 0.1 = 0.30, embedment 1.4 x 1.2 x 0.4 = 0.672,
// depth floor(0.772 x 20) / 20 = 0.75.
TEST_F(Koecher, SmoothJointWithoutRingForce) {
    optionen.fugenArt = 2;
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_NEAR(koecher.wandX, 0.30f, kEps);
    EXPECT_NEAR(koecher.wandY, 0.30f, kEps);
    EXPECT_NEAR(koecher.tiefe, 0.75f, kEps);
    ErwarteOeffnungen(0.6f, 0.5f);
}

// Ring force F = 1.25 Hx for the x pass. At w = 0.30: z = 0.10, d = 0.263,
// lever 0.3 + 0.263 - 0.2 + 0.3 + 0.037 = 0.7, stress = F x 0.25 x 0.7 / 0.213
// / (0.70 x 0.10 / 3) = 35.211 F kN/m2 = 0.035211 F MN/m2 against the steel's
// 0.95 x 500 / 1.75 = 271.43 MN/m2.
// At w = 0.35: z = 0.12, d = 0.313, stress = F x 0.25 x 0.75 / 0.253 / 0.028.
TEST_F(Koecher, OverstressedWallIsThickened) {
    optionen.fugenArt = 2;
    struct Fall { float hx, wandX; };
    const Fall faelle[] = {
        {50.0f, 0.30f},     // a column's real horizontal force: 2.2 MN/m2, far below
        {6160.0f, 0.30f},   // 0.035211 x 7700 = 271.1: holds
        {6168.0f, 0.35f},   // 271.5: barely over, one step up
        {6400.0f, 0.35f},   // 281.7: ratio 1.038, floor((1.038 x 0.3 + 0.05) x 20) = 7
        // 396.1: floor((1.459 x 0.3 + 0.05) x 20) = 9; at 0.45: z = 0.15, d = 0.413,
        // 11250 x 0.25 x 0.85 / 0.338 / 0.035 / 1000 = 202.1 holds.
        {9000.0f, 0.45f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.hx);
        koecher = KoecherDaten{};
        koecher.fugenbreite = 0.05f;
        lasten[0].hx = f.hx;
        ASSERT_EQ(Bemesse(), 0);
        EXPECT_NEAR(koecher.wandY, 0.30f, kEps);  // no force in the y pass
        EXPECT_NEAR(koecher.wandX, f.wandX, kEps);
        EXPECT_NEAR(koecher.tiefe, 0.75f, kEps);
    }
}

// Lengths that lie on a 5-cm step in decimals but a few ulps short of it as
// floats must not fall a step: 1.2 x 1.4 x 0.75 + 0.04 + 0.05 = 1.35,
// 1.2 x 0.40 + 0.02 + 0.05 = 0.55, 1.2 x 0.95 + 0.01 + 0.05 = 1.20.
TEST_F(Koecher, EmbedmentDepthOnTheGridStaysOnIt) {
    struct Fall { float breite, fuge; int fugenArt; float tiefe; };
    const Fall faelle[] = {
        {0.75f, 0.04f, 2, 1.35f},
        {0.40f, 0.02f, 1, 0.55f},
        {0.95f, 0.01f, 1, 1.20f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.breite << " " << f.fuge << " " << f.fugenArt);
        stuetze.breiteX = stuetze.breiteY = f.breite;
        optionen.fugenArt = f.fugenArt;
        koecher = KoecherDaten{};
        koecher.fugenbreite = f.fuge;
        ASSERT_EQ(Bemesse(), 0);
        EXPECT_NEAR(koecher.tiefe, f.tiefe, kEps);
        EXPECT_NEAR(koecher.moertelbett, f.fuge, kEps);
    }
}

TEST(Wanddicke, JointGapAndNearestFiveCentimetres) {
    struct Fall { float fuge, kleinere; int fugenArt; float fugeDanach, spalt, wand; };
    const Fall faelle[] = {
        {0.0f, 0.4f, 1, 0.05f, 0.10f, 0.25f},     // no joint width: 5 cm
        {0.0005f, 0.4f, 1, 0.05f, 0.10f, 0.25f},  // below 1 mm likewise
        {0.05f, 0.4f, 2, 0.05f, 0.10f, 0.30f},    // 0.2 + 0.1
        {0.06f, 0.4f, 1, 0.06f, 0.11f, 0.25f},    // gap 0.06 + 0.05; 0.2567 -> 0.25
        {0.06f, 0.4f, 2, 0.06f, 0.11f, 0.30f},    // 0.3067 -> 0.30
        {0.05f, 0.475f, 1, 0.05f, 0.10f, 0.30f},  // 0.275: half a step rounds up
        {0.001f, 0.01f, 1, 0.001f, 0.002f, 0.10f} // at least 0.1
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.fuge << " " << f.kleinere << " " << f.fugenArt);
        KoecherDaten k{};
        k.fugenbreite = f.fuge;
        KoecherLastWerte w;
        w.kleinereBreite = f.kleinere;
        EXPECT_NEAR(Wanddicke(k, false, f.fugenArt, w), f.wand, 1e-6);
        EXPECT_NEAR(k.fugenbreite, f.fugeDanach, 1e-7);
        EXPECT_NEAR(k.moertelbett, f.fugeDanach, 1e-7);
        EXPECT_NEAR(w.fuge, f.fugeDanach, 1e-7);
        EXPECT_NEAR(w.spalt, f.spalt, 1e-7);
    }
}

TEST(Wanddicke, GivenSocketKeepsItsGroutBed) {
    KoecherDaten k{};
    k.fugenbreite = 0.05f;
    k.moertelbett = 0.08f;
    KoecherLastWerte w;
    w.kleinereBreite = 0.4f;
    EXPECT_NEAR(Wanddicke(k, true, 1, w), 0.25, 1e-6);
    EXPECT_FLOAT_EQ(k.moertelbett, 0.08f);
}

TEST(Einbindetiefe, LinearBetweenOnePointTwoAndTwoColumnWidths) {
    struct Fall { float moment, vertikal; int fugenArt; float laenge; };
    const Fall faelle[] = {
        {0.0f, 500.0f, 1, 0.48f},        // r = 0
        {30.0f, 500.0f, 1, 0.48f},       // r = 0.15
        {100.0f, 500.0f, 1, 0.540541f},  // r = 0.5: (0.35 x 0.8 / 1.85 + 1.2) x 0.4
        {-100.0f, 500.0f, 1, 0.540541f}, // the sign does not matter
        {100.0f, -500.0f, 1, 0.540541f},
        {400.0f, 500.0f, 1, 0.8f},       // r = 2.0
        {600.0f, 500.0f, 1, 0.8f},       // r = 3.0
        {100.0f, 500.0f, 2, 0.756757f},  // smooth joint: 1.4 times
        {0.0f, 500.0f, 0, 0.672f},       // any kind but 1 is the longer one
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.moment << " " << f.vertikal << " " << f.fugenArt);
        EXPECT_NEAR(Einbindetiefe(0.4f, f.moment, f.vertikal, f.fugenArt), f.laenge, 2e-6);
    }
}

TEST_F(Koecher, LoadsOfEachAxisAndDesignStrengths) {
    stuetze.breiteX = 0.5f;
    stuetze.breiteY = 0.3f;
    lasten[0] = LastDaten{1.0f, 2.0f, 300.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    KoecherLastWerte w;
    ASSERT_EQ(KoecherLasten(kontext, faelle[0], 2, w, ergebnis), 0);
    EXPECT_FLOAT_EQ(w.kleinereBreite, 0.3f);
    EXPECT_FLOAT_EQ(w.groessereBreite, 0.5f);
    EXPECT_FLOAT_EQ(w.vertikal, 300.0f);
    EXPECT_FLOAT_EQ(w.moment, 8.0f);
    EXPECT_FLOAT_EQ(w.horizontal, 2.0f);
    EXPECT_FLOAT_EQ(w.betonBemessung, 10.0f);
    EXPECT_NEAR(w.stahlBemessung, 285.714f, 1e-3);
    EXPECT_FLOAT_EQ(w.deckung, 0.03f);
    EXPECT_FLOAT_EQ(w.stab, 0.014f);
    ASSERT_EQ(KoecherLasten(kontext, faelle[0], 1, w, ergebnis), 0);
    EXPECT_FLOAT_EQ(w.moment, -10.0f);
    EXPECT_FLOAT_EQ(w.horizontal, 1.0f);
    EXPECT_EQ(w.achse, 1);

    // Other modes divide by the words that the material index names:
    // concrete word 9 and steel word 5 for index 1.
    kontext.modus = 1;
    faelle[0].materialIndex = 1;
    ASSERT_EQ(KoecherLasten(kontext, faelle[0], 1, w, ergebnis), 0);
    EXPECT_FLOAT_EQ(w.betonBemessung, 25.0f / 3000.0f);
    EXPECT_FLOAT_EQ(w.stahlBemessung, 500.0f / 210000.0f);
    faelle[0].materialIndex = 4;  // concrete word 12 is past the record
    EXPECT_EQ(KoecherLasten(kontext, faelle[0], 1, w, ergebnis), -1);
    EXPECT_EQ(ergebnis.fehler, kKoecherFehlerMaterial);
    EXPECT_EQ(ergebnis.detail, 1);
}

TEST_F(Koecher, SteelWithoutYieldStrengthIsRefused) {
    stahl = StahlWerte{};
    ASSERT_EQ(StahlTabelle(8, stahl), 1);
    ErwarteFehler(Bemesse(), kKoecherFehlerMaterial, 2);
}

// B 5 and B 10 have no shear limits: refused before the socket is touched.
TEST_F(Koecher, ConcreteWithoutShearLimitsIsRefused) {
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        ASSERT_EQ(BetonTabelle(k, beton), 0);
        ErwarteFehler(Bemesse(), kKoecherFehlerMaterial, 0);
        EXPECT_FLOAT_EQ(koecher.tiefe, 3.0f);
        EXPECT_FLOAT_EQ(koecher.wandX, 1.0f);
    }
    ASSERT_EQ(BetonTabelle(2, beton), 0);
    EXPECT_EQ(Bemesse(), 0);
}

TEST_F(Koecher, NoSocketIsNothingToDo) {
    optionen.koecherArt = 0;
    ergebnis.fehler = 77;
    stuetze.form = 2;  // a round column needs no socket check without a socket
    EXPECT_EQ(Bemesse(), 1);
    EXPECT_EQ(ergebnis.modul, KERN_MODUL_KOECHER);
    EXPECT_EQ(ergebnis.fehler, 0);
    EXPECT_FLOAT_EQ(koecher.tiefe, 3.0f);
}

TEST_F(Koecher, UnsuitableColumnsAreRefused) {
    StuetzenDaten zwei[2] = {stuetze, stuetze};
    kontext.stuetzen = zwei;
    kontext.anzahlStuetzen = 2;
    ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen);
    optionen.koecherArt = 0;
    ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen);

    optionen.koecherArt = 1;
    kontext.stuetzen = &stuetze;
    kontext.anzahlStuetzen = 0;
    ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen);
    kontext.anzahlStuetzen = 1;
    for (int form : {0, 2, 3}) {
        SCOPED_TRACE(form);
        stuetze.form = form;
        ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen);
    }
    stuetze.form = 1;
    kontext.norm = 2;
    optionen.koecherArt = 2;
    ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen);
    optionen.koecherArt = 1;
    EXPECT_EQ(Bemesse(), 0);
}

TEST_F(Koecher, LoadCaseWithoutVerticalForce) {
    lasten[0].v = 0.01f;
    ErwarteFehler(Bemesse(), kKoecherFehlerKeineLast);
    lasten[0].v = -0.02f;
    EXPECT_EQ(Bemesse(), 0);
}

TEST_F(Koecher, GivenSocketDepth) {
    lasten[0].mx1 = 60.0f;  // needs 0.60
    GegebenerKoecher(1, 0.5f);
    ErwarteFehler(Bemesse(), kKoecherFehlerTiefe);

    GegebenerKoecher(1, 0.5f);
    optionen.vergroessern = 1;
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_NEAR(koecher.tiefe, 0.60f, kEps);
    EXPECT_NEAR(koecher.hoeheUeberFundament, 0.60f, kEps);

    GegebenerKoecher(1, 0.8f);  // deep enough: kept as given
    koecher.wandX = 0.2f;
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_FLOAT_EQ(koecher.tiefe, 0.8f);
    EXPECT_FLOAT_EQ(koecher.wandX, 0.2f);
    EXPECT_FLOAT_EQ(koecher.obenX, 0.6f);
    EXPECT_FLOAT_EQ(koecher.untenX, 0.5f);

    // A given pocket keeps its depth and gets its walls designed.
    GegebenerKoecher(2, 0.5f);
    koecher.wandX = koecher.wandY = 0.9f;
    ASSERT_EQ(Bemesse(), 0);
    EXPECT_FLOAT_EQ(koecher.tiefe, 0.5f);
    EXPECT_NEAR(koecher.wandX, 0.25f, kEps);
    EXPECT_NEAR(koecher.wandY, 0.25f, kEps);
}

// Outer width 2 x 0.25 + 0.6 = 1.10 m in both axes; y is designed first.
TEST_F(Koecher, SocketThatDoesNotFitTheFooting) {
    struct Fall { int art; bool gegeben; int fehlerX; };
    const Fall arten[] = {{1, false, 8}, {2, false, 8}, {2, true, 3}, {1, true, 6}};
    for (const Fall& f : arten) {
        SCOPED_TRACE(testing::Message() << "kind " << f.art << " given " << f.gegeben);
        auto neu = [&] {
            if (f.gegeben) {
                GegebenerKoecher(f.art, 1.0f);
            } else {
                optionen.koecherArt = f.art;
                koecher = KoecherDaten{};
                koecher.fugenbreite = 0.05f;
            }
            geometrie.breiteX = FundamentMass{1, 0, 0, 0.0f, 0.0f, 0.0f};
            geometrie.breiteY = geometrie.breiteX;
            geometrie.achseX = geometrie.breiteX;
            geometrie.achseY = geometrie.breiteX;
        };
        neu();
        geometrie.breiteX = FundamentMass{0, 0, 0, 1.05f, 0.0f, 0.0f};
        ErwarteFehler(Bemesse(), f.fehlerX);
        neu();
        geometrie.breiteY = FundamentMass{0, 0, 0, 1.05f, 0.0f, 0.0f};
        ErwarteFehler(Bemesse(), f.fehlerX + 1);
        neu();
        geometrie.breiteX = FundamentMass{0, 0, 0, 1.05f, 0.0f, 0.0f};
        geometrie.breiteY = geometrie.breiteX;
        ErwarteFehler(Bemesse(), f.fehlerX + 1);  // y is checked first
        neu();
        geometrie.breiteX = FundamentMass{0, 0, 0, 1.10f, 0.0f, 0.0f};  // just fits
        EXPECT_EQ(Bemesse(), 0);
        neu();
        geometrie.breiteX = FundamentMass{1, 0, 1, 0.0f, 0.0f, 1.0f};  // maximum too small
        ErwarteFehler(Bemesse(), f.fehlerX);
        neu();
        // room beside the given axis minimum: 1.5 - 1.0 < 0.55
        geometrie.breiteX = FundamentMass{1, 0, 1, 0.0f, 0.0f, 1.5f};
        geometrie.achseX = FundamentMass{1, 1, 0, 0.0f, 1.0f, 0.0f};
        ErwarteFehler(Bemesse(), f.fehlerX);
        neu();
        geometrie.achseX = FundamentMass{0, 0, 0, 0.5f, 0.0f, 0.0f};  // fixed axis < 0.55
        ErwarteFehler(Bemesse(), f.fehlerX);
        neu();
        geometrie.achseY = FundamentMass{1, 0, 1, 0.0f, 0.0f, 0.5f};  // axis maximum < 0.55
        ErwarteFehler(Bemesse(), f.fehlerX + 1);
        neu();
        geometrie.fix = 1;  // the centring rule places the column: no axis test
        geometrie.achseX = FundamentMass{0, 0, 0, 0.5f, 0.0f, 0.0f};
        EXPECT_EQ(Bemesse(), 0);
        geometrie.fix = 0;
    }
}

// min(top edge distances) + half the column width against half the outer width.
TEST_F(Koecher, SocketThatDoesNotFitThePedestal) {
    SockelDaten sockel{0.3f, 0.0f, 0.3f, 0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    geometrie.sockelVorhanden = 1;
    geometrie.sockel = &sockel;
    ErwarteFehler(Bemesse(), kKoecherFehlerEntwurfX);  // 0.3 + 0.2 < 0.55
    sockel.kopfXUnten = 0.4f;
    sockel.kopfYOben = 0.3f;
    ErwarteFehler(Bemesse(), kKoecherFehlerEntwurfY);
    sockel.kopfYOben = 0.4f;
    EXPECT_EQ(Bemesse(), 0);

    GegebenerKoecher(2, 1.0f);  // a given socket reports 6 and 7, a pocket too
    sockel.kopfXOben = 0.3f;
    ErwarteFehler(Bemesse(), kKoecherFehlerGegebenX);
    geometrie.sockelVorhanden = 0;  // the flag decides, not the pointer
    EXPECT_EQ(Bemesse(), 0);
}

namespace {

// A 0.30 (x) x 0.50 (y) column, rough joint of 5 cm: gap 0.10, wall
// (0.2 + 0.3) / 3 + 0.05 = 0.2167 -> 0.20. Each axis takes its own column
// width: outer x = 2 x 0.2 + 0.2 + 0.3 = 0.9, outer y = 0.4 + 0.2 + 0.5 = 1.1
// (with the larger width in x and the smaller in y they were 1.1 and 0.9).
TEST_F(Koecher, EachAxisTakesItsOwnColumnWidth) {
    stuetze.breiteX = 0.3f;
    stuetze.breiteY = 0.5f;
    auto neu = [&] {
        koecher = KoecherDaten{};
        koecher.fugenbreite = 0.05f;
        geometrie.breiteX = FundamentMass{1, 0, 0, 0.0f, 0.0f, 0.0f};
        geometrie.breiteY = geometrie.breiteX;
    };
    neu();
    geometrie.breiteX = FundamentMass{0, 0, 0, 0.95f, 0.0f, 0.0f};
    geometrie.achseX = FundamentMass{0, 0, 0, 0.475f, 0.0f, 0.0f};
    EXPECT_EQ(Bemesse(), 0);
    EXPECT_NEAR(koecher.wandX, 0.2f, kEps);
    neu();
    geometrie.breiteY = FundamentMass{0, 0, 0, 0.95f, 0.0f, 0.0f};
    ErwarteFehler(Bemesse(), kKoecherFehlerEntwurfY);

    // A given socket, opening 0.6 and walls 0.25: half the outer width 0.55
    // against the pedestal top's edge distance 0.35 plus half the column in the
    // axis: y 0.35 + 0.25 fits, x 0.35 + 0.15 does not.
    neu();
    SockelDaten sockel{0.3f, 0.0f, 0.35f, 0.35f, 0.0f, 0.0f, 0.35f, 0.35f, 0.0f};
    geometrie.sockelVorhanden = 1;
    geometrie.sockel = &sockel;
    GegebenerKoecher(1, 1.0f);
    ErwarteFehler(Bemesse(), kKoecherFehlerGegebenX);
}

// Sizes, loads and limits that are no number, sizes that are not positive, and
// missing records are refused before any wall is designed; no load case
// leaves nothing to design and is refused too.
TEST_F(Koecher, InputThatCannotDescribeASocketIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const KoecherDaten vorher = koecher;
    struct Fall {
        const char* name;
        float* wort;
        std::vector<float> werte;
    };
    const Fall faelle[] = {
        {"breiteX", &stuetze.breiteX, {0.0f, -0.4f, nan, inf}},
        {"breiteY", &stuetze.breiteY, {0.0f, -0.4f, nan, inf}},
        {"v", &lasten[0].v, {nan, inf}},
        {"mx", &lasten[0].mx1, {nan, -inf}},
        {"my", &lasten[0].my2, {nan, inf}},
        {"hx", &lasten[0].hx, {nan, inf}},
        {"hy", &lasten[0].hy, {nan, inf}},
        {"fuge", &koecher.fugenbreite, {nan, inf}},
        {"achseMax", &geometrie.achseX.max, {nan}},
        {"breite", &geometrie.breiteY.wert, {nan}},
    };
    for (const Fall& f : faelle) {
        for (float wert : f.werte) {
            SCOPED_TRACE(testing::Message() << f.name << " = " << wert);
            const float alt = *f.wort;
            *f.wort = wert;
            ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen, kKoecherDetailSatz);
            *f.wort = alt;
        }
    }
    kontext.anzahlLastfaelle1 = 0;
    ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen, kKoecherDetailSatz);
    kontext.anzahlLastfaelle1 = 1;
    kontext.koecher = nullptr;
    ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen, kKoecherDetailSatz);
    kontext.koecher = &koecher;
    kontext.optionen = nullptr;
    ErwarteFehler(Bemesse(), kKoecherFehlerStuetzen, kKoecherDetailSatz);
    // nothing designed: the stale words are as they were
    EXPECT_EQ(koecher.wandX, vorher.wandX);
    EXPECT_EQ(koecher.tiefe, vorher.tiefe);
}

}  // namespace
