// The general library's program starters on this host: the next program of a chain,
// the text editor, the product manager and the batch program are programs beside the
// running executable, found by name and started detached.
//
// A name is looked up case-insensitively in the program folder, a final ".EXE" (any
// case) dropped; a name with a path separator or a drive is refused, so no name from a
// chain word or a file can start a program from elsewhere. The program starts without
// a shell, in the work folder (path slot 4; the current folder when the slot is empty)
// with this program's environment, in which the drive map, the Windows folder and the
// user name are set as this program uses them and ORV_SCRIPT is left out (it belongs
// to the program started first). A program that cannot be found or started is
// reported through the general library's message sink and on standard error.
#pragma once

#include <string>
#include <vector>

namespace orv::kernutil {

// Connects Run_Next_Program and Run_Next_Windows_Program to start_program. The other
// starter hooks (listing window, manager front and refresh) keep their defaults.
void install_starters();

// The folder the programs are looked up in: the one set here, else the folder of the
// running executable. An empty folder restores the default.
void set_program_folder(const std::string& host_folder);
std::string program_folder();

// The host path of the program `name` (UTF-8) in the program folder; empty, with the
// reason in `why` (OEM, for the message), when there is none.
std::string find_program(const std::string& name, std::string& why);

// The host path of an outside program named in a configuration file (orvalis.ini):
// beside the programs by find_program's rule, else the configured name itself when it
// is a full Windows name (a drive letter and a path), through the drive map. Never
// looked up on the search path. Empty, with the reason in `why` (OEM), when there is
// none.
std::string find_configured_program(const std::string& configured, std::string& why);

// The environment a started program gets, as NAME=VALUE entries.
std::vector<std::string> child_environment();

struct StartAnswer {
    bool started = false;
    int pid = 0;        // the started process; nobody waits for it but a test
    std::string error;  // OEM text of the message when not started
};

// Starts args[0] (a program name as above) with args[1...] as its arguments, all UTF-8.
// A failure is reported before this returns.
StartAnswer start_program(const std::vector<std::string>& args);

}  // namespace orv::kernutil
