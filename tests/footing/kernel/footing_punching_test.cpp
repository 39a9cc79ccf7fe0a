// Punching check of a whole footing: loads and factors per column, edge and
// pedestal distances, reinforcement per column and FundamentDurchDIN.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "footing/kernel/footing_punching.h"
#include "fundament_fixture.h"
#include "punching_fixture.h"

namespace orv::kernel::test {
namespace {

// ---- column load and factor ----

struct FaktorFall {
    const char* name;
    int modus;
    float m;  // options' minimum punching factor
    LastDaten l[3];
    int faelle;
    float last, faktor;
};

class Lastfaktor : public ::testing::TestWithParam<FaktorFall> {};

TEST_P(Lastfaktor, EineStuetze) {
    const FaktorFall& c = GetParam();
    Fundament f(2.0f, 2.0f, 0.0f);
    f.k.modus = c.modus;
    f.opt.minDurchstanzFaktor = c.m;
    for (int i = 0; i < c.faelle; ++i) f.lasten[i][0] = c.l[i];
    f.k.anzahlLastfaelle1 = c.faelle;
    StuetzenWerte w[1]{};
    StuetzenlastFaktor(f.k, w);
    EXPECT_FLOAT_EQ(w[0].last, c.last);
    EXPECT_NEAR(w[0].faktor, c.faktor, 1e-6);
}

// Column 0.4 x 0.4: r = max(|Mx| / V / 0.4, |My| / V / 0.4);
// f = (beta_max - 1)(r - 0.4) / 0.6 + 1 between 0.4 and 1.0.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Lastfaktor,
    ::testing::Values(
        FaktorFall{"zentrisch", 0, 0.0f, {{0, 0, 1000, 0, 0, 0, 0}}, 1, 1000, 1.0f},
        // r = 0.2 / 0.4 = 0.5: 1 + 0.4 x 0.1 / 0.6
        FaktorFall{"exzentrisch", 0, 0.0f, {{0, 0, 1000, 200, 0, 0, 0}}, 1, 1000, 1.066667f},
        FaktorFall{"negativesMoment", 0, 0.0f, {{0, 0, 1000, -200, 0, 0, 0}}, 1, 1000, 1.066667f},
        FaktorFall{"rGleich1", 0, 0.0f, {{0, 0, 1000, 0, 400, 0, 0}}, 1, 1000, 1.4f},
        FaktorFall{"rUeber1", 0, 0.0f, {{0, 0, 1000, 0, -500, 0, 0}}, 1, 1000, 1.4f},
        // mode 1: beta_max 1.5: 1 + 0.5 x 0.1 / 0.6
        FaktorFall{"modus1", 1, 0.0f, {{0, 0, 1000, 200, 0, 0, 0}}, 1, 1000, 1.083333f},
        // part 2 of the moments does not count
        FaktorFall{"nurTeil1", 0, 0.0f, {{0, 0, 1000, 0, 0, 400, 400}}, 1, 1000, 1.0f},
        // 1000 x 1.0 against 900 x 1.02963 (r = 0.444) = 926.7 against 800 x 1.4 = 1120
        FaktorFall{"massgebenderFall",
                   0,
                   0.0f,
                   {{0, 0, 1000, 0, 0, 0, 0}, {0, 0, 900, 160, 0, 0, 0}, {0, 0, 800, 0, 800, 0, 0}},
                   3,
                   800,
                   1.4f},
        FaktorFall{"mindestfaktor", 0, 1.2f, {{0, 0, 1000, 0, 0, 0, 0}}, 1, 1000, 1.2f},
        FaktorFall{"mindestfaktorUnter1", 0, 0.9f, {{0, 0, 1000, 0, 0, 0, 0}}, 1, 1000, 1.0f},
        FaktorFall{"ohneDruck", 0, 1.3f, {{0, 0, -50, 0, 0, 0, 0}}, 1, 0, 1.3f},
        // a case in tension does not wipe out the compression case before it
        FaktorFall{"zugNachDruck",
                   0,
                   0.0f,
                   {{0, 0, 700, 0, 0, 0, 0}, {0, 0, -300, 0, 0, 0, 0}},
                   2,
                   700,
                   1.0f}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Lastfaktor, MomentUeberDieBreiteInRichtungSeinerAusmitte) {
    // Column 0.6 (x) x 0.3 (y), V = 1000. Mx = 200 moves the resultant 0.2 m in y:
    // r = 0.2 / 0.3 = 0.666667, f = 1 + 0.4 x 0.266667 / 0.6 = 1.177778. My = 200
    // moves it 0.2 m in x: r = 0.2 / 0.6 = 0.333 < 0.4, f = 1.
    struct Fall {
        float mx, my;
        double faktor;
    } faelle[] = {{200.0f, 0.0f, 1.177778}, {0.0f, 200.0f, 1.0}};
    for (const Fall& c : faelle) {
        Fundament f(2.0f, 2.0f, 1000.0f);
        f.stuetzen[0] = {1, 0.0f, 0.0f, 0.6f, 0.3f};
        f.lasten[0][0].mx1 = c.mx;
        f.lasten[0][0].my1 = c.my;
        StuetzenWerte w[1]{};
        StuetzenlastFaktor(f.k, w);
        EXPECT_NEAR(w[0].faktor, c.faktor, 1e-6) << c.mx << " " << c.my;
    }
}

TEST(Lastfaktor, Doppelstuetze) {
    // Two 0.4 x 0.4 columns 1.0 m apart in x. Mx = 100 + 100 over V = 1000 is
    // 0.2 m in y, over the larger y width 0.4: r = 0.5, f = 1 + 0.4 x 0.1 / 0.6 =
    // 1.066667. My: 0.3 m in x over the pair's extent 0.2 + 0.2 + 1.0 = 0.214 is
    // smaller. Each column keeps its own load.
    Fundament f(4.0f, 2.0f, 600.0f);
    f.k.anzahlStuetzen = 2;
    f.stuetzen[1] = {1, 1.0f, 0.0f, 0.4f, 0.4f};
    f.lasten[0][0] = {0, 0, 600, 100, 150, 0, 0};
    f.lasten[0][1] = {0, 0, 400, 100, 150, 0, 0};
    StuetzenWerte w[2]{};
    StuetzenlastFaktor(f.k, w);
    EXPECT_FLOAT_EQ(w[0].last, 600.0f);
    EXPECT_FLOAT_EQ(w[1].last, 400.0f);
    EXPECT_NEAR(w[0].faktor, 1.066667, 1e-6);
    EXPECT_NEAR(w[1].faktor, 1.066667, 1e-6);
}

TEST(Lastfaktor, DoppelstuetzeZugfallVerdraengtNichts) {
    // A case that pulls both columns, after a compression case: each column keeps
    // its load of the compression case (a tension case ending the search would
    // leave both at 0, and the punching check would skip them).
    Fundament f(4.0f, 2.0f, 600.0f);
    f.k.anzahlStuetzen = 2;
    f.k.anzahlLastfaelle1 = 2;
    f.stuetzen[1] = {1, 1.0f, 0.0f, 0.4f, 0.4f};
    f.lasten[0][0] = {0, 0, 600, 0, 0, 0, 0};
    f.lasten[0][1] = {0, 0, 400, 0, 0, 0, 0};
    f.lasten[1][0] = {0, 0, -300, 0, 0, 0, 0};
    f.lasten[1][1] = {0, 0, -200, 0, 0, 0, 0};
    StuetzenWerte w[2]{};
    StuetzenlastFaktor(f.k, w);
    EXPECT_FLOAT_EQ(w[0].last, 600.0f);
    EXPECT_FLOAT_EQ(w[1].last, 400.0f);
    EXPECT_FLOAT_EQ(w[0].faktor, 1.0f);
}

// ---- distances and reinforcement ----

TEST(Abstaende, JedeStuetzeVonIhrerLage) {
    // 3.0 m wide, reference point 1.0 m from the low x edge; columns at -0.5 and +0.5.
    Fundament f(3.0f, 2.0f, 100.0f);
    f.geo.achseX.wert = 1.0f;
    f.k.anzahlStuetzen = 2;
    f.stuetzen[0].x = -0.5f;
    f.stuetzen[1] = {1, 0.5f, 0.2f, 0.4f, 0.4f};
    StuetzenWerte w[2]{};
    RandAbstaende(f.k, w);
    EXPECT_FLOAT_EQ(w[0].randXUnten, 0.5f);
    EXPECT_FLOAT_EQ(w[0].randXOben, 2.5f);
    EXPECT_FLOAT_EQ(w[1].randXUnten, 1.5f);
    EXPECT_FLOAT_EQ(w[1].randXOben, 1.5f);
    EXPECT_FLOAT_EQ(w[1].randYUnten, 1.2f);
    EXPECT_FLOAT_EQ(w[1].randYOben, 0.8f);

    // Pedestal foot 0.5 m from the low and 0.7 m from the high x edge:
    // column 1 at 0.5 from the low edge: min(|3 - 0.7 - 0.5|, |0.5 - 0.5|) = 0.
    // column 2 at 1.5: min(0.8, 1.0) = 0.8.
    f.geo.sockelVorhanden = 1;
    f.geo.sockel = &f.sockel;
    f.sockel = {0.3f, 0.5f, 0.0f, 0.0f, 0.7f, 0.4f, 0.0f, 0.0f, 0.4f};
    SockelAbstaende(f.k, w);
    EXPECT_NEAR(w[0].sockelX, 0.0, 1e-6);
    EXPECT_NEAR(w[1].sockelX, 0.8, 1e-6);
    // y: column 2 at 1.2 from the low edge: min(|2 - 0.4 - 1.2|, |1.2 - 0.4|) = 0.4
    EXPECT_NEAR(w[1].sockelY, 0.4, 1e-6);
}

TEST(BewehrungJeStuetze, AngenommeneUndVorhandene) {
    Fundament f(2.0f, 2.0f, 100.0f);
    f.geo.hoehe.wert = 0.6f;
    f.opt.bewehrungsVersatz = 0.03f;
    StuetzenWerte w[1]{};
    // Stage 1: t = 0.03 + 0.02; 15 x (0.6 - 0.05) = 8.25 cm2/m.
    BewehrungJeStuetze(f.k, 1, w);
    EXPECT_NEAR(w[0].bewehrungX, 8.25, 1e-5);
    EXPECT_NEAR(w[0].bewehrungY, 8.25, 1e-5);
    EXPECT_NEAR(w[0].versatz, 0.05, 1e-7);

    // Stage 0: bars along x at the face x = +0.2 (0.004 m2 over by = 2 m: 20 cm2/m),
    // bars along y 0.3 m beyond the face y = -0.2 (0.006 m2: 30 cm2/m); a bigger
    // group 0.4 m from the faces does not count. Offset (0.05 + 0.07) / 2.
    f.Stab(0, 0.0f, 0.2f, 0.0f, 0.004f, 0.05f);
    f.Stab(1, 90.0f, 0.0f, -0.5f, 0.006f, 0.07f);
    f.Stab(2, 0.0f, 0.6f, 0.0f, 0.010f, 0.09f);
    BewehrungJeStuetze(f.k, 0, w);
    EXPECT_NEAR(w[0].bewehrungX, 20.0, 1e-4);
    EXPECT_NEAR(w[0].bewehrungY, 30.0, 1e-4);
    EXPECT_NEAR(w[0].versatz, 0.06, 1e-7);
}

// ---- FundamentDurchDIN ----

// 2 x 2 m, h = 0.56 m, reinforcement 20 / 30 cm2/m at 0.05 / 0.07 m: thickness 0.5,
// mean 25, mu 0.5 %; selector 0 (tau012 = 0.50): limit 1 = 1.82 x sqrt(0.5) x 0.5
// = 0.643467, limit 2 = 0.63 x sqrt(0.5) x 1.8 = 0.801859.
void Bewehrt(Fundament& f) {
    f.geo.hoehe.wert = 0.56f;
    f.Stab(0, 0.0f, 0.2f, 0.0f, 0.004f, 0.05f);
    f.Stab(1, 90.0f, 0.0f, -0.2f, 0.006f, 0.07f);
}

TEST(FundamentDurchDIN, SchreibtDurchstanzwerte) {
    // V = 1300, p = 325: reduced 1300 - 325 x 0.711805 = 1068.6619;
    // tau_r = 1068.6619 / (2.990796 x 0.5) x 0.001 = 0.714634: shear reinforcement.
    Fundament f(2.0f, 2.0f, 1300.0f);
    Bewehrt(f);
    EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), 1);
    EXPECT_EQ(f.e.modul, 500);
    EXPECT_EQ(f.e.fehler, 0);
    const DurchstanzWerte& d = f.durch[0];
    EXPECT_NEAR(d.uWirksam1, 2.990796, 2e-6);
    EXPECT_NEAR(d.lastReduziert1, 1068.6619, 1e-3);
    EXPECT_NEAR(d.bewehrungX1, 20.0, 1e-4);
    EXPECT_NEAR(d.bewehrungY1, 30.0, 1e-4);
    EXPECT_NEAR(d.mu1, 0.5, 1e-6);
    EXPECT_NEAR(d.grenze1_1, 0.643467, 2e-6);
    EXPECT_NEAR(d.grenze2_1, 0.801859, 2e-6);
    EXPECT_NEAR(d.tauR1, 0.714634, 2e-6);
    EXPECT_FLOAT_EQ(d.uWirksam2, 0.0f);
}

