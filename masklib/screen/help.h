// The F1 help of the fields and the small text windows: the help texts of the
// program's help files (index "<base>.num", texts "<base>.hlp", base name from
// helpname.h) shown in the help dialog of the resource library or directly on the text
// screen, the request routines of the mask code, the title box and the sign functions.
//
// Help index: direct records of 28 characters, no line separators: "(2I4)" first and
// last line, 12 characters picture file name, "(4I2)" window column, row, width, height.
// Help texts: direct records of 78 characters, record n is line n.
//
// Program thread only. Texts are OEM bytes.
#pragma once

#include "platform/ui/dialogs.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orv::mask {

inline constexpr int kHelpIndexRecord = 28;
inline constexpr int kHelpTextRecord = 78;

// Dialog templates of the resource library and the ids of their controls.
inline constexpr int DLG_HELP_FIELD = 109;  // F1 in a field
inline constexpr int DLG_HELP_TEXT = 116;   // help on request of the mask code
inline constexpr int IDC_HELP_OK = 1008;
inline constexpr int IDC_HELP_VIEW = 1009;  // the canvas the text lines and picture are drawn on

// The lines the help dialog shows: 24 slots of 80 characters and a terminating NUL.
inline constexpr int kViewSlots = 24;
inline constexpr int kViewSlotChars = 81;
using ViewBuffer = std::array<std::array<char, kViewSlotChars>, kViewSlots>;
ViewBuffer& view_buffer();

// What ShowTextDialog stores for the dialog's procedure. Windows in text cells,
// columns and rows 0-based.
struct HelpDialogParams {
    int text_column = 0, text_row = 0, text_width = 0, text_height = 0;
    int picture_column = 0, picture_row = 0, picture_width = 0, picture_height = 0;
    std::array<char, 13> picture{};  // NUL-terminated; empty: no picture
    int template_id = DLG_HELP_TEXT;
};
HelpDialogParams& help_dialog_params();

// The procedure the help dialog runs with; by default help_dialog_procedure, which
// places the dialog over the text window and draws the view lines (no picture). The
// metafile viewer puts its own in place.
void set_help_dialog_procedure(ui::DlgProc proc);
ui::LResult help_dialog_procedure(ui::Hwnd dialog, std::uint32_t message, ui::WParam, ui::LParam);

// Registers templates 109 and 116 with the resource-library stand-in (ShowTextDialog
// does so before each showing; repeated calls do no harm).
void register_help_templates();

// The routine behind the Lmhelp hook of later.h (its default): n < 0 dialog 109,
// n = 0 dialog 116, n = 1 on the text screen with the picture in the viewer. Uses the
// help numbers of mpull (help[1] text, help[2] picture); nothing when both are 0.
// Never ends the program: a missing file or record is shown as a message.
void show_field_help(int n);

// Slot (0-23) := 80 blanks, then the text up to its first NUL (at most 80 characters).
void SetViewLine(std::string_view text, int slot);
// Stores the windows (1-based columns and rows made 0-based) and the name, and runs
// the dialog 109 (mode 1) or 116 (any other mode) owned by the main window.
void ShowTextDialog(int text_column, int text_row, int text_width, int text_height, int picture_column,
                    int picture_row, int picture_width, int picture_height, std::string_view picture, int mode);

// Help text n on request: one beep, dialog 116, the text number cleared again.
void Hlpnum(int n);
// As Hlpnum with picture number m (which stays set until the field ends).
void Hlpbld(int n, int m);
// Help text n on the text screen with a 50-character text at (column, row) over
// length cells; waits for a key or click, then restores the screen.
void Hlpbox(int n, int column, int row, int length, std::string_view text);

// A pending request 1-3 is taken: result the request, request := 0, mode := 2.
// Otherwise 0 and nothing changes.
int Ipend(std::int32_t& request, std::int32_t& mode);

// Title box: the text centred in width cells in colour slot 6; nothing when the width
// is below the length, above 80 or below 3.
void Lmtext(int row, int column, int width, int length, std::string_view text);
// Filled box of width cells in slot 8 with the text in colour slot `slot` and 3-D
// edges in slots 9 and 10.
void Lmtxfr(int slot, int row, int column, int width, std::string_view text);

// 1 or -1 by the sign of x when |x| >= 1E-5 (Isgnr) or 1E-6 (Isgnd), else 0.
int Isgnr(float x);
int Isgnd(double x);

}  // namespace orv::mask
