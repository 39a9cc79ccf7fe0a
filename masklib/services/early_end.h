// The one early end of every program of the suite once its position is held: the
// message, the window resources released, the position lock given back, the error
// signal to the product manager, and the end with a non-zero exit code. Nothing of the
// run is saved after it.
#pragma once

#include <string_view>

namespace orv::mask {

inline constexpr int kEarlyEndExitCode = 1;

// Shows text once through the general library's message sink (nothing when it is
// empty), calls Endwin, releases the position lock, signals the product manager unless
// signal is false, and ends the program. With the program end replaced (tests) it
// returns, and so must its caller.
void early_end(std::string_view text, bool signal);

}  // namespace orv::mask
