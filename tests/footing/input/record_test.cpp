// The footing position areas, their initialisation with the options file, and the
// footing position record in ARB1. Expected record bytes are built here from the
// stored layout, independently of the areas' declarations.
#include "footing/input/fundih.h"

#include "masklib/common/mask_fixture.h"
#include "masklib/screen/helpname.h"
#include "masklib/services/openan.h"
#include "platform/io/pathtable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace orv::footing {
namespace {

namespace fs = std::filesystem;

// The same unit serves writing and reading, so Schreiben and Lesen close it before they return.
constexpr int kArbEinheit = 10;

// ---- the stored layout, written out by hand ----

struct Bytes {
    std::string s;
    void i32(std::int32_t v) {
        // Lowest byte first, by shifting, so the expected bytes do not depend on the byte order of
        // the machine. The cast to unsigned keeps negative values well defined.
        for (int b = 0; b < 4; ++b) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * b)) & 0xFF);
    }
    void f32(float v) {
        std::uint32_t w;
        std::memcpy(&w, &v, 4);
        // Stores the bit pattern of the float, not its converted value.
        i32(static_cast<std::int32_t>(w));
    }
    void text(std::string t, std::size_t n) {
        // Pads with blanks to n characters, but also cuts a longer text, so the record length
        // never depends on the content.
        t.resize(n, ' ');
        s += t;
    }
};

// 75, segments of at most 128 bytes between length bytes (129 = continued), 130.
std::string Rahmen(const std::string& satz) {
    std::string d(1, static_cast<char>(75));
    std::size_t i = 0;
    // The body runs at least once, so an empty record still gets its pair of length bytes, both 0.
    do {
        const std::size_t n = std::min<std::size_t>(128, satz.size() - i);
        // 129 is used only when more data follow. A last segment of exactly 128 bytes is marked
        // 128, which keeps the end of the record recognisable.
        const char len = static_cast<char>(i + n < satz.size() ? 129 : n);
        d += len;
        d.append(satz, i, n);
        d += len;
        i += n;
    } while (i < satz.size());
    d += static_cast<char>(130);
    return d;
}

// A position with a distinct value in every word: units cm and MN, formats to match.
constexpr float kForm = 1.3f;  // shape increase factor BV(111)
constexpr float kTiefe = 1.1f; // depth increase factor BV(112)
// These are the formats Fdmfmt gives for cm and MN, so deriving them again after reading changes
// nothing and the round trip can be compared exactly.
const char* const kFormate[7] = {"F8.2", "F7.2", "F7.2", "F5.1", "F7.2", "F6.2", "F6.1"};

// Words 5 and 41 must hold real unit codes, because formats and factors are derived from them. The
// other words get 100 + k, so a swapped or shifted word is noticed.
std::int32_t Ifdm1(int k, int dinSchalter) {
    if (k == 5) return 2;
    if (k == 41) return 2;
    if (k == 32) return dinSchalter;
    return 100 + k;
}
// Words 5 and 6 are the factors belonging to cm and MN; any other value would be replaced on
// reading and break the comparison. Words 11 and 12 carry the two increase factors.
float Ifdm2(int k) {
    if (k == 5) return 0.01f;
    if (k == 6) return 1000.0f;
    if (k == 11) return kForm;
    if (k == 12) return kTiefe;
    return 0.5f * k;
}
float Rfdm(int k) { return 0.25f * k; }
float Bv(int k) {
    if (k == 111) return kForm;
    if (k == 112) return kTiefe;
    return 1.5f * k;
}
std::string Name(int i, int j) { return "Zeile " + std::to_string(i) + " LF " + std::to_string(j); }
// The number spells out its place: table 4, load case 2, row 11 gives 4211. No two cells share a
// value, so a wrong loop order in the record cannot go unnoticed.
float Last(int t, int i, int j) { return static_cast<float>(t * 1000 + j * 100 + i); }

