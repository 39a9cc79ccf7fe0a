// The path table: ten folder paths in Windows form, each 80 characters blank-padded
// with its length. Every open names a slot whose path goes in front of the file
// name; slot 0 means no path. Slot 1 is the program folder, 2 the plan folder, 4 the
// work folder, 6 the product folder; the others are handed on unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/array1.h"

namespace orv::io {

inline constexpr int kPathSlots = 10;
inline constexpr int kPathChars = 80;

struct PathTable {
    Array1<std::array<char, kPathChars>, kPathSlots> path;
    Array1<std::int16_t, kPathSlots> length;
    PathTable();
};

// The program's one table; assigning PathTable{} blanks it.
PathTable& path_table();

// Path and length of a slot; slot 0 gives length 0 and blanks. `path` receives 80
// characters. A slot outside 0-10 is a wrong call: std::out_of_range naming it.
void Getpfd(const int& slot, int& length, std::string& path);

// Sets path (its first 80 characters, blank-padded) and length of a slot. A length
// outside 0-80 is kept within them, since no later name may take characters the path
// does not hold. Slot 0 holds no path and stays so; a slot outside 0-10 is a wrong
// call as above.
void Setpfd(const int& slot, const int& length, const std::string& path);

// The folder of a slot as file names use it: the first `length` characters of its path.
std::string slot_path(int slot);

}  // namespace orv::io
