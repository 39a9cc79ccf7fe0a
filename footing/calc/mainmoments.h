// The main moments of the two-axis footing (Sokl29): called by the stability pass of
// Sokl27 once it has written the position record and the load-case records into FU1;
// stores the moments and zero-line values per load case in FU2 and 1.0 into the state
// word of FU1. Nothing comes back through the arguments.
//
// Sokl27 calls it through main_moments(), so that its tests can put their own in.
//
// Program thread only.
#pragma once

#include "platform/base/array1.h"

#include <functional>

namespace orv::footing {

// SU, LU: pressures at and distances to the ends of the main axes, one row per load
// case; IK: 1 reduces to the column face with the load-shape factor, else with force
// times width over eight; AUFSPA: pressure of the additional vertical load in kN/m2.
using MainMoments =
    std::function<void(Array2<float, 4, 4>& SU, Array2<float, 4, 4>& LU, int IK, float AUFSPA)>;

// Empty restores the default.
void set_main_moments(MainMoments m);
void main_moments(Array2<float, 4, 4>& SU, Array2<float, 4, 4>& LU, int IK, float AUFSPA);

}  // namespace orv::footing
