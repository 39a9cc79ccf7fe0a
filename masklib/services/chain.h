// Program chaining: a program of the suite ends by handing a chain word to the
// chaining routine, which starts what comes next through the general library (the next
// program, the text editor with the listing, the product manager) and stops the program.
//
// Chain words are 30 characters, blank-padded, tested in this order: "ENDE", "START" or
// a blank first character bring the product manager to the front; "AUSG" is the listing
// step ("AUSGQW" the fixed listing file druck.lst); any word not beginning with "BIBV"
// names the next program; "BIBV" starts the product manager for this program.
//
// Every start gets the 256-character command buffer of the old interface (kept for the
// tests in command_buffer()) and the argument vector built from the same pieces, UTF-8.
// Before anything is started every open unit is written out; when a file cannot be
// written, the open-error message names it, nothing is started and the program ends
// with exit code 1 (the next program would read the files of the run before).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orv::mask {

inline constexpr int kCommandBufferLength = 256;

// The normal end of every main program: the status line shows "LADE PRG", Chai30 runs,
// and the program ends: exit code 0, or 1 when the general library answered that it
// started nothing (it has reported why).
void Chaist(std::string_view chain_word);

// The chain-word dispatch; returns once it has handed the start to the general library
// (or brought the manager to the front). The caller ends the program.
void Chai30(std::string_view chain_word);

// The short form used by the open routine: "ENDE " ends the program at once; any other
// word (its first 5 characters, trimmed) is started as the next program, then the
// program ends. Unit 31 is closed first. The program ends with exit code 1: the open
// routine calls it only when a file could not be opened.
void Chaiet(std::string_view chain_word);

// The project folder for the editor's command line from the project catalogue
// cpr00000.000 in the product folder (the first 11 characters of path 2): the "$NAME:"
// line before the "$PFAD:" line of the current project gives the folder name; the
// result is drive + ":\" + folder name + "\", blank-padded to 40 characters (a longer
// one is kept whole). Without a catalogue or a matching "$PFAD:" line it is the project
// folder of path 2 (path 2 without its last folder).
void Chaipf(std::string& project_path, int& length);

// The command buffer of the last chaining: 256 characters, the command NUL-terminated
// where the chaining routine ended it, blanks after.
const std::string& command_buffer();

// The status-line switch that shows "LADE PRG" (screen-state item 5 set to 2). The
// screen connects its setter; until then nothing is shown.
using ClockSwitchHook = std::function<void(int value)>;
void set_clock_switch_hook(ClockSwitchHook hook);  // empty: nothing

// How the program stops after chaining or on a failure that ends it: every unit is
// closed, then the run ends with the exit code; a file that could not be written at
// the close is shown with the open-error message and makes the exit code at least 1. A test replaces it; the replacement
// returns, and so does the routine that called it.
// An end with a non-zero code first gives back what this program holds of the position:
// the position lock the run-parameter reader took, and (through the hook below) text A
// of the plan entry in an input program; with a lock held it also signals the product
// manager (xferbank::Set_QXMan_Event). An end with code 0 releases nothing: a program
// that chains on may hand its lock to the next one.
using ProgramEndHook = std::function<void(int exit_code)>;
void set_program_end_hook(ProgramEndHook hook);  // empty restores the default
void end_program(int exit_code);

// The position lock this program took, as the run-parameter reader records it (number
// and plan folder at the time of the lock, whatever the position state holds later).
struct HeldLock {
    bool held = false;
    int number = 0;
    std::string plan_folder;  // Windows form, without NUL
};
void record_position_lock(int number, std::string_view plan_folder);
void forget_position_lock();
const HeldLock& held_position_lock();
// Removes the recorded lock (kernutil::UnLockPosition) and forgets it; nothing when none.
void release_position_lock();

// The position layer puts text A of the plan entry back here on an end without a save
// (an input program); empty: nothing to put back.
using UnsavedEndHook = std::function<void()>;
void set_unsaved_end_hook(UnsavedEndHook hook);

// Chaiet as a whole replaced (the open routine's tests catch its chain word here); the
// replacement receives the word and Chaiet does nothing else.
using ChainEndHook = std::function<void(std::string_view chain_word)>;
void set_chain_end_hook(ChainEndHook hook);  // empty restores the real Chaiet

}  // namespace orv::mask
