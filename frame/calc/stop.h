// The one way the frame calculation stops on a fatal error: the message box, Endwin
// and the end of the program with a non-zero exit code. The calculation's main program
// may hand the text on to its own early end instead; then no box is shown here.
#pragma once

#include <functional>
#include <string_view>

namespace orv::frame {

inline constexpr int kStopExitCode = 1;

// Shows the text and ends the program. With the program end replaced (tests), it
// returns, and so must its caller.
void Stopp(std::string_view text);

// Replaces the whole stop; empty restores the message box, Endwin and program end.
using StopHook = std::function<void(std::string_view text)>;
void set_stop_hook(StopHook hook);

}  // namespace orv::frame
