// Stand-in for the product family's general library "kernutil": user identity, the
// decimal separator, standard messages, table-frame geometry, file copy and dates,
// project write protection, listing page settings, position locks, and the program
// starters and product-manager hooks.
//
// Texts arrive as the programs hold them: OEM bytes, possibly ending with a NUL and
// padded with blanks. Every routine reads a text only up to its first NUL. File and
// folder names are Windows-form names ("C:\ORVALIS\W1\D1\PLANN") and are mapped to
// host paths through orv::win::map_name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::kernutil {

// A window of the windowing layer as the library receives it (frame window, dialog);
// the same type as the window layer's handles.
using WindowHandle = std::intptr_t;

// ---------------------------------------------------------------------------------
// User identity and decimal separator

// The user's name, exactly 50 characters, blank-padded, OEM. Taken, in this order,
// from set_user_name_for_tests (OEM), the environment variable ORV_USER (UTF-8), the
// login name of the process's user; "unbekannt" when none of them gives a name.
std::string get_name();
void get_name(char* name50);  // writes 50 characters, no NUL

// Lets a test act as another user within this process; an empty name clears it.
void set_user_name_for_tests(std::string_view name);

// The user's decimal separator ("." unless set otherwise).
char punkt_line();
void punkt_line(char* one);  // writes 1 character
void set_decimal_separator(char separator);

// ---------------------------------------------------------------------------------
// Messages. All four routines go through one replaceable sink; its default writes the
// text as one line to standard error. The windowing helper connects its message box.

enum class MessageKind {
    Error,           // Error_Message
    Notice,          // mesbox
    OpenError,       // Error_Message_Openan
    PositionLocked,  // Message_LockPosition
};

// Receives the kind, the owner window (0 when the caller gives none) and the message
// text (OEM bytes, lines separated by "\r\n"); answers the button pressed (1 = OK).
using MessageSink = std::function<int(MessageKind kind, WindowHandle owner, const std::string& text)>;
void set_message_sink(MessageSink sink);  // an empty sink restores the default

int Error_Message(std::string_view text);
void mesbox(std::string_view text);
// The open-error message: names the file and the I/O status (0 for a missing file).
void Error_Message_Openan(std::string_view file_name, int iostat);
// The notice that the position is held by another user.
void Message_LockPosition(WindowHandle frame);

// The German text Error_Message_Openan shows (for callers that show it themselves).
std::string open_error_text(std::string_view file_name, int iostat);

// Centres a dialog on its owner. Replaceable; the default leaves the window where it is
// (there is nothing to centre until the windowing layer connects its own).
using CenterHook = std::function<void(WindowHandle dialog)>;
void set_center_window_hook(CenterHook hook);  // empty restores the default
void Center_Window(WindowHandle dialog);

// ---------------------------------------------------------------------------------
// Table-frame geometry: pixel offsets for the frame routine of the cell rectangles
// (offsets added to a cell's top-left pixel plus half a cell; see the table frame of
// the mask library). Classes 0-4 as the window set-up knows them; any other class gets
// the offsets of class 1.
//
// TAB_N1: outer frame (x, y of the first corner; x, y of the second), so that the
//         frame lies on the cell edges of the framed region.
// TAB_N2: x offsets (left, right) of the separator line under the header lines.
// TAB_N3, TAB_N4: x, y, x, y of the lines below a leading part and above a trailing
//         part; y 0 puts the line through the middle of its row.
void TAB_N1(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2, int resolution_class);
void TAB_N2(std::int32_t& x1, std::int32_t& x2, int resolution_class);
void TAB_N3(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2, int resolution_class);
void TAB_N4(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2, int resolution_class);

// ---------------------------------------------------------------------------------
// Files

// Copies source to target, as the Windows copy does: the target takes the source's
// permission bits and modification time. status 0 = copied; otherwise an I/O status
// of platform/io/iostat.h: IOS_NOT_FOUND (no source), IOS_ACCESS_DENIED (a read-only
// target: owner write bit off, whoever runs the program), IOS_DRIVE_NOT_READY or
// IOS_BAD_NAME (a name that cannot be mapped), IOS_SYSTEM (any other failure). The
// target is written whole: a new file beside it, then renamed over it; a failed copy
// leaves an existing target as it was.
void copyf(std::string_view source, std::string_view target, int& status);

// The calculation kernel of another product of the family for one position:
// "PROGRAM /n /c C:|project|position". The command line (up to its NUL, OEM) is split
// at blanks into the program and its arguments; from the third argument on the rest of
// the line stays one argument, so a position name keeps its blanks. The program is
// found and started as start_program does (outside/starter.h: beside the programs, no
// shell), and this waits for it to end. Answers its exit code; -1 when it could not be
// started (reported) or the line names no program.
int Run_Zentrixa_Rechenkern(std::string_view command_line);
// The program and arguments Run_Zentrixa_Rechenkern starts (UTF-8).
std::vector<std::string> kernel_arguments(std::string_view command_line);

