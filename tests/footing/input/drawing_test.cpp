// The footing drawing: the views and their chains as metafile records (golden files
// checked at the points worked by hand), the compaction of the chains, the layout of
// the views on the page, and the pictures of the position.
#include "footing/input/drawing.h"
#include "footing/input/fundih.h"

#include "masklib/common/mask_fixture.h"

#include "masklib/services/areas.h"
#include "masklib/services/metafile.h"
#include "platform/io/pathtable.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

constexpr std::string_view kBild = "C:\\ORVALIS\\PRG\\BILD.MTA";

struct Satz {
    int code;
    std::vector<std::string> daten;
};

std::vector<Satz> Saetze(const std::string& datei) {
    std::istringstream in(datei);
    std::vector<std::string> z;
    for (std::string l; std::getline(in, l);) z.push_back(l);
    std::vector<Satz> s;
    for (std::size_t i = 2; i < z.size();) {
        Satz r{std::atoi(z[i].c_str()), {}};
        const std::size_t n = r.code == 8 ? 2 : 1;
        for (std::size_t k = 1; k <= n && i + k < z.size(); ++k) r.daten.push_back(z[i + k]);
        i += n + 1;
        s.push_back(r);
    }
    return s;
}

class Zeichnung : public mask::testing::MaskFolder {
protected:
    void SetUp() override {
        MaskFolder::SetUp();
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF", prg() / "BCONF");
        metcom_area() = metcom{};
        fundih() = FUNDIH{};
        fdmlst() = FDMLST{};
        grfgeo() = GRFGEO{};
        const std::string plan = "C:\\ORVALIS\\PRG\\";
        io::Setpfd(2, static_cast<int>(plan.size()), plan);
        compos().number = 7;
        commal().run_state = 0;
        compos().header[1] = 0;
        // A footing of 2.0 x 2.0 x 0.6 under a column of 0.4 x 0.4 in its middle.
        typ(1);
        for (auto [k, v] : std::initializer_list<std::pair<int, float>>{
                 {1, 2.0f}, {2, 2.0f}, {3, 0.6f}, {4, 1.0f}, {5, 0.4f}, {6, 1.0f}, {7, 0.4f}, {10, 0.6f}, {11, 0.6f}})
            R()[k] = v;
    }
    void TearDown() override {
        metcom_area() = metcom{};
        io::path_table() = io::PathTable{};
        MaskFolder::TearDown();
    }
    static Array1<float, 59>& R() { return grfgeo().RFDM; }
    static void typ(int t) { fundih().IFDM1[1] = t; }

    // What the drawing writes after the header of the picture.
    std::string zeichne(const std::function<void()>& was) {
        Metini(30, kBild, static_cast<int>(kBild.size()), 0, 0, 0, 0);
        was();
        Metend();
        return read(prg() / "BILD.MTA");
    }
    std::vector<Satz> saetze(const std::function<void()>& was) { return Saetze(zeichne(was)); }

    // The texts of the chains, in order.
    std::vector<std::string> texte(const std::function<void()>& was) {
        std::vector<std::string> t;
        for (const Satz& s : saetze(was))
            if (s.code == 8) t.push_back(s.daten[1]);
        return t;
    }
    static int anzahl(const std::vector<Satz>& s, int code) {
        return static_cast<int>(std::count_if(s.begin(), s.end(), [&](const Satz& r) { return r.code == code; }));
    }
};

// The geometries of the golden pictures.
struct Form {
    const char* name;
    int typ;
    std::vector<std::pair<int, float>> werte;
};
const std::vector<Form>& Formen() {
    static const std::vector<Form> f = {
        {"g1_flach", 1, {}},
        {"g1_rund_geneigt", 1, {{47, 1.0f}, {10, 0.3f}, {11, 0.3f}}},
        {"g1_rand_geneigt", 1, {{45, 0.1f}, {46, 0.15f}, {12, 0.1f}, {13, 0.05f}, {10, 0.3f}, {11, 0.3f}, {4, 0.8f}}},
        {"g2_geneigt",
         2,
         {{19, 0.5f}, {20, 0.6f}, {21, 0.9f}, {22, 0.9f}, {23, 0.15f}, {24, 0.15f}, {25, 0.15f}, {26, 0.15f},
          {27, 0.2f}, {28, 0.2f}, {29, 0.2f}, {30, 0.2f}, {31, 0.1f}, {32, 0.1f}, {33, 0.1f}, {34, 0.1f},
          {35, 0.05f}, {10, 0.4f}, {11, 0.4f}, {12, 0.1f}, {13, 0.1f}}},
        {"g3_gleich", 3, {{16, 0.6f}, {37, 0.6f}, {38, 0.6f}, {39, 0.6f}, {20, 0.5f}, {35, 0.05f}}},
        {"g3_geneigt",
         3,
         {{3, 0.9f}, {16, 0.6f}, {37, 0.7f}, {38, 0.7f}, {39, 0.6f}, {20, 0.5f}, {35, 0.05f}, {10, 0.5f},
          {11, 0.5f}, {12, 0.1f}, {13, 0.1f}}},
    };
    return f;
}

