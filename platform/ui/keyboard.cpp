/*
 * Two constant tables drive everything here: one maps layout keys to their plain, Shift and AltGr
 * characters, the other maps key names to codes. Lookups run both ways, from character to key and
 * from key to character. A stroke, whether named or given as a character, is first resolved to a
 * virtual key and scan code, then passed through a builder that appends messages while it tracks
 * held modifiers. That tracked state decides between the WM_KEY and WM_SYSKEY families, so
 * modifiers must be pressed before the key and released after it.
 */
#include "platform/ui/keyboard.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/ui/internal.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

namespace orv::ui {

using namespace orv::win;

namespace {

// One key of the main block with the characters it gives; the same rows serve german_key and
// german_char, so the two directions cannot drift apart.
struct LayoutKey {
    int vk;
    int scan;
    // In altgr, 0 means the key has no AltGr character.
    char32_t plain, shifted, altgr;
};

// The German PC keyboard: letters are their own virtual keys (Z and Y at the places
// the US layout has Y and Z), the rest as Windows' German layout names them.
const std::array<LayoutKey, 48> kLayout = {{
    {VK_OEM_5, 41, U'^', U'°', 0},
    {'1', 2, U'1', U'!', 0},
    {'2', 3, U'2', U'"', U'²'},
    {'3', 4, U'3', U'§', U'³'},
    {'4', 5, U'4', U'$', 0},
    {'5', 6, U'5', U'%', 0},
    {'6', 7, U'6', U'&', 0},
    {'7', 8, U'7', U'/', U'{'},
    {'8', 9, U'8', U'(', U'['},
    {'9', 10, U'9', U')', U']'},
    {'0', 11, U'0', U'=', U'}'},
    {VK_OEM_4, 12, U'ß', U'?', U'\\'},
    {VK_OEM_6, 13, U'´', U'`', 0},
    {'Q', 16, U'q', U'Q', U'@'},
    {'W', 17, U'w', U'W', 0},
    {'E', 18, U'e', U'E', U'€'},
    {'R', 19, U'r', U'R', 0},
    {'T', 20, U't', U'T', 0},
    {'Z', 21, U'z', U'Z', 0},
    {'U', 22, U'u', U'U', 0},
    {'I', 23, U'i', U'I', 0},
    {'O', 24, U'o', U'O', 0},
    {'P', 25, U'p', U'P', 0},
    {VK_OEM_1, 26, U'ü', U'Ü', 0},
    {VK_OEM_PLUS, 27, U'+', U'*', U'~'},
    {'A', 30, U'a', U'A', 0},
    {'S', 31, U's', U'S', 0},
    {'D', 32, U'd', U'D', 0},
    {'F', 33, U'f', U'F', 0},
    {'G', 34, U'g', U'G', 0},
    {'H', 35, U'h', U'H', 0},
    {'J', 36, U'j', U'J', 0},
    {'K', 37, U'k', U'K', 0},
    {'L', 38, U'l', U'L', 0},
    {VK_OEM_3, 39, U'ö', U'Ö', 0},
    {VK_OEM_7, 40, U'ä', U'Ä', 0},
    {VK_OEM_2, 43, U'#', U'\'', 0},
    {VK_OEM_102, 86, U'<', U'>', U'|'},
    {'Y', 44, U'y', U'Y', 0},
    {'X', 45, U'x', U'X', 0},
    {'C', 46, U'c', U'C', 0},
    {'V', 47, U'v', U'V', 0},
    {'B', 48, U'b', U'B', 0},
    {'N', 49, U'n', U'N', 0},
    {'M', 50, U'm', U'M', U'µ'},
    {VK_OEM_COMMA, 51, U',', U';', 0},
    {VK_OEM_PERIOD, 52, U'.', U':', 0},
    {VK_OEM_MINUS, 53, U'-', U'_', 0},
}};

// A key addressed by name. The scan code alone does not identify it: "up" and "kp8" share 72 and
// differ in virtual key and extended flag, while "enter" and "kpenter" differ in the flag alone.
struct NamedKey {
    const char* name;
    int vk;
    int scan;
    bool extended;
    int ch;  // character of the key alone, 0 for none
};

// Names are in lower case because lookups lower the input before comparing. The array size must
// match the list: surplus entries would have a null name, which the comparison in the lookups
// cannot take.
const std::array<NamedKey, 47> kNamed = {{
    {"enter", VK_RETURN, 28, false, 13},
    {"esc", VK_ESCAPE, 1, false, 27},
    {"tab", VK_TAB, 15, false, 9},
    {"backspace", VK_BACK, 14, false, 8},
    {"space", VK_SPACE, 57, false, ' '},
    {"up", VK_UP, 72, true, 0},
    {"down", VK_DOWN, 80, true, 0},
    {"left", VK_LEFT, 75, true, 0},
    {"right", VK_RIGHT, 77, true, 0},
    {"pgup", VK_PRIOR, 73, true, 0},
    {"pgdn", VK_NEXT, 81, true, 0},
    {"home", VK_HOME, 71, true, 0},
    {"end", VK_END, 79, true, 0},
    {"ins", VK_INSERT, 82, true, 0},
    {"del", VK_DELETE, 83, true, 0},
    {"f1", VK_F1, 59, false, 0},
    {"f2", VK_F1 + 1, 60, false, 0},
    {"f3", VK_F1 + 2, 61, false, 0},
    {"f4", VK_F1 + 3, 62, false, 0},
    {"f5", VK_F1 + 4, 63, false, 0},
    {"f6", VK_F1 + 5, 64, false, 0},
    {"f7", VK_F1 + 6, 65, false, 0},
    {"f8", VK_F1 + 7, 66, false, 0},
    {"f9", VK_F1 + 8, 67, false, 0},
    {"f10", VK_F10, 68, false, 0},
    {"f11", VK_F11, 87, false, 0},
    {"f12", VK_F12, 88, false, 0},
    // Keypad with NumLock on.
    {"kp0", VK_NUMPAD0 + 0, 82, false, '0'},
    {"kp1", VK_NUMPAD0 + 1, 79, false, '1'},
    {"kp2", VK_NUMPAD0 + 2, 80, false, '2'},
    {"kp3", VK_NUMPAD0 + 3, 81, false, '3'},
    {"kp4", VK_NUMPAD0 + 4, 75, false, '4'},
    {"kp5", VK_NUMPAD0 + 5, 76, false, '5'},
    {"kp6", VK_NUMPAD0 + 6, 77, false, '6'},
    {"kp7", VK_NUMPAD0 + 7, 71, false, '7'},
    {"kp8", VK_NUMPAD0 + 8, 72, false, '8'},
    {"kp9", VK_NUMPAD0 + 9, 73, false, '9'},
    {"kp.", VK_DECIMAL, 83, false, ','},  // the German keypad gives a comma
    {"kp/", VK_DIVIDE, 53, true, '/'},
    {"kp*", VK_MULTIPLY, 55, false, '*'},
    {"kp-", VK_SUBTRACT, 74, false, '-'},
    {"kp+", VK_ADD, 78, false, '+'},
    {"kpenter", VK_RETURN, 28, true, 13},
    // Modifiers, for the window system's own key events.
    {"shift", VK_SHIFT, 42, false, 0},
    {"ctrl", VK_CONTROL, 29, false, 0},
    {"alt", VK_MENU, 56, false, 0},
    {"numlock", VK_NUMLOCK, 69, true, 0},
}};

// Works byte by byte and keeps the length, so offsets found in the lowered copy also hold in the
// original. The cast to unsigned char is needed because tolower is undefined for negative values
// other than EOF.
std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

}  // namespace

// Searches the rows in order, so the first match wins. U'A' gives the A key with shift set, U'@'
// the Q key with altgr set. Space has no row and is answered separately.
std::optional<KeyPlace> german_key(char32_t c) {
    for (const LayoutKey& k : kLayout) {
        if (k.plain == c) return KeyPlace{k.vk, k.scan, false, false};
        if (k.shifted == c) return KeyPlace{k.vk, k.scan, true, false};
        // Without the test for 0, the character 0 would match the first key that has no AltGr
        // character.
        if (k.altgr != 0 && k.altgr == c) return KeyPlace{k.vk, k.scan, false, true};
    }
    if (c == U' ') return KeyPlace{VK_SPACE, 57, false, false};
    return std::nullopt;
}

// AltGr takes precedence over Shift, and a key without an AltGr character gives 0 rather than
// falling back to its plain one.
char32_t german_char(int vk, bool shift, bool altgr) {
    if (vk == VK_SPACE) return U' ';
    for (const LayoutKey& k : kLayout) {
        if (k.vk != vk) continue;
        if (altgr) return k.altgr;
        return shift ? k.shifted : k.plain;
    }
    return 0;
}

int windows_char_code(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    return unicode_to_windows(c);
}

namespace {

// Builds the message sequence of one stroke, tracking which modifiers are down.
class StrokeBuilder {
public:
    std::vector<Message> out;
    bool shift = false, ctrl = false, alt = false;

