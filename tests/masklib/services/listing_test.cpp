/*
 * Drives the listing routines on a position folder and compares the text they write with the
 * expected lines. The Listing fixture makes unit 10 the current listing unit and opens it on a
 * file; a test issues its calls, then listing() closes the unit and reads the file back. The
 * routines share areas such as comdru(), compos() and commal(), so the words a call depends on are
 * set before it. The later tests cover the numbering of listing files by Pofnz and the header
 * texts kept by Drucom.
 */
#include "masklib/services/listing.h"

#include "../common/position_fixture.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <string>

namespace orv::mask {
namespace {

using testing::kPlanPath;
using testing::PositionFolder;

// A listing on unit 10 (the listing unit of Sokl1) in the current folder, made current
// by a page reset; position 17 "STUETZE 1" of program R.409.
class Listing : public PositionFolder {
protected:
    // The two words must be set before the page reset, which takes the current listing unit from
    // kListingUnit. The file is opened after the reset.
    void SetUp() override {
        PositionFolder::SetUp();
        set_mask_text_reader({});
        comdru().word[kListingUnit] = 10;
        comdru().word[kFirstListing] = 1;
        int result = 0;
        Zeilzn(12, 1, result, 0, "");
        ASSERT_TRUE(io::open(10, "C:\\ORVALIS\\PRG\\LISTE", {}).ok());
        COMPOS& p = compos();
        p.number = 17;
        p.name = "STUETZE 1";
        p.code = "R.409";
    }
    void TearDown() override {
        set_mask_text_reader({});
        set_current_listing_unit(0);
        PositionFolder::TearDown();
    }
    // Closes the unit before reading the file, so a test calls it once, after its last write.
    std::string listing() {
        io::close(10);
        return read(prg() / "LISTE");
    }
    static std::string blanks(std::size_t n) { return std::string(n, ' '); }
};

TEST_F(Listing, CommandsChangeTheStateAndWriteNothing) {
    COMDRU& d = comdru();
    int result = -7;
    Zeilzn(5, -1, result, 0, "");
    EXPECT_EQ(result, 10);
    Zeilzn(5, 3, result, 4, "TEXT");

    d.word[kOutputMode] = 0;
    d.word[kActiveListing] = 0;
    // Mode 4 is stored but leaves the active listing at 0, while mode 2 also sets it to the
    // listing unit 10. Negative numbers set no mode: -1 reads it back, -3 and -2 switch the second
    // output on and off.
    Zeilzn(6, 4, result, 0, "");
    EXPECT_EQ(d.word[kOutputMode], 4);
    EXPECT_EQ(d.word[kActiveListing], 0);
    Zeilzn(6, 2, result, 0, "");
    EXPECT_EQ(d.word[kOutputMode], 2);
    EXPECT_EQ(d.word[kActiveListing], 10);
    Zeilzn(6, -1, result, 0, "");
    EXPECT_EQ(result, 2);
    Zeilzn(6, -3, result, 0, "");
    EXPECT_EQ(d.word[kSecondOutput], 1);
    Zeilzn(6, -2, result, 0, "");
    EXPECT_EQ(d.word[kSecondOutput], 0);

    Zeilzn(12, -1, result, 0, "");
    EXPECT_EQ(result, 0);  // the page reset of the fixture cleared it
    Zeilzn(12, 7, result, 4, "TEXT");
    Zeilzn(12, 0, result, 4, "TEXT");
    EXPECT_EQ(listing(), "");
}

TEST_F(Listing, ControlRecordsThatWouldNotFitTheirColumnsAreWrongCalls) {
    std::vector<std::string> calls;
    set_wrong_call_hook([&](std::string_view m) { calls.emplace_back(m); });
    int result = 0;
    const std::string long_text(10000, 'x');
    Zeilzn(7, 1, result, 10000, long_text);
    Zeilzn(10000, 1, result, 0, "");
    Zeilzn(7, 10000, result, 0, "");
    // The minus sign takes a column too, so -1000 needs five and is refused like 10000.
    Zeilzn(7, 1, result, -1000, "");
    Zeilzn(9999, 1, result, 9999, long_text);  // the widest that fits
    set_wrong_call_hook({});
    EXPECT_EQ(calls, std::vector<std::string>(4, "*F*ZEILZN: TYP/NCH>9999"));
    // The record of the last call must come first in the file: the backslash, then 9999, 1 and
    // 9999 in four columns each, 13 characters. A Fortran-style field prints asterisks when its
    // number is too wide, hence the search for one.
    const std::string got = listing();
    EXPECT_EQ(got.substr(0, 13), "\\9999   19999");
    EXPECT_EQ(got.find('*'), std::string::npos);
}

TEST_F(Listing, PageResetMakesTheListingUnitCurrent) {
    COMDRU& d = comdru();
    d.word[kListingUnit] = 33;
    d.word[kFirstListing] = 1;
    d.word[kListingStarted] = 0;
    d.word[kActiveListing] = 0;
    int result = 0;
    Zeilzn(kPageReset, result, 0, "");
    EXPECT_EQ(d.word[kFirstListing], 0);
    EXPECT_EQ(d.word[kListingStarted], 1);
    EXPECT_EQ(d.word[kCurrentListingUnit], 33);
    EXPECT_EQ(d.word[kActiveListing], 33);
    EXPECT_EQ(current_listing_unit(), 33);
}

TEST_F(Listing, ControlRecordsHaveFourColumnFields) {
    // A record is a backslash, then type, number and text length right-justified in four columns
    // each, then the text. A length of -1 is printed as it stands and no text follows. A longer
    // text is cut: 11 keeps dat0017.101 and drops the blanks behind it.
    int result = 0;
    Zeilzn(12, 3, result, 0, "");
    Zeilzn(12, 6, result, -1, "unused");
    Zeilzn(30, 0, result, 21, "POSITIONSBESCHREIBUNG");
    Zeilzn(27, 15, result, 11, "80 6 8 16 0");
    Zeilzn(24, 3, result, 1, " ");
    Zeilzn(25, 0, result, 11, "dat0017.101   ");
    Zeilzn(9, 2, result, 3, "A");  // a text shorter than n is blank-filled
    EXPECT_EQ(listing(),
              "\\  12   3   0\n"
              "\\  12   6  -1\n"
              "\\  30   0  21POSITIONSBESCHREIBUNG\n"
              "\\  27  15  1180 6 8 16 0\n"
              "\\  24   3   1 \n"
              "\\  25   0  11dat0017.101\n"
              "\\   9   2   3A  \n");
}

TEST_F(Listing, TextLinesTakeSixtySixCharacters) {
    std::string eighty;
    for (int k = 0; k < 8; ++k) eighty += "0123456789";
    Wprint(eighty);
    Wprint("kurz");
    set_mask_text_reader([](int n) { return "Maskenzeile " + std::to_string(n); });
    Txtsch(0);
    Txtsch(4);
    Txtscm(2, 3);
    EXPECT_EQ(listing(), eighty.substr(0, 66) + "\n" + "kurz" + blanks(62) + "\n" + " \n" + "Maskenzeile 4" +
                             blanks(53) + "\n" + "Maskenzeile 2" + blanks(53) + "\n" + "Maskenzeile 3" +
                             blanks(53) + "\n");
}

TEST_F(Listing, MaskLinesAreBlankUntilAMaskReaderIsConnected) {
    Txtsch(1);
    EXPECT_EQ(listing(), blanks(66) + "\n");
}

TEST_F(Listing, PositionHeaderWritesTheDescriptionUpToItsLastLine) {
    // The 66 blanks come out as an empty line, the two NUL characters behind the third line
    // disappear, and the output closes with a line of one blank.
    write(plan() / "dat0017.000", "Zeile eins\n" + blanks(66) + "\nZeile drei" + std::string(2, '\0') + "\n" +
                                      std::string(20, ' ') + "\n");
    int status = -1;
    Potxa(status, 0, 1, 15, "EINZELFUNDAMENT");
    EXPECT_EQ(status, 0);
    // The header is a prefix of 6 characters, the name in 12 and the program text, filled to 65
    // columns: 6 + 12 + 15 = 33, so 32 blanks follow.
    const std::string header = "POS.: STUETZE 1   EINZELFUNDAMENT";
    EXPECT_EQ(listing(), "\\   1   0   1 \n"
                         "\\  30   0  21POSITIONSBESCHREIBUNG\n"
                         " \n \n" +
                             header + blanks(65 - header.size()) +
                             "\n"
                             " \n \n"
                             "\\  23   1   1 \n"
                             "Zeile eins\n"
                             "\n"
                             "Zeile drei\n"
                             " \n");
}

TEST_F(Listing, PlanModulesGetThePlanHeaderWithoutDescription) {
    write(plan() / "dat0017.000", "Beschreibung\n");
    orv_pos().plan_mode = 1;
    compos().code = "R.391";
    int status = -1;
    // The program text is cut to 40 characters.
    Potxa(status, 0, 1, 45, std::string(40, 'P') + "QQQQQ");
    const std::string header = "PLAN: STUETZE 1   " + std::string(40, 'P');
    EXPECT_EQ(listing(), "\\   1   0   1 \n"
                         "\\  30   0  21POSITIONSBESCHREIBUNG\n"
                         " \n \n" +
                             header + blanks(65 - header.size()) +
                             "\n"
                             " \n \n"
                             "\\  23   1   1 \n");
}

TEST_F(Listing, AnEmptyDescriptionWritesNoLines) {
    // No pronamew: the program name is blank.
    int status = -1;
    Potxa(status, 0, 0, 0, "");
    const std::string header = "POS.: STUETZE 1   ";
    EXPECT_EQ(listing(), "\\   1   0   1 \n"
                         "\\  30   0  21POSITIONSBESCHREIBUNG\n"
                         " \n \n" +
                             header + blanks(65 - header.size()) +
                             "\n"
                             " \n \n"
                             "\\  23   1   1 \n");
}

struct PofnzCase {
    const char* what;
    int run_state;
    int n;
    int counter_before;  // header integer 1, or the COMMAL counter in run state 5
    int code;
    int counter_after;
};

class Pofnz_ : public PositionFolder, public ::testing::WithParamInterface<PofnzCase> {};

TEST_P(Pofnz_, GivesTheListingCodeAndKeepsTheCounter) {
    const PofnzCase& c = GetParam();
    compos().number = 17;
    commal().run_state = c.run_state;
    // Run state 5 counts in COMMAL, run state 3 in the position header. The counter not in use is
    // set to 77, which must survive the call.
    if (c.run_state == 5) {
        commal().listing_counter = c.counter_before;
        compos().header[1] = 77;
    } else {
        compos().header[1] = static_cast<std::int16_t>(c.counter_before);
        commal().listing_counter = 77;
    }
    std::string name, path;
    int unit = 0, status = -1, length = 0;
    Pofnz(c.n, name, 0, unit, status, path, length);

    char code[4];
    std::snprintf(code, sizeof code, "%03d", c.code);
    EXPECT_EQ(name, std::string("dat0017.") + code + "   ");
    if (c.run_state == 5) {
        EXPECT_EQ(commal().listing_counter, c.counter_after);
        EXPECT_EQ(compos().header[1], 77);
    } else {
        EXPECT_EQ(compos().header[1], c.counter_after);
        EXPECT_EQ(commal().listing_counter, 77);
    }
    // Unit and path are delivered although the open flag is 0 and the unit stays closed. The path
    // is blank-filled to 80; its used length is 17 for the folder plus 11 for the name.
    EXPECT_EQ(unit, 11);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(path, pad(kPlanPath + "dat0017." + code, 80));
    EXPECT_EQ(length, 28);
    EXPECT_FALSE(io::is_open(11));
}

// The code is 100 plus the listing number, and numbers outside 1 to 899 are shifted by 899.
// Counter 899 leads to 900, which becomes 1 and code 101; counter 950 leads to 951, then 52 and
// code 152; a given -1 becomes 898 and code 998. A given number above the counter moves the
// counter to the code, so 3 over counter 1 leaves 103.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pofnz_,
    ::testing::Values(PofnzCase{"next of header 4", 3, 0, 4, 105, 5},
                      PofnzCase{"first after a reset in run state 5", 5, 0, 0, 102, 2},
                      PofnzCase{"counter above 999 is reset", 5, 0, 1200, 102, 2},
                      PofnzCase{"next in run state 5", 5, 0, 7, 108, 8},
                      PofnzCase{"given number, counter below it jumps", 3, 3, 1, 103, 103},
                      PofnzCase{"given number, counter above it stays", 3, 3, 5, 103, 5},
                      PofnzCase{"given number in run state 5", 5, 8, 2, 108, 108},
                      PofnzCase{"last three-digit code", 3, 0, 898, 999, 899},
                      PofnzCase{"next after 999 wraps", 3, 0, 899, 101, 1},
                      PofnzCase{"counter after a jump wraps", 3, 0, 950, 152, 52},
                      PofnzCase{"run state 5 wraps", 5, 0, 999, 201, 101},
                      PofnzCase{"given number above 899 wraps", 3, 950, 1000, 151, 1000},
                      PofnzCase{"negative number stays among the listings", 3, -1, 0, 998, 0}),
    [](const ::testing::TestParamInfo<PofnzCase>& i) {
        // GoogleTest wants parameter names of letters, digits and underscores, each used once, so
        // two cases must not differ in punctuation alone.
        std::string s = i.param.what;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST_F(PositionFolder, PofnzOpensTheListingFileInThePlanFolder) {
    compos().number = 17;
    // In run state 3 a counter of 0 gives code 101, where run state 5 starts with 102. The 1
    // behind name asks for unit 11 to be opened.
    compos().header[1] = 0;
    commal().run_state = 3;
    std::string name, path;
    int unit = 0, status = -1, length = 0;
    Pofnz(0, name, 1, unit, status, path, length);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(io::is_open(11));
    ASSERT_TRUE(io::write(11, "(A)", {"Liste"}).ok());
    io::close(11);
    EXPECT_EQ(read(plan() / "dat0017.101"), "Liste\n");
}

TEST_F(PositionFolder, DrucomSetsTheHeaderTexts) {
    COMDRU& d = comdru();
    Drucom(4, 5, "TITEL");
    // A short title is filled to 50 columns with a dot in the last one, 5 + 44 + 1; a title of 60
    // characters is cut to 50 and gets no dot.
    EXPECT_EQ(d.head_title.str(), "TITEL" + std::string(44, ' ') + ".");
    Drucom(4, 60, std::string(60, 'T'));
    EXPECT_EQ(d.head_title.str(), std::string(50, 'T'));
    // Text 2 has 50 columns but takes just 37 characters. Below, the name is cut to 16, the
    // version is filled to 5, and number 6 leaves the version as it was.
    Drucom(2, 50, std::string(50, 'A'));
    EXPECT_EQ(d.head_a.str(), std::string(37, 'A') + std::string(13, ' '));
    Drucom(3, 3, "BBB");
    EXPECT_EQ(d.head_b.str(), "BBB" + std::string(47, ' '));
    Drucom(1, 20, "POSITION-NAME-LANG");
    EXPECT_EQ(d.head_name.str(), "POSITION-NAME-LA");
    Drucom(5, 4, "1.02");
    EXPECT_EQ(d.head_version.str(), "1.02 ");
    Drucom(6, 4, "XXXX");
    EXPECT_EQ(d.head_version.str(), "1.02 ");
}

}  // namespace
}  // namespace orv::mask
