// Openings near a punching column. Rectangular column 0.6 x 0.6 m in a plate of
// h = 0.3 m unless a case says otherwise: d = d_st = 1.13 x 0.6 = 0.678 m,
// q = 1.13 x 0.6 / 3 = 0.226, strip half width kx = ky = q / 2 = 0.113, size
// limit a / 3 = 0.2, column reference a b / 4 = 0.09 m2, openings matter within
// a + 6h = 2.4 m of the axis.
#include <gtest/gtest.h>

#include <vector>

#include "footing/kernel/openings.h"
#include "punching_fixture.h"

namespace orv::kernel::test {
namespace {

struct Oeffnung {
    float x, y, sx, sy;
};

// A work record with openings; the arrays live here, the record points at them.
struct MitOeffnungen : Arbeit {
    std::vector<float> x, y, sx, sy;

    explicit MitOeffnungen(std::initializer_list<Oeffnung> liste, float a = 0.6f, float b = 0.6f)
        : Arbeit(0, 1) {
        for (const Oeffnung& o : liste) {
            x.push_back(o.x);
            y.push_back(o.y);
            sx.push_back(o.sx);
            sy.push_back(o.sy);
        }
        DurchOeffnungen& d = *w->oeffnungsDaten;
        d.anzahl = static_cast<int32_t>(liste.size());
        d.x = x.data();
        d.y = y.data();
        d.breiteX = sx.data();
        d.breiteY = sy.data();
        Platte(a, b, 0.3f, 5.0f, 5.0f, 5.0f, 5.0f);
    }

