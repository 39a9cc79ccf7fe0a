// Connects the halves of the mask library and the outside stand-ins for a program that
// runs with its window: the start-up's window steps, the message boxes, the clock
// switch and the program starters. Each program's main calls it once, first thing on
// the program thread; tests that run without a window leave it out.
#pragma once

#include <string>
#include <vector>

namespace orv::mask {

void connect_library(const std::vector<std::string>& program_arguments);

}  // namespace orv::mask
