// A position's data files and its save. The data files lie in the plan folder (path
// slot 2) as "dat" + 4-digit position number + "." + 3-digit file code; while a program
// works on the position it uses the work files "arb" + code (arb1, arb16, arb100) in its
// current folder, which is the work folder of slot 4. File codes: 0 the description
// (25 lines of 66 characters), 1 the input record, 2 and 3 further files of the run
// parameters, 15 never removed by a save, 16 load bindings, 17 transfer data, 19 the
// reinforcement interface file, 100 to 999 listings.
//
// The save copies back the work files the program declared, removes the data files
// that no longer belong to the position and all its listings, and writes its plan
// entry. It stops at the first copy that fails: nothing is removed then and the plan
// entry stays as it was; files copied before keep their new contents, each written
// whole.
#pragma once

#include "masklib/services/areas.h"
#include "platform/ui/dialogs.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::mask {

// Datu's answer for a read-only data file that was not copied.
inline constexpr int kReadOnlyRefused = 100;

// Pabspr's answers beside 0 (saved) and the statuses of the file layer (a failed copy,
// a plan file that cannot be loaded or written).
inline constexpr int kSaveNotAllowed = 1;  // run-parameter word 27: the position may not be saved
inline constexpr int kSaveLocked = 2;      // the plan entry names another user
inline constexpr int kSaveRowTaken = 3;    // the plan row is no longer this position's (reported)

inline constexpr int kDescriptionLines = 25;
inline constexpr int kDescriptionWidth = 66;
using Description = Array1<Chars<kDescriptionWidth>, kDescriptionLines>;

// What the main program tells the save about its files, and the save's last answer.
struct PositionFiles {
    int count = 0;           // codes of the work files the program owns (at most 20 count)
    Array1<int, 20> codes;
    int no_input_record = 0; // 1: the program keeps no input record (arb1 is not saved)
    int save_status = 0;     // the status of the last Pabspr
};
PositionFiles& position_files();
void reset_position_files();

// The work-file name of a code: "arb" + the code without leading zeros. Empty for a
// code outside 0-999.
std::string work_file_name(int code);

// Copies between data file and work file through the general library's copy: mode 1
// the data file to the work file, mode 2 the work file to the data file. status: the
// copy's answer (0 copied), or kReadOnlyRefused when a read-only data file was not
// copied in mode 1. In a called step a read-only data file instead shows mask 401 of
// "..\hoqx.msk" as a message and ends the program.
void Datu(int number, int code, int mode, int& status);

// In a called step the position name on the status line first; then the data file of
// code 1 into arb1.
void Ldatena(int& status);
// arb1 into the data file of code 1.
void Sdatena(int& status);

// Removes a work file of the work folder (nothing when there is none).
void delete_work_file(int code);

// The position p's work files from its data files, as the position masks prepare a
// position: arb1 through Ldatena, then each code of the program's code list (Datu mode
// 1), setting the file flag of each listed code 1-20. Every work file is removed
// before its copy, so that a copy that fails never leaves the previous position's file
// for the program. Answers Ldatena's status; after a failure nothing more is copied.
int load_work_files(COMPOS& p);

// Saves the current position (COMPOS): the declared work files, the description and
// (unless switched off) the input record as data files, the listings removed, the plan
// entry written and the plan table written back. status: 0, kSaveNotAllowed,
// kSaveLocked, or the status of the copy, write or plan access that failed (shown to
// the user, naming the file). The status is also kept in position_files().save_status.
void Pabspr(int& status);

// The position description. Each routine opens its file on `unit` ("UNKNOWN",
// formatted, sequential) and closes it; status 0 or the status of the open or of the
// record that failed (reported). Reading gives 25 lines: lines after the end of the
// file are blank, a line beginning with the end-of-file mark (character 26) is blank.
//
// From a data file of the plan folder (its 14-character name); NUL characters in a line
// become blanks.
void read_description(int unit, const Chars<14>& name, Description& lines, int& status);
// From the work file arb0 of the work folder.
void read_description_work(int unit, Description& lines, int& status);
void write_description(int unit, const Chars<14>& name, const Description& lines, int& status);
void write_description_work(int unit, const Description& lines, int& status);

// The description editor (the description mask): edits the lines in place and leaves
// its last field result in the key-code word of COMMAL.
void edit_description(Description& lines);

// The temporary-save dialog (template 112 of the resource library) on the main window:
// 1 when it ends with a non-zero value (save), else 0.
int TmpSaveDlg();
// The resource library's template 112, as TmpSaveDlg registers it.
ui::DialogTemplate temporary_save_template();

// 0 or 1 sets the project-change lock that the project dialog reads (1 disables its
// drive-and-project button); other values are ignored.
void TmpSaveFlag(int value);

// A mask as the position routines read it from a mask file: its blocks in order, each
// with its kind, its flag character, 15 parameters and up to 24 lines.
struct MaskBlock {
    int kind = 0;
    char flag = ' ';
    Array1<int, 15> p;
    std::vector<std::string> lines;  // 80 characters each
};
struct MaskText {
    std::vector<MaskBlock> blocks;
    // The block whose values the mask leaves (the one flagged "*", else the last).
    const MaskBlock* main() const;
};

// Services of other parts of the library, each replaceable (tests; the mask routines
// and the description mask once they are connected). Members left empty keep their
// defaults.
struct PositionHooks {
    // The description mask. The default leaves the lines as they are and the key code 1
    // (forward), as if the user had confirmed the text at once.
    std::function<void(Description& lines)> description_editor;
    // Text on the name field of the status line (row 25 from column 27). The default
    // writes it with the screen's text writer.
    std::function<void(std::string_view oem_text)> status_name;
    // A message box with OK on the main window (OEM texts); answers the button.
    std::function<int(const std::string& caption, const std::string& text, bool error)> message_box;
    // Reads mask `number` of a mask file (the name as the programs pass it, opened in the
    // current folder); false after a failure, which it has reported.
    std::function<bool(std::string_view file, int number, MaskText& mask)> read_mask;
};
void set_position_hooks(PositionHooks hooks);
// The hooks in force, for a module that sets only its own member.
PositionHooks& position_hooks();

// The default mask reader: the reader of the mask routines, without drawing.
bool read_mask_text(std::string_view file, int number, MaskText& mask);

// The mask file of the position routines.
inline constexpr std::string_view kPositionMaskFile = "..\\hoqx.msk";

}  // namespace orv::mask