TEST(FundamentDurchDIN, FehlschlaegeMeldenMinus1) {
    struct Fall {
        float v, flaecheX;
        int fehler;
    } faelle[] = {
        // 0.02 m2 over 2 m: 100 cm2/m; mean 65 at 0.5 m: 1.3 % > 1.25 %
        {1000.0f, 0.02f, 11},
        // tau_r = (3000 - 750 x 0.711805) / 1.495398 x 0.001 = 1.6491: step 2 would
        // need (1.6491 / 1.134)^2 = 2.11 %
        {3000.0f, 0.004f, 17},
    };
    for (const Fall& c : faelle) {
        Fundament f(2.0f, 2.0f, c.v);
        Bewehrt(f);
        f.bewehrung[0].flaeche = c.flaecheX;
        EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), -1);
        EXPECT_EQ(f.e.modul, 500);
        EXPECT_EQ(f.e.fehler, c.fehler);
    }
}

TEST(FundamentDurchDIN, SockelBreiteAbStuetzenrand) {
    // 6 x 6 m, pedestal 0.3 m high whose foot is 1.0 m from every edge: 2.0 m from
    // the axis, so 1.8 m beyond the column face. a2 = 2 x 1.8 + 0.4 = 4.0, radius
    // (1.13 x 4.0 - 0.452) / 2 = 2.034 > 1.5 x 0.8: d_r1 = 1.252, d_r2 = 2 x 2.034
    // + 0.952 = 5.02 (from the axis distance it would be 5.472).
    Fundament f(6.0f, 6.0f, 2000.0f);
    Bewehrt(f);
    f.geo.sockelVorhanden = 1;
    f.geo.sockel = &f.sockel;
    f.sockel = {0.3f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_GE(FundamentDurchDIN(&f.k, &f.e), 0);
    EXPECT_NEAR(f.durch[0].uWirksam1, 3.933274, 2e-6);
    EXPECT_NEAR(f.durch[0].uWirksam2, 15.770795, 2e-5);
    // reduced loads 2000 - 2000 / 36 x pi R^2
    EXPECT_NEAR(f.durch[0].lastReduziert1, 1931.6047, 1e-3);
    EXPECT_NEAR(f.durch[0].lastReduziert2, 900.4251, 1e-3);
}

TEST(FundamentDurchDIN, StuetzeOhneLastWirdUebersprungen) {
    Fundament f(2.0f, 2.0f, -100.0f);
    Bewehrt(f);
    EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), 0);
    EXPECT_FLOAT_EQ(f.durch[0].tauR1, 0.0f);
}

