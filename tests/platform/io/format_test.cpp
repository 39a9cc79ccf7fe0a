/*
 * Checks Fortran-style formatted and list-directed reading and writing, mostly as tables of
 * format, value and expected text. Single records go through the internal read and write calls on
 * strings; cases that span records go through a sink that collects them or a source that hands
 * them out. Each call returns a status, and the tests compare it along with the data, so malformed
 * formats, unreadable fields, overflowing records and missing input are told apart. Expected
 * strings are exact to the blank, because column positions are part of the result.
 */
#include "platform/io/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace orv::io;

// Collects the records in the order they are written. Each view is copied into a string, so the
// result does not depend on the writer's buffer.
struct Lines final : RecordSink {
    std::vector<std::string> recs;
    int put(std::string_view r) override {
        recs.emplace_back(r);
        return IOS_OK;
    }
};

// Hands out the records one by one and reports IOS_EOF once they are used up, which is how a test
// provokes a read past the end.
struct Feed final : RecordSource {
    std::vector<std::string> recs;
    std::size_t next = 0;
    int get(std::string& r) override {
        if (next >= recs.size()) return IOS_EOF;
        r = recs[next++];
        return IOS_OK;
    }
};

// Builds the I5 field independently of the formatter under test. The number must print in at most
// five characters, because the blank count 5 - d.size() is unsigned.
std::string i5(int v) {
    std::string d = std::to_string(v);
    return std::string(5 - d.size(), ' ') + d;
}

template <typename Src>
int read_from(Src& src, std::string_view fmt, std::initializer_list<InItem> items) {
    // The items are only viewed here, not copied; the caller's braced list lives until the call
    // returns, which is long enough for the read.
    return format_read(src, fmt, InItems(items.begin(), items.size()));
}

std::string out(std::string_view fmt, std::initializer_list<OutItem> items) {
    std::string s;
    // A failed status is reported together with the format, but the text is still returned, so the
    // caller's comparison runs as well.
    EXPECT_EQ(write_internal(s, fmt, items), IOS_OK) << fmt;
    return s;
}

std::vector<std::string> out_lines(std::string_view fmt, std::initializer_list<OutItem> items) {
    Lines l;
    EXPECT_EQ(format_write(l, fmt, OutItems(items.begin(), items.size())), IOS_OK) << fmt;
    return l.recs;
}

// ---------------------------------------------------------------------------
// Output

struct IntCase {
    const char* fmt;
    int value;
    const char* want;
};

// A number that does not fit fills its field with asterisks: -15 under I4.4 needs four digits and
// a sign, five characters in four columns. I5.0 asks for no minimum of digits, so zero comes out
// blank. G15.7 on an integer acts as I15.
TEST(FormatOutput, IntegerFields) {
    const IntCase cases[] = {
        {"(I5)", 42, "   42"},     {"(I5)", -42, "  -42"},  {"(i5)", 7, "    7"},
        {"(I2)", 123, "**"},       {"(I4.4)", 17, "0017"},  {"(I3.3)", 16, "016"},
        {"(I4.4)", -15, "****"},   {"(I5.0)", 0, "     "},  {"(I1)", 0, "0"},
        {"(G15.7)", 15, "             15"},
    };
    for (const IntCase& c : cases) EXPECT_EQ(out(c.fmt, {c.value}), c.want) << c.fmt << " " << c.value;
    const std::int16_t s = -5;
    EXPECT_EQ(out("(I3)", {s}), " -5");
}

struct RealCase {
    const char* fmt;
    double value;
    const char* want;
};

