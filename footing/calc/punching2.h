// Punching of the two-axis footing: Sokl31 finds, per load case, the critical circle
// around the column, the part of its perimeter on the footing and the net soil reaction
// inside the cone base, and keeps the governing punching force; Sokl32 checks it
// against the DIN 1045 limits and decides between no shear reinforcement, shear
// reinforcement, a raise of the longitudinal reinforcement inside the critical
// diameter, and new dimensions (FU1 word 20 = 2.0, part code "FU27 ").
//
// Frame: origin at the column centre, y along BY, z along BZ; the footing lies between
// y = Q and y = W and between z = L and z = P.
//
// Program thread only.
#pragma once

#include "footing/calc/blocks.h"
#include "footing/calc/calc.h"

namespace orv::footing {

// Marks a soil reaction that was not integrated, and a governing force that does not
// govern.
inline constexpr float kNotGoverning = 3.14159f;

struct Outline {
    double W = 0, Q = 0, P = 0, L = 0;
};
// p(y, z) = a + b y + c z
struct LinearPressure {
    double a = 0, b = 0, c = 0;
    double at(double y, double z) const { return a + b * y + c * z; }
};

// Length of the circle of radius r about the origin that lies on the footing, the full
// circle counted as 3.14159 times the diameter.
double perimeter_on_footing(double r, const Outline& o);

// Integral of p over the disc of radius r about the origin, within the outline and,
// when compressed_only, where p >= 0.
double pressure_in_disc(double r, const Outline& o, const LinearPressure& p, bool compressed_only);

// The whole outline is compressed (class 4) and the cone base of radius r holds three
// or four corners, two opposite ones or reaches both edges W and Q (but for two
// corners of one z edge): the reaction is not integrated.
bool cone_base_not_integrated(double r, const Outline& o);

void Sokl31(int protocol_unit, RunControl& s);

void Sokl32(int unit, mask::Chars<5>& Teilcode, float dr, float u, float K, Rechenwerte& BV, Array1<float, 8>& BEWZRI,
            Array1<float, 8>& BEWYRI, Array1<float, 8>& BERZRI, Array1<float, 8>& BERYRI, float& SCHUBB,
            Array2<float, 7, 2>& KOE, int& SW2, Ergebnisse& ERGV);

}  // namespace orv::footing
