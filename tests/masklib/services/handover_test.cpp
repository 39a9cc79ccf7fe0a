/*
 * Checks the two text files through which one program of a chain hands its state to the next, and
 * the lock on a position that goes with them. Sstapcom and Lstapcom write and read stapcom, Plsir
 * and Pllir do the same for arbi, and both formats are pinned down line by line. In a chain step
 * Pllir also takes the position lock, which is let go by Plsir or by an end with an error. The
 * fixtures build on one another: HandOver opens stapcom, Arbi adds sample run parameters, and
 * ChainStep switches the locking on. The last tests reach the shared run parameters by code and by
 * number.
 */
#include "masklib/services/handover.h"
#include "masklib/services/early_end.h"
#include "outside/xferbank.h"

#include "masklib/common/position_fixture.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace orv::mask::testing {
namespace {

class HandOver : public PositionFolder {
protected:
    // An assertion in a helper leaves only the helper, so after a failed open the test itself goes
    // on.
    void open_stapcom() {
        int istat = 0;
        Openan(1, istat, 7, "stapcom", kUnknown, kFormatted, kSequential, 0, 1);
        ASSERT_EQ(istat, 0);
    }
    static std::string lines(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& l : v) s += l + "\n";
        return s;
    }
};

// ---------------------------------------------------------------------------------
// Integer text form

TEST_F(HandOver, IntegersTakeTheNarrowestWidthThatHoldsThemAndReadBack) {
    // Up to five characters, sign included, the text is as wide as the number; beyond that, the
    // width is 10. So 99999 takes 5 places, but 100000 gets four blanks in front, and -10000
    // likewise, as its sign makes it six characters. INT_MIN needs 11 places and gets them.
    struct Case {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},          {7, "7"},           {42, "42"},          {999, "999"},
        {1000, "1000"},    {12345, "12345"},   {99999, "99999"},    {100000, "    100000"},
        {INT_MAX, "2147483647"},                {-5, "-5"},          {-42, "-42"},
        {-9999, "-9999"},  {-10000, "    -10000"},                  {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        const Chars<14> t = integer_text(c.value);
        EXPECT_EQ(t.str(), pad(c.text, 14)) << c.value;
        // None of the values is 12, so a read that leaves its target alone cannot pass.
        std::int32_t back = 12;
        EXPECT_EQ(read_integer_text(t.view(), back), 0) << c.value;
        EXPECT_EQ(back, c.value);
    }
    std::int32_t v = 5;
    // Text that is not a number is refused as a whole: the leading 4 must not reach the target.
    EXPECT_NE(read_integer_text("4x", v), 0);
    EXPECT_EQ(v, 5);
}

// ---------------------------------------------------------------------------------
// stapcom

TEST_F(HandOver, HandOverRecordIsWrittenLineByLineAndWordEightIsAlwaysZero) {
    Array1<std::int32_t, 20> words;
    // Array1 counts from 1, so the 55 at index 7 becomes word 8. The ten values not given are
    // zero.
    const std::int32_t given[20] = {7, 42, 999, 12345, 0, 99999, 100000, 55, -5, -42};
    std::copy(std::begin(given), std::end(given), words.begin());
    const std::int32_t s[4] = {1, 2, 3, 4};
    open_stapcom();
    ASSERT_EQ(Sstapcom(3, std::span<std::int32_t, 20>(words.data(), 20), 4, 1, 1, 17, 1, 0, 1, 1,
                       Chars<16>("FUND 1"), Chars<50>("Einzelfundament"), Chars<50>("St\x81tze A"),
                       Chars<14>("dat0017.001"), Chars<12>("SOKL1.EXE"), 1.5f, 0.0f, -2.25f,
                       std::span<const std::int32_t, 4>(s), Chars<80>("Fuss eins"), Chars<80>("Fuss zwei"), 0, 1),
              0);
    EXPECT_FALSE(io::is_open(1));
    // The zero goes into the caller's own array as well as into the file.
    EXPECT_EQ(words[8], 0);

    std::string expected = int_line("3");
    for (const char* w : {"7", "42", "999", "12345", "0", "99999", "    100000", "0", "-5", "-42"})
        expected += int_line(w);
    for (int k = 11; k <= 20; ++k) expected += int_line("0");
    for (const char* w : {"4", "1", "1", "17", "1", "0", "1", "1", "0"}) expected += int_line(w);
    // Reals take 7 columns with three decimals and are then padded to 14.
    expected += pad("  1.500", 14) + "\n" + pad("  0.000", 14) + "\n" + pad(" -2.250", 14) + "\n";
    expected += pad("FUND 1", 16) + "\n" + pad("SOKL1.EXE", 12) + "\n";
    expected += pad("St\x81tze A", 50) + "\n" + pad("Einzelfundament", 50) + "\n";
    expected += std::string(80, ' ') + "\n" + std::string(80, ' ') + "\n";
    for (const char* w : {"1", "2", "3", "4"}) expected += int_line(w);
    EXPECT_EQ(read(m4k() / "stapcom"), expected);
}

