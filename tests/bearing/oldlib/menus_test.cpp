// Menus and choice ranges turned into the current pull-down list, and the saved menu
// flags.
#include "engine_fixture.h"

#include "masklib/screen/screen.h"

#include <gtest/gtest.h>

namespace orv::bearing {
namespace {

using testing::EngineScreen;

class Menus : public EngineScreen {
protected:
    // The script is empty, without key or dump lines: these tests read the list that Mentxt leaves
    // in mpull_area, not the screen.
    void in_window(const std::function<void()>& body) { run("", body); }
    static std::string entry(int k) { return std::string(mask::mpull_area().text[k].view()); }
};

TEST_F(Menus, AMenuNumbersOnlyItsOfferedEntriesAndAlwaysTheEnd) {
    in_window([] {
        // A flag of 1 bars the entry at that position: it stays in the list but loses its number.
        mencom_area().flags[2] = 1;
        mencom_area().flags[5] = 1;
        Mentxt(-20, 26, 0);
    });
    const mask::mpull& p = mask::mpull_area();
    // Texts 20 to 26 give seven entries, and the closing one makes eight.
    EXPECT_EQ(p.entries, 8);
    // Longest text "Ende der Eingabe" (16): the numbers in positions 18-19.
    EXPECT_EQ(entry(1).substr(0, 20), " Eintrag 1        1 ");
    EXPECT_EQ(entry(2).substr(0, 20), " Eintrag 2          ");
    EXPECT_EQ(p.disabled[2], 1);
    EXPECT_EQ(p.disabled[5], 1);
    EXPECT_EQ(entry(8).substr(0, 20), " Ende der Eingabe 8 ");
    EXPECT_EQ(p.disabled[8], 0);
    // icode holds the number's column times 100 plus its digit count, so 1901 is one digit in
    // column 19.
    EXPECT_EQ(p.icode[1], 19 * 100 + 1);
    EXPECT_EQ(p.width, 20);
}

TEST_F(Menus, BoxWidthsOfYesNoAndNumberedRanges) {
    int yes_no = 0, numbered = 0;
    in_window([&] {
        Mentxt(80, 81, 0);
        // Copied at once, because the next Mentxt overwrites the same list.
        yes_no = mask::mpull_area().width;
        EXPECT_EQ(entry(1).substr(0, 6), "  JA  ");
        EXPECT_EQ(entry(2).substr(0, 6), " NEIN ");
        EXPECT_EQ(mask::mpull_area().yes_no, 1);
        EXPECT_EQ(mask::mpull_area().icode[1], 0);
        // "nein" with a text that is no yes/no text: numbered, 8 wide.
        Mentxt(81, 82, 0);
        numbered = mask::mpull_area().width;
        EXPECT_EQ(mask::mpull_area().yes_no, 0);
    });
    // The longest text has 4 letters: a blank on each side gives 6, and the number column brings
    // it to 8.
    EXPECT_EQ(yes_no, 6);
    EXPECT_EQ(numbered, 8);
}

TEST_F(Menus, TwelveEntriesSelectByOneOrTwoDigits) {
    in_window([] { Mentxt(20, 31, 0); });
    const mask::mpull& p = mask::mpull_area();
    // Longest "Eintrag 10" (10): numbers in positions 12-13.
    EXPECT_EQ(p.icode[9], 13 * 100 + 1);
    // Two digits start one column earlier, at 12, so that 9 and 10 end in the same column.
    EXPECT_EQ(p.icode[10], 12 * 100 + 2);
    EXPECT_EQ(entry(10).substr(11, 2), "10");
    EXPECT_EQ(entry(9).substr(11, 2), " 9");
}

TEST(MenuFlags, SaveClearsAtMost25AndAWrongSlotRestoresNothing) {
    mencom_area() = mencom{};
    Array1<std::int32_t, kMenuFlags> flags;
    for (int k = 1; k <= kMenuFlags; ++k) flags[k] = k;
    EXPECT_EQ(Menfwr(30, flags, 2), 25);
    for (int k = 1; k <= kMenuFlags; ++k) EXPECT_EQ(flags[k], 0) << k;
    // 77 is neither the cleared 0 nor the saved 3, so a write from the wrong slot would show.
    flags[3] = 77;
    Menfrd(25, flags, 4);
    EXPECT_EQ(flags[3], 77);
    Menfrd(25, flags, 2);
    for (int k = 1; k <= kMenuFlags; ++k) EXPECT_EQ(flags[k], k) << k;
    // The area is global and this test has no fixture, so it resets the flags itself for later
    // tests.
    mencom_area() = mencom{};
}

}  // namespace
}  // namespace orv::bearing