// Fills the global areas with the same values that SatzErwartet writes by hand; the two functions
// must be changed together.
void PositionSetzen(int dinSchalter) {
    FUNDIH& fh = fundih();
    FDMLST& fl = fdmlst();
    for (int k = 1; k <= 100; ++k) fh.IFDM1[k] = Ifdm1(k, dinSchalter);
    for (int k = 1; k <= 100; ++k) fh.IFDM2[k] = Ifdm2(k);
    fh.IFDM2[11] = fh.IFDM2[12] = 0.0f;  // Fund_s takes them from BV
    for (int k = 1; k <= 59; ++k) grfgeo().RFDM[k] = Rfdm(k);
    for (int k = 1; k <= 120; ++k) fl.BV[k] = Bv(k);
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 11; ++i) {
            // The names are stored with a fixed 25 characters and no terminator, so the text is
            // padded before it is copied.
            std::string n = Name(i, j);
            n.resize(25, ' ');
            std::memcpy(fl.namen(i, j).data(), n.data(), 25);
        }
    for (int t = 1; t <= 7; ++t)
        for (int j = 1; j <= 5; ++j)
            for (int i = 1; i <= 11; ++i) fl.tabelle(t)(i, j) = Last(t, i, j);
    for (int k = 1; k <= 7; ++k) std::memcpy(fh.F[k].data(), kFormate[k - 1], 4);
}

// Builds the expected record in stored order. The parts are 400 + 400 + 236 + 480 + 1375 + 1540 +
// 28 = 4459 bytes. The row index runs fastest in the names and the load tables, then the load
// case.
std::string SatzErwartet(int dinSchalter) {
    Bytes b;
    for (int k = 1; k <= 100; ++k) b.i32(Ifdm1(k, dinSchalter));
    for (int k = 1; k <= 100; ++k) b.f32(Ifdm2(k));
    for (int k = 1; k <= 59; ++k) b.f32(Rfdm(k));
    // With the tables off the record holds 0 for both increase factors; their values are then
    // found only in words 11 and 12 of the block before.
    for (int k = 1; k <= 120; ++k) b.f32(dinSchalter == 0 && (k == 111 || k == 112) ? 0.0f : Bv(k));
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 11; ++i) b.text(Name(i, j), 25);
    for (int t = 1; t <= 7; ++t)
        for (int j = 1; j <= 5; ++j)
            for (int i = 1; i <= 11; ++i) b.f32(Last(t, i, j));
    for (const char* f : kFormate) b.text(f, 4);
    return b.s;
}

// Also compares the mask and options file names, which are not part of the record, so a read that
// overruns its target is noticed.
bool Gleich(const FUNDIH& a, const FUNDIH& b) {
    return a.arbeitszeile == b.arbeitszeile && a.grafikmaske == b.grafikmaske &&
           a.eingabemaske == b.eingabemaske && a.listenmaske == b.listenmaske &&
           a.optionsdatei == b.optionsdatei && a.F == b.F && a.IFDM2 == b.IFDM2 && a.IFDM1 == b.IFDM1;
}
bool Gleich(const FDMLST& a, const FDMLST& b) {
    // Goes through the tables by number, so it does not depend on how they lie in memory.
    for (int t = 1; t <= 7; ++t)
        if (!(a.tabelle(t) == b.tabelle(t))) return false;
    return a.namen == b.namen && a.BV == b.BV;
}

// Fixture with an emptied set of position areas and a working folder of its own, in which ARB1 is
// written and read back.
class RecordTest : public mask::testing::MaskFolder {
protected:
    void SetUp() override {
        MaskFolder::SetUp();
        fs::create_directories(arbeit());
        const std::string pfad = "C:\\ORVALIS\\W1\\";
        // Path 4 is the one Oeffnen passes to Openan; it leads to the folder that arbeit() names
        // in the test's file tree.
        io::Setpfd(4, static_cast<int>(pfad.size()), pfad);
        // The areas are global and outlive a test, so each test starts from fresh ones.
        fundih() = FUNDIH{};
        fdmlst() = FDMLST{};
        grfgeo() = GRFGEO{};
    }
    void TearDown() override {
        // The path table is global too; without the reset the next test would inherit the path set
        // here.
        io::path_table() = io::PathTable{};
        MaskFolder::TearDown();
    }