// The leading zero is the first thing given up when the width is tight; only after that does the
// field turn to asterisks. F3.3 has no room even for the point and three digits. The scale factor
// 2P multiplies by 100, so 1.5 prints as 150.000.
TEST(FormatOutput, FixedPointFields) {
    const RealCase cases[] = {
        {"(F8.2)", 3.14159, "    3.14"},
        {"(F10.3)", 1234.5678, "  1234.568"},
        {"(F5.2)", 0.125, " 0.13"},    // an exact half goes away from zero
        {"(F5.2)", -0.125, "-0.13"},
        {"(F3.0)", 2.5, " 3."},
        {"(F5.3)", 0.5, "0.500"},      // room for the leading zero
        {"(F4.3)", 0.5, ".500"},       // no room: the zero goes
        {"(F5.3)", -0.5, "-.500"},
        {"(F2.0)", 0.2, "0."},
        {"(F3.3)", 0.5, "***"},
        {"(F5.2)", 123.456, "*****"},
        {"(F5.2)", -0.001, "-0.00"},   // the sign of a negative value stays
        {"(f7.1)", 99.95, "  100.0"},
        {"(2P,F10.3)", 1.5, "   150.000"},
    };
    for (const RealCase& c : cases) EXPECT_EQ(out(c.fmt, {c.value}), c.want) << c.fmt << " " << c.value;
    // REAL items are edited from their own binary value: 0.1f is 0.100000001490116...
    EXPECT_EQ(out("(F12.9)", {0.1f}), " 0.100000001");
}

// Without a scale factor the mantissa starts behind the point: 12345.678 is 0.12345678 times 10^5,
// rounded to six digits. 1P moves one digit in front and lowers the exponent to 4; -1P puts a zero
// behind the point and raises it to 6. For 1.0, E6.3 would need at least the eight characters of
// .100E+01.
TEST(FormatOutput, ExponentFields) {
    const RealCase cases[] = {
        {"(E15.6)", 12345.678, "   0.123457E+05"},
        {"(E10.3)", 0.0, " 0.000E+00"},
        {"(E9.3)", 0.5, "0.500E+00"},
        {"(E8.3)", 0.5, ".500E+00"},
        {"(E20.8)", -1.5, "     -0.15000000E+01"},
        {"(E12.3)", 1e150, "   0.100+151"},  // three exponent digits push the letter out
        {"(E10.3)", -4e-4, "-0.400E-03"},
        {"(E15.5E3)", 1.5e-5, "   0.15000E-004"},
        {"(1P,E15.5)", 12345.678, "    1.23457E+04"},
        {"(-1P,E15.5)", 12345.678, "    0.01235E+06"},
        {"(E6.3)", 1.0, "******"},
    };
    for (const RealCase& c : cases) EXPECT_EQ(out(c.fmt, {c.value}), c.want) << c.fmt << " " << c.value;
}

TEST(FormatOutput, G15_7AsTheCompilerWritesIt) {
    // In range the value is written as F11.(7 - exponent) and four blanks, else as E15.7.
    EXPECT_EQ(out("(G15.7)", {0.0f}), "   0.000000    ");
    EXPECT_EQ(out("(G15.7)", {1.0f}), "   1.000000    ");
    // The exponent is 3 (0.1234567 times 10^3), so this is F11.4 in eleven columns and then the
    // four blanks.
    EXPECT_EQ(out("(G15.7)", {123.4567f}), "   123.4567    ");
    EXPECT_EQ(out("(G15.7)", {1e-5f}), "  0.1000000E-04");
    EXPECT_EQ(out("(G15.7)", {-2.5e10f}), " -0.2500000E+11");
    EXPECT_EQ(out("(G15.7)", {9999999.5}), "  0.1000000E+08");  // rounds up to 8 digits
    // The form is chosen after rounding: to seven digits this value is 0.1000000, which is in
    // range although the unrounded value lies below 0.1.
    EXPECT_EQ(out("(G15.7)", {0.09999999996}), "  0.1000000    ");
    EXPECT_EQ(out("(G11.4)", {0.5e-3}), " 0.5000E-03");
    // 99.96 rounds to 100 at three digits, which uses all of them up and leaves no decimals, only
    // the point.
    EXPECT_EQ(out("(G10.3)", {99.96}), "  100.    ");
    EXPECT_EQ(out("(10G15.7)", {2.0f, 1.5f, 1e-5f}),
              std::string("   2.000000    ") + "   1.500000    " + "  0.1000000E-04");
}

