// Read access to the current position's header for the programs, and the save hook
// that runs when a program set none of its own.
//
// Program thread only.
#pragma once

#include <span>

namespace orv::mask {

// Sets (codes 1-6) or gets (101-108) one header field of the current position (COMPOS):
//   1 / 101  position number from / into value
//   2 / 102  header word `index` (1-15) from / into value
//   3 / 103  file flag `index` (1-20) from text(1) with length 1 / into text(1), length 1
//   4 / 104  name (16)          5 / 105  position text 1 (37 of its 50 are reachable)
//   6 / 106  position text 2    107 program code (5)    108 the text of 34
// Setting a text takes text(1:length) into the field's first characters, the rest of
// the field stays. Getting one hands back its trimmed length (last character neither
// blank nor NUL, at least 1) and copies that much when it is within the code's range;
// a longer one gives its length and no text. Result 0 when the code was carried out,
// 1 for an unknown code, an index or length out of range, or a value a 2-byte header
// word cannot hold (nothing changed).
int Poscom(int code, int index, int& value, std::span<char> text, int& length);

// The library's program hook, which Ippa runs when the program set none: saves the
// position through Pabspr with the hook-save flag of ORV_MQW set, so that the plan
// entry marks it as saved temporarily. The save reports its own failures.
void default_ippa();

}  // namespace orv::mask
