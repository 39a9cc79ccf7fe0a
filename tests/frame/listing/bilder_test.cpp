// The frame pictures of the listing: angles, the world window from the extents, the
// axes' ticks, the support orientation, golden metafiles of the system, load and
// hinge pictures with their references, and the frame without extent.
#include "frame/listing/bilder.h"
#include "frame/listing/listing_fixture.h"

#include "frame/calc/niknot.h"
#include "masklib/screen/screen.h"
#include "masklib/services/metafile.h"

#include <cstring>
#include <regex>

namespace orv::frame::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

class Bilder : public Listing {
protected:
    void SetUp() override {
        Listing::SetUp();
        if (HasFatalFailure()) return;
        // The installed tree's screen (data/orvalis.ini): 800 x 600 on the 80 x 25 grid;
        // the colour slots as a program finds them before its window is set up.
        mask::maske_area() = mask::maske{};
        mask::ORV_MQW& q = mask::orv_mqw();
        q.xpixels = 800;
        q.ypixels = 600;
        q.cell_width = 10;
        q.cell_height = 24;
    }
    // The portal with its extents, node and member numbers, loads of both cases
    // and a support displacement, and every picture switched on.
    void bildportal() {
        portal_frame();
        PORTM& g = portm();
        g.gr[42] = 0;
        g.gr[43] = -4;
        g.gr[45] = 6;
        g.gr[46] = 0;
        g.gr[48] = 10;
        g.gr[6] = 1;
        g.gv[7] = 3;
        g.gv[35] = 0;
        g.gv[50] = g.gv[51] = 1;
        g.gv[59] = 1;
        g.gv[60] = 3;
        g.gv[61] = 4;
        g.gv[118] = g.gv[37];
        g.gv[119] = g.gv[42];
        g.t5 = "m  ";
        portm2().klrich[1] = "XK";
        for (int k = 1; k <= 2; ++k) {
            const std::int32_t eins = 1;
            std::memcpy(&portm2().lff3[k], &eins, 4);
        }
    }
    // Every file of the plan folder but the listing, name and contents.
    std::string bilder() {
        std::string s;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(plan()))
            if (e.path().filename().string().rfind("dat0003.1", 0) == 0) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) s += "== " + f.filename().string() + "\n" + read(f);
        return s;
    }
    static int count(const std::string& s, const std::string& what) {
        int n = 0;
        for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
        return n;
    }
};

TEST_F(Bilder, ClockwiseAngle) {
    const struct {
        double dx, dy, winkel;
    } faelle[] = {{0.0005, 3, -kPi / 2}, {0, -2, kPi / 2}, {-1, 0, kPi}, {1, -1, kPi / 4},
                  {1, 1, -kPi / 4},      {-1, 1, 5 * kPi / 4}, {-1, -1, 3 * kPi / 4}};
    for (const auto& f : faelle) EXPECT_NEAR(Uhrzeigerwinkel(f.dx, f.dy), f.winkel, 1e-12) << f.dx << " " << f.dy;
}

TEST_F(Bilder, WorldWindowFromTheExtents) {
    PORTM& g = portm();
    Winini(0, 0, 0, 0, 3);
    // 10 wide, 0 high: the height becomes a tenth of the width.
    g.gr[42] = 2;
    g.gr[45] = 12;
    g.gr[43] = g.gr[46] = 5;
    g.gv[58] = 0;
    int kanal = 29;
    Fokno("fens.mta", 8, kanal);
    EXPECT_EQ(kanal, 29);
    EXPECT_NEAR(g.gr[31], 13, 1e-5);
    EXPECT_NEAR(g.gr[32], 4, 1e-5);
    EXPECT_NEAR(g.gr[33], 1.5, 1e-5);
    EXPECT_NEAR(g.gr[34], 2.5, 1e-5);
    EXPECT_EQ(g.gr[35], 2);
    EXPECT_EQ(g.gr[36], 5);
    // A point lands on the page at equal scales.
    const Zeichenfenster& f = zeichenfenster();
    EXPECT_FLOAT_EQ(f.sx, f.sy);

    // The dimension-chain extents: from min(R42, 0) to R37.
    g.gv[13] = 1;
    g.gr[37] = 20;
    Fokno("fens.mta", 8, kanal);
    EXPECT_NEAR(g.gr[40], 20, 1e-5);
    EXPECT_EQ(g.gr[35], 0);
    g.gv[13] = 0;

    // A single node has no extent.
    g.gr[42] = g.gr[45] = 3;
    kanal = 29;
    Fokno("fens.mta", 8, kanal);
    EXPECT_EQ(kanal, -1);
}

TEST_F(Bilder, SupportOrientation) {
    bildportal();
    float a = 1;
    // Node 2 is where a column and the beam meet.
    Fotoc(2, 1, a);
    EXPECT_EQ(a, 0);
    // Node 1 at the left column's foot, the column going up: kind 1 turns by -beta.
    Fotoc(1, 1, a);
    EXPECT_NEAR(a, kPi / 2, 1e-6);
    Fotoc(1, 2, a);
    EXPECT_EQ(a, 0);
    Fotoc(1, 4, a);
    EXPECT_EQ(a, 0);
}

