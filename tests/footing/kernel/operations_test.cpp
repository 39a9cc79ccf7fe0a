#include "footing/kernel/operations.h"

#include <gtest/gtest.h>

#include "footing/kernel/materials.h"
#include "footing/kernel/predesign.h"

using namespace orv::kernel;

namespace {

constexpr float kEps = 1e-4f;

// One 0.40 x 0.40 m column at the reference point on a 2.0 x 2.0 x 0.5 m
// footing, B 25, BSt 500, reinforced, one load case of 500 kN. The height is
// fixed, so that no operation asks for a punching proposal unless a test lets it.
struct Op {
    BemessungsOptionen opt{};
    AenderungsMerker merker{};
    BetonWerte beton{};
    StahlWerte stahl{};
    FundamentGeometrie geo{};
    StuetzenDaten stuetze{};
    KoecherDaten koecher{};
    DurchstanzWerte durch{};
    BodenDaten boden{};
    LastfallEintrag fall{};
    LastDaten last{};
    SockelDaten sockel{};
    VorbemErgebnis vorb{};
    LastfallErgebnis res{};
    FundamentKontext k{};
    KernErgebnis e{};
    GeoArbeit w{};

    Op() {
        BetonTabelle(3, beton);
        StahlTabelle(11, stahl);
        opt.bewehrt = 1;
        opt.vergroessern = 1;
        geo.breiteX = {1, 0, 0, 2.0f, 0.0f, 0.0f};
        geo.breiteY = {1, 0, 0, 2.0f, 0.0f, 0.0f};
        geo.achseX = {1, 0, 0, 1.0f, 0.0f, 0.0f};
        geo.achseY = {1, 0, 0, 1.0f, 0.0f, 0.0f};
        geo.hoehe = {0, 0, 0, 0.5f, 0.0f, 0.0f};
        stuetze = {1, 0.0f, 0.0f, 0.4f, 0.4f};
        last.v = 500.0f;
        fall = {1, 1, 0, 0, &last, 0, 0, 0};
        boden.modell = 1;
        boden.grundwasserTiefe = 10000.0f;
        boden.zulBodenpressung = 250.0f;
        boden.reibungswert = 15.0f;
        k.norm = 1;
        k.optionen = &opt;
        k.aenderung = &merker;
        k.beton = &beton;
        k.stahl = &stahl;
        k.geometrie = &geo;
        k.anzahlStuetzen = 1;
        k.stuetzen = &stuetze;
        k.koecher = &koecher;
        k.durchstanz = &durch;
        k.boden = &boden;
        k.anzahlLastfaelle1 = 1;
        k.lastfaelle1 = &fall;
        k.anzahlLastfaelle2 = 1;
        k.lastfaelle2 = &fall;
        k.vorbemessung = &vorb;
        w.op = DinOperationen();
        w.anzahlLastfaelle = 1;
        w.lastfaelle = &fall;
        w.aktuellesErgebnis = &res;
        Umriss();
    }
    Op(const Op&) = delete;
    Op& operator=(const Op&) = delete;

