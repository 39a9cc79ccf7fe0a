// The position main mask (new, open, copy, listing, calculation start, end) and the
// direct position run that opens or creates the position named by the program's
// argument.
//
// Program thread only.
#pragma once

#include "masklib/services/areas.h"

#include <string_view>

namespace orv::mask {

// The position main mask: leads the user through the choice of what to do with which
// position and leaves the run state in COMMAL for the main program (1 new, 3 opened,
// 5 input listing, 9 and above the program's own choices); calculating, listing by the
// mask and Esc end the program by chaining instead of returning.
void Mask();

// The direct position run of a program started for one position: opens the position
// `name` (Windows set), or, when the manager asked for a new position, runs the
// new-position dialog once and leaves a marker in `name` that ends every later call.
// Sets the direct-run flag; ends the program when there is nothing to do.
void Modifi(Chars<16>& name);

// The program's argument as a position name: UTF-8 converted to the Windows set, cut to
// 16 characters after conversion. false (with a message shown) when a character lies
// outside the Windows set; `name` is then unchanged.
bool position_argument(std::string_view utf8, Chars<16>& name);

}  // namespace orv::mask
