// The stroke font (its source, ZGRA.DAT and its reader) and the drawing on the screen:
// mapping, clipping, pens and dashes, arcs and stroke texts.
#include "screen_fixture.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/stroke.h"
#include "masklib/services/metafile.h"
#include "platform/io/iostat.h"
#include "platform/io/units.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <utility>

namespace orv::mask::testing {
namespace {

// Builds fonts from Hershey text and a table of extra signs, compares the resulting words and file
// bytes with worked values, then draws with them and counts lit pixels. The word, font, clipping
// and arc tests call their functions directly, while the drawing tests run inside run_screen on a
// simulated screen. A drawing test normally writes the font file first, sets up the screen and
// mapping, moves the current point and then plots lines, arcs or texts. The calls share two global
// areas, metcom_area (pen, line type, colour) and stroke_state (mapping, clip box, current point),
// so a test must reset what it changes.
constexpr const char* kZgra = "C:\\ORVALIS\\PRG\\ZGRA.DAT";

// Slot 15 (the colour word after opening) holds yellow; the screen is black.
const std::vector<int> kSlots = {0, 7, 1, 15, 15, 1, 0, 7, 8, 15, 0, 15, 8, 12, 14, 0, 15, 1, 4};
// Counted from 1, entry 15 of kSlots is 14, and drawing_screen selects colour 15. Strokes
// therefore appear in this colour, and the pixel tests compare with it.
const ui::Rgb kInk = colour_rgb(14);

class Stroke : public ScreenFolder {
protected:
    // Both areas are global and outlive a test, so they go back to their defaults before and after
    // each one. Otherwise a pen or clip box left by one test would change the next.
    void SetUp() override {
        ScreenFolder::SetUp();
        metcom_area() = metcom{};
        stroke_state() = StrokeState{};
    }
    void TearDown() override {
        metcom_area() = metcom{};
        stroke_state() = StrokeState{};
        ScreenFolder::TearDown();
    }

    // A 640 x 480 screen; page window 0..64 x 0..48 at 10 pixels a unit, y upwards
    // (configuration box 0 479 639 0): page (x, y) is pixel (10 x, 479 - 10 y).
    static void drawing_screen() {
        // With this mapping Omove(10, 10) lands on pixel (100, 379), and the expected pixels in
        // the drawing tests are worked out that way.
        set_up_screen(640, 480, 1, "t'Terminal'h19w8b", kSlots);
        eboxf(0, 0, 639, 479, 0);
        Lbcput(3, std::int32_t{479});
        Lbcput(5, std::int32_t{0});
        Lbcput(66, 1.0f);
        metcom& m = metcom_area();
        m.pen = 1;
        m.line_type = 1;
        m.colour = 15;
        // The pixel box goes in before the page window because the scale needs both: 640 / 64 and
        // 480 / 48 each give 10 pixels a unit.
        Oinioli(0.0f, 640.0f, 0.0f, 480.0f);
        Oscale(0.0f, 64.0f, 0.0f, 48.0f);
    }
    static void clear() { eboxf(0, 0, 639, 479, 0); }
    // Returning the lit pixels as a set lets a test compare two whole pictures with one equality,
    // whatever order they were drawn in.
    static std::set<std::pair<int, int>> lit() {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (ui::screen().pixel(x, y) == kInk) s.insert({x, y});
        return s;
    }
    // Both ends count, so on a column crossing a horizontal line the result is the line's
    // thickness in pixels.
    static int lit_rows_at(int x, int y1, int y2) { return count_colour(x, y1, x, y2, kInk); }
};

// ---------------------------------------------------------------- the font

TEST(StrokeWord, PenAndPointOfAWord) {
    // A word is 10000 x pen + 100 x (x + 39) + (y + 29). Here 45 - 39 gives x = 6 and 59 - 29
    // gives y = 30. Each coordinate has two decimal digits, so x runs from -39 to 60 and y from
    // -29 to 70; the last two checks are these corners, 0 and 9999.
    const int w = 10000 + 45 * 100 + 59;
    EXPECT_EQ(stroke_pen(w), 1);
    EXPECT_EQ(stroke_x(w), 6);
    EXPECT_EQ(stroke_y(w), 30);
    EXPECT_EQ(stroke_word(1, 6, 30), w);
    EXPECT_EQ(stroke_word(0, -39, -29), 0);
    EXPECT_EQ(stroke_word(0, 60, 70), 9999);
}

// A Hershey entry: the vertex count covers the bounds pair and every " R".
std::string jhf_entry(const std::string& body) {
    // The header is a five-character number and the count right-aligned in three columns. Two
    // characters make one pair, so "JZRFR[" gets the count 3: the bounds and two points.
    char head[32];
    std::snprintf(head, sizeof head, "12345%3zu", body.size() / 2);
    return head + body + "\n";
}

// A font of ASCII 32-126 in which every glyph is the stroke (0,-12)-(0,9) unless given;
// '(' spans -16..16, so the cell scale is 60 / 32; '.' is the simplex font's.
std::string test_font(const std::map<char, std::string>& given, int entries = 95) {
    // Glyphs passed in win over the two defaults, so a test can replace '(' and thereby change the
    // scale of the whole font.
    std::map<char, std::string> g = given;
    if (!g.count('(')) g['('] = "JZRBRb";
    if (!g.count('.')) g['.'] = "NVRVQWRXSWRV";
    std::string out;
    // Entries carry no character code; their position gives it, starting at 32. With 40 entries
    // the font ends at code 71, so 'H' (72) is the first letter missing.
    for (int c = 32; c < 32 + entries; ++c) {
        const auto it = g.find(static_cast<char>(c));
        out += jhf_entry(it != g.end() ? it->second : "JZRFR[");
    }
    return out;
}

StrokeFont real_font() { return build_stroke_font_file(default_hershey_font()); }

TEST(StrokeFontHershey, EntriesAreReadWithTheirPenLifts) {
    // The '!' of the simplex font, and an entry wrapped onto a second line.
    const std::vector<HersheyGlyph> g = parse_jhf("12345  9MWRFRT RRYQZR[SZRY\n12345  3JZRF\nR[\n");
    // A coordinate is the character's distance from 'R': M is -5, W is 5, F is -12 and T is 2. The
    // pair " R" lifts the pen, which splits the first entry into two strokes.
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].left, -5);
    EXPECT_EQ(g[0].right, 5);
    using P = std::vector<std::pair<int, int>>;
    ASSERT_EQ(g[0].strokes.size(), 2u);
    EXPECT_EQ(g[0].strokes[0], (P{{0, -12}, {0, 2}}));
    EXPECT_EQ(g[0].strokes[1], (P{{0, 7}, {-1, 8}, {0, 9}, {1, 8}, {0, 7}}));
    EXPECT_EQ(g[1].strokes, (std::vector<P>{P{{0, -12}, {0, 9}}}));

