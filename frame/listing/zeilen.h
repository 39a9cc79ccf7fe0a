// The line technique of both listings: the mask of "po_aus.msk" read last, its format
// lines written into the 80-character line buffer, control records and headings.
#pragma once

#include "platform/io/format.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace orv::frame::zeilen {

// Leaves the listing at the mask or format line it could not use (already reported);
// carries the status out.
struct Abbruch {
    int status;
};

// Reads mask n; throws Abbruch when rdmsk could not.
void Maske(int n);
// The line buffer, 80 characters.
std::string& Puffer();
void Puffer_leeren();
// Format line n of the mask with the items into the whole line buffer. A line that
// holds no format gives a blank buffer.
void Schreibe(int n, std::initializer_list<io::OutItem> items);
// The same into a field of the buffer (1-based column, width).
void Schreibe_in(int spalte, int breite, int n, std::initializer_list<io::OutItem> items);
// The buffer as a listing line (66 characters).
void Drucke();
// Schreibe and Drucke.
void Zeile(int n, std::initializer_list<io::OutItem> items);
// A control record with one blank.
void Satz(int typ, int subtyp);
// A heading record 30/0 with the first n characters of the text.
void Titel(int n, std::string_view text);
// An empty line.
void Leer();
// The column heading of a table: its text lines between the records 13/0 and 14/0,
// with an empty line after them.
void Spaltenkopf(std::initializer_list<int> zeilen);
// Text line n of the mask read last.
std::string Text(int n);

}  // namespace orv::frame::zeilen
