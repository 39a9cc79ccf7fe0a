// Checks of the values a kernel entry point is given: a NaN passes no
// comparison and would slip through every range test further on.
#pragma once

#include <initializer_list>

#include "footing/kernel/kernel.h"

namespace orv::kernel {

// v - v is 0 for a finite value and NaN for NaN and the infinities; summed
// without a branch, since the checks run on every try of the height proposal.
inline bool Endlich(std::initializer_list<float> werte) {
    float s = 0.0f;
    for (float v : werte) s += v - v;
    return s == 0.0f;
}

// Finite and not negative: lengths that may be 0.
inline bool NichtNegativ(std::initializer_list<float> werte) {
    bool ok = true;
    for (float v : werte) ok &= v >= 0.0f;
    return ok && Endlich(werte);
}

// Finite and above 0: sizes.
inline bool Positiv(std::initializer_list<float> werte) {
    bool ok = true;
    for (float v : werte) ok &= v > 0.0f;
    return ok && Endlich(werte);
}

inline bool LastEndlich(const LastDaten& l) {
    return Endlich({l.hx, l.hy, l.v, l.mx1, l.my1, l.mx2, l.my2});
}

}  // namespace orv::kernel