    // The first entry announces 9 pairs but holds 5, the second has a letter in its count, and the
    // third stops before the count.
    for (const std::string bad : {"12345  9MWRFRT RRY\n", "12345 x9MWRFRT RRYQZR[SZRY\n", "12345"}) {
        EXPECT_THROW(parse_jhf(bad), std::runtime_error) << bad;
    }
}

TEST(StrokeFontHershey, GlyphsAreFittedIntoTheCell) {
    // W is 40 units wide: 75 cell units at the common scale, so it is narrowed to 60.
    const StrokeFont f = build_stroke_font(test_font({{'W', "JZ>RfR"}}));
    // (0,-12)-(0,9) at 60/32 from y = 16: (30, 52.5) to (30, 13.125).
    const int a = f.start['A'];
    // Hershey y points down and cell y points up, so the top at -12 becomes (16 + 12) x 60 / 32 =
    // 52.5, stored as 53. The end index is inclusive: a difference of 2 means three words, the two
    // points and a closing pen-up move to (60, 0), which is the advance to the next cell.
    ASSERT_EQ(f.end['A'] - a, 2);
    EXPECT_EQ(f.words[a], stroke_word(0, 30, 53));
    EXPECT_EQ(f.words[a + 1], stroke_word(1, 30, 13));
    EXPECT_EQ(f.words[a + 2], stroke_word(0, 60, 0));
    const int w = f.start['W'];
    EXPECT_EQ(f.words[w], stroke_word(0, 0, 30));
    EXPECT_EQ(f.words[w + 1], stroke_word(1, 60, 30));
    // The table's signs stand on the font's baseline, 13: the plus-minus bar at 4.
    EXPECT_EQ(f.words[f.end[241] - 2], stroke_word(0, 17, 17));
}

TEST(StrokeFontHershey, CurvesAreSimplifiedNotDropped) {
    // Every letter and digit a circle of 40 points: 2500 words and more unsimplified.
    std::string circle = "JZ";
    // The loop runs to 40 inclusive so that the last point repeats the first and closes the
    // circle, 41 points in all.
    for (int k = 0; k <= 40; ++k) {
        const double t = 2.0 * 3.14159265358979 * k / 40.0;
        circle += static_cast<char>('R' + std::lround(10 * std::cos(t)));
        circle += static_cast<char>('R' + std::lround(10 * std::sin(t)));
    }
    std::map<char, std::string> given;
    for (char c = '0'; c <= '9'; ++c) given[c] = circle;
    for (char c = 'A'; c <= 'Z'; ++c) given[c] = circle;
    for (char c = 'a'; c <= 'z'; ++c) given[c] = circle;
    const StrokeFont f = build_stroke_font(test_font(given));
    for (const char c : std::string("0Oaz")) {
        // The difference leaves out the closing word. More than 6 points means the shape is still
        // round, and fewer than 40 means some of the 41 were dropped.
        const int n = f.end[static_cast<int>(c)] - f.start[static_cast<int>(c)];
        EXPECT_GT(n, 6) << c;
        EXPECT_LT(n, 40) << c;
    }
}

