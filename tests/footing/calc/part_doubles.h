// What the doubles of the calculation parts leave in the run-control state: every
// result the store takes, each value telling its place.
#pragma once

#include "footing/calc/calc.h"

namespace orv::footing::testing {

inline void fill_results(RunControl& s) {
    for (int i = 1; i <= 8; ++i) {
        s.BEWZRI[i] = 1.0f + i;
        s.BERZRI[i] = 0.125f * i;
        s.BEWYRI[i] = 2.0f + i;
        s.BERYRI[i] = 0.25f * i;
        s.BEWZRV[i] = 3.0f + i;
        s.BERZRV[i] = 0.5f * i;
        s.BEWYRV[i] = 4.0f + i;
        s.BERYRV[i] = 0.75f * i;
    }
    s.SCHUBB = 6.5f;
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 2; ++c) s.KOE(r, c) = 10.0f * r + c;
    for (int k = 1; k <= 4; ++k)
        for (int j = 1; j <= 100; ++j) s.ERGV(k, j) = static_cast<float>(k) + 0.01f * j;
    s.Teilcode = "FUS1 ";
}

}  // namespace orv::footing::testing
