// The calculation-start mask: the user confirms or picks the position to calculate
// and the output mode; the start writes the run parameters, the batch list, the work
// files and the hand-over record and chains to the next program of the program list.
//
// Program thread only.
#pragma once

#include <cstdint>

namespace orv::mask {

// status: the status of the file opens. Does not return when the calculation is
// started (the program chains); returns when the user leaves the mask with Esc or
// PgUp (key code 3 or 5 in COMMAL). A start that fails before the chain is reported
// and the dialog goes on at the name.
void Stapeiqw(std::int32_t& status);

}  // namespace orv::mask
