// The input listing on a fresh installed tree with its fund_aus.msk: golden listings of
// footing records written by Fund_s with bindings saved by Lwsave to the transfer data
// of position 12, the value fields and their markers and totals, the picture records,
// and every format line of the listing masks with the columns it writes.
#include "footing/input/listing.h"

#include "footing/input/drawing.h"
#include "footing/input/fundih.h"
#include "masklib/common/installed_tree.h"

#include "masklib/screen/masks.h"
#include "masklib/services/listing.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/metafile.h"
#include "outside/xferbank.h"
#include "platform/io/format.h"

#include <cstdlib>
#include <sstream>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;
namespace xb = orv::xferbank;

// The unit the listing goes through. Fundi is not passed this number, so dat0003.003 must already
// be open on it when Fundi runs, and it is closed before the file is read back.
constexpr int kListe = 10;

// The tests share global areas (fundih, fdmlst, grfgeo, metcom) and one load-transfer table. A
// test changes the areas directly and then calls liste, so its settings must stand before that
// call, and a loop over cases has to put back what it changed.
class Liste : public mask::testing::InstalledTree {
protected:
    void SetUp() override {
        InstalledTree::SetUp();
        if (HasFatalFailure()) return;
        start_with_new_position_3();
        // The areas are global and may still hold values of the test before. They are cleared
        // first, Fdmtini runs on the cleared areas, and the geometry and load values below come
        // last so that they are the ones that stand.
        metcom_area() = metcom{};
        fundih() = FUNDIH{};
        fdmlst() = FDMLST{};
        grfgeo() = GRFGEO{};
        Fdmtini();
        // A footing of 2.0 x 2.4 x 0.6 m under a column of 0.4 x 0.3 m, load case 1 only,
        // no drawing pages.
        float* R = &grfgeo().RFDM[1];
        // Pairs of index and length in metres. The keys count from 1 as in RFDM, but R already
        // points at element 1, hence R[k - 1]: key 10 lands in RFDM[10]. Entries 4 and 6 are half
        // of entries 1 and 2 (1.0 of 2.0, 1.2 of 2.4).
        const std::pair<int, float> g[] = {{1, 2.0f}, {2, 2.4f}, {3, 0.6f}, {4, 1.0f}, {5, 0.4f},
                                           {6, 1.2f}, {7, 0.3f}, {10, 0.6f}, {11, 0.6f}};
        for (auto [k, v] : g) R[k - 1] = v;
        // With these three words at 0 the listing has no picture records, which the centric test
        // checks. The picture test sets word 66 to 1 again to get the side view.
        for (int k = 65; k <= 67; ++k) w()[k] = 0;
        fdmlst().BV[116] = 10.0f;
        fdmlst().BV[115] = 8.5f;
        fdmlst().BV[114] = 1.2f;
        fdmlst().BV[113] = 19.0f;
        fdmlst().BV[38] = 1.2f;
        // Row 11 is the line of the load case itself; rows 1 to 10 of the same tables are its
        // detail rows.
        name(11, 1, "Stuetze B3");
        // Position 12 publishes support A1 with loads G and Q: N of G 100 kN, of Q 50 kN,
        // no M.
        xb::TransferData d;
        d.supports = {"A1"};
        d.loads = {"G", "Q"};
        d.components = {{"N", 1}, {"M", 2}};
        // The key is support, load, component, each counted from 1, so {1, 2, 1} is support A1,
        // load Q, component N. The totals expected further down are built from these 100 and 50
        // kN.
        d.reactions[{1, 1, 1}] = 100.0;
        d.reactions[{1, 2, 1}] = 50.0;
        ASSERT_EQ(xb::write_transfer_data("C:\\ORVALIS\\W1\\D1\\dat0012.017", d), 0);
        // The sizes are 5 load cases, 11 rows and 7 value columns, in the order in which lw_record
        // takes its indices.
        Lwinit(1, 5, 11, 7);
    }
    // GoogleTest calls TearDown even after a failed SetUp, so this can be reached without the
    // Lwinit above. The table and metcom are global and would otherwise carry over into the next
    // test.
    void TearDown() override {
        Lwfree();
        metcom_area() = metcom{};
        InstalledTree::TearDown();
    }
    // An empty load-transfer table: the bindings of a run before are gone.
    void neu_binden() {
        Lwfree();
        // liste saves the bindings, so freeing the table in memory is not enough: the file has to
        // go before Lwinit sets the table up again. Removing a file that does not exist only
        // returns false, so the first call needs no check.
        fs::remove(plan() / "dat0003.016");
        Lwinit(1, 5, 11, 7);
    }
    static Array1<std::int32_t, 100>& w() { return fundih().IFDM1; }
    static Array1<float, 59>& R() { return grfgeo().RFDM; }
    static void name(int i, int j, std::string_view n) {
        // A name is 25 characters, filled with blanks and without a terminator. The fill wipes the
        // rest of a longer name from before; the copy checks no length, so n may have at most 25
        // characters.
        std::array<char, 25>& a = fdmlst().namen(i, j);
        a.fill(' ');
        std::copy(n.begin(), n.end(), a.begin());
    }
    // A transferred load of position 12 (support 1, load, component 1) or an entered value.
    static void binde(int j, int i, int k, int kind, int load = 1, double value = 0.0) {
        xb::BindRecord* r = lw_record(j, i, k);
        ASSERT_NE(r, nullptr);
        // A positive kind is a transferred load and gives the number in its marker (12 shows V12),
        // a negative kind is an entered value taken from set_value, and 0 means not bound.
        r->set_kind(kind);
        r->set_factor(1.0);
        r->set_value(value);
        r->set_support(1);
        r->set_load(load);
        r->set_component(kind > 0 ? 1 : 0);
        // Only a transferred load needs a source file. A case that wants another source must set
        // its reference after binde, because this call would overwrite it.
        if (kind > 0) set_lw_reference(j, i, k, "dat0012");
    }

