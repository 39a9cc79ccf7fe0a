// The one pending event that window procedures hand to the program thread, and the wait
// in which the program thread blocks for input.
//
// The window procedures (window thread) write the words of the event, the ready word
// last with release order, and then call event_stored(). The program thread clears the
// words before it waits, waits in wait_for_event() and reads ready (or command) first
// with acquire order, then the rest.
#pragma once

#include <atomic>
#include <cstdint>

namespace orv::ui {

struct PendingEvent {
    std::atomic<std::int32_t> scan{0};
    std::atomic<std::int32_t> chr{0};
    std::atomic<std::int32_t> kind{0};
    std::atomic<std::int32_t> command{0};  // a word of its own, e.g. the timer tick
    std::atomic<std::int32_t> ready{0};    // non-zero once the event is complete
    // The last mouse message (0: none) and its parameters.
    std::atomic<std::int32_t> mouse_message{0};
    std::atomic<std::uint32_t> mouse_wparam{0};
    std::atomic<std::uint32_t> mouse_lparam{0};
};

PendingEvent& pending_event();

// Window side: wakes the program thread after ready or command was stored.
void event_stored();

// Program thread: the one place it blocks for input. Returns true as soon as ready or
// command is non-zero, false after timeout_ms (at most 500) or, under a script, after a
// scripted message was delivered that stored no event. Under a script this is where the
// next scripted event is handed over, where dumps are written, and where a used-up
// script ends the run (exit code 3). A window closed by the user ends the run here too.
bool wait_for_event(int timeout_ms = 500);

// Program thread: waits up to timeout_ms (at most 500) on the condition the window side
// signals when it stores an event, without taking or handing over any event.
void wait_a_moment(int timeout_ms);

}  // namespace orv::ui