TEST_F(Bilder, GoldenPicturesOfTheInputListingAndTheirReferences) {
    bildportal();
    PORTM& g = portm();
    g.gv[105] = g.gv[106] = g.gv[107] = 1;
    const std::string je_lastfall = input_listing();
    golden("pictures_input", je_lastfall);
    golden("pictures_input_files", bilder());
    EXPECT_EQ(count(je_lastfall, "1 24 79 1 23 80"), 3);
    EXPECT_NE(je_lastfall.find("L A S T F A L L                   1 "), std::string::npos);
    for (const char* kein : {"nan", "NaN", "Inf"}) EXPECT_EQ(bilder().find(kein), std::string::npos) << kein;

    for (const auto& e : fs::directory_iterator(plan())) fs::remove(e.path());
    bildportal();
    g.gv[105] = 0;
    g.gv[107] = 1;
    g.gv[92] = 1;
    const std::string alle = input_listing();
    golden("pictures_all_cases", alle + bilder());
    EXPECT_EQ(count(alle, "1 24 79 1 23 80"), 1);
}

TEST_F(Bilder, GoldenHingePicture) {
    bildportal();
    // Both ends of the beam, the foot of the right column.
    portl3_lauf().gelenke = {{2, 3}, {3, 2}};
    const std::string liste = this->liste([] {
        Winini(0, 0, 0, 0, 3);
        Bilddatei bild;
        int st = -1;
        Portmz4(st, bild);
        ASSERT_EQ(st, 0);
        Portmz5(st, bild);
        EXPECT_EQ(st, 0);
    });
    const std::string datei = bilder();
    golden("picture_hinges", liste + datei);

    EXPECT_NE(liste.find("80 6 8 28 0"), std::string::npos);
    EXPECT_NE(datei.find("FLIESSGELENKE"), std::string::npos);
    // Mark 3 gives two boxes, mark 2 one: twelve more draws than without marks.
    for (const auto& e : fs::directory_iterator(plan())) fs::remove(e.path());
    portl3_lauf().gelenke.clear();
    this->liste([] {
        Winini(0, 0, 0, 0, 3);
        Bilddatei bild;
        int st = -1;
        Portmz4(st, bild);
        EXPECT_EQ(st, 0);
    });
    const std::string ohne = bilder();
    EXPECT_NE(ohne.find("FLIESSGELENKE"), std::string::npos);
    EXPECT_EQ(count(datei, "\n 5\n") - count(ohne, "\n 5\n"), 12);
}

TEST_F(Bilder, AxesTicksOfAFrame25By8) {
    bildportal();
    PORTM& g = portm();
    // The second node row as an additional row: coordinate axes.
    g.gv[34] = 1;
    g.gv[35] = 1;
    g.gr[42] = 0;
    g.gr[45] = 25;
    g.gr[43] = -8;
    g.gr[46] = 0;
    g.gv[105] = 1;
    input_listing();
    const std::string datei = bilder();
    // x ticks at 0, 4, ... 24 and z ticks at 0, 4, 8 from the smallest z, -8
    // ("(f5.1)" with GV7 = 3).
    for (const char* wert : {"  0.0", "  4.0", " 24.0", " -8.0", " -4.0"})
        EXPECT_NE(datei.find(wert), std::string::npos) << wert;
    EXPECT_EQ(datei.find(" 28.0"), std::string::npos);
    std::regex zahl("\n 8\n 5\n[ 0-9.-]{5}\n");
    const auto n = std::distance(std::sregex_iterator(datei.begin(), datei.end(), zahl), std::sregex_iterator());
    EXPECT_EQ(n, 7 + 3);
    EXPECT_NE(datei.find("(m )"), std::string::npos);
}

TEST_F(Bilder, FrameWithoutExtentTakesNoFileAndWritesNoReference) {
    bildportal();
    PORTM& g = portm();
    g.gr[42] = g.gr[45] = 0;
    g.gr[43] = g.gr[46] = 0;
    g.gv[105] = g.gv[107] = 1;
    const std::string liste = input_listing();
    EXPECT_EQ(bilder(), "");
    EXPECT_EQ(liste.find("1 24 79"), std::string::npos);
    Bilddatei bild;
    int st = 0;
    Portmz4(st, bild);
    EXPECT_EQ(st, kKeinBild);
    EXPECT_EQ(bild.name, "");
}

TEST_F(Bilder, MemberLoadsWithoutAScaleAreLeftOut) {
    bildportal();
    portm().gr[48] = 0;
    portm().gv[107] = 1;
    input_listing();
    const std::string datei = bilder();
    ASSERT_NE(datei, "");
    for (const char* kein : {"nan", "NaN", "Inf", "inf"}) EXPECT_EQ(datei.find(kein), std::string::npos) << kein;
}

}  // namespace
}  // namespace orv::frame::testing
