// The Windows window-message vocabulary the programs are written against: message
// numbers, key-message parameter bits, virtual keys, mouse flags, system commands,
// menu states, message-box styles and answers, dialog notifications, system-metric
// indices, and the command numbers of the programs' main menu. The numbers are the
// Windows ones, so that code written from the old descriptions reads as it did.
#pragma once

#include <cstdint>

namespace orv::win {

// ---- Message numbers ----
inline constexpr std::uint32_t WM_NULL = 0;
inline constexpr std::uint32_t WM_DESTROY = 2;
inline constexpr std::uint32_t WM_PAINT = 15;
inline constexpr std::uint32_t WM_CLOSE = 16;
inline constexpr std::uint32_t WM_KEYDOWN = 256;
inline constexpr std::uint32_t WM_KEYUP = 257;
inline constexpr std::uint32_t WM_CHAR = 258;
inline constexpr std::uint32_t WM_DEADCHAR = 259;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 260;
inline constexpr std::uint32_t WM_SYSKEYUP = 261;
inline constexpr std::uint32_t WM_SYSCHAR = 262;
inline constexpr std::uint32_t WM_INITDIALOG = 272;
inline constexpr std::uint32_t WM_COMMAND = 273;
inline constexpr std::uint32_t WM_SYSCOMMAND = 274;
inline constexpr std::uint32_t WM_TIMER = 275;
inline constexpr std::uint32_t WM_MOUSEMOVE = 512;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 513;
inline constexpr std::uint32_t WM_LBUTTONUP = 514;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 515;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 516;
inline constexpr std::uint32_t WM_RBUTTONUP = 517;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 518;
inline constexpr std::uint32_t WM_USER = 1024;

// ---- Key-message lParam: bits 0-15 repeat count, 16-23 scan code, then flags ----
inline constexpr std::uint32_t KF_EXTENDED = 1u << 24;  // grey keys, keypad Enter and "/"
inline constexpr std::uint32_t KF_ALTDOWN = 1u << 29;   // context code: Alt held
inline constexpr std::uint32_t KF_REPEAT = 1u << 30;    // the key was down before
inline constexpr std::uint32_t KF_UP = 1u << 31;        // transition: being released

constexpr std::uint32_t key_lparam(int scan, std::uint32_t flags, int repeat = 1) {
    return static_cast<std::uint32_t>(repeat & 0xFFFF) |
           (static_cast<std::uint32_t>(scan & 0xFF) << 16) | flags;
}
constexpr int lparam_scan(std::uint32_t lparam) { return static_cast<int>((lparam >> 16) & 0xFF); }
// The top byte of a key message's lParam: bit 0 extended, bit 5 Alt, bit 6 repeat, bit 7 up.
constexpr int lparam_flags_byte(std::uint32_t lparam) { return static_cast<int>(lparam >> 24); }

// ---- Mouse messages: wParam button flags, lParam x in the low and y in the high word ----
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_SHIFT = 0x0004;
inline constexpr std::uint32_t MK_CONTROL = 0x0008;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;

constexpr std::uint32_t mouse_lparam(int x, int y) {
    return (static_cast<std::uint32_t>(x) & 0xFFFF) | ((static_cast<std::uint32_t>(y) & 0xFFFF) << 16);
}
constexpr int lparam_x(std::uint32_t lparam) { return static_cast<std::int16_t>(lparam & 0xFFFF); }
constexpr int lparam_y(std::uint32_t lparam) { return static_cast<std::int16_t>(lparam >> 16); }
constexpr int loword(std::uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
constexpr int hiword(std::uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }

// ---- Virtual keys ----
inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_CLEAR = 12;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_SHIFT = 16;
inline constexpr int VK_CONTROL = 17;
inline constexpr int VK_MENU = 18;  // Alt
inline constexpr int VK_PAUSE = 19;
inline constexpr int VK_CAPITAL = 20;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;  // PgUp
inline constexpr int VK_NEXT = 34;   // PgDn
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;
// '0'-'9' and 'A'-'Z' are their own virtual keys.
inline constexpr int VK_NUMPAD0 = 96;  // VK_NUMPAD0 + n for keypad digit n
inline constexpr int VK_MULTIPLY = 106;
inline constexpr int VK_ADD = 107;
inline constexpr int VK_SUBTRACT = 109;
inline constexpr int VK_DECIMAL = 110;
inline constexpr int VK_DIVIDE = 111;
inline constexpr int VK_F1 = 112;  // VK_F1 + n - 1 for Fn, up to F12 = 123
inline constexpr int VK_F10 = 121;
inline constexpr int VK_F11 = 122;
inline constexpr int VK_F12 = 123;
inline constexpr int VK_NUMLOCK = 144;
inline constexpr int VK_SCROLL = 145;
// Keys of the German layout outside letters and digits.
inline constexpr int VK_OEM_1 = 186;       // Ü
inline constexpr int VK_OEM_PLUS = 187;    // + * ~
inline constexpr int VK_OEM_COMMA = 188;   // , ;
inline constexpr int VK_OEM_MINUS = 189;   // - _
inline constexpr int VK_OEM_PERIOD = 190;  // . :
inline constexpr int VK_OEM_2 = 191;       // # '
inline constexpr int VK_OEM_3 = 192;       // Ö
inline constexpr int VK_OEM_4 = 219;       // ß ? backslash
inline constexpr int VK_OEM_5 = 220;       // ^ °
inline constexpr int VK_OEM_6 = 221;       // ´ `
inline constexpr int VK_OEM_7 = 222;       // Ä
inline constexpr int VK_OEM_102 = 226;     // < > |

// ---- System commands (wParam of WM_SYSCOMMAND) ----
inline constexpr std::uint32_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr std::uint32_t SC_CLOSE = 0xF060;  // 61536
inline constexpr std::uint32_t SC_RESTORE = 0xF120;

// ---- Menu item states ----
inline constexpr std::uint32_t MF_ENABLED = 0x0000;
inline constexpr std::uint32_t MF_GRAYED = 0x0001;
inline constexpr std::uint32_t MF_DISABLED = 0x0002;
inline constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr std::uint32_t MF_SEPARATOR = 0x0800;
inline constexpr std::uint32_t MF_POPUP = 0x0010;

// ---- Message boxes: button sets, icons and default buttons are or-ed together ----
inline constexpr std::uint32_t MB_OK = 0x0000;
inline constexpr std::uint32_t MB_OKCANCEL = 0x0001;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x0003;
inline constexpr std::uint32_t MB_YESNO = 0x0004;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x0005;
inline constexpr std::uint32_t MB_TYPEMASK = 0x000F;
inline constexpr std::uint32_t MB_ICONHAND = 0x0010;
inline constexpr std::uint32_t MB_ICONERROR = MB_ICONHAND;
inline constexpr std::uint32_t MB_ICONSTOP = MB_ICONHAND;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x0020;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x0030;
inline constexpr std::uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr std::uint32_t MB_ICONASTERISK = 0x0040;
inline constexpr std::uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr std::uint32_t MB_ICONMASK = 0x00F0;
inline constexpr std::uint32_t MB_DEFBUTTON1 = 0x0000;
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x0100;
inline constexpr std::uint32_t MB_DEFBUTTON3 = 0x0200;
inline constexpr std::uint32_t MB_DEFMASK = 0x0F00;
inline constexpr std::uint32_t MB_APPLMODAL = 0x0000;
inline constexpr std::uint32_t MB_SYSTEMMODAL = 0x1000;
inline constexpr std::uint32_t MB_TASKMODAL = 0x2000;

// Answers of message boxes, and the ids of the standard dialog buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// ---- Dialog-control notifications (high word of WM_COMMAND's wParam) ----
inline constexpr int BN_CLICKED = 0;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int EN_CHANGE = 0x0300;
// Check-box states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
// List and combo boxes answer this for "no selection" and for a bad index.
inline constexpr int LB_ERR = -1;

constexpr std::uintptr_t make_wparam(int low, int high) {
    return (static_cast<std::uintptr_t>(low) & 0xFFFF) | ((static_cast<std::uintptr_t>(high) & 0xFFFF) << 16);
}

// ---- System metrics ----
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;

// ---- Command numbers of the programs' main menu (menu 102) ----
inline constexpr int CMD_END = 108;
inline constexpr int CMD_COPY = 109;
inline constexpr int CMD_PASTE = 110;
inline constexpr int CMD_HELP = 111;
inline constexpr int CMD_HELP_FILE_0012 = 112;  // general help files by number
inline constexpr int CMD_CALCULATOR = 113;
inline constexpr int CMD_HELP_PROGRAM = 115;
inline constexpr int CMD_SAVE = 118;
inline constexpr int CMD_PROJECT = 119;
inline constexpr int CMD_LOAD_TRANSFER = 120;
inline constexpr int CMD_LOAD_TRANSFER_2 = 121;
inline constexpr int CMD_HELP_FILE_0104 = 124;
inline constexpr int CMD_HELP_FILE_0011 = 126;
inline constexpr int CMD_ABOUT = 127;

// The timer that drives the status-line clock.
inline constexpr int TIMER_CLOCK = 20111;

}  // namespace orv::win