TEST(StrokeFontSource, EveryCharacterIsOneCellWide) {
    const StrokeFont f = real_font();
    // The blank is a single pen-up word that moves on by one cell, so its start and end are the
    // same index.
    const int blank = f.start[' '];
    EXPECT_EQ(f.end[' '], blank);
    EXPECT_EQ(f.words[blank], stroke_word(0, 60, 0));
    int last = 0;
    for (int c = 1; c <= kStrokeCodes; ++c) {
        ASSERT_LE(f.start[c], f.end[c]) << c;
        ASSERT_GE(f.start[c], 1) << c;
        ASSERT_LE(f.end[c], kStrokeWords) << c;
        last = std::max<int>(last, f.end[c]);
        const int end_word = f.words[f.end[c]];
        EXPECT_EQ(stroke_pen(end_word), 0) << c;
        EXPECT_EQ(stroke_x(end_word), 60) << c;
        for (int k = f.start[c]; k <= f.end[c]; ++k) {
            const int w = f.words[k];
            EXPECT_TRUE(stroke_pen(w) == 0 || stroke_pen(w) == 1) << c;
            EXPECT_TRUE(stroke_x(w) >= 0 && stroke_x(w) <= 60 && stroke_y(w) >= 0 && stroke_y(w) <= 60) << c;
        }
    }
    // The unused rest has to be zero. The test with a shorter stroke record relies on it when it
    // compares all words after leaving that rest out of the file.
    for (int k = last + 1; k <= kStrokeWords; ++k) EXPECT_EQ(f.words[k], 0);

    // Codes without a glyph draw as the blank.
    EXPECT_EQ(f.start[200], blank);
    EXPECT_EQ(f.start[8], blank);

    // Every character the drawings write has strokes.
    std::string needed = "0123456789.,-+/()=:%!\"#&'*;<>?[]_|";
    for (char c = 'A'; c <= 'Z'; ++c) needed += c;
    for (char c = 'a'; c <= 'z'; ++c) needed += c;
    needed += "\x8e\x99\x9a\x84\x94\x81\xe1\xf8\xfd\xfc\x9d\x9b\x9e\xe6\xf1";
    for (const char ch : needed) {
        // Plain char may be signed; without the cast a code such as 0x8e would become a negative
        // index.
        const int c = static_cast<unsigned char>(ch);
        int drawn = 0;
        for (int k = f.start[c]; k <= f.end[c]; ++k) drawn += stroke_pen(f.words[k]);
        EXPECT_GT(drawn, 0) << "character " << c;
    }

    // An umlaut is its letter and two dots above it, one each side of the middle.
    for (const auto& [umlaut, letter] : {std::pair{142, 'A'}, std::pair{153, 'O'}, std::pair{129, 'u'}}) {
        // Here n counts the letter's strokes without its closing word. The umlaut repeats exactly
        // these n words, so its dots begin at start + n.
        const int a = f.start[static_cast<int>(letter)], n = f.end[static_cast<int>(letter)] - a;
        int top = 0;
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(f.words[f.start[umlaut] + k], f.words[a + k]) << umlaut;
            top = std::max(top, stroke_y(f.words[a + k]));
        }
        int left = 0, right = 0;
        // The loop stops before the closing word, whose x of 60 would otherwise be counted as a
        // point on the right and upset the balance.
        for (int k = f.start[umlaut] + n; k < f.end[umlaut]; ++k) {
            EXPECT_GT(stroke_y(f.words[k]), top) << umlaut;
            (stroke_x(f.words[k]) < 30 ? left : right) += 1;
        }
        EXPECT_GT(left, 0) << umlaut;
        EXPECT_EQ(left, right) << umlaut;
    }
}