TEST_F(Zeichnung, ViewsWithAxisCrossLoadSymbolsAndChainsMatchTheirGoldenPictures) {
    const fs::path ordner = fs::path(ORV_SOURCE_DIR) / "tests/footing/input/data/drawing";
    const bool schreiben = std::getenv("ORV_WRITE_GOLDEN") != nullptr;
    if (schreiben) fs::create_directories(ordner);
    const GRFGEO grund = grfgeo();
    for (const Form& f : Formen()) {
        for (int art = 1; art <= 3; ++art) {
            const std::string name = std::string(f.name) + "_" + std::to_string(art) + ".mta";
            SCOPED_TRACE(name);
            grfgeo() = grund;
            typ(f.typ);
            for (auto [k, v] : f.werte) R()[k] = v;
            metcom_area() = metcom{};
            const std::string got = zeichne([&] {
                Gfnzf1(6, art, 120.0f, 90.0f, 40.0f, 1);
                Gfnmas(art, 120.0f, 90.0f, 40.0f, 1, 15);
            });
            if (schreiben) write(ordner / name, got);
            EXPECT_EQ(got, read(ordner / name));
        }
    }
}

TEST_F(Zeichnung, PlanPrimitivesAtTheHandWorkedPoints) {
    // Scale 20, centre (120, 90): X0 = 100, Y0 = 70; column axis at (120, 90).
    const auto s = saetze([] { Gfnzf1(2, kGrundriss, 120.0f, 90.0f, 20.0f, 1); });
    std::vector<Satz> zeichnung(s.begin() + 6, s.end());  // after the opening's settings
    ASSERT_GE(zeichnung.size(), 4u);
    EXPECT_EQ(zeichnung[0].code, 140) << "metafile colour first";
    // Column box at (116, 86), then the axis cross at the axis: arm in x
    // min(20 * 0.4 + 12, 20 * (2 - 1) - 4) = 16, in y min(20, 20 * (2 - 1) - 4) = 16.
    std::vector<std::string> moves;
    for (const Satz& r : zeichnung)
        if (r.code == 4) moves.push_back(r.daten[0]);
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0], "116. 86.");
    EXPECT_EQ(moves[1], "120. 90.") << "axis cross at (ca, cb)";
    // A flat top: column, axis cross and outline only; no slope lines.
    EXPECT_EQ(moves.back(), "100. 70.") << "the outline last";
    bool arm = false;
    for (std::size_t i = 0; i + 1 < zeichnung.size(); ++i)
        arm = arm || (zeichnung[i].daten[0] == "120. 90." && zeichnung[i + 1].code == 6 &&
                      zeichnung[i + 1].daten[0] == "136. 90.");
    EXPECT_TRUE(arm);

    // The column on a tall picture ends its arm 4 units before the far edge; a flat
    // picture's height arm is 7 units at least.
    R()[4] = 1.7f;
    const auto t = saetze([] { Gfnzf1(2, kVorderansicht, 120.0f, 90.0f, 5.0f, 1); });
    std::vector<std::string> ziele;
    for (const Satz& r : t)
        if (r.code == 6) ziele.push_back(r.daten[0]);
    // Front view: X0 = 115, YB = 90 - 5 * 1.2 / 2 = 87, axis at (123.5, 90); the arm in x
    // min(5 * 0.4 + 12, 5 * 0.3 - 4) = -2.5, the arm down max(7, 5 * 0.6 - 5) = 7, past
    // the base at 87.
    ASSERT_GE(ziele.size(), 6u);
    EXPECT_EQ(ziele[2], "121. 90.");
    EXPECT_EQ(ziele[5], "123.5 83.");
}

