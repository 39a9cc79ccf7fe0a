// The load-transfer table of the current position: one binding cell per input field
// (load case i, row j, column k), loaded from and saved to the position's bind file
// through the transfer-data library, the value of a cell, its marker in a field text
// and the binding listing.
//
// A cell's kind is 0 (empty), n > 0 (transferred load number n: a support reaction of
// another position) or -n (entered value number n). The two number sequences are
// separate; a number is at most L x R x K.
//
// Program thread only.
#pragma once

#include "outside/xferbank.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orv::mask {

// Values of this size and above mean "not available".
inline constexpr double kNotAvailable = 1.0E300;

// Where the table's messages go (caption, text, both OEM); the default is a message box
// with a warning icon on the main window. Empty restores the default.
using LoadTransferMessage = std::function<void(const std::string& caption, const std::string& text)>;
void set_load_transfer_message(LoadTransferMessage hook);

// The table itself, for the binding routines of the input fields.
bool lw_allocated();
int lw_cases();
int lw_rows();
int lw_columns();
// The cell, or null when the table is not allocated or an index lies outside.
xferbank::BindRecord* lw_record(int i, int j, int k);
std::int16_t* lw_flag(int i, int j, int k);
// The source reference of the cell up to its NUL; empty outside.
std::string lw_reference(int i, int j, int k);
void set_lw_reference(int i, int j, int k, std::string_view reference);

// Fixes the dimensions (nothing when one is 0 or less), clears the field binding area
// and loads the table from "Arb16" (flag 0) or from the position's ".016" data file;
// references that name a position are replaced by its 17-character name.
void Lwinit(int flag, int cases, int rows, int columns);
// Kind of the cell; 0 when an index is 0 or less or the table is not allocated.
int Lwkind(int i, int j, int k);
// Record and reference of cell (i, j, k) to cell (l, m, n).
void Lwcopy(int i, int j, int k, int l, int m, int n);
// Gives a used cell the lowest free number of its sequence.
void Lwnum(int i, int j, int k);
// Empties the cell (kind 0, reference NUL).
void Lwclr(int i, int j, int k);
// Value of the cell: entered value x factor, or factor x the source's reaction
// (kNotAvailable when the source holds no data). An empty cell leaves the value.
// Answers the status of the last library step.
std::int16_t Lwvalue(double& value, int i, int j, int k);
// Message of a failed transfer-data step (nothing for status 0).
void Lwerr(std::string_view step, int status);
// Blanks the first `length` characters of text and, for a used cell, puts its marker
// ("V" or the OEM character 154, then the number) so that it ends at column p.
void Lwmark(std::span<char> text, int length, int p, int i, int j, int k);
// Saves the table into "Arb16" (flag 0) or the position's ".016" data file and
// releases it.
void Lwsave(int flag);
// Releases the table.
void Lwfree();
// Lowest free entered-value and transferred-load numbers; a full sequence keeps its
// output.
void Lwfrei(std::int32_t& entered, std::int32_t& transferred);
// A connected hook of later_hooks() takes the place of Lwfrei and Lwbind.
// With a current position: Loadbind on its ".016" data file. Modes 0 and 3 write only
// after a successful position save; otherwise mode 0 releases and mode 3 keeps.
void Lwbind(int mode);
// Bind-file exchange: 1 load, 0 save and release, 3 save and keep, 2 release.
void Loadbind(int mode, std::string_view file);
// Message of a failed bind-file step: step text and its length, status.
void Lberr(std::string_view step, int length, int status);
// The binding listing of the input listing; count: used cells of the last load case.
void lw_ausg(int& count, int filter);

// The position's bind-file name (plan folder + "datNNNN.016"); empty without a position.
std::string lw_bind_file_name();

}  // namespace orv::mask