TEST(StrokeFontSource, FaultsNameTheirPlace) {
    struct Case {
        std::string font, extras, said;
    };
    const std::string table(stroke_extras());
    // If the text to replace is not in the table, find gives npos and replace throws, so a
    // reworded table row fails the test instead of passing an unchanged table.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = table;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The 1300 points cycle through the corners of a triangle. No three in succession lie on one
    // line, so simplifying could not bring the stroke below the limit.
    std::string zigzag = "200 many :";
    for (int k = 0; k < 1300; ++k) zigzag += k % 3 == 0 ? " 0,0" : k % 3 == 1 ? " 60,0" : " 30,40";
    const std::string font = test_font({});
    // Table heights count from the baseline 13, so a y of 50 lands at 63, above the cell's 60. An
    // entry "@111" builds on the glyph of code 111, which must exist. Code 65 clashes with the
    // font's own 'A', and renaming 158 to 201 leaves the needed 158 without strokes.
    const std::vector<Case> cases{
        {font, with("241 plus-minus : 30,34", "241 plus-minus : 30,50"), "outside the character cell"},
        {font, with("241 plus-minus : 30,34", "241 plus-minus : -1,34"), "outside the character cell"},
        {font, with("158 times :", "158 times"), "CODE NAME : STROKES"},
        {font, with("158 times : 18,32", "158 times : 18;32"), "is not \"x,y\""},
        {font, with("158 times :", "065 times :"), "given twice"},
        {font, with("158 times :", "256 times :"), "outside 1-255"},
        {font, with("155 o-slash : @111", "155 o-slash : @201"), "201 is not defined"},
        {font, with("158 times : 18,32 42,8 ; 18,8 42,32", "158 times :"), "158 has no strokes"},
        {font, with("158 times : 18,32 42,8 ; 18,8 42,32", "201 times : 1,1"), "158 has no strokes"},
        {font, table + zigzag + "\n", "more than 1250"},
        // A needed glyph the font leaves empty or lacks.
        {test_font({{'A', "JZ"}}), table, "character 65 has no strokes"},
        {test_font({}, 40), table, "character 72 has no strokes"},
        // Descenders of the table would leave the cell when the font has none.
        {test_font({{'(', "JZRFR["}}), table, "outside the character cell"},
    };
    for (const Case& c : cases) {
        try {
            build_stroke_font(c.font, c.extras);
            // This failure does not stop the loop, so one run reports each case that raises no
            // fault.
            ADD_FAILURE() << "no fault for: " << c.said;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(build_stroke_font_file("/nonexistent/futural.jhf"), std::runtime_error);
}

TEST_F(Stroke, ZgraDatIsThreeSegmentedRecords) {
    write_zgra(kZgra);
    const std::string bytes = read(prg() / "ZGRA.DAT");
    // 510 + 8, 510 + 8 and 2500 + 40 framed bytes, the start and end bytes.
    ASSERT_EQ(bytes.size(), 3578u);
    EXPECT_EQ(static_cast<unsigned char>(bytes.front()), 75);
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 130);

    // Read as the viewer does: a stream of 16-bit words, a control word before each
    // record and after every 64 data words of a record.
    std::vector<std::int16_t> stream;
    // Bytes are joined low byte first. The 3578 bytes make 1789 words: 1760 of data, 4 + 4 + 20
    // control words for the blocks of up to 64, and the last one.
    for (std::size_t k = 0; k + 1 < bytes.size(); k += 2)
        stream.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[k]) |
                                                   (static_cast<unsigned char>(bytes[k + 1]) << 8)));
    std::size_t p = 0;
    auto record = [&](int n) {
        std::vector<std::int16_t> r;
        for (int k = 0; k < n; ++k) {
            if (k % 64 == 0) ++p;
            // The bounds-checked at() turns a stream that is too short into an exception rather
            // than a read past its end.
            r.push_back(stream.at(p++));
        }
        return r;
    };
    // The three calls advance the same p, so they must stay in the order of the records in the
    // file. Declarators in one declaration are evaluated from left to right.
    const std::vector<std::int16_t> starts = record(255), ends = record(255), words = record(1250);
    EXPECT_EQ(p + 1, stream.size());  // the file's last control word
    const StrokeFont f = real_font();
    for (int c = 1; c <= 255; ++c) {
        // The tables are indexed from 1 by character code, the record vectors from 0, hence c - 1.
        EXPECT_EQ(starts[static_cast<std::size_t>(c - 1)], f.start[c]);
        EXPECT_EQ(ends[static_cast<std::size_t>(c - 1)], f.end[c]);
    }
    for (int k = 1; k <= 1250; ++k) EXPECT_EQ(words[static_cast<std::size_t>(k - 1)], f.words[k]);

    StrokeFont back;
    EXPECT_EQ(read_zgra(1, kZgra, back), 0);
    EXPECT_EQ(back.words, f.words);
    EXPECT_EQ(back.start, f.start);
    EXPECT_EQ(back.end, f.end);
}

TEST_F(Stroke, AShorterStrokeRecordIsReadAsFarAsItGoes) {
    StrokeFont f = real_font();
    int used = 0;
    for (int c = 1; c <= 255; ++c) used = std::max<int>(used, f.end[c]);
    // If the font filled all 1250 words, the record written below would not be shorter and the
    // test would prove nothing.
    ASSERT_LT(used, 1250);
    std::string words;
    for (int k = 1; k <= used; ++k) {
        words.push_back(static_cast<char>(f.words[k] & 0xFF));
        words.push_back(static_cast<char>((f.words[k] >> 8) & 0xFF));
    }
    auto write_font = [&](const std::string& third) {
        ASSERT_TRUE(io::open(5, kZgra, {io::Status::Replace, io::Form::Unformatted, io::Access::Sequential, 0}).ok());
        io::write_unf(5, {f.start});
        io::write_unf(5, {f.end});
        io::write_unf(5, {std::string_view(third)});
        io::close(5);
    };
    write_font(words);
    StrokeFont back;
    EXPECT_EQ(read_zgra(1, kZgra, back), 0);
    EXPECT_EQ(back.start, f.start);
    EXPECT_EQ(back.words, f.words);
    // An index beyond the words the file holds is a damaged font.
    write_font(words.substr(0, words.size() - 2));
    EXPECT_EQ(read_zgra(1, kZgra, back), io::IOS_BAD_DATA);
}

