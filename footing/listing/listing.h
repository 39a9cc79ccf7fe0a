// The footing listing program Sokl3: its main program, which writes the input and
// result listings of the position into its listing file, adds the results to the
// reinforcement interface file and hands over; the result listing Funda with its
// result check Dobre, and the rounding and column tests all result pages share.
//
// Program thread only.
#pragma once

#include "platform/base/array1.h"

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
