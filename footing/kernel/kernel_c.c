/* The kernel's interface must stay usable from C: this unit is compiled as C. */
#include "footing/kernel/kernel.h"

_Static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4, "4-byte words");
_Static_assert(sizeof(LastDaten) == 7 * 4, "LastDaten is 7 reals");
_Static_assert(sizeof(FundamentMass) == 6 * 4, "a geometry block is 6 words");
