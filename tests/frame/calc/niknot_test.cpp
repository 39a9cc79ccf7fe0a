// The joint shear check: the line splitter, the joint selection, the section records,
// the panel classification with its kept answers, and the shear-panel verification on
// joints worked by hand.
#include "frame/calc/niknot.h"

#include "frame/calc/fgdat.h"
#include "frame/calc/solver_fixture.h"
#include "masklib/services/metafile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv::frame::testing {
namespace {

constexpr double kPi4 = static_cast<double>(3.1415927f);

TEST(Conv, SplitsALineIntoNumbers) {
    const struct {
        std::string text;
        std::vector<int> zahlen;
    } faelle[] = {
        {"12 7 -3", {12, 7, -3}},
        {"12a 5", {5}},
        {"4-2", {}},
        {"x7 8", {8}},
        {"+4   3", {4, 3}},
        {"12345678901234 6", {6}},  // 14 digits
        {"   3   7", {3, 7}},        // the writer's 4-character fields
        {std::string("5\t6", 3), {5, 6}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        std::vector<int> z(10, 0);
        const int n = Conv(f.text, static_cast<int>(f.text.size()), z);
        z.resize(static_cast<std::size_t>(n));
        EXPECT_EQ(z, f.zahlen);
    }
    std::string lang(501, ' ');
    lang[0] = '1';
    std::vector<int> z(10, 0);
    EXPECT_EQ(Conv(lang, 501, z), 0);
    EXPECT_EQ(Conv(lang, 500, z), 1);
    // The caller's array limits the count.
    std::vector<int> zwei(2, 0);
    EXPECT_EQ(Conv("1 2 3 4", 7, zwei), 2);
}

// A joint-check state of `n` nodes and the given members, all with section 1.
Nik zustand(const std::vector<std::pair<double, double>>& knoten, const std::vector<std::pair<int, int>>& staebe,
            int L = 1) {
    Nik z;
    z.N = static_cast<int>(knoten.size());
    z.M = static_cast<int>(staebe.size());
    z.P = 2;
    z.L = L;
    z.gammaM = 1.1;
    z.anlegen();
    for (int k = 1; k <= z.N; ++k) {
        z.xz(k, 1) = knoten[static_cast<std::size_t>(k - 1)].first;
        z.xz(k, 2) = knoten[static_cast<std::size_t>(k - 1)].second;
    }
    for (int m = 1; m <= z.M; ++m) {
        z.code(m, 1) = staebe[static_cast<std::size_t>(m - 1)].first;
        z.code(m, 2) = staebe[static_cast<std::size_t>(m - 1)].second;
        z.prof(m) = 1;
        for (int e = 1; e <= 2; ++e) ++z.art(std::abs(z.code(m, e)));
    }
    for (int i = 1; i <= kHoechstzahl; ++i) {
        z.stabnr[i] = static_cast<std::int16_t>(i <= z.M ? i : 0);
        z.knotnr[i] = z.knotinv[i] = static_cast<std::int16_t>(i <= z.N ? i : 0);
    }
    // h, -, fy, s, t, alpha in m and kN/cm2.
    for (int p = 1; p <= 2; ++p) {
        const double w[6] = {0.30, 0, 24.0, 0.008, 0.010, 0.95};
        for (int j = 1; j <= 6; ++j) z.qw(p, j) = w[j - 1];
    }
    return z;
}

class Joint : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Antworten_vergessen();
        set_stop_hook([this](std::string_view t) { stops_.emplace_back(t); });
    }
    void TearDown() override {
        set_stabfrage({});
        Antworten_vergessen();
        FrameTest::TearDown();
    }
    void inknot(const std::string& text) {
        write_file(dir_ / "INKNOT", text);
        ASSERT_TRUE(io::open(kNikInknot, "INKNOT", {io::Status::Old}).ok());
    }
    // arb9 opened with its cursor at record 1.
    void arb9() {
        ASSERT_TRUE(io::open(35, "arb9", {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, 80}).ok());
        arb_ne() = ArbNe{};
        arb_ne().arb9.satz = 1;
        arb_ne().kombinationen = 1;
    }
    std::vector<Satz> arb9_saetze() {
        EXPECT_TRUE(io::close(35).ok());
        return saetze(read_file(dir_ / "arb9"));
    }
    // The hand-over records of load case lc: step count, the member forces as forces
    // on the member ends (the file holds 1, 2 and 6 with the other sign), lambda.
    void uebergabe(const Nik& z, int lc, int schritte, const std::vector<std::array<double, 6>>& kraefte,
                   float lambda = 2.0f) {
        const int recl = 36 * z.M + 4;
        if (!io::is_open(kNikR)) {
            ASSERT_TRUE(
                io::open(kNikR, "AAPLOTR.TMP", {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, recl})
                    .ok());
            ASSERT_TRUE(
                io::open(kNikV, "AAPLOTV.TMP", {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, recl})
                    .ok());
        }
        std::vector<std::int16_t> st(static_cast<std::size_t>(2 * z.M), 0);
        std::vector<float> w(static_cast<std::size_t>(8 * z.M), 0.0f);
        for (int m = 1; m <= z.M; ++m)
            for (int j = 1; j <= 6; ++j) {
                const double v = kraefte[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(j - 1)];
                w[static_cast<std::size_t>((j - 1) * z.M + m - 1)] =
                    static_cast<float>(j == 1 || j == 2 || j == 6 ? -v : v);
            }
        ASSERT_TRUE(io::write_unf(kNikR, lc, {std::int16_t(schritte), st, w}).ok());
        if (schritte > 0)
            ASSERT_TRUE(io::write_unf(kNikV, 10 * (lc - 1) + schritte, {lambda, std::vector<float>(9 * z.M)}).ok());
    }
    std::vector<std::string> stops_;
};

