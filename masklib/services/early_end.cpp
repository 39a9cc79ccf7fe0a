/*
 * Stops a run on an error: the lock goes first, so that end_program finds none held and sends no
 * signal of its own.
 */
#include "masklib/services/early_end.h"

#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "outside/xferbank.h"

namespace orv::mask {

void early_end(std::string_view text, bool signal) {
    if (!text.empty()) kernutil::Error_Message(text);
    Endwin();
    release_position_lock();
    if (signal) xferbank::Set_QXMan_Event();
    end_program(kEarlyEndExitCode);
}

}  // namespace orv::mask
