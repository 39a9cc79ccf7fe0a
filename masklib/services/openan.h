// The shared OPEN routine and the small file-name and text helpers beside it.
//
// Every file of the suite that lives in a path-table folder is opened here: the slot's
// path goes in front of the bare name, the file is opened on its numbered unit and a
// failure shows the open-error message and ends the program through the short
// chaining routine.
#pragma once

#include "masklib/services/chain.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orv::mask {

// Open codes.
enum OpenStatus { kNew = 1, kOld = 2, kUnknown = 3, kDelete = 4, kExists = 5 };
enum OpenForm { kFormatted = 1, kUnformatted = 2 };
enum OpenAccess { kDirect = 1, kSequential = 2, kAppend = 3 };

// A full name (slot path and name, trailing blanks dropped, in its Windows form) may
// hold at most this many characters; a longer one is never cut but refused.
inline constexpr int kMaxFullName = 70;

// Opens (status 1-3), deletes by wildcard (4) or asks for existence (5) the file
// `name` (its first n characters) in path slot `slot` on `unit`.
// istat: -1 on entry asks for the quiet case. On return: 0 after an open, 1/0 after
// an existence query, 1 after the quiet case of a missing "OLD" file (a drive that is
// not there included), 6414 after the quiet case of the last-position file. A path
// slot outside 0-10 is a wrong call. A failure that is not quiet does not return
// (the program ends) unless the end routine was replaced.
void Openan(int unit, int& istat, int n, std::string_view name, int status, int form,
            int access, int recl, int slot, int spare = 0);

// Close the unit: istat := 0 when its file reached the disk, else the I/O status of the
// failed write, which the open-error message has then shown with the file's name.
void Closan(int unit, int& istat);
void Closun(int unit, int& istat);

// Data-file name of a position: "dat" + 4-digit number + "." + 3-digit code + 3 blanks
// (14 characters). A number outside 0-9999 or a code outside 0-999 stops the program.
void Posnsr(int number, int code, std::string& name);

// target(q..r) := source(s..t), blanks once the source range is used up (1-based,
// inclusive; a target shorter than r is lengthened with blanks).
void Substr(std::string& target, int q, int r, std::string_view source, int s, int t);

// Position (1-based) of the first character among the first n that is below the blank
// or above code 253; 0 when there is none.
int Fstctl(std::string_view text, int n);

// 1 when the first `length` characters of text match the pattern, else 0: at most 20
// characters each, trailing blanks do not count, case-sensitive, "*" takes the first
// place its run fits.
int wildcard(int length, std::string_view text, std::string_view pattern);

// Writes the first n characters of text as one "(80A1)" line to the current listing unit.
void Fnwz7(int n, std::string_view text);
// The current listing unit (set by the listing routines).
int current_listing_unit();
void set_current_listing_unit(int unit);

// A failed open shows the message and ends the program through Chaiet ("ENDE ") of
// chain.h (replaceable there for tests with set_chain_end_hook).

// A wrong call of a library routine: the message (through the general library's
// message sink) and the end of the program with code 1 through end_program
// (replaceable for tests).
using WrongCallHook = std::function<void(std::string_view message)>;
void set_wrong_call_hook(WrongCallHook hook);  // empty restores the default
void wrong_call(std::string_view message);

}  // namespace orv::mask
