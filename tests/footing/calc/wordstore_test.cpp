// The paged word store and the result items: word placement across pages and units,
// the failures that end the run, the cached page at a close, item layout and search.
#include "footing/calc/wordstore.h"

#include "calc_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>

namespace orv::footing::testing {
namespace {

// Uses CalcFolder unchanged, so each test creates and opens its own files. A record here is 20
// words of 4 bytes, and word w starts at byte 4 * (w - 1).
class WordStore : public CalcFolder {};

TEST_F(WordStore, WordsLandAtTheirBytesAcrossPagesAndUnits) {
    std::string pattern;
    // Three records of non-zero bytes, so a neighbouring word that is zeroed or shifted by a put
    // shows up in the comparison below.
    for (int i = 0; i < 60 * 4; ++i) pattern += static_cast<char>(i & 0x7F);
    write(m4k() / "A", pattern);
    write(m4k() / "B", pattern);
    open_words(20, "A");
    open_words(21, "B");
    // Word 20 ends record 1, word 21 begins record 2; the units alternate.
    for (int w : {20, 21, 41}) {
        // Both units write the same word number in turn, so a page kept for one unit must not be
        // mistaken for the same page of the other. Unit 20 stores reals and unit 21 integers.
        set_word_pointer(20, w);
        ASSERT_TRUE(L44put(20, static_cast<float>(w)));
        set_word_pointer(21, w);
        ASSERT_TRUE(L44put(21, static_cast<std::int32_t>(-w)));
    }
    // A put moves the pointer one word on: the last one went to word 41.
    EXPECT_EQ(word_pointer(20), 42);
    // The comparison reads the files from disk, so the page still held in memory has to be written
    // first.
    ASSERT_TRUE(L44fls());
    io::close(20);
    io::close(21);
    const std::string a = read(m4k() / "A"), b = read(m4k() / "B");
    ASSERT_EQ(a.size(), pattern.size());
    for (int w = 1; w <= 60; ++w) {
        const bool put = w == 20 || w == 21 || w == 41;
        if (put) {
            EXPECT_EQ(real_word(a, w), static_cast<float>(w)) << w;
            EXPECT_EQ(int_word(b, w), -w) << w;
        } else {
            EXPECT_EQ(a.substr(4 * (w - 1), 4), pattern.substr(4 * (w - 1), 4)) << "word " << w << " unchanged";
            EXPECT_EQ(b.substr(4 * (w - 1), 4), pattern.substr(4 * (w - 1), 4)) << "word " << w << " unchanged";
        }
    }
}

// KURZ holds exactly one record, so word 21 is the first word past its end. The failing get
// returns false and sets the value to 0 instead of leaving the 7. The test goes on afterwards
// because the run's end is only recorded in exit_codes_.
TEST_F(WordStore, ReadingBeyondTheEndEndsTheRunNamingTheFile) {
    zero_file("KURZ", 20);
    open_words(20, "KURZ");
    set_word_pointer(20, 21);
    float v = 7.0f;
    EXPECT_FALSE(L44get(20, v));
    EXPECT_EQ(v, 0.0f);
    ASSERT_EQ(exit_codes_.size(), 1u);
    EXPECT_NE(exit_codes_[0], 0);
    EXPECT_EQ(signals(), 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("KURZ"), std::string::npos) << messages_[0];
    // A write beyond the end reads its page first: the same end.
    set_word_pointer(20, 41);
    EXPECT_FALSE(L44put(20, 1.0f));
    EXPECT_EQ(exit_codes_.size(), 2u);
}

// Both files are opened on unit 20 and both accesses use word 1. Unit and record number therefore
// agree, and only the close can tell the two pages apart: it has to write the changed page to A
// and also drop it from memory.
TEST_F(WordStore, AChangedPageGoesToItsOwnFileWhenTheUnitIsClosed) {
    zero_file("A", 20);
    zero_file("B", 20);
    open_words(20, "A");
    set_word_pointer(20, 1);
    ASSERT_TRUE(L44put(20, 5.0f));
    io::close(20);  // no flush by the caller
    open_words(20, "B");
    set_word_pointer(20, 1);
    float v = -1.0f;
    ASSERT_TRUE(L44get(20, v));
    EXPECT_EQ(v, 0.0f) << "the page of A was read back for B";
    ASSERT_TRUE(L44fls());
    io::close(20);
    EXPECT_EQ(real_word(read(m4k() / "A"), 1), 5.0f);
    EXPECT_EQ(read(m4k() / "B"), std::string(80, '\0'));
}

TEST_F(WordStore, TextsCountWordsAndSmallRoutines) {
    zero_file("T", 80);
    open_words(20, "T");
    set_word_pointer(20, 3);
    // Ten characters fill three words, and the count word before them makes four: the pointer goes
    // from 3 to 7.
    L44ptx(10, 20, "ABCDEFGHIJ");
    EXPECT_EQ(word_pointer(20), 7);
    set_word_pointer(20, 3);
    float pos = 0, kind = 0, chars = 0;
    // Only looks at the word: the pointer stays at 3. The 12 characters are the three whole text
    // words, so the length of 10 that was put is not recovered.
    L44typ(20, pos, kind, chars);
    EXPECT_EQ(pos, 3.0f);
    EXPECT_EQ(kind, 3.0f);
    EXPECT_EQ(chars, 12.0f);
    EXPECT_EQ(word_pointer(20), 3);
    std::string t;
    L44gtx(12, 20, t);
    EXPECT_EQ(t, "ABCDEFGHIJ  ");
    set_word_pointer(20, 1);
    L44typ(20, pos, kind, chars);
    EXPECT_EQ(kind, 1.0f) << "a zero word is no count word";
    // A damaged count word reads at most 64 text words.
    set_word_pointer(20, 1);
    L44put(20, 1.0e30f);
    set_word_pointer(20, 1);
    L44gtx(8, 20, t);
    // One count word and 64 text words lead from word 1 to word 66. The file has 80 words, so the
    // clamped read stays inside it and no early end is recorded.
    EXPECT_EQ(word_pointer(20), 2 + 64) << "count clamped";
    EXPECT_TRUE(exit_codes_.empty());

    // The length runs to the last non-blank and keeps inner blanks; an all-blank text still counts
    // as 1.
    EXPECT_EQ(L44len(8, "AB C    "), 4.0f);
    EXPECT_EQ(L44len(4, "    "), 1.0f);
    std::string f = "abc";
    // Fills positions 2 to 5, counted from 1, and lengthens the string where it is too short.
    L44fil(2, 5, f, '*');
    EXPECT_EQ(f, "a****");
    std::array<float, 3> codes{};
    float n = 0;
    L44cod(3, "A a", codes, n);
    EXPECT_EQ(codes, (std::array<float, 3>{65.0f, 32.0f, 97.0f}));
    EXPECT_EQ(n, 3.0f);
    EXPECT_EQ(Rsign(-0.5f), -1.0f);
    EXPECT_EQ(Rsign(0.0f), 0.0f);
    EXPECT_EQ(Rsign(2.0f), 1.0f);
    EXPECT_EQ(L44ini(), 1);
}

// Each expected size is the next multiple of 4 strictly above the first number: 30 gives 32, but
// 60 gives 64 even though it is a multiple already. The item lengths in the tests below depend on
// this extra word.
TEST_F(WordStore, CaptionSizeRule) {
    const struct {
        int w, l, p;
    } cases[] = {{60, 52, 64}, {30, 28, 32}, {64, 63, 68}, {48, 43, 52}, {44, 42, 48}, {60, 60, 64}, {0, 3, 4}};
    for (const auto& c : cases) EXPECT_EQ(caption_bytes(c.w, c.l), c.p) << c.w << "," << c.l;
}

// Gives each test a zeroed store ARB10 of 800 words, open on unit 8. Word 1 holds the size and
// word 2 the last word in use; the tests place their first item at word 10. After writing,
// close_store must run before the bytes are examined or the store is opened again.
class Items : public CalcFolder {
protected:
    void SetUp() override {
        CalcFolder::SetUp();
        int st = -1;
        L44new(1, 800, 8, 4, st, 5, "ARB10");
        ASSERT_EQ(st, 0);
        ASSERT_EQ(read(m4k() / "ARB10"), std::string(3200, '\0'));
        open_words(8, "ARB10");
        set_word_pointer(8, 1);
        L44put(8, 800.0f);
        L44put(8, 0.0f);
    }
    // Enters the last used word in word 2, then flushes and closes before reading, so that store_
    // shows what really reached the disk. Passing 0 declares the store empty even if items were
    // written.
    void close_store(int last) {
        set_word_pointer(8, 2);
        L44put(8, static_cast<float>(last));
        ASSERT_TRUE(L44fls());
        io::close(8);
        store_ = read(m4k() / "ARB10");
    }
    // The bytes of ARB10 at the last close_store; later changes to the file do not show here.
    std::string store_;
};

TEST_F(Items, PairAndSingleItemsLieOneAfterTheOther) {
    std::array<float, 8> a{}, b{};
    for (int i = 0; i < 8; ++i) {
        a[i] = 1.5f + i;
        b[i] = 0.25f * (i + 1);
    }
    int st = 9, next = 10;
    // Passing next as both start and result chains the items. A pair item takes 5 header words, 2
    // * 10 value words and 64 / 4 = 16 caption words, 41 in all: 10, 51, 92. Room is kept for all
    // 10 pairs though only 8 are given.
    Ergwp2(next, 8, st, 0, next, 111, 10, 8, a, b, 60, 52, "Bewehrung parallel Z in cm2/m Bereichsbreiten in m  ");
    EXPECT_EQ(st, 0);
    EXPECT_EQ(next, 51);
    Ergwp2(next, 8, st, 0, next, 112, 10, 8, b, a, 60, 52, "Bewehrung parallel Y in cm2/m Bereichsbreiten in m  ");
    EXPECT_EQ(next, 92);
    const float schubb = 3.75f;
    Ergwp1(next, 8, st, 0, next, 113, 2, 1, std::span<const float>(&schubb, 1), 30, 28,
           "Gesamtschubbewehrung in cm2 ");
    EXPECT_EQ(next, 92 + 5 + 2 + 8);
    close_store(next - 1);

    // Header of item 111 at word 10: bytes 1, 1, 1, P = 64, L = 52, 1, 0 ..., R 20, U 16.
    const std::string h = store_.substr(4 * 9, 20);
    EXPECT_EQ(h.substr(0, 12), std::string("\1\1\1\x40\x34\1\0\0\0\0\0\0", 12));
    // The header counts single values, two bytes each with the low byte first: 10 pairs give 20
    // and 8 pairs give 16. Ergrp2 below hands them back as pairs, 10 and 8.
    EXPECT_EQ(h.substr(12, 4), std::string("\x14\0\x10\0", 4));
    EXPECT_EQ(int_word(store_, 14), 111);
    EXPECT_EQ(real_word(store_, 15), 1.5f);
    EXPECT_EQ(real_word(store_, 16), 0.25f);
    // Pairs are interleaved from word 15 on, so the eighth first value lies at 15 + 2 * 7 = 29.
    EXPECT_EQ(real_word(store_, 29), 8.5f);
    for (int w = 31; w <= 34; ++w) EXPECT_EQ(int_word(store_, w), 0) << "pairs 9 and 10 keep the store's zeros";
    EXPECT_EQ(store_.substr(4 * 34, 64), pad("Bewehrung parallel Z in cm2/m Bereichsbreiten in m  ", 64));
    EXPECT_EQ(int_word(store_, 96), 113);
    EXPECT_EQ(real_word(store_, 97), 3.75f);

    // Read back by place and by search.
    open_words(8, "ARB10");
    std::array<float, 10> ra{}, rb{};
    int b6 = 0, r = 0, u = 0, p = 0, l = 0;
    std::int32_t item = 0;
    std::string caption;
    Ergrp2(51, 8, st, b6, next, item, r, u, ra, rb, p, l, caption);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(item, 112);
    EXPECT_EQ(next, 92);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(u, 8);
    EXPECT_EQ(ra[0], 0.25f);
    EXPECT_EQ(rb[7], 8.5f);
    EXPECT_EQ(caption, "Bewehrung parallel Y in cm2/m Bereichsbreiten in m  ");

    std::array<float, 2> v{-1.0f, -1.0f};
    // The search has to step over both pair items, and next comes back as the word behind the item
    // found.
    Ergsuc(8, st, b6, next, 113, r, u, v, p, l, caption);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(v[0], 3.75f);
    EXPECT_EQ(v[1], -1.0f) << "values beyond U keep their content";
    EXPECT_EQ(next, 107);
    EXPECT_EQ(p, 32);
    EXPECT_EQ(caption, "Gesamtschubbewehrung in cm2 ");

    // A number that does not occur gives status 1 and next = 1, and leaves the values of the
    // previous search untouched.
    Ergsuc(8, st, b6, next, 114, r, u, v, p, l, caption);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(v[0], 3.75f);

    // No item where nothing was written: status 1, pointer back.
    Ergrp1(300, 8, st, b6, next, item, r, u, v, p, l, caption);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(word_pointer(8), 300);
    EXPECT_TRUE(exit_codes_.empty());
}

// The item is really written, but close_store(0) denies it. Number 113 is still found because it
// is the first header; 110 does not match there and the search goes no further.
TEST_F(Items, AnEmptyStoreHasItsFirstHeaderExamined) {
    const float x = 1.0f;
    int st = 0, next = 10;
    Ergwp1(next, 8, st, 0, next, 113, 2, 1, std::span<const float>(&x, 1), 30, 28, "x");
    close_store(0);  // word 2 says no item was written
    open_words(8, "ARB10");
    std::array<float, 2> v{};
    int b6 = 0, r = 0, u = 0, p = 0, l = 0;
    std::string caption;
    Ergsuc(8, st, b6, next, 113, r, u, v, p, l, caption);
    EXPECT_EQ(st, 0) << "the first item is looked at whatever word 2 says";
    Ergsuc(8, st, b6, next, 110, r, u, v, p, l, caption);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(next, 1);
}

TEST_F(Items, GeneralItemsOfTextAndValues) {
    int st = 0, next = 10;
    const std::array<float, 3> values{1.0f, 2.0f, 3.0f};
    Ergwgn(next, 8, st, 2, 1, 1, next, 7, 10, 6, 2, {}, 20, 5, "Titel", "Textwert-zu-lang");
    // The text field of 10 bytes is rounded up to 12, three words, and the caption width of 20
    // gives 24 bytes, six words: 10 + 5 + 3 + 6 = 24.
    EXPECT_EQ(next, 10 + 5 + 12 / 4 + 24 / 4);
    Ergwgn(next, 8, st, 2, 1, 1, next, 8, 4, 3, 0, values, 8, 4, "Zahl", "");
    close_store(next - 1);
    open_words(8, "ARB10");
    std::array<float, 4> v{};
    int b6 = 0, r = 0, u = 0, kind = -1, p = 0, l = 0;
    std::string caption, text;
    Ergsgn(8, st, 2, b6, next, 7, r, u, kind, v, p, l, caption, text);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(kind, 2);
    // Only the 6 characters in use come back, although the field has room for 10.
    EXPECT_EQ(text, "Textwe");
    EXPECT_EQ(caption, "Titel");
    // To reach this item at word 24 the search must measure the text item before it in bytes;
    // taking its 10 as words would miss the header.
    Ergsgn(8, st, 2, b6, next, 8, r, u, kind, v, p, l, caption, text);
    EXPECT_EQ(st, 0) << "found behind the text item";
    EXPECT_EQ(v, (std::array<float, 4>{1.0f, 2.0f, 3.0f, 0.0f}));
    Ergsuc(8, st, b6, next, 8, r, u, v, p, l, caption);
    EXPECT_EQ(st, 1) << "byte 1 is 2, not the 1 Ergsuc expects";
}

TEST_F(Items, DamagedStoresEndTheSearch) {
    // Word 2 far beyond the file, headers of nothing: the search runs to the end of the
    // file and stops there with the early end.
    close_store(0);
    std::string s = store_;
    const float huge = 1.0e30f;
    // The store is closed, so the damage goes straight into the bytes: word 2 starts at offset 4.
    std::memcpy(s.data() + 4, &huge, 4);
    write(m4k() / "ARB10", s);
    open_words(8, "ARB10");
    std::array<float, 2> v{};
    int st = 0, b6 = 0, next = 0, r = 0, u = 0, p = 0, l = 0;
    std::string caption;
    Ergsuc(8, st, b6, next, 110, r, u, v, p, l, caption);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(exit_codes_.size(), 1u);
    // The unit is released before the file is replaced, so that the next open reads the new bytes
    // and not a page kept from the old ones.
    io::close(8);

    // A header claiming more values than the caller's array holds.
    exit_codes_.clear();
    s = store_;
    const float last = 700.0f;
    std::memcpy(s.data() + 4, &last, 4);
    // Both counts are 0x7fff = 32767 and the number is 0x6e = 110, so the search accepts this
    // item. The explicit length of 20 is needed because the literal contains zero bytes.
    const std::string header("\1\1\1\x40\x34\1\0\0\0\0\0\0\xff\x7f\xff\x7f\x6e\0\0\0", 20);
    s.replace(4 * 9, 20, header);
    write(m4k() / "ARB10", s);
    open_words(8, "ARB10");
    Ergsuc(8, st, b6, next, 110, r, u, v, p, l, caption);
    EXPECT_EQ(r, 32767);
    // Values start at word 15 and the file ends at word 800, far short of 32767 values. The array
    // v takes just two, so the rest must be read without being stored.
    EXPECT_EQ(st, 1) << "the values run past the end of the file";
    EXPECT_EQ(exit_codes_.size(), 1u);
}

// A pair item whose damaged counts claim thousands of pairs in a store of one page (found
// by the fuzzer): the reading stops at the first read past the end, with one early end.
TEST_F(Items, APairItemReadsNoFurtherThanTheFirstFailedRead) {
    // SetUp left changed words 1 and 2 in memory. Closing first gets them written before the
    // damaged file takes the place of ARB10, not over it.
    io::close(8);
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/footing/calc/data/arb10_pair_counts.bin", std::ios::binary);
    write(m4k() / "ARB10", std::string(std::istreambuf_iterator<char>(in), {}));
    open_words(8, "ARB10");
    std::array<float, 10> a{}, b{};
    int st = 0, b6 = 0, next = 0, r = 0, u = 0, p = 0, l = 0;
    std::int32_t number = 0;
    std::string caption;
    Ergrp2(10, 8, st, b6, next, number, r, u, a, b, p, l, caption);
    EXPECT_EQ(st, 1);
    // One code shows that the loop over the pairs stops at the failure; going on would record
    // another end for each further read.
    EXPECT_EQ(exit_codes_.size(), 1u);
}

}  // namespace
}  // namespace orv::footing::testing
