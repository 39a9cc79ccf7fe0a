// Qt key events to the Windows messages of the German PC keyboard. Scan codes are made
// from the key's character, not taken from the host keyboard, so that the programs'
// Alt hot keys and scan-code rules hold on any host layout.
#include <QKeyEvent>

#include "platform/ui/qt_internal.h"
#include "platform/win/messages.h"

namespace orv::ui {

using namespace orv::win;

namespace {

// What a key puts into its messages. A character that german_key() does not know keeps vk and scan
// at 0.
struct KeyCode {
    int vk = 0, scan = 0;
    bool extended = false;
    int ch = 0;  // character of the key alone
};

// Covers the keys that Qt marks with the keypad modifier. On false c is untouched and the caller
// goes on to named_key(). NumLock changes the virtual key but not the scan code: the 5 key has 76
// both as VK_NUMPAD0 + 5 with '5' and as VK_CLEAR without a character.
bool keypad_key(int k, const QString& text, KeyCode& c) {
    switch (k) {
        case Qt::Key_0: c = {VK_NUMPAD0 + 0, 82, false, '0'}; return true;
        case Qt::Key_1: c = {VK_NUMPAD0 + 1, 79, false, '1'}; return true;
        case Qt::Key_2: c = {VK_NUMPAD0 + 2, 80, false, '2'}; return true;
        case Qt::Key_3: c = {VK_NUMPAD0 + 3, 81, false, '3'}; return true;
        case Qt::Key_4: c = {VK_NUMPAD0 + 4, 75, false, '4'}; return true;
        case Qt::Key_5: c = {VK_NUMPAD0 + 5, 76, false, '5'}; return true;
        case Qt::Key_6: c = {VK_NUMPAD0 + 6, 77, false, '6'}; return true;
        case Qt::Key_7: c = {VK_NUMPAD0 + 7, 71, false, '7'}; return true;
        case Qt::Key_8: c = {VK_NUMPAD0 + 8, 72, false, '8'}; return true;
        case Qt::Key_9: c = {VK_NUMPAD0 + 9, 73, false, '9'}; return true;
        // NumLock off: the keypad's cursor keys, not extended.
        case Qt::Key_Insert: c = {VK_INSERT, 82, false, 0}; return true;
        case Qt::Key_End: c = {VK_END, 79, false, 0}; return true;
        case Qt::Key_Down: c = {VK_DOWN, 80, false, 0}; return true;
        case Qt::Key_PageDown: c = {VK_NEXT, 81, false, 0}; return true;
        case Qt::Key_Left: c = {VK_LEFT, 75, false, 0}; return true;
        case Qt::Key_Clear: c = {VK_CLEAR, 76, false, 0}; return true;
        case Qt::Key_Right: c = {VK_RIGHT, 77, false, 0}; return true;
        case Qt::Key_Home: c = {VK_HOME, 71, false, 0}; return true;
        case Qt::Key_Up: c = {VK_UP, 72, false, 0}; return true;
        case Qt::Key_PageUp: c = {VK_PRIOR, 73, false, 0}; return true;
        case Qt::Key_Delete: c = {VK_DELETE, 83, false, 0}; return true;
        // The decimal key sends what the host layout typed, '.' or ','. Without a single character
        // in the text, a comma is taken.
        case Qt::Key_Period:
        case Qt::Key_Comma: {
            int ch = text.size() == 1 ? text.at(0).unicode() : ',';
            c = {VK_DECIMAL, 83, false, ch};
            return true;
        }
        case Qt::Key_Slash: c = {VK_DIVIDE, 53, true, '/'}; return true;
        case Qt::Key_Asterisk: c = {VK_MULTIPLY, 55, false, '*'}; return true;
        case Qt::Key_Minus: c = {VK_SUBTRACT, 74, false, '-'}; return true;
        case Qt::Key_Plus: c = {VK_ADD, 78, false, '+'}; return true;
        // The extended bit tells this Enter from the main one, which has the same scan code.
        case Qt::Key_Enter:
        case Qt::Key_Return: c = {VK_RETURN, 28, true, 13}; return true;
        default: return false;
    }
}

// Turns Qt's key into a name and takes the codes from named_key_info(). False means no name or no
// entry; the caller then treats the key as a character key.
bool named_key(int k, KeyCode& c) {
    const char* name = nullptr;
    switch (k) {
        case Qt::Key_Return: case Qt::Key_Enter: name = "enter"; break;
        case Qt::Key_Escape: name = "esc"; break;
        case Qt::Key_Tab: case Qt::Key_Backtab: name = "tab"; break;
        case Qt::Key_Backspace: name = "backspace"; break;
        case Qt::Key_Space: name = "space"; break;
        case Qt::Key_Up: name = "up"; break;
        case Qt::Key_Down: name = "down"; break;
        case Qt::Key_Left: name = "left"; break;
        case Qt::Key_Right: name = "right"; break;
        case Qt::Key_PageUp: name = "pgup"; break;
        case Qt::Key_PageDown: name = "pgdn"; break;
        case Qt::Key_Home: name = "home"; break;
        case Qt::Key_End: name = "end"; break;
        case Qt::Key_Insert: name = "ins"; break;
        case Qt::Key_Delete: name = "del"; break;
        case Qt::Key_Shift: name = "shift"; break;
        case Qt::Key_Control: name = "ctrl"; break;
        case Qt::Key_Alt: name = "alt"; break;
        case Qt::Key_NumLock: name = "numlock"; break;
        default: break;
    }
    // Relies on Qt numbering F1 to F12 in a row: Key_F1 + 9 picks "f10".
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
        static const char* f[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
        name = f[k - Qt::Key_F1];
    }
    // AltGr is the right Alt key, so it has Alt's virtual key and is told apart by the extended
    // bit.
    if (k == Qt::Key_AltGr) {
        c = {VK_MENU, 56, true, 0};
        return true;
    }
    if (!name) return false;
    const NamedKeyInfo* info = named_key_info(name);
    if (!info) return false;
    c = {info->vk, info->scan, info->extended, info->ch};
    return true;
}

}  // namespace

// Finds the key's codes and character first, then builds the messages. A press gives a key message
// and, if code is not 0, a character message after it; a release gives just the key message. Alt+X
// gives WM_SYSKEYDOWN, then WM_SYSCHAR for 'x'.
std::vector<Message> translate_qt_key(const QKeyEvent& e, bool press) {
    const bool repeat = e.isAutoRepeat();
    // A held key must look like a run of key-downs with one key-up at its end, so the releases Qt
    // reports between repeats are dropped.
    if (!press && repeat) return {};
    const int k = e.key();
    const Qt::KeyboardModifiers mods = e.modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // The Alt key's own event counts as Alt down on the press and Alt up on the release, whatever
    // the modifiers say about it.
    bool alt = (mods & Qt::AltModifier) || (k == Qt::Key_Alt && press);
    if (k == Qt::Key_Alt && !press) alt = false;

    KeyCode c;
    int code = 0;        // the character message's code, 0 for none
    bool altgr = false;  // a character of the AltGr level
    bool found = false;
    if (mods & Qt::KeypadModifier) found = keypad_key(k, e.text(), c);
    if (found) {
        bool digit = c.vk >= VK_NUMPAD0 && c.vk <= VK_NUMPAD0 + 9;
        // Ctrl with the keypad's Enter gives 10, with its other keys no character. Alt with a
        // digit gives none either, since Windows uses these digits to enter a character by its
        // number.
        if (ctrl && !alt) code = c.vk == VK_RETURN ? 10 : 0;
        else if (!(alt && digit)) code = c.ch;
    } else if (named_key(k, c)) {
        // Ctrl and Alt together are how Windows reports AltGr, so that pair is not treated as a
        // Ctrl key.
        if (ctrl && !alt) code = ctrl_char(c.vk);
        else if (alt && !ctrl) code = (c.vk == VK_TAB || c.vk == VK_ESCAPE) ? 0 : c.ch;
        else code = c.ch;
    } else {
        // A character key: the character decides the key's place.
        char32_t u = 0;
        QString t = e.text();
        // With Ctrl held the text can be a control character: Ctrl+C gives 3, which is refused
        // here. The key code 0x43 then yields 'c', and ctrl_char() makes the code from its virtual
        // key.
        if (t.size() >= 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127) u = t.toStdU32String()[0];
        if (u == 0 && k > 0 && k < 0x100) {
            QChar q(k);
            u = shift ? q.toUpper().unicode() : q.toLower().unicode();
        }
        if (u == 0) return {};
        std::optional<KeyPlace> place = german_key(u);
        if (place) {
            c.vk = place->vk;
            c.scan = place->scan;
            altgr = place->altgr;
        }
        if (ctrl && !alt) code = ctrl_char(c.vk);
        else code = windows_char_code(u);
    }

    std::vector<Message> out;
    // F10 is a system key even without Alt; it then goes out without KF_ALTDOWN.
    const bool sys = (alt && !ctrl) || c.vk == VK_F10;
    std::uint32_t ext = c.extended ? KF_EXTENDED : 0;
    if (press) {
        std::uint32_t flags = ext | (repeat ? KF_REPEAT : 0) | ((sys && alt) ? KF_ALTDOWN : 0);
        out.push_back({sys ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WParam>(c.vk),
                       static_cast<LParam>(key_lparam(c.scan, flags))});
        if (code != 0) {
            bool syschar = alt && !ctrl;
            std::uint32_t cf = ext | (repeat ? KF_REPEAT : 0) | ((alt || altgr) ? KF_ALTDOWN : 0);
            out.push_back({syschar ? WM_SYSCHAR : WM_CHAR, static_cast<WParam>(code),
                           static_cast<LParam>(key_lparam(c.scan, cf))});
        }
    } else {
        // On a release KF_REPEAT stands for "was down before", so it is set whether or not the key
        // repeated.
        std::uint32_t flags = ext | KF_REPEAT | KF_UP | ((sys && alt) ? KF_ALTDOWN : 0);
        out.push_back({sys ? WM_SYSKEYUP : WM_KEYUP, static_cast<WParam>(c.vk),
                       static_cast<LParam>(key_lparam(c.scan, flags))});
    }
    return out;
}

}  // namespace orv::ui