    fs::path arbeit() const { return root_ / "ORVALIS" / "W1"; }
    fs::path arb1() const { return arbeit() / "ARB1"; }

    void Oeffnen(int status = mask::kUnknown) {
        int istat = 0;
        mask::Openan(kArbEinheit, istat, 4, "ARB1", status, mask::kUnformatted, mask::kSequential, 0, 4);
        // Ends only this helper on failure; the calling Schreiben or Lesen still goes on, with the
        // failure recorded.
        ASSERT_TRUE(io::is_open(kArbEinheit));
    }
    void Schliessen() {
        int istat = 0;
        mask::Closan(kArbEinheit, istat);
    }
    // Opens and closes around the one record, so each call starts at the beginning of the file and
    // the bytes can be read from disk afterwards.
    int Schreiben() {
        Oeffnen();
        const int st = Fund_s(kArbEinheit);
        Schliessen();
        return st;
    }
    int Lesen() {
        Oeffnen();
        const int st = Fund_l(kArbEinheit);
        Schliessen();
        return st;
    }
    // Has to be called before Fdmtini, which reads this file.
    void Optionen(const std::string& inhalt) { write(prg() / "FDM_SPEI.OPT", inhalt); }
};

// ---- initialisation ----

TEST_F(RecordTest, FdmtiniSetsNamesDefaultsAndFormats) {
    // Set before the initialisation to show that the name of the listing mask is kept, while the
    // load value in the next line must be cleared.
    std::memcpy(fundih().listenmaske.data(), "fund_aus.msk", 12);
    fdmlst().tabelle(6)(3, 2) = 5.0f;
    Fdmtini();
    const FUNDIH& fh = fundih();
    EXPECT_EQ(std::string(fh.grafikmaske.data(), 12), "FDMT_GRF.MSK");
    EXPECT_EQ(std::string(fh.eingabemaske.data(), 12), "FDMT_EIN.MSK");
    EXPECT_EQ(std::string(fh.optionsdatei.data(), 12), "FDM_SPEI.OPT");
    EXPECT_EQ(std::string(fh.listenmaske.data(), 12), "fund_aus.msk");
    EXPECT_EQ(mask::help_file_name(), "FDMT_HLP  ");
    EXPECT_EQ(fdmlst().tabelle(6)(3, 2), 0.0f);

    const int eins[] = {1, 4, 20, 30, 32, 33, 35, 37, 41, 42, 43, 44, 49, 65, 66, 67, 68, 69};
    for (int k : eins) EXPECT_EQ(fh.IFDM1[k], 1) << k;
    EXPECT_EQ(fh.IFDM1[2], 2);
    EXPECT_EQ(fh.IFDM1[3], 3);
    EXPECT_EQ(fh.IFDM1[5], 3);
    for (int k = 11; k <= 14; ++k) EXPECT_EQ(fh.IFDM1[k], 4);
    EXPECT_EQ(fh.IFDM1[15], 0);
    EXPECT_EQ(fh.IFDM1[40], 5);
    EXPECT_EQ(fh.IFDM1[50], 14);
    for (int k = 45; k <= 48; ++k) EXPECT_EQ(fh.IFDM1[k], 0);
    EXPECT_FLOAT_EQ(fdmlst().BV[38], -1.4f);
    EXPECT_FLOAT_EQ(fdmlst().BV[111], 1.0f);
    EXPECT_FLOAT_EQ(fdmlst().BV[112], 1.0f);
    EXPECT_FLOAT_EQ(fh.IFDM2[5], 1.0f);
    EXPECT_FLOAT_EQ(fh.IFDM2[6], 1.0f);
    EXPECT_FLOAT_EQ(grfgeo().RFDM[36], 0.02f);
    EXPECT_FLOAT_EQ(grfgeo().RFDM[51], 0.07f);
    // metres and kN
    const char* formate[7] = {"F8.1", "F7.1", "F7.2", "F5.3", "F7.1", "F6.1", "F6.3"};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(std::string(fh.F[k].data(), 4), formate[k - 1]) << k;
    // This test writes no options file, and the defaults are taken without a message.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(RecordTest, FormatsAndFactorsFollowTheUnits) {
    struct Fall {
        int laenge, kraft;
        float fl, fk;
        const char* f[7];
    } faelle[] = {
        {1, 1, 0.001f, 1.0f, {"F8.1", "F7.1", "F7.2", "F5.0", "F7.1", "F6.1", "F6.0"}},
        {2, 2, 0.01f, 1000.0f, {"F8.2", "F7.2", "F7.2", "F5.1", "F7.2", "F6.2", "F6.1"}},
        {3, 2, 1.0f, 1000.0f, {"F8.2", "F7.2", "F7.2", "F5.3", "F7.2", "F6.2", "F6.3"}},
    };
    for (const Fall& c : faelle) {
        // Gives the case a readable number: lengths in cm with forces in MN show as 22.
        SCOPED_TRACE(c.laenge * 10 + c.kraft);
        fundih().IFDM1[5] = c.laenge;
        fundih().IFDM1[41] = c.kraft;
        Fdmfmt();
        EXPECT_FLOAT_EQ(fundih().IFDM2[5], c.fl);
        EXPECT_FLOAT_EQ(fundih().IFDM2[6], c.fk);
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(std::string(fundih().F[k].data(), 4), c.f[k - 1]) << k;
    }
}

