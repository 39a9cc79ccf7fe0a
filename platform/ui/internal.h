// Shared inside platform/ui only (no Qt here; the Qt side is in qt_internal.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/keyboard.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"

namespace orv::ui {

// Thrown by exit_program on the program thread and caught where the thread began. It
// is no std::exception, so that handlers of program errors let it pass.
struct ProgramExit {
    int code;
};

inline std::u32string utf8_to_u32(std::string_view s) { return win::utf8_to_utf32(s); }
inline std::string u32_to_utf8(std::u32string_view s) { return win::utf32_to_utf8(s); }

struct NamedKeyInfo {
    int vk, scan;
    bool extended;
    int ch;
};
const NamedKeyInfo* named_key_info(std::string_view name);
// The character a key gives with Ctrl (without Alt), 0 for none.
int ctrl_char(int vk);

// ---- Script driver (script.cpp) ----
struct ScriptUnit {
    Hwnd target = 0;
    std::vector<Message> messages;
};

// Loads and checks the script; false with a message on standard error for a bad one.
bool script_load_file(const std::string& path, bool must_exist);
void script_reset();
bool script_active();
// At a wait with nothing in flight: writes due dumps, queues answers and gives the next
// unit; ends the run with exit code 3 when the script is used up. Program thread.
ScriptUnit script_next_unit();
// The next answer for a message box or dialog, if the script has one (any thread).
std::optional<int> script_take_answer();
// The fixed time of ORV_TIME under a script.
std::optional<LocalTime> script_time();
bool script_set_time(const std::string& text);

// True when nobody can answer a box: under a script or offscreen.
bool unattended();

// ---- Runtime (runtime.cpp) ----
// Delivers a message to the window's procedure; window thread.
LResult deliver(Hwnd, std::uint32_t message, WParam, LParam);
// Delivers a key or mouse message as input: keeps the mouse words up to date first.
void deliver_input(Hwnd, const Message& m);
// Posts a scripted unit to the window thread; the wait learns when it was delivered.
void post_script_unit(ScriptUnit unit);
// Asks the program to end with the code at its next wait.
void request_quit(int code);
// Writes NAME.txt and NAME.png of the screen into ORV_SCREEN; program thread.
void write_dump(const std::string& name);

}  // namespace orv::ui
