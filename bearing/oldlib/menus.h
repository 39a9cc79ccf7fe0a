// Menus and choice boxes of the older library: a range of numbered texts turned into
// the mask library's current pull-down list (a negative first number makes it a menu
// with a closing entry "Ende der Eingabe"), and the 25 menu flags that say which
// entries of a menu are offered, with three save slots.
#pragma once

#include "platform/base/array1.h"

#include <cstdint>

namespace orv::bearing {

inline constexpr int kMenuFlags = 25;

struct mencom {
    Array1<std::int32_t, kMenuFlags> flags;  // 0: the entry is offered
    Array1<Array1<std::int32_t, kMenuFlags>, 3> slot;
    // What the last Mentxt found: the box width and whether the range is a yes/no one.
    std::int32_t width = 0;
    std::int32_t yes_no = 0;
};
mencom& mencom_area();

// Saves the first n flags (at most 25) into slot 1-3 and clears them; another slot
// saves nothing but the flags are cleared all the same. The number of flags handled.
int Menfwr(int n, Array1<std::int32_t, kMenuFlags>& flags, int slot);
// The first n words (at most 25) of slot 1-3 back into the flags; another slot changes
// nothing.
void Menfrd(int n, Array1<std::int32_t, kMenuFlags>& flags, int slot);
// The list of texts |first|..last (first < 0: a menu); measure 1 only sets the box
// width and the yes/no switch of mencom, 0 also fills the current pull-down list.
void Mentxt(int first, int last, int measure);

}  // namespace orv::bearing
