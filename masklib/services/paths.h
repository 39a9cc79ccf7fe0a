// The path table read from the path file, and the projects: which project and plan
// folder are current, their names, and making another project current.
//
// Path file (the name the main program hands to the start-up, "RECHNEN"): direct,
// unformatted, records of 52 bytes:
//   record 1      a 16-bit integer (read, not used)
//   records 2, 3  7 entries each: a 16-bit integer followed by a 5-character code
//   record 4      not used
//   records 5-14  path k in record k + 4: a 16-bit length followed by 50 characters
// Record 6 (path 2, the plan folder) begins at byte 260.
//
// Projects: project folder drive + ":\ORVALIS\W" + n (n from 1 to 80, written without
// leading zeros), its plan folder the sub-folder "D1\" holding the plan file PLANN;
// "$.NAM" in the project folder names the project in its first line (38 characters);
// "\orvalis\m4k\nampr.txt" on the current drive holds the current plan folder as
// line 1, lines 2 and 3 are kept whenever line 1 is rewritten.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::mask {

inline constexpr int kPathFileRecord = 52;

// Reads the path table from the path file (its first n characters; slot 0) on `unit`
// and, when the plan folder of path 2 holds no PLANN, makes the first project found
// current: first on the drive of path 2, then on every mapped drive from C to Z,
// projects 1 to 80. The find goes into record 6 and line 1 of nampr.txt. Path 6 :=
// "\orvalis\m4k\". No plan file anywhere: "Kein Projekt vorhanden - Programmstop" and
// the program ends. A missing path file leaves the table as it was (istat 1); a
// damaged one is reported and ends the program.
void Pfadx(int unit, int& istat, int n, std::string_view name);

// The same for the older single-project layout: the plan file is PLAN.DAT, found in
// path 2 or as drive + ":\ORVALIS\WW\D1\PLAN.DAT"; a find sets path 2 to its folder and
// path 6 to drive + ":\ORVALIS\m5k\" (the path file is not written).
void PfadxPlanDat(int unit, int& istat, int n, std::string_view name);

// Re-reads the path table after a project change (Pfadx with unit 1 and the path file
// read last, "rechnen" before the first).
void reload_path_table();

// The path file's name as Pfadx read it last ("rechnen" before the first).
std::string path_file_name();

// Path-file record routines. Each opens the path file (its first n characters, "OLD",
// unformatted, direct, 52, slot 0) on `unit` with the status word as given to the open
// routine, and closes it again. A record that cannot be read or written is reported
// and its I/O status left in istat.
//
// Pfwsl: record max(slot + 4, 5) := length and the first 50 characters of path; with
// set 1 the path goes into the path table as well.
void Pfwsl(int slot, int length, std::string_view path, int unit, int& istat, int set, int n,
           std::string_view name);
// Pfwsr: record rec := min(length, 50) and 50 characters of text.
void Pfwsr(int rec, int length, std::string_view text, int unit, int& istat, int n,
           std::string_view name);
// Pfrsr: length := min(stored length, 50); text := the record's 50 characters.
void Pfrsr(int rec, int& length, std::string& text, int unit, int& istat, int n,
           std::string_view name);
// Pfcodt: reads records 1 to 3 into the code table of 14 (code, integer) entries;
// Pfcode gives entry k (1-14).
void Pfcodt(int unit, int& istat, int n, std::string_view name);
void Pfcode(int k, std::string& code, int& value);

// Project routines. Names are 38 characters, blank-padded (c_str() ends them with a
// NUL at position 39); drives are 2 characters ("C:"). Each answers 1, or 0 when a file
// cannot be opened or read.
//
// The current project: the plan folder of record 6 of the path file, its "$.NAM".
int PrjAktuell(std::string& drive, std::string& name, int& number);
// The project of a plan folder path (text up to a NUL, trailing blanks dropped).
int PrjName(std::string_view plan_path, std::string& drive, std::string& name, int& number);
// The name of project n on a drive, in the Windows character set.
int PrjNameNr(char drive, int n, std::string& name);
// Makes project n of the drive current: length and plan path into record 6 of the path
// file (the bytes after the path stay), the path kept as the current plan path, line 1
// of nampr.txt rewritten.
int PrjSetzen(char drive, int n);
// The plan path PrjSetzen made current last, else path 2 as Pfadx read it.
std::string current_plan_path();

// 1 when the drive is ready: only the answer "drive not ready" (21) to the existence
// query of drive + ":\testicek.tst" makes it 0.
int DrvTest(char drive);

// Dialog procedures of the project dialog (template 113) and of the drive and project
// choice (template 114). They are defined with the resource library's templates, which
// the dialog layer shows; the routines above are what they call.
std::intptr_t PrjDlgProc(std::intptr_t dialog, std::uint32_t message, std::uintptr_t wparam,
                         std::intptr_t lparam);
std::intptr_t PlanDlgProc(std::intptr_t dialog, std::uint32_t message, std::uintptr_t wparam,
                          std::intptr_t lparam);

}  // namespace orv::mask
