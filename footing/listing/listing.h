// The footing listing program Sokl3: its main program, which writes the input and
// result listings of the position into its listing file, adds the results to the
// reinforcement interface file and hands over; the result listing Funda with its
// result check Dobre, and the rounding and column tests all result pages share.
//
// Program thread only.
#pragma once

#include "platform/base/array1.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace orv::footing {

// The main program; the arguments after the program's name. Ends through the chaining
// routine, or the early end.
int Sokl3(const std::vector<std::string>& arguments);

// The result listing on the listing unit, which it closes. status: 0 written, else the
// status of the mask or format line that could not be used (reported); the listing
// then stops there.
void Funda(int unit, int& status);

// The general results (item 110 of ARB10), value j of load-case slot k at (k, j).
using Ergebnisse = Array2<float, 4, 100>;
// A fresh copy from ARB10 (unit 8, work folder); a missing item leaves zeros.
Ergebnisse Ergebnisse_lesen();

// The one-load-case listing in two groups per line, and its page of the checks; false
// when the listing ends without the plan page (a warning or a failed design).
bool Fundl1();
void Fundl2();
// The last page: socket stirrups, moment-share maxima, the reinforcement regions and
// the plan.
void Fundav();

// The reinforcement plan around (xc, yc), S page units per metre, of the regions of
// items 112 (regY) and 111 (regZ): mode 1 into the position's next metafile, whose
// 14-character name comes back in name; any other mode on the screen. The region
// arrays are changed.
void Podory(float& xc, float& yc, float& S, int mode, std::array<float, 16>& regY, std::array<float, 16>& regZ,
            std::string& name);
// The dimension chains of the plan (flags: 1 inner group above, 4 outer chain above, 8
// inner group right, 2 outer chain right), the region chains, headings and labels.
void Koty(float xc, float yc, float S, int colour_mode, std::array<float, 16>& regY, std::array<float, 16>& regZ,
          int flags);

// The results part of the reinforcement interface file, between Schcreat's last record
// and its close: 0 written, else the library's status with the step in step.
int Scherg(int& step);

// Values 1..n of result item `item` of ARB10, zeros where the item is missing.
void Posten_lesen(int item, std::span<float> werte);

// The result check: 0 usable, 1/2 an eccentricity over its limit (first and second
// order, one-axis), 3-6 a two-axis resultant outside the kern or the ellipse.
int Dobre();
// What Dobre found for codes 1 and 2: the load case and the two values as stored.
struct DobreBefund {
    int lastfall = 0;
    float vorhanden = 0.0f;
    float zulaessig = 0.0f;
};
const DobreBefund& dobre_befund();
// The check on given results (the load tables and switches from the position areas).
int Dobre(const Ergebnisse& E);

// Roundings of the listed values: two decimals, three decimals, and the two-decimal
// form of the one-load-case page; each symmetric about 0.
float R2(float v);
float R3(float v);
float R2s(float v);

// Active load cases (IFDM1(20..23) = 1) and the width of a table line, 26 + 10 n
// (0 without an active case).
int aktive_lastfaelle();
int zeilenbreite(int aktive);

// Column tests: every slot of value j below 0.001 in magnitude; the same over the
// first-axis (12, 14, 25, 10) and second-axis (11, 13, 24, 9) second-order values.
bool Zerocol(const Ergebnisse& E, int j);
bool Zerofa(const Ergebnisse& E);
bool Zerofb(const Ergebnisse& E);

}  // namespace orv::footing