    // The position's record and bindings, then the listing as the main program's
    // listing step writes it; its lines.
    std::string liste(int* status = nullptr) {
        int istat = 0;
        // Fundi takes the footing from the record in arb1, not from the areas, so the record is
        // written and closed and the bindings are saved before the listing starts. Values changed
        // after this point would not reach the listing through the record.
        Openan(12, istat, 4, "arb1", kUnknown, kUnformatted, kSequential, 0, 4);
        EXPECT_EQ(Fund_s(12), 0);
        io::close(12);
        Lwsave(1);
        int r = 0;
        Zeilzn(12, 1, r, 1, " ");
        Openan(kListe, istat, 11, "dat0003.003", kUnknown, kFormatted, kSequential, 0, 2);
        // Starts at -1 so that a run in which Fundi sets no status fails the check for 0.
        int st = -1;
        Fundi(0, st);
        if (status) *status = st;
        else EXPECT_EQ(st, 0);
        Zeilzn(2, 0, r, 1, " ");
        // The unit is closed first so that the lines written have reached the file when it is
        // read.
        io::close(kListe);
        return read(plan() / "dat0003.003");
    }
    static std::vector<std::string> zeilen(const std::string& text) {
        // Empty lines inside the text stay as empty entries, which the sequence test relies on
        // when it counts lines. A line break at the very end adds no further entry.
        std::vector<std::string> z;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) z.push_back(l);
        return z;
    }
    // The line that begins with the text after its first column.
    static std::string zeile(const std::string& text, std::string_view anfang) {
        // The comparison starts at index 1, past the first column, and the first matching line
        // wins. No match gives an empty string, which the callers read as not listed.
        for (const std::string& l : zeilen(text))
            if (l.size() > anfang.size() && l.compare(1, anfang.size(), anfang) == 0) return l;
        return {};
    }
    void golden(const std::string& name, const std::string& got) {
        const fs::path f = fs::path(ORV_SOURCE_DIR) / "tests/footing/input/data/listing" / (name + ".golden");
        // With ORV_WRITE_GOLDEN set, the reference is rewritten from this run, so the comparison
        // below then only confirms the write. The stream is a temporary that closes at the end of
        // its statement, before read opens the file; binary mode keeps the bytes as they are.
        if (std::getenv("ORV_WRITE_GOLDEN")) {
            fs::create_directories(f.parent_path());
            std::ofstream(f, std::ios::binary) << got;
        }
        EXPECT_EQ(got, read(f)) << name;
    }
};

