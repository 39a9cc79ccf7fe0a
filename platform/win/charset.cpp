/*
 * Converts text between two single-byte character sets and Unicode, held as UTF-8 or as code
 * points. Two tables of 128 code points describe the upper halves of the sets, and the reverse
 * direction is a search in the same tables, so the two directions cannot disagree. Byte-to-byte
 * conversion uses a pair of 256-entry maps built once from those tables and the substitute lists.
 * The Unicode-to-byte functions fall back on these maps for a character their own set lacks. UTF-8
 * input is decoded one code point at a time, and decoding resumes at the next byte after a
 * malformed one.
 */
#include "platform/win/charset.h"

#include <array>

namespace orv::win {

namespace {

// Upper halves of the two code pages; 0-127 are ASCII in both.
constexpr std::array<char32_t, 128> kOem = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128-135
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136-143
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144-151
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 152-159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160-167
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168-175
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 176-183
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 184-191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 192-199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 200-207
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 208-215
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 216-223
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 224-231
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 232-239
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 240-247
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 248-255
};

// The five bytes 1252 leaves unassigned keep their C1 code points, as Windows does.
constexpr std::array<char32_t, 128> kWindows = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 128-135
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 136-143
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 144-151
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 152-159
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 160-167
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // 168-175
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 176-183
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // 184-191
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // 192-199
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 200-207
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // 208-215
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // 216-223
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // 224-231
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // 232-239
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // 240-247
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // 248-255
};

// OEM characters that 1252 lacks, with their substitutes.
struct Substitute {
    // Byte in the source set; both lists hold values of 128 and above, since ASCII needs no
    // substitute.
    unsigned char from;
    // An ASCII character, so its byte value is right in either target set.
    char to;
};

// Byte 159 is absent because its character, U+0192, also exists in the Windows table, at 0x83. The
// list is consulted after a failed search, so an entry for a shared character would have no
// effect.
constexpr Substitute kOemToWindows[] = {
    {176, '?'}, {177, '?'}, {178, '?'},               // shades
    {179, '|'}, {186, '|'},                           // verticals
    {196, '-'}, {205, '-'},                           // horizontals
    {180, '+'}, {185, '+'}, {187, '+'}, {188, '+'}, {191, '+'}, {192, '+'}, {193, '+'},
    {194, '+'}, {195, '+'}, {197, '+'}, {200, '+'}, {201, '+'}, {202, '+'}, {203, '+'},
    {204, '+'}, {206, '+'}, {217, '+'}, {218, '+'},   // corners, tees and crosses
    {213, 'i'},                                       // dotless i
    {219, '?'}, {220, '?'}, {223, '?'}, {254, '?'},   // blocks, square
    {242, '_'},                                       // double low line
};

// 1252 characters that 850 lacks, with their substitutes.
constexpr Substitute kWindowsToOem[] = {
    {0x80, 'E'},  {0x81, '?'},  {0x82, ','},  {0x84, '"'},  {0x85, '.'},  {0x86, '+'},
    {0x87, '+'},  {0x88, '^'},  {0x89, '%'},  {0x8A, 'S'},  {0x8B, '<'},  {0x8C, 'O'},
    {0x8D, '?'},  {0x8E, 'Z'},  {0x8F, '?'},  {0x90, '?'},  {0x91, '\''}, {0x92, '\''},
    {0x93, '"'},  {0x94, '"'},  {0x95, '?'},  {0x96, '-'},  {0x97, '-'},  {0x98, '~'},
    {0x99, '?'},  {0x9A, 's'},  {0x9B, '>'},  {0x9C, 'o'},  {0x9D, '?'},  {0x9E, 'z'},
    {0x9F, 'Y'},
};

// Both maps are indexed by the source byte and cover its 256 values, so a lookup with an unsigned
// char needs no range check.
struct Tables {
    std::array<unsigned char, 256> oem_to_win{};
    std::array<unsigned char, 256> win_to_oem{};
};

// Searches one upper half for a code point and returns its byte, 0 to 255, or -1 when the set
// lacks it. In kWindows, U+00E9 sits at index 105 and gives 128 + 105 = 233.
int find_byte(const std::array<char32_t, 128>& upper, char32_t u) {
    // ASCII is not in the tables, so it has to be answered before the search.
    if (u < 128) return static_cast<int>(u);
    for (int i = 0; i < 128; ++i)
        if (upper[static_cast<std::size_t>(i)] == u) return 128 + i;
    return -1;
}

// Taking the list as an array reference keeps its length N, which the range loop needs; a plain
// pointer would lose it.
template <std::size_t N>
unsigned char substitute(const Substitute (&subs)[N], unsigned char c) {
    for (const Substitute& s : subs)
        if (s.from == c) return static_cast<unsigned char>(s.to);
    // A byte without an entry still gets a printable result, so a gap in a list cannot leave a
    // zero in the maps.
    return '?';
}

// Goes from byte to code point in the source set, then from code point to byte in the target set.
// OEM 130 is U+00E9 and becomes Windows 233; OEM 196 is U+2500, which the Windows table lacks, so
// the list supplies "-".
Tables make_tables() {
    Tables t;
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        const int w = find_byte(kWindows, oem_to_unicode(c));
        t.oem_to_win[c] = w >= 0 ? static_cast<unsigned char>(w) : substitute(kOemToWindows, c);
        const int o = find_byte(kOem, windows_to_unicode(c));
        t.win_to_oem[c] = o >= 0 ? static_cast<unsigned char>(o) : substitute(kWindowsToOem, c);
    }
    return t;
}

