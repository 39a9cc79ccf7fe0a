// The messages a German (QWERTZ) PC keyboard gives, as Windows sends them: key down,
// character and key up with virtual key, scan code and flags in lParam. Both the window
// system's key events and the script driver are turned into these, and tests can feed
// them to window procedures directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace orv::ui {

struct Message {
    std::uint32_t message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
    bool operator==(const Message&) const = default;
};

// Where a character sits on the German keyboard.
struct KeyPlace {
    int vk = 0;        // virtual key
    int scan = 0;      // scan code
    bool shift = false;
    bool altgr = false;
};
// The key that types the character (Unicode); nothing for a character the layout lacks.
std::optional<KeyPlace> german_key(char32_t c);

// The character a key gives on the German layout (Unicode), 0 for none.
char32_t german_char(int vk, bool shift, bool altgr);

// The messages of one key stroke named as in the script ("Tab", "Alt+1", "Ctrl+V",
// "Kp8", "Shift+F1"): modifier keys down, the key down, its character, the key up,
// the modifiers up. Nothing for a name that is not a key.
std::optional<std::vector<Message>> key_stroke(std::string_view name);

// The messages that type one character (Shift or AltGr held where the layout needs
// them). A character the layout lacks comes as a lone WM_CHAR with scan code 0.
std::vector<Message> type_char(char32_t c);

// The character code of a WM_CHAR: the Windows-set (code page 1252) byte, '?' when the
// set lacks the character.
int windows_char_code(char32_t c);

}  // namespace orv::ui