    void Umriss() { StuetzenUmriss(k, w); }
    void Geometrie(float bx, float by, float ax, float ay) {
        geo.breiteX.wert = bx;
        geo.breiteY.wert = by;
        geo.achseX.wert = ax;
        geo.achseY.wert = ay;
    }
    void Sockel(float hp, float p2, float p3, float p4, float p5, float p6, float p7, float p8, float p9) {
        sockel = {hp, p2, p3, p4, p5, p6, p7, p8, p9};
        geo.sockelVorhanden = 1;
        geo.sockel = &sockel;
    }
    void ErwarteFehler(int rc, int fehler, int detail) {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(e.modul, KERN_MODUL_GEOTECHNIK);
        EXPECT_EQ(e.fehler, fehler);
        EXPECT_EQ(e.detail, detail);
    }
};

// ---- self-weight, buoyancy, soil load ----

TEST(EigengewichtAuftrieb, SlabAboveGroundWaterAtItsCentre) {
    Op o;
    o.Geometrie(2.0f, 1.6f, 0.6f, 0.8f);
    GruendungstiefeSetzen(o.k, o.w);
    EigengewichtAuftrieb(o.k, o.w);
    // 25 x 1.6 x 0.5 x 2.0 at the centre 1.0 - 0.6 = 0.4 right of the column.
    EXPECT_NEAR(o.w.eigengewicht, 40.0f, kEps);
    EXPECT_NEAR(o.w.eigengewichtX, 0.4f, kEps);
    EXPECT_NEAR(o.w.eigengewichtY, 0.0f, kEps);
    EXPECT_EQ(o.w.auftrieb, 0.0f);
    EXPECT_NEAR(o.w.mitteX, 0.4f, kEps);

    o.opt.bewehrt = 0;  // plain concrete weighs 24 kN/m3
    EigengewichtAuftrieb(o.k, o.w);
    EXPECT_NEAR(o.w.eigengewicht, 38.4f, kEps);
}

TEST(EigengewichtAuftrieb, SlabPartlyInGroundWaterWithEitherDepthConvention) {
    Op o;
    o.Geometrie(2.0f, 1.6f, 0.6f, 0.8f);
    o.boden.ueberdeckung = 0.8f;       // base 0.5 + 0.8 = 1.3 m deep
    o.boden.grundwasserTiefe = 1.0f;   // 0.3 m of the slab under water
    GruendungstiefeSetzen(o.k, o.w);
    EXPECT_NEAR(o.w.gruendungstiefe, 1.3f, kEps);
    EigengewichtAuftrieb(o.k, o.w);
    EXPECT_NEAR(o.w.auftrieb, -10.0f * 0.3f * 1.6f * 2.0f, kEps);
    EXPECT_NEAR(o.w.auftriebX, 0.4f, kEps);

    // The same footing with its base given as 1.3 m below ground level.
    o.w.tiefeFest = 1;
    o.w.festeTiefe = 1.3f;
    o.boden.ueberdeckung = 5.0f;  // not read then
    GruendungstiefeSetzen(o.k, o.w);
    EXPECT_NEAR(o.w.gruendungstiefe, 1.3f, kEps);
    EXPECT_NEAR(Ueberdeckung(o.k, o.w), 0.8f, kEps);
    EigengewichtAuftrieb(o.k, o.w);
    EXPECT_NEAR(o.w.auftrieb, -9.6f, kEps);

    // Ground water below the base: no buoyancy.
    o.boden.grundwasserTiefe = 1.3f;
    EigengewichtAuftrieb(o.k, o.w);
    EXPECT_EQ(o.w.auftrieb, 0.0f);
}

// Pedestal 0.4 m high on the 2.0 x 2.0 slab: foot 1.4 x 1.4 (0.3 m from every
// edge), top 0.6 x 0.6 from x = -0.2 to +0.4 and y = -0.3 to +0.3 about the axis.
// Full volume 0.4 x (0.36 + 0.96/2 + 0.64/3) = 0.421333 m3 (the frustum rule
// 0.4/3 x (0.36 + 1.96 + 0.84) agrees); nine pieces with centroid x
// (0.283333 x -0.366667 + 0.6 x 0.1 + 0.17 x 0.5) / 1.053333 = 0.0390295.
TEST(EigengewichtAuftrieb, PedestalVolumeCentroidAndSubmergedPart) {
    Op o;
    o.Sockel(0.4f, 0.3f, 0.2f, 0.4f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f);
    double cx, cy;
    EXPECT_NEAR(SockelVolumen(o.geo, 0.4, cx, cy), 0.421333, 1e-6);
    EXPECT_NEAR(cx, 0.0390295, 1e-6);
    EXPECT_NEAR(cy, 0.0, 1e-9);
    // Lower 0.2 m: section 1.0 x 1.0, runs 0.25/0.15 in x and 0.2 in y:
    // 0.2 x 1.453333 = 0.290667 m3 (frustum: 0.2/3 x (1.96 + 1.0 + 1.4)).
    EXPECT_NEAR(SockelVolumen(o.geo, 0.2, cx, cy), 0.290667, 1e-6);
    EXPECT_NEAR(cx, 0.0224006, 1e-6);

    // Base 0.5 + 0.4 + 0.5 = 1.4 m deep, ground water 0.7 m below ground:
    // the slab is submerged and 0.2 m of the pedestal above it.
    o.boden.ueberdeckung = 0.5f;
    o.boden.grundwasserTiefe = 0.7f;
    GruendungstiefeSetzen(o.k, o.w);
    EXPECT_NEAR(o.w.gruendungstiefe, 1.4f, kEps);
    EigengewichtAuftrieb(o.k, o.w);
    EXPECT_NEAR(o.w.eigengewicht, 50.0f + 25.0f * 0.421333f, kEps);
    EXPECT_NEAR(o.w.eigengewichtX, 0.4111111f / 60.533333f, 1e-6);
    EXPECT_NEAR(o.w.auftrieb, -20.0f - 2.906667f, kEps);
    EXPECT_NEAR(o.w.auftriebX, (-2.906667f * 0.0224006f) / -22.906667f, 1e-6);
}

// A socket 1.1 x 1.1 m (walls 0.25, opening 0.6) standing 0.6 m on the slab,
// whose top lies 0.4 m below ground; ground water 0.1 m below ground. The
// water reaches 0.9 - 0.1 - 0.5 = 0.3 m up the socket.
TEST(EigengewichtAuftrieb, SocketBlockOnTheFootingUnderWater) {
    Op o;
    o.opt.koecherArt = 1;
    o.koecher.wandX = o.koecher.wandY = 0.25f;
    o.koecher.obenX = o.koecher.obenY = 0.6f;
    o.koecher.hoeheUeberFundament = 0.6f;
    o.koecher.tiefe = 0.6f;
    o.boden.ueberdeckung = 0.4f;
    o.boden.grundwasserTiefe = 0.1f;
    GruendungstiefeSetzen(o.k, o.w);
    EigengewichtAuftrieb(o.k, o.w);
    EXPECT_NEAR(o.w.eigengewicht, 50.0f + 1.21f * 0.6f * 25.0f, kEps);
    EXPECT_NEAR(o.w.auftrieb, -20.0f - 1.21f * 0.3f * 10.0f, kEps);
    EXPECT_NEAR(Gesamthoehe(o.k, o.w, 0), 0.5f, kEps);
    EXPECT_NEAR(Gesamthoehe(o.k, o.w, 1), 1.1f, kEps);
}

TEST(BodenAuflast, SoilPrismLessTheColumn) {
    Op o;
    o.Geometrie(2.0f, 2.0f, 0.8f, 1.0f);  // centre 0.2 right of the column
    o.boden.ueberdeckung = 0.5f;
    o.boden.wichteUeberFundament = 18.0f;
    BodenAuflast(o.k, o.w);
    // (2.0 x 2.0 x 0.5 at x 0.2) - (0.5 x 0.16 at 0) = 1.92 m3 at 0.4 / 1.92.
    EXPECT_NEAR(o.w.auflast, 18.0f * 1.92f, kEps);
    EXPECT_NEAR(o.w.auflastX, 0.4f / 1.92f, 1e-6);
    EXPECT_NEAR(o.vorb.bodenlast, 34.56f, kEps);
    EXPECT_NEAR(o.vorb.bodenlastX, 0.2083333f, 1e-6);

    o.stuetze.form = 2;  // a round column of 0.4 m takes pi/4 x 0.16 x 0.5 away
    BodenAuflast(o.k, o.w);
    EXPECT_NEAR(o.w.auflast, 18.0f * (2.0f - 0.0628319f), kEps);

    o.boden.wichteUeberFundament = 0.0f;
    BodenAuflast(o.k, o.w);
    EXPECT_EQ(o.w.auflast, 0.0f);
}

// ---- effective area, kern ----

TEST(WirksameFlaecheUndKern, EffectiveWidthsAndBothKernRules) {
    Op o;
    o.Geometrie(2.0f, 1.5f, 1.0f, 0.75f);
    o.w.resultierendeX = 0.2f;
    o.w.resultierendeY = -0.09f;
    WirksameFlaeche(o.k, o.w);
    EXPECT_NEAR(o.w.breiteWirksamX, 1.6f, kEps);
    EXPECT_NEAR(o.w.breiteWirksamY, 1.32f, kEps);
    EXPECT_NEAR(o.w.flaecheWirksam, 2.112f, kEps);

    float m = 0.0f;
    // Permanent loads: 0.09 / 1.5 + 0.2 / 2.0 = 0.16 <= 1/6.
    EXPECT_EQ(KernNachweis(o.k, o.w, m), 1);
    EXPECT_NEAR(m, 0.16f, 1e-6);
    EXPECT_NEAR(o.res.kerngrenze, 1.0f / 6.0f, 1e-7);
    o.w.resultierendeX = 0.3f;  // 0.06 + 0.15 = 0.21
    EXPECT_EQ(KernNachweis(o.k, o.w, m), 0);
    EXPECT_NEAR(o.res.kernmass, 0.21f, 1e-6);
    // Total loads: (0.3/2)^2 + (0.09/1.5)^2 = 0.0261 <= 1/9.
    o.fall.lastgruppe = 2;
    EXPECT_EQ(KernNachweis(o.k, o.w, m), 1);
    EXPECT_NEAR(m, 0.0261f, 1e-6);
    EXPECT_NEAR(o.res.kerngrenze, 1.0f / 9.0f, 1e-7);
}

// ---- start geometry, reset, merge ----

TEST(StartGeometrie, FreeFootingStartsAroundTheColumn) {
    Op o;
    o.geo.hoehe.verstellbar = 1;
    ASSERT_EQ(StartGeometrie(o.k, o.w, o.e), 0);
    // bx = max(0, 0.4 + 0.2, 0 - 0.2 + 0.4 + 0.1); ax = (0.6 - 0.4)/2 + 0.2.
    EXPECT_NEAR(o.geo.breiteX.wert, 0.6f, kEps);
    EXPECT_NEAR(o.geo.achseX.wert, 0.3f, kEps);
    EXPECT_NEAR(o.geo.breiteY.wert, 0.6f, kEps);
    EXPECT_NEAR(o.geo.achseY.wert, 0.3f, kEps);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.1f, kEps);
}

