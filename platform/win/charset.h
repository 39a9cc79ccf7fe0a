// The two character sets of the programs: OEM (code page 850) for texts held and
// stored, Windows (code page 1252) for what the window and outside programs take.
// Unicode texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace orv::win {

char32_t oem_to_unicode(unsigned char c);
char32_t windows_to_unicode(unsigned char c);

// A character the set lacks becomes the substitute of the direct conversion from the
// other set when that set has it, else "?".
unsigned char unicode_to_oem(char32_t u);
unsigned char unicode_to_windows(char32_t u);

// Direct conversion with a fixed substitute for each character the target lacks:
// OEM box drawing becomes "+", "-" or "|" by its shape, letters their base letter,
// typographic quotes and dashes their ASCII form, anything else "?".
unsigned char oem_to_windows_char(unsigned char c);
unsigned char windows_to_oem_char(unsigned char c);

std::string oem_to_utf8(std::string_view oem);
std::string windows_to_utf8(std::string_view windows);
// Malformed UTF-8 gives one "?" per bad byte.
std::string utf8_to_oem(std::string_view utf8);
std::string utf8_to_windows(std::string_view utf8);

std::string oem_to_windows(std::string_view oem);

// UTF-8 and code points; a malformed byte decodes as "?".
std::string utf32_to_utf8(std::u32string_view s);
std::u32string utf8_to_utf32(std::string_view s);
std::string windows_to_oem(std::string_view windows);

}  // namespace orv::win