TEST_F(Liste, CentricOneLoadCaseInTheRecordSequence) {
    fdmlst().N(11, 1) = 500.0f;
    const std::string got = liste();
    golden("centric", got);
    // After the load heading: 13/1, the heading line of mask 29, 14/1, the load-case
    // line, an empty line, 15/1, the transfer listing (nothing bound), an empty line, 15/0.
    std::vector<std::string> z = zeilen(got);
    std::size_t i = 0;
    while (i < z.size() && z[i].rfind("\\  30   0", 0) != 0) ++i;  // position header
    while (i < z.size() && z[i].find("BELASTUNG") == std::string::npos) ++i;
    ASSERT_LT(i + 12, z.size());
    // An empty entry means the line is not compared here. Entries 6 and 8 are z[i + 7] and z[i +
    // 9], whose text is checked below; entries 1 and 2 are covered by the golden file alone. An
    // entry of one blank is compared like the others.
    const std::vector<std::string> folge = {"\\  13   0   1 ", "", "", " ", "\\  14   0   1 ", "\\  13   1   1 ", "",
                                            "\\  14   1   1 ", "", " ", "\\  15   1   1 ", " ", "\\  15   0   1 "};
    for (std::size_t k = 0; k < folge.size(); ++k)
        if (!folge[k].empty()) {
            EXPECT_EQ(z[i + 1 + k], folge[k]) << k;
        }
    EXPECT_EQ(z[i + 7].substr(0, 30), " Lastfall 1 (Gesamtlasten): St") << z[i + 8];
    // N is right-aligned in columns 23 to 30, so the first 30 characters end with the last digit
    // of 500.0.
    EXPECT_EQ(z[i + 9].substr(0, 30), " Lastfall gesamt         500.0");
    EXPECT_EQ(got.find("Lastfall 5"), std::string::npos);
    EXPECT_EQ(got.find("\\  25"), std::string::npos) << "no pictures";
}