TEST_F(Joint, JointKindsFromTheGeometryAndTheJointInput) {
    // A member from node 1 to node 2 and one from node 2 on at the given angle (degrees).
    auto paar = [](double grad) {
        const double w = grad * std::numbers::pi / 180;
        return zustand({{-5, 0}, {0, 0}, {5 * std::cos(w), 5 * std::sin(w)}}, {{1, 2}, {2, 3}});
    };
    const struct {
        const char* name;
        Nik z;
        std::string datei;
        std::vector<int> arten;
    } faelle[] = {
        {"0.5 degrees: one line", paar(0.5), "b\n   2\n", {0, -2, 0}},
        {"1 degree: a corner", paar(1.0), "b\n   2\n", {0, 2, 0}},
        {"variant a drops the simple checks", paar(0.5), "a\n", {0, 0, 0}},
        {"a blank first line", paar(90), " \na\n", {0, 2, 0}},
        {"selection of the free ends", paar(90), "B\n   1   3 999  -4\n", {-1, 0, -1}},
        {"a vertical member and one at 89.5 degrees",
         zustand({{0, 0}, {0, 5}, {0 + 5 * std::cos(89.5 * std::numbers::pi / 180), 10}}, {{1, 2}, {2, 3}}),
         "b\n   2\n", {0, -2, 0}},
        {"an empty selection checks no joint", paar(90), "b\n" + std::string(500, ' ') + "\n", {0, 0, 0}},
        {"a selection of no node with members reads on", paar(90), "b\n  77\n   2\n", {0, 2, 0}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Nik z = f.z;
        inknot(f.datei);
        EXPECT_EQ(Einsch(z), 0);
        io::close(kNikInknot);
        std::vector<int> arten;
        for (int i = 1; i <= z.N; ++i) arten.push_back(z.art(i));
        EXPECT_EQ(arten, f.arten);
    }
    EXPECT_TRUE(stops_.empty());
    Nik z = paar(90);
    inknot(" \n\n");
    EXPECT_EQ(Einsch(z), 1);
    ASSERT_EQ(stops_.size(), 1u);
    EXPECT_NE(stops_[0].find("INKNOT"), std::string::npos);
}

TEST_F(Joint, SectionRecordsAndMembersFromTheAnalysisFile) {
    write_file(dir_ / "ARB1",
               "    3    2    1    2    1    1\n   21000.000\n       1.100\n"
               "    1      1000.0       10.00       20.00       30.00       40.00\n"
               "    24.00000     0.95000     0.30000     0.00800     0.01000\n"
               "    2      1000.0       10.00       20.00       30.00       40.00\n"
               "    36.00000     0.90000     0.40000     0.00900     0.01500\n"
               "     1     1     2     2\n     2     2    -3     1\n");
    ASSERT_TRUE(io::open(kNikArb1, "ARB1", {io::Status::Old}).ok());
    Nik z;
    ASSERT_TRUE(io::read_list(kNikArb1, {z.N, z.M, z.S, z.P, z.T, z.L}).ok());
    z.anlegen();
    arb9();
    ASSERT_EQ(Datsch(z), 0);
    EXPECT_DOUBLE_EQ(z.gammaM, 1.1);
    const auto s = arb9_saetze();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].tag(), "QW");
    EXPECT_EQ(s[1].i(2), 2);
    EXPECT_DOUBLE_EQ(s[1].r(6), 0.4);
    EXPECT_DOUBLE_EQ(s[1].r(14), 0.009);
    EXPECT_DOUBLE_EQ(s[1].r(22), 0.015);
    EXPECT_DOUBLE_EQ(s[1].r(30), 36.0);
    EXPECT_DOUBLE_EQ(z.qw(2, 6), 0.9);
    EXPECT_EQ(z.code(2, 2), -3);
    EXPECT_EQ(z.prof(1), 2);
    EXPECT_EQ(z.art(2), 2);
    EXPECT_EQ(z.art(3), 1) << "a hinged end counts";

    // A short file stops with its name.
    io::rewind(kNikArb1);
    ASSERT_TRUE(io::read_list(kNikArb1, {}).ok());
    z.M = 3;
    z.anlegen();
    arb9();
    EXPECT_EQ(Datsch(z), 1);
    ASSERT_EQ(stops_.size(), 1u);
    EXPECT_NE(stops_[0].find("ARB1"), std::string::npos);
}

