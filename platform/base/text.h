// Small helpers for the fixed, blank-padded OEM texts that every layer handles.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The text without its trailing blanks and NULs: fixed fields are padded with either.
inline std::string trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return std::string(s.substr(0, n));
}

// ASCII letters only: a byte above 127 is an OEM character and stays as it is.
inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace orv