    // Alt without Ctrl makes a system key, as does F10 by itself. Ctrl and Alt together stand for
    // AltGr and stay in the ordinary family, so typing "@" gives WM_KEYDOWN. F10 without Alt is a
    // system key lacking KF_ALTDOWN.
    void down(int vk, int scan, bool extended) {
        bool sys = (alt && !ctrl) || vk == VK_F10;
        std::uint32_t flags = extended ? KF_EXTENDED : 0;
        if (sys && alt) flags |= KF_ALTDOWN;
        out.push_back({sys ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WParam>(vk),
                       static_cast<LParam>(key_lparam(scan, flags))});
    }
    void up(int vk, int scan, bool extended) {
        bool sys = (alt && !ctrl) || vk == VK_F10;
        std::uint32_t flags = KF_REPEAT | KF_UP | (extended ? KF_EXTENDED : 0);
        if (sys && alt) flags |= KF_ALTDOWN;
        out.push_back({sys ? WM_SYSKEYUP : WM_KEYUP, static_cast<WParam>(vk),
                       static_cast<LParam>(key_lparam(scan, flags))});
    }
    // Unlike down and up, this sets KF_ALTDOWN whenever Alt is held, so an AltGr character is a
    // WM_CHAR that carries the flag.
    void character(int code, int scan, bool extended) {
        bool sys = alt && !ctrl;
        std::uint32_t flags = extended ? KF_EXTENDED : 0;
        if (alt) flags |= KF_ALTDOWN;
        out.push_back({sys ? WM_SYSCHAR : WM_CHAR, static_cast<WParam>(code),
                       static_cast<LParam>(key_lparam(scan, flags))});
    }
    // Ctrl goes first so that for AltGr it already counts as held when the Alt message is built,
    // which makes that a WM_KEYDOWN with the extended flag. Alt alone gives WM_SYSKEYDOWN.
    void press_modifiers(bool s, bool c, bool a, bool altgr) {
        if (c || altgr) {
            down(VK_CONTROL, 29, false);
            ctrl = true;
        }
        if (a || altgr) {
            alt = true;  // the Alt key's own message already has Alt held
            down(VK_MENU, 56, altgr);
        }
        if (s) {
            down(VK_SHIFT, 42, false);
            shift = true;
        }
    }
    // Shift is released while Alt still counts as held, so after Alt+Shift its release is a
    // WM_SYSKEYUP. The Alt release is pushed directly because up() would make it a system message
    // when Ctrl is not held.
    void release_modifiers(bool altgr) {
        if (shift) {
            up(VK_SHIFT, 42, false);
            shift = false;
        }
        if (alt) {
            // Alt let go after another key is a plain key-up.
            out.push_back({WM_KEYUP, static_cast<WParam>(VK_MENU),
                           static_cast<LParam>(key_lparam(56, KF_REPEAT | KF_UP | (altgr ? KF_EXTENDED : 0)))});
            alt = false;
        }
        if (ctrl) {
            up(VK_CONTROL, 29, false);
            ctrl = false;
        }
    }
};

}  // namespace

// Letters' virtual keys equal their upper-case ASCII codes, so 'V' (86) gives 22. Digits and
// punctuation give 0, and the stroke then has no character message.
int ctrl_char(int vk) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    if (vk == VK_RETURN) return 10;
    if (vk == VK_BACK) return 127;
    if (vk == VK_SPACE) return ' ';
    return 0;
}

