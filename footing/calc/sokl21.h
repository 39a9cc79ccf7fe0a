// The centric and one-axis eccentric footing: every load case checked for uplift, the
// position of the resultant, the soil pressure, bending with the reinforcement per
// eighth and punching; a failing check asks for new dimensions (or, in a batch run,
// stops the position).
//
// Program thread only.
#pragma once

#include "footing/calc/calc.h"

namespace orv::footing {

void Sokl21(int protocol_unit, RunControl& s);

}  // namespace orv::footing
