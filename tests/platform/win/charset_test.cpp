/*
 * Checks the conversions between UTF-8, an OEM code page and the Windows code page, for whole
 * strings and for single bytes. Seven letters spelled in the three encodings are converted between
 * each pair of them, both ways. The byte tests then cover the full range, sample some code points,
 * and pin the substitute given when the target set lacks a character. The tests share only
 * constants, so their order does not matter.
 */
#include "platform/win/charset.h"

#include <gtest/gtest.h>

namespace orv::win {
namespace {

// Takes ints because a value such as 0x84 in braces would be a narrowing error where char is
// signed; the cast keeps the bits.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

// "äöüÄÖÜß" in the two sets.
const std::string kOemUmlauts = bytes({0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1});
const std::string kWinUmlauts = bytes({0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF});
const std::string kUtf8Umlauts = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F";

TEST(Charset, UmlautsAndSharpSRoundTrip) {
    EXPECT_EQ(oem_to_utf8(kOemUmlauts), kUtf8Umlauts);
    EXPECT_EQ(windows_to_utf8(kWinUmlauts), kUtf8Umlauts);
    EXPECT_EQ(utf8_to_oem(kUtf8Umlauts), kOemUmlauts);
    EXPECT_EQ(utf8_to_windows(kUtf8Umlauts), kWinUmlauts);
    EXPECT_EQ(oem_to_windows(kOemUmlauts), kWinUmlauts);
    EXPECT_EQ(windows_to_oem(kWinUmlauts), kOemUmlauts);
    EXPECT_EQ(oem_to_utf8("Bodenpressung 2.5 kN/m2"), "Bodenpressung 2.5 kN/m2");
}

TEST(Charset, EveryByteRoundTripsThroughUnicode) {
    std::string all;
    // Zero is among the bytes, so a conversion that stopped at a NUL instead of using the string's
    // length would fail here.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_oem(oem_to_utf8(all)), all);
    EXPECT_EQ(utf8_to_windows(windows_to_utf8(all)), all);
    // Characters both sets hold survive the direct way there and back.
    for (int b = 128; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        const char32_t u = oem_to_unicode(c);
        const unsigned char w = oem_to_windows_char(c);
        // A character the Windows set lacks comes back as a substitute with another code point and
        // is skipped: 179 is U+2502 but turns into '|', U+007C.
        if (windows_to_unicode(w) == u) {
            EXPECT_EQ(windows_to_oem_char(w), c) << b;
        }
    }
}

// The last row shows a byte without a Windows character of its own: 0x81 maps to U+0081, which
// keeps the full-range round trip free of loss.
TEST(Charset, SamplesOfTheCodePages) {
    struct Case {
        int byte;
        char32_t oem, windows;
    } cases[] = {
        {0x80, 0x00C7, 0x20AC}, {0x9F, 0x0192, 0x0178}, {0xB3, 0x2502, 0x00B3},
        {0xC4, 0x2500, 0x00C4}, {0xE1, 0x00DF, 0x00E1}, {0xF8, 0x00B0, 0x00F8},
        {0xFD, 0x00B2, 0x00FD}, {0xFF, 0x00A0, 0x00FF}, {0x81, 0x00FC, 0x0081},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(oem_to_unicode(static_cast<unsigned char>(k.byte)), k.oem) << k.byte;
        EXPECT_EQ(windows_to_unicode(static_cast<unsigned char>(k.byte)), k.windows) << k.byte;
    }
}

TEST(Charset, MissingCharactersGetTheirFixedSubstitutes) {
    struct Case {
        int from;
        char to;
    } oem_cases[] = {
        {179, '|'}, {186, '|'}, {196, '-'}, {205, '-'}, {180, '+'}, {191, '+'},
        {192, '+'}, {197, '+'}, {201, '+'}, {206, '+'}, {217, '+'}, {218, '+'},
        {176, '?'}, {219, '?'}, {254, '?'}, {213, 'i'},
    };
    for (const Case& k : oem_cases)
        EXPECT_EQ(oem_to_windows_char(static_cast<unsigned char>(k.from)),
                  static_cast<unsigned char>(k.to)) << k.from;
    // Letters among the box-drawing codes are letters in both sets.
    EXPECT_EQ(oem_to_windows_char(181), 0xC1);  // Á
    EXPECT_EQ(oem_to_windows_char(184), 0xA9);  // ©
    EXPECT_EQ(oem_to_windows_char(207), 0xA4);  // ¤
    EXPECT_EQ(oem_to_windows(bytes({218, 196, 196, 191})), "+--+");
    EXPECT_EQ(oem_to_windows(bytes({186, 'a', 186})), "|a|");

    Case win_cases[] = {
        {0x80, 'E'}, {0x84, '"'}, {0x93, '"'}, {0x94, '"'}, {0x91, '\''}, {0x96, '-'},
        {0x97, '-'}, {0x8A, 'S'}, {0x9E, 'z'}, {0x9F, 'Y'}, {0x81, '?'}, {0x99, '?'},
    };
    for (const Case& k : win_cases)
        EXPECT_EQ(windows_to_oem_char(static_cast<unsigned char>(k.from)),
                  static_cast<unsigned char>(k.to)) << k.from;
    EXPECT_EQ(windows_to_oem_char(0x83), 159);  // ƒ is in both

    // From Unicode, a character only the other set holds takes that set's substitute.
    EXPECT_EQ(utf8_to_windows("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90"), "+-+");  // ┌─┐
    EXPECT_EQ(utf8_to_oem("\xE2\x82\xAC"), "E");                               // €
    EXPECT_EQ(utf8_to_oem("\xE2\x94\x80"), bytes({196}));                      // ─
    EXPECT_EQ(utf8_to_oem("\xE6\xB0\xB4"), "?");  // a character neither set has
    // A lead byte without its continuation costs one '?' and leaves the 'b' after it intact. The
    // literal is split because "\xC3b" would be read as one longer hex escape.
    EXPECT_EQ(utf8_to_windows("a\xC3" "b\xFF"), "a?b?");  // malformed bytes
}

}  // namespace
}  // namespace orv::win