// ---- options file ----

TEST_F(RecordTest, OptionsFileReplacesTheListingOptions) {
    Optionen("  0  1  0  1  0  0  1  2  0  1  0  1  0\r\n");
    Fdmtini();
    const int erwartet[13] = {0, 1, 0, 1, 0, 0, 1, 2, 0, 1, 0, 1, 0};
    // The words are not contiguous: the first eight values go to 42 to 49, the last five to 65 to
    // 69. The eighth value, 2, therefore ends in word 49.
    const int worte[13] = {42, 43, 44, 45, 46, 47, 48, 49, 65, 66, 67, 68, 69};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(fundih().IFDM1[worte[i]], erwartet[i]) << worte[i];
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(io::is_open(kOptionsEinheit));
}

TEST_F(RecordTest, DamagedOptionsLineKeepsTheDefaultsAndIsReported) {
    const char* zeilen[] = {
        "  0  1  0\n",                                  // short
        "  0  1  x  1  0  0  1  2  0  1  0  1  0\n",    // not a number
        "",                                              // no line at all
    };
    for (const char* z : zeilen) {
        SCOPED_TRACE(z);
        messages_.clear();
        Optionen(z);
        Fdmtini();
        // The line is taken whole or not at all: the short one begins with 0, yet word 42 must
        // keep its default 1.
        for (int k : {42, 43, 44, 49, 65, 66, 67, 68, 69}) EXPECT_EQ(fundih().IFDM1[k], 1) << k;
        for (int k = 45; k <= 48; ++k) EXPECT_EQ(fundih().IFDM1[k], 0) << k;
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("FDM_SPEI.OPT"), std::string::npos) << messages_[0];
        EXPECT_FALSE(io::is_open(kOptionsEinheit));
    }
}

// ---- the record ----

