// The drawn elements of the masks: filled cell rectangles, window frames, raised and
// sunken boxes, buttons with their hot-key character, heading boxes, free frames, and
// the status line in row 25 with its clock and its back and forward buttons.
//
// Rows and columns are text cells; texts are OEM bytes with their length n. Colours
// are the slots of maske. Everything here runs on the program thread.
#pragma once

#include "masklib/services/areas.h"

#include <cstdint>
#include <string_view>

namespace orv::mask {

// The status-line text block: the help and end text with the two buttons, the four
// status words of the clock field and the three arrow texts of a list's scroll bar.
inline constexpr std::string_view kStatusText =
    " HILFE=F1  ENDE=ESC  [\xAE]  [\xAF] "
    "LADE PRG"
    "BERECHNG"
    "LESE DAT"
    "AUSDRUCK"
    "\x18 "
    "\x19 "
    "\xFE ";
inline constexpr std::string_view kBackButton = kStatusText.substr(20, 5);     // " [«] "
inline constexpr std::string_view kForwardButton = kStatusText.substr(25, 5);  // " [»] "
inline constexpr std::string_view kArrowUp = kStatusText.substr(62, 2);
inline constexpr std::string_view kArrowDown = kStatusText.substr(64, 2);
inline constexpr std::string_view kArrowBlock = kStatusText.substr(66, 2);
// Status word 1-4 (clock-line switch 2-5).
std::string_view status_word(int k);

// The Alt hot-key table: position k (1-50) holds the key of scan code k.
inline constexpr std::string_view kAltKeys =
    "1234567890\xE1...."  // 1-15
    "QWERTYUIOP...."      // 16-29
    "ASDFGHJKL....."      // 30-43
    "ZXCVBNM";            // 44-50
// The character of table index k; '.' outside 1-50.
char alt_key(int k);

// Filled cell rectangle in the slot's colour, clamped to the screen pixel box.
void Lmfill(int row, int column, int rows, int columns, int slot);
// Window: shadow, background (slot 2) and a double 3-D frame.
void Lmfens(int row, int column, int rows, int columns);
// Raised frame window; mode 0 also fills it with slot 18.
void Lmphel(int row, int column, int rows, int columns, int mode);
// Sunken text box of n cells.
void Lmtief(int row, int column, int n, std::string_view text);
// Raised button; a negative column is the clock field of the status line (face only).
void Lmknoa(int row, int column, std::string_view text, int n);
// Pressed button.
void Lmknoe(int row, int column, std::string_view text, int n);
// The hot-key character of a button in slot 19 over the button's face.
void Lmkns1(int row, int column, std::string_view text, int n, int pressed, int mark);
// Button, raised or pressed, with its hot-key character at position hot (none: 0).
void Lmknop(int column, int row, int n, std::string_view text, int hot, int pressed);
// Arrow symbol (direction 0 up, 1 down) at the pixel point, in the current colour.
void Lmpfei(int direction, int x, int y);
// Text button. Mode 1 draws it (when flag is 1). Any other mode tests it: hit 1 for
// its Alt hot key (pending in maske's Alt state), hit := flag for a click on it while
// the field was left by a click. result is always 4.
void Lmtein(int column, int row, int n, std::string_view text, int hot, std::int32_t& result, int mode, int flag,
            std::int32_t& hit);
// Heading box: raised (row above 0) or plain text (row 0 or below), lifted by half a row.
void Lmtueb(int row, int column, int n, std::string_view text);
// Frame (mode above 1), line (mode 1) or filled box (mode 0 or below) between two
// cells with pixel offsets.
void Lmumra(int row1, int column1, int row2, int column2, int dx1, int dy1, int dx2, int dy2, int slot,
            int mode);
// Separator lines under the menu and above the status line.
void Easfrm();
// Waits at the forward button of the status line. mode 1 only switches to mode 2 and
// answers 5.
void Endc(std::int32_t& mode, std::int32_t& answer);
// Selects font description kind (1-3; any other: 1).
void menufont(int kind);
// The first n characters of text (at most 80) into the start of buffer.
void Lmspr2(int column, int row, int n, std::string_view text, Chars<80>& buffer);

// The routines behind the hooks Eas and Lmtime of screen.h (their defaults).
void draw_status_line();
void draw_clock();

}  // namespace orv::mask