TEST(FormatOutput, TextsAndPositioning) {
    // On output a narrow A field keeps the leftmost characters, while a wide one pads on the left.
    EXPECT_EQ(out("(A3)", {"abcdef"}), "abc");
    EXPECT_EQ(out("(A8)", {"abcdef"}), "  abcdef");
    EXPECT_EQ(out("(A)", {std::string("ab")}), "ab");
    EXPECT_EQ(out("('dat',I4.4,'.',I3.3)", {17, 16}), "dat0017.016");
    EXPECT_EQ(out("('\\',I4,I4,I4,A)", {1, 20, 300, "x"}), "\\   1  20 300x");
    EXPECT_EQ(out("(5X,'Spalte ',I4,' BV ( x ) ',F7.2)", {12, 1.5}), "     Spalte   12 BV ( x )    1.50");
    EXPECT_EQ(out("('it''s',\"q\")", {}), "it'sq");
    EXPECT_EQ(out("('    DURCHSTANZNACHWEIS')", {}), "    DURCHSTANZNACHWEIS");
    EXPECT_EQ(out("(I3,5X)", {1}), "  1");  // a trailing X writes nothing
    // The colon ends the format once no items remain, so the unit is dropped here but written in
    // the next case.
    EXPECT_EQ(out("(I3,:,' kN')", {1}), "  1");
    EXPECT_EQ(out("(I3,' kN')", {1}), "  1 kN");  // literals after the last item are written

    const std::string text67(67, 'x');
    EXPECT_EQ(out("(1H ,A67)", {text67}), " " + text67);
    EXPECT_EQ(out("(2HAB,1H ,I1)", {5}), "AB 5");  // Hollerith keeps its blanks

    const std::string flags = "ABCDEFGHIJKLMNOPQRST";
    std::string want = flags;
    for (int i = 1; i <= 15; ++i) want += i5(i);
    std::vector<std::int32_t> words{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // chars() offers the string as twenty one-character items, one for each A1, and the vector
    // supplies one item for each of the fifteen I5.
    EXPECT_EQ(out("(20A1,15I5)", {chars(flags), words}), want);
}

TEST(FormatOutput, RecordsReversionAndGroups) {
    EXPECT_EQ(out_lines("(3I4)", {1, 2, 3, 4, 5}), (std::vector<std::string>{"   1   2   3", "   4   5"}));
    // Reversion restarts at the last top-level group, with its repeat count.
    EXPECT_EQ(out_lines("(I4,2(I3,I2))", {1, 2, 3, 4, 5, 6, 7, 8, 9}),
              (std::vector<std::string>{"   1  2 3  4 5", "  6 7  8 9"}));
    EXPECT_EQ(out_lines("(I4,/,I4)", {140, 3}), (std::vector<std::string>{" 140", "   3"}));
    // A leading slash closes a record that is still empty, so the text lands on the second one.
    EXPECT_EQ(out_lines("(/,' Eingabefehler')", {}), (std::vector<std::string>{"", " Eingabefehler"}));
    // The items run out after two of the three repeats, and output stops there without filling the
    // rest.
    EXPECT_EQ(out_lines("(I5,3(I4,F7.3))", {1, 2, 0.5, 3, 1.25}),
              (std::vector<std::string>{"    1   2  0.500   3  1.250"}));
    EXPECT_EQ(out_lines("(15(I5))", {1, 2}), (std::vector<std::string>{"    1    2"}));
    // Even an empty format writes one record, an empty one.
    EXPECT_EQ(out_lines("()", {}), (std::vector<std::string>{""}));
}

TEST(FormatOutput, FailuresAreReported) {
    std::string s;
    EXPECT_EQ(write_internal(s, "I5", {1}), IOS_BAD_FORMAT);      // no parentheses
    EXPECT_EQ(write_internal(s, "(Q5)", {1}), IOS_BAD_FORMAT);
    EXPECT_EQ(write_internal(s, "(F8)", {1.0}), IOS_BAD_FORMAT);  // no decimals given
    EXPECT_EQ(write_internal(s, "(I5", {1}), IOS_BAD_FORMAT);
    EXPECT_EQ(write_internal(s, "(I5)", {1.5}), IOS_BAD_FORMAT);  // item and descriptor disagree
    EXPECT_EQ(write_internal(s, "(F5.1)", {1}), IOS_BAD_FORMAT);
    EXPECT_EQ(write_internal(s, "('x')", {1}), IOS_BAD_FORMAT);   // items but no data descriptor
    // I5 takes the first item; the group holds nothing but a literal, so repeating it could never
    // use up items 2 and 3.
    EXPECT_EQ(write_internal(s, "(I5,2(' x'))", {1, 2, 3}), IOS_BAD_FORMAT);  // reversion finds no data
    EXPECT_EQ(write_internal(s, "(I2,/,I2)", {1, 2}), IOS_RECORD_OVERFLOW);  // one record only

    char fixed10[10];
    // A fixed character span is filled with blanks to its end and gets no terminator, hence the
    // explicit length in the comparison below.
    EXPECT_EQ(write_internal(std::span<char>(fixed10), "(I3)", {7}), IOS_OK);
    EXPECT_EQ(std::string(fixed10, 10), "  7       ");
    // Eleven columns cannot fit into ten characters; this is an overflow of the record, not a
    // field of asterisks.
    EXPECT_EQ(write_internal(std::span<char>(fixed10), "(I11)", {7}), IOS_RECORD_OVERFLOW);
}

// ---------------------------------------------------------------------------
// Input

struct ReadCase {
    const char* fmt;
    const char* rec;
    double want;
};

// Implied decimals apply only when the field has no point: "12" under F8.3 is 12 / 1000. They
// still apply with an exponent, so "15E1" under F10.2 is 0.15 * 10 = 1.5. The scale factor 1P
// divides "12" by 10, but an explicit exponent, even E0, switches it off.
TEST(FormatInput, RealFields) {
    const ReadCase cases[] = {
        {"(F8.3)", "12", 0.012},       // no point: d decimals implied
        {"(F8.3)", "   12.5", 12.5},
        {"(F8.3)", " 1 2 . 5", 12.5},  // blanks do not count
        {"(F5.0)", "1-2", 0.01},       // exponent without its letter
        {"(F10.2)", "1.5E3", 1500},
        {"(F10.2)", "15E1", 1.5},
        {"(f5.2)", "1.5D2", 150},
        {"(F5.2)", "  .5", 0.5},
        {"(F8.2)", "", 0},             // record shorter than the format: blanks
        {"(F8.2)", "  -", 0},
        {"(E20.0)", "12.5,", 12.5},    // a comma ends the field
        {"(F20.0)", "-3,", -3},
        {"(E15.6)", "   0.123457E+05", 12345.7},
        {"(1P,F10.0)", "12", 1.2},     // the scale factor divides when there is no exponent
        {"(1P,F10.0)", "12E0", 12},
    };
    for (const ReadCase& c : cases) {
        // Some cases expect 0, so the start value is one that no case expects; an item the read
        // never touched then fails the comparison.
        double v = -99;
        EXPECT_EQ(read_internal(c.rec, c.fmt, {v}), IOS_OK) << c.fmt << " '" << c.rec << "'";
        EXPECT_DOUBLE_EQ(v, c.want) << c.fmt << " '" << c.rec << "'";
    }
    float g = 0;
    EXPECT_EQ(read_internal("  0.1000000E-04", "(G15.7)", {g}), IOS_OK);
    EXPECT_EQ(g, 1e-5f);  // read straight into single precision
}

TEST(FormatInput, IntegerFieldsAndSeveralItems) {
    int a = -1, b = -1;
    // The blank between the digits is ignored, so the field reads as 12.
    EXPECT_EQ(read_internal("1 2", "(I5)", {a}), IOS_OK);
    EXPECT_EQ(a, 12);
    // The comma ends the first field before its five columns are used, and the second field starts
    // right behind it.
    EXPECT_EQ(read_internal("1,2", "(2I5)", {a, b}), IOS_OK);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(read_internal("  7", "(2I5)", {a, b}), IOS_OK);  // padded: the second is blank
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(read_internal("-12", "(i3)", {a}), IOS_OK);
    EXPECT_EQ(a, -12);

    // "(12I5,A5,2I5)": words 1 to 12, a 5-character code in the place of word 13, 14, 15.
    std::string line;
    // Twelve fields fill columns 1 to 60, the code takes 61 to 65, and the last two numbers follow
    // in five columns each.
    for (int i = 1; i <= 12; ++i) line += i5(i);
    line += "R.409   14   15";
    std::vector<std::int16_t> w(12);
    char code[5];
    std::int16_t w14 = 0, w15 = 0;
    EXPECT_EQ(read_internal(line, "(12I5,A5,2I5)", {w, text(code, 5), w14, w15}), IOS_OK);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[11], 12);
    EXPECT_EQ(std::string(code, 5), "R.409");
    EXPECT_EQ(w14, 14);
    EXPECT_EQ(w15, 15);
}

