// The description mask: the 25 lines of 66 characters of a position's description,
// edited one line at a time in a table (mask 300 of the position masks' file) under
// the texts of mask 301, with the position name on the status line.
//
// Program thread only.
#pragma once

#include "masklib/services/position.h"

namespace orv::mask {

// Edits the lines in place. Enter (also Tab with the line above as the alternative
// text) stores the edited line and goes on to the next; Up, Down, PgUp and PgDn move
// through the table without storing the line; Esc ends without storing the line.
// The key that ended the editor is left in the key-code word of COMMAL: 1 forward
// (PgDn at the end of the table), 3 Esc, 5 PgUp on the first line (back). A mask
// that cannot be read has been reported; the lines stay as they were and the key
// code is 3.
void Descedit(Description& lines);

// Makes Descedit the description editor of the position routines (edit_description).
void connect_description_editor();

}  // namespace orv::mask
