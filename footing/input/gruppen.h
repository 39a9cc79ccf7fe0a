// The footing groups the input masks and their checks tell apart, from the type
// IFDM1(1) and the column shape IFDM1(37) of the position in memory.
//
// Program thread only.
#pragma once

#include "footing/input/fundih.h"

namespace orv::footing::gruppe {

// Types 1 and 5: the column stands on the footing.
inline bool Klasse1() { return fundih().IFDM1[1] == 1 || fundih().IFDM1[1] == 5; }
// A round column, which only types 1 and 5 have.
inline bool Rund() { return Klasse1() && fundih().IFDM1[37] == 2; }
// Types 2-4: the column stands in a socket.
inline bool Koecher() { return fundih().IFDM1[1] >= 2 && fundih().IFDM1[1] <= 4; }
// Types 3 and 4: the socket lies in the footing or the block.
inline bool Im() { return fundih().IFDM1[1] == 3 || fundih().IFDM1[1] == 4; }

}  // namespace orv::footing::gruppe