TEST(FormatInput, TextFields) {
    std::string s;
    EXPECT_EQ(read_internal("hello world", "(A)", {s}), IOS_OK);
    EXPECT_EQ(s, "hello world");
    EXPECT_EQ(read_internal("hello world", "(A20)", {s}), IOS_OK);  // padded to its width
    EXPECT_EQ(s, "hello world" + std::string(9, ' '));
    std::string each(13, '-');
    // Eleven of the thirteen items get a character of the record; the last two lie past its end
    // and become blanks. The unused repeats of the 80 do no harm.
    EXPECT_EQ(read_internal("hello world", "(80a)", {chars(each)}), IOS_OK);  // one A per character
    EXPECT_EQ(each, "hello world  ");
    std::string f;
    // fixed(f, 8) makes the string exactly eight characters long whatever the field width, here
    // five characters and three blanks.
    EXPECT_EQ(read_internal("abcdefgh", "(A5)", {fixed(f, 8)}), IOS_OK);
    EXPECT_EQ(f, "abcde   ");  // a short field fills from the left
    char t3[3];
    EXPECT_EQ(read_internal("abcdefgh", "(A8)", {text(t3, 3)}), IOS_OK);
    EXPECT_EQ(std::string(t3, 3), "fgh");  // a long field gives its rightmost characters
    char t4[4];
    EXPECT_EQ(read_internal("ab", "(A)", {text(t4, 4)}), IOS_OK);
    EXPECT_EQ(std::string(t4, 4), "ab  ");

    // The plan entry header: twenty one-character flags, then fifteen integers.
    std::string flags(20, ' ');
    std::vector<std::int32_t> words(15);
    std::string rec = "10000000000000000001";
    for (int i = 1; i <= 15; ++i) rec += i5(i * 3 - 2);
    // The same format as in the output test, read back: flag i comes from column i, and the last
    // word is 15 * 3 - 2 = 43.
    EXPECT_EQ(read_internal(rec, "(20A1,15I5)", {chars(flags), words}), IOS_OK);
    EXPECT_EQ(flags, "10000000000000000001");
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[14], 43);
}

