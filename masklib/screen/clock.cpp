/*
 * Keeps one replaceable time source in a function-local static; clock_now() asks it when set and
 * otherwise falls back to ui::local_time().
 */
#include "masklib/screen/clock.h"

#include <utility>

namespace orv::mask {

namespace {

std::function<ui::LocalTime()>& source() {
    static std::function<ui::LocalTime()> s;
    return s;
}

}  // namespace

ui::LocalTime clock_now() {
    const auto& s = source();
    return s ? s() : ui::local_time();
}

void set_clock_source(std::function<ui::LocalTime()> s) { source() = std::move(s); }

bool clock_stands_still() { return !source() && ui::local_time_fixed(); }

}  // namespace orv::mask