TEST_F(Stroke, ADamagedZgraDatLeavesTheFontWithoutStrokes) {
    write_zgra(kZgra);
    const std::string whole = read(prg() / "ZGRA.DAT");
    const StrokeFont none;
    StrokeFont f;

    // The start byte and record 1 take 519 bytes and record 2 ends at 1037, so a cut at 1000 falls
    // inside the second record.
    write(prg() / "ZGRA.DAT", whole.substr(0, 1000));  // ends inside record 2
    EXPECT_NE(read_zgra(1, kZgra, f), 0);
    EXPECT_EQ(f.end, none.end);

    StrokeFont bad = real_font();
    // The range crosses the table's limit of 1250. Loaded as it stands, it would make drawing 'A'
    // read beyond the words.
    bad.start[65] = 1240;
    bad.end[65] = 1260;
    ASSERT_TRUE(io::open(5, kZgra, {io::Status::Replace, io::Form::Unformatted, io::Access::Sequential, 0}).ok());
    io::write_unf(5, {bad.start});
    io::write_unf(5, {bad.end});
    io::write_unf(5, {bad.words});
    io::close(5);
    EXPECT_EQ(read_zgra(1, kZgra, f), io::IOS_BAD_DATA);
    EXPECT_EQ(f.end, none.end);
    // The reader must close its unit after a failure too, or the unit would stay in use for the
    // next open.
    EXPECT_FALSE(io::is_open(1));
}

// ---------------------------------------------------------------- clipping

TEST(StrokeClip, SegmentsAreCutToTheRectangle) {
    StrokeState& s = stroke_state();
    // This test has no fixture, so it resets the global state itself here and at the end. The
    // checks between do not return early, so the final reset is reached.
    s = StrokeState{};
    s.pxmin = 0;
    s.pxmax = 100;
    s.pymin = 0;
    s.pymax = 100;
    struct Case {
        float x1, y1, x2, y2;
        int result;
        float cx1, cy1, cx2, cy2;
    };
    // Result 1 means a visible part remains, -1 that nothing does. The segment (-10, 5) to (5,
    // -10) has its ends outside different edges and still misses the box. The last case runs along
    // x + y = 110 and so enters at (10, 100), not at the left edge.
    const std::vector<Case> cases{
        {10, 10, 20, 30, 1, 10, 10, 20, 30},
        {-10, 50, 50, 50, 1, 0, 50, 50, 50},
        {50, 50, -50, 50, 1, 50, 50, 0, 50},
        {30, 50, 30, 150, 1, 30, 50, 30, 100},
        {-20, 10, -5, 90, -1, 0, 0, 0, 0},
        {120, 10, 130, 200, -1, 0, 0, 0, 0},
        {-50, -50, 150, 150, 1, 0, 0, 100, 100},
        {-10, 5, 5, -10, -1, 0, 0, 0, 0},
        {-10, 120, 5, 105, -1, 0, 0, 0, 0},
        {-10, 120, 20, 90, 1, 10, 100, 20, 90},
    };
    for (const Case& c : cases) {
        // Ochkvec cuts the end points in place, so it gets copies and the table keeps its
        // originals for the message.
        float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        int r = 0;
        Ochkvec(x1, y1, x2, y2, r);
        EXPECT_EQ(r, c.result) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        if (r == 1 && c.result == 1) {
            EXPECT_NEAR(x1, c.cx1, 1e-3);
            EXPECT_NEAR(y1, c.cy1, 1e-3);
            EXPECT_NEAR(x2, c.cx2, 1e-3);
            EXPECT_NEAR(y2, c.cy2, 1e-3);
        }
    }

    // Whatever is kept lies in the rectangle and on the segment's line.
    std::uint32_t seed = 12345;
    // A fixed seed and unsigned wrap-around give the same numbers in each run. Values run from
    // -100 to 200, one box width beyond the box on both sides.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 30001) / 100.0f - 100.0f;
    };
    for (int k = 0; k < 500; ++k) {
        const float a = next(), b = next(), c = next(), d = next();
        float x1 = a, y1 = b, x2 = c, y2 = d;
        int r = 0;
        Ochkvec(x1, y1, x2, y2, r);
        if (r != 1) continue;
        for (const float v : {x1, y1, x2, y2}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 100.0f);
        }
        // Nearly upright or level segments are skipped because their slope is unusable or trivial.
        // The tolerance grows with the slope, since an error in x reaches y multiplied by it.
        if (std::fabs(c - a) > 0.01f && std::fabs(d - b) > 0.01f) {
            const float m = (d - b) / (c - a);
            const float tol = 0.01f * (1.0f + std::fabs(m));
            EXPECT_NEAR(y1 - b, m * (x1 - a), tol * 10);
            EXPECT_NEAR(y2 - b, m * (x2 - a), tol * 10);
        }
    }
    s = StrokeState{};
}

