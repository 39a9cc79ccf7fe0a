// The consistency check of the load-transfer chain before a footing is calculated:
// stale transferred values are refreshed, a source whose input changed is calculated
// first (another product's by its kernel, this family's by handing the run over), and
// a chain that cannot be brought in order ends the run with a warning naming the
// positions.
//
// Position paths are the transfer-data library's Windows-form paths
// ("C:\ORVALIS\W1\D1\dat0012.016"), read up to a NUL.
//
// Program thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv::footing {

// mode 0: checks the chain of the current position (plan folder, position number)
// and returns when it is in order; otherwise the program ends or chains on.
// mode 1: hands the run back to the position whose hand-over started this one.
// true when the run goes on; false once the program has ended or chained on (with the
// program end replaced, as in tests, it then returns).
bool Projtest(std::string_view program, int mode);

// Hands the run over to position a's calculation (b: the other position the check
// named). true when it returns with a's data republished (a position of another
// product): check again; false when the program has ended or chained on.
bool Projrec(std::string_view a, std::string_view b, std::string_view program);

// mode 1 error box (label, code -15, -4 to -1), mode 2 warning (code -4, -10, -12
// with the names put in); names as Get_Position_Name gives them (Windows set).
void Projmsg(int mode, std::string_view label, int code, std::string_view name2, std::string_view name1);

// 0 when both paths name the same position (folder and data-file name, without
// regard to case), -1 otherwise.
std::int16_t Projcmp(std::string_view path1, std::string_view path2);

// The recalculation question; true for Yes.
bool Projask();

// The boxes of the check (UTF-8 text and caption, the box type); answers the button.
// Replaceable (tests); empty restores the window's message box.
using CheckBox = std::function<int(const std::string& text, const std::string& caption, std::uint32_t type)>;
void set_check_box(CheckBox box);

// Rounds of one check at the most; each round settles one source.
inline constexpr int kMaxCheckRounds = 100;

}  // namespace orv::footing
