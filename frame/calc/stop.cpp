/*
 * Passes a fatal text to the installed hook, or, when that is empty, shows the box, calls Endwin
 * and ends the program, in that order.
 */
#include "frame/calc/stop.h"

#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"

#include <string>

namespace orv::frame {

namespace {
StopHook& stop_hook() {
    static StopHook h;
    return h;
}
}  // namespace

void set_stop_hook(StopHook hook) { stop_hook() = std::move(hook); }

void Stopp(std::string_view text) {
    if (stop_hook()) {
        stop_hook()(text);
        return;
    }
    kernutil::mesbox(std::string(text));
    mask::Endwin();
    mask::end_program(kStopExitCode);
}

}  // namespace orv::frame
