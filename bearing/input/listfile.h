// The list file ARB2 of the bearing-capacity programs: 72-character lines ("(A72)") of
// listing text, control lines and plot records, written by the line writers below and
// turned into the shared listing by Ausdru.
//
// Control lines:
//   "$UEBER"        the next line is a section heading
//   "$AUSO"         the input part ends, the result part follows
//   "$GRAPH"        a picture of plot records follows, up to "$PLOTE"
//   "$TBON", "$TBOF" a table heading starts, ends
//   "$" + "(I2)" n  reserve the next n lines (second character " ", "-", "1" or "2",
//                   so -9..29; anything else is text)
#pragma once

#include "masklib/services/areas.h"

#include <array>
#include <string_view>

namespace orv::bearing {

struct ListFile {
    std::array<int, 4> units{7, 8, 9, 4};  // the library's work-file units from the start
    int table_flag = 0;                     // set by "$TBON" and "$TBOF", cleared when used
};
ListFile& list_file();

// Keeps the library's four work-file unit words; restored before each use of ARB2.
void keep_work_units();
void restore_work_units();
// The unit of ARB2: the library's second work-file unit.
int list_unit();

// The line blanked after column p, its first 72 characters written.
void Drzeil(std::string_view line, int p);
void Drleer();
void Drfrei(int n);
void Druebe(int t, int n);
void Drueb2(int t, int n);
void Drueb3(int t, int n, int k);
void Drtbue(int t, int m);
// Reads ARB2 from its current line to its end into the listing; program 1 is the input
// program. A read failure is shown with the file's name and ends the listing.
void Ausdru(int program);

}  // namespace orv::bearing