// A pixel box without extent or turned over gives no mapping: nothing is drawn with
// an infinite or mirrored scale.
TEST_F(Stroke, APixelBoxWithoutAspectGivesNoMapping) {
    write_zgra(kZgra);
    // The first box has no height, the second runs from right to left. For both the scale must be
    // 0 and the window limits finite, which a division by the extent would not give.
    for (const auto& box : {std::array<float, 4>{0, 100, 50, 50}, std::array<float, 4>{100, 0, 0, 100}}) {
        Oinioli(box[0], box[1], box[2], box[3]);
        Oscale(0.0f, 10.0f, 0.0f, 10.0f);
        const StrokeState& s = stroke_state();
        EXPECT_EQ(s.scale, 0.0f);
        EXPECT_TRUE(std::isfinite(s.wx0) && std::isfinite(s.wx1)) << s.wx0 << " " << s.wx1;
    }
    stroke_state() = StrokeState{};
}

TEST(StrokeArc, QuadraticRoots) {
    double r1 = 0, r2 = 0;
    int none = -1;
    Ozquad(1, -3, 2, r1, r2, none);
    EXPECT_EQ(none, 0);
    EXPECT_DOUBLE_EQ(r1, 2.0);
    EXPECT_DOUBLE_EQ(r2, 1.0);
    Ozquad(1, 2, 1, r1, r2, none);
    EXPECT_EQ(none, 0);
    EXPECT_DOUBLE_EQ(r1, -1.0);
    EXPECT_DOUBLE_EQ(r2, -1.0);
    Ozquad(1, 0, 1, r1, r2, none);
    EXPECT_EQ(none, 1);
    // The square term is so small that the equation is taken as linear, 2x = 4, giving exactly 2;
    // the full formula would give about 1.998. In the next call both factors are that small, so
    // there is no root.
    Ozquad(0.001, 2, -4, r1, r2, none);
    EXPECT_EQ(none, 0);
    EXPECT_DOUBLE_EQ(r1, 2.0);
    Ozquad(0.001, 0.001, 1, r1, r2, none);
    EXPECT_EQ(none, 1);
    // Roots far apart: single precision loses the small one.
    Ozquad(1, -12347, 24690, r1, r2, none);
    EXPECT_EQ(none, 0);
    EXPECT_DOUBLE_EQ(r1, 12345.0);
    EXPECT_NEAR(r2, 2.0, 1e-9);

    float xs[2], ys[2];
    // The circle of radius 5 about (10, 0): the line y = 3 cuts it at x = 6 and 14.
    EXPECT_EQ(Ozschn2(0, 3, 1, 3, 10, 0, 5, 5, 0, xs, ys), 2);
    EXPECT_NEAR(std::min(xs[0], xs[1]), 6.0f, 1e-4);
    EXPECT_NEAR(std::max(xs[0], xs[1]), 14.0f, 1e-4);
    // A vertical line and an ellipse turned by 90 degrees: radius a lies along y.
    EXPECT_EQ(Ozschn2(10, 0, 10, 1, 10, 0, 8, 2, 90, xs, ys), 2);
    EXPECT_NEAR(std::max(ys[0], ys[1]), 8.0f, 1e-4);
    EXPECT_EQ(Ozschn2(20, 0, 20, 1, 10, 0, 5, 5, 0, xs, ys), 0);
    EXPECT_EQ(Ozschn2(3, 3, 3.001f, 3.001f, 10, 0, 5, 5, 0, xs, ys), 0);  // too short to be a line
    // A line almost touching a large circle: its cuts lie close together, where single
    // precision has no digits left.
    const float y = 4999.99f;
    // The expected x, about 10, is computed from the rounded float y. Near 5000 that rounding can
    // reach 0.00024, which shifts x by up to about 0.12, far more than the tolerance of 0.002.
    const double x = std::sqrt(5000.0 * 5000.0 - static_cast<double>(y) * y);
    EXPECT_EQ(Ozschn2(-6000, y, 6000, y, 0, 0, 5000, 5000, 0, xs, ys), 2);
    EXPECT_NEAR(std::max(xs[0], xs[1]), x, 0.002);
    EXPECT_NEAR(std::min(xs[0], xs[1]), -x, 0.002);
}

// ---------------------------------------------------------------- drawing