TEST(Richtung, AnglesOfTheMembersSeenFromTheJoint) {
    const double pi = 3.1415927;
    EXPECT_EQ(Richtung(5, 0), 0.0);
    EXPECT_DOUBLE_EQ(Richtung(-5, 0), pi);
    EXPECT_NEAR(Richtung(0, 5), pi / 2, 1e-7);
    EXPECT_NEAR(Richtung(0, -5), 1.5 * pi, 1e-7);
    EXPECT_NEAR(Richtung(-1, -1), 1.25 * pi, 1e-7);
    EXPECT_NEAR(Richtung(1, -1), 1.75 * pi, 1e-7);
}

// Members of joint `n` in member order.
std::vector<Knotenstab> staebe_an(const Nik& z, int n) {
    std::vector<Knotenstab> st(1);
    for (int m = 1; m <= z.M; ++m)
        for (int e = 1; e <= 2; ++e)
            if (std::abs(z.code(m, e)) == n) st.push_back({m, e});
    return st;
}

struct Klassen {
    Feldordnung o;
    std::vector<int> zeile;  // the joint table row
};

Klassen klassifizieren(Nik& z, int n, int J) {
    const std::vector<Knotenstab> st = staebe_an(z, n);
    std::vector<double> ym(st.size()), ang(st.size());
    for (std::size_t i = 1; i < st.size(); ++i) {
        const int andere = std::abs(z.code(st[i].stab, 3 - st[i].ende));
        ym[i] = (z.xz(n, 2) + z.xz(andere, 2)) / 2;
        ang[i] = Richtung(z.xz(andere, 1) - z.xz(n, 1), z.xz(andere, 2) - z.xz(n, 2));
    }
    Klassen k;
    Hauneb(z, n, ym, ang, st, J, k.o);
    for (int c = 1; c <= 11; ++c) k.zeile.push_back(z.tabelle(J, c));
    return k;
}

