// Numbered texts: the count and text files, the cache, the added texts, and the two
// small text routines.
#include "oldlib_fixture.h"

#include "platform/io/units.h"

#include <gtest/gtest.h>

namespace orv::bearing::testing {
namespace {

class Texts : public OldLibTree {};

std::string fetch(int n, int* length = nullptr) {
    Chars<80> text;
    int l = -1;
    Extkorv(n, text, l);
    if (length) *length = l;
    return std::string(text.data(), static_cast<std::size_t>(std::clamp(l, 0, 80)));
}

TEST_F(Texts, UnknownNumbersGiveAnEmptyText) {
    open_texts();
    ASSERT_TRUE(exit_codes_.empty());
    const int count = txtkorv_area().count;
    for (int n : {0, -1, -1000, count + 1, 1299}) {
        Chars<80> text("xyz");
        int length = -1;
        Extkorv(n, text, length);
        EXPECT_EQ(length, 0) << n;
        EXPECT_EQ(text(1), '\0') << n;
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Texts, InstalledTextsComeInTheirCodePage) {
    open_texts();
    EXPECT_EQ(txtkorv_area().count, 328);
    EXPECT_EQ(fetch(43), "ja");
    EXPECT_EQ(fetch(44), "nein");
    EXPECT_EQ(fetch(274).size(), 18u);
    EXPECT_EQ(fetch(38), "[kN/m\xFC]");  // superscript 3 of code page 850
    EXPECT_EQ(fetch(3), "");             // a number the programs do not use
    // The second entry ignores its first argument.
    Chars<80> text;
    int length = 0;
    Extkorv(99, 44, text, length);
    EXPECT_EQ(std::string(text.data(), 4), "nein");
}

TEST_F(Texts, ASecondFetchComesFromThePool) {
    write_texts(3, {"eins", std::string("zwei\xFF" "rest", 9), std::string(80, 'x')});
    open_texts();
    int l1 = 0, l2 = 0, l3 = 0;
    EXPECT_EQ(fetch(2, &l2), "zwei");  // mark 255
    EXPECT_EQ(l2, 4);
    EXPECT_EQ(fetch(3, &l3), std::string(79, 'x'));  // no mark: its first 79
    EXPECT_EQ(l3, 79);
    // With the file gone, cached texts still come, the others are read afresh.
    io::close(kTextUnit);
    EXPECT_EQ(fetch(2, &l2), "zwei");
    EXPECT_EQ(l2, 4);
    EXPECT_EQ(fetch(3, &l3), std::string(79, 'x'));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(fetch(1, &l1), "");
    ASSERT_EQ(messages_.size(), 1u);  // the failed read names the unit and its status
    EXPECT_NE(messages_[0].find("6419"), std::string::npos) << messages_[0];
}

TEST_F(Texts, AFullPoolIsEmptiedAndTheTextStoredAtItsStart) {
    write_texts(3, {"0123456789", "abcdefghij", "k"});
    open_texts(1300, 20);
    txtkorv& t = txtkorv_area();
    fetch(1);
    EXPECT_EQ(t.offset[1], 1);
    EXPECT_EQ(t.fill, 11);
    EXPECT_EQ(fetch(2), "abcdefghij");  // 11 + 10 + 1 does not fit below 20
    EXPECT_EQ(t.offset[1], 0);
    EXPECT_EQ(t.offset[2], 1);
    EXPECT_EQ(t.fill, 11);
    EXPECT_EQ(fetch(1), "0123456789");  // read again
}

TEST_F(Texts, AddedTexts) {
    write_texts(1100, {"eins"});
    open_texts();
    std::vector<Chars<80>> rows(4);
    rows[0] = std::string("Kies\0", 5);
    rows[1] = std::string("Sand\0", 5);
    rows[2] = "Schluff";  // no end mark: its trimmed length
    int first = 0, last = 0;
    ADDTXT(rows, 1, 3, first, last);
    EXPECT_EQ(first, -101);
    EXPECT_EQ(last, -104);
    EXPECT_EQ(fetch(1101), "Kies");
    EXPECT_EQ(fetch(1103), "Schluff");
    EXPECT_EQ(fetch(1104), "beenden");
    EXPECT_EQ(std::string(rows[3].data(), 7), "beenden");

    // A second call replaces the first one's texts and numbers.
    std::vector<Chars<80>> two(2);
    two[0] = std::string("Ton\0", 4);
    ADDTXT(two, 1, 1, first, last);
    EXPECT_EQ(first, -101);
    EXPECT_EQ(last, -102);
    EXPECT_EQ(fetch(1101), "Ton");
    EXPECT_EQ(fetch(1102), "beenden");
    EXPECT_EQ(fetch(1103), "");
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(Texts, TheGroundSurfaceAndTwentyLayersOfNineteenCharactersFit) {
    open_texts(1400);
    std::vector<Chars<80>> names(22);
    names[0] = std::string("GOK\0", 4);
    for (int i = 1; i <= 20; ++i) names[static_cast<std::size_t>(i)] = std::string(19, 'a' + i % 26) + '\0';
    int first = 0, last = 0;
    ADDTXT(names, 1, 21, first, last);
    EXPECT_TRUE(exit_codes_.empty());
    EXPECT_EQ(first, 329);
    EXPECT_EQ(last, 350);
    EXPECT_EQ(fetch(330), std::string(19, 'b'));
    EXPECT_EQ(fetch(349), std::string(19, 'u'));
    EXPECT_EQ(fetch(350), "beenden");

    // One text more than the room holds stops before anything is written.
    std::vector<std::string> stops;
    set_stop_routine([&](std::string_view s) { stops.emplace_back(s); });
    std::vector<Chars<80>> more(24);
    for (auto& r : more) r = "x";
    ADDTXT(more, 1, 23, first, last);
    EXPECT_EQ(stops, std::vector<std::string>{"ZU VIELE ZEICHEN IN SUBROUTINE addtxt"});
    EXPECT_EQ(fetch(330), std::string(19, 'b'));
}

TEST_F(Texts, APooledTextWithoutEndMarkStops) {
    write_texts(1, {"eins"});
    open_texts();
    fetch(1);
    txtkorv& t = txtkorv_area();
    std::fill_n(t.pool.begin() + t.offset[1], 260, 'x');
    std::vector<std::string> stops;
    set_stop_routine([&](std::string_view s) { stops.emplace_back(s); });
    int length = -1;
    fetch(1, &length);
    EXPECT_EQ(stops, std::vector<std::string>{"EXTKORV"});
    EXPECT_EQ(length, 0);
}

TEST_F(Texts, ACountAtTheLimitPassesOneMoreStops) {
    write_texts(1300, {"eins"});
    open_texts(1300);
    EXPECT_TRUE(exit_codes_.empty());
    EXPECT_EQ(fetch(1), "eins");

    io::close_all();
    write_texts(1301, {"eins"});
    open_texts(1300);
    // The default stop: the message, then the end with a non-zero code.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Fehler: Anzahl der Texte ueberschreitet die moegliche\n        Anzahl von 1300: 1301");
    EXPECT_EQ(exit_codes_, std::vector<int>{1});
    EXPECT_FALSE(io::is_open(kTextUnit));
}

TEST_F(Texts, AnUnreadableCountStopsNamingTheFile) {
    write(m4k() / "bcap.sqn", "zwei\n");
    std::vector<std::string> stops;
    set_stop_routine([&](std::string_view s) { stops.emplace_back(s); });
    open_texts();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].rfind("bcap.sqn: ", 0), 0u) << stops[0];
}

TEST(TextRoutines, Strlen) {
    const struct {
        std::string text;
        int length;
    } cases[] = {
        {std::string("\0abc", 4), 0},
        {std::string(80, 'a'), 255},
        {std::string("abc\xFF" "d", 5), 3},
        {std::string(300, 'a'), 255},
        {std::string(300, 'a') + '\0', 255},  // looks no further than 255
        {std::string("ab"), 255},             // nor past the text's own length
    };
    for (const auto& c : cases) EXPECT_EQ(Strlen(c.text), c.length) << c.text.size();
}

TEST(TextRoutines, Inistr) {
    std::string s = "abcdef";
    Inistr(s, 0, 'x');
    EXPECT_EQ(s, "abcdef");
    Inistr(s, 3, 'x');
    EXPECT_EQ(s, "xxxdef");
    Inistr(s, 99, '-');
    EXPECT_EQ(s, "------");
}

}  // namespace
}  // namespace orv::bearing::testing