// The maps are built at the first call, and the language guarantees that this happens once even
// when threads race. It also lets static initialisers elsewhere convert text without depending on
// initialisation order.
const Tables& tables() {
    static const Tables t = make_tables();
    return t;
}

// Appends the shortest UTF-8 form: the lead byte carries the length and the top bits, each
// following byte six more bits.
void put_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // U+20AC gives 0xE2, 0x82, 0xAC.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Next code point at `i`, advancing `i`; 0xFFFFFFFF for a malformed byte (skipped alone).
char32_t next_utf8(std::string_view s, std::size_t& i) {
    // Lies above 0x10FFFF, so it cannot be mistaken for a decoded character.
    constexpr char32_t bad = 0xFFFFFFFF;
    // Reads without a check: callers must keep `i` below the size of `s`.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len;
    char32_t u, min;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        // `min` is the smallest code point that needs this length; the final check uses it to
        // reject overlong forms.
        len = 2, u = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, u = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, u = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte of 0xF8 and above, which starts no
        // sequence.
        ++i;
        return bad;
    }
    // A sequence cut off by the end of the text. Just the lead is skipped, so a final 0xE2 0x82
    // yields two bad results, one per byte.
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return bad;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // The byte that breaks the sequence may start a valid character, so it is left for the
        // next call.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return bad;
        }
        u = (u << 6) | (b & 0x3F);
    }
    // 0xC0 0x80 decodes to 0, below its minimum of 0x80, and is refused; so are surrogates and
    // values beyond the Unicode range.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        ++i;
        return bad;
    }
    i += static_cast<std::size_t>(len);
    return u;
}

}  // namespace

// The parameter is unsigned because plain char may be signed, and a negative value would pass the
// test for ASCII. Callers cast for the same reason.
char32_t oem_to_unicode(unsigned char c) { return c < 128 ? c : kOem[c - 128u]; }

char32_t windows_to_unicode(unsigned char c) { return c < 128 ? c : kWindows[c - 128u]; }

// An exact match in the OEM set comes first. U+20AC has none, but is Windows byte 0x80, whose map
// entry is "E".
unsigned char unicode_to_oem(char32_t u) {
    if (const int o = find_byte(kOem, u); o >= 0) return static_cast<unsigned char>(o);
    if (const int w = find_byte(kWindows, u); w >= 0)
        return tables().win_to_oem[static_cast<std::size_t>(w)];
    return '?';
}

// Mirror image of unicode_to_oem: U+2500 is not in the Windows set, is OEM 196, and so becomes
// "-".
unsigned char unicode_to_windows(char32_t u) {
    if (const int w = find_byte(kWindows, u); w >= 0) return static_cast<unsigned char>(w);
    if (const int o = find_byte(kOem, u); o >= 0)
        return tables().oem_to_win[static_cast<std::size_t>(o)];
    return '?';
}

unsigned char oem_to_windows_char(unsigned char c) { return tables().oem_to_win[c]; }

unsigned char windows_to_oem_char(unsigned char c) { return tables().win_to_oem[c]; }

// The reserved size is a lower bound, as a byte of 128 or above grows to two or three bytes.
std::string oem_to_utf8(std::string_view oem) {
    std::string out;
    out.reserve(oem.size());
    for (char c : oem) put_utf8(out, oem_to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::string windows_to_utf8(std::string_view windows) {
    std::string out;
    out.reserve(windows.size());
    for (char c : windows) put_utf8(out, windows_to_unicode(static_cast<unsigned char>(c)));
    return out;
}

// next_utf8 moves `i` forward by at least one byte on each call, so the loop ends, and the result
// is never longer than the input.
std::string utf8_to_oem(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t u = next_utf8(utf8, i);
        out += static_cast<char>(u == 0xFFFFFFFF ? '?' : unicode_to_oem(u));
    }
    return out;
}

std::string utf8_to_windows(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t u = next_utf8(utf8, i);
        out += static_cast<char>(u == 0xFFFFFFFF ? '?' : unicode_to_windows(u));
    }
    return out;
}

// One byte becomes one byte, so the copy is converted in place and keeps its length. Substitution
// loses information: a horizontal line turned into "-" does not come back through windows_to_oem.
std::string oem_to_windows(std::string_view oem) {
    std::string out(oem);
    for (char& c : out) c = static_cast<char>(oem_to_windows_char(static_cast<unsigned char>(c)));
    return out;
}

std::string windows_to_oem(std::string_view windows) {
    std::string out(windows);
    for (char& c : out) c = static_cast<char>(windows_to_oem_char(static_cast<unsigned char>(c)));
    return out;
}

std::string utf32_to_utf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t u : s) put_utf8(out, u);
    return out;
}

// Each malformed byte adds one element, so positions in the result do not map back to byte offsets
// in the input.
std::u32string utf8_to_utf32(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t u = next_utf8(s, i);
        out.push_back(u == 0xFFFFFFFF ? U'?' : u);
    }
    return out;
}

}  // namespace orv::win