    int Ruf(float d, float& anteil, float& faktor, float h = 0.3f) {
        return OeffnungenBeruecksichtigen(*w, h, d, anteil, faktor, e);
    }
};

TEST(Oeffnungen, EineImStreifen) {
    // Opening 0.2 x 0.1 at (0, 0.6): x1, x2 = -/+0.1 within the x strip.
    // Shadow = 2 atan(0.1 / 0.55) = 0.359707; share = (0.678 + 0.3) x 0.359707 / 2
    // = 0.175897; factor = 1 + 0.5 x 0.02 / 0.09 = 1.111111.
    MitOeffnungen m({{0.0f, 0.6f, 0.2f, 0.1f}});
    float anteil = 0.0f, faktor = 0.0f;
    ASSERT_EQ(m.Ruf(0.678f, anteil, faktor), 0);
    EXPECT_NEAR(anteil, 0.175897, 1e-6);
    EXPECT_NEAR(faktor, 1.111111, 1e-6);
    EXPECT_EQ(m.w->oeffnungsDaten->anzahl, 1);
}

TEST(Oeffnungen, ZweiGegenueber) {
    MitOeffnungen m({{0.0f, 0.6f, 0.2f, 0.1f}, {0.0f, -0.6f, 0.2f, 0.1f}});
    float anteil = 0.0f, faktor = 0.0f;
    ASSERT_EQ(m.Ruf(0.678f, anteil, faktor), 0);
    EXPECT_NEAR(anteil, 2 * 0.175897, 2e-6);
    EXPECT_NEAR(faktor, 1.222222, 1e-6);
}

TEST(Oeffnungen, FerneWerdenEntfernt) {
    // Column 0.5 x 0.5, h = 0.25 (values exact in binary): a + 6h = 2.0, and the
    // first opening's nearest edge is 2.25 - 0.25 = 2.0: dropped; the near one
    // (within the strip q / 2 = 0.094) is moved up.
    MitOeffnungen m({{2.25f, 0.0f, 0.5f, 0.1f}, {0.0f, 0.6f, 0.15f, 0.1f}}, 0.5f, 0.5f);
    float anteil = 0.0f, faktor = 0.0f;
    ASSERT_EQ(m.Ruf(0.565f, anteil, faktor, 0.25f), 0);
    EXPECT_EQ(m.w->oeffnungsDaten->anzahl, 1);
    EXPECT_FLOAT_EQ(m.x[0], 0.0f);
    EXPECT_FLOAT_EQ(m.y[0], 0.6f);
    // factor 1 + 0.5 x 0.015 / 0.0625
    EXPECT_NEAR(faktor, 1.12, 1e-6);
}

TEST(Oeffnungen, UeberDieAchseReichendeZaehltMitNull) {
    // 5.0 m wide in x across the axis at y = 0.8 (y1 = 0.7): its nearest x extent is
    // 0, not 2.5 (beyond a + 6h = 2.2), so it is not dropped as far away; it is far
    // too large (error 5).
    MitOeffnungen gross({{0.0f, 0.8f, 5.0f, 0.2f}}, 0.4f, 0.4f);
    float anteil = 0.0f, faktor = 0.0f;
    EXPECT_EQ(gross.Ruf(0.452f, anteil, faktor), -1);
    EXPECT_EQ(gross.e.modul, 500);
    EXPECT_EQ(gross.e.fehler, 5);

    // The same opening 3 m away in y is still dropped by the y test (2.9 >= 0.4 + 1.8).
    MitOeffnungen fern({{0.0f, 3.0f, 5.0f, 0.2f}}, 0.4f, 0.4f);
    ASSERT_EQ(fern.Ruf(0.452f, anteil, faktor), 0);
    EXPECT_EQ(fern.w->oeffnungsDaten->anzahl, 0);
    EXPECT_FLOAT_EQ(anteil, 0.0f);
    EXPECT_FLOAT_EQ(faktor, 1.0f);
}

TEST(Oeffnungen, RundeStuetzeBezugsflaeche) {
    // Round column of diameter 0.6 (d = 0.6): opening 0.1 x 0.1 at (0.6, 0).
    // Reference b^2 pi / 16 = 0.0706858: factor = 1 + 0.5 x 0.01 / 0.0706858 = 1.070736
    // (b pi / 4 would have given 1.0106). Shadow 2 atan(0.05 / 0.55) = 0.181320,
    // share (0.6 + 0.3) x 0.181320 / 2 = 0.081594.
    MitOeffnungen m({{0.6f, 0.0f, 0.1f, 0.1f}}, 0.0f, 0.6f);
    float anteil = 0.0f, faktor = 0.0f;
    ASSERT_EQ(m.Ruf(0.6f, anteil, faktor), 0);
    EXPECT_NEAR(faktor, 1.070736, 1e-6);
    EXPECT_NEAR(anteil, 0.081594, 1e-6);
}

TEST(Oeffnungen, RundeStuetzeReichtInXWieInY) {
    // Round column of diameter 0.6, h = 0.3: openings matter within 0.6 + 1.8 =
    // 2.4 of the axis in x as in y. A 0.1 m opening 2.2 m away (nearest edge
    // 2.15) lies within 6h + d = 2.4: share (0.6 + 0.3) x 2 atan(0.05 / 2.15) / 2
    // = 0.020927, the same on either axis.
    for (const Oeffnung& o : {Oeffnung{2.2f, 0.0f, 0.1f, 0.1f}, Oeffnung{0.0f, 2.2f, 0.1f, 0.1f}}) {
        MitOeffnungen m({o}, 0.0f, 0.6f);
        float anteil = 0.0f, faktor = 0.0f;
        ASSERT_EQ(m.Ruf(0.6f, anteil, faktor), 0);
        EXPECT_EQ(m.w->oeffnungsDaten->anzahl, 1) << o.x;
        EXPECT_NEAR(anteil, 0.020927, 1e-6) << o.x;
    }
}

struct FehlerFall {
    const char* name;
    std::vector<Oeffnung> liste;
    float a, b, d;
    int fehler;
};

class OeffnungsFehler : public ::testing::TestWithParam<FehlerFall> {};

TEST_P(OeffnungsFehler, Meldung) {
    const FehlerFall& c = GetParam();
    MitOeffnungen m({}, c.a, c.b);
    for (const Oeffnung& o : c.liste) {
        m.x.push_back(o.x);
        m.y.push_back(o.y);
        m.sx.push_back(o.sx);
        m.sy.push_back(o.sy);
    }
    DurchOeffnungen& d = *m.w->oeffnungsDaten;
    d.anzahl = static_cast<int32_t>(c.liste.size());
    d.x = m.x.data();
    d.y = m.y.data();
    d.breiteX = m.sx.data();
    d.breiteY = m.sy.data();
    float anteil = -1.0f, faktor = -1.0f;
    EXPECT_EQ(m.Ruf(c.d, anteil, faktor), -1);
    EXPECT_EQ(m.e.modul, 500);
    EXPECT_EQ(m.e.fehler, c.fehler);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, OeffnungsFehler,
    ::testing::Values(
        FehlerFall{"keine", {}, 0.6f, 0.6f, 0.678f, 2},
        FehlerFall{"dreiAnRechteck",
                   {{0.0f, 0.6f, 0.1f, 0.1f}, {0.0f, -0.6f, 0.1f, 0.1f}, {0.6f, 0.0f, 0.1f, 0.1f}},
                   0.6f, 0.6f, 0.678f, 3},
        // corner (0.2, -0.05) inside the 0.6 x 0.6 column
        FehlerFall{"inDerStuetze", {{0.25f, 0.0f, 0.1f, 0.1f}}, 0.6f, 0.6f, 0.678f, 4},
        // 0.3 x 0.3 column: a / 3 = 0.1 < 0.11 (q = 0.113)
        FehlerFall{"zuGross", {{0.0f, 0.4f, 0.11f, 0.05f}}, 0.3f, 0.3f, 0.339f, 5},
        FehlerFall{"ausserhalbDerStreifen", {{0.5f, 0.5f, 0.1f, 0.1f}}, 0.6f, 0.6f, 0.678f, 6},
        FehlerFall{"beideAufEinerSeite", {{0.0f, 0.6f, 0.1f, 0.1f}, {0.0f, 0.9f, 0.1f, 0.1f}},
                   0.6f, 0.6f, 0.678f, 6},
        FehlerFall{"verschiedeneStreifen", {{0.0f, 0.6f, 0.1f, 0.1f}, {-0.6f, 0.0f, 0.1f, 0.1f}},
                   0.6f, 0.6f, 0.678f, 6},
        // round d = 0.6: the arc between the shadows (0.3672 - 0.0907) x 0.45 = 0.124 < 0.6
        FehlerFall{"rundZuNah", {{0.6f, 0.0f, 0.1f, 0.1f}, {0.6f, 0.3f, 0.1f, 0.1f}}, 0.0f, 0.6f,
                   0.6f, 7},
        // round: 0.8 m deep radially, 0.15 wide across: 0.12 m2 > 0.0707 m2
        FehlerFall{"rundZuVielFlaeche", {{1.0f, 0.0f, 0.8f, 0.15f}}, 0.0f, 0.6f, 0.6f, 8},
        // round: seen from the axis 0.25 wide > b / 3 = 0.2
        FehlerFall{"rundZuBreit", {{0.0f, 0.7f, 0.25f, 0.1f}}, 0.0f, 0.6f, 0.6f, 5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Oeffnungen, RundeGegenueberSindWeitGenug) {
    // Arc between (0.6, 0) and (-0.6, 0): (pi - 0.1813) x 0.45 = 1.332 >= 0.6.
    MitOeffnungen m({{0.6f, 0.0f, 0.1f, 0.1f}, {-0.6f, 0.0f, 0.1f, 0.1f}}, 0.0f, 0.6f);
    float anteil = 0.0f, faktor = 0.0f;
    EXPECT_EQ(m.Ruf(0.6f, anteil, faktor), 0);
    EXPECT_NEAR(anteil, 2 * 0.081594, 2e-6);
}

TEST(Oeffnungen, RandstuetzeZwischenStuetzeUndRand) {
    // Face at the low x edge (A = 0), B = 5 - 0.3 = 4.7: an opening below the axis
    // (centre y < 0, y1 < B) is refused.
    MitOeffnungen m({{0.0f, -0.6f, 0.1f, 0.1f}});
    m.Platte(0.6f, 0.6f, 0.3f, 5.0f, 0.3f, 5.0f, 5.0f);
    float anteil = 0.0f, faktor = 0.0f;
    EXPECT_EQ(m.Ruf(0.678f, anteil, faktor), -1);
    EXPECT_EQ(m.e.fehler, 6);
}

TEST(Oeffnungen, DurchDINZiehtAnteilAbUndErhoehtDieLast) {
    // Slab, interior: u = pi x 0.978 = 3.072478; less the share 0.175897 = 2.896581.
    MitOeffnungen m({{0.0f, 0.6f, 0.2f, 0.1f}});
    m.w->art = 0;
    m.Bewehrung(30.0f, 30.0f);
    m.Last(500.0f, 0.0f);
    EXPECT_GE(m.Pruefen(), 0);
    EXPECT_NEAR(m.s().uWirksam1, 2.896581, 2e-6);
    EXPECT_NEAR(m.s().oeffnungsanteil1, 0.175897, 1e-6);
    EXPECT_NEAR(m.s().oeffnungsfaktor1, 1.111111, 1e-6);
    // tau_r = 500 x 1.111111 / (2.896581 x 0.3) x 0.001
    EXPECT_NEAR(m.w->schnitt1Stufe1->tauR, 500.0 * 1.111111 / (2.896581 * 0.3) * 0.001, 2e-6);
}

TEST(Oeffnungen, FehlerBeendetDurchDINSofort) {
    MitOeffnungen m({{0.25f, 0.0f, 0.1f, 0.1f}});
    m.w->art = 0;
    m.Bewehrung(30.0f, 30.0f);
    m.Last(500.0f, 0.0f);
    EXPECT_EQ(m.Pruefen(), -1);
    EXPECT_EQ(m.e.fehler, 4);
    EXPECT_FLOAT_EQ(m.w->schnitt1Stufe1->tauR, 0.0f);
}

TEST(Oeffnungen, AlleFernMitZweitemSchnitt) {
    // Every opening dropped for section 1: section 2 has none to look at, which is
    // no error.
    Arbeit a(1, 1);
    float x = 4.0f, y = 0.0f, sx = 0.1f, sy = 0.1f;
    *a.w->oeffnungsDaten = {1, &x, &y, &sx, &sy};
    a.w->art = 0;
    a.Platte(0.4f, 0.4f, 0.3f, 5.0f, 5.0f, 5.0f, 5.0f);
    a.g().verstaerkungX = 0.2f;
    a.g().verstaerkungY = 0.2f;
    a.g().verstaerkungHoehe = 0.2f;
    a.Bewehrung(20.0f, 20.0f);
    a.Last(300.0f, 0.0f);
    EXPECT_GE(a.Pruefen(), 0);
    EXPECT_EQ(a.e.fehler, 0);
    EXPECT_EQ(a.w->oeffnungsDaten->anzahl, 0);
    EXPECT_FLOAT_EQ(a.s().oeffnungsfaktor2, 1.0f);
}

}  // namespace
}  // namespace orv::kernel::test
