/*
 * Checks how files are opened, queried, deleted and closed through Openan and its companions, then
 * the small name and text helpers beside them. Openan puts the path of a numbered slot in front of
 * the name, and istat works both ways: its value on entry selects quiet or reported failure, its
 * value on return is the answer. The fixture gathers messages, program ends and wrong calls in
 * lists, so a test can go on after a failure that would end a real run. Path table, hooks and
 * listing unit are global and have to be put back.
 */
#include "masklib/services/openan.h"

#include "../common/mask_fixture.h"
#include "platform/io/pathtable.h"
#include "platform/io/iostat.h"

#include <sys/stat.h>

namespace orv::mask {
namespace {

using testing::MaskFolder;
namespace fs = std::filesystem;

class Openan_ : public MaskFolder {
protected:
    // Slot 2 gets the plan folder used by most tests here. The path ends in a backslash because
    // the file name is appended to it directly.
    void SetUp() override {
        MaskFolder::SetUp();
        const std::string plan = "C:\\ORVALIS\\W1\\D1\\";
        io::Setpfd(2, static_cast<int>(plan.size()), plan);
        fs::create_directories(root_ / "ORVALIS" / "W1" / "D1");
    }
    // The path table is global, so slots 2 and 3 would otherwise stay filled for later tests.
    void TearDown() override {
        io::path_table() = io::PathTable{};
        MaskFolder::TearDown();
    }
    fs::path plan() const { return root_ / "ORVALIS" / "W1" / "D1"; }
};

TEST_F(Openan_, SlotZeroOpensInTheCurrentFolder) {
    int istat = 0;
    Openan(20, istat, 9, "druck.lst", kUnknown, kFormatted, kSequential, 0, 0);
    EXPECT_EQ(istat, 0);
    ASSERT_TRUE(io::write(20, "(a)", {"zeile"}).ok());
    io::close(20);
    EXPECT_EQ(read(prg() / "druck.lst"), "zeile\n");
}

TEST_F(Openan_, SlotPathGoesInFrontOfTheName) {
    write(plan() / "dat0017.001", "x\n");
    int istat = 0;
    // The file on disk has a lower-case name, so this also shows that upper and lower case are
    // treated alike.
    Openan(21, istat, 11, "DAT0017.001", kOld, kFormatted, kSequential, 0, 2);
    EXPECT_EQ(istat, 0);
    EXPECT_TRUE(io::is_open(21));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Openan_, ExistenceQueryAnswersOneOrZero) {
    write(plan() / "dat0001.001", "");
    // Starting at 7 proves that both answers are really written: 1 for a file that is there, 0 for
    // one that is not. The query leaves the unit closed.
    int istat = 7;
    Openan(22, istat, 11, "dat0001.001", kExists, kFormatted, kSequential, 0, 2);
    EXPECT_EQ(istat, 1);
    Openan(22, istat, 11, "dat0002.001", kExists, kFormatted, kSequential, 0, 2);
    EXPECT_EQ(istat, 0);
    EXPECT_FALSE(io::is_open(22));
}

TEST_F(Openan_, MissingOldFileIsQuietOnlyWhenAsked) {
    // An istat of -1 on entry asks for a quiet answer: a missing file gives 1, with no message and
    // no program end.
    int istat = -1;
    Openan(23, istat, 7, "rechnen", kOld, kUnformatted, kDirect, 52, 2);
    EXPECT_EQ(istat, 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(ends_.empty());

    // With 0 on entry the same missing file is reported under its full path, and the program is
    // ended.
    istat = 0;
    Openan(23, istat, 7, "rechnen", kOld, kUnformatted, kDirect, 52, 2);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("C:\\ORVALIS\\W1\\D1\\rechnen"), std::string::npos);
    EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
}

TEST_F(Openan_, RefusedOpenIsReportedAndEndsTheProgram) {
    write(plan() / "arb1", "");
    int istat = 0;
    // Asking for a new file fails because arb1 exists already.
    Openan(24, istat, 4, "arb1", kNew, kFormatted, kSequential, 0, 2);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(ends_.size(), 1u);
}

TEST_F(Openan_, LastPositionFileRefusedWithAccessDeniedIsNotReported) {
    write(plan() / "LPOSN", "");
    ::chmod((plan() / "LPOSN").c_str(), 0444);
    int istat = 0;
    Openan(25, istat, 5, "LPOSN", kUnknown, kFormatted, kSequential, 0, 2);
    // The error still comes back in istat, so the caller can tell that the file is not open
    // although nothing was shown.
    EXPECT_EQ(istat, io::IOS_ACCESS_DENIED);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(ends_.empty());

    // Another read-only file is reported.
    write(plan() / "PLANN", "");
    ::chmod((plan() / "PLANN").c_str(), 0444);
    istat = 0;
    Openan(26, istat, 5, "PLANN", kUnknown, kFormatted, kSequential, 0, 2);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(Openan_, WildcardDeleteSparesReadOnlyFilesAndOtherPositions) {
    for (const char* n : {"dat0017.001", "dat0017.016", "dat0017.101", "dat0018.001"}) write(plan() / n, "x");
    ::chmod((plan() / "dat0017.101").c_str(), 0444);
    int istat = 5;
    // Three files match the pattern, but the read-only one survives without a message. A delete
    // gives no answer in istat, so the 5 has to stay.
    Openan(27, istat, 9, "dat0017.*", kDelete, kFormatted, kSequential, 0, 2);
    EXPECT_EQ(istat, 5);  // unchanged
    EXPECT_FALSE(fs::exists(plan() / "dat0017.001"));
    EXPECT_FALSE(fs::exists(plan() / "dat0017.016"));
    EXPECT_TRUE(fs::exists(plan() / "dat0017.101"));
    EXPECT_TRUE(fs::exists(plan() / "dat0018.001"));
}

// A name cut at 70 characters would open another file than the one meant.
TEST_F(Openan_, FullNameLongerThanSeventyIsRefusedNeverCut) {
    const std::string path = "C:\\" + std::string(56, 'P') + "\\";  // 60 characters
    io::Setpfd(3, static_cast<int>(path.size()), path);
    fs::create_directories(root_ / std::string(56, 'P'));
    // This name makes exactly 60 + 10 = 70 characters, and it is what dat0017.016, at 71, would
    // become if cut. Its presence makes a wrong cut visible, because the open would then succeed.
    write(root_ / std::string(56, 'P') / "dat0017.01", "seventy");
    write(root_ / std::string(56, 'P') / "dat0017.016", "x");

    int istat = -1;  // even the quiet case reports it
    Openan(28, istat, 11, "dat0017.016", kOld, kFormatted, kSequential, 0, 3);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(std::to_string(io::IOS_NAME_TOO_LONG)), std::string::npos);
    EXPECT_FALSE(io::is_open(28));

    // The query reports the long name as well, since an answer of 0 or 1 might be about the wrong
    // file.
    Openan(28, istat, 11, "dat0017.016", kExists, kFormatted, kSequential, 0, 3);
    EXPECT_EQ(messages_.size(), 2u);

    // A delete of a name too long deletes nothing and says nothing.
    Openan(28, istat, 11, "dat0017.01*", kDelete, kFormatted, kSequential, 0, 3);
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(fs::exists(root_ / std::string(56, 'P') / "dat0017.016"));
    // Cut to 70 characters the pattern would lose its asterisk and name exactly this file, which
    // would then be deleted.
    EXPECT_TRUE(fs::exists(root_ / std::string(56, 'P') / "dat0017.01"));

    // Exactly 70 characters still opens; trailing blanks of the name do not count.
    istat = 0;
    // With its four blanks the name would make 74 characters; without them it makes 70 and passes.
    Openan(29, istat, 14, "dat0017.01    ", kOld, kFormatted, kSequential, 0, 3);
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(io::is_open(29));
}

TEST_F(Openan_, AWriteThatFailsAtTheCloseIsShownAndAnswered) {
    int istat = 0;
    Openan(25, istat, 4, "arbi", kUnknown, kFormatted, kSequential, 0, 2);
    // This write succeeds, so a refusal can show up only when the unit is closed.
    ASSERT_TRUE(io::write(25, "(a)", {"neu"}).ok());
    ::chmod((plan() / "arbi").c_str(), 0444);  // made read-only after the OPEN
    Closan(25, istat);
    EXPECT_EQ(istat, io::IOS_ACCESS_DENIED);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("C:\\ORVALIS\\W1\\D1\\arbi"), std::string::npos);
    EXPECT_NE(messages_[0].find("6414"), std::string::npos);
    // The unit is released even though the close failed.
    EXPECT_FALSE(io::is_open(25));

