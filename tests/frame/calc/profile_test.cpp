/*
 * Tests the plastic resistances of steel profiles, the profile library and the completion of frame
 * sections from it. A text table is the common reference: its parallel-flange rows are first
 * recomputed from their dimensions, then the installed library is compared with the table record
 * by record. The later tests fill the global areas PORTM and PORTM2, call Fqlesen or load_frame
 * and read the results back from the same areas. Because these areas outlive a single test,
 * FrameTree resets them before and after its body runs. Failure cases use a small library written
 * by the test, whole or cut short.
 */
#include "frame/calc/profile.h"
#include "frame/calc/frame_fixture.h"
#include "masklib/common/installed_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace orv::frame::testing {
namespace {

// A row of data/qwerte_n.txt, with the rounding unit of each tabulated value.
struct Row {
    // Dimensions are in mm, the slope in percent, A in cm2, moments of inertia in cm4 and moduli
    // in cm3. A slope of 0 marks parallel flanges, and the tests choose their tolerance by it.
    std::string group, name;
    double h, b, s, t, r1, r2, slope;
    double A, Iy, Iz, Wy, Wz, Wpl;
    double uA, uIy, uWpl;
};

// The unit is that of the last significant digit: "53.8" gives 0.1, "557" gives 1 and "8360" gives
// 10. Trailing zeros of a whole number count as rounding, so a value that happens to end in 0 is
// given the wider tolerance.
double unit_of(const std::string& v) {
    const auto dot = v.find('.');
    if (dot != std::string::npos) return std::pow(10.0, -static_cast<double>(v.size() - dot - 1));
    return std::pow(10.0, static_cast<double>(v.size() - v.find_last_not_of('0') - 1));
}

std::vector<Row> table() {
    std::ifstream in(ORV_SOURCE_DIR "/data/qwerte_n.txt");
    EXPECT_TRUE(in.good());
    std::vector<Row> rows;
    std::string group;
    for (std::string line; std::getline(in, line);) {
        // The test for an empty line has to come first, since the second one reads its first
        // character.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string v[14];
        // A GRUPPE line has fewer words than 14; the extractions that fail leave their strings
        // empty. In a profile row an empty string would make std::stod throw.
        for (std::string& x : v) f >> x;
        if (v[0] == "GRUPPE") {
            // The group name holds for the rows that follow, up to the next GRUPPE line.
            group = v[1];
            continue;
        }
        // The values are given by position, so their order must match the fields of Row: seven
        // dimensions, six section values, then the units of A, Iy and Wpl.
        Row r{group, v[0], std::stod(v[1]), std::stod(v[2]), std::stod(v[3]), std::stod(v[4]),
              std::stod(v[5]), std::stod(v[6]), std::stod(v[7]), std::stod(v[8]), std::stod(v[9]),
              std::stod(v[10]), std::stod(v[11]), std::stod(v[12]), std::stod(v[13]),
              unit_of(v[8]), unit_of(v[9]), unit_of(v[13])};
        rows.push_back(r);
    }
    return rows;
}

TEST(ProfileTable, ParallelFlangeAreasAndMomentsFollowFromTheDimensions) {
    const std::vector<Row> rows = table();
    // A table that could not be read comes back empty, and the loop below would then pass without
    // checking a single row.
    ASSERT_EQ(rows.size(), 113u);
    const double pi = std::acos(-1.0);
    for (const Row& r : rows) {
        if (r.slope != 0) continue;
        SCOPED_TRACE(r.name);
        // cm; the four root fillets are squares less quarter circles.
        const double h = r.h / 10, b = r.b / 10, s = r.s / 10, t = r.t / 10, q = r.r1 / 10;
        // For IPE 300: 2 * 15 * 1.07 + 27.86 * 0.71 + 0.8584 * 1.5^2 = 32.10 + 19.78 + 1.93 =
        // 53.81 cm2, which lies within 0.05 of the tabulated 53.8.
        const double A = 2 * b * t + (h - 2 * t) * s + (4 - pi) * q * q;
        const double af = (1 - pi / 4) * q * q;                     // one fillet
        const double yf = q * (10 - 3 * pi) / (12 - 3 * pi);        // its centroid from the flange
        // The parallel axis theorem is used twice: from the circle's diameter back to the
        // quarter's centroid, then from there out to the edge at the flange. Both moments must
        // refer to that edge before they can be subtracted.
        const double iq = pi * q * q * q * q / 16 - pi * q * q / 4 * std::pow(4 * q / (3 * pi), 2) +
                          pi * q * q / 4 * std::pow(q - 4 * q / (3 * pi), 2);  // quarter circle at the flange
        const double if0 = q * q * q * q / 3 - iq - af * yf * yf;   // fillet about its own centroid
        // The full rectangle less the two spaces beside the web, then the four fillets, each moved
        // from its own centroid to mid-height.
        const double Iy = (b * h * h * h - (b - s) * std::pow(h - 2 * t, 3)) / 12 +
                          4 * (if0 + af * std::pow(h / 2 - t - yf, 2));
        // A correctly rounded value is at most half a unit away from the exact one.
        EXPECT_NEAR(A, r.A, r.uA / 2);
        EXPECT_NEAR(Iy, r.Iy, r.uIy / 2);
    }
}

Profilwerte values(double h, double b, double s, double t, double r1, double r2, double slope,
                   double wy, double wz, double A = 0) {
    Profilwerte p;
    // Slots that get no value below have to read as 0, among them the second moments, which these
    // tests do not supply.
    p.fill(0.0f);
    // Everything in the array is in m, m2 and m3. The last argument may be left out where the
    // normal force is not looked at.
    p[1] = static_cast<float>(A);
    p[2] = static_cast<float>(2 * b * t);
    p[3] = static_cast<float>((h - t) * s);
    p[8] = static_cast<float>(wy);
    p[9] = static_cast<float>(wz);
    p[13] = static_cast<float>(b);
    p[14] = static_cast<float>(h);
    p[15] = static_cast<float>(s);
    p[16] = static_cast<float>(t);
    p[17] = static_cast<float>(r1);
    p[18] = static_cast<float>(r2);
    p[20] = static_cast<float>(slope);
    return p;
}

TEST(PlSchn, HandValues) {
    // The start values are no possible results, so an output that Pl_schn leaves alone shows up in
    // the comparisons.
    float n = -1, v = -1, m = -1;
    // IPE 300, fy 24 kN/cm2, resistance factor 1.1.
    const Profilwerte ipe = values(0.300, 0.150, 0.0071, 0.0107, 0.015, 0, 0, 557e-6, 80.5e-6, 53.8e-4);
    Pl_schn(1, ipe, 24.0f, 1.1f, 0, n, v, m);
    EXPECT_NEAR(n, 1173.818, 0.01);  // 24 * 53.8 / 1.1
    EXPECT_NEAR(v, 258.741, 0.01);   // 24 / sqrt 3 * (30 - 1.07) * 0.71 / 1.1
    EXPECT_NEAR(m, 137.096, 0.01);   // W = 628.36 cm3 from the seven area terms
    // Minor axis: the flanges' shear area; the plastic modulus capped at 1.25 Wel,z.
    Pl_schn(1, ipe, 24.0f, 1.1f, 90, n, v, m);
    EXPECT_NEAR(v, 404.357, 0.01);   // 24 / sqrt 3 * 2 * 15 * 1.07 / 1.1
    EXPECT_NEAR(m, 21.9545, 0.001);  // 24 * 1.25 * 80.5 / 1.1 / 100
    // Another orientation leaves the shear force as it was.
    v = -7;
    Pl_schn(1, ipe, 24.0f, 1.1f, 45, n, v, m);
    EXPECT_EQ(v, -7.0f);
    // Major axis capped at 1.25 Wel,y.
    Profilwerte low = ipe;
    // 1.25 * 400 = 500 cm3 is now below the 628.36 cm3 from the dimensions, so the cap decides: 24
    // * 500 / 1.1 / 100 = 109.09 kNm.
    low[8] = 4e-4f;
    Pl_schn(1, low, 24.0f, 1.1f, 0, n, v, m);
    EXPECT_NEAR(m, 109.0909, 0.001);

    // Flat flanges (k = 0) still count the toe radii: pi r2^2 / 2 at h/2 - t - 0.4244 r2.
    // W = 2 (0.2*0.02*0.19 + 1.5708e-4*0.175756 + 0.18*0.01*0.09) m3.
    const Profilwerte flat = values(0.4, 0.2, 0.01, 0.02, 0, 0.01, 0, 1, 1);
    // Elastic moduli of 1 m3 keep the 1.25 cap out of reach. With a yield stress of 1 kN/cm2 = 1e4
    // kN/m2, the modulus of 1.899215e-3 m3 appears directly as 18.99215 kNm.
    Pl_schn(1, flat, 1.0f, 1.0f, 0, n, v, m);
    EXPECT_NEAR(m, 18.99215, 2e-4);
    // Sloped flanges (k = 1): I 300 with 14 %, W = 762.01 cm3 worked in single precision.
    const Profilwerte sloped = values(0.300, 0.125, 0.0108, 0.0162, 0.0108, 0.0065, 14, 1, 1);
    Pl_schn(1, sloped, 1.0f, 1.0f, 0, n, v, m);
    EXPECT_NEAR(m, 7.6201, 2e-4);
}

TEST(Mirpos, CountsFromEitherEnd) {
    // Each case is direction, position, expected position. Direction 1 keeps the position,
    // direction 2 mirrors it to 126 - position, so 60 becomes 66.
    const int cases[][3] = {{1, 1, 1}, {1, 125, 125}, {1, 60, 60}, {2, 1, 125}, {2, 125, 1}, {2, 60, 66}};
    for (const auto& c : cases) EXPECT_EQ(Mirpos(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(NameMitBlank, InsertsABlankBeforeTheFirstDigit) {
    const std::pair<const char*, const char*> cases[] = {{"IPE300", "IPE 300"}, {"HEB1000", "HEB 1000"},
                                                         {"I80", "I 80"},       {"RUNDROHR", "RUNDROHR"},
                                                         {"9X", " 9X"},         {"ABCDEFGHIJKLMNO1", "ABCDEFGHIJKLMNO "}};
    // The result keeps its 16 characters: in the last case the inserted blank pushes the digit out
    // of the name. A name without a digit stays as it is.
    for (const auto& [in, out] : cases) EXPECT_EQ(Name_mit_blank(Chars<16>(in)), Chars<16>(out)) << in;
}

class FrameTree : public mask::testing::InstalledTree {
protected:
    void SetUp() override {
        InstalledTree::SetUp();
        reset_portm();
    }
    void TearDown() override {
        // The hook and the areas are process-wide and would carry over into the next test, so both
        // are put back before the base class tears down.
        set_stop_hook({});
        reset_portm();
        InstalledTree::TearDown();
    }
};

// Every profile of the installed library holds its table row, and its plastic modulus
// about the major axis meets the tabulated Wpl,y: within the table's rounding for the
// parallel flanges, whose first moment the seven terms give exactly, and within 0.5 %
// for the sloped flanges of the I group, whose flange the terms take as a straight
// slope with shortened centroid constants.
TEST_F(FrameTree, TheInstalledLibraryHoldsTheTableAndMeetsItsPlasticModuli) {
    const std::vector<Row> rows = table();
    ASSERT_TRUE(io::open(40, "qwerte_n.bib", {io::Status::Old, io::Form::Unformatted, io::Access::Direct, 128}).ok());
    QwVerzeichnis v;
    ASSERT_TRUE(Lese(40, v).ok());
    ASSERT_EQ(v.anzahl, 5);
    // Runs on across the groups, which ties the library to the order of the table rows.
    std::size_t next = 0;
    for (int g = 1; g <= v.anzahl; ++g) {
        // Record start[g] is the group's header; its zahl[g] profiles follow directly behind it.
        for (int rec = v.start[g] + 1; rec <= v.start[g] + v.zahl[g]; ++rec, ++next) {
            ASSERT_LT(next, rows.size());
            const Row& r = rows[next];
            SCOPED_TRACE(r.name);
            EXPECT_EQ(v.name[g], Chars<10>(r.group));
            Chars<16> name;
            Profilwerte p;
            ASSERT_TRUE(Lese_profil(rec, 40, name, p).ok());
            EXPECT_EQ(name, Chars<16>(r.name));
            EXPECT_FLOAT_EQ(p[1], static_cast<float>(r.A / 1e4));
            EXPECT_FLOAT_EQ(p[5], static_cast<float>(r.Iy / 1e8));
            EXPECT_FLOAT_EQ(p[6], static_cast<float>(r.Iz / 1e8));
            EXPECT_FLOAT_EQ(p[8], static_cast<float>(r.Wy / 1e6));
            EXPECT_FLOAT_EQ(p[9], static_cast<float>(r.Wz / 1e6));
            EXPECT_FLOAT_EQ(p[14], static_cast<float>(r.h / 1000));
            EXPECT_FLOAT_EQ(p[18], static_cast<float>(r.r2 / 1000));
            EXPECT_FLOAT_EQ(p[20], static_cast<float>(r.slope));
            EXPECT_EQ(p[4], 0.0f);
            int form = 0;
            ASSERT_TRUE(Gruppen_attribut(rec, 40, 3, v, form).ok());
            EXPECT_EQ(form, 1);
            float n, vp, m;
            Pl_schn(form, p, 1.0f, 1.0f, 0, n, vp, m);
            // With unit yield stress and factor, m in kNm divided by 1e4 kN/m2 is the modulus in
            // m3: 6.2836 kNm stands for 628.36 cm3.
            const double w = m / 1e4 * 1e6;  // cm3
            // For parallel flanges a tabulated 628 with unit 1 allows 0.5 + 0.063 cm3.
            const double tol = r.slope == 0 ? r.uWpl / 2 + 1e-4 * r.Wpl : 0.005 * r.Wpl;
            EXPECT_NEAR(w, r.Wpl, tol);
        }
    }
    // The loop alone would not notice table rows left over after the last library record.
    EXPECT_EQ(next, rows.size());
    int attr = -1;
    ASSERT_TRUE(Gruppen_attribut(v.start[1], 40, 3, v, attr).ok());  // a header is no profile
    EXPECT_EQ(attr, 0);
}

// Sections of the portal frame's kinds for Fqlesen.
void sections(const std::vector<std::pair<const char*, const char*>>& typ_name, int lage = 0) {
    PORTM& g = portm();
    PORTM2& l = portm2();
    g.gv[10] = static_cast<int>(typ_name.size());
    g.gr[8] = 1.1f;
    g.gr[17] = 24.0f;
    for (int k = 1; k <= g.gv[10]; ++k) {
        // The areas count from 1, the vector from 0.
        l.qtyp[k] = typ_name[static_cast<std::size_t>(k - 1)].first;
        l.qname[k] = typ_name[static_cast<std::size_t>(k - 1)].second;
        l.qlage[k] = static_cast<std::int16_t>(lage);
        // -1 marks a value as untouched, which is how the tests tell a section that Fqlesen
        // completed from one it passed over.
        for (int j = 1; j <= 5; ++j) l.qw(j, k) = -1.0f;
        for (int j = 1; j <= 3; ++j) l.qmass(j, k) = -1.0f;
        l.qiz[k] = -1.0f;
    }
}

TEST_F(FrameTree, FqlesenCompletesTheSectionsFromTheLibrary) {
    // In turn: a name with a blank, the same without, a section of type A, a name the library does
    // not hold, a type other than P or A, and a profile of the third group.
    sections({{"P", "IPE 300"}, {"P", "IPE300"}, {"A", "EIGEN"}, {"P", "IPE301"}, {"X", "IPE300"}, {"P", "HEB200"}});
    ASSERT_EQ(Fqlesen(), 0);
    const PORTM2& l = portm2();
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        // The name is stored back in the spelling of the library, so the blank of section 1 is
        // gone.
        EXPECT_EQ(l.qname[k], Chars<16>("IPE300"));
        EXPECT_EQ(l.qgruppe[k], 1);
        EXPECT_NEAR(l.qw(1, k), 8356.0f, 0.01f);
        EXPECT_NEAR(l.qw(2, k), 53.8f, 1e-4f);
        // The resistances equal the hand values of IPE 300, since sections() sets the same yield
        // stress and factor.
        EXPECT_NEAR(l.qw(3, k), 1173.818f, 0.01f);
        EXPECT_NEAR(l.qw(4, k), 258.741f, 0.01f);
        EXPECT_NEAR(l.qw(5, k), 137.096f, 0.01f);
        EXPECT_NEAR(l.qiz[k], 604.0f, 1e-3f);
        EXPECT_NEAR(l.qmass(1, k), 30.0f, 1e-5f);
        EXPECT_NEAR(l.qmass(2, k), 0.71f, 1e-6f);
        EXPECT_NEAR(l.qmass(3, k), 1.07f, 1e-6f);
    }
    // Type A receives these fixed dimensions, while its section values stay untouched.
    EXPECT_EQ(l.qmass(1, 3), 30.0f);
    EXPECT_EQ(l.qmass(2, 3), 1.8f);
    EXPECT_EQ(l.qmass(3, 3), 1.62f);
    EXPECT_EQ(l.qw(1, 3), -1.0f);
    for (int k : {4, 5}) {
        EXPECT_EQ(l.qw(2, k), -1.0f) << k;
        EXPECT_EQ(l.qmass(1, k), -1.0f) << k;
    }
    EXPECT_EQ(l.qgruppe[6], 3);
    EXPECT_NEAR(l.qw(2, 6), 78.1f, 1e-4f);
    EXPECT_TRUE(io::is_open(kBibEinheit));

    // Turned by 90 degrees the two moments change places.
    sections({{"P", "IPE270"}}, 90);
    ASSERT_EQ(Fqlesen(), 0);
    // qw(1) takes the moment for the given orientation and qiz the other one.
    EXPECT_NEAR(portm2().qw(1, 1), 420.0f, 1e-3f);
    EXPECT_NEAR(portm2().qiz[1], 5790.0f, 0.01f);
    // The unknown name and the unknown type above went through without a message, too.
    EXPECT_TRUE(messages_.empty());
}

using ProfileLibrary = FrameTest;

Profilwerte area_only() {
    Profilwerte p;
    p.fill(0.0f);
    p[1] = 53.8e-4f;
    return p;
}

TEST_F(ProfileLibrary, ABlankInTheLibraryNameIsNeededInTheSectionName) {
    write_small_library(5, area_only());
    // A section name is matched as written or with its blank removed. "HEB 200" therefore finds
    // HEB200, but "HEA200" does not find HEA 200, as no blank is ever put in.
    sections({{"P", "HEA200"}, {"P", "HEA 200"}, {"P", "HEB 200"}, {"P", "HEB200"}});
    ASSERT_EQ(Fqlesen(), 0);
    const PORTM2& l = portm2();
    EXPECT_EQ(l.qw(2, 1), -1.0f);  // no match
    EXPECT_EQ(l.qname[2], Chars<16>("HEA 200"));
    EXPECT_NEAR(l.qw(2, 2), 53.8f, 1e-4f);
    EXPECT_EQ(l.qname[3], Chars<16>("HEB200"));
    EXPECT_NEAR(l.qw(2, 3), 53.8f, 1e-4f);
    EXPECT_NEAR(l.qw(2, 4), 53.8f, 1e-4f);
}

TEST_F(ProfileLibrary, AMissingLibraryChangesNothing) {
    sections({{"P", "IPE300"}, {"A", "EIGEN"}});
    // The whole area is compared, so even the fixed dimensions of a type A section must not be set
    // when there is no library.
    const auto before = std::make_unique<PORTM2>(portm2());
    ASSERT_EQ(Fqlesen(), 0);
    EXPECT_TRUE(portm2() == *before);
    EXPECT_FALSE(io::is_open(kBibEinheit));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ProfileLibrary, AnUnreadableLibraryStopsTheRun) {
    // Five records make the library complete; each of these lengths breaks off earlier and has to
    // end in the same stop.
    for (int records : {1, 2, 4}) {
        SCOPED_TRACE(records);
        write_small_library(records, area_only());
        sections({{"P", "HEB200"}});
        // The rounds share one fixture, so what the previous round reported must go first.
        messages_.clear();
        exit_codes_.clear();
        EXPECT_EQ(Fqlesen(), 1);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("qwerte_n.bib"), std::string::npos) << messages_[0];
        EXPECT_EQ(exit_codes_, std::vector<int>{kStopExitCode});
        io::close_all();
    }
}

// An old record (below 230) takes the defaults and the library's values; record 12,
// read after them, keeps the record's own dimension values.
TEST_F(FrameTree, Version229TakesTheLibraryValues) {
    portal_frame();
    // The values set here differ from the defaults, so the checks after loading can tell a default
    // from a value kept from the record.
    portm().gr[8] = 1.5f;
    portm().gr[17] = 20.0f;
    portm().gr[18] = 0.5f;
    portm().gv[73] = 0;
    portm().gv[109] = 4;
    portm2().qname[2] = "IPE 270";
    save_older("OLD", 229);
    ASSERT_EQ(load_frame("OLD"), kPortmGelesen);
    const PORTM& g = portm();
    const PORTM2& l = portm2();
    EXPECT_EQ(g.gr[8], 1.1f);
    EXPECT_EQ(g.gr[17], 24.0f);
    EXPECT_EQ(g.gr[18], 0.95f);
    EXPECT_EQ(g.gv[109], 0);
    EXPECT_EQ(g.gv[38], 401);
    EXPECT_EQ(l.qname[2], Chars<16>("IPE270"));
    EXPECT_NEAR(l.qw(3, 1), 1173.818f, 0.01f);
    EXPECT_NEAR(l.qw(5, 1), 137.096f, 0.01f);
    EXPECT_NEAR(l.qw(1, 2), 5790.0f, 0.01f);
    EXPECT_EQ(l.qmass(1, 2), 27.0f);  // as record 12 holds it
    // The default yield stress reaches the material as well.
    EXPECT_EQ(l.mfy[1], 24.0f);

    // Without the library the sections stay as read.
    reset_portm();
    // The defaults do not depend on the library: the factor still becomes 1.1, while the name
    // keeps its blank and the normal force its stored 1173.8 instead of the computed 1173.818.
    std::filesystem::remove(m4k() / "qwerte_n.bib");
    ASSERT_EQ(load_frame("OLD"), kPortmGelesen);
    EXPECT_EQ(portm().gr[8], 1.1f);
    EXPECT_EQ(portm2().qname[2], Chars<16>("IPE 270"));
    EXPECT_EQ(portm2().qw(3, 1), 1173.8f);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

}  // namespace
}  // namespace orv::frame::testing

namespace orv::frame::testing {
namespace {

// The library stop in the middle of reading an old record: nothing is stored.
TEST_F(ProfileLibrary, AnUnreadableLibraryLeavesTheOldRecordUnread) {
    portal_frame();
    save_older("OLD", 229);
    write_small_library(2, area_only());
    portal_frame();
    // Both areas are copied right before loading, so that nothing of the record may be left in
    // them after the stop.
    const PORTM g = portm();
    const auto l = std::make_unique<PORTM2>(portm2());
    EXPECT_EQ(load_frame("OLD"), kPortmBibliothek);
    EXPECT_TRUE(portm() == g);
    EXPECT_TRUE(portm2() == *l);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("qwerte_n.bib"), std::string::npos) << messages_[0];
    EXPECT_EQ(exit_codes_, std::vector<int>{kStopExitCode});
}

}  // namespace
}  // namespace orv::frame::testing
