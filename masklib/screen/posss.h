// The position search (the hit list of positions whose name fits a pattern, picked
// from a choice list) and the list commands "L" / "LL" of a numeric field, which offer
// the positions of other products and their result values.
//
// Program thread only.
#pragma once

#include "masklib/services/areas.h"

#include <cstdint>
#include <span>

namespace orv::mask {

// Searches the plan for positions of module_code whose name fits the pattern in `name`
// ("*", "?") and lets the user pick one from a list. count: the number of hits. The key
// code is left in COMMAL's key-code word: 0 a position was chosen (name and number
// out), 1 none was chosen (name blank, number 0) or PgDn, 3 and 5 Esc and PgUp, 0 with
// the name unchanged when there were no hits. reuse 0 builds the hit list anew (a
// non-zero reuse keeps the hits of the same pattern); mode 1, the two spares unused.
void Posss(std::int32_t& count, Chars<16>& name, std::int32_t& number, int reuse,
           int mode, int spare1, int spare2, const Chars<5>& module_code);

// Wires search::Lmlast into later_hooks().lmlast, so that Lmlast of later.h reaches it.
void connect_position_search();

namespace search {
// The list commands of a numeric field in the list-command mode: "L" opens the list of
// the plan's positions that have a result-value file, choosing one of them ("LL") the
// list of its value lines. result 1 a list is open (the field text is blanked), 2 no
// list (nothing found or a file missing: the command is cleared, with a beep), 0 no
// list command in the field.
void Lmlast(std::span<char> text, int length, std::int32_t& result);
}  // namespace search

}  // namespace orv::mask
