// The library start-up that every main program calls first with its identity, the
// program-name and control-file routines beside it, and the small text routines that
// the whole library uses.
#pragma once

#include "masklib/services/areas.h"
#include "outside/kernutil.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orv::mask {

// The window and screen services that the start-up calls. Each is replaceable until
// the window set-up connects its own; the defaults do nothing (the window set-up
// answers 0, "no frame window").
struct StartupHooks {
    // iniqwwin: window title (at most 41 characters, Windows character set) and the
    // module code. Answers the resolution class word; -1 when the run went to the
    // general library's input-listing dialog.
    std::function<int(const std::string& title, const Chars<5>& module)> window_setup;
    std::function<void()> text_screen_setup;  // Inimsk (0, 0, 0, 0, 0)
    std::function<void()> status_line;        // Eas
    std::function<void(int mode, int id)> menu_item;  // Menitm: mode 0 greys command id
    std::function<void()> exit_routine;       // Endwin
    std::function<kernutil::WindowHandle()> frame_window;  // the main window, 0 before
};
// Members left empty keep their default.
void set_startup_hooks(StartupHooks hooks);

void run_exit_routine();
// The exit routine, then the end of the program (exit code 0, through the chaining
// routines' end, which a test replaces; then it returns).
void stop_program();
kernutil::WindowHandle frame_window();

// The start-up. Five listing-layout integers (Sokl1: 16, 10, 0, 0, 16; the second is
// the listing unit), the module code, the program list, the title, the path-file name
// (its first name_length characters), the version (blank in a program that runs only
// as a later chain step), the date, the module-code list, the start mode (0 full; 1
// without versv, stapcom, steuern and LPOSN; 2 without steuern and LPOSN) and the title
// flag (above 0: the title comes from pronamew).
void Inialr(int layout1, int layout2, int layout3, int layout4, int layout5, const Chars<5>& module,
            const Array1<Chars<12>, 5>& programs, const Chars<50>& title, int name_length,
            std::string_view path_file, const Chars<5>& version, const Chars<10>& date,
            const Array1<Chars<5>, 5>& modules, int start_mode, int title_flag);

// The reload after a project change, as the start-up offers it: the plan table's
// reload; its result is kept in ORV_POS and returned.
int startup_reload();

// Program code of a module code: the three digits in characters 3-5. False when they
// are not three digits.
bool program_code(const Chars<5>& module, int& code);

// The program name of the module code from pronamew (unit, "OLD", record length 58,
// path slot 4) into characters 1-30 of the title. istat: 0 read, 1 the code is not
// three digits (title unchanged), 2 its record cannot be read (reported; title
// unchanged).
void Pronsl(int unit, int& istat, const Chars<5>& module, Chars<50>& title);
// The same record: the 30-character program name; blank when the file is missing
// (the quiet open) or the record cannot be read. istat as the open left it, or 1/2 as
// above.
void Prbezl(int unit, const Chars<5>& module, Chars<30>& name, int& istat, int spare = 0);

// Reads the five lines of steuern on an open unit: line 1 into v1, 2 into v2, 5 into
// v3, 3 into v4, 4 into v5. A line that is missing or cannot be read is reported and
// leaves its target; answers the I/O status of the first failure (0 when all read).
int Lsteun(int& v1, int& v2, int& v3, int& v4, int& v5, int unit);
// Writes them in the same arrangement, each as "(I1)", "(I2)" or "(I3)" in a 5-column
// line. A value outside 0-999 does not fit: reported, nothing written, status
// IOS_RECORD_OVERFLOW.
int Ssteun(int v1, int v2, int v3, int v4, int v5, int unit);

// Text routines (texts 1-based, n the length looked at).
// Position of the last character among the first n that is neither blank nor NUL, at
// least 1; at result 1 a first character below the blank becomes a blank.
int Ilnblk(int n, std::span<char> text);
int Ilnblk(int n, std::string& text);
template <std::size_t N>
int Ilnblk(int n, Chars<N>& text) { return Ilnblk(n, std::span<char>(text.data(), N)); }
// The same without changing the text.
int trimmed_length(int n, std::string_view text);
// Position of the last "." among the first n, 1 when there is none.
int last_point(int n, std::string_view text);
// Number of characters before the first one below the blank, n when there is none.
int control_length(int n, std::string_view text);
// 1 when a and b differ by less than 0.0001.
int near_equal(float a, float b);
// Position of the first occurrence of c among the first n, 0 when there is none.
int char_index(int n, std::string_view text, char c);

// The default of "Fuss1" of orvalsqx.ini.
inline constexpr std::string_view kDefaultFooter1 = "Erstellt mit ORVALIS";

// A footer line: the first n characters of value centred in a blanked 80-character
// line, from column max(1, (76 - n) / 2 + 1).
Chars<80> centred_footer(std::string_view value, int n);

}  // namespace orv::mask
