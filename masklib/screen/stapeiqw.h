// The calculation-start mask: the user confirms or picks the position to calculate
// and the output mode; the start writes the run parameters, the batch list, the work
// files and the hand-over record and chains to the next program of the program list.
//
// Program thread only.
#pragma once

#include "masklib/services/areas.h"

#include <cstdint>

namespace orv::mask {

// status: the status of the file opens. Does not return when the calculation is
// started (the program chains); returns when the user leaves the mask with Esc or
// PgUp (key code 3 or 5 in COMMAL). A start that fails before the chain is reported
// and the dialog goes on at the name.
void Stapeiqw(std::int32_t& status);

// The start of the calculation for a position found in the plan: the output mode 0, 1
// or 2 as the mask offers them (1 with the page settings), the program's own module
// code, whose entry of the program list is followed by the calculation program.
struct CalcStart {
    std::int32_t number = 0;
    Chars<16> name;
    Chars<5> own;
    int output = 2;
    int continuous = 0;
    int next_page = 1;
};
// Writes the run parameters, loads the work files, writes the batch list and the
// hand-over record and chains to the calculation program. Answers false when the
// start was refused (reported; status: the failed open's status); it does not return
// once it has chained.
bool start_calculation(const CalcStart& start, std::int32_t& status);

}  // namespace orv::mask