TEST_F(Zeichnung, LoadSymbolTextsStandWhereTheyBelong) {
    struct Fall {
        int art;
        const char* text;
        const char* ort;
    };
    for (const Fall& f : {Fall{kSeitenansicht, "+Hy", "88. 33.2"}, Fall{kSeitenansicht, "+Mx", "84.8 60."},
                          Fall{kVorderansicht, "+Hx", "112. 56.4"}, Fall{kVorderansicht, "+My", "86. 64."}}) {
        SCOPED_TRACE(f.text);
        const auto s = saetze([&] { Gfnlast(f.art, 100.0f, 50.0f); });
        bool gefunden = false;
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i + 1].code == 8 && s[i + 1].daten[1] == f.text) {
                EXPECT_EQ(s[i].code, 4);
                EXPECT_EQ(s[i].daten[0], f.ort);
                gefunden = true;
            }
        EXPECT_TRUE(gefunden);
    }
    EXPECT_EQ(anzahl(saetze([] { Gfnlast(kGrundriss, 100.0f, 50.0f); }), 6), 0) << "nothing in the plan";
}

TEST_F(Zeichnung, EdgeCasesOfTheViews) {
    // A round column is an ellipse of the column's half widths; with a sloped top the
    // plan also draws the outline again and the platform round the column's rectangle.
    R()[47] = 1.0f;
    R()[7] = 0.3f;
    R()[10] = R()[11] = 0.3f;
    auto s = saetze([] { Gfnzf1(0, kGrundriss, 120.0f, 90.0f, 20.0f, 1); });
    ASSERT_EQ(anzahl(s, 15), 1);
    for (const Satz& r : s) {
        if (r.code == 15) EXPECT_EQ(r.daten[0], "5. 120. 90. 4. 3. 0 6.283185 0");
    }
    // Column, outline, edge strip (the outline), platform, four lines.
    int kaesten = 0, linien = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i].code == 4) (s[i + 1].code == 5 ? kaesten : linien) += 1;
    EXPECT_EQ(kaesten, 3);
    EXPECT_EQ(linien, 4);

    // Group 3 with equal openings: one opening box, no corner lines.
    typ(3);
    R()[47] = 0.0f;
    R()[10] = R()[11] = 0.6f;
    for (int k : {16, 37, 38, 39}) R()[k] = 0.6f;
    s = saetze([] { Gfnzf1(0, kGrundriss, 120.0f, 90.0f, 20.0f, 1); });
    kaesten = linien = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i].code == 4) (s[i + 1].code == 5 ? kaesten : linien) += 1;
    EXPECT_EQ(kaesten, 3) << "column, outline, opening";
    EXPECT_EQ(linien, 0);
}

TEST(Gfnkmp, RemovesZeroAndNegativePieces) {
    struct Fall {
        std::vector<float> liste;
        std::vector<float> rest;
    };
    for (const Fall& f : {Fall{{0.0f, 2.0f, -1.0f, 3.0f}, {2.0f, 3.0f}}, Fall{{0.0f, 0.0f}, {}},
                          Fall{{1.0f, 5.0e-7f, 1.0f}, {1.0f, 1.0f}}, Fall{{4.0f}, {4.0f}}}) {
        std::vector<float> l = f.liste;
        const int n = Gfnkmp(l, static_cast<int>(l.size()));
        ASSERT_EQ(n, static_cast<int>(f.rest.size()));
        for (int i = 0; i < n; ++i) EXPECT_EQ(l[static_cast<std::size_t>(i)], f.rest[static_cast<std::size_t>(i)]);
    }
}

