// Punching of the two-axis footing: the soil reaction in the cone base and the
// critical perimeter against numeric integration, the cases whose reaction is not
// integrated, and the check on FU1 records written here: diameters, the governing load
// case, each decision with its result slots, the raise of the regions and new
// dimensions.
#include "footing/calc/punching2.h"

#include "footing/calc/wordstore.h"
#include "masklib/screen/tree_screen_fixture.h"
#include "masklib/services/paths.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orv::footing {
namespace {

// Slices in y, each integrated exactly in z over the disc, the outline and (when asked)
// the compressed side.
double reaction_by_slices(double r, const Outline& o, const LinearPressure& p, bool compressed_only) {
    const int n = 20000;
    const double y0 = std::max(o.Q, -r), y1 = std::min(o.W, r);
    if (y1 <= y0) return 0.0;
    const double h = (y1 - y0) / n;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double y = y0 + (i + 0.5) * h;
        const double half = std::sqrt(std::max(0.0, r * r - y * y));
        double z0 = std::max(o.L, -half), z1 = std::min(o.P, half);
        const double base = p.a + p.b * y;
        if (compressed_only) {
            if (p.c > 0) z0 = std::max(z0, -base / p.c);
            else if (p.c < 0) z1 = std::min(z1, -base / p.c);
            else if (base < 0) continue;
        }
        if (z1 <= z0) continue;
        sum += h * (base * (z1 - z0) + p.c * (z1 * z1 - z0 * z0) / 2.0);
    }
    return sum;
}

TEST(TwoAxisPunchingGeometry, ReactionAgainstSlices) {
    struct Case {
        const char* what;
        double r;
        Outline o;
        LinearPressure p;
        bool compressed_only;
    };
    const Case cases[] = {
        {"disc inside", 0.7, {2, -2, 2, -2}, {200, 10, -20}, false},
        {"edge W cut", 0.7, {0.3, -2, 2, -2}, {200, 10, -20}, false},
        {"edges W and P, corner outside", 0.7, {0.6, -2, 0.55, -2}, {150, -30, 40}, false},
        {"edges W and P, corner inside", 0.9, {0.5, -2, 0.4, -2}, {150, -30, 40}, false},
        {"opposite edges", 0.8, {0.5, -0.6, 3, -3}, {100, 5, 5}, false},
        {"three corners inside", 1.2, {0.5, -0.6, 0.7, -3}, {100, 5, 5}, false},
        {"outline inside the disc", 3.0, {0.5, -0.6, 0.7, -0.8}, {100, 5, 5}, false},
        {"zero line across the disc", 0.8, {1.5, -1.5, 1.5, -1.5}, {60, -150, -90}, true},
        {"zero line and edge Q", 0.8, {1.5, -0.4, 1.5, -1.5}, {60, -150, -90}, true},
        {"zero line parallel to z", 0.8, {1.5, -1.5, 1.5, -1.5}, {60, -150, 0}, true},
        {"zero line parallel to y", 0.8, {1.5, -1.5, 1.5, -1.5}, {60, 0, -200}, true},
        {"zero line beyond the disc", 0.5, {1.5, -1.5, 1.5, -1.5}, {300, -150, -90}, true},
        {"disc all in tension", 0.3, {1.5, -1.5, 1.5, -1.5}, {-50, -150, -90}, true},
    };
    for (const Case& c : cases) {
        const double ref = reaction_by_slices(c.r, c.o, c.p, c.compressed_only);
        const double got = pressure_in_disc(c.r, c.o, c.p, c.compressed_only);
        EXPECT_NEAR(got, ref, 1e-5 * std::max(1.0, std::fabs(ref))) << c.what;
    }
}