TEST_F(RecordTest, RecordIsByteExactAndReadsBack) {
    // Runs once with the tables on and once off, since only the second record holds zeros for the
    // increase factors.
    for (int din : {1, 0}) {
        SCOPED_TRACE(din);
        Fdmtini();
        PositionSetzen(din);
        ASSERT_EQ(Schreiben(), 0);
        const std::string datei = read(arb1());
        // 1 opening byte, 34 segments of 130 bytes with their length bytes, the last one of 109
        // and 1 closing byte: 1 + 4420 + 109 + 1 = 4531.
        ASSERT_EQ(datei.size(), 4531u);
        // 34 full segments and one of 4459 - 34 x 128 = 107 bytes
        EXPECT_EQ(static_cast<unsigned char>(datei[1]), 129);
        EXPECT_EQ(static_cast<unsigned char>(datei[1 + 34 * 130]), 107);
        EXPECT_TRUE(datei == Rahmen(SatzErwartet(din)));

        const FUNDIH fh = fundih();
        const FDMLST fl = fdmlst();
        const GRFGEO g = grfgeo();
        // Wipes the areas between writing and reading, so that equality below can only come from
        // the record.
        Fdmtini();
        ASSERT_EQ(Lesen(), kFundGelesen);
        EXPECT_TRUE(Gleich(fundih(), fh));
        EXPECT_TRUE(Gleich(fdmlst(), fl));
        EXPECT_TRUE(grfgeo().RFDM == g.RFDM);
        // the factors come back from IFDM2 even when the record holds 0 in BV
        EXPECT_FLOAT_EQ(fdmlst().BV[111], kForm);
        EXPECT_FLOAT_EQ(fdmlst().BV[112], kTiefe);

        ASSERT_EQ(Schreiben(), 0);
        EXPECT_TRUE(read(arb1()) == datei);
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(RecordTest, FactorsSurviveRepeatedSavesWithTheTablesOff) {
    Fdmtini();
    PositionSetzen(0);
    ASSERT_EQ(Schreiben(), 0);
    // The zeros go into the record only, not into memory. If the areas kept them, the next save
    // would take 0 as the factors and lose them for good.
    EXPECT_FLOAT_EQ(fdmlst().BV[111], kForm);
    EXPECT_FLOAT_EQ(fdmlst().BV[112], kTiefe);
    ASSERT_EQ(Schreiben(), 0);
    EXPECT_TRUE(read(arb1()) == Rahmen(SatzErwartet(0)));
}

TEST_F(RecordTest, LoadTablesAreStoredByNumberNotByMemoryOrder) {
    // The test means something only while memory order and stored order differ; the assertion
    // stops the build if the declaration is rearranged.
    static_assert(offsetof(FDMLST, Mx) < offsetof(FDMLST, My) &&
                  offsetof(FDMLST, Mx2) < offsetof(FDMLST, My2));
    Fdmtini();
    FDMLST& fl = fdmlst();
    const Lasttabelle* inOrdnung[7] = {&fl.N, &fl.Hx, &fl.Hy, &fl.My, &fl.Mx, &fl.My2, &fl.Mx2};
    for (int t = 1; t <= 7; ++t) EXPECT_EQ(&fl.tabelle(t), inOrdnung[t - 1]) << t;
    fl.My(11, 1) = 40.0f;   // table 4, fifth in memory
    fl.Mx(11, 1) = 50.0f;   // table 5
    fl.My2(11, 1) = 60.0f;  // table 6, seventh in memory
    fl.Mx2(11, 1) = 70.0f;  // table 7
    ASSERT_EQ(Schreiben(), 0);
    const std::string datei = read(arb1());
    std::string satz;
    // Takes the frame apart again. 130 can only be the closing byte, because a length byte is at
    // most 129; each step skips the data and both length bytes.
    for (std::size_t p = 1; static_cast<unsigned char>(datei[p]) != 130;) {
        const unsigned char len = static_cast<unsigned char>(datei[p]);
        const std::size_t n = len == 129 ? 128 : len;
        satz.append(datei, p + 1, n);
        p += n + 2;
    }
    ASSERT_EQ(satz.size(), kFundSatzBytes);
    // Bytes in front of the load tables, 2891 in all: the three blocks of words, the 120
    // calculation values and the 55 names of 25 characters.
    const std::size_t tabellen = 400 + 400 + 236 + 480 + 1375;
    for (int t = 4; t <= 7; ++t) {
        float w;
        // A table takes 220 bytes, and row 11 of load case 1 is its eleventh value. For table 4
        // that is 2891 + 660 + 40 = byte 3591, where 40.0 is expected.
        std::memcpy(&w, satz.data() + tabellen + (t - 1) * 220 + 10 * 4, 4);
        EXPECT_FLOAT_EQ(w, 10.0f * t) << t;
    }
}

TEST_F(RecordTest, FormatsAreDerivedAfterReading) {
    // A position saved before its formats were set, in mm and MN.
    Fdmtini();
    PositionSetzen(1);
    fundih().IFDM1[5] = 1;
    for (int k = 1; k <= 7; ++k) fundih().F[k].fill(' ');
    // A factor that contradicts the unit mm; after reading it must be 0.001, derived from the unit
    // and not taken from the record.
    fundih().IFDM2[5] = 1.0f;
    ASSERT_EQ(Schreiben(), 0);
    Fdmtini();
    ASSERT_EQ(Lesen(), kFundGelesen);
    EXPECT_EQ(std::string(fundih().F[1].data(), 4), "F8.2");
    EXPECT_EQ(std::string(fundih().F[4].data(), 4), "F5.0");
    EXPECT_EQ(std::string(fundih().F[7].data(), 4), "F6.0");
    EXPECT_FLOAT_EQ(fundih().IFDM2[5], 0.001f);
    EXPECT_FLOAT_EQ(fundih().IFDM2[6], 1000.0f);
}

TEST_F(RecordTest, UnusableRecordLeavesTheInitialisedAreas) {
    const std::string gut = Rahmen(SatzErwartet(1));
    std::string rahmenKaputt = gut;
    // Segment 1 with its length bytes fills bytes 1 to 130, segment 2 starts at 131, and its
    // closing length byte lies 129 further on, at 260.
    rahmenKaputt[1 + 130 + 129] = 'x';  // the closing length byte of segment 2
    struct Fall {
        const char* name;
        std::string datei;
        // The status tells the kinds of damage apart: a well-formed frame of the wrong length is
        // short or long, a broken frame has its own code, and an empty file counts as short.
        int status;
    } faelle[] = {
        {"kurz", Rahmen(SatzErwartet(1).substr(0, kFundSatzBytes - 1)), kFundKurz},
        {"lang", Rahmen(SatzErwartet(1) + '\0'), kFundLang},
        {"fremd", "Bodenkennwerte\r\nSchicht 1\r\n", kFundRahmen},
        {"rahmen", rahmenKaputt, kFundRahmen},
        {"abgeschnitten", gut.substr(0, 2000), kFundRahmen},
        {"leer", "", kFundKurz},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        write(arb1(), c.datei);
        Fdmtini();
        // Snapshots taken after the initialisation; a refused record must not leave even part of
        // its content in the areas.
        const FUNDIH fh = fundih();
        const FDMLST fl = fdmlst();
        const GRFGEO g = grfgeo();
        EXPECT_EQ(Lesen(), c.status);
        EXPECT_TRUE(Gleich(fundih(), fh));
        EXPECT_TRUE(Gleich(fdmlst(), fl));
        EXPECT_TRUE(grfgeo().RFDM == g.RFDM);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("ARB1"), std::string::npos) << messages_[0];
        // the stored file is left as it was
        EXPECT_TRUE(read(arb1()) == c.datei);
    }
}

TEST_F(RecordTest, RefusedWriteIsReported) {
    // The file has to exist before its write permission is taken away; kOld then opens it as it
    // is.
    write(arb1(), "");
    ASSERT_EQ(::chmod(arb1().c_str(), 0444), 0);
    Fdmtini();
    Oeffnen(mask::kOld);
    // Opening still succeeds, as Oeffnen asserts; the refusal appears only when the record is
    // written, and it comes back as the status of Fund_s along with one message.
    EXPECT_EQ(Fund_s(kArbEinheit), io::IOS_ACCESS_DENIED);
    Schliessen();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("ARB1"), std::string::npos) << messages_[0];
    ::chmod(arb1().c_str(), 0644);
}

}  // namespace
}  // namespace orv::footing
