// The input listing of the footing position: the position header, the materials, the
// load cases with their detail rows and load transfer, the geometry and soil, and the
// drawing pages, on the current listing unit. Texts and line layouts come from the
// listing mask file "fund_aus.msk". Linked unchanged by the footing listing program.
//
// Program thread only.
#pragma once

#include "platform/io/format.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace orv::footing {

inline constexpr std::string_view kListenmasken = "fund_aus.msk";

// The whole listing from the record in ARB1; the first argument is not used. status:
// 0 written; otherwise nothing more was written: the status of the record reader when
// ARB1 holds no footing record (then nothing at all), of rdmsk when a mask of the
// listing could not be read, or of the internal write of a damaged format line.
void Fundi(int spare, int& status);

// The heading record 30/0 of text line k of mask 50, with the length of its parameter
// k + 4. status: 0, or that of rdmsk.
void Ausmzl(int k, int& status);
// The load part, the geometry and soil part and the drawing pages; status as Fundi's.
void Fundib(int& status);
void Fundif(int& status);
void Fundig(int& status);

// The field of a load-case line whose load case has detail rows: the load-case value v
// plus the transferred values of the detail rows of (load case j, table k), or "*" in
// its last column when one of them is not available.
void Lwsumf(std::span<char> feld, int breite, int j, int k, double v);

// Format line n of the mask read last with the items into an 80-character line; the
// mask's number names it in the message. 0, or the status of the internal write
// (reported: the format line does not fit its values).
int Maskenzeile(int maske, int n, io::OutItems items, std::string& zeile);

// The control records that place a picture of n lines (1-99) from the file name.
void Mw_zeilz(int n, std::string_view name);

// The line helpers of both footing listings, the input listing's and the result
// listing's: one mask of the listing masks is read at a time, so they share the note of
// which it is.
namespace listenzeilen {

// Leaves the listing at the mask or line it could not use; carries the status out.
struct Abbruch {
    int status;
};

// The listing mask read last; 0 when none is, or when another mask may have been read
// since.
int& Gelesen();
// Reads mask n; unless immer, only when it is not the mask read last. A mask that
// cannot be read ends the listing.
void Maske(int n, bool immer = false);
void Satz(int typ, int subtyp);  // a control record of one blank
void Leer();                     // a blank line
// Format line n of the mask read last with the items, into an 80-character line; a
// format line that does not fit its values ends the listing.
std::string Schreibe(int n, std::initializer_list<io::OutItem> items);

}  // namespace listenzeilen

}  // namespace orv::footing
