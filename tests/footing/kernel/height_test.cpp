// Height proposal. The proposal assumes 15 x (h - 0.02) cm2/m, i.e. mu = 0.15 %
// at the thickness h - 0.02, so with B25, BSt 500 and tau012 the first limit is
// 1.3 x 1.4 x sqrt(0.15) x 0.50 = 0.352441 MN/m2 and the second
// 0.45 x 1.4 x sqrt(0.15) x 1.8 = 0.439196 MN/m2 at every height. A height passes
// only without shear reinforcement.
#include <gtest/gtest.h>

#include <limits>

#include "fundament_fixture.h"
#include "punching_fixture.h"

namespace orv::kernel::test {
namespace {

TEST(Hoehenvorschlag, KleinsteHoeheDieBesteht) {
    // 2 x 2 m, 0.4 m column, V = 1000 kN: d = h - 0.02, d_r = d + 0.452,
    // tau_r = (1000 - 250 pi d_r^2 / 4) / (pi d_r d) x 0.001:
    //   h 0.20-0.30: tau_r 2.58-1.39, beyond any reinforcement (-4, try on);
    //   h 0.35-0.55: above limit 2; 0.60: 0.4206 and 0.65: 0.3596 above limit 1;
    //   h 0.70: d_r = 1.132, tau_r = (1000 - 251.60) / (3.556283 x 0.68) x 0.001
    //   = 0.309474 <= 0.352441.
    Fundament f(2.0f, 2.0f, 1000.0f);
    f.e = {7, 3, 2, 0, nullptr, 0, nullptr};
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), 0.7f);
    // the caller's result record and height are as they were
    EXPECT_EQ(f.e.modul, 7);
    EXPECT_EQ(f.e.fehler, 3);
    EXPECT_EQ(f.e.detail, 2);
    EXPECT_FLOAT_EQ(f.geo.hoehe.wert, 0.3f);
}

TEST(Hoehenvorschlag, HoehenLiegenAufDemRaster) {
    // V = 1400: h 0.75 gives tau_r 0.374783 > limit 1, h 0.80 gives 0.325533.
    // 0.2 + 12 x 0.05 must come out as 0.80, not 0.80000013 (twelve float additions).
    Fundament f(2.0f, 2.0f, 1400.0f);
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), 0.8f);
}

TEST(Hoehenvorschlag, GrenzeSelbstWirdVersucht) {
    // V = 1000: 0.65 fails, 0.70 lies above the given maximum 0.68, so 0.68 is tried:
    // d_r = 1.112, tau_r = 0.328409 <= 0.352441.
    Fundament f(2.0f, 2.0f, 1000.0f);
    f.geo.hoehe.maxGegeben = 1;
    f.geo.hoehe.max = 0.68f;
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), 0.68f);
}

TEST(Hoehenvorschlag, KeineHoeheBisZurGrenze) {
    // Maximum 0.62: 0.60 (tau_r 0.4206) and 0.62 itself (0.3947) fail.
    Fundament f(2.0f, 2.0f, 1000.0f);
    f.geo.hoehe.maxGegeben = 1;
    f.geo.hoehe.max = 0.62f;
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), -1.0f);
    EXPECT_EQ(f.e.modul, 500);
    EXPECT_EQ(f.e.fehler, 20);
    EXPECT_EQ(f.e.detail, 0);
    EXPECT_FLOAT_EQ(f.geo.hoehe.wert, 0.3f);
}

TEST(Hoehenvorschlag, NachFuenfzigVersuchen) {
    // 10 x 10 m, V = 20000, minimum 0.5: even 0.5 + 49 x 0.05 = 2.95 gives
    // tau_r = 0.5847 > 0.352441; the limit 10.0 is never reached. Every try is one
    // check with 13 allocations.
    ZaehlAllocator z;
    Fundament f(10.0f, 10.0f, 20000.0f);
    f.geo.hoehe.minGegeben = 1;
    f.geo.hoehe.min = 0.5f;
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), -1.0f);
    EXPECT_EQ(f.e.modul, 500);
    EXPECT_EQ(f.e.fehler, 20);
    EXPECT_EQ(ZaehlAllocator::anfragen(), 50 * 13);
    EXPECT_EQ(ZaehlAllocator::offen(), 0);
}

TEST(Hoehenvorschlag, StartMitKoecher) {
    // Socket 0.8 m deep standing 0.2 m above the footing, joint kind 1: start
    // 0.6 + 0.15 = 0.75. The loaded area is the socket: 2 x 0.25 + 0.5 = 1.0 m,
    // d_st = 1.13; on 3 x 3 m with V = 2000, h 0.75: tau_r = 0.327309 (0.70 would fail).
    Fundament f(3.0f, 3.0f, 2000.0f);
    f.opt.koecherArt = 1;
    f.opt.fugenArt = 1;
    f.koecher = {0.2f, 0.8f, 0.25f, 0.25f, 0.5f, 0.5f, 0.45f, 0.45f, 0.05f, 0.05f};
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), 0.75f);
}

