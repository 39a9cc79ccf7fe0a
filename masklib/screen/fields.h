// The field editors: Numein for numbers, Alfein for texts, Fne choosing between them,
// and the string-input loop Strinp that both run over the characters of the field,
// with its key interpreter Lmchkz and the edit actions.
//
// Field result codes (the key argument on return): 0 Enter (also Tab or "+" with the
// alternative value, a paste, a chosen load transfer or list entry, a right click),
// 1 PgDn or the forward button, 2 Up or Left at the first position, 3 Esc, 4 Down,
// Right at the last position, a click elsewhere, an Alt hot key or the show-only mode,
// 5 PgUp or the back button, 6 and 7 Up and Down with the start-up switch 1.
//
// A wrong call (a bad row, column, length or format) stops the program through
// wrong_call of masklib/services/openan.h; wrong input of the user is answered with a
// beep (Belmsk) and the old value or text, and the user stays in the field.
//
// Program thread only. Texts are OEM bytes; a text argument holds at least `length`
// characters (shorter ones are blank-filled).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::mask {

// Navigation codes of mskcom.nav besides the field result codes.
inline constexpr int NAV_STAY = -1;         // continue editing
inline constexpr int NAV_REDRAW = -2;       // after F1 help: redraw and continue
inline constexpr int NAV_ALTERNATIVE = 999; // Tab or "+": take the alternative value
inline constexpr int NAV_CHARACTER = 1000;  // a character to be typed into the field

// type "N": a numeric field of format such as "f4.1" ("f4.0" edits as "I4"), edited by
// Numein between -1.2E38 and 1.2E38; any other type: a text field of `length`
// characters whose current text is `format`, edited by Alfein into text_out.
void Fne(int column, int row, int length, std::string_view format, float& value, std::string_view type,
         float& alternative, std::string_view alternative_text, int& key, int mode, float& value_out,
         std::string& text_out);

// format: "F8.2", "E12.4", "I4" (format_length characters). mode 1 only shows the field
// (result 4); any other mode edits it. value_out: the value taken, else `value`.
// The field is bound to a load transfer while field_binding_number() of the window
// module is not 0 (the binding code sets it): it shows its label (" V3", "-V12"), and
// mode 2 in the editing state only shows it; a load transfer chosen in the field binds
// it to the lowest free number.
void Numein(int column, int row, int format_length, std::string_view format, float& value, float& alternative,
            int& key, int mode, float& value_out, float minimum, float maximum);

// text_out receives the edited text whatever the result (the alternative text after
// Tab, the entry's code text after a list choice).
void Alfein(int column, int row, int length, std::string_view text, std::string_view alternative_text, int& key,
            int mode, std::string& text_out);

// The string-input loop over text (length characters from column of row), the cursor
// starting at cursor_column - column + 1. work: the text as the field was entered,
// kept for the field copy. Ends with the navigation code in mskcom.
void Strinp(int cursor_column, int column, std::string& work, std::string& text, int length, int row);

// Turns the key of mskcom (character word, scan word of maske) into a navigation code,
// carrying out the cursor and edit keys on text.
void Lmchkz(std::string& text, int length);
// Puts the typed character of mskcom at the cursor.
void Actcha(std::string& text, int length);
// A blank typed into a numeric field: the text left of the cursor moves to the right end.
void Actbla(std::string& text, int length, std::int32_t& cursor);
// The number-syntax check of the typed character (refused: 1, with a beep; else 0).
void Chknum(std::int32_t& refused);
// 1 Ins, 2 Del, 3 Backspace at the cursor.
void Lmzelb(int action, std::string& text, int length);

// The next field edited takes the list commands of a numeric field: "L" and Enter list
// the positions of the plan that have result values, choosing one lists its value
// lines, and choosing a line gives the field its value. Set like a pull-down list,
// just before the editor is called; the list's end after the field clears it.
void offer_list_commands();

// The beep of the library, n times.
void Belmsk(int n);
// Beeps sounded since the start or the last reset (tests read it).
long beep_count();
void reset_beep_count();

}  // namespace orv::mask
