// Private-profile (ini) files the Windows way: sections "[name]", lines "key=value",
// ";" comments. Section and key names match without regard to case. A bare file name
// ("orvalis.ini") lies in the Windows folder; any other name is a Windows-form name.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/filenames.h"

namespace orv::win {

// The host file behind an ini name.
MappedName ini_file(const std::string& file);

// The value of `key` in `section`, blanks and one pair of enclosing quotes removed;
// `def` without its trailing blanks when the key, the section or the file is missing.
// A `buffer_size` above 0 keeps at most buffer_size - 1 characters, as the caller's
// buffer of that size would.
std::string profile_string(const std::string& section, const std::string& key,
                           const std::string& def, const std::string& file,
                           std::size_t buffer_size = 0);

// The value read as a decimal integer with an optional sign, up to its first other
// character (no digits: 0); `def` when the key is missing or empty.
int profile_int(const std::string& section, const std::string& key, int def,
                const std::string& file);

// Sets `key` of `section` to `value`, adding the key (after the section's last line)
// or the section (at the end) when missing, or the file when it does not exist. Only
// that line changes; every other byte of the file stays. The file is written whole (a
// temporary beside it, then a rename); a read-only file is refused with 6414.
// Texts end at a NUL, as the C strings of the Windows call do. A section, key or value
// holding a line end is refused with IOS_BAD_DATA and nothing is written.
int write_profile_string(const std::string& section, const std::string& key,
                         const std::string& value, const std::string& file);

}  // namespace orv::win
