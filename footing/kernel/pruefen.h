// Checks of the values a kernel entry point is given: a NaN passes no
// comparison and would slip through every range test further on.
#pragma once

#include <cmath>
#include <initializer_list>

#include "footing/kernel/kernel.h"

namespace orv::kernel {

inline bool Endlich(std::initializer_list<float> werte) {
    for (float v : werte)
        if (!std::isfinite(v)) return false;
    return true;
}

// Finite and not negative: lengths that may be 0.
inline bool NichtNegativ(std::initializer_list<float> werte) {
    for (float v : werte)
        if (!std::isfinite(v) || v < 0.0f) return false;
    return true;
}

// Finite and above 0: sizes.
inline bool Positiv(std::initializer_list<float> werte) {
    for (float v : werte)
        if (!std::isfinite(v) || !(v > 0.0f)) return false;
    return true;
}

inline bool LastEndlich(const LastDaten& l) {
    return Endlich({l.hx, l.hy, l.v, l.mx1, l.my1, l.mx2, l.my2});
}

}  // namespace orv::kernel