TEST_F(Joint, PanelMembersByDirection) {
    int fragen = 0;
    set_stabfrage([&](bool, int, const std::vector<int>&, const std::vector<int>&) {
        ++fragen;
        return Stabantwort{1};
    });
    // A portal corner: the column down to its base is the main member.
    Nik ecke = zustand({{0, 0}, {0, 5}, {5, 0}}, {{1, 3}, {2, 1}});
    Klassen k = klassifizieren(ecke, 1, 1);
    EXPECT_EQ(k.o.ih[1], 2);
    EXPECT_EQ(k.o.ih[2], 1);
    EXPECT_EQ(k.zeile, (std::vector<int>{1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0}));

    // A column through a beam: both column members near the vertical, the lower first.
    Nik durch = zustand({{0, 0}, {0, -4}, {0, 4}, {6, 0}}, {{2, 1}, {1, 3}, {1, 4}});
    k = klassifizieren(durch, 1, 1);
    EXPECT_EQ(k.o.nhn1(), 2);
    EXPECT_EQ(k.o.nhn2(), 1);
    EXPECT_EQ(k.o.ih[1], 2);
    EXPECT_EQ(k.o.ih[2], 1);
    EXPECT_EQ(k.o.ih[3], 3);
    EXPECT_EQ(k.zeile, (std::vector<int>{1, 2, 1, 3, 0, 0, 0, 0, 0, 0, 0}));

    // A member exactly 30 degrees off the vertical still counts as near it.
    const double tau = Passtoleranz(1);
    double a = kPi4 / 2 + tau;
    while (Passabstand(a, 1) > tau) a = std::nextafter(a, 0.0);
    ASSERT_EQ(Passabstand(a, 1), tau);
    Nik schraeg = zustand({{0, 0}, {0, -4}, {std::cos(a), std::sin(a)}, {6, 0}}, {{2, 1}, {1, 3}, {1, 4}});
    std::vector<Knotenstab> st = staebe_an(schraeg, 1);
    Feldordnung o;
    Hauneb(schraeg, 1, {0, -2, 0.5, 0}, {0, 1.5 * kPi4, a, 0}, st, 1, o);
    EXPECT_EQ(o.nhn1(), 2);
    EXPECT_EQ(o.ih[1], 2);
    Hauneb(schraeg, 1, {0, -2, 0.5, 0}, {0, 1.5 * kPi4, std::nextafter(a + 1e-9, 10.0), 0}, st, 1, o);
    EXPECT_EQ(o.nhn1(), 1) << "just beyond the bound";
    EXPECT_EQ(fragen, 0);
}

