// The footing calculation program Sokl2: its main program, the run control Fundr with
// its state, the calculation record in ARB1 (word form) and the load takeover that
// writes it.
//
// The calculation parts (consistency check, centric and one-axis footing, two-axis
// footing, punching) sit behind one replaceable hook each, so that tests can put their
// own in.
//
// Program thread only.
#pragma once

#include "masklib/services/areas.h"
#include "platform/base/array1.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::footing {

// Units of the calculation program.
inline constexpr int kWorkUnit = 10;      // arbi, ARB1, FU1 in turn
inline constexpr int kProtocolUnit = 29;  // ARB3
inline constexpr int kResultUnit = 8;     // ARB10
inline constexpr int kWorkSlot = 4;
inline constexpr int kStoreWords = 800;
inline constexpr int kFu1Words = 140;  // the position record and four load-case records
inline constexpr int kFu2Words = 40;

// Header constants of the calculation record.
inline constexpr float kAnzz = 120.0f;
inline constexpr float kAnzst = 1.0f;
inline constexpr float kVersio = 2.32f;

// The run-control state that Fundr owns for the whole run and hands to the parts.
struct RunControl {
    float ANZZ = 0.0f, ANZST = 0.0f, VERSIO = 0.0f;
    Array1<float, 120> BV{};
    std::array<char, 16> name{};
    Array1<float, 8> BEWZRI{}, BEWYRI{}, BERZRI{}, BERYRI{};
    Array1<float, 8> BEWZRV{}, BEWYRV{}, BERZRV{}, BERYRV{};
    float SCHUBB = 0.0f;
    Array2<float, 7, 2> KOE{};     // column 1 parallel Y, 2 parallel Z
    Array2<float, 4, 100> ERGV{};  // general results, stored column by column
    int SW1 = 1, SW2 = 1, SW3 = 1, SW4 = 1;
    float footing_weight = 0.0f, socket_weight = 0.0f;
    Array1<float, 4> total_loads{};
    mask::Chars<5> Teilcode;
    int NEUABM = 0;
};
RunControl& run_control();

// The calculation parts: protocol unit and the run-control state.
using CalcPart = std::function<void(int protocol_unit, RunControl& s)>;
// The consistency check of the load-transfer chain: the program file name (31
// characters) and the mode; it returns when the chain is in order, else it ends the
// program itself.
using ConsistencyCheck = std::function<void(std::string_view program, int mode)>;
struct CalcParts {
    ConsistencyCheck Projtest{};
    CalcPart Sokl21{};  // centric and one-axis footing
    CalcPart Sokl27{};  // two-axis footing
    CalcPart Sokl31{};  // two-axis punching
};
// Members left empty keep (or restore) the defaults.
void set_calc_parts(CalcParts parts);

// The main program; the arguments after the program's name. Ends through the chaining
// routine (or an early end).
int Sokl2(const std::vector<std::string>& arguments);

void Revwri(mask::Chars<5>& text);

// The run control: reads the calculation record, runs the parts, writes ARB10 and, when
// NEUABM comes back 1, the calculation record back into ARB1.
void Fundr(int& status, int protocol_unit, int& NEUABM);

// The calculation record on a unit where ARB1 is open as a word file.
void Fundl(int unit, int& status, float& ANZZ, float& ANZST, Array1<float, 120>& BV, std::array<char, 16>& name,
           float& VERSIO);
void Funds(int unit, int& status, float ANZZ, float ANZST, const Array1<float, 120>& BV, std::string_view name,
           float VERSIO);
// ARB1 back into its sequential form from the calculation record; false when it did
// not reach the disk (reported).
bool Sch_aend();

// The load takeover into BV and the calculation record over the beginning of ARB1.
// A load case without vertical load, or with a load the transfer cannot deliver, ends
// the program early (nothing written into ARB1).
void Sch_arb1(int& status);

// The 80-character text field of the position data whose first 16 characters the
// calculation record carries; the calculation program never fills it (zero bytes).
std::array<char, 80>& record_text();

// The message of a copy between the position's data file of `code` and its work file
// that failed (mode 1 data file to work file, 2 back): both files and the status.
std::string copy_failed_text(int code, int mode, int status);

// A remark box ("Bemerkung", warning icon) before an early end; replaceable (tests).
using RemarkBox = std::function<void(std::string_view text)>;
void set_remark_box(RemarkBox box);
void remark(std::string_view text);

}  // namespace orv::footing