TEST_F(HandOver, HandOverRecordReadsBackIntoItsTargets) {
    Array1<std::int32_t, 20> words;
    // Word k holds 1001 * k, for instance 3003 in word 3, so two words that changed places would
    // be noticed.
    for (int k = 1; k <= 20; ++k) words[k] = k * 1000 + k;
    const std::int32_t s[4] = {10, 20, 30, 40};
    open_stapcom();
    // 999.999 and -99.999 both fill the 7 columns of a real completely, one with digits alone and
    // one with its sign.
    ASSERT_EQ(Sstapcom(-1, std::span<std::int32_t, 20>(words.data(), 20), 5, 2, 3, 250, 1, 6, 7, 8,
                       Chars<16>("P 250"), Chars<50>("zwei"), Chars<50>("eins"), Chars<14>(),
                       Chars<12>("BCAP1.EXE"), 999.999f, -99.999f, 12.5f, std::span<const std::int32_t, 4>(s),
                       Chars<80>(), Chars<80>(), 9, 1),
              0);

    std::int32_t first = 0, run_state = 0, a = 0, b = 0, number = 0, first_listing = 0, g = 0, h = 0, i = 0, digit = 0;
    Array1<std::int32_t, 20> back;
    std::int32_t s_back[4] = {};
    Chars<16> name;
    Chars<50> t37, t36;
    // The record holds no data file name, so this text must survive the reading. The two
    // 80-character texts below start with a letter to show that the blank lines do overwrite them.
    Chars<14> datafile("unchanged");
    Chars<12> program;
    Chars<80> t38("x"), t39("y");
    float r31 = 0, r32 = 0, r33 = 0;
    int istat = 0;
    Openan(1, istat, 7, "stapcom", kOld, kFormatted, kSequential, 0, 1);
    ASSERT_EQ(Lstapcom(first, std::span<std::int32_t, 20>(back.data(), 20), run_state, a, b, number, first_listing, g,
                       h, i, name, t37, t36, datafile, program, r31, r32, r33, std::span<std::int32_t, 4>(s_back), t38,
                       t39, digit, 1),
              0);
    EXPECT_FALSE(io::is_open(1));
    // Word 8 was given as 8008 but is written as 0, so 0 is what has to come back.
    words[8] = 0;
    EXPECT_EQ(back, words);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(run_state, 5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(number, 250);
    EXPECT_EQ(first_listing, 1);
    EXPECT_EQ(g, 6);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(i, 8);
    EXPECT_EQ(digit, 9);
    EXPECT_EQ(name.str(), pad("P 250", 16));
    EXPECT_EQ(t36.str(), pad("eins", 50));
    EXPECT_EQ(t37.str(), pad("zwei", 50));
    EXPECT_EQ(program.str(), pad("BCAP1.EXE", 12));
    EXPECT_EQ(datafile.str(), pad("unchanged", 14));
    EXPECT_EQ(t38.str(), std::string(80, ' '));
    EXPECT_FLOAT_EQ(r31, 999.999f);
    EXPECT_FLOAT_EQ(r32, -99.999f);
    EXPECT_FLOAT_EQ(r33, 12.5f);
    EXPECT_EQ(std::vector<std::int32_t>(s_back, s_back + 4), (std::vector<std::int32_t>{10, 20, 30, 40}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(HandOver, ShortHandOverRecordIsReportedAndKeepsWhatWasRead) {
    std::string text;
    for (int k = 1; k <= 21; ++k) text += int_line(std::to_string(k));
    text += int_line("3") + int_line("4");  // lines 22, 23; the record ends there
    write(m4k() / "stapcom", text);

    std::int32_t first = 0, run_state = 0, a = 0, b = 77, number = 0, fl = 0, g = 0, h = 0, i = 0, digit = 0;
    Array1<std::int32_t, 20> w;
    std::int32_t s[4] = {};
    Chars<16> name("alt");
    Chars<50> t37, t36;
    Chars<14> df;
    Chars<12> program;
    Chars<80> t38, t39;
    float r31 = 0, r32 = 0, r33 = 0;
    int istat = 0;
    Openan(1, istat, 7, "stapcom", kOld, kFormatted, kSequential, 0, 1);
    EXPECT_EQ(Lstapcom(first, std::span<std::int32_t, 20>(w.data(), 20), run_state, a, b, number, fl, g, h, i, name,
                       t37, t36, df, program, r31, r32, r33, std::span<std::int32_t, 4>(s), t38, t39, digit, 1),
              io::IOS_EOF);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(w[20], 21);
    EXPECT_EQ(run_state, 3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 77);
    EXPECT_EQ(name.str(), pad("alt", 16));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("stapcom"), std::string::npos);
    EXPECT_NE(messages_[0].find("Zeile 24"), std::string::npos);
    EXPECT_FALSE(io::is_open(1));
}

// ---------------------------------------------------------------------------------
// arbi

struct ArbiValues {
    Chars<16> name{"FUND 1"};
    std::int32_t number = 17, run_kind = 1, index = 1;
    Chars<20> flags{"10100000000000001101"};
    Array1<std::int16_t, 15> header;
    Array1<float, 15> reals;
    Chars<50> text1{"Stuetze A"}, text2{"Einzelfundament"}, title{"Einzelfundamente"};
    Chars<34> text34{"abc"};
    Chars<14> datafile{"dat0017.001"}, name3{"dat0017.003"}, name2{"dat0017.002"}, base{"dat0017."};
    Chars<5> code{"R.409"}, version{"4.50a"};
    ArbiValues() {
        header[1] = 2;
        header[13] = 410;
        header[14] = 3;
        header[15] = 1;
        reals[1] = 1.0f;
        reals[2] = -0.5f;
    }
};

class Arbi : public HandOver {
protected:
    void SetUp() override {
        HandOver::SetUp();
        // An empty arbi is there from the start, so the tests may write to it or replace it.
        write(m4k() / "arbi", "");
    }
    int plsir(const ArbiValues& v, int slot = 2, const std::string& text18 = "") {
        return Plsir(7, v.name, v.number, v.run_kind, v.flags, v.header, v.reals, v.text1, v.text2, v.text34,
                     v.datafile, v.code, v.version, v.title, v.name3, v.name2, v.base, v.index, slot,
                     static_cast<int>(text18.size()), text18, 12, "SOKL1.EXE   ", Chars<14>("BATCHR.EXE"));
    }
    struct Read {
        Chars<16> name;
        std::int32_t number = 0, run_kind = 0, index = 0;
        Chars<20> flags;
        Array1<std::int16_t, 15> header;
        Array1<float, 15> reals;
        Chars<50> text1, text2, title;
        Chars<34> text34;
        Chars<14> datafile, name3, name2, base;
        Chars<5> code, version;
        int len18 = 80, len19 = 80, len20 = 80;
        Chars<80> text18, text19, text20{"vorher"};
        int status = -99;
    };
    Read pllir() {
        Read r;
        r.status = Pllir(7, r.name, r.number, r.run_kind, r.flags, r.header, r.reals, r.text1, r.text2, r.text34,
                         r.datafile, r.code, r.index, r.version, r.title, r.name3, r.name2, r.base, r.len18, r.text18,
                         r.len19, r.text19, r.len20, r.text20);
        return r;
    }
    // An arbi as a later program reads it, line 6 and line 9 given.
    std::string arbi_text(const std::string& text1, const std::string& name, const std::string& header2 = "0",
                          const std::string& plan = kPlanPath) {
        std::string h = "    2" + pad("", 5 - header2.size()) + header2;
        for (int k = 3; k <= 12; ++k) h += "    0";
        h += "  410    3    1";
        return lines({"10100000000000001101", h, std::string(150, ' '), "   17", "    1", text1, pad("Einzel", 50),
                      pad("abc", 34), name, pad("dat0017.001", 14), "R.409", "    1", "4.50a", pad("Titel", 50),
                      pad("dat0017.003", 14), pad("dat0017.002", 14), pad("dat0017.", 14), plan, "SOKL1.EXE   "});
    }
};

TEST_F(Arbi, RunParametersAreWrittenLineByLine) {
    ASSERT_EQ(plsir(ArbiValues()), 0);
    // The 15 reals share one line of 15 * 10 = 150 columns, unlike stapcom with its one real per
    // line.
    std::string reals = "     1.000    -0.500";
    for (int k = 3; k <= 15; ++k) reals += "     0.000";
    const std::string expected =
        lines({"10100000000000001101",
               "    2    0    0    0    0    0    0    0    0    0    0    0  410    3    1", reals, "   17", "    1",
               pad("Stuetze A", 50), pad("Einzelfundament", 50), pad("abc", 34), pad("FUND 1", 16),
               pad("dat0017.001", 14), "R.409", "    1", "4.50a", pad("Einzelfundamente", 50), pad("dat0017.003", 14),
               pad("dat0017.002", 14), pad("dat0017.", 14), kPlanPath, "SOKL1.EXE   ", pad("BATCHR.EXE", 14)});
    EXPECT_EQ(read(m4k() / "arbi"), expected);
    EXPECT_FALSE(io::is_open(7));
}

TEST_F(Arbi, PlanFolderLineTakesTheGivenTextForASlotOutsideTheTable) {
    ASSERT_EQ(plsir(ArbiValues(), 0, "D:\\ORVALIS\\W5\\D1\\"), 0);
    const std::string text = read(m4k() / "arbi");
    EXPECT_NE(text.find("\nD:\\ORVALIS\\W5\\D1\\\nSOKL1.EXE   \n"), std::string::npos);
}

TEST_F(Arbi, RunParametersReadBackWithHeaderThirteenAsFourAndAPointInColumnFifty) {
    ASSERT_EQ(plsir(ArbiValues()), 0);
    const Read r = pllir();
    ASSERT_EQ(r.status, 0);
    const ArbiValues v;
    EXPECT_EQ(r.flags, v.flags);
    Array1<std::int16_t, 15> header = v.header;
    // The 410 written for header word 13 comes back as 4; the other header words are unchanged.
    header[13] = 4;
    EXPECT_EQ(r.header, header);
    EXPECT_EQ(r.reals, (Array1<float, 15>{}));  // not read
    EXPECT_EQ(r.number, 17);
    EXPECT_EQ(r.run_kind, 1);
    // A point is set in column 50 of the first text: 9 characters of text, 40 blanks, then the
    // point.
    EXPECT_EQ(r.text1.str(), pad("Stuetze A", 49) + ".");
    EXPECT_EQ(r.text2, v.text2);
    EXPECT_EQ(r.name, v.name);
    EXPECT_EQ(r.datafile, v.datafile);
    EXPECT_EQ(r.code, v.code);
    EXPECT_EQ(r.index, 1);
    EXPECT_EQ(r.version, v.version);
    EXPECT_EQ(r.title, v.title);
    EXPECT_EQ(r.name3, v.name3);
    EXPECT_EQ(r.name2, v.name2);
    EXPECT_EQ(r.base, v.base);
    // The three lengths return as the length of the text without its padding: 17 for the folder, 9
    // for SOKL1.EXE and 10 for BATCHR.EXE.
    EXPECT_EQ(r.len18, 17);
    EXPECT_EQ(r.text18.str(), pad(kPlanPath, 80));
    EXPECT_EQ(r.len19, 9);
    EXPECT_EQ(r.len20, 10);
    EXPECT_EQ(r.text20.str(), pad("BATCHR.EXE", 80));
    EXPECT_FALSE(io::is_open(7));
}

TEST_F(Arbi, TextsAreCutAtTheirFirstControlCharacter) {
    const std::string full = std::string(49, 'x') + "y";
    // The name is cut at byte 01, so the "zz" behind it must not show up, and the rest is filled
    // with blanks.
    write(m4k() / "arbi", arbi_text(full, pad(std::string("POS 17\x01zz", 9), 16)));
    Read r = pllir();
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.text1.str(), full);  // a full text covers the point
    EXPECT_EQ(r.name.str(), pad("POS 17", 16));
    EXPECT_EQ(r.len20, 80);  // no line 20: left as it was
    EXPECT_EQ(r.text20.str(), pad("vorher", 80));

    write(m4k() / "arbi", arbi_text(pad(std::string("St\x81tze\x02 Rest"), 50), pad("P", 16)));
    r = pllir();
    // The text is cut first and gets its point afterwards, since otherwise the point would be cut
    // off with the rest. Byte 81 is an OEM letter and does not count as a control character.
    EXPECT_EQ(r.text1.str(), pad("St\x81tze", 49) + ".");
}

TEST_F(Arbi, PositionThatMayNotBeSavedSetsWordsTwentySevenAndThirty) {
    // The 1 goes into the second header number, which is what sets words 27 and 30. Word 28
    // between them must stay 0.
    write(m4k() / "arbi", arbi_text(pad("t", 50), pad("P", 16), "1"));
    EXPECT_EQ(pllir().status, 0);
    EXPECT_EQ(comdru().word[27], 1);
    EXPECT_EQ(comdru().word[30], 1);
    EXPECT_EQ(comdru().word[28], 0);
}

TEST_F(Arbi, DamagedRunParametersAreReportedAndEndTheProgram) {
    std::string text = arbi_text(pad("t", 50), pad("P", 16));
    text.replace(text.find("   17\n"), 6, "  1x7\n");
    write(m4k() / "arbi", text);
    const Read r = pllir();
    EXPECT_NE(r.status, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("arbi"), std::string::npos);
    EXPECT_NE(messages_[0].find("Zeile 4"), std::string::npos);
    EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
}

// ---------------------------------------------------------------------------------
// The position lock of a chain step

class ChainStep : public Arbi {
protected:
    void SetUp() override {
        Arbi::SetUp();
        orv_pos().called_step = 1;
        write(m4k() / "arbi", arbi_text(pad("t", 50), pad("FUND 1", 16)));
    }
    fs::path lock_file() const { return plan() / "pos0017.lck"; }
};

TEST_F(ChainStep, ReadingTakesThePositionAndWritingLetsItGo) {
    set_slot(2, "C:\\ORVALIS\\W9\\D1\\");
    const Read r = pllir();
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(slot(2), kPlanPath);  // the plan folder of the run parameters
    ASSERT_TRUE(fs::exists(lock_file()));
    EXPECT_NE(read(lock_file()).find("user=anna"), std::string::npos);

    // Writing the run parameters finishes the step, so the lock goes without a separate call.
    ASSERT_EQ(plsir(ArbiValues()), 0);
    EXPECT_FALSE(fs::exists(lock_file()));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ChainStep, PositionHeldByAnotherUserShowsTheLockMessageAndChainsToTheBatchProgram) {
    ASSERT_EQ(kernutil::TakePosition(17, "bert", kPlanPath).result, kernutil::TakeResult::Taken);
    int exits = 0;
    StartupHooks hooks;
    // Replaces the exit routine by a counter, which must be reached exactly once when the position
    // is held.
    hooks.exit_routine = [&] { ++exits; };
    set_startup_hooks(hooks);
    const Read r = pllir();
    EXPECT_EQ(r.status, kPositionHeld);
    EXPECT_EQ(exits, 1);
    bool chained = false;
    // Finding BATCHR at position 0 means that the request begins with that name, whatever follows
    // it.
    for (const auto& q : kernutil::recorded_requests())
        if (q.kind == kernutil::Request::RunNextProgram && q.text.rfind("BATCHR", 0) == 0) chained = true;
    EXPECT_TRUE(chained);
    EXPECT_EQ(exit_codes_.size(), 1u);
    // The refused step must leave the other user's lock in place.
    EXPECT_NE(read(lock_file()).find("user=bert"), std::string::npos);
    EXPECT_FALSE(messages_.empty());
}

TEST_F(ChainStep, PositionHeldByTheSameUserIsTakenAgain) {
    // A lock of the same user is no obstacle: the step goes on without an exit or a start request.
    ASSERT_EQ(kernutil::TakePosition(17, "anna", kPlanPath).result, kernutil::TakeResult::Taken);
    EXPECT_EQ(pllir().status, 0);
    EXPECT_TRUE(exit_codes_.empty());
    EXPECT_TRUE(kernutil::recorded_requests().empty());
    EXPECT_NE(read(lock_file()).find("user=anna"), std::string::npos);
}

TEST_F(ChainStep, LockThatCannotBeReadIsReportedAndTheStepDoesNotWorkOnThePosition) {
    // This text names no user, so it cannot be told whose lock it is. The step then treats the
    // position as held, reports its number and leaves the file as it is.
    write(lock_file(), "kaputt");
    EXPECT_EQ(pllir().status, kPositionHeld);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("17"), std::string::npos);
    EXPECT_EQ(exit_codes_.size(), 1u);
    EXPECT_EQ(read(lock_file()), "kaputt");
}

TEST_F(ChainStep, AnEarlyEndGivesBackTheOwnLockWhateverThePositionStateHoldsNow) {
    ASSERT_EQ(pllir().status, 0);
    ASSERT_TRUE(fs::exists(lock_file()));
    // The position state now names another position in another plan folder, which the
    // same user holds too.
    const std::string other = "C:\\ORVALIS\\W9\\D1\\";
    fs::create_directories(root_ / "ORVALIS" / "W9" / "D1");
    ASSERT_EQ(kernutil::TakePosition(23, "anna", other).result, kernutil::TakeResult::Taken);
    // From here on the shared state points to position 23. The end has to release the lock that
    // Pllir took, not the one that the current number and slot 2 would lead to; otherwise
    // pos0017.lck would stay behind and pos0023.lck would vanish.
    compos().number = 23;
    set_slot(2, other);
    // The event count runs on through the process, so the tests compare it with the value taken
    // before and not with a fixed number.
    const int signals = xferbank::qxman_events();
    int unsaved = 0;
    set_unsaved_end_hook([&] { ++unsaved; });

    // The flag asks for the signal to the manager. One call releases the lock, shows the text,
    // runs the unsaved hook and ends with a code other than 0.
    early_end("Abbruch der Berechnung", true);
    EXPECT_FALSE(fs::exists(lock_file()));
    EXPECT_TRUE(fs::exists(root_ / "ORVALIS" / "W9" / "D1" / "pos0023.lck"));
    ASSERT_EQ(exit_codes_.size(), 1u);
    EXPECT_NE(exit_codes_[0], 0);
    EXPECT_EQ(xferbank::qxman_events(), signals + 1);
    EXPECT_EQ(messages_, std::vector<std::string>{"Abbruch der Berechnung"});
    EXPECT_EQ(unsaved, 1);

    // Without the signal and without a text: no message, no signal.
    early_end("", false);
    EXPECT_EQ(xferbank::qxman_events(), signals + 1);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(unsaved, 1) << "the hook serves one end";
}

TEST_F(ChainStep, OnlyAnEndWithANonZeroCodeReleasesTheLock) {
    ASSERT_EQ(pllir().status, 0);
    // Code 0 is the normal step to the next program, which goes on with the same position, so the
    // lock has to outlive this end.
    end_program(0);
    EXPECT_TRUE(fs::exists(lock_file())) << "kept for the next program of the chain";
    const int signals = xferbank::qxman_events();
    end_program(1);
    EXPECT_FALSE(fs::exists(lock_file()));
    EXPECT_EQ(xferbank::qxman_events(), signals + 1) << "an error stop of the held position";
    // A wrong call of the library ends the same way.
    ASSERT_EQ(pllir().status, 0);
    ASSERT_TRUE(fs::exists(lock_file()));
    // With its hook emptied, wrong_call takes its normal way to the end, and that releases the
    // lock too.
    set_wrong_call_hook({});
    wrong_call("*F*TEST");
    EXPECT_FALSE(fs::exists(lock_file()));
    // Written run parameters let it go themselves: a later end removes no new lock.
    ASSERT_EQ(pllir().status, 0);
    ASSERT_EQ(plsir(ArbiValues()), 0);
    // Plsir has already given up the lock that Pllir took. This new one has the same number and
    // user but was not taken by Pllir, so the end with code 1 must not remove it.
    ASSERT_EQ(kernutil::TakePosition(17, "anna", kPlanPath).result, kernutil::TakeResult::Taken);
    end_program(1);
    EXPECT_TRUE(fs::exists(lock_file()));
}

TEST_F(ChainStep, OutsideAChainStepNoLockIsTakenOrReleased) {
    orv_pos().called_step = 0;
    // The lock of another user would stop a chain step. Here both calls succeed in spite of it and
    // do not touch it.
    ASSERT_EQ(kernutil::TakePosition(17, "bert", kPlanPath).result, kernutil::TakeResult::Taken);
    EXPECT_EQ(pllir().status, 0);
    EXPECT_EQ(plsir(ArbiValues()), 0);
    EXPECT_NE(read(lock_file()).find("user=bert"), std::string::npos);
}

// ---------------------------------------------------------------------------------
// Run parameters by code

TEST_F(HandOver, RunParametersAreSetAndGotByCode) {
    // Codes 1 and 2 set a word or a real by its number; adding 100 turns the same code into a
    // read.
    std::int32_t v = 123;
    EXPECT_EQ(run_parameter(1, 40, v), 0);
    EXPECT_EQ(comdru().word[40], 123);
    std::int32_t got = 0;
    EXPECT_EQ(run_parameter(101, 40, got), 0);
    EXPECT_EQ(got, 123);

    float f = 2.5f;
    EXPECT_EQ(run_parameter(2, 50, f), 0);
    EXPECT_EQ(comdru().real[50], 2.5f);
    float fg = 0;
    EXPECT_EQ(run_parameter(102, 50, fg), 0);
    EXPECT_EQ(fg, 2.5f);

    struct Set {
        int code;
        int word;
    } sets[] = {{3, kS1}, {4, kS2}, {5, kS3}, {6, kS4}, {7, kS5}, {8, kS6}};
    for (const Set& s : sets) {
        std::int32_t x = 1000 + s.code;
        // Codes 3 to 8 stand for a fixed word each, so the number argument plays no part and is
        // passed as 0.
        EXPECT_EQ(run_parameter(s.code, 0, x), 0);
        EXPECT_EQ(comdru().word[s.word], 1000 + s.code);
    }
    // These reads depend on the values stored by the loop above: code 105 returns the 1005 that
    // code 5 has set.
    for (int code : {105, 106, 108}) {
        std::int32_t x = 0;
        EXPECT_EQ(run_parameter(code, 0, x), 0);
        EXPECT_EQ(x, 1000 + code - 100);
    }
}

TEST_F(HandOver, RunParameterCodesOrNumbersOutsideTheTableAnswerOneAndChangeNothing) {
    // This is a copy and not a reference, so it can be compared with the area after the calls.
    const COMDRU before = comdru();
    struct Case {
        int code;
        int k;
    } cases[] = {{1, 41}, {1, 0}, {2, 51}, {2, 0}, {101, 41}, {102, 0}, {103, 1}, {104, 1}, {107, 1}, {9, 1}, {0, 1}};
    for (const Case& c : cases) {
        std::int32_t v = 99;
        EXPECT_EQ(run_parameter(c.code, c.k, v), 1) << c.code << " " << c.k;
        EXPECT_EQ(v, 99);
    }
    EXPECT_EQ(std::memcmp(&before.word, &comdru().word, sizeof before.word), 0);
    EXPECT_EQ(std::memcmp(&before.real, &comdru().real, sizeof before.real), 0);
}

TEST_F(HandOver, AWordCodeWithARealValueMovesItsBitsUnchanged) {
    float f = 1.0f;
    EXPECT_EQ(run_parameter(1, 5, f), 0);
    std::int32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    // The real is not converted to the number 1. The word receives its bit pattern, 3F800000 in
    // hexadecimal or 1065353216.
    EXPECT_EQ(comdru().word[5], bits);
}

TEST_F(HandOver, WordAccessGetsAndSetsWordsOneToForty) {
    std::int32_t v = 8;
    // The first argument is the other way round from run_parameter: 2 sets the word and 1 gets it.
    run_word(2, 1, v);
    EXPECT_EQ(comdru().word[1], 8);
    std::int32_t got = 0;
    run_word(1, 1, got);
    EXPECT_EQ(got, 8);
    std::int32_t outside = 5;
    // A number outside 1 to 40 is passed over without any status: setting leaves the table alone,
    // and getting leaves the caller's variable alone.
    run_word(2, 41, outside);
    run_word(1, 0, outside);
    EXPECT_EQ(comdru().word[41], 0);
    EXPECT_EQ(outside, 5);
}

}  // namespace
}  // namespace orv::mask::testing