TEST_F(Zeichnung, ChainsPerGroupViewAndSide) {
    // Scale 20; pieces in metres, kind 1: 0.80 is written 80.
    struct Fall {
        const char* was;
        int typ, art, seiten;
        std::vector<std::pair<int, float>> werte;
        std::vector<std::string> texte;
    };
    const std::vector<Fall> faelle = {
        // Lx of group 1 without edge strip and widening: three pieces and the overall line.
        {"Lx three pieces", 1, kVorderansicht, 1, {}, {"2.00", "80", "40", "80"}},
        {"Lx with a widening", 1, kVorderansicht, 1, {{12, 0.1f}}, {"2.00", "70", "10", "40", "10", "70"}},
        // A flat top: one height chain of the full height, no overall line.
        {"flat top", 1, kSeitenansicht, 1, {}, {"60"}},
        {"sloped top", 1, kSeitenansicht, 1, {{10, 0.3f}, {11, 0.3f}}, {"60", "30", "30"}},
        {"edge height zero", 1, kSeitenansicht, 1, {{10, 0.0f}, {11, 0.0f}}, {"60"}},
        // Groups 2 and 3 reset the one entry to Hm: nothing when it is 0.
        {"group 3 edge height zero", 3, kSeitenansicht, 1, {{10, 0.0f}, {11, 0.0f}, {20, 0.3f}}, {}},
        {"group 3 flat", 3, kSeitenansicht, 1, {{20, 0.3f}}, {"60"}},
        {"group 1 front left", 1, kVorderansicht, 2, {{10, 0.5f}}, {"50"}},
        {"group 1 front right, far edge", 1, kVorderansicht, 8, {{11, 0.4f}}, {"60", "40", "20"}},
    };
    const GRFGEO grund = grfgeo();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        grfgeo() = grund;
        typ(f.typ);
        for (auto [k, v] : f.werte) R()[k] = v;
        EXPECT_EQ(texte([&] { Gfnmas(f.art, 120.0f, 90.0f, 20.0f, 1, f.seiten); }), f.texte);
    }

    // The column-position chains keep a piece of length 0: three ticks with their dots.
    grfgeo() = grund;
    typ(1);
    R()[4] = 0.0f;
    R()[6] = 0.0f;
    for (int seite : {1, 8}) {
        SCOPED_TRACE(seite);
        const auto s = saetze([&] { Gfnmas(kGrundriss, 120.0f, 90.0f, 20.0f, 1, seite); });
        EXPECT_EQ(anzahl(s, 15), 3);
    }
    // The sides come in their order, each only when asked.
    EXPECT_EQ(anzahl(saetze([] { Gfnmas(kGrundriss, 120.0f, 90.0f, 20.0f, 1, 0); }), 15), 0);
}

