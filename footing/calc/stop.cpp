#include "footing/calc/blocks.h"

#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"

#include <string>

namespace orv::footing {

namespace {

StopHook& stop_hook() {
    static StopHook h;
    return h;
}

}  // namespace

void set_stop_hook(StopHook hook) { stop_hook() = std::move(hook); }

void stop_run(std::string_view text) {
    if (stop_hook()) {
        stop_hook()(text);
        return;
    }
    kernutil::Error_Message(text);
    mask::Endwin();
    mask::end_program(1);
}

}  // namespace orv::footing
