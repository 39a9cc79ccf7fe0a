// The window module: the window procedures of the frame and the child window turn key,
// character, mouse, timer and menu messages into the one pending event that the
// program thread takes in PumpMessages. It carries out the menu commands that need no
// mask code (clipboard, help files, calculator, About), answers mouse queries and
// greys menu commands.
//
// Threads: ChildWndProc and FrameWndProc run on the window thread; PumpMessages,
// GetMouseEvent, Mensav, Menitm and the menu-state routines on the program thread.
// They share only the event words (ready published last with release order) and the
// event's field text.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/array1.h"
#include "platform/ui/window.h"

namespace orv::mask {

// Event kinds of the pending event.
inline constexpr int EV_CHAR = 1;        // character key, also Enter, Esc, Backspace
inline constexpr int EV_ALT = 2;         // Alt key combination
inline constexpr int EV_KEY = 3;         // function, cursor or editing key, Tab
inline constexpr int EV_ALTGR = -1;      // left by a character with the Alt flag alone
inline constexpr int EV_MOUSE = 31300;
inline constexpr int EV_TIMER = 20111;
inline constexpr int EV_PROJECT = 20112;  // the project was changed from the menu
inline constexpr int EV_SAVE = 20113;
inline constexpr int EV_PASTE = -99;
inline constexpr int EV_TRANSFER_POSITIVE = -88;
inline constexpr int EV_TRANSFER_NEGATIVE = -89;

inline constexpr int kNoMouseMessage = 31200;

// Installs the window procedures (once per set-up; a second call keeps the run time's
// procedures remembered by the first). With menu 0 it only keeps the handles and
// installs nothing. module: the 5-character module code; planpath: the plan folder;
// both may end with a NUL. Result 0.
int SubclassWindows(ui::Hwnd frame, ui::Hwnd child, std::intptr_t library, ui::Hmenu menu, int xpixels,
                    int ypixels, int resolution_class, std::string_view module, std::string_view planpath);

ui::LResult ChildWndProc(ui::Hwnd, std::uint32_t message, ui::WParam, ui::LParam);
ui::LResult FrameWndProc(ui::Hwnd, std::uint32_t message, ui::WParam, ui::LParam);

// Waits for the next event. text: the field text, ended by a NUL (at most 80 characters
// are taken); a paste returns the clipboard text in it (Windows set, ended by a NUL
// when shorter than the buffer). Result 1 with an event (scan, chr, kind set; a timer
// tick sets kind only), 0 when the wait ended without one (arguments unchanged).
int PumpMessages(std::int32_t& scan, std::int32_t& chr, std::int32_t& kind, std::span<char> text);
// The two halves of PumpMessages, for tests that feed messages between them: the
// clearing of the event words, and the wait (at most timeout_ms) with the hand-over.
void pump_begin(std::span<const char> text);
int pump_take(std::int32_t& scan, std::int32_t& chr, std::int32_t& kind, std::span<char> text,
              int timeout_ms = 500);

// The last mouse message in child-window pixels and its button code (1 left, 2 right
// released, 0 none, -1 a move with other buttons); without one, the pointer and the
// buttons held now. Clears the last mouse message.
void GetMouseEvent(std::int32_t& x, std::int32_t& y, std::int32_t& button);

// Mode 0 greys the save command (118), 1 enables it, any other mode does nothing.
void Mensav(int mode);
// The same for command id.
void Menitm(int mode, int id);

// States (MF_GRAYED | MF_DISABLED bits, -1 for a command the menu lacks) of the
// commands 118, 119, 109, 110, 120, 111 and 121, in this order.
using MenuStates = Array1<std::int32_t, 7>;
void SaveMenuStates(ui::Hmenu menu, MenuStates& record);
void RestoreMenuStates(ui::Hmenu menu, const MenuStates& record);

// ---- Commands filled in by the project and the load-transfer code ----
// They run on the window thread while the program thread waits for input.
struct WindowCommandHooks {
    // Command 119 (menu or F12): the project dialog. true when the user made another
    // project current; the running field is then left with the project-change event.
    std::function<bool()> project_dialog;
    // Command 120 (menu or Ctrl+L): the load-transfer dialog. 0 when cancelled (no
    // event), else EV_TRANSFER_NEGATIVE or EV_TRANSFER_POSITIVE.
    std::function<int()> load_transfer;
};
// Members left empty produce no event.
void set_window_command_hooks(WindowCommandHooks hooks);
// Each hook alone, leaving the other as it is.
void set_project_dialog_hook(std::function<bool()> hook);
void set_load_transfer_hook(std::function<int()> hook);

// The module state the hooks and the metafile viewer read.
struct WindowModuleState {
    ui::Hwnd frame = 0, child = 0;
    std::intptr_t library = 0;
    ui::Hmenu menu = 0;
    std::int16_t class16 = 0, xpixels16 = 0, ypixels16 = 0;
    std::string module;    // 5 characters
    std::string planpath;  // without its end mark
};
WindowModuleState window_module_state();

// Project-change lock: 1 after set-up; the temporary save clears and sets it.
int project_change_lock();
void set_project_change_lock(int value);
// Load-transfer binding number of the field being edited.
std::int32_t field_binding_number();
void set_field_binding_number(std::int32_t number);

// The outside programs of the help commands and the calculator: orvalis.ini
// [pfade] helpViewer (started with the help file's host path as its one argument) and
// calculator (started without arguments). A program that is not configured is not
// started. Never through a shell.
inline constexpr const char* kHelpViewerKey = "helpViewer";
inline constexpr const char* kCalculatorKey = "calculator";
// File names of the general help files in the helpRoot folder, by number.
inline constexpr const char* kHelpFile0012 = "orvl0012.hlp";
inline constexpr const char* kHelpFile0104 = "orvl0104.hlp";
inline constexpr const char* kHelpFile0011 = "orvl0011.hlp";
inline constexpr const char* kHelpFile0000 = "orvl0000.hlp";

}  // namespace orv::mask
