// The configuration file BCONF: 35 lines of blank-separated numbers (screen pixel box,
// picture window, colours, mouse, listing page values ...), held as an image in memory
// and parsed into a table of 100 values.
#pragma once

#include "platform/base/array1.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::mask {

inline constexpr int kBconfLines = 35;
inline constexpr int kBconfValues = 100;

struct Bconf {
    Array1<std::array<char, 80>, kBconfLines> line;  // the image, blank-padded
    Array1<std::int32_t, kBconfValues> value;        // integers, or float bit patterns
    Bconf();
};

// The program's one image and table.
Bconf& bconf();

// Reads BCONF (current folder) on `unit` into the image and fills the value table.
// istat and spare go to the OPEN routine. A file of fewer than 35 lines, or a value
// token that cannot be read, is reported as unreadable (naming the line) and ends the
// program like a missing one.
void Lbconf(int& istat, int unit, int spare = 0);

// The one reader of BCONF's lines, on a unit that the OPEN routine connected: the 35
// lines "(a)", each blank-padded to 80 characters. A short file is reported and ends
// the program as above (the unit closed); false then.
bool read_bconf_lines(int unit, std::vector<std::string>& lines);
// A line of BCONF whose token cannot be read: closes the unit, reports the line and
// ends the program as for a short file.
void bconf_damaged(int unit, int line);
// Writes the image back, each line cut after its last non-blank (at least one character).
void Sbconf(int& istat, int unit, int spare = 0);

// value := entry n (its 32-bit pattern); the float form reinterprets the same bits.
void Lbcget(int n, std::int32_t& value);
void Lbcget(int n, float& value);
// entry n := value, the image unchanged.
void Lbcput(int n, std::int32_t value);
void Lbcput(int n, float value);
// entry n := value (1-100, else ignored); values 6-11, 29-33 and 63 also rewrite their
// token in the image.
void Lbcset(int n, std::int32_t value);

// Image line n := blanks, then the first `length` characters of text.
void Uwbcx(int n, int length, const std::string& text);
// text := the first `length` characters of image line n.
void Rbcx(int n, int length, std::string& text);

// Token routines on the first n characters of a line. A token is a run of non-blanks
// followed by a blank within those n characters.
// A token that is there but cannot be read (not a number, longer than 9 characters)
// gives 0 and the answer false; otherwise the answer is true.
bool Idpint(std::int32_t& result, int k, int n, const std::string& line);
// As a real; control characters among the first n are first made blanks in line.
bool Idprea(float& result, int k, int n, std::string& line);
// Replaces the k-th token by value, written in as many characters as it needs (sign
// included; a value that needs more than 9 leaves the line as it is).
void Idpput(std::int32_t value, int k, int n, std::string& line);
// Appends value ("(I4)" without its leading blanks) at position, then one blank.
void Lmwbco(std::string& line, int& position, std::int32_t value);
// Skips blanks from position (not beyond n), reads the next token as an integer; false
// (value 0) for a token that cannot be read, as Idpint.
bool Lmrbco(int n, const std::string& line, int& position, std::int32_t& value);

}  // namespace orv::mask