TEST(Gfnlayout, ArrangementsAndScale) {
    fundih() = FUNDIH{};
    grfgeo() = GRFGEO{};
    fundih().IFDM1[1] = 1;
    Array1<float, 59>& R = grfgeo().RFDM;
    R[1] = 2.0f;
    R[2] = 2.0f;
    R[3] = 0.6f;
    auto nahe = [](float a, float b) { return std::fabs(a - b) < 1.0e-3f; };

    Anordnung a = Gfnlayout(12, 31, 213, 123, 14);
    ASSERT_EQ(a.anzahl, 3);
    EXPECT_EQ(a.status, 0);
    const float soll[3][5] = {{1, 12, 93.73f, 104.37f, 60.27f}, {2, 120.63f, 93.73f, 104.37f, 60.27f},
                              {3, 12, 31, 104.37f, 60.27f}};
    for (int i = 0; i < 3; ++i) {
        const Ansicht& v = a.ansicht[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(v.art, soll[i][0]);
        EXPECT_TRUE(nahe(v.x, soll[i][1])) << v.x;
        EXPECT_TRUE(nahe(v.y, soll[i][2])) << v.y;
        EXPECT_TRUE(nahe(v.w, soll[i][3])) << v.w;
        EXPECT_TRUE(nahe(v.h, soll[i][4])) << v.h;
        EXPECT_EQ(v.seiten, 0);
    }

    // With chains: the plan aligned with both, without chains of its own.
    a = Gfnlayout(12, 31, 213, 123, 14 + 16);
    ASSERT_EQ(a.anzahl, 3);
    const Ansicht &p = a.ansicht[0], &s = a.ansicht[1], &v = a.ansicht[2];
    EXPECT_TRUE(nahe(p.y, 108.73f) && nahe(s.y, 108.73f)) << p.y << " " << s.y;
    EXPECT_TRUE(nahe(p.h, 45.27f) && nahe(s.h, 45.27f)) << p.h << " " << s.h;
    EXPECT_TRUE(nahe(p.x, 27.0f) && nahe(v.x, 27.0f)) << p.x << " " << v.x;
    EXPECT_TRUE(nahe(p.w, 74.37f) && nahe(v.w, 74.37f)) << p.w << " " << v.w;
    EXPECT_EQ(p.seiten, 0);
    EXPECT_EQ(s.seiten, 15);
    EXPECT_EQ(v.seiten, 15);
    EXPECT_TRUE(nahe(a.S, 22.635f)) << a.S;

    // Plan and side view: one base line and height, the plan with bottom and top chains.
    a = Gfnlayout(12, 31, 213, 123, 2 + 4 + 16);
    ASSERT_EQ(a.anzahl, 2);
    EXPECT_EQ(a.ansicht[0].seiten, 5);
    EXPECT_EQ(a.ansicht[0].x, 12.0f);
    EXPECT_EQ(a.ansicht[0].y, a.ansicht[1].y);
    EXPECT_EQ(a.ansicht[0].h, a.ansicht[1].h);
    // Front and side view: both keep their own bands and sides.
    a = Gfnlayout(12, 31, 213, 123, 8 + 4 + 16);
    EXPECT_EQ(a.ansicht[0].art, kVorderansicht);
    EXPECT_EQ(a.ansicht[0].seiten, 15);
    EXPECT_TRUE(nahe(a.ansicht[0].y, 31 + 15)) << "no shared base line";
    // Plan and front view: one left edge and width, the plan with left and right chains.
    a = Gfnlayout(12, 31, 213, 123, 2 + 8 + 16);
    EXPECT_EQ(a.ansicht[0].seiten, 10);
    EXPECT_EQ(a.ansicht[0].x, a.ansicht[1].x);
    EXPECT_EQ(a.ansicht[0].w, a.ansicht[1].w);

    // No view; a scale below 0.01; no extent; an extent that is no number.
    EXPECT_EQ(Gfnlayout(12, 31, 213, 123, 16 + 128).anzahl, 0);
    EXPECT_EQ(Gfnlayout(12, 31, 213, 123, 16 + 128).status, 0);
    EXPECT_EQ(Gfnlayout(0, 0, 45.0f, 30.0f, 2 + 16).status, 1) << "bands eat the rectangle";
    R[2] = 0.0f;
    EXPECT_EQ(Gfnlayout(12, 31, 213, 123, 2).status, 0) << "a zero width does not enter the scale";
    R[1] = 0.0f;
    EXPECT_EQ(Gfnlayout(12, 31, 213, 123, 2).status, 1);
    R[1] = std::nanf("");
    R[2] = 2.0f;
    EXPECT_EQ(Gfnlayout(12, 31, 213, 123, 2).status, 1);
}

TEST_F(Zeichnung, PicturesOfThePosition) {
    // Three pictures from a counter of 0; the next listing files of the position.
    std::string name;
    int status = -1;
    for (int k = 1; k <= 3; ++k) {
        Gfnzf(0, 0, 240, 165.6f, 1, k == 1 ? 2 : k == 2 ? 1028 : 1032, name, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(name.substr(0, 11), "dat0007.10" + std::to_string(k));
        EXPECT_EQ(fundih().IFDM1[85], k);
        EXPECT_TRUE(fs::exists(prg() / name.substr(0, 11)));
    }
    // No view: status 0 and nothing but the opening; a scale below 0.01 or no extent:
    // status 1 and only the opening, closed.
    auto nur_kopf = [&](int schalter, int erwartet) {
        SCOPED_TRACE(schalter);
        Gfnzf(0, 0, 240, 165.6f, 1, schalter, name, status);
        EXPECT_EQ(status, erwartet);
        const std::vector<Satz> s = Saetze(read(prg() / name.substr(0, 11)));
        for (const Satz& r : s) EXPECT_TRUE(r.code == 1 || r.code == 2 || r.code == 91 || r.code == 9 || r.code == 13 || r.code == 14) << r.code;
    };
    nur_kopf(16 + 128, 0);
    R()[1] = 30000.0f;
    nur_kopf(2, 1);
    R()[1] = 0.0f;
    R()[2] = 0.0f;
    nur_kopf(2, 1);
    EXPECT_EQ(fundih().IFDM1[85], 6);
}

}  // namespace
}  // namespace orv::footing