TEST_F(Joint, AnswersAreAskedOnceAndKeptPerJoint) {
    std::vector<std::pair<bool, int>> fragen;
    std::vector<std::vector<int>> angebote;
    std::vector<Stabantwort> antworten = {{2, 3}, {}, {7}, {6, 5}};
    set_stabfrage([&](bool haupt, int knoten, const std::vector<int>& angebot, const std::vector<int>&) {
        fragen.emplace_back(haupt, knoten);
        angebote.push_back(angebot);
        if (antworten.empty()) {
            ADD_FAILURE() << "asked once more";
            return Stabantwort{angebot.front()};
        }
        Stabantwort a = antworten.front();
        antworten.erase(antworten.begin());
        return a;
    });
    // Two joints whose members all lie 45 degrees off: four diagonals at node 1,
    // three at node 6.
    Nik z = zustand({{0, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {10, 0}, {11, 1}, {9, 1}, {11, -1}},
                    {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {6, 7}, {6, 8}, {6, 9}});
    Klassen k1 = klassifizieren(z, 1, 1);
    // Main members 2 and 3 from the answer; the empty secondary answer leaves 1 and 4
    // to the later passes, one each.
    EXPECT_EQ(k1.o.nhn1(), 2);
    EXPECT_EQ(k1.o.nhn2(), 0);
    EXPECT_EQ((std::vector<int>{k1.o.ih[1], k1.o.ih[2]}), (std::vector<int>{2, 3}));
    EXPECT_EQ(std::min(k1.o.ih[3], k1.o.ih[4]), 1);
    EXPECT_EQ(std::max(k1.o.ih[3], k1.o.ih[4]), 4);
    EXPECT_EQ((std::vector<int>{k1.o.typ[3], k1.o.typ[4]}), (std::vector<int>{3, 4}));
    EXPECT_EQ(k1.zeile[5] + k1.zeile[6], 1 + 4);
    k1.zeile[5] = k1.zeile[6] = 0;
    EXPECT_EQ(k1.zeile, (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    Klassen k2 = klassifizieren(z, 6, 2);
    EXPECT_EQ(k2.o.nhn1(), 1);
    EXPECT_EQ(k2.o.nhn2(), 2);
    EXPECT_EQ(k2.zeile, (std::vector<int>{6, 7, 0, 6, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(angebote.back(), (std::vector<int>{5, 6, 0})) << "an empty place offers no member";
    ASSERT_EQ(fragen.size(), 4u);
    EXPECT_EQ(fragen[0], std::make_pair(true, 1));
    EXPECT_EQ(fragen[1], std::make_pair(false, 1));
    EXPECT_EQ(fragen[2], std::make_pair(true, 6));

    // Combination 2 takes each joint's own answers without asking.
    z.kombination = 2;
    Klassen wieder = klassifizieren(z, 1, 1);
    wieder.zeile[5] = wieder.zeile[6] = 0;
    EXPECT_EQ(wieder.zeile, k1.zeile);
    EXPECT_EQ(klassifizieren(z, 6, 2).zeile, k2.zeile);
    EXPECT_EQ(fragen.size(), 4u);
}

// A portal corner at node 1: column member 1 from its base (node 2, 5 m below) to the
// joint, beam member 2 from the joint to node 3; both h 300, t 10 mm.
Nik ecke(double steg = 0.008, int L = 1) {
    Nik z = zustand({{0, 0}, {0, 5}, {5, 0}}, {{2, 1}, {1, 3}}, L);
    z.art(2) = z.art(3) = 0;
    for (int p = 1; p <= 2; ++p) z.qw(p, 4) = steg;
    return z;
}
// The corner moment M0 carried from the column into the beam without shear: the
// beam's flange forces M0 / (h - t) load the panel along its depth h - 2t, so the
// shear flow is M0 / ((h - t)(h - 2t)).
std::vector<std::array<double, 6>> eckmoment(double m0) { return {{0, 0, 0, 0, 0, -m0}, {0, 0, m0, 0, 0, 0}}; }

constexpr double kTauRd = 24.0 * 10000 / 1.1 / 1.7320508075688772;
constexpr double kSigmaWd = 0.95 * 24.0 * 10000 / 1.1;

TEST_F(Joint, APortalCornerAgainstItsFlangeForces) {
    const double c = 0.29, hw = 0.28;
    const struct {
        const char* name;
        double steg, treq;  // web thickness, required thickness (m)
        const char* marke;
    } faelle[] = {
        {"the web suffices", 0.008, 0.005, "----"},
        {"12 mm for 10 mm", 0.010, 0.012, "EIN "},
        {"plate just below 0.7 tw", 0.010, 0.010 + 0.0069 * kSigmaWd / kTauRd, "EIN "},
        {"plate just above 0.7 tw", 0.010, 0.010 + 0.0071 * kSigmaWd / kTauRd, "ZWEI"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Nik z = ecke(f.steg);
        const double q = f.treq * kTauRd;
        arb9();
        uebergabe(z, 1, 1, eckmoment(q * c * hw));
        ASSERT_EQ(Schubf(z), 0);
        io::close(kNikR);
        io::close(kNikV);
        const auto s = arb9_saetze();
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].tag(), "B1");
        EXPECT_EQ(s[0].i(2), 1);
        EXPECT_EQ(s[0].i(6), 1);
        EXPECT_DOUBLE_EQ(s[0].r(10), 2.0);
        EXPECT_NEAR(s[0].r(18), q / 100, 1e-4);
        EXPECT_NEAR(s[0].r(26), kTauRd / 10000, 1e-9);
        EXPECT_NEAR(s[0].r(34), f.steg * 1000, 1e-9);
        EXPECT_NEAR(s[0].r(42), f.treq * 1000, 1e-5);
        const double ex = std::max(0.0, f.treq - f.steg) * 1000;
        EXPECT_NEAR(s[0].r(50), ex, 1e-5);
        EXPECT_NEAR(s[0].r(58), kSigmaWd / 10000, 1e-9);
        const double tadd = ex > 0 ? (q - kTauRd * f.steg) / kSigmaWd * 1000 : 0.0;
        EXPECT_NEAR(s[0].r(66), tadd, 1e-5);
        EXPECT_EQ(s[0].b.substr(74, 4), f.marke);
        EXPECT_EQ(s[1].tag(), "NS");
        EXPECT_EQ(s[1].i(2), 4);
        EXPECT_EQ((std::vector<int>{s[1].i(6), s[1].i(10), s[1].i(14), s[1].i(18)}),
                  (std::vector<int>{1, 1, 0, 2}));
    }
}

TEST_F(Joint, LoadCasesAndTheirRunningMaxima) {
    const double c = 0.29, hw = 0.28;
    auto moment = [&](double treq) { return eckmoment(treq * kTauRd * c * hw); };
    // Three load cases: 12 mm, 5 mm and 9 mm for a 10 mm web; the second has no
    // completed step in the second run.
    for (int leer : {0, 2}) {
        SCOPED_TRACE(leer);
        Nik z = ecke(0.010, 3);
        arb9();
        uebergabe(z, 1, 1, moment(0.012));
        uebergabe(z, 2, leer == 2 ? 0 : 3, moment(0.005));
        uebergabe(z, 3, 2, moment(0.009));
        ASSERT_EQ(Schubf(z), 0);
        const auto s = arb9_saetze();
        std::vector<std::string> tags;
        for (const Satz& r : s) tags.push_back(r.tag());
        if (leer == 0) EXPECT_EQ(tags, (std::vector<std::string>{"B3", "B4", "B2", "NS"}));
        else EXPECT_EQ(tags, (std::vector<std::string>{"B3", "B2", "NS"}));
        for (std::size_t i = 0; i + 1 < s.size(); ++i) EXPECT_NEAR(s[i].r(50), 2.0, 1e-5) << "from the first";
        const Satz& b2 = s[s.size() - 2];
        EXPECT_EQ(b2.i(6), 3);
        EXPECT_NEAR(b2.r(66), 0.002 * kTauRd / kSigmaWd * 1000, 1e-5);
        EXPECT_EQ(b2.b.substr(74, 4), "EIN ");
        io::close(kNikR);
        io::close(kNikV);
    }
}

TEST_F(Joint, SimpleChecksAndJointsLeftOut) {
    // Members 1 and 2 in one line at node 2 (kind -2), member 2's free end at node 3
    // (kind -1); member 2 has a 6 mm web.
    Nik z = zustand({{-5, 0}, {0, 0}, {5, 0}}, {{1, 2}, {2, 3}});
    z.art(1) = 0;
    z.art(2) = -2;
    z.art(3) = -1;
    z.prof(2) = 2;
    z.qw(2, 4) = 0.006;
    arb9();
    uebergabe(z, 1, 1, {{0, 0, 0, 0, 400, 0}, {0, 350, 0, 0, 200, 0}});
    ASSERT_EQ(Schubf(z), 0);
    auto s = arb9_saetze();
    ASSERT_EQ(s.size(), 2u) << "no NS record for simple checks";
    // Node 2: member 2 exceeds more (9.92 mm for 6) than member 1 (11.34 mm for 8).
    EXPECT_EQ(s[0].i(2), 2);
    EXPECT_NEAR(s[0].r(18), 350 / 0.28 / 100, 1e-4);
    EXPECT_NEAR(s[0].r(34), 6.0, 1e-9);
    EXPECT_NEAR(s[0].r(42), 350 / (kTauRd * 0.28) * 1000, 1e-5);
    EXPECT_EQ(s[1].i(2), 3);
    EXPECT_NEAR(s[1].r(18), 200 / 0.28 / 100, 1e-4);
    EXPECT_EQ(s[1].b.substr(74, 4), "----");
    io::close(kNikR);
    io::close(kNikV);

    // A support node is passed over; a section without flange-free web height leaves
    // its joint unchecked, named once in the first combination.
    for (int kombination : {1, 2}) {
        Nik a = ecke();
        a.S = 1;
        a.lager = Feld<int>(1, 4);
        a.lager(1, 1) = 1;
        arb9();
        uebergabe(a, 1, 1, eckmoment(100));
        ASSERT_EQ(Schubf(a), 0);
        EXPECT_TRUE(arb9_saetze().empty());
        io::close(kNikR);
        io::close(kNikV);
        Nik b = ecke();
        b.kombination = kombination;
        b.qw(1, 5) = 0.15;
        arb9();
        uebergabe(b, 1, 1, eckmoment(100));
        ASSERT_EQ(Schubf(b), 0);
        EXPECT_TRUE(arb9_saetze().empty());
        io::close(kNikR);
        io::close(kNikV);
    }
    // Damaged hand-over data: a corner kind with one member at the node, and a member of
    // zero length at a corner, give no record.
    for (const bool null_laenge : {false, true}) {
        Nik c = ecke();
        if (null_laenge) c.xz(3, 1) = 0;
        else c.code(2, 1) = 3;
        arb9();
        uebergabe(c, 1, 1, eckmoment(100));
        ASSERT_EQ(Schubf(c), 0);
        EXPECT_TRUE(arb9_saetze().empty()) << null_laenge;
        io::close(kNikR);
        io::close(kNikV);
    }
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Knoten 1"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("Querschnitt 1"), std::string::npos) << messages_[0];
}

// A column under two diagonals whose secondary answer names no member: the column's
// end shear V = 100 kN goes into the panel with no edge moment (width 0), so the panel
// edge along the column carries V over the web height: q = 100 / 0.28.
TEST_F(Joint, APanelWithoutSecondaryMembersTakesNoWidth) {
    set_stabfrage([](bool haupt, int, const std::vector<int>& angebot, const std::vector<int>&) {
        EXPECT_FALSE(haupt);
        EXPECT_EQ(angebot.size(), 3u);
        EXPECT_EQ(angebot[0] + angebot[1], 2 + 3) << "the two diagonals, equally far off";
        return Stabantwort{};
    });
    Nik z = zustand({{0, 0}, {0, 5}, {3, -3}, {-3, -3}}, {{2, 1}, {1, 3}, {1, 4}});
    z.art(2) = z.art(3) = z.art(4) = 0;
    arb9();
    uebergabe(z, 1, 1, {{0, 0, 0, 0, 100, 0}, {}, {}});
    ASSERT_EQ(Schubf(z), 0);
    const auto s = arb9_saetze();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[0].r(18), 100 / 0.28 / 100, 1e-9);
    EXPECT_EQ(s[1].i(2), 7) << "the diagonals as other members";
    EXPECT_EQ((std::vector<int>{s[1].i(6), s[1].i(10), s[1].i(14), s[1].i(18), s[1].i(22)}),
              (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(s[1].i(26) + s[1].i(30), 2 + 3);
}

TEST_F(Joint, PanelSectorsAndEdgeGuards) {
    Nik z = ecke();
    const std::vector<Knotenstab> st = {{}, {1, 2}, {2, 1}};
    Feldordnung o;
    o.ih[1] = 1;
    o.ih[2] = 2;
    o.typ[1] = 1;
    o.typ[2] = 3;
    o.gruppen[1] = 1;
    // Member 2 at REL -1.9 pi lies in sector R and adds G2 + G6 + G4 to edge 1; at
    // -1.7 pi (sector U) only G6 / 2 + G2.
    const std::vector<std::array<double, 6>> g = {{}, {}, {0, 3, 0, 1, 0, 0}};
    EXPECT_NEAR(Stab4(0, 0, z, st, o, {0, 0, -1.9 * kPi4}, g), 4 / 0.28, 1e-9);
    EXPECT_NEAR(Stab4(0, 0, z, st, o, {0, 0, -1.7 * kPi4}, g), 3 / 0.28, 1e-9);
    // A secondary member along the main member's axis has no edge across it.
    o.typ[2] = 2;
    o.gruppen[2] = 1;
    const std::vector<std::array<double, 6>> quer = {{}, {}, {0, 0, 5, 0, 0, 0}};
    const double q = Stab4(0, 0, z, st, o, {0, 0, 0.0}, quer);
    EXPECT_TRUE(std::isfinite(q));
    EXPECT_LT(q, 1e-6);
}

TEST(Inttxt, DigitsOfSmallNumbers) {
    const struct {
        std::int16_t v;
        int l;
        const char* text;
    } faelle[] = {{7, 1, "7   "}, {42, 2, "42  "}, {125, 3, "125 "}, {9999, 4, "9999"}, {12345, 3, "*** "},
                  {-3, 1, "*   "}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.v);
        std::string t = "abcdefg";
        int l = 3;
        Inttxt(f.v, t, l);
        EXPECT_EQ(l, f.l);
        EXPECT_EQ(t, std::string(f.text) + "efg");
    }
}

TEST(Mwscal, ScalesAndThePlotWindow) {
    mask::metcom& m = mask::metcom_area();
    const mask::metcom alt = m;
    m.xmin = 0;
    m.xmax = 240;
    m.ymin = 0;
    m.ymax = 180;
    Mwscal(0, 200, 0, 100, 10, 110, 10, 110, 0);
    EXPECT_FLOAT_EQ(zeichenfenster().sx, 0.5f);
    EXPECT_FLOAT_EQ(zeichenfenster().sy, 0.5f);
    Mwscal(0, 200, 0, 100, 10, 110, 10, 110, 1);
    EXPECT_FLOAT_EQ(zeichenfenster().sy, 1.0f);
    Mwscal(0, 100, 0, 100, -50, 300, 0, 100, 1);
    EXPECT_FLOAT_EQ(zeichenfenster().px1, 0.0f);
    EXPECT_FLOAT_EQ(zeichenfenster().px2, 240.0f);
    EXPECT_FLOAT_EQ(zeichenfenster().sx, 2.4f);
    float px, py;
    Weltpunkt(50, 50, px, py);
    EXPECT_FLOAT_EQ(px, 120.0f);
    EXPECT_FLOAT_EQ(py, 50.0f);
    m = alt;
}

}  // namespace
}  // namespace orv::frame::testing