TEST_F(Liste, ValueFieldsShowMarkersAndTotals) {
    struct Fall {
        const char* was;
        std::function<void()> setzen;
        std::string zeile;  // the start of the line after its first column
        int spalte;         // a column of the field and what it holds there
        std::string feld;
    };
    // The field column counts from 1 and includes the first column that zeile skips. In these
    // cases it is 23, the start of the eight-character N field.
    const std::vector<Fall> faelle = {
        {"transfer 12 on the load-case line",
         [] {
             fdmlst().N(11, 1) = 500.0f;
             binde(1, 11, 1, 12);
         },
         "Lastfall gesamt", 23, "     V12"},
        {"detail rows with transferred loads",
         [] {
             // Word 24 + k switches the detail rows of load case k on and word 5 + k holds their
             // number, so words 25 and 6 belong to load case 1.
             w()[25] = 1;
             w()[6] = 2;
             // The total is the line's own 300 plus the transferred loads of its rows: 300 + 100
             // (G) + 50 (Q) = 450.
             fdmlst().N(11, 1) = 300.0f;
             binde(1, 1, 1, 1, 1);
             binde(1, 2, 1, 2, 2);
         },
         "Lastfall gesamt", 23, "   450.0"},
        {"detail rows in MN",
         [] {
             // Word 41 = 2 lists forces in MN. The stored values stay in kN, so the same 450 shows
             // as 0.45.
             w()[41] = 2;
             w()[25] = 1;
             w()[6] = 2;
             fdmlst().N(11, 1) = 300.0f;
             binde(1, 1, 1, 1, 1);
             binde(1, 2, 1, 2, 2);
         },
         "Lastfall gesamt", 23, "    0.45"},
        {"a value not available",
         [] {
             w()[25] = 1;
             w()[6] = 2;
             fdmlst().N(11, 1) = 300.0f;
             binde(1, 1, 1, 1, 1);
             binde(1, 2, 1, 2, 1);
             // Follows binde, which has just set the reference to position 12. One missing value
             // is enough: the line keeps its own 300 with a star and does not add the 100 that row
             // 1 could supply.
             set_lw_reference(1, 2, 1, "dat0014");  // a position without transfer data
         },
         "Lastfall gesamt", 23, "   300.*"},
        {"no detail lines, the total all the same",
         [] {
             w()[44] = 0;
             w()[25] = 1;
             w()[6] = 1;
             // The 300 stored in the bound row is not counted, since its binding stands for it:
             // 300 of the line + 100 of G = 400. Word 44 = 0 hides the detail lines but leaves the
             // total unchanged.
             fdmlst().N(1, 1) = 300.0f;
             fdmlst().N(11, 1) = 300.0f;
             binde(1, 1, 1, 1, 1);
         },
         "Lastfall gesamt", 23, "   400.0"},
        {"the marker of a detail row",
         [] {
             w()[25] = 1;
             w()[6] = 1;
             name(1, 1, "Decke");
             binde(1, 1, 1, 1, 1);
         },
         "Decke", 23, "      V1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The case before has saved its bindings, so table and file are emptied before this case
        // sets its own.
        neu_binden();
        const Array1<std::int32_t, 100> vorher = w();
        const FDMLST lasten = fdmlst();
        f.setzen();
        // Runs after the settings because a case may change the force unit, which the number
        // formats depend on. The call at the end of the loop brings the formats back in line with
        // the restored words.
        Fdmfmt();
        const std::string l = zeile(liste(), f.zeile);
        // Column 23 with 8 characters needs a line of at least 23 - 1 + 8 = 30. A line that was
        // not found is empty and stops the test here, before substr.
        ASSERT_GE(l.size(), static_cast<std::size_t>(f.spalte - 1 + f.feld.size())) << l;
        EXPECT_EQ(l.substr(static_cast<std::size_t>(f.spalte - 1), f.feld.size()), f.feld) << l;
        w() = vorher;
        fdmlst() = lasten;
        Fdmfmt();
    }
    // Without detail rows at all in that case the line shows 300.0 of its own.
    neu_binden();
    w()[44] = 0;
    fdmlst().N(11, 1) = 300.0f;
    EXPECT_EQ(zeile(liste(), "Lastfall gesamt").substr(22, 8), "   300.0");
    EXPECT_EQ(zeile(liste(), "Decke"), "") << "IFDM1(44) = 0: no detail lines";
}

TEST_F(Liste, GoldenListingsOfTheParts) {
    struct Fall {
        const char* name;
        std::function<void()> setzen;
    };
    const std::vector<Fall> faelle = {
        {"two_axis_detail_mn",
         [] {
             w()[30] = 3;
             w()[41] = 2;
             w()[25] = 1;
             w()[6] = 2;
             w()[16] = 1;
             name(1, 1, "Eigengewicht");
             name(2, 1, "Verkehr");
             // Each of the seven tables gets values of its own, 10 to 70 in row 1 and 15 to 105 in
             // the load-case line, so that swapped columns would show in the golden file.
             for (int k = 1; k <= 7; ++k) {
                 fdmlst().tabelle(k)(1, 1) = 10.0f * static_cast<float>(k);
                 fdmlst().tabelle(k)(11, 1) = 15.0f * static_cast<float>(k);
             }
             binde(1, 2, 1, 1, 1);
             // Kind -1 is an entered value, so this cell lists 7.5 and not a reaction; row 2 thus
             // has one cell of either sort.
             binde(1, 2, 5, -1, 0, 7.5);
             w()[5] = 2;
         }},
        {"type2_socket_case5_one_axis",
         [] {
             w()[1] = 2;
             w()[30] = 2;
             // Load case 5 follows the same word pattern: 19 + 5 switches it on, 5 + 5 counts its
             // rows and 24 + 5 switches its detail rows on.
             w()[24] = 1;
             w()[10] = 1;
             w()[29] = 1;
             w()[32] = 0;
             fdmlst().BV[37] = 250.0f;
             fdmlst().BV[63] = 120.0f;
             name(1, 5, "Montage");
             name(11, 5, "Bauzustand");
             fdmlst().N(1, 5) = 40.0f;
             fdmlst().N(11, 5) = 40.0f;
             fdmlst().Hx(11, 5) = 5.0f;
             fdmlst().My(11, 5) = 8.0f;
             R()[56] = 0.1f;
             // Entry 27 is 0.16 against 0.15 in entry 23, so the socket wall differs at the bottom
             // and gets its own line.
             for (auto [k, v] : std::initializer_list<std::pair<int, float>>{
                      {19, 0.5f}, {20, 0.6f}, {21, 0.9f}, {22, 1.0f}, {23, 0.15f}, {24, 0.15f}, {27, 0.16f},
                      {28, 0.15f}, {35, 0.05f}})
                 R()[k] = v;
         }},
        {"type3_opening_cm_sloped",
         [] {
             w()[1] = 3;
             w()[5] = 2;
             w()[38] = 1;
             w()[33] = 5;
             w()[35] = 2;
             w()[42] = 3;
             // The lengths stay in metres although the listing is in cm. Entries 16 and 39 are 0.5
             // against 0.6 in 37 and 38, a narrowing opening, so the bottom line is listed as
             // well.
             for (auto [k, v] : std::initializer_list<std::pair<int, float>>{
                      {16, 0.5f}, {39, 0.5f}, {37, 0.6f}, {38, 0.6f}, {52, 1.0f}, {53, 1.0f}, {20, 0.5f},
                      {35, 0.05f}, {10, 0.3f}, {12, 0.1f}, {13, 0.1f}})
                 R()[k] = v;
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        neu_binden();
        const FUNDIH steuer = fundih();
        const FDMLST lasten = fdmlst();
        const GRFGEO geo = grfgeo();
        f.setzen();
        Fdmfmt();
        golden(f.name, liste());
        fundih() = steuer;
        fdmlst() = lasten;
        grfgeo() = geo;
    }
}

TEST_F(Liste, SocketWallsAndOpeningsInEveryUnit) {
    struct Fall {
        int typ, einheit;
        std::vector<std::pair<int, float>> werte;
        const char* zeile;
        bool gelistet;
    };
    const std::vector<std::pair<int, float>> gleich = {{23, 0.15f}, {24, 0.15f}, {27, 0.15f}, {28, 0.15f}};
    const std::vector<std::pair<int, float>> dicker = {{23, 0.15f}, {24, 0.15f}, {27, 0.16f}, {28, 0.15f}};
    const std::vector<std::pair<int, float>> duenner = {{23, 0.15f}, {24, 0.15f}, {27, 0.14f}, {28, 0.14f}};
    // A narrowing of 1 mm, 0.599 against 0.6 m, must already bring the bottom line, in whichever
    // unit the lengths are listed.
    const std::vector<std::pair<int, float>> oeffnung = {{37, 0.6f}, {38, 0.6f}, {39, 0.599f}, {16, 0.6f}};
    const std::vector<std::pair<int, float>> offen = {{37, 0.6f}, {38, 0.6f}, {39, 0.6f}, {16, 0.6f}};
    const std::vector<std::pair<int, float>> weiter = {{37, 0.6f}, {38, 0.6f}, {39, 0.61f}, {16, 0.6f}};
    std::vector<Fall> faelle;
    // Each unit gives 3 wall cases for type 2 and 4 opening cases for each of types 3 and 4, so 11
    // per unit and 33 listings in all.
    for (int e = 1; e <= 3; ++e) {
        // A hex escape takes in every hex digit that follows it. The letters c and f are such
        // digits, so after the umlaut byte they are written as escapes too.
        faelle.push_back({2, e, gleich, "K\x94\x63herwand unten", false});
        faelle.push_back({2, e, dicker, "K\x94\x63herwand unten", true});
        // The mended case: a thinner bottom wall is listed too.
        faelle.push_back({2, e, duenner, "K\x94\x63herwand unten", true});
        for (int t : {3, 4}) {
            faelle.push_back({t, e, offen, "K\x94\x63her\x94\x66\x66nung oben", true});
            faelle.push_back({t, e, offen, "K\x94\x63her\x94\x66\x66nung unten", false});
            faelle.push_back({t, e, oeffnung, "K\x94\x63her\x94\x66\x66nung unten", true});
            // Only a narrowing opening has a bottom line of its own.
            faelle.push_back({t, e, weiter, "K\x94\x63her\x94\x66\x66nung unten", false});
        }
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.typ) + "/" + std::to_string(f.einheit) + " " + f.zeile);
        // Only the geometry is put back after a case; type and unit are set anew at the start of
        // the next one.
        const GRFGEO geo = grfgeo();
        w()[1] = f.typ;
        w()[5] = f.einheit;
        Fdmfmt();
        for (auto [k, v] : f.werte) R()[k] = v;
        neu_binden();
        EXPECT_EQ(!zeile(liste(), f.zeile).empty(), f.gelistet);
        grfgeo() = geo;
    }
}

TEST_F(Liste, PictureRecordsOfOneDrawingPage) {
    // Only the side view: one page with its heading, switches 1028 + 16 + 128.
    w()[66] = 1;
    w()[68] = 1;
    w()[69] = 1;
    const std::string got = liste();
    golden("side_view_page", got);
    const std::string kopf = "\\  30   0  13SEITENANSICHT";
    EXPECT_NE(got.find(kopf), std::string::npos);
    EXPECT_EQ(got.find("GRUNDRISS"), std::string::npos);
    EXPECT_EQ(got.find("VORDERANSICHT"), std::string::npos);
    const std::string platz = "\\  27  15  1180 6 8 23 0\n\\  27   5  151 23 79 1 25 80\n\\  27  99   1 \n"
                              "\\  24  23   1 \n\\  25   0  11dat0003.101\n";
    // Heading and records are searched as one string, so nothing may stand between them and their
    // order is fixed as well.
    EXPECT_NE(got.find(kopf + "\n" + platz), std::string::npos) << got;
    EXPECT_EQ(fundih().IFDM1[85], 1) << "the stored counter, raised by the one picture";

    // The picture is the side view with chains, axis cross and load symbols.
    const std::string bild = read(plan() / "dat0003.101");
    // The counter goes back to 0 so that Gfnzf writes dat0003.101 again and not the next number,
    // and metcom is cleared so that the drawing does not start from what the listing run left
    // there.
    fundih().IFDM1[85] = 0;
    metcom_area() = metcom{};
    std::string name;
    int status = -1;
    Gfnzf(0, 0, 240, 165.6f, 1, 1028 + 16 + 128, name, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(plan() / "dat0003.101"), bild);
    EXPECT_NE(bild.find("+Hy"), std::string::npos);
}

TEST_F(Liste, NoFootingRecordWritesNothing) {
    // liste cannot be used here: it would write a valid record over this text and expect status 0.
    write(m4k() / "arb1", "kein Fundament");
    int r = 0, istat = 0, st = 0;
    Zeilzn(12, 1, r, 1, " ");
    Openan(kListe, istat, 11, "dat0003.003", kUnknown, kFormatted, kSequential, 0, 2);
    Fundi(0, st);
    io::close(kListe);
    EXPECT_NE(st, 0);
    EXPECT_EQ(read(plan() / "dat0003.003"), "");
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_.back().find("arb1"), std::string::npos) << messages_.back();
}