TEST(StartGeometrie, MinimaFixedValuesSquareAndErrors) {
    Op o;
    o.geo.breiteX = {1, 1, 0, 0.0f, 1.2f, 0.0f};
    o.geo.hoehe = {0, 0, 0, 0.7f, 0.0f, 0.0f};
    ASSERT_EQ(StartGeometrie(o.k, o.w, o.e), 0);
    EXPECT_NEAR(o.geo.breiteX.wert, 1.2f, kEps);
    EXPECT_NEAR(o.geo.achseX.wert, 0.6f, kEps);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.7f, kEps);  // a fixed height keeps its value

    o.geo.fix = 1;  // square: y follows the larger width, the column centred
    ASSERT_EQ(StartGeometrie(o.k, o.w, o.e), 0);
    EXPECT_NEAR(o.geo.breiteY.wert, 1.2f, kEps);
    EXPECT_NEAR(o.geo.achseY.wert, 0.6f, kEps);

    o.geo.breiteX.maxGegeben = 1;
    o.geo.breiteX.max = 1.0f;  // below the given minimum
    o.ErwarteFehler(StartGeometrie(o.k, o.w, o.e), kGeoSockelBreite, 0);
}

TEST(StartGeometrie, SocketAndPedestalRaiseTheStart) {
    Op o;
    o.geo.hoehe.verstellbar = 1;
    o.opt.koecherArt = 1;
    o.koecher.wandX = o.koecher.wandY = 0.25f;
    o.koecher.obenX = o.koecher.obenY = 0.6f;
    o.koecher.tiefe = o.koecher.hoeheUeberFundament = 0.55f;
    o.Umriss();  // the group is the socket's outer width 1.1
    EXPECT_NEAR(o.w.gruppeX, 1.1f, kEps);
    ASSERT_EQ(StartGeometrie(o.k, o.w, o.e), 0);
    // bx = max(1.1, 1.1 + 0.2, 0.55 - 0.55 + 1.1 + 0.1), ax = max(0.55, 0.65).
    EXPECT_NEAR(o.geo.breiteX.wert, 1.3f, kEps);
    EXPECT_NEAR(o.geo.achseX.wert, 0.65f, kEps);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.1f, kEps);
    o.opt.koecherArt = 2;  // a pocket needs the footing as deep as the socket
    ASSERT_EQ(StartGeometrie(o.k, o.w, o.e), 0);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.55f, kEps);

    Op p;
    p.Sockel(0.4f, 0.3f, 0.2f, 0.4f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f);
    ASSERT_EQ(StartGeometrie(p.k, p.w, p.e), 0);
    EXPECT_NEAR(p.geo.breiteX.wert, 1.2f, kEps);  // 0.3 + 0.2 + 0.4 + 0.3
    EXPECT_NEAR(p.geo.achseX.wert, 0.6f, kEps);
}

