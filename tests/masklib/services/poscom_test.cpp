// The header accessor of the current position by code, and the library's save hook
// for programs without one of their own.
#include "masklib/services/poscom.h"

#include "masklib/common/installed_tree.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/handover.h"
#include "masklib/services/position.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orv::mask::testing {
namespace {

// Gives s exactly n characters, cut if longer and blank-filled if shorter. Fixed-width fields give
// back their full width, so an expected value needs the same padding: pad("Achse 3", 50) is 7
// characters and 43 blanks.
std::string pad(const std::string& s, std::size_t n) {
    std::string t = s.substr(0, std::min(s.size(), n));
    t.resize(n, ' ');
    return t;
}

class HeaderAccess : public ::testing::Test {
protected:
    void SetUp() override {
        // The areas outlive a test, so old values are cleared before the known ones go in. The
        // table test calls SetUp again before each case and relies on this.
        reset_areas();
        COMPOS& p = compos();
        p.number = 17;
        p.name = "FUND 1234567890X";
        p.flags = "10100010000000000000";
        p.text1 = std::string(39, 'a') + "b";  // last non-blank at 40
        p.text2 = "Achse 3";
        p.code = "R.409";
        p.text34 = "t34";
        // Word k holds 100 + k, so the value itself tells which word was read: 104 means word 4.
        for (int k = 1; k <= 15; ++k) p.header[k] = static_cast<std::int16_t>(100 + k);
    }
    void TearDown() override { reset_areas(); }
};

TEST_F(HeaderAccess, CodesSetAndGetTheHeaderFieldsOrChangeNothing) {
    struct Case {
        const char* name;
        int code, index, value;
        std::string text;
        int length;
        int result;
        std::function<void(int value, const std::string& text, int length)> check;
    };
    // Check for refused calls: these fields must still hold what SetUp put there. The three
    // arguments are taken to fit the check signature and are ignored.
    const auto unchanged = [](int, const std::string&, int) {
        const COMPOS& p = compos();
        EXPECT_EQ(p.number, 17);
        EXPECT_EQ(p.name.str(), "FUND 1234567890X");
        EXPECT_EQ(p.flags.str(), "10100010000000000000");
        EXPECT_EQ(p.text2.str(), pad("Achse 3", 50));
        for (int k = 1; k <= 15; ++k) EXPECT_EQ(p.header[k], 100 + k);
    };
    // Codes 1 to 6 set a field, 101 to 108 read one. Several rows sit on a limit: word 15 passes
    // while 0 and 16 are refused. In the reading rows, -1 and the question marks show what the
    // call left alone.
    const Case cases[] = {
        {"1 number", 1, 0, 42, "", 0, 0, [](int, const std::string&, int) { EXPECT_EQ(compos().number, 42); }},
        {"2 word 15", 2, 15, 1, "", 0, 0, [](int, const std::string&, int) { EXPECT_EQ(compos().header[15], 1); }},
        {"2 word 0", 2, 0, 1, "", 0, 1, unchanged},
        {"2 word 16", 2, 16, 1, "", 0, 1, unchanged},
        {"2 beyond a 2-byte word", 2, 3, 40000, "", 0, 1, unchanged},
        {"3 flag 7", 3, 7, 0, "0", 1, 0,
         [](int, const std::string&, int) { EXPECT_EQ(compos().flags.str(), "10100000000000000000"); }},
        {"3 length 2", 3, 7, 0, "00", 2, 1, unchanged},
        {"3 flag 21", 3, 21, 0, "0", 1, 1, unchanged},
        {"4 name start", 4, 0, 0, "ABCDE", 5, 0,
         [](int, const std::string&, int) { EXPECT_EQ(compos().name.str(), "ABCDE1234567890X"); }},
        {"4 length 17", 4, 0, 0, std::string(17, 'N'), 17, 1, unchanged},
        {"5 length 37", 5, 0, 0, std::string(37, 'T'), 37, 0,
         [](int, const std::string&, int) {
             // The 37 new characters replace the start of the old text only. Characters 38 to 40
             // keep "aab" from SetUp, and 10 blanks fill the field to 50.
             EXPECT_EQ(compos().text1.str(), std::string(37, 'T') + "aab" + std::string(10, ' '));
         }},
        {"6 length 38", 6, 0, 0, std::string(38, 'T'), 38, 1, unchanged},
        {"6 length 0", 6, 0, 0, "T", 0, 1, unchanged},
        {"101 number", 101, 0, -1, "", 0, 0, [](int v, const std::string&, int) { EXPECT_EQ(v, 17); }},
        {"102 word 4", 102, 4, -1, "", 0, 0, [](int v, const std::string&, int) { EXPECT_EQ(v, 104); }},
        {"102 word 16", 102, 16, -1, "", 0, 1, [](int v, const std::string&, int) { EXPECT_EQ(v, -1); }},
        {"103 flag 3", 103, 3, 0, "?", 0, 0,
         [](int, const std::string& t, int n) {
             EXPECT_EQ(t, "1");
             EXPECT_EQ(n, 1);
         }},
        {"104 name", 104, 0, 0, std::string(16, '?'), 0, 0,
         [](int, const std::string& t, int n) {
             EXPECT_EQ(n, 16);
             EXPECT_EQ(t, "FUND 1234567890X");
         }},
        {"105 trimmed length 40 is too long", 105, 0, 0, std::string(40, '?'), 0, 1,
         [](int, const std::string& t, int n) {
             // A refused read still reports the length it found, 40, but leaves the buffer as it
             // was. The buffer has room for 40, so its size is not the reason for the refusal.
             EXPECT_EQ(n, 40);
             EXPECT_EQ(t, std::string(40, '?'));
         }},
        {"106 second text", 106, 0, 0, std::string(10, '?'), 0, 0,
         [](int, const std::string& t, int n) {
             // Seven characters are written and the three question marks stay: the rest of the
             // buffer is not blank-filled, so the caller must go by the length.
             EXPECT_EQ(n, 7);
             EXPECT_EQ(t, "Achse 3???");
         }},
        {"107 program code", 107, 0, 0, "?????", 0, 0,
         [](int, const std::string& t, int n) {
             EXPECT_EQ(n, 5);
             EXPECT_EQ(t, "R.409");
         }},
        {"108 third text", 108, 0, 0, "????", 0, 0,
         [](int, const std::string& t, int n) {
             EXPECT_EQ(n, 3);
             EXPECT_EQ(t, "t34?");
         }},
        {"99 no code", 99, 1, 5, "x", 1, 1, unchanged},
    };
    for (const Case& c : cases) {
        // A successful setting case changes the common area, so each case starts from fresh
        // values.
        SetUp();
        // Poscom writes into value, text and length, so it gets copies and the table stays
        // constant.
        int value = c.value;
        std::string text = c.text;
        int length = c.length;
        EXPECT_EQ(Poscom(c.code, c.index, value, std::span<char>(text.data(), text.size()), length), c.result)
            << c.name;
        SCOPED_TRACE(c.name);
        c.check(value, text, length);
    }
}

TEST_F(HeaderAccess, ANameOfFiveCharactersAndABlankNameGiveTheirTrimmedLength) {
    for (const auto& [name, length, expected] :
         {std::tuple{"FUNDA", 5, std::string("FUNDA")}, std::tuple{"", 1, std::string(" ")}}) {
        compos().name = name;
        std::string text(16, '?');
        int value = 0, n = 0;
        EXPECT_EQ(Poscom(104, 0, value, std::span<char>(text.data(), text.size()), n), 0) << name;
        EXPECT_EQ(n, length) << name;
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(n)), expected) << name;
    }
}

