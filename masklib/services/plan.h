// The plan file PLANN of the current plan (path slot 2): one row of 400 characters per
// position, row n for position number n. The library holds it in memory as the plan
// table, reads and writes plan entries there or in the file, searches it by name, and
// writes it back when the holder that writes lets go. Beside it, LPOSN remembers the
// position last worked on.
//
// Plan entry (columns):
//   1-20    file flags             21-95   15 header integers "(15I5)"; after a save
//           columns 81-85 hold the saving program's version in place of integer 13
//   96-145  text A (lock text)     146-195 text B (creator, "undefined")
//   196-220 creation date          221-245 modification date (valid: "/" in 3 and 6)
//   246-295 position text 1        296-345 position text 2
//   346-361 position name          362-366 program code      367-400 a text of 34
// A row whose name and program code are blank is free.
//
// Every write of PLANN happens under the lock file "plann.lck" in the plan folder,
// on the file as it is on disk then: a release of the writing holder reads PLANN again
// and puts in only the rows it changed, so that programs saving into one plan at once
// keep each other's rows. Bytes after the last whole row stay as they are.
#pragma once

#include "masklib/services/areas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orv::mask {

inline constexpr int kPageRows = 20;
inline constexpr std::string_view kFreeName = "xxxxxxxxxxxxxxxx";

// Set-up by the start-up: name path 2 + "plann", size and row count from the directory
// entry, nothing loaded, no holder.
void plan_setup();

// Takes the table for holder 1 (writer) or 2 (reader), loading the file first when it
// is not loaded (a missing plan file ends the program through the open routine).
// 0 after loading, -1 when it was loaded already, else the status of the load.
int plan_load(int holder);

// Lets holder 1 or 2 go; -1 when nothing is loaded. Holder 1 writes the rows it changed
// into the file (unless write_back is false: its changes are then dropped) and, after a
// written row, has the product manager refresh. The memory is freed once neither
// holder holds it. A failed write is reported; the table then stays loaded with its
// changes, and the status is returned.
int plan_release(int holder, bool write_back = true);

// The reload after a project change: nothing loaded: only the path table is read again;
// else the table is written back (when holder 1 held it), freed, the path table read
// again and the new plan's table loaded; the hold flags stay.
int plan_reload();

// Holds the lock file of the current plan for its scope, so that what is read from the
// file inside it is still so when it is written. A hold inside a hold of this process
// is the same hold. ok() false: the lock could not be taken (error() says why).
class PlanHold {
public:
    PlanHold();
    ~PlanHold();
    PlanHold(const PlanHold&) = delete;
    PlanHold& operator=(const PlanHold&) = delete;
    bool ok() const;
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Inside a hold: the rows of the loaded table that this hold did not change are taken
// anew from the file. 0, or the status of the read (reported).
int plan_refresh();

// The first free row of the loaded table among rows 1 to pages x 20; 0 when none is.
int plan_free_row(int pages);

// Under the plan lock, on row n as it is in the file now: `change` may alter the row
// (400 characters) and answers 0 to have it written, else a refusal, which is
// answered and nothing is written. The loaded table takes the row as written. 0, the
// refusal, or the status of the plan access (reported).
int plan_change_row(int row, const std::function<int(std::string& row)>& change);

// The lock test of text A (columns 96-215 of a plan row): the row may be taken by
// `user` when the text begins with "      .000", a blank or a NUL, or its first 50
// characters are the user's name.
bool text_a_allows(std::string_view row, const Chars<50>& user);

// Loads any plan file by its name (the first n of up to 30 characters, path slot 0)
// into a table of its own, and frees it; rows are read through named_plan_row.
int plan_load_file(int n, std::string_view name);
void plan_free_file();
std::string_view named_plan_row(int row);

// Row n of the loaded table (400 characters); empty when nothing is loaded or n lies
// outside the file's rows.
std::string_view plan_row(int row);
// Puts text into row n from column `column` on (the row keeps its length), for the
// release to write. 0, or 1 when nothing is loaded or the place lies outside the row
// or the table (reported).
int plan_put(int row, int column, std::string_view text);

// Writes the plan entry of position n. Real 1 above 0.5: texts A, B and the two dates
// come from the window state, else they are those of the entry as it stands. Held for
// writing: the row of the table (position texts 1 and 2 blanked there and in the
// arguments; integer 13 = 410 puts the version in columns 81-85). Not held: the row of
// the file, under the plan lock, with the version always in columns 81-85; the unit is
// then connected to "tttt". A row outside the file is reported and nothing is written.
// 0 or the status.
int Plwr(int n, int unit, const Chars<20>& flags, const Array1<std::int16_t, 15>& header,
         const Array1<float, 15>& reals, Chars<50>& text1, Chars<50>& text2,
         const Chars<34>& text34, const Chars<16>& name, const Chars<5>& code);

// Reads the plan entry of position n from the table when it is held for writing, else
// record n of the unit. Integer 13 becomes 4 when column 82 is "." or the caller's
// integer 13 is above 0. Texts A, B and the dates go into the window state; invalid
// dates give text A = NUL and blanks, text B "undefined" and both dates the
// modification date of the position's code-1 data file. The reals become 0. A row
// outside the file is reported and nothing is read. 0 or the status.
int Plrr(int n, int unit, Chars<20>& flags, Array1<std::int16_t, 15>& header,
         Array1<float, 15>& reals, Chars<50>& text1, Chars<50>& text2, Chars<34>& text34,
         Chars<16>& name, Chars<5>& code);

// Page p of the table: names and program codes of rows (p - 1) x 20 + 1 to p x 20; a
// free row gives kFreeName, a row beyond the file's rows a blank name.
void Porr(int page, Array1<Chars<16>, kPageRows>& names, Array1<Chars<5>, kPageRows>& codes);

// Searches rows 1 to pages x 20 (never beyond the file's rows).
//   mode 0: count := free rows.
//   mode 1: count := free rows, row := first free row; a row of this name: result 1,
//           row 0 (a later free row sets the row again); no row and no name: result 3.
//   modes 3, 5: the first row of this name whose program code is one of `modules`:
//           index := the code's place, code := it, row := the row, result 0; else
//           result 2, row 0.
//   mode 4: as 3, and header integer 15 of the row must be "    0".
//   mode 8: as mode 1, but the first row of this name ends the search: result 1, row.
// Other modes leave the outputs as they are.
void Possr(int spare, int pages, int mode, int& count, int& result, int& row, Chars<5>& code,
           const Chars<16>& name, int& index, const Array1<Chars<5>, 5>& modules);

// Position of the first "*" or "?" among the first n characters, 0 when there is none.
void Posz(std::string_view text, int n, int& position);

// Reads LPOSN (path slot 2) on `unit`: a complete read leaves the unit open for the
// caller to close. A missing or unreadable file becomes the entry number 1 with blank
// texts, which Sposn writes.
void Lposn(int unit, int& istat, std::int32_t& number, Chars<16>& name, Chars<50>& text1,
           Chars<50>& text2, Chars<5>& code);
// Writes LPOSN; an open refused with 6414 writes nothing (istat 6414).
void Sposn(int unit, int& istat, std::int32_t number, const Chars<16>& name,
           const Chars<50>& text1, const Chars<50>& text2, const Chars<5>& code);

}  // namespace orv::mask