TEST(FormatInput, RecordsAndReversion) {
    Feed in;
    in.recs = {"  1  2  3", "  4  5  6", "  7"};
    std::vector<std::int16_t> v(7);
    // Seven items at three to a record need three records; the format restarts for each, and the
    // last stops after one field.
    EXPECT_EQ(read_from(in, "(3I3)", {v}), IOS_OK);
    EXPECT_EQ(v, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7}));

    Feed two;
    two.recs = {" 140", "   3"};
    int a = 0, b = 0;
    EXPECT_EQ(read_from(two, "(I4,/,I4)", {a, b}), IOS_OK);
    EXPECT_EQ(a, 140);
    EXPECT_EQ(b, 3);

    Feed one;
    one.recs = {"  1"};
    // The format has one field, so the second item needs another record, and the source has none
    // left.
    EXPECT_EQ(read_from(one, "(I3)", {a, b}), IOS_EOF);
}

TEST(FormatInput, UnreadableFieldsAreBadData) {
    struct Bad {
        const char* fmt;
        const char* rec;
    };
    // In turn: an exponent without digits, one with only a sign, letters, a second decimal point,
    // and a value too large for a double.
    const Bad reals[] = {{"(F5.0)", "1.5E"}, {"(F5.0)", "1.5E+"}, {"(F8.2)", "  ab"},
                         {"(F8.2)", "1.2.3"}, {"(F8.2)", "1e999"}};
    for (const Bad& b : reals) {
        double v = 5;
        EXPECT_EQ(read_internal(b.rec, b.fmt, {v}), IOS_BAD_DATA) << b.fmt << " '" << b.rec << "'";
    }
    int i = 0;
    EXPECT_EQ(read_internal("  ab", "(I5)", {i}), IOS_BAD_DATA);
    // An integer field accepts no decimal point; the value is refused, not truncated.
    EXPECT_EQ(read_internal("1.5", "(I5)", {i}), IOS_BAD_DATA);
    std::int16_t s = 0;
    EXPECT_EQ(read_internal("99999", "(I5)", {s}), IOS_BAD_DATA);  // beyond INTEGER*2
    // An empty record is no error for a formatted read: the field counts as blank, unlike the
    // list-directed read of blanks further down.
    EXPECT_EQ(read_internal("", "(I5)", {i}), IOS_OK);
}

