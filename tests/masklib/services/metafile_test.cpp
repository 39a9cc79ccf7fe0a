/*
 * Draws small pictures and compares the text file they leave, record by record. A drawing runs
 * from Metini, which writes the header, through the drawing calls to Metend, and the file is read
 * after that. A record is a code line with its values on the lines below. Pen, line type and
 * rotation are kept in the global metcom area, which outlives a drawing, so the fixture resets it
 * around a test, and some tests open a second drawing to see what carries over.
 */
#include "masklib/services/metafile.h"

#include "../common/mask_fixture.h"
#include "masklib/screen/bconf.h"
#include "platform/io/units.h"

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace orv::mask {
namespace {

using testing::MaskFolder;
namespace fs = std::filesystem;

// Metini gets this DOS path; on the host the file appears as prg() / "BILD.MTA", where file()
// reads it.
constexpr std::string_view kName = "C:\\ORVALIS\\PRG\\BILD.MTA";

// The shipped BCONF (picture grid 25 rows x 80 columns) in the current folder and a
// writer state as at the start of a program run.
class Metafile : public MaskFolder {
protected:
    // The base SetUp comes first because BCONF is copied into the folder prg() names. A fresh
    // metcom makes the first opening write pen and line type, which the 14 header lines skipped by
    // body() rely on.
    void SetUp() override {
        MaskFolder::SetUp();
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF", prg() / "BCONF");
        metcom_area() = metcom{};
        set_mcreal_hook({});
    }
    // Hook and writer state are global: a hook left set could still refer to the locals of a
    // finished test.
    void TearDown() override {
        set_mcreal_hook({});
        metcom_area() = metcom{};
        MaskFolder::TearDown();
    }

    // The margins count columns and rows of the picture grid, not plot units.
    static void open(float left = 0, float right = 0, float bottom = 0, float top = 0) {
        Metini(30, kName, static_cast<int>(kName.size()), left, right, bottom, top);
    }
    std::string file() const { return read(prg() / "BILD.MTA"); }
    // The lines after the header that an opening with the pen and line type already 1
    // writes (10 lines), or after the first header (14 lines).
    std::string body(std::size_t header_lines = 14) const {
        std::istringstream in(file());
        std::string out, l;
        for (std::size_t k = 0; std::getline(in, l); ++k)
            if (k >= header_lines) out += l + "\n";
        return out;
    }
    static std::string bconf_line(const fs::path& p, int n) {
        std::istringstream in(read(p));
        std::string l;
        for (int k = 1; k <= n; ++k) std::getline(in, l);
        return l;
    }
};

// The whole picture is 240 by 180 units. Record 1 holds that size divided by 2.54 (240 / 2.54 =
// 94.48819), record 2 the window as left, right, bottom, top, and record 9 a character size of a
// tenth of the first value in record 1. Records 13 and 14, pen and line type, are the four lines
// that a later opening may leave out.
constexpr const char* kFirstHeader =
    "ANFANG METAFILE\n"
    "0 0\n"
    " 1\n94.48819 70.86614\n"
    " 2\n0 240. 0 180.\n"
    "91\n 1\n"
    " 9\n9.448819 9.448819 0\n"
    "13\n 1\n"
    "14\n 1\n";

TEST_F(Metafile, FirstDrawingOfARunStartsWithTheFullHeader) {
    open();
    Metend();
    EXPECT_EQ(file(), kFirstHeader);
    // The picture window for the viewer: left column, bottom row, right column, top row.
    EXPECT_EQ(bconf_line(prg() / "BCONF", 5), "1 25 80 1 25 80");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Metafile, APictureGridOfZeroIsReportedAndTheScreenGridTaken) {
    std::string bconf = read(prg() / "BCONF");
    const std::size_t at = bconf.find("0 0 24 79 25 80");
    ASSERT_NE(at, std::string::npos);
    // Both strings have 15 characters, so the rest of BCONF keeps its place. Rows 0 to 24 and
    // columns 0 to 79 again make 25 x 80, which is why the header comes out the same as with the
    // shipped file.
    bconf.replace(at, 15, "0 0 24 79  0  0");
    write(prg() / "BCONF", bconf);
    open();
    Metend();
    EXPECT_EQ(file(), kFirstHeader);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("25 x 80"), std::string::npos) << messages_[0];
}

TEST_F(Metafile, SecondDrawingRepeatsNoPenAndLineType) {
    open();
    Metend();
    // Eight columns of 240 / 80 = 3 units put the left edge at 24, and five rows of 180 / 25 = 7.2
    // put the bottom at 36. The 216 by 144 units left, divided by 2.54, give 85.03937 by 56.69291,
    // and the character size shrinks with the width.
    open(8, 0, 5, 0);
    Metend();
    EXPECT_EQ(file(),
              "ANFANG METAFILE\n"
              "0 0\n"
              " 1\n85.03937 56.69291\n"
              " 2\n24. 240. 36. 180.\n"
              "91\n 1\n"
              " 9\n8.503937 8.503937 0\n");
    // Columns and rows count from 1, rows from the top: eight columns skipped start the window at
    // column 9, five rows skipped end it at row 25 - 5 = 20.
    EXPECT_EQ(bconf_line(prg() / "BCONF", 5), "9 20 80 1 25 80");
}

TEST_F(Metafile, AChangedPenFromAnEarlierDrawingIsWrittenAgain) {
    open();
    Mpen(3);
    Metend();
    open();
    Metend();
    // Pen 3 is still remembered at the second opening, so going to pen 1 is a change and gets its
    // record. The line type was 1 already and gets none, which leaves ten header lines in front.
    EXPECT_EQ(body(10), "13\n 1\n");
}

TEST_F(Metafile, RealLinesAreCompacted) {
    struct Case {
        std::vector<float> values;
        const char* line;
    };
    // Trailing zeros go but the point stays, and zero, even negative zero, becomes a bare 0. 0.1
    // and 9999999 are still written in fixed form, while 0.05 and 1.0e7 take an exponent.
    const std::vector<Case> cases{
        {{1.5f, 0.0f, 120.0f}, "1.5 0 120."},
        {{2.0f, -2.5f, 100.0f}, "2. -2.5 100."},
        {{-0.0f, 0.1f, 12345.67f}, "0 0.1 12345.67"},
        {{1.0e7f, 0.05f}, "0.1000000E+08 0.5000000E-01"},
        {{6.2831855f, 9999999.0f}, "6.283185 9999999."},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(real_line(static_cast<int>(c.values.size()), c.values), c.line);
    const std::array<float, 12> twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // A line holds ten values at most; the eleventh and twelfth are dropped.
    EXPECT_EQ(real_line(12, twelve), "1. 2. 3. 4. 5. 6. 7. 8. 9. 10.");
}

TEST_F(Metafile, DrawingRecords) {
    open();
    Mmove(1.5f, 0.0f);
    Mplot(120.0f, 2.0f);
    // Codes 4 and 6 move and draw to absolute positions, codes 7 and 5 do the same by offsets.
    Mimove(-1.0f, 0.5f);
    Miplot(0.25f, -3.0f);
    const std::array<float, 3> x{1, 2, 3}, y{4, 5, 6};
    Mline(x, y, 3);
    // A count of zero writes nothing, not even the move to the first point.
    Mline(x, y, 0);
    // The box is one absolute move and four relative strokes that add up to zero, so the pen ends
    // at the starting corner.
    Mbox(10.0f, 20.0f, 5.0f, 3.0f, 0.0f);
    Mscale(0.0f, 100.0f, 0.0f, 50.0f);
    Mcmasz(0);
    Mcsize(2.0f, 3.0f, 0.5f);
    // Only the last angle is converted to degrees: pi / 2 comes out as 90., while the pi before it
    // stays 3.141593.
    Mcirc(10.0f, 5.0f, 6.0f, 2.0f, 1.0f, 0.0f, 3.1415927f, 3.1415927f / 2.0f);
    Msetfa(5);
    Msetco(9);
    Metend();
    EXPECT_EQ(body(), " 4\n1.5 0\n"
                      " 6\n120. 2.\n"
                      " 7\n-1. 0.5\n"
                      " 5\n0.25 -3.\n"
                      " 4\n1. 4.\n 6\n2. 5.\n 6\n3. 6.\n"
                      " 4\n10. 20.\n 5\n5. 0\n 5\n0 3.\n 5\n-5. 0\n 5\n0 -3.\n"
                      " 2\n0 100. 0 50.\n"
                      "91\n 0\n"
                      " 9\n2. 3. 0.5\n"
                      "15\n10. 5. 6. 2. 1. 0 3.141593 90.\n"
                      " 140\n   5\n");
    // The colour leaves no record in the file, so it is checked in the shared state.
    EXPECT_EQ(metcom_area().colour, 9);
}

TEST_F(Metafile, PenAndLineTypeAreWrittenOnlyOnAChange) {
    open();
    Mpen(3);
    Mpen(3);
    Mltype(2);
    Mltype(2);
    // Returning to 1 is a change too, since the comparison is with the last pen set and not with
    // the default.
    Mpen(1);
    Metend();
    EXPECT_EQ(body(), "13\n 3\n14\n 2\n13\n 1\n");
}

TEST_F(Metafile, TheRotationOfABoxEndsWithIt) {
    open();
    Mbox(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    // The rotation is shared state: left at 1.0, it would carry over into the drawing calls that
    // follow the box.
    EXPECT_EQ(metcom_area().rotation, 0.0f);
    Mmove(1.0f, 2.0f);
    Metend();
    const std::string b = body();
    const std::string last = " 4\n1. 2.\n";
    ASSERT_GE(b.size(), last.size());
    EXPECT_EQ(b.substr(b.size() - last.size()), last);
}

TEST_F(Metafile, TextRecords) {
    open();
    // Texts are drawn with line type 1. The first text that is really written puts 14 / 1 in front
    // of itself, and the later ones find it set already.
    Mltype(3);
    Mcplot("A", 1, 0.0f, "", 0);
    // A count of zero, blanks alone and NUL characters alone write no record when no format is
    // given.
    Mcplot("A", 0, 0.0f, "", 0);
    Mcplot("   ", 3, 0.0f, "", 0);
    Mcplot(std::string(2, '\0'), 2, 0.0f, "", 0);
    Mcplot("ABCDEF", 3, 0.0f, "", 0);
    // With a format the number is printed instead of the text. I3 rounds halves away from zero, so
    // 2.5 gives 3 and -2.5 gives -3, and only the counted characters of the format are used, so
    // "rest" is ignored.
    Mcplot("", 6, 2.5f, "(F6.2)", 6);
    Mcplot("", 3, 2.5f, "(I3)", 4);
    Mcplot("", 3, -2.5f, "(I3)rest", 4);
    Mcplot("   ", 5, 7.0f, "(F5.1)", 6);
    Metend();
    EXPECT_EQ(body(), "14\n 3\n14\n 1\n"
                      " 8\n 1\nA\n"
                      " 8\n 3\nABC\n"
                      " 8\n 6\n  2.50\n"
                      " 8\n 3\n  3\n"
                      " 8\n 3\n -3\n"
                      " 8\n 5\n  7.0\n");
}

TEST_F(Metafile, DimensionChainWorkedByHand) {
    open();
    const std::array<float, 2> lengths{1.25f, 2.5f};
    // The points lie at 10, 11.25 and 13.75. The line starts 1.5 before the first and is 3.75 + 2
    // * 1.5 = 6.75 long; each mark runs from 18.5 to 21.5. A character is 2.54 wide, so "1.25"
    // starts at 10.625 - 4 * 2.54 / 2 = 5.545, two units above the line.
    Mmasli(lengths, 2, 10.0f, 20.0f, 0.0f, 1.0f, 1, 1, 0.0f);
    Metend();
    const std::string dot = " 0.4 0.4 0 6.283185 0\n";
    EXPECT_EQ(body(), " 9\n9.448819 9.448819 0\n"
                      " 4\n8.5 20.\n 5\n6.75 0\n"
                      " 4\n10. 18.5\n 5\n0 3.\n15\n60. 10. 20." + dot +
                      " 4\n5.545 22.\n 8\n 4\n1.25\n"
                      " 4\n11.25 18.5\n 5\n0 3.\n15\n60. 11.25 20." + dot +
                      " 4\n7.42 22.\n 8\n 4\n2.50\n"
                      " 4\n13.75 18.5\n 5\n0 3.\n15\n60. 13.75 20." + dot);
}

TEST_F(Metafile, OverallDimensionComesFirst) {
    open();
    const std::array<float, 2> lengths{1.0f, 2.0f};
    // The last argument, 5, asks for an overall line at that height, and the 0 before the kind
    // turns the texts off. The total is 1 + 2 = 3, so the overall line runs from -1.5 for a length
    // of 6.
    Mmasli(lengths, 2, 0.0f, 0.0f, 0.0f, 1.0f, 0, 2, 5.0f);
    Metend();
    const std::string b = body();
    const std::string start = " 9\n9.448819 9.448819 0\n"
                              " 4\n0 5.\n 5\n0 -5.\n 7\n3. 0\n 5\n0 5.\n"
                              " 4\n-1.5 5.\n 5\n6. 0\n"
                              " 4\n0 3.5\n 5\n0 3.\n";
    EXPECT_EQ(b.substr(0, start.size()), start);
    std::size_t dots = 0;
    for (std::size_t p = b.find("15\n60."); p != std::string::npos; p = b.find("15\n60.", p + 1)) ++dots;
    EXPECT_EQ(dots, 5u);  // two on the overall line, three on the chain
    EXPECT_EQ(b.find(" 8\n"), std::string::npos);
}

TEST_F(Metafile, NothingButTheSettingsForAChainWithoutLength) {
    open();
    const std::array<float, 2> lengths{0.0f, 0.0f};
    // The rotation goes into the character size record, but with a total of zero no line, mark or
    // text follows, and it must still be reset on return.
    Mmasli(lengths, 2, 0.0f, 0.0f, 0.5f, 1.0f, 1, 1, 5.0f);
    EXPECT_EQ(metcom_area().rotation, 0.0f);
    Metend();
    EXPECT_EQ(body(), " 9\n9.448819 9.448819 0.5\n");
}

// The texts of a one-length chain: the main text and, when there is one, the raised digit.
class DimensionText : public Metafile {
protected:
    std::vector<std::string> texts(float length, int kind) {
        // Without this reset a second call in the same test would get the 10-line header, and
        // body() would swallow the first four lines of the drawing.
        metcom_area() = metcom{};
        open();
        const std::array<float, 1> l{length};
        Mmasli(l, 1, 0.0f, 0.0f, 0.0f, 1.0f, 1, kind, 0.0f);
        Metend();
        std::vector<std::string> out;
        std::istringstream in(body());
        std::vector<std::string> lines;
        for (std::string s; std::getline(in, s);) lines.push_back(s);
        // A text record is the code " 8", the character count and then the text, hence the step of
        // two and the bound k + 2.
        for (std::size_t k = 0; k + 2 < lines.size(); ++k)
            if (lines[k] == " 8") out.push_back(lines[k + 2]);
        return out;
    }
};

TEST_F(DimensionText, ByKind) {
    struct Case {
        float length;
        int kind;
        std::vector<std::string> texts;
    };
    // Kind 1 writes two decimals, raises a third one (1.255 gives "1.25" and "5") and shows
    // lengths below 1 as hundredths, so 0.05 is "05". Kind 2 shows 0.5 as "5", kind 3 as "0.5",
    // and both drop trailing zeros. Kinds 0 and 7 come out like kind 1.
    const std::vector<Case> cases{
        {1.25f, 1, {"1.25"}},  {2.5f, 1, {"2.50"}},   {1.255f, 1, {"1.25", "5"}}, {0.5f, 1, {"50"}},
        {0.05f, 1, {"05"}},    {12.5f, 1, {"12.50"}}, {2.5f, 3, {"2.5"}},         {2.0f, 3, {"2"}},
        {2.25f, 3, {"2.25"}},  {0.5f, 3, {"0.5"}},    {0.5f, 2, {"5"}},           {12.5f, 2, {"12.5"}},
        {12.0f, 2, {"12"}},    {1.25f, 0, {"1.25"}},  {0.5f, 0, {"50"}},          {2.5f, 7, {"2.50"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(c.length, c.kind), c.texts) << c.length << " kind " << c.kind;
}

TEST_F(Metafile, TheRaisedDigitStandsAfterTheText) {
    open();
    const std::array<float, 1> l{1.255f};
    Mmasli(l, 1, 0.0f, 0.0f, 0.0f, 1.0f, 1, 1, 0.0f);
    Metend();
    // Five characters (the raised digit counted) centred over 1.255: start
    // 0.6275 - 6.35; the raised digit four widths on, 3.27 above the line.
    const std::string b = body();
    EXPECT_NE(b.find(" 4\n-5.7225 2.\n 8\n 4\n1.25\n 4\n4.4375 3.27\n 8\n 1\n5\n"), std::string::npos) << b;
}

TEST_F(Metafile, ARealLineHookReplacesTheWriter) {
    std::vector<std::vector<float>> kept;
    open();
    set_mcreal_hook([&](int n, std::span<const float> v) { kept.emplace_back(v.begin(), v.begin() + n); });
    Mmove(1.0f, 2.0f);
    Mcsize(1.0f, 1.0f, 0.0f);
    set_mcreal_hook({});
    Mmove(3.0f, 4.0f);
    Metend();
    EXPECT_EQ(body(), " 4\n 9\n 4\n3. 4.\n");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(kept[1].size(), 3u);
}

TEST_F(Metafile, TurningBackAndComparing) {
    float xo = 0, yo = 0;
    // The point is turned by the negative angle: (1, 0) with a quarter turn lands on (0, -1), not
    // (0, 1).
    Mtrwin(1.0f, 0.0f, xo, yo, 3.1415927f / 2.0f);
    EXPECT_NEAR(xo, 0.0f, 1e-6);
    EXPECT_NEAR(yo, -1.0f, 1e-6);
    Mtrwin(2.0f, 3.0f, xo, yo, 0.0f);
    EXPECT_EQ(xo, 2.0f);
    EXPECT_EQ(yo, 3.0f);
    EXPECT_EQ(Irr(4, 4), 1);
    EXPECT_EQ(Irr(4, -4), 0);
}

}  // namespace
}  // namespace orv::mask
