// The load cases of a footing position: input mask 2 (Fdm_m2 in input.h) and its
// helpers, the load detail mask of one load case, and the number writer of the masks.
//
// Load case k (1-5), row i (1-10 detail rows, 11 the load-case line), table j (1-7:
// N, Hx, Hy, My, Mx, second My, second Mx); the load-transfer cell of a value is
// (k, i, j). Program thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orv::footing {

// Clears the detail rows of load case k (values, names, their load-transfer cells) and
// their count; the load-case line and its bindings stay.
void Lfclear(int k);
// Load-case kind IFDM1(10+k) from the load-case line and the bindings: 1 N only, 2 one
// group of horizontal loads and moments, 3 both, 4 no load, 5 no vertical load; never
// above what the eccentricity kind IFDM1(30) asks for.
void Lfkind(int k);
// Lfkind, then the kind's text beside the load case's name (mask 45 read last after).
void Lfshow(int k);
// Erases the binding markers under the values of load case k (mask 45 read last).
void Lfline(int k);
// 1 when a pending jump to a field ends on (row, column) and cell (k, i, j) is bound:
// the jump ends and result is 2 (the walk steps back). Else 0, nothing changed.
int Lfbound(int row, int column, int k, int i, int j, int& result);
// The words mask 2 leaves: IFDM1(31) the switched-on load cases among 1-4, IFDM1(40)
// the position's load-case kind, and BV(38) when IFDM1(40) differs from `entry`.
void Lfleave(int entry);

// Whether value j of load case k is asked for under the eccentricity kind IFDM1(30):
// N always, the x group (2, 4, 6) from kind 2, the y group (3, 5, 7) with kind 3, the
// second moments (6, 7) not in load case 5.
bool value_shown(int k, int j);
// The unit kind that the load-transfer dialog gets for value j.
std::int16_t transfer_unit(int j);

// The load detail mask of load case k; returns when it is left.
void Fdm_md(int k);
// The load-case line of load case k as the sum of its unbound detail values, the
// detail switch, the kind, and the sum line and markers of the detail mask.
void Lfsum(int k);

// The value with the 4-character edit format ("F8.1") into the first characters of a
// 10-character text, the rest blank; asterisks when it does not fit.
void Napln(std::span<char, 10> text, std::string_view format, float value);

}  // namespace orv::footing
