// The one time source of the status-line clock and of the key loop's clock tick. Tests
// replace it with a clock they step by hand.
#pragma once

#include "platform/ui/runtime.h"

#include <functional>

namespace orv::mask {

// The local time as the status line shows it.
ui::LocalTime clock_now();

// An empty source restores the default, ui::local_time().
void set_clock_source(std::function<ui::LocalTime()> source);

// True when clock_now() stands still (the default source under a fixed ORV_TIME):
// nothing can be timed by it then.
bool clock_stands_still();

}  // namespace orv::mask
