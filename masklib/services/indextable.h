// The table of the integer constants 0 to 10 that the listing and drawing programs pass
// where a library routine takes a constant integer by reference.
#pragma once

#include "platform/base/array1.h"

namespace orv::mask {

Array1<int, 10, 0>& index_table();
// Fills it: entry k holds k.
void Ozinit();

}  // namespace orv::mask