TEST(TwoAxisPunchingGeometry, PerimeterAgainstSampling) {
    struct Case {
        const char* what;
        double r;
        Outline o;
    };
    const Case cases[] = {
        {"no edge cut", 0.5, {2, -2, 2, -2}},
        {"edge W", 0.5, {0.3, -2, 2, -2}},
        {"edge Q", 0.5, {2, -0.3, 2, -2}},
        {"edge P", 0.5, {2, -2, 0.2, -2}},
        {"edge L", 0.5, {2, -2, 2, -0.45}},
        {"edges W and P, corner outside", 0.5, {0.4, -2, 0.35, -2}},
        {"edges W and P, corner inside", 0.5, {0.3, -2, 0.3, -2}},
        {"opposite edges", 0.5, {0.3, -0.25, 2, -2}},
        {"three corners inside", 0.9, {0.4, -0.5, 0.6, -2}},
    };
    const int n = 400000;
    for (const Case& c : cases) {
        int inside = 0;
        for (int i = 0; i < n; ++i) {
            const double t = (i + 0.5) * 6.283185307179586 / n;
            const double y = c.r * std::cos(t), z = c.r * std::sin(t);
            if (y >= c.o.Q && y <= c.o.W && z >= c.o.L && z <= c.o.P) ++inside;
        }
        const double outside = 6.283185307179586 * (n - inside) / n;
        const double ref = 3.14159 * 2.0 * c.r - c.r * outside;
        EXPECT_NEAR(perimeter_on_footing(c.r, c.o), ref, 1e-4 * ref) << c.what;
    }
    // The cut of radius 0.5 by edge W at 0.3: 2 acos(0.6) of the circle lies beyond it.
    EXPECT_NEAR(perimeter_on_footing(0.5, {0.3, -2, 2, -2}), 3.14159 - 0.5 * 2 * std::acos(0.6), 1e-6);
}