TEST(GeometrieVereinigen, EnvelopeOfTwoLoadCases) {
    Op o;
    FundamentGeometrie alt = o.geo;
    alt.breiteX.wert = 1.5f;
    alt.achseX.wert = 0.75f;
    alt.hoehe.wert = 0.6f;
    o.geo.hoehe.verstellbar = 1;
    o.Geometrie(1.5f, 1.5f, 0.55f, 0.75f);
    GeometrieVereinigen(o.k, o.w, alt);
    // ax = max(0.55, 0.75); bx = 0.75 + max(1.5 - 0.55, 1.5 - 0.75).
    EXPECT_NEAR(o.geo.achseX.wert, 0.75f, kEps);
    EXPECT_NEAR(o.geo.breiteX.wert, 1.7f, kEps);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.6f, kEps);
}

// ---- surface loads ----

TEST(FlaechenLastAnteil, PointOnTheEdgeCountsAreaIsClipped) {
    Op o;
    o.Geometrie(2.0f, 1.0f, 0.8f, 0.5f);  // x from -0.8 to 1.2, y from -0.5 to 0.5
    float wert, x, y;
    const FlaechenLast ecke{0, 50.0f, 1.2f, 0.5f, 0.0f, 0.0f};
    EXPECT_EQ(FlaechenLastAnteil(o.k, o.w, ecke, wert, x, y), 1);
    EXPECT_EQ(wert, 50.0f);
    EXPECT_EQ(x, 1.2f);
    const FlaechenLast daneben{0, 50.0f, 1.25f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(FlaechenLastAnteil(o.k, o.w, daneben, wert, x, y), 0);
    const FlaechenLast flaeche{1, 10.0f, 1.0f, 0.0f, 2.0f, 1.0f};
    EXPECT_EQ(FlaechenLastAnteil(o.k, o.w, flaeche, wert, x, y), 1);
    EXPECT_NEAR(wert, 10.0f * 0.2f * 0.5f, kEps);
    EXPECT_NEAR(x, 1.1f, kEps);
    EXPECT_NEAR(y, 0.25f, kEps);
    const FlaechenLast aussen{1, 10.0f, 1.3f, 0.0f, 2.0f, 1.0f};
    EXPECT_EQ(FlaechenLastAnteil(o.k, o.w, aussen, wert, x, y), 0);
}

// ---- enlarging ----

TEST(Vergroessern, BothWidthsGrowAndKeepTheColumnPosition) {
    Op o;
    o.Geometrie(1.5f, 1.5f, 0.75f, 0.75f);
    EXPECT_EQ(Vergroessern(o.k, o.w, 0, o.e), 1);
    EXPECT_NEAR(o.geo.breiteX.wert, 1.6f, kEps);
    EXPECT_NEAR(o.geo.achseX.wert, 0.8f, kEps);
    EXPECT_NEAR(o.geo.breiteY.wert, 1.6f, kEps);
    EXPECT_NEAR(o.geo.achseY.wert, 0.8f, kEps);
    EXPECT_EQ(o.merker.geaendert, 1);
    // 1.5 + 0.1 lands on the decimal value, not a float step above it.
    EXPECT_EQ(o.geo.breiteX.wert, 1.6f);

    o.geo.breiteX.maxGegeben = 1;
    o.geo.breiteX.max = 1.6f;  // x at its maximum: only y grows
    EXPECT_EQ(Vergroessern(o.k, o.w, 0, o.e), 1);
    EXPECT_NEAR(o.geo.breiteX.wert, 1.6f, kEps);
    EXPECT_NEAR(o.geo.achseX.wert, 0.8f, kEps);
    EXPECT_NEAR(o.geo.breiteY.wert, 1.7f, kEps);
    EXPECT_NEAR(o.geo.achseY.wert, 0.85f, kEps);

    o.geo.breiteY.maxGegeben = 1;
    o.geo.breiteY.max = 1.7f;
    o.ErwarteFehler(Vergroessern(o.k, o.w, 0, o.e), kGeoVergroessern, 10);
    o.geo.breiteY.verstellbar = 0;  // only x adjustable, at its maximum
    o.ErwarteFehler(Vergroessern(o.k, o.w, 0, o.e), kGeoVergroessern, 2);
}

TEST(Vergroessern, FixedWidthsMoveTheColumnOrFail) {
    Op o;
    o.geo.breiteX.verstellbar = 0;
    o.geo.breiteY.verstellbar = 0;
    // Resultant at the centre: nothing to move.
    o.ErwarteFehler(Vergroessern(o.k, o.w, 0, o.e), kGeoFest, 10);
    // Resultant 0.2 right of the centre: the axis moves 0.05 to the left edge.
    o.w.resultierendeX = 0.2f;
    EXPECT_EQ(Vergroessern(o.k, o.w, 0, o.e), 1);
    EXPECT_NEAR(o.geo.achseX.wert, 0.95f, kEps);
    EXPECT_NEAR(o.geo.breiteX.wert, 2.0f, kEps);
}

int gHoehenAufrufe = 0;
int HoeheZaehlen(FundamentKontext&, GeoArbeit&, int, KernErgebnis&) {
    ++gHoehenAufrufe;
    return 0;
}

// The height follows a change of the plan; when nothing could be changed the
// result stays 0 (the kern check then ends with -19), and no height is asked for.
TEST(Vergroessern, HeightStepOnlyAfterAChange) {
    Op o;
    o.w.op.hoeheNachweis = &HoeheZaehlen;
    gHoehenAufrufe = 0;
    o.w.resultierendeX = 0.0f;  // at the centre: the column-shift rule moves nothing
    EXPECT_EQ(Vergroessern(o.k, o.w, 1, o.e), 0);
    EXPECT_EQ(gHoehenAufrufe, 0);
    EXPECT_EQ(o.merker.geaendert, 0);
    o.w.resultierendeX = 0.1f;
    EXPECT_EQ(Vergroessern(o.k, o.w, 1, o.e), 1);
    EXPECT_EQ(gHoehenAufrufe, 1);
}

// Smallest far-side distance on a 2.0 m width around the 0.40 m column at the
// reference point: gx - lx + 0.1 = 0.3. A given axis maximum of 1.5 leaves at
// least 2.0 - 1.5 = 0.5; a given axis minimum sets no bound on the far side
// (2.0 - 0.8 = 1.2 would pin the axis at its minimum).
TEST(KleinsterGegenabstand, BoundedByTheLargestAxisDistance) {
    Op o;
    EXPECT_NEAR(KleinsterGegenabstand(o.k, o.w, 1, 2.0f), 0.3f, kEps);
    o.geo.achseX.minGegeben = 1;
    o.geo.achseX.min = 0.8f;
    EXPECT_NEAR(KleinsterGegenabstand(o.k, o.w, 1, 2.0f), 0.3f, kEps);
    o.geo.achseX.maxGegeben = 1;
    o.geo.achseX.max = 1.5f;
    EXPECT_NEAR(KleinsterGegenabstand(o.k, o.w, 1, 2.0f), 0.5f, kEps);
}

TEST(StuetzeVerschieben, TheColumnShiftRule) {
    struct Fall {
        const char* name;
        int fix;
        float bx, ax, xR;
        int bVerstellbar;
        int rc;
        float bxNeu, axNeu;
    };
    const Fall faelle[] = {
        // fix not 0: the width grows by 0.1.
        {"zentriert", 2, 2.0f, 1.0f, 0.1f, 1, 1, 2.1f, 1.0f},
        // Resultant right, centre left of the column: the axis moves down.
        {"mitteLinks", 0, 2.0f, 1.2f, 0.0f, 1, 1, 2.0f, 1.15f},
        // Resultant right, centre not left: the width grows by 0.05.
        {"mitteRechts", 0, 2.0f, 1.0f, 0.1f, 1, 1, 2.05f, 1.0f},
        // Resultant left, centre not right: width and axis grow by 0.05.
        {"links", 0, 2.0f, 1.0f, -0.1f, 1, 1, 2.05f, 1.05f},
        // Resultant left by 0.035 of a 0.45 m footing around the 0.40 m
        // column: the axis steps up to 0.26, which would push the column
        // over the far edge; it stops at 0.45 - 0.4 + 0.2.
        {"ferneKante", 0, 0.45f, 0.21f, -0.02f, 0, 1, 0.45f, 0.25f},
        // At the resultant already.
        {"mittig", 0, 2.0f, 1.0f, 0.0f, 1, 0, 2.0f, 1.0f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Op o;
        o.geo.fix = f.fix;
        o.geo.breiteX.verstellbar = f.bVerstellbar;
        o.geo.breiteX.wert = f.bx;
        o.geo.achseX.wert = f.ax;
        o.w.resultierendeX = f.xR;
        EXPECT_EQ(StuetzeVerschieben(o.k, o.w, 1, o.e), f.rc);
        EXPECT_NEAR(o.geo.breiteX.wert, f.bxNeu, kEps);
        EXPECT_NEAR(o.geo.achseX.wert, f.axNeu, kEps);
    }
    Op o;  // fixed width, resultant only just left of a centre on the column
    o.geo.breiteX.verstellbar = 0;
    o.w.resultierendeX = -0.02f;
    o.ErwarteFehler(StuetzeVerschieben(o.k, o.w, 1, o.e), kGeoNichtVerschiebbar, 3);
}

// ---- plan dimensions from the required area ----

TEST(FlaecheAufteilen, CentricAndEccentricSizing) {
    struct Fall {
        const char* name;
        float flaeche, xR;
        float bx, ax;
    };
    const Fall faelle[] = {
        // sqrt(2.0036) = 1.41549 -> 1.5; axis W/2 = 0.70775 -> 0.75.
        {"zentrisch", 2.0036f, 0.0f, 1.5f, 0.75f},
        // W = 2.0; A = 1.0 - 0.2 = 0.8.
        {"klein", 4.0f, 0.2f, 2.0f, 0.8f},
        // 0.9 > 1.0 - 0.3: W = 0.9 + 1.0 + 0.3 = 2.2, axis at its smallest 0.3;
        // eccentricity 0.9 - |1.1 - 0.3| = 0.1 within 2.2 / 6.
        {"rechts", 4.0f, 0.9f, 2.2f, 0.3f},
        // Mirrored: axis W - 0.3 = 1.9.
        {"links", 4.0f, -0.9f, 2.2f, 1.9f},
        // W = 3.3, eccentricity 2.0 - 1.35 = 0.65 > 0.55: W = 3.3 + 0.1 x 6.
        {"kern", 4.0f, 2.0f, 3.9f, 0.3f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Op o;
        ASSERT_EQ(StartGeometrie(o.k, o.w, o.e), 0);
        o.w.resultierendeX = f.xR;
        EXPECT_EQ(FlaecheAufteilen(o.k, o.w, f.flaeche, o.e), 0);
        EXPECT_NEAR(o.geo.breiteX.wert, f.bx, kEps);
        EXPECT_NEAR(o.geo.achseX.wert, f.ax, kEps);
        EXPECT_NEAR(o.geo.breiteY.wert, f.bx == 1.5f ? 1.5f : 2.0f, kEps);
    }
}

TEST(FlaecheAufteilen, SquareCentredAndLimitedFootings) {
    Op o;
    o.geo.fix = 1;
    ASSERT_EQ(StartGeometrie(o.k, o.w, o.e), 0);
    o.w.resultierendeX = 0.3f;
    o.w.resultierendeY = 0.1f;
    ASSERT_EQ(FlaecheAufteilen(o.k, o.w, 4.0f, o.e), 0);
    // 2.0 + 2 x max(0.3, 0.1), square, the column group centred.
    EXPECT_NEAR(o.geo.breiteX.wert, 2.6f, kEps);
    EXPECT_NEAR(o.geo.breiteY.wert, 2.6f, kEps);
    EXPECT_NEAR(o.geo.achseX.wert, 1.3f, kEps);

    Op z;
    z.geo.fix = 2;
    ASSERT_EQ(StartGeometrie(z.k, z.w, z.e), 0);
    z.w.resultierendeX = 0.3f;
    z.w.resultierendeY = 0.1f;
    ASSERT_EQ(FlaecheAufteilen(z.k, z.w, 4.0f, z.e), 0);
    EXPECT_NEAR(z.geo.breiteX.wert, 2.6f, kEps);
    EXPECT_NEAR(z.geo.breiteY.wert, 2.2f, kEps);
    EXPECT_NEAR(z.geo.achseY.wert, 1.1f, kEps);

    Op m;  // x limited to 1.8: y takes 4.0 / 1.8 = 2.22 -> 2.3
    m.geo.breiteX.maxGegeben = 1;
    m.geo.breiteX.max = 1.8f;
    ASSERT_EQ(StartGeometrie(m.k, m.w, m.e), 0);
    ASSERT_EQ(FlaecheAufteilen(m.k, m.w, 4.0f, m.e), 0);
    EXPECT_NEAR(m.geo.breiteX.wert, 1.8f, kEps);
    EXPECT_NEAR(m.geo.achseX.wert, 0.9f, kEps);
    EXPECT_NEAR(m.geo.breiteY.wert, 2.3f, kEps);
    EXPECT_NEAR(m.geo.achseY.wert, 1.15f, kEps);
}

// ---- height ----

TEST(HoeheNachweis, PlainConcreteMinimumHeights) {
    struct Fall {
        const char* name;
        int koecherArt;
        bool sockel;
        float hoehe;
    };
    const Fall faelle[] = {
        {"ohne", 0, false, 0.1f},
        {"koecherAuf", 1, false, 0.25f},  // |0.55 - 0.4| + 0.1
        {"tasche", 2, false, 0.65f},      // 0.55 + 0.1
        {"sockel", 0, true, 0.1f},        // max(0.1 - 0.4, 0.1)
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Op o;
        o.opt.bewehrt = 0;
        o.geo.hoehe = {1, 0, 0, 0.3f, 0.0f, 0.0f};
        o.opt.koecherArt = f.koecherArt;
        o.koecher.tiefe = 0.55f;
        o.koecher.hoeheUeberFundament = 0.4f;
        if (f.sockel) o.Sockel(0.4f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f);
        EXPECT_EQ(HoeheNachweis(o.k, o.w, 0, o.e), 1);
        EXPECT_NEAR(o.geo.hoehe.wert, f.hoehe, kEps);
        EXPECT_EQ(o.merker.geaendert, 1);
        EXPECT_EQ(HoeheNachweis(o.k, o.w, 0, o.e), 0);  // already there
    }
}

TEST(HoeheNachweis, CheckModeLimitsAndErrors) {
    Op o;
    o.opt.bewehrt = 0;
    o.opt.koecherArt = 1;
    o.koecher.tiefe = 0.55f;
    o.koecher.hoeheUeberFundament = 0.4f;  // needs 0.25 m
    o.geo.hoehe = {1, 0, 0, 0.3f, 0.0f, 0.0f};
    EXPECT_EQ(HoeheNachweis(o.k, o.w, 1, o.e), 0);
    o.geo.hoehe.wert = 0.2f;
    EXPECT_EQ(HoeheNachweis(o.k, o.w, 1, o.e), 1);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.25f, kEps);
    o.geo.hoehe = {1, 0, 1, 0.2f, 0.0f, 0.22f};
    o.ErwarteFehler(HoeheNachweis(o.k, o.w, 1, o.e), kGeoHoeheMax, 0);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.22f, kEps);
    o.geo.hoehe = {0, 0, 0, 0.2f, 0.0f, 0.0f};
    o.ErwarteFehler(HoeheNachweis(o.k, o.w, 1, o.e), kGeoHoeheFest, 0);
    // Design mode raises the proposal to a given minimum.
    o.geo.hoehe = {1, 1, 0, 0.2f, 0.5f, 0.0f};
    EXPECT_EQ(HoeheNachweis(o.k, o.w, 0, o.e), 1);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.5f, kEps);
    // A fixed width narrower than the column.
    o.geo.breiteX = {0, 0, 0, 0.3f, 0.0f, 0.0f};
    o.ErwarteFehler(HoeheNachweis(o.k, o.w, 1, o.e), kGeoBreiteGruppe, 1);
}

