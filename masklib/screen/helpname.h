// The base name of the program's help files (".num" index and ".hlp" texts), set by
// the program's initialisation and read by the F1 help.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::mask {

// Length of the stored base name; a longer name is cut, a shorter one blank-padded.
inline constexpr std::size_t kHelpNameChars = 10;

void set_help_file_name(std::string_view name);
// The 10-character base name; blanks until a program sets one.
const std::string& help_file_name();

}  // namespace orv::mask