// ---------------------------------------------------------------------------
// List-directed

TEST(ListDirected, ReadsNumbersNullsRepeatsAndSlash) {
    // All items start at -1 so that those the read skips can be told from those it sets.
    float a = -1, b = -1, c = -1, d = -1, e = -1, f = -1;
    // 1.5 goes to a, 2*3 gives 3 to both b and c, the gap between the commas skips d, and 4 goes
    // to e. The slash stops before f, so the 9 is not read.
    EXPECT_EQ(read_internal_list("1.5 2*3 , , 4 / 9", {a, b, c, d, e, f}), IOS_OK);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 3.0f);
    EXPECT_EQ(c, 3.0f);
    EXPECT_EQ(d, -1.0f);  // a null value leaves the item as it was
    EXPECT_EQ(e, 4.0f);
    EXPECT_EQ(f, -1.0f);  // "/" ends the read

    int n = 0;
    double x = 0;
    EXPECT_EQ(read_internal_list(" 12,1-2", {n, x}), IOS_OK);
    EXPECT_EQ(n, 12);
    EXPECT_DOUBLE_EQ(x, 0.01);
    EXPECT_EQ(read_internal_list("12.5", {x}), IOS_OK);
    EXPECT_DOUBLE_EQ(x, 12.5);

    EXPECT_EQ(read_internal_list("abc", {x}), IOS_BAD_DATA);
    EXPECT_EQ(read_internal_list("1.5", {n}), IOS_BAD_DATA);
    // Blanks alone are not a null value; the read looks for another record, and a string has only
    // the one.
    EXPECT_EQ(read_internal_list("   ", {x}), IOS_EOF);
    EXPECT_EQ(read_internal_list("1", {n, x}), IOS_EOF);
}

TEST(ListDirected, ReadsTextsAndSpansRecords) {
    std::string s1, s2;
    char t5[5];
    // Inside apostrophes a doubled one stands for one and blanks belong to the text; without them
    // the text ends at the next blank. The third text is cut to its first five characters.
    EXPECT_EQ(read_internal_list("'it''s' plain 'a b c d e f'", {s1, s2, text(t5, 5)}), IOS_OK);
    EXPECT_EQ(s1, "it's");
    EXPECT_EQ(s2, "plain");
    EXPECT_EQ(std::string(t5, 5), "a b c");

    Feed in;
    // The empty record in the middle is passed over and does not count as a null value for c.
    in.recs = {"1 2", "", "3"};
    int a = 0, b = 0, c = 0;
    // The items refer to a, b and c, and the named list keeps them in existence until list_read
    // has returned.
    std::initializer_list<InItem> abc{a, b, c};
    EXPECT_EQ(list_read(in, InItems(abc.begin(), abc.size())), IOS_OK);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
}

TEST(ListDirected, WritesTraceLines) {
    // A leading blank; INTEGER as I11, REAL with nine digits, each behind one blank;
    // texts as they stand.
    std::string s;
    EXPECT_EQ(write_internal_list(s, {"FUNDR vor FUNDL ANZZ ", 3, 2.5f}), IOS_OK);
    // The eleven blanks are the one separating blank plus ten of padding in front of the 3.
    EXPECT_EQ(s, " FUNDR vor FUNDL ANZZ " + std::string(11, ' ') + "3   2.50000000    ");
    EXPECT_EQ(write_internal_list(s, {-2.5e10f, 1.0}), IOS_OK);
    // The nearest single-precision value to 2.5e10 is 24999999488, which gives 2.49999995 at nine
    // digits. The double shows seventeen digits.
    EXPECT_EQ(s, "  -2.49999995E+10   1.0000000000000000     ");
    EXPECT_EQ(write_internal_list(s, {"a", "b"}), IOS_OK);
    // Neighbouring texts get no blank between them; the only blank is the one that starts the
    // record.
    EXPECT_EQ(s, " ab");
}

}  // namespace
