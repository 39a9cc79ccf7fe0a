// The two-axis eccentric footing (Sokl27): the stability pass over the load cases
// (corner pressures, kern and ellipse, soil pressure, second order, the open joint and
// the FU1 records), the call of the main moments, and the design pass (biaxial bending
// from the main moments, the distribution across the footing, socket and impact), with
// the dialogs when a check fails.
//
// Program thread only.
#pragma once

#include "footing/calc/blocks.h"
#include "footing/calc/calc.h"

namespace orv::footing {

void Sokl27(int protocol_unit, RunControl& s);

// The working values Sokl27 keeps from call to call of one run (the dialog state among
// them) back to their start (a new run; tests).
void reset_sokl27();

// The design values of FDATA3 for the concrete class and steel code of BV: R (bending),
// B3, B4 (punching limits, MN/m2), S (steel stress, kN/cm2), B2 (punching factor).
struct Fdata3 {
    float R = 0, B3 = 0, B4 = 0, S = 0, B2 = 0;
};
inline constexpr int kFdata3Unit = 9;
inline constexpr int kFdata3Lines = 23;
// Reads FDATA3 from path slot 3 on its unit and closes it. false, after stop_run with the
// file's name and the line, when a line the codes need is missing or holds no number.
bool read_fdata3(const Rechenwerte& BV, Fdata3& out);

// Biaxial bending: the reinforcement JV(1), JV(2) of the two side directions from the
// main moments per metre HV(6), HV(7) (either may be exchanged), the widths HV(3),
// HV(4), the reduced moments E1, E2 and the slope E3 of the main axes; K1 = 1.0 once a
// reduced moment exceeds 0.193.
void Fun270(Array1<float, 10>& HV, Array1<float, 4>& JV, float E1, float E2, float E3, float& K1, float PI,
            float G, float H, float S);

// Where the line through the origin in direction phi leaves the outline (W, L), (Q, L),
// (Q, P), (W, P): HV(1), HV(2) and the number of crossings found (at most 2; a crossing
// at the corner already found counts once).
int outline_crossings(float phi, float P, float L, float W, float Q, float& h1, float& h2);

// The distribution of one direction's total M over eight strips: widths w, densities d,
// the layout code and the central width c1 + c2. zone: the column zone and edge
// strips; else the eighths. K the column-zone width, F1 the column dimension.
struct Distribution {
    Array1<float, 8> w{}, d{};
    float code = 0, central = 0;
};
// Whether direction Z (else Y) takes the column zone: its column offset above 0.01,
// or, for a column within 0.01 of the centre in both directions, the open joint of the
// load cases with the largest main moments (W7 for Z, W8 for Y).
bool column_zone(bool Z, float D1, float D2, float W7, float W8);
Distribution distribute(bool zone, float O, float P, float M, float K, float F1, float E, float G, float H,
                        int protocol_unit);

}  // namespace orv::footing
