// Openings near a punching column: the share of the critical perimeter in their
// shadow and the load factor they cause.
#pragma once

#include "footing/kernel/kernel.h"

namespace orv::kernel {

// For the section of diameter reference d (d_st for section 1, thickening radius +
// d_st for section 2) in a plate of thickness h. Openings too far away to matter
// are removed from the work record's openings (its count is lowered). 0, or -1
// with errors 2-8 of module 500.
int OeffnungenBeruecksichtigen(DurchArbeit& w, float h, float d, float& anteil, float& faktor,
                               KernErgebnis& e);

}  // namespace orv::kernel