TEST(Hoehenvorschlag, SchnittGanzImFundamentGiltAlsPassend) {
    // 0.6 x 0.6 m: up to 0.40 the few cut chords carry tau_r of 18 to 158 MN/m2
    // (beyond any reinforcement); at 0.45 (R = 0.441) every corner of the plate lies
    // inside the circle: error 9, which the proposal takes as a fit.
    Fundament f(0.6f, 0.6f, 1000.0f);
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), 0.45f);
}

TEST(Hoehenvorschlag, KeinSchnittAusUnbrauchbarerDickeIstKeinePassung) {
    // A pocket 0.8 m deep with a smooth joint: the plate under the column is
    // h - 0.8 - 0.02 thick. With a minimum of 0.3 that is -0.52: no section can
    // be formed (it came out as error 9, "whole footing in the circle", and 0.3
    // passed). Up to 0.80 there is no thickness; the assumed 15 (h - 0.02)
    // cm2/m over d = h - 0.82 gives mu above 1.25 % at 0.85 and 0.90. On 3 x 3 m,
    // V = 500 (p = 55.56): at 1.10, d = 0.28, mu = 0.5786 %, limit 1
    // 1.3 x 1.4 x sqrt(0.5786) x 0.5 = 0.692181 < tau_r = (500 - 55.56 x
    // 0.412825) / (pi x 0.732 x 0.28) x 0.001 = 0.740208; at 1.15, d = 0.33,
    // mu = 0.5136 %, limit 0.652183 >= tau_r (500 - 55.56 x 0.480287) /
    // (pi x 0.782 x 0.33) x 0.001 = 0.583824.
    Fundament f(3.0f, 3.0f, 500.0f);
    f.opt.koecherArt = 2;
    f.opt.fugenArt = 2;
    f.koecher.tiefe = 0.8f;
    f.geo.hoehe.minGegeben = 1;
    f.geo.hoehe.min = 0.3f;
    const float h = FundamentVorschlagHoeheDIN(&f.k, &f.e);
    EXPECT_FLOAT_EQ(h, 1.15f);
}

TEST(Hoehenvorschlag, KeineHoeheAusUnbrauchbarenAngaben) {
    // A height that is not a positive number is never proposed.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float wert : {0.0f, -0.5f, nan}) {
        SCOPED_TRACE(wert);
        {
            Fundament f(2.0f, 2.0f, 1000.0f);
            f.geo.hoehe.verstellbar = 0;
            f.geo.hoehe.wert = wert;
            EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), -1.0f);
            EXPECT_EQ(f.e.fehler, 1);
        }
        for (bool minimum : {true, false}) {
            Fundament f(2.0f, 2.0f, 1000.0f);
            FundamentMass& h = f.geo.hoehe;
            (minimum ? h.minGegeben : h.maxGegeben) = 1;
            (minimum ? h.min : h.max) = wert;
            EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), -1.0f);
            EXPECT_EQ(f.e.modul, 500);
            EXPECT_EQ(f.e.fehler, 1);
            EXPECT_FLOAT_EQ(h.wert, 0.3f);
        }
        Fundament f(2.0f, 2.0f, 1000.0f);
        f.opt.koecherArt = 1;
        f.koecher.tiefe = wert == 0.0f ? nan : wert;
        EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), -1.0f);
        EXPECT_EQ(f.e.fehler, 1);
    }
    // a load that is no number
    Fundament f(2.0f, 2.0f, std::numeric_limits<float>::infinity());
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), -1.0f);
    EXPECT_EQ(f.e.fehler, 1);
}

TEST(Hoehenvorschlag, FesteHoehe) {
    Fundament f(2.0f, 2.0f, 5000.0f);
    f.geo.hoehe.verstellbar = 0;
    f.geo.hoehe.wert = 0.45f;
    f.e.modul = 7;
    EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), 0.45f);
    EXPECT_EQ(f.e.modul, 7);
}

TEST(Hoehenvorschlag, Fehler) {
    struct Fall {
        int norm, modus, bewehrt, fehler;
    } faelle[] = {{2, 0, 1, 16}, {1, 1, 1, 15}, {1, 0, 0, 14}};
    for (const Fall& c : faelle) {
        Fundament f(2.0f, 2.0f, 1000.0f);
        f.k.norm = c.norm;
        f.k.modus = c.modus;
        f.opt.bewehrt = c.bewehrt;
        EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), -1.0f);
        EXPECT_EQ(f.e.modul, 500);
        EXPECT_EQ(f.e.fehler, c.fehler);
        EXPECT_FLOAT_EQ(f.geo.hoehe.wert, 0.3f);
    }
}

TEST(Hoehenvorschlag, KeinSpeicher) {
    for (int n : {1, 11, 13, 14, 26}) {
        ZaehlAllocator z(n);
        Fundament f(2.0f, 2.0f, 1000.0f);
        EXPECT_EQ(FundamentVorschlagHoeheDIN(&f.k, &f.e), -1.0f) << "request " << n;
        EXPECT_EQ(f.e.modul, 500);
        EXPECT_EQ(f.e.fehler, 10);
        EXPECT_FLOAT_EQ(f.geo.hoehe.wert, 0.3f);
        EXPECT_EQ(ZaehlAllocator::offen(), 0);
    }
}

}  // namespace
}  // namespace orv::kernel::test