    // The 7 must be overwritten: a close without trouble answers 0, and the message count stays at
    // 1.
    istat = 7;
    Openan(26, istat, 4, "arb2", kUnknown, kFormatted, kSequential, 0, 2);
    ASSERT_TRUE(io::write(26, "(a)", {"neu"}).ok());
    Closun(26, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(Openan_, AQuietOldOpenOnADriveThatIsNotThereAnswersOne) {
    // A drive that does not exist counts as a missing file: -1 on entry gives the quiet 1, while 0
    // further down gives the message and the program end.
    int istat = -1;
    Openan(27, istat, 10, "Q:\\VERSV", kOld, kUnformatted, kDirect, 15, 0);
    EXPECT_EQ(istat, 1);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(ends_.empty());
    istat = 0;
    Openan(27, istat, 10, "Q:\\VERSV", kOld, kUnformatted, kDirect, 15, 0);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
}

TEST_F(Openan_, APathSlotOutsideTheTableIsAWrongCall) {
    // These values lie just outside either end of the table, slots 0 to 10. Each must be recorded
    // as a wrong call and leave the unit closed.
    for (int slot : {-1, 11}) {
        int istat = 0;
        Openan(28, istat, 4, "arbi", kUnknown, kFormatted, kSequential, 0, slot);
        EXPECT_FALSE(io::is_open(28));
    }
    ASSERT_EQ(wrong_calls_.size(), 2u);
    EXPECT_NE(wrong_calls_[0].find("*F*OPENAN"), std::string::npos);
    EXPECT_NE(wrong_calls_[1].find("11"), std::string::npos);
}

TEST(Posnsr, FormsTheDataFileName) {
    struct Case { int number, code; const char* name; };
    // The name is always 14 characters: number with four digits, code with three, then three
    // blanks. 9999 and 999 are the largest values that fit.
    for (const Case& c : {Case{17, 16, "dat0017.016   "}, Case{0, 0, "dat0000.000   "},
                          Case{9999, 999, "dat9999.999   "}, Case{123, 1, "dat0123.001   "}}) {
        std::string name;
        Posnsr(c.number, c.code, name);
        EXPECT_EQ(name, c.name);
    }
}

TEST(Posnsr, ValuesOutsideTheNameStopTheProgram) {
    std::vector<std::string> calls;
    // The hook refers to the local list, so it is removed again before the test ends.
    set_wrong_call_hook([&](std::string_view m) { calls.emplace_back(m); });
    std::string name = "unchanged";
    Posnsr(10000, 1, name);
    Posnsr(5, 1000, name);
    Posnsr(-1, 1, name);
    set_wrong_call_hook({});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[0].find("10000"), std::string::npos);
    EXPECT_NE(calls[1].find("1000"), std::string::npos);
    // An asterisk in the name would act as a wildcard if the name were later used for a delete.
    EXPECT_EQ(name.find('*'), std::string::npos);
}

TEST(Wildcard, MatchesAsTheNameSearchesDo) {
    struct Case { const char* text; const char* pattern; int match; };
    // A star may stand for nothing, a question mark for exactly one character, and an empty
    // pattern fits any text. Case counts, trailing blanks of the text do not. In the last row the
    // star stops at the first B, the question mark takes X, and BC is left over, so there is no
    // match although the second B would give one.
    const Case cases[] = {
        {"A", "A*", 1},      {"AB", "A*", 1},     {"ABC", "A*", 1},   {"BA", "A*", 0},
        {"ABC", "*C", 1},    {"ABCD", "*C", 0},   {"C", "*C", 1},     {"ABC", "A?C", 1},
        {"ABBC", "A?C", 0},  {"xyz", "*", 1},     {"xyz", "", 1},     {"", "*", 1},
        {"abc", "ABC", 0},   {"ABC   ", "ABC", 1}, {"AXBXC", "A*B*C", 1},
        {"AXB", "A*B*", 1},  {"dat0017.016", "dat0017.*", 1}, {"dat0018.016", "dat0017.*", 0},
        // The first place a run fits is taken: no later place is tried.
        {"ABXBC", "A*B?", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcard(static_cast<int>(std::string(c.text).size()), c.text, c.pattern), c.match)
            << c.text << " ~ " << c.pattern;
}

TEST(Substr, CopiesARangeAndBlanksTheRest) {
    std::string t = "xxx";
    // Positions count from 1 and include both ends, so 3 to 5 of "R.409" is "409".
    Substr(t, 1, 3, "R.409", 3, 5);
    EXPECT_EQ(t, "409");
    std::string u = "abcdef";
    // Four places, 2 to 5, receive two characters; the other two are blanked, and a and f outside
    // the range stay.
    Substr(u, 2, 5, "XY", 1, 2);
    EXPECT_EQ(u, "aXY  f");
}

TEST(Fstctl, FindsTheFirstControlCharacter) {
    EXPECT_EQ(Fstctl("abc", 3), 0);
    // The string is built with an explicit length because a plain literal would end at the NUL.
    // The answer is a position counted from 1, with 0 for none found.
    EXPECT_EQ(Fstctl(std::string("ab\0c", 4), 4), 3);
    EXPECT_EQ(Fstctl("ab\xfe", 3), 3);
    EXPECT_EQ(Fstctl("ab\xfd", 3), 0);
    // The NUL stands at position 3, beyond the given length of 2, so it is not seen.
    EXPECT_EQ(Fstctl(std::string("ab\0c", 4), 2), 0);
}

TEST_F(Openan_, Fnwz7WritesOneLineToTheListingUnit) {
    int istat = 0;
    Openan(30, istat, 4, "arb3", kUnknown, kFormatted, kSequential, 0, 2);
    set_current_listing_unit(30);
    // Only the first five characters are written; a length of zero still writes an empty line.
    Fnwz7(5, "Zeile und mehr");
    Fnwz7(0, "");
    io::close(30);
    // The listing unit is global and unit 30 is closed by now, so later output must not be sent
    // there.
    set_current_listing_unit(0);
    EXPECT_EQ(read(plan() / "arb3"), "Zeile\n\n");
}

}  // namespace
}  // namespace orv::mask
