// The windowing run time: the window thread runs the window system's event loop on the
// process's main thread, the program's main routine runs on a second thread. Everything
// the programs draw or show goes through this layer; no Qt type appears in its headers.
//
// Headless runs: with QT_QPA_PLATFORM=offscreen (chosen by itself when no display is
// there) the windows exist without a screen. A script drives the run:
//   ORV_SCRIPT=FILE     the script of this program; removed from the environment at start,
//                       so that programs it starts do not take it
//   ORV_SCRIPTS=FOLDER  the script is FOLDER/NAME.txt, NAME the program name in lower case;
//                       a program without such a file runs on an empty script
//   ORV_SCREEN=FOLDER   where "dump" writes (the current folder when unset)
//   ORV_TIME=dd.mm.yyyy hh:mm:ss   under a script, the time local_time() gives
// Script lines (blank lines and lines starting with # are skipped):
//   key [Shift+|Ctrl+|Alt+]NAME   NAME: Enter Esc Tab Backspace Up Down Left Right PgUp PgDn
//                                 Home End Ins Del Space F1-F12, a single character of the
//                                 German keyboard ("key Alt+1", "key Ctrl+V"), or a keypad
//                                 key with NumLock on: Kp0-Kp9, Kp/, Kp*, Kp-, Kp+, Kp.,
//                                 KpEnter
//   type TEXT                     the characters of TEXT (UTF-8), one character per wait
//   click COLUMN ROW [right]      move, press, release on the middle of a text cell (columns
//                                 1-80, rows 1-25; by the screen's text grid, or by the
//                                 child window's size before it has one), one per wait
//   menu ID                       the menu command, if the menu holds it and it is not grey
//   answer N                      answer to the next message box (its N-th button) or dialog
//                                 (the button with id N); queued in order; an answer line
//                                 right after the event that opens the box is taken too
//   dump NAME                     at the next wait: NAME.txt (the 25 rows of the text shadow,
//                                 80 columns, UTF-8) and NAME.png (the window image)
// Events are handed over only while the program thread waits (wait_for_event), the next
// one only after the last was taken. When the script is used up and the program waits
// once more, one line goes to standard error and the run ends with exit code 3. A message
// box or dialog without an answer takes its default button and says so on standard error
// (also offscreen without a script, where nobody could answer). A script line that cannot
// be read ends the run with exit code 2 before the program starts.
#pragma once

#include <functional>
#include <string>

namespace orv::ui {

struct RunOptions {
    // Lower-case program name for ORV_SCRIPTS; empty: taken from argv[0] without folder
    // and extension.
    std::string program_name;
    // A script file to use instead of the environment's (tests).
    std::string script_path;
};

// The program's main routine, called on the program thread; its result is the exit code.
using ProgramMain = std::function<int(int argc, char** argv)>;

// Sets up the window system, runs main on the program thread and the event loop here,
// and returns the exit code once main has returned or called exit_program. Called on the
// process's main thread, once at a time.
int run(int argc, char** argv, ProgramMain main, const RunOptions& options = {});

// Ends the program with the exit code: unwinds the program thread (destructors run) and
// closes the windows. Program thread only; code on the program thread must not swallow
// the unwinding (no catch (...) without a rethrow).
[[noreturn]] void exit_program(int code);

// True on the window thread (the thread that runs the event loop).
bool on_window_thread();

// True while a script drives the run.
bool scripted();

struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
// The time of day for what the screen shows: under a script with ORV_TIME set, that
// fixed time. Anything that waits by the clock must use a steady clock instead, since
// this one may stand still.
LocalTime local_time();
// True when local_time() stands still (a fixed time under a script).
bool local_time_fixed();

}  // namespace orv::ui
