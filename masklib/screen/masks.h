// Mask files: the screen layout of every mask (texts, coloured boxes, pictures, frame
// lines, pull-down lists and table frames) read from a text file installed with the
// programs, drawn on the text screen, and kept as the parameters and text lines of the
// mask read last (RDMSK) and its pull-down definitions (RDPULL). Beside the reader: the
// picture mask bs_kres, the selection mask Ms0 and the small message box Mask0.
//
// Mask files are OEM text in the current folder (the program's work folder), opened by
// their name without a path prefix; "..\" names the folder above it.
//
// Program thread only.
#pragma once

#include "masklib/services/areas.h"
#include "platform/base/array1.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv::mask {

inline constexpr int kMaskParameters = 15;
inline constexpr int kMaskLines = 24;
inline constexpr int kMaskLineWidth = 80;
inline constexpr int kPullSlots = 10;

// The unit of the mask file and the unit of BCONF when a picture block writes it back.
inline constexpr int kMaskUnit = 31;
inline constexpr int kMaskBconfUnit = 25;

// The mask read last: the parameters p1-p15 and the 24 lines of the block that filled it.
struct RDMSK {
    Array1<std::int32_t, kMaskParameters> p;
    Array1<Chars<kMaskLineWidth>, kMaskLines> line;
    bool operator==(const RDMSK&) const = default;
};
RDMSK& rdmsk_area();

// One pull-down definition of the mask read last.
struct PullSlot {
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::int32_t entries = 0;        // lines loaded (p3, at most 24)
    std::int32_t width = 0;
    std::int32_t type = 0;
    std::int32_t code_position = 0;  // start x 100 + length; 0 no code
    std::int32_t shown = 0;          // shown entries; 0 all
    Array1<Chars<kMaskLineWidth>, kMaskLines> line;
    bool operator==(const PullSlot&) const = default;
};
struct RDPULL {
    Array1<PullSlot, kPullSlots> slot;
    std::int32_t filled = 0;  // slots filled by the mask read last
};
RDPULL& rdpull_area();

// rdmsk's answers beside 0 (read up to its closing "#") and the I/O statuses of the
// file layer (platform/io/iostat.h; IOS_BAD_DATA for a number that cannot be read):
// the mask number is not in the file, or the file ended before the mask's closing "#".
inline constexpr int kMaskNotFound = -2;
// A block whose parameters cannot be taken as they stand (an 11th pull-down block, a
// code position beyond the line, a picture name longer than the line, a table without
// room for its scroll bar, a frame line off the screen or with a colour outside the 19
// slots): reported with the read-error text.
inline constexpr int kMaskBadBlock = 6490;

// Reads mask |number| of the file (12 characters as the programs pass them) and draws
// its blocks; fills RDMSK and RDPULL. A negative number shows coloured boxes as
// message boxes titled "Fehler". A missing file ends the program through the OPEN
// routine. A read error or a missing mask is shown in the error box (the routine waits
// for a key or click) and answered by its status; the blocks drawn so far stay drawn,
// RDMSK and RDPULL keep what was filled so far.
int rdmsk(std::string_view file, int number);

// One block of a mask as its file holds it: lines 1 to p3 are its own, the lines after
// them what earlier blocks of the mask left.
struct MaskFileBlock {
    int kind = 0;
    char flag = ' ';
    Array1<std::int32_t, kMaskParameters> p;  // p3 at most 24
    Array1<Chars<kMaskLineWidth>, kMaskLines> line;
};
// The reader of rdmsk without the drawing: each block of mask |number| goes to `block`
// as it is read. A read error or a missing mask is reported as a message with the
// texts of the error box; the answers of rdmsk.
int read_mask_blocks(std::string_view file, int number, const std::function<void(const MaskFileBlock&)>& block);

// Parameter n (1-15) of RDMSK; 0 outside.
std::int32_t mskpar(int n);
// Line n (1-24) of RDMSK (80 characters); a blank line outside.
void msktxt(std::string& text, int n);
std::string msktxt(int n);

// Reads the mask, loads BCONF, sets its picture window from p6-p9 and writes it back,
// and shows the metafile named by the first p4 characters of line 1.
void bs_kres(std::string_view file, int number);

// The selection mask: pull-down 1 of the mask is the choice, edited as a one-digit
// number at the list's cell. key: the field's result; selection: in and out.
void Ms0(int& key, int& selection, std::string_view file, int number);

// The entry limit of the position store: with the switch at 1, Ms0 disables (and
// clears the codes of) the entries after the larger of the limit and the selection.
struct Ms0Limit {
    std::int32_t active = 0;  // 1: limit set
    std::int32_t limit = 0;
};
Ms0Limit& ms0_limit();

// A titled box of 2 rows and 34 columns at (row, column): the title over a dashed
// line, then the first text (11 characters) and the second (16).
void Mask0(int column, int row, std::string_view second, std::string_view title, std::string_view first);

// The two error texts of rdmsk, 56 characters each.
std::string mask_read_error_text(std::string_view file, int number, int lines, int status);
std::string mask_not_found_text(std::string_view file, int number);

// ---- Viewer ----
// Shows the metafile (its name, trailing blanks and NULs ignored) in the picture window
// of BCONF line 5. Until the viewer connects itself this does nothing; tests put a
// recorder in its place. An empty hook restores the default.
using ShowMetafileHook = std::function<void(std::string_view name)>;
void set_show_metafile_hook(ShowMetafileHook hook);
void ShowMetafile(std::string_view name);

}  // namespace orv::mask