// Every format line of the listing masks with the items the listing gives it: the
// values stand in their fields and the line fits the listing's 66 columns.
TEST_F(Liste, EveryFormatLineWritesItsColumns) {
    // The kinds say which items a format line is given: a load name with 1, 3 or 4 values, values
    // without a name, labels alone, a label with 1 or 2 values, a label on both sides of a value,
    // a label with an integer, and two heading lines.
    enum Art { Name1, Name3, Name4, Ohne2, Ohne3, Text1, Text2, Geo1, Geo2, Boden, Zahl, Kopf29, Kopf4 };
    struct Fall {
        int maske, zeile;
        Art art;
    };
    const std::vector<Fall> faelle = {
        {3, 17, Name1}, {3, 18, Name4}, {3, 19, Name4}, {3, 20, Ohne3}, {3, 21, Name1}, {3, 22, Name4},
        {3, 9, Name4},  {3, 3, Name1},  {3, 23, Name4}, {3, 24, Name4}, {11, 1, Name1}, {11, 2, Name4},
        {11, 3, Name4}, {11, 4, Ohne3}, {11, 8, Name3}, {11, 9, Name3}, {11, 10, Ohne2}, {7, 7, Name3},
        {7, 8, Name3},  {7, 9, Ohne2},  {7, 15, Ohne2}, {4, 12, Name1}, {4, 13, Name3}, {4, 14, Name3},
        {4, 15, Name1}, {4, 16, Name3}, {4, 17, Name3}, {2, 2, Text1},  {2, 3, Text1},  {2, 19, Text1},
        {2, 20, Text1}, {5, 1, Geo2},   {5, 23, Geo2},  {5, 24, Geo2},  {5, 17, Geo2},  {5, 18, Geo2},
        {5, 19, Geo2},  {5, 20, Geo1},  {5, 21, Geo1},  {5, 22, Geo1},  {6, 5, Geo1},   {6, 6, Geo1},
        {6, 7, Geo1},   {6, 8, Geo2},   {6, 9, Geo2},   {6, 10, Geo2},  {7, 4, Geo2},   {7, 5, Geo2},
        {7, 6, Geo2},   {7, 10, Geo1},  {7, 11, Geo1},  {7, 12, Geo1},  {8, 18, Boden}, {8, 19, Boden},
        {8, 20, Boden}, {8, 21, Boden}, {8, 22, Boden}, {8, 23, Geo1},  {9, 11, Boden}, {9, 12, Geo1},
        {9, 13, Zahl},  {29, 1, Kopf29}, {29, 2, Kopf29}, {4, 11, Kopf4},
    };
    const std::string name = "Eine Lastzeile mit Namen!";  // 25 characters
    // Longer than the 66 columns allowed, so a format that did not cut its label would fail the
    // width check.
    const std::string label(80, 'L');
    const float v = 1234.5f;
    const std::int32_t n = 6;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.maske) + "/" + std::to_string(f.zeile));
        ASSERT_EQ(rdmsk(kListenmasken, f.maske), 0);
        std::string fmt = msktxt(f.zeile);
        // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole text
        // is erased.
        fmt.erase(fmt.find_last_not_of(' ') + 1);
        std::string z;
        int st = 0;
        switch (f.art) {
            case Name1: st = io::write_internal(z, fmt, {name, v}); break;
            case Name3: st = io::write_internal(z, fmt, {name, v, v, v}); break;
            case Name4: st = io::write_internal(z, fmt, {name, v, v, v, v}); break;
            case Ohne2: st = io::write_internal(z, fmt, {v, v}); break;
            case Ohne3: st = io::write_internal(z, fmt, {v, v, v}); break;
            case Text1: st = io::write_internal(z, fmt, {label}); break;
            case Text2: st = io::write_internal(z, fmt, {label, label}); break;
            case Geo1: st = io::write_internal(z, fmt, {label, v}); break;
            case Geo2: st = io::write_internal(z, fmt, {label, v, v}); break;
            case Boden: st = io::write_internal(z, fmt, {label, v, label}); break;
            case Zahl: st = io::write_internal(z, fmt, {label, n}); break;
            case Kopf29: st = io::write_internal(z, fmt, {label, label, label, label, name}); break;
            case Kopf4: st = io::write_internal(z, fmt, {label, label, name}); break;
        }
        ASSERT_EQ(st, io::IOS_OK) << fmt;
        EXPECT_LE(z.size(), 66u) << z;
        // Done after the width check, which needs the real length. The padding lets the checks
        // below look at the column after a field even when the line ends with that field.
        z.resize(80, ' ');
        // A field ends at a column when that column is filled and the next is blank: for 30, index
        // 29 holds a digit and index 30 a blank. This catches a value shifted either way.
        auto endet = [&](int spalte) {
            return z[static_cast<std::size_t>(spalte - 1)] != ' ' && z[static_cast<std::size_t>(spalte)] == ' ';
        };
        // The load lines: the fields 23-30, 33-39, 42-48, 56-62 by the number of values.
        const std::vector<int> enden = f.art == Name1 ? std::vector<int>{30}
                                      : f.art == Name3 ? std::vector<int>{30, 39, 48}
                                      : f.art == Name4 ? std::vector<int>{30, 39, 48, 62}
                                      : f.art == Ohne2 ? std::vector<int>{39, 48}
                                      : f.art == Ohne3 ? std::vector<int>{39, 48, 62}
                                      : f.art == Geo1 || f.art == Boden || f.art == Zahl ? std::vector<int>{40}
                                      : f.art == Geo2 ? std::vector<int>{40, 51}
                                                      : std::vector<int>{};
        for (int e : enden) EXPECT_TRUE(endet(e)) << e << ": " << z;
        const std::vector<std::pair<int, int>> felder = {{23, 30}, {33, 39}, {42, 48}, {56, 62}};
        if (f.art == Name1 || f.art == Name3 || f.art == Name4 || f.art == Ohne2 || f.art == Ohne3) {
            // Fields without a value must be blank. With two values and no name, 39 and 48 are the
            // ends in use, so columns 23 to 30 and 56 to 62 are checked for blanks.
            for (auto [a, b] : felder) {
                const bool belegt = std::find(enden.begin(), enden.end(), b) != enden.end();
                if (belegt) continue;
                EXPECT_EQ(z.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)),
                          std::string(static_cast<std::size_t>(b - a + 1), ' '));
            }
            if (f.art == Name1 || f.art == Name3 || f.art == Name4) {
                // The name starts in column 2 and is cut to 21 of its 25 characters, which keeps
                // it clear of the first value field at column 23.
                EXPECT_EQ(z.substr(1, 21), name.substr(0, 21));
            }
        }
    }
}

}  // namespace
}  // namespace orv::footing
