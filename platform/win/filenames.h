// Windows-form file names ("C:\ORVALIS\W1\D1\ARB1", "..\HOQX.MSK") mapped to host paths.
// Each drive letter maps to a host folder; a name can never leave its drive's folder.
#pragma once

#include <string>

namespace orv::win {

// Result of mapping one Windows-form name.
struct MappedName {
    int status = 0;      // 0 ok, else an I/O status of platform/win/iostat.h (21 drive not ready, ...)
    std::string host;    // host path; for an existing file its actual spelling on disk
    bool null_device = false;  // "NUL"
};

// Maps a name as a program keeps it: with a drive ("C:\..."), rooted on the current
// drive ("\orvalis\..."), or relative to the process's current folder ("..\X.MSK",
// "arb1"). Components match case-insensitively, an exact-case match first; a component
// that does not exist keeps the case it was given (a new file).
MappedName map_name(const std::string& windows_name);

// Drive letters: 'C' -> host folder. Unmapped letters are drives that are not there.
void set_drive(char letter, const std::string& host_folder);
void clear_drives();
std::string drive_folder(char letter);  // empty when unmapped
bool drive_present(char letter);

// The folder of bare ini names ("orvalis.ini").
void set_windows_folder(const std::string& host_folder);
std::string windows_folder();

}  // namespace orv::win
