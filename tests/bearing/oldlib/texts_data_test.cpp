// The committed table of numbered texts (data/bcap_texts.txt), checked against what the
// programs rely on.
#include "platform/win/charset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Text number -> its OEM bytes, as the tree generator installs them.
std::map<int, std::string> table() {
    // Binary mode hands the UTF-8 bytes over unchanged. A file that cannot be opened leaves the
    // map empty, which the first test catches before it calls rbegin.
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/bcap_texts.txt", std::ios::binary);
    std::map<int, std::string> texts;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The first tab parts the number from the text, and a note is cut only where "#" follows a
        // further tab: "43, tab, ja, tab, # note" gives 43 -> "ja", while a "#" inside the text
        // stays.
        const auto tab = line.find('\t');
        std::string text = line.substr(tab + 1);
        if (const auto note = text.find("\t#"); note != std::string::npos) text.erase(note);
        // Sizes checked later are therefore OEM bytes: an "ü", two bytes in UTF-8, counts as one.
        // A number listed twice keeps its last text.
        texts[std::stoi(line.substr(0, tab))] = orv::win::utf8_to_oem(text);
    }
    return texts;
}

// Both ends of a range belong to it, so {254, 254} gives the one number 254.
std::set<int> numbers(const std::vector<std::pair<int, int>>& ranges) {
    std::set<int> s;
    for (auto [a, b] : ranges)
        for (int n = a; n <= b; ++n) s.insert(n);
    return s;
}

// Every number the programs show, by the routines that show it.
const std::set<int> kUsed = numbers({{1, 2},     {13, 19},   {23, 25},   {27, 41},   {43, 49},   {51, 61},
                                     {63, 131},  {133, 181}, {185, 200}, {205, 207}, {209, 210}, {215, 216},
                                     {218, 220}, {224, 225}, {227, 233}, {235, 236}, {238, 243}, {245, 252},
                                     {254, 254}, {256, 263}, {269, 289}, {293, 310}, {313, 320}, {323, 328}});
// Texts shown in an error box (Winerr, Winern, Winerz).
const std::set<int> kBoxes = numbers({{1, 2},     {29, 34},   {47, 48},   {54, 55},   {69, 70},   {76, 77},
                                      {85, 86},   {88, 131},  {133, 178}, {190, 191}, {241, 242}, {269, 269},
                                      {271, 273}, {289, 289}, {293, 310}, {317, 320}, {323, 328}});
// The checks that show a number, one "$(I2)" per message.
const std::vector<std::pair<int, int>> kNumbered = {{144, 146}, {147, 148}, {149, 150}, {151, 153},
                                                    {154, 155}, {156, 157}, {158, 158}};
// Texts that must not begin with "#"; all of them are in kUsed too, so an empty one fails there.
const std::set<int> kChoices = numbers({{43, 44}, {59, 61}, {73, 75}, {83, 84}});

TEST(BcapTexts, EveryTextFitsItsRecordAndTheCountItsLimit) {
    const auto texts = table();
    ASSERT_FALSE(texts.empty());
    EXPECT_LE(texts.rbegin()->first, 1300);  // the calculation program's limit
    for (const auto& [n, t] : texts) {
        // 79 bytes leave room for the end mark in a record of 80.
        EXPECT_LE(t.size(), 79u) << n;
    }
    // The count test comes first because at() would throw for a missing number and end the test
    // before the other numbers are checked.
    for (int n : kUsed) EXPECT_TRUE(texts.count(n) && !texts.at(n).empty()) << "text " << n << " is used but empty";
    for (int n : kBoxes)
        if (texts.count(n)) EXPECT_LE(texts.at(n).size(), 60u) << "box text " << n;
}

TEST(BcapTexts, FixedTexts) {
    const auto texts = table();
    EXPECT_EQ(texts.at(43), "ja");
    EXPECT_EQ(texts.at(44), "nein");
    EXPECT_EQ(texts.at(274).size(), 18u);
    for (int n : kChoices) EXPECT_NE(texts.at(n)[0], '#') << n;
}

TEST(BcapTexts, PlaceholdersOnlyWhereANumberIsShown) {
    const auto texts = table();
    // 108 carries a real placeholder instead of "$(I2)", so it is allowed from the start and
    // checked on its own below.
    std::set<int> allowed{108};
    for (auto [a, b] : kNumbered) {
        // A message spans several texts but shows its number once: of 144 to 146, exactly one text
        // may hold a "$".
        int found = 0;
        for (int n = a; n <= b; ++n) {
            allowed.insert(n);
            const std::string& t = texts.at(n);
            const auto d = t.find('$');
            if (d == std::string::npos) continue;
            ++found;
            EXPECT_EQ(t.substr(d, 5), "$(I2)") << n;
            EXPECT_EQ(t.find('$', d + 1), std::string::npos) << n;
        }
        EXPECT_EQ(found, 1) << "message " << a << "-" << b;
    }
    const std::string& real = texts.at(108);
    EXPECT_TRUE(std::regex_search(real, std::regex(R"(\$\(F[0-9]+\.[0-9]+\))"))) << real;
    // The reverse check: a "$" in a text outside these messages fails.
    for (const auto& [n, t] : texts)
        if (!allowed.count(n)) EXPECT_EQ(t.find('$'), std::string::npos) << n;
}

}  // namespace
