// Windows of the run time as the programs see them: a frame window with the menu and a
// child window holding the screen image, each with a window procedure that receives
// Windows messages (platform/win/messages.h). Code above replaces a procedure and may
// hand messages on to the one it replaced (subclassing).
//
// Threads: window procedures run on the window thread. The functions here may be called
// from either thread unless noted; from the program thread they wait until the window
// thread has carried them out.
//
// Texts at this interface (titles, menu labels, clipboard) are UTF-8; programs keep OEM
// or Windows-set bytes and convert them with platform/win/charset.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::ui {

using Hwnd = std::intptr_t;   // 0: no window
using Hmenu = std::intptr_t;  // 0: no menu
using WParam = std::uintptr_t;
using LParam = std::intptr_t;  // key and mouse messages carry the 32-bit Windows value
using LResult = std::intptr_t;
using WndProc = LResult (*)(Hwnd, std::uint32_t message, WParam, LParam);

Hwnd frame_window();
Hwnd child_window();

// Installs proc as the window's procedure and answers the one it replaces (0 for an
// unknown window). The first procedures are the run time's own: frame_default_proc and
// child_default_proc.
WndProc set_window_proc(Hwnd, WndProc proc);
WndProc window_proc(Hwnd);
// The run time's procedures. The frame's turns WM_SYSCOMMAND SC_CLOSE into the end of
// the run (exit code 0 at the program's next wait); the child's turns Alt+F4 into that
// system command; everything else they let pass.
LResult frame_default_proc(Hwnd, std::uint32_t, WParam, LParam);
LResult child_default_proc(Hwnd, std::uint32_t, WParam, LParam);

// Delivers a message to the window's procedure on the window thread and answers its
// result; waits for it when called from the program thread.
LResult send_message(Hwnd, std::uint32_t message, WParam, LParam);
// Queues the message for the window thread and returns at once.
void post_message(Hwnd, std::uint32_t message, WParam, LParam);

// ---- Window configuration ----
// Pixel size of the child window's client area, which is the size of the screen canvas.
// Sizes outside 1..kMaxChildSize are adjusted; the answer is the size set.
inline constexpr int kMaxChildSize = 4096;
struct Size {
    int width = 0, height = 0;
};
Size set_child_size(int width, int height);
Size child_size();
void set_window_text(Hwnd, const std::string& utf8);
std::string window_text(Hwnd);
// Places the frame with its top-left corner at (x, y) on the screen; its size follows the
// child window and the menu.
void move_window(Hwnd, int x, int y);
void show_window(Hwnd, bool show = true);
void set_wait_cursor(bool wait);

// ---- Menus: given as data, shown in the frame's menu bar ----
struct MenuItem {
    int id = 0;                    // command number sent with WM_COMMAND; 0 for a popup
    std::string label;             // as shown; '&' is shown as it is, it marks no mnemonic
    std::vector<MenuItem> popup;   // entries of a popup
    bool separator = false;
    std::uint32_t state = 0;       // MF_GRAYED and MF_DISABLED at the start
};
Hmenu create_menu(const std::vector<MenuItem>& bar);
void destroy_menu(Hmenu);
// Makes menu the frame's menu bar (0 takes the bar away).
void set_menu(Hwnd frame, Hmenu menu);
Hmenu get_menu(Hwnd frame);
// As EnableMenuItem: state MF_ENABLED, MF_GRAYED, MF_DISABLED (or-ed); answers the
// previous state or -1 when the menu has no such command.
int enable_menu_item(Hmenu, int id, std::uint32_t state);
// As GetMenuState: MF_GRAYED and MF_DISABLED bits of the command, -1 when there is none.
int menu_item_state(Hmenu, int id);

// ---- Timers: WM_TIMER with wParam = id to the window every period, until killed ----
// Under a script timers do not fire: the run must not depend on time passing.
bool set_timer(Hwnd, int id, int period_ms);
bool kill_timer(Hwnd, int id);

// ---- The mouse as the window thread sees it now, in child-window client pixels ----
struct MouseNow {
    int x = 0, y = 0;
    bool left_down = false, right_down = false;
    bool right_pressed_since_last_query = false;  // cleared by this query
};
MouseNow mouse_now();

// ---- System metrics (SM_* of messages.h) from a stand-in screen ----
// The screen is 1024 x 768 unless set; offscreen runs must not depend on the host.
int system_metric(int index);
void set_screen_size(int width, int height);
// Bits per pixel of the screen device: the images here are true colour.
int screen_bits_per_pixel();

// ---- The beep ----
// Sounds the system's beep in a window; offscreen nothing sounds. Every call counts.
void beep();
long beeps();

// ---- Clipboard (text) ----
bool clipboard_set_text(const std::string& utf8);
std::optional<std::string> clipboard_text();  // nothing when the clipboard holds no text

}  // namespace orv::ui
