/*
 * Ends a calculation with a message: a hook that is set receives the text and control returns to
 * the caller, otherwise early_end is called.
 */
#include "footing/calc/blocks.h"

#include "masklib/services/early_end.h"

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
    mask::early_end(text, true);
}

}  // namespace orv::footing