// The key loop's save request without a program hook saves the position as saved by
// the hook: temporarily, with the input mask reached.
TEST_F(InstalledTree, TheSaveRequestWithoutAProgramHookSavesThePositionTemporarily) {
    // A fatal failure inside a helper leaves only the helper. The macro ends this test as well.
    ASSERT_NO_FATAL_FAILURE(start_with_new_position_3());
    COMMAL& m = commal();
    COMPOS& p = compos();
    const Array1<Chars<5>, 5>& modules = m.modules;
    Array1<std::int16_t, 15> header;
    header.fill(0);
    ASSERT_EQ(Plsir(7, p.name, 3, 1, p.flags, header, p.reals, p.text1, p.text2, p.text34, p.datafile, modules[1],
                    m.version, m.title, Chars<14>(), Chars<14>(), Chars<14>(), 1, 2, 0, "", 1, " ", Chars<14>()),
              0);
    orv_mqw().input_mask = 2;
    orv_mqw().hook_flag = 0;
    set_ippa({});
    Ippa();

    EXPECT_EQ(orv_mqw().hook_flag, 0);
    EXPECT_EQ(position_files().save_status, 0) << (messages_.empty() ? "" : messages_.front());
    EXPECT_EQ(p.header[14], 2);
    EXPECT_EQ(p.header[15], 1);
    // Plan rows are 400 bytes long, so position 3 starts at 800. In the row, 20 flags and 13 words
    // of 5 columns come first, which puts words 14 and 15 at column 85.
    const std::string row = read(plan() / "PLANN").substr(2 * 400, 400);
    EXPECT_EQ(row.substr(85, 10), "    2    1");
    EXPECT_EQ(row.substr(345, 16), pad("POS 3", 16));
    EXPECT_EQ(read(plan() / "dat0003.001"), "eins");
}

}  // namespace
}  // namespace orv::mask::testing