TEST(TwoAxisPunchingGeometry, ConeBasesThatAreNotIntegrated) {
    struct Case {
        const char* what;
        double r;
        Outline o;
        bool sentinel;
    };
    const Case cases[] = {
        {"nothing cut", 0.5, {2, -2, 2, -2}, false},
        {"edge W alone", 0.5, {0.3, -2, 2, -2}, false},
        {"edges Q and P without corner 3", 0.5, {2, -0.4, 0.4, -2}, false},
        {"edges W and Q", 0.5, {0.4, -0.4, 2, -2}, true},
        {"corners 1 and 2 inside, P not cut", 0.6, {0.4, -0.4, 2, -0.3}, false},
        {"corners 1 and 2 inside, P cut", 0.6, {0.4, -0.4, 0.55, -0.3}, true},
        {"corners 3 and 4 inside, L not cut", 0.6, {0.4, -0.4, 0.3, -2}, false},
        {"three corners", 0.9, {0.4, -0.5, 0.6, -0.8}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(cone_base_not_integrated(c.r, c.o), c.sentinel) << c.what;
}

// ---- The check on FU1 records ------------------------------------------------------

// In a main window: the progress window and the question draw on it.
class TwoAxisPunching : public mask::testing::TreeListScreen {
protected:
    static constexpr int kUnit = 42;
    void SetUp() override {
        TreeListScreen::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(load_installed_paths(), 0);
        set_tree_folders();
        batch(1);
        // B 25, BSt 420: tau011 0.5, tau02 1.8, alpha 1.3, 24 kN/cm2. Footing 2.0 x 2.0
        // x 0.6, depths 0.5, column 0.4 x 0.4 in the middle, regions in eighths.
        word_[21] = 1, word_[22] = 2.0f, word_[23] = 2.0f, word_[24] = 0.5f, word_[25] = 0.5f, word_[26] = 0.6f;
        word_[27] = 11.0f, word_[28] = 11.0f, word_[29] = 0.4f, word_[30] = 0.4f;
        word_[34] = 0.5f, word_[35] = 1.8f, word_[36] = 24.0f, word_[37] = 1.3f, word_[38] = 0.5f, word_[39] = 25.0f;
        word_[40] = 1.0f, word_[42] = 0.5f;
        word_[50] = 1.0f, word_[51] = 1.0f;
        for (int i = 1; i <= 8; ++i) {
            s_.BEWZRI[i] = s_.BEWYRI[i] = 10.0f;
            s_.BERZRI[i] = s_.BERYRI[i] = 0.25f;
        }
        s_.BV[5] = 1, s_.BV[27] = 2.0f, s_.BV[28] = 2.0f;
    }
    void TearDown() override {
        io::close(kUnit);
        reset_word_store();
        TreeListScreen::TearDown();
    }
    // The protocol is written from its start by the first run of a test, and added to
    // by the later ones.
    void in_window(const std::function<void()>& body, const std::string& script = "") {
        run_in_window("sokl2", "Fundament", script, [&] {
            const io::Access at = protocol_open_ ? io::Access::Append : io::Access::Sequential;
            ASSERT_TRUE(io::open(kUnit, "C:\\ORVALIS\\M4K\\ARB3", {protocol_open_ ? io::Status::Unknown : io::Status::Replace, io::Form::Formatted, at}).ok());
            protocol_open_ = true;
            body();
            io::close(kUnit);
        });
    }
    // Reinforcement at the ratio limit, so that no question comes.
    void no_question() {
        for (int i = 1; i <= 8; ++i) s_.BEWZRI[i] = s_.BEWYRI[i] = 200.0f;
    }
    void batch(int positions) {
        std::string stap;
        for (int i = 0; i < positions; ++i) stap += pad("POS" + std::to_string(i + 1), 36);
        stap += std::string(16, 'x') + std::string(20, ' ');
        std::ofstream(m4k() / "stap", std::ios::binary) << stap;
    }
    static std::string pad(std::string t, std::size_t n) {
        t.resize(n, ' ');
        return t;
    }
    // Load case J's pressure plane, column load and edges.
    void load_case(int J, float A, float Y, float Z0, float M0, float P, float L, float W, float Q) {
        const int w = 44 + 21 * (J - 1) + 11;
        const float v[10] = {A, Y, Z0, 0, 0, M0, P, L, W, Q};
        for (int i = 0; i < 10; ++i) word_[w + i] = v[i];
    }
    void write_fu1() {
        std::string bytes(4 * 140, '\0');
        for (const auto& [w, v] : word_) std::memcpy(bytes.data() + 4 * (w - 1), &v, 4);
        std::ofstream(m4k() / "FU1", std::ios::binary) << bytes;
    }
    float fu1_word(int w) {
        std::ifstream in(m4k() / "FU1", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        float v = 0;
        std::memcpy(&v, bytes.data() + 4 * (w - 1), 4);
        return v;
    }
    std::string protocol() {
        io::close(kUnit);
        std::ifstream in(m4k() / "ARB3", std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        return b.str();
    }
    void sokl31() {
        write_fu1();
        in_window([&] { Sokl31(kUnit, s_); });
    }
    void sokl32(float dr, float u, float K, const std::string& script = "") {
        write_fu1();
        in_window(
            [&] {
                Sokl32(kUnit, s_.Teilcode, dr, u, K, s_.BV, s_.BEWZRI, s_.BEWYRI, s_.BERZRI, s_.BERYRI, s_.SCHUBB,
                       s_.KOE, s_.SW2, s_.ERGV);
            },
            script);
    }

    std::map<int, float> word_;
    RunControl s_;
    bool protocol_open_ = false;
};

constexpr float kNone = 1.0e10f;

TEST_F(TwoAxisPunching, CriticalDiametersOfTheColumn) {
    // Uniform pressure on a footing large enough that nothing is cut; the ratio at its
    // limit, so that no question comes.
    load_case(1, kNone, kNone, 200, 1500, 2, -2, 2, -2);
    no_question();
    struct Case {
        float U, V, round, dst;
    };
    for (const Case& c : {Case{0.4f, 0.4f, 0, 0.452f}, Case{0.3f, 0.6f, 0, 1.13f * std::sqrt(0.135f)},
                          Case{0.5f, 0.5f, 1, 0.5f}}) {
        word_[29] = c.U, word_[30] = c.V;
        s_.BV[68] = c.round;
        s_.ERGV = {};
        sokl31();
        const float dr = 0.5f + c.dst, dk = 1.0f + c.dst;
        const float K = (200.0f - 15.0f) * 3.14159265f * dk * dk / 4.0f;
        EXPECT_NEAR(s_.ERGV(1, 52), std::trunc(dr * 100 + 0.5f) / 100, 1e-6) << c.dst;
        EXPECT_NEAR(s_.ERGV(1, 53), 1500.0f - K, 0.01f) << c.dst;
        EXPECT_NEAR(s_.ERGV(1, 57), (1500.0f - K) / (0.5f * 3.14159f * dr * 1000.0f), 1e-5) << c.dst;
    }
    EXPECT_EQ(s_.Teilcode.view(), "ENDE ");

    // A given punching depth of 0.4 takes the place of the mean depth; one of 0 is not
    // taken (the shear stress would divide by it).
    word_[29] = word_[30] = 0.4f;
    s_.BV[68] = 0;
    for (float depth : {0.4f, 0.0f}) {
        word_[42] = depth;
        s_.ERGV = {};
        sokl31();
        EXPECT_NEAR(s_.ERGV(1, 52), depth > 0 ? 0.85f : 0.95f, 1e-6) << depth;
        const float A0 = depth > 0 ? 0.4f : 0.5f;
        const float dr = (depth > 0 ? 0.4f : 0.5f) + 0.452f;
        EXPECT_NEAR(s_.ERGV(1, 57) * A0 * 3.14159f * dr * 1000.0f, s_.ERGV(1, 53), 0.05f) << depth;
    }
}

TEST_F(TwoAxisPunching, TheGoverningLoadCaseGivesDiameterAndPerimeter) {
    // BY 3 > BZ 2: load case 1, compressed all over with the column 0.6 from edge W,
    // has its cone base cut down to the footing (dk = 1.199, dr = 0.8255); load case 2
    // opens at corner 4 and keeps dr = 0.952, but its force is the smaller.
    s_.BV[27] = 3.0f;
    word_[21] = 2;
    load_case(1, kNone, kNone, 300, 2000, 1.0f, -1.0f, 0.6f, -2.4f);
    load_case(2, 0.9f, 1.5f, 100, 500, 1.0f, -1.0f, 0.6f, -2.4f);
    no_question();
    sokl31();
    EXPECT_GT(s_.ERGV(1, 53), s_.ERGV(2, 53));
    EXPECT_NEAR(s_.ERGV(1, 52), 0.83f, 1e-6);
    const float u1 = static_cast<float>(perimeter_on_footing(0.8255f / 2.0f, {0.6, -2.4, 1.0, -1.0}));
    EXPECT_NEAR(s_.ERGV(2, 52), std::trunc(u1 * 100 + 0.5f) / 100, 1e-6);
}

TEST_F(TwoAxisPunching, LoadCasesWithoutACompressedCornerOrWithoutForce) {
    // All four corners at or below zero net pressure: nothing stored.
    load_case(1, kNone, kNone, 10, 500, 1, -1, 1, -1);
    s_.ERGV(1, 53) = -7.0f;
    sokl31();
    EXPECT_EQ(s_.ERGV(1, 53), -7.0f);
    const std::string p = protocol();
    EXPECT_NE(p.find("DURCHSTANZEN NICHT MASSGEBEND !!!"), std::string::npos);
    EXPECT_EQ(p.find("MASSGEB.-DURCHM."), std::string::npos);
    EXPECT_EQ(s_.Teilcode.view(), "ENDE ");
}

TEST_F(TwoAxisPunching, AnOpenJointNearTheCompressedEdgeIsIntegrated) {
    // Class 1 (corners 1 and 4 in tension), the cone base reaching edge Q only.
    load_case(1, 0.6f, kNone, 120, 900, 2.0f, -2.0f, 2.0f, -0.6f);
    no_question();
    sokl31();
    const LinearPressure net{120.0 - 15.0, -120.0 / 0.6, 0.0};
    const double K = pressure_in_disc(0.726, {2.0, -0.6, 2.0, -2.0}, net, true);
    EXPECT_GT(K, 0.0);
    EXPECT_NEAR(s_.ERGV(1, 53), 900.0f - static_cast<float>(K), 0.01f);
}

TEST_F(TwoAxisPunching, NoShearReinforcement) {
    sokl32(0.952f, 2.99f, 100.0f);
    EXPECT_EQ(s_.ERGV(1, 63), 0.0f);
    EXPECT_EQ(s_.ERGV(3, 58), 0.0f);
    EXPECT_EQ(s_.SW2, 1);
    EXPECT_EQ(s_.SCHUBB, 0.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
    // Band 0.952 over eighths of 0.25: 2 (10 x 0.25 + 10 x 0.226) = 9.52 cm2.
    EXPECT_NEAR(s_.ERGV(3, 54), 9.52f, 1e-4);
    EXPECT_NEAR(s_.ERGV(1, 54), 0.19f, 1e-6);
    EXPECT_NE(protocol().find("KEINE SCHUBBEWEHRUNG ERFORDERLICH"), std::string::npos);
}

TEST_F(TwoAxisPunching, ShearReinforcementWhenTheRatioIsAtItsLimit) {
    for (int i = 1; i <= 8; ++i) s_.BEWZRI[i] = s_.BEWYRI[i] = 200.0f;
    const auto before = s_.BEWZRI;
    // The ratio 3.808 % is taken as FNA = 2.5 x 25 / 24 / 1.75 = 1.488 %: TLOW = 1.3
    // sqrt(1.488) 1.3 0.5 = 1.031 < TF = 1720 / 1495 = 1.151 < TUP = 1.284, and no room
    // is left to raise the ratio.
    sokl32(0.952f, 2.99f, 1720.0f);
    EXPECT_EQ(s_.ERGV(1, 63), 1.0f);
    EXPECT_NEAR(s_.ERGV(3, 58), 0.75f * 1720.0f / 24.0f, 1e-4);
    EXPECT_NEAR(s_.SCHUBB, 53.75f, 1e-4);
    EXPECT_NEAR(s_.ERGV(1, 58), 1.3f * std::sqrt(2.5f * 25 / 24 / 1.75f) * 1.3f * 0.5f, 1e-5);
    EXPECT_EQ(s_.SW2, 1);
    EXPECT_EQ(s_.BEWZRI, before);
}

TEST_F(TwoAxisPunching, RaisedRegionsAndTheirWidths) {
    batch(2);
    // TF = 600 / 1495 = 0.4013 > TLOW 0.3687 (ratio 0.1904 %): raised to
    // X = (0.4013 / (1.3 x 0.5 x 1.3))^2 = 0.2255 %, MZ = 0.2255 x 0.5 x 100 = 11.28.
    sokl32(0.952f, 2.99f, 600.0f);
    const float TF = 600.0f / (0.5f * 2.99f * 1000.0f);
    const float X = (TF / (1.3f * 0.5f * 1.3f)) * (TF / (1.3f * 0.5f * 1.3f));
    const float MZ = X * 0.5f * 100.0f;
    EXPECT_EQ(s_.ERGV(1, 63), 0.0f);
    EXPECT_EQ(s_.SCHUBB, 0.0f);
    for (int i : {4, 5}) EXPECT_NEAR(s_.BEWZRI[i], MZ, 1e-3) << i;
    for (int i : {3, 6}) EXPECT_NEAR(s_.BEWZRI[i], 10.0f, 1e-6) << i;
    // The band ends 0.024 short of the third eighth: regions 4 and 5 widen to 0.476.
    EXPECT_NEAR(s_.BERZRI[4], 0.476f, 1e-5);
    EXPECT_NEAR(s_.BERZRI[5], 0.476f, 1e-5);
    EXPECT_NEAR(s_.BERZRI[3], 0.024f, 1e-5);
    EXPECT_NEAR(s_.BERZRI[6], 0.024f, 1e-5);
    EXPECT_NEAR(s_.ERGV(4, 55), std::trunc((X - 0.1904f) * 0.952f * 0.5f * 100 * 100 + 0.5f) / 100, 0.011f);
}

TEST_F(TwoAxisPunching, TheQuestionOfASinglePositionRun) {
    // K = 600 as above: shear reinforcement would do, or the raise. Answered 0, the
    // shear reinforcement stays and the regions are as they were.
    sokl32(0.952f, 2.99f, 600.0f, "dump frage\ntype 0\nkey Enter\nkey Enter\nkey Enter\n");
    EXPECT_EQ(s_.ERGV(1, 63), 1.0f);
    EXPECT_NEAR(s_.SCHUBB, 0.75f * 600.0f / 24.0f, 1e-4);
    EXPECT_EQ(s_.BEWZRI[4], 10.0f);
    const std::string screen = read(root_ / "frage.txt");
    EXPECT_NE(screen.find("Schubbewehrung erforderlich"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Biegebewehrung statt Schubbewehrung"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Gesamtschubbewehrung cm2"), std::string::npos) << screen;

    // Answered 1: the ratio is raised and no shear reinforcement is left.
    s_.ERGV = {};
    s_.SCHUBB = 0.0f;
    sokl32(0.952f, 2.99f, 600.0f, "type 1\nkey Enter\nkey Enter\nkey Enter\n");
    EXPECT_EQ(s_.ERGV(1, 63), 0.0f);
    EXPECT_EQ(s_.SCHUBB, 0.0f);
    EXPECT_GT(s_.BEWZRI[4], 10.0f);
}

TEST_F(TwoAxisPunching, NarrowBandAndZoneLayoutRaiseTheTwoCentralRegions) {
    batch(2);
    // A footing of 8 m: the band's half 0.476 stays inside the first eighth of 1.0.
    word_[22] = 8.0f;
    for (int i = 1; i <= 8; ++i) s_.BERZRI[i] = 1.0f;
    // Direction Y in zones (code 21): its regions 4 and 5 both carry the raised ratio.
    word_[28] = 21.0f;
    sokl32(0.952f, 2.99f, 600.0f);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(s_.BERZRI[i], 1.0f) << i;
    EXPECT_GT(s_.BEWZRI[4], 10.0f);
    EXPECT_EQ(s_.BEWZRI[4], s_.BEWZRI[5]);
    EXPECT_EQ(s_.BEWZRI[3], 10.0f);
    EXPECT_GT(s_.BEWYRI[4], 10.0f);
    EXPECT_EQ(s_.BEWYRI[5], s_.BEWYRI[4]);
    EXPECT_EQ(s_.BEWYRI[6], 10.0f);
}

TEST_F(TwoAxisPunching, UpperLimitFailedAsksForNewDimensions) {
    for (int i = 1; i <= 8; ++i) s_.BEWZRI[i] = s_.BEWYRI[i] = 200.0f;
    const auto before = s_.BEWZRI;
    // TF = 3000 / 1495 = 2.0 above TUP = 0.45 sqrt(1.488) 1.3 1.8 = 1.284.
    sokl32(0.952f, 2.99f, 3000.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FU27 ");
    EXPECT_EQ(s_.ERGV(1, 63), 2.0f);
    EXPECT_EQ(s_.SW2, 0);
    EXPECT_EQ(fu1_word(20), 2.0f);
    EXPECT_EQ(s_.BEWZRI, before);
    EXPECT_NE(protocol().find("NEUE ABMESSUNGEN"), std::string::npos);

    // In a batch the run goes on to the construction stage and ends "FUS1 ".
    batch(2);
    s_.Teilcode = "     ";
    sokl32(0.952f, 2.99f, 3000.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
    EXPECT_EQ(s_.ERGV(1, 63), 2.0f);
}

TEST_F(TwoAxisPunching, NoForceIsNotDividedByAPerimeter) {
    sokl32(0.0f, 0.0f, 0.0f);
    EXPECT_NE(protocol().find("DURCHSTANZEN NICHT MASSGEBEND !!!"), std::string::npos);
    EXPECT_EQ(s_.ERGV(4, 52), 0.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
}

TEST_F(TwoAxisPunching, ConstructionStageOfABlockFooting) {
    for (float type : {3.0f, 4.0f}) {
        s_.BV[5] = type, s_.BV[48] = 2.0f;
        s_.BV[1] = 25, s_.BV[9] = 0.4f, s_.BV[39] = 0.4f, s_.BV[34] = 0.55f, s_.BV[35] = 0.53f, s_.BV[56] = 0.3f;
        s_.KOE(6, 1) = s_.KOE(6, 2) = 1.0f;
        s_.ERGV = {};
        sokl32(0.952f, 2.99f, 100.0f);
        EXPECT_EQ(s_.ERGV(3, 66), 2.0f) << type;
        EXPECT_GT(s_.ERGV(1, 66), 0.0f) << type;
    }
    EXPECT_NE(protocol().find("BAUZUSTAND"), std::string::npos);
}

}  // namespace
}  // namespace orv::footing