// Reinforced 1.5 x 1.5 m footing, 500 kN: p = 222.22 kN/m2, tau limit
// 1.3 x 1.4 x sqrt(0.15) x 0.5 = 0.35244 MN/m2. At h = 0.40: d_r = 0.832,
// 379.18 kN / (2.6138 x 0.38) = 0.3818, too high; at 0.45: d_r = 0.882,
// 364.23 / (2.7709 x 0.43) = 0.3057, passes.
TEST(HoeheNachweis, ReinforcedHeightFromThePunchingProposal) {
    Op o;
    o.Geometrie(1.5f, 1.5f, 0.75f, 0.75f);
    o.geo.hoehe = {1, 0, 0, 0.1f, 0.0f, 0.0f};
    o.e.modul = KERN_MODUL_GEOTECHNIK;
    EXPECT_EQ(HoeheNachweis(o.k, o.w, 0, o.e), 1);
    EXPECT_NEAR(o.geo.hoehe.wert, 0.45f, kEps);
    EXPECT_EQ(o.e.modul, KERN_MODUL_GEOTECHNIK);
    EXPECT_EQ(HoeheNachweis(o.k, o.w, 1, o.e), 0);

    // On a 10 x 10 m footing no height up to 2.65 m carries 100 MN (at 2.65 m:
    // 92540 kN / (9.682 x 2.63) = 3.6 MN/m2): -1 in both modes, the
    // proposal's error kept, the height left as it was.
    o.Geometrie(10.0f, 10.0f, 5.0f, 5.0f);
    o.last.v = 100000.0f;
    for (int modus : {0, 1}) {
        SCOPED_TRACE(modus);
        o.e = KernErgebnis{};
        EXPECT_EQ(HoeheNachweis(o.k, o.w, modus, o.e), -1);
        EXPECT_EQ(o.e.modul, KERN_MODUL_DURCHSTANZEN);
        EXPECT_EQ(o.e.fehler, 20);
        EXPECT_NEAR(o.geo.hoehe.wert, 0.45f, kEps);
    }
    // Enlarging runs the height next and passes its failure on.
    o.e = KernErgebnis{};
    EXPECT_EQ(Vergroessern(o.k, o.w, 0, o.e), -1);
    EXPECT_EQ(o.e.modul, KERN_MODUL_DURCHSTANZEN);
    o.e = KernErgebnis{};
    ASSERT_EQ(StartGeometrie(o.k, o.w, o.e), 0);
    EXPECT_EQ(FlaecheAufteilen(o.k, o.w, 400.0f, o.e), -1);
    EXPECT_EQ(o.e.fehler, 20);
}

}  // namespace