TEST_F(Stroke, PensDrawOneTwoOrThreeStrokes) {
    write_zgra(kZgra);
    int code = run_screen([&] {
        drawing_screen();
        struct Case {
            int pen, rows;
        };
        // Pens go in pairs: 1 and 2 draw one row, 3 and 4 two, 5 and 6 three. Column 200 is the
        // middle of the line, away from its ends, and row 379 must be lit for every width.
        for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}, Case{6, 3}}) {
            clear();
            metcom_area().pen = c.pen;
            Omove(10, 10);
            Oplot(30, 10);
            EXPECT_EQ(lit_rows_at(200, 370, 390), c.rows) << "pen " << c.pen;
            EXPECT_EQ(ui::screen().pixel(200, 379), kInk);
        }
        // A steep segment is thickened across x.
        clear();
        metcom_area().pen = 5;
        Omove(20, 5);
        Oplot(20, 30);
        EXPECT_EQ(count_colour(190, 300, 210, 300, kInk), 3);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Stroke, LineTypesDashAndEndSolid) {
    write_zgra(kZgra);
    int code = run_screen([&] {
        drawing_screen();
        Omove(10, 10);
        Oplot(14, 10);
        const int solid = count_colour(100, 379, 140, 379, kInk);
        // Page x from 10 to 14 covers pixels 100 to 140 with both ends, so a solid line lights 41.
        EXPECT_EQ(solid, 41);
        for (int type : {2, 3, 4, 5}) {
            clear();
            metcom_area().line_type = type;
            Omove(10, 10);
            Oplot(14, 10);
            const int dashed = count_colour(100, 379, 140, 379, kInk);
            EXPECT_GT(dashed, 10) << type;
            EXPECT_LT(dashed, solid) << type;
            // The dash pattern is a setting of the screen. It has to be solid again after each
            // line, or later drawing would come out dashed.
            EXPECT_EQ(ui::screen().line_style(), 0xFFFF);
        }
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Stroke, SegmentsAreClippedToThePixelBox) {
    write_zgra(kZgra);
    int code = run_screen([&] {
        drawing_screen();
        Oinioli(100.0f, 540.0f, 100.0f, 380.0f);
        Oscale(0.0f, 44.0f, 0.0f, 28.0f);  // 10 pixels a unit from pixel (100, 100)
        // The line starts at pixel 50, left of the box, and ends at 300. Only 100 to 300 may be
        // lit, which is 201 pixels.
        Omove(-5, 10);
        Oplot(20, 10);
        // Page y 10 is pixel 200 from the bottom: 479 - 200 = 279.
        EXPECT_EQ(count_colour(0, 279, 99, 279, kInk), 0);
        EXPECT_EQ(count_colour(100, 279, 300, 279, kInk), 201);
        clear();
        Omove(-20, 5);
        Oplot(-5, 25);
        EXPECT_EQ(lit().size(), 0u);
        EXPECT_EQ(stroke_state().x, -5.0f);  // the current point moves in any case
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Stroke, AFullCircleOfStepSixtyIsAHexagon) {
    write_zgra(kZgra);
    int code = run_screen([&] {
        drawing_screen();
        // Radius 10 units about (32, 24): pixel centre (320, 239), radius 100.
        Omove(42, 24);
        Ocircl(60, 32, 24, 10, 10, 0, 6.2831855f, 0);
        // A margin of 2 pixels absorbs rounding. It still tells side from circle, because at 30
        // degrees they lie about 13 pixels apart.
        auto near_lit = [](int x, int y) { return count_colour(x - 2, y - 2, x + 2, y + 2, kInk) > 0; };
        EXPECT_TRUE(near_lit(420, 239));
        EXPECT_TRUE(near_lit(370, 152));  // the vertex at 60 degrees
        EXPECT_TRUE(near_lit(395, 196));  // the middle of the first side, 86.6 from the centre
        EXPECT_FALSE(near_lit(407, 189)); // the circle itself at 30 degrees is not drawn
        EXPECT_TRUE(near_lit(220, 239));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Stroke, AnArcOutsideTheWindowIsDrawnOnlyWhenAnEdgeCutsIt) {
    write_zgra(kZgra);
    int code = run_screen([&] {
        drawing_screen();
        int drawn = -1;
        // The current point is put on the arc's start, centre plus radius, before each call. The
        // window ends at x = 64: the circle over 95 to 105 misses it, the one over 61 to 71 is cut
        // by its edge, and the third lies inside.
        Omove(105, 24);
        Okreis(30, 100, 24, 5, 5, 0, 6.2831855f, 0, drawn);
        EXPECT_EQ(drawn, 0);
        Omove(71, 24);
        Okreis(30, 66, 24, 5, 5, 0, 6.2831855f, 0, drawn);
        EXPECT_EQ(drawn, 1);
        Omove(37, 24);
        Okreis(30, 32, 24, 5, 5, 0, 6.2831855f, 0, drawn);
        EXPECT_EQ(drawn, 1);
        EXPECT_GT(count_colour(360, 230, 380, 250, kInk), 0);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Stroke, TextsAdvanceOneWidthACharacter) {
    write_zgra(kZgra);
    int code = run_screen([&] {
        drawing_screen();
        Ocsize(2, 2, 0);  // 20 pixels a character

        Omove(10, 10);
        Ocplot(2, "AB");
        const auto ab = lit();
        EXPECT_FALSE(ab.empty());
        clear();
        // No move comes first: a text leaves the current point where it began, so this A falls
        // where the A of "AB" stood. The B then needs its own move of one width, 2 units.
        Ocplot(1, "A");
        Omove(12, 10);
        Ocplot(1, "B");
        EXPECT_EQ(lit(), ab);

        clear();
        Omove(10, 10);
        // The backspace steps back one width, so the underscore lands under the A, just as two
        // separate texts from the same point do.
        Ocplot(3, "A\b_");
        const auto under = lit();
        clear();
        Ocplot(1, "A");
        Ocplot(1, "_");
        EXPECT_EQ(lit(), under);

        // Three bars: one in the middle of each of three cells, 20 pixels apart.
        clear();
        Omove(10, 10);
        Ocplot(3, "|||");
        for (int x : {110, 130, 150}) EXPECT_GT(count_colour(x, 300, x, 400, kInk), 0) << x;
        for (int x : {120, 140, 160}) EXPECT_EQ(count_colour(x, 300, x, 400, kInk), 0) << x;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Stroke, TextsOutsideTheBoxAreCulledOrClipped) {
    write_zgra(kZgra);
    int code = run_screen([&] {
        drawing_screen();
        Oinioli(100.0f, 540.0f, 100.0f, 380.0f);
        Oscale(0.0f, 44.0f, 0.0f, 28.0f);
        Ocsize(2, 2, 0);
        // Three characters of 2 units reach from -10 to -4, wholly left of the box. Starting at -3
        // they reach 3, so the box edge at pixel 100 cuts through the text.
        Omove(-10, 10);
        Ocplot(3, "HHH");
        EXPECT_EQ(lit().size(), 0u);
        Omove(-3, 10);
        Ocplot(3, "HHH");
        const auto drawn = lit();
        EXPECT_FALSE(drawn.empty());
        for (const auto& [x, y] : drawn) EXPECT_GE(x, 100);
        // A turned text goes up.
        clear();
        // After a quarter turn the characters' upward direction points left, so the dashes stand
        // on the left of the start column, pixel 200.
        Ocsize(2, 2, 3.1415927f / 2.0f);
        Omove(10, 5);
        Ocplot(2, "--");
        const auto up = lit();
        ASSERT_FALSE(up.empty());
        for (const auto& [x, y] : up) EXPECT_LE(x, 200);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Stroke, AMissingFontShowsOneMessageAndDrawingGoesOn) {
    // No font file is written here. Two characters are asked for but one message is expected, and
    // the line plotted afterwards must still appear.
    int code = run_screen([&] {
        drawing_screen();
        Omove(10, 10);
        Ocplot(2, "AB");
        EXPECT_EQ(lit().size(), 0u);
        Oplot(30, 10);
        EXPECT_GT(lit().size(), 0u);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(messages_, std::vector<std::string>{"Characterfile kann nicht geoeffnet werden!"});
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(Stroke, AShortFontFileIsAReadError) {
    write_zgra(kZgra);
    // The two index records end at byte 1037, so 2000 bytes cut the stroke record. The file opens
    // but cannot be read through, which has its own message.
    write(prg() / "ZGRA.DAT", read(prg() / "ZGRA.DAT").substr(0, 2000));
    int code = run_screen([&] {
        drawing_screen();
        Omove(10, 10);
        Ocplot(1, "A");
        EXPECT_EQ(lit().size(), 0u);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(messages_, std::vector<std::string>{"Lesefehler in ZGRA.DAT"});
}

TEST_F(Stroke, AnEmptyMetafileNameDrawsOnTheScreen) {
    write_zgra(kZgra);
    // The entries are counted before and after, so a metafile left in the folder would show as a
    // difference.
    const auto before = std::distance(fs::directory_iterator(prg()), fs::directory_iterator());
    int code = run_screen([&] {
        set_up_screen(800, 600, 2, "t'Terminal'h20w10b", kSlots);
        eboxf(0, 0, 799, 599, 0);
        Metini(30, "", 0, 0, 0, 0, 0);
        EXPECT_EQ(metcom_area().direct, 1);
        EXPECT_EQ(metcom_area().colour, 15);
        EXPECT_FLOAT_EQ(metcom_area().size_unit, 2.6f);
        Mpen(5);
        Mmove(20, 90);
        Mplot(220, 90);
        // The page of 240 x 180 fills the box 0..799 x 0..599: y 90 is the middle row.
        EXPECT_EQ(count_colour(400, 290, 400, 310, kInk), 3);
        Mmove(100, 40);
        // At 800 / 240 pixels a unit, (100, 40) is about pixel (333, 467), so the letter should
        // rise from the lower left corner of the area counted next.
        Mcplot("A", 1, 0.0f, "", 0);
        EXPECT_GT(count_colour(330, 400, 360, 470, kInk), 0);
        Metend();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(prg()), fs::directory_iterator()), before);
}

}  // namespace
}  // namespace orv::mask::testing