// The file's modification time as 25 characters "dd/mm/yyyy hh:mm:ss" in local time
// followed by 6 blanks (characters 3 and 6 are "/"). 25 blanks and false when the file
// cannot be found.
bool modify_date(std::string_view file_name, char* date25);
std::string modify_date(std::string_view file_name);

// Non-zero when the project is write-protected. The path names a file in the plan
// folder ("...\plann" or "...\plann1"); only its folder counts: the project is
// write-protected when the folder's PLANN, or the folder itself, is read-only by its
// mode bits (owner write bit off; root is held to it as well). A folder that does not
// exist counts as write-protected (with a message).
int Is_Projekt_Schreibgeschuzt(std::string_view plan_file_path);

// Listing page settings: mode 1 reads, mode 0 writes (continuous numbering 0 or 1, next
// page number). Kept in the file "orvpage.dat" of the Windows folder (the folder of
// orvalis.ini; the current folder when none is set): one line "<continuous> <next>".
// A missing file reads as 0 and 1; a damaged one is reported and reads as 0 and 1.
void RW_Page_dbs(int mode, int& continuous, int& next_page);
std::string page_settings_file();

// ---------------------------------------------------------------------------------
// Position locks: one file "posNNNN.lck" per position in the plan folder, naming the
// user, the host and the process. Only another user's lock holds a position; a lock
// whose process on this host is gone is stale and is taken over.

enum class TakeResult {
    Taken,   // the caller's user holds the position now
    Held,    // another user holds it
    Failed,  // the lock could not be read or written (see the error text)
};

struct LockHolder {
    std::string user;
    std::string host;
    long pid = 0;
    std::uint64_t start = 0;  // start time of the process as the host counts it, 0 unknown
};

struct TakeAnswer {
    TakeResult result = TakeResult::Failed;
    LockHolder holder;  // Held: who holds it
    std::string error;  // Failed: what went wrong
};

// Atomic test-and-take for user (trimmed; blank means get_name()).
TakeAnswer TakePosition(int position, std::string_view user, std::string_view plan_folder);

// flag := 1 when another user holds the position, else 0.
void IsPositionLocked(int position, int& flag, std::string_view plan_folder);
// Takes the position for user; a position held by another user, or a lock that cannot
// be written, is reported through Error_Message and left as it is.
void LockPosition(int position, std::string_view user, std::string_view plan_folder);
// Removes the position's lock when it names the caller's user (get_name()).
void UnLockPosition(int position, std::string_view plan_folder);

// The lock file's name for a position ("pos0017.lck"); empty outside 0..9999.
std::string lock_file_name(int position);

// ---------------------------------------------------------------------------------
// Program starters and product-manager hooks. Each is replaceable; the default records
// the request (and writes a line to standard error) and answers 0: started nothing,
// listing not shown. outside/starter.h connects the real program starters.
//
// A Windows program gets, beside its command line (the caller's buffer as the old
// interface took it), the argument vector built from the same pieces, UTF-8, the
// program name first: a starter uses the vector and never splits the line again.

enum class Request {
    RunNextProgram,
    RunNextWindowsProgram,
    RunMdiWindow,
    SetForegroundManager,
    RefreshManager,
    InputListingDialog,
};

struct RecordedRequest {
    Request kind;
    std::string text;      // program name, command line, listing file or module number
    std::string position;  // InputListingDialog: the 17-character position name
    WindowHandle window = 0;
    std::vector<std::string> args;  // RunNextWindowsProgram: the argument vector
};

struct StarterHooks {
    std::function<int(const std::string& program)> run_next_program;
    std::function<int(const std::string& command_line, const std::vector<std::string>& args)>
        run_next_windows_program;
    std::function<int(const std::string& listing_file)> run_mdi_window;
    std::function<void()> set_foreground_manager;
    std::function<void()> refresh_manager;
    std::function<void(const std::string& module, WindowHandle frame, const std::string& position)>
        input_listing_dialog;
};
// Members left empty keep the recording default.
void set_starter_hooks(StarterHooks hooks);

std::vector<RecordedRequest> recorded_requests();
void clear_recorded_requests();

int Run_Next_Program(std::string_view program);               // up to 30 characters
int Run_Next_Windows_Program(std::string_view command_line,  // up to 256 characters
                             const std::vector<std::string>& args = {});
int Run_MDI_Window(std::string_view listing_file);            // up to 128; non-zero: shown
void SetForeground_OrvalisQXManager();
void Aktualisieren_OrvalisQXManager();
void Create_Listen_der_Eingabe_Dialog(std::string_view module, WindowHandle frame,
                                      std::string_view position17);

// ---------------------------------------------------------------------------------
// Dialog procedures for the resource library's templates 103 (about) and 112
// (temporary save; a non-zero end value means save). They are defined together with
// the templates and the dialog layer that runs them.

std::intptr_t AboutOrvalisQuickWinDlg(WindowHandle dialog, std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam);
std::intptr_t TemporarySpeichernDlg(WindowHandle dialog, std::uint32_t message, std::uintptr_t wparam,
                                    std::intptr_t lparam);

}  // namespace orv::kernutil