TEST(FundamentDurchDIN, EingangsFehler) {
    {
        Fundament f(2.0f, 2.0f, 1000.0f);
        f.k.modus = 1;
        EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), -1);
        EXPECT_EQ(f.e.modul, 500);
        EXPECT_EQ(f.e.fehler, 15);
    }
    {
        Fundament f(2.0f, 2.0f, 1000.0f);
        f.opt.bewehrt = 0;
        EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), -1);
        EXPECT_EQ(f.e.fehler, 14);
    }
    {
        Fundament f(2.0f, 2.0f, 1000.0f);
        f.k.norm = 2;
        EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), -1);
        EXPECT_EQ(f.e.fehler, 16);
    }
    {
        // norm 3: nothing is checked and the result record is not touched.
        Fundament f(2.0f, 2.0f, 1000.0f);
        f.k.norm = 3;
        f.e.modul = 7;
        EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), 0);
        EXPECT_EQ(f.e.modul, 7);
    }
    {
        // No plan area: the pressure under the footing cannot be formed.
        Fundament f(0.0f, 2.0f, 1000.0f);
        EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), -1);
        EXPECT_EQ(f.e.fehler, 1);
    }
}

// A footing whose sizes are not positive numbers or whose loads are no numbers
// is refused with error 1; nothing is checked, nothing written.
TEST(FundamentDurchDIN, EingabenOhneFundamentWerdenAbgewiesen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Fall {
        const char* name;
        float* (*wort)(Fundament&);
        std::vector<float> werte;
    };
    const Fall faelle[] = {
        {"breiteX", [](Fundament& f) { return &f.geo.breiteX.wert; }, {0.0f, -2.0f, nan, inf}},
        {"breiteY", [](Fundament& f) { return &f.geo.breiteY.wert; }, {0.0f, -2.0f, nan, inf}},
        {"hoehe", [](Fundament& f) { return &f.geo.hoehe.wert; }, {0.0f, -0.5f, nan, inf}},
        {"achseX", [](Fundament& f) { return &f.geo.achseX.wert; }, {nan, inf}},
        {"stuetzeX", [](Fundament& f) { return &f.stuetzen[0].breiteX; }, {0.0f, -0.4f, nan, inf}},
        {"stuetzeY", [](Fundament& f) { return &f.stuetzen[0].breiteY; }, {0.0f, -0.4f, nan, inf}},
        {"lageX", [](Fundament& f) { return &f.stuetzen[0].x; }, {nan, inf}},
        {"v", [](Fundament& f) { return &f.lasten[0][0].v; }, {nan, inf, -inf}},
        {"mx", [](Fundament& f) { return &f.lasten[0][0].mx1; }, {nan, inf}},
        {"my", [](Fundament& f) { return &f.lasten[0][0].my1; }, {nan, -inf}},
        {"hx", [](Fundament& f) { return &f.lasten[0][0].hx; }, {nan}},
        {"flaeche", [](Fundament& f) { return &f.bewehrung[0].flaeche; }, {nan}},
        {"versatz", [](Fundament& f) { return &f.opt.bewehrungsVersatz; }, {nan}},
    };
    for (const Fall& c : faelle) {
        for (float wert : c.werte) {
            SCOPED_TRACE(testing::Message() << c.name << " = " << wert);
            Fundament f(2.0f, 2.0f, 1000.0f);
            Bewehrt(f);
            *c.wort(f) = wert;
            EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), -1);
            EXPECT_EQ(f.e.modul, 500);
            EXPECT_EQ(f.e.fehler, 1);
            EXPECT_FLOAT_EQ(f.durch[0].tauR1, 0.0f);
        }
    }
    // A round column's width in x may be 0.
    Fundament f(2.0f, 2.0f, 1000.0f);
    Bewehrt(f);
    f.stuetzen[0] = {2, 0.0f, 0.0f, 0.0f, 0.4f};
    EXPECT_GE(FundamentDurchDIN(&f.k, &f.e), 0);
}

TEST(FundamentDurchDIN, JedeFehlgeschlageneAnforderung) {
    // Work record with both sections (10), concrete and steel blocks, column values.
    for (int n = 1; n <= 13; ++n) {
        ZaehlAllocator z(n);
        Fundament f(2.0f, 2.0f, 1300.0f);
        Bewehrt(f);
        EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), -2) << "request " << n;
        EXPECT_EQ(f.e.modul, 500);
        EXPECT_EQ(f.e.fehler, 10);
        EXPECT_EQ(ZaehlAllocator::offen(), 0) << "request " << n;
    }
    ZaehlAllocator z(14);
    Fundament f(2.0f, 2.0f, 1300.0f);
    Bewehrt(f);
    EXPECT_EQ(FundamentDurchDIN(&f.k, &f.e), 1);
    EXPECT_EQ(ZaehlAllocator::anfragen(), 13);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

}  // namespace
}  // namespace orv::kernel::test
