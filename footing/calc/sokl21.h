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

// The parts of the procedure this build does not carry end the run through stop_run
// with this text's start, never with figures that would pass for results.
inline constexpr std::string_view kSokl21NotBuilt = "  SOKL21: nicht vorhanden: ";

}  // namespace orv::footing
