// Test access to the window system's side of the run time: key and mouse events and
// window closes fed in as the window system would deliver them, so that tests reach the
// translation into Windows messages. Program thread; each call returns after the window
// thread has handled the event.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/canvas.h"

namespace orv::ui::testing {

enum Modifier : unsigned {
    SHIFT = 1,
    CTRL = 2,
    ALT = 4,
    KEYPAD = 8,  // a key of the numeric keypad
};

// A key event of the window system for the key named as in scripts ("a", "Tab", "F11",
// "Kp8" for keypad 8 with NumLock on, "KpUp" for keypad 8 with NumLock off, "Alt" ...),
// with the modifiers held. False for a name it does not know.
bool qt_key(std::string_view name, unsigned modifiers, bool press, bool autorepeat = false);

// A mouse event of the window system at a child-window pixel: kind 0 move, 1 press,
// 2 release, 3 double click; right selects the right button.
void qt_mouse(int kind, int x, int y, bool right = false);

// The user closes the frame window.
void qt_close_frame();

// Reads a PNG file (as a dump writes it); empty when it cannot be read.
std::vector<Rgb> read_png(const std::string& path, int& width, int& height);

}  // namespace orv::ui::testing