// Resolves the name in three steps: strip modifier prefixes, find the key, then choose the
// character. "Ctrl+V" becomes Ctrl down, V down, WM_CHAR 22, V up, Ctrl up.
std::optional<std::vector<Message>> key_stroke(std::string_view name) {
    bool s = false, c = false, a = false;
    std::string rest(name);
    for (;;) {
        std::string l = lower(rest);
        // Prefixes may come in any order or repeat. The strict size test keeps at least one
        // character for the key, so "Ctrl++" is Ctrl with the plus key, while "Ctrl+" alone ends
        // up rejected.
        if (l.size() > 6 && l.compare(0, 6, "shift+") == 0) {
            s = true;
            rest.erase(0, 6);
        } else if (l.size() > 5 && l.compare(0, 5, "ctrl+") == 0) {
            c = true;
            rest.erase(0, 5);
        } else if (l.size() > 4 && l.compare(0, 4, "alt+") == 0) {
            a = true;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    if (rest.empty()) return std::nullopt;

    int vk = 0, scan = 0, plain = 0;
    bool extended = false, layout_key = false;
    std::string l = lower(rest);
    const NamedKey* named = nullptr;
    for (const NamedKey& k : kNamed) {
        // Modifiers and NumLock are in the table for named_key_info, but are not strokes of their
        // own here.
        if (l == k.name && k.vk != VK_SHIFT && k.vk != VK_CONTROL && k.vk != VK_MENU && k.vk != VK_NUMLOCK) {
            named = &k;
            break;
        }
    }
    if (named) {
        vk = named->vk;
        scan = named->scan;
        extended = named->extended;
        plain = named->ch;
    } else {
        // Decodes the text in its original case, since one character may take several UTF-8 bytes.
        // Anything but exactly one character is no key.
        std::u32string cs = utf8_to_u32(rest);
        if (cs.size() != 1) return std::nullopt;
        char32_t ch = cs[0];
        // A letter names its key; the character typed follows the modifiers.
        if (ch >= U'a' && ch <= U'z') ch = ch - U'a' + U'A';
        std::optional<KeyPlace> place;
        if (ch >= U'A' && ch <= U'Z') {
            place = german_key(ch - U'A' + U'a');
        } else if (ch == U'Ä' || ch == U'Ö' || ch == U'Ü') {
            // Moves the upper-case umlaut to its lower-case form (U+00C4 to U+00E4), so that "Ä"
            // names the key without adding Shift, as "A" does.
            place = german_key(ch + 0x20);
        } else {
            place = german_key(ch);
            if (place && (place->shift || place->altgr)) {
                // A shifted character names its key with Shift (or AltGr) held.
                s = s || place->shift;
                // AltGr is recorded as Ctrl plus Alt, so "@" and "Ctrl+Alt+Q" give the same
                // messages.
                if (place->altgr) {
                    c = true;
                    a = true;
                }
            }
        }
        if (!place) return std::nullopt;
        vk = place->vk;
        scan = place->scan;
        layout_key = true;
    }

    StrokeBuilder b;
    bool altgr = c && a;
    // Ctrl and Alt are passed separately only when they do not form AltGr.
    b.press_modifiers(s, c && !altgr, a && !altgr, altgr);
    b.down(vk, scan, extended);
    int code = 0;
    bool keypad_digit = vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9;
    if (layout_key) {
        char32_t u = german_char(vk, s, altgr);
        // Alt alone keeps the layout character: "Alt+1" sends '1' as WM_SYSCHAR. AltGr on a key
        // without a third character leaves the code 0.
        if (altgr || !c) {
            if (u) code = windows_char_code(u);
        } else {
            code = ctrl_char(vk);
        }
    } else if (c && !a) {
        code = ctrl_char(vk);
    } else if (a && !c) {
        // Alt with a keypad digit composes a character code; Tab and Esc belong to the
        // system.
        if (!keypad_digit && vk != VK_TAB && vk != VK_ESCAPE) code = plain;
    } else {
        code = plain;
    }
    // A code of 0 means the key gives no character, so key down is followed directly by key up.
    if (code != 0) b.character(code, scan, extended);
    b.up(vk, scan, extended);
    b.release_modifiers(altgr);
    // A member of a local object is not moved implicitly; without std::move the vector would be
    // copied.
    return std::move(b.out);
}

// Here case matters, unlike in key_stroke: U'A' is typed with Shift held. Tab has no layout row
// and takes the named stroke, whose result can be dereferenced because "tab" is in the table.
std::vector<Message> type_char(char32_t c) {
    if (c == U'\t') return *key_stroke("Tab");
    std::optional<KeyPlace> place = german_key(c);
    if (!place) {
        return {{WM_CHAR, static_cast<WParam>(windows_char_code(c)), static_cast<LParam>(key_lparam(0, 0))}};
    }
    StrokeBuilder b;
    b.press_modifiers(place->shift, false, false, place->altgr);
    b.down(place->vk, place->scan, false);
    b.character(windows_char_code(c), place->scan, false);
    b.up(place->vk, place->scan, false);
    b.release_modifiers(place->altgr);
    return std::move(b.out);
}

// The result lives in one slot per thread. The next successful lookup on the same thread
// overwrites it, so callers must copy what they want to keep; they do not own the pointer.
const NamedKeyInfo* named_key_info(std::string_view name) {
    static thread_local NamedKeyInfo info;
    std::string l = lower(name);
    for (const NamedKey& k : kNamed) {
        if (l == k.name) {
            info = {k.vk, k.scan, k.extended, k.ch};
            return &info;
        }
    }
    return nullptr;
}

}  // namespace orv::ui
