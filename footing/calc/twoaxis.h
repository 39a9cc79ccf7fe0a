// Building blocks of the two-axis eccentric footing: the base section with an open
// joint (Fundn, Funul on the polygon-section solver) and the pressure-body integrals
// of the main-moment procedure (SUB5, SUB6, FUSU2..4, FDMT3A, FDMT3U).
//
// Frame of a load case: origin at the column centre; pressure p = Z0 (1 - x/a - y/b).
// Trace lines go to unit 3 (trace file "F") and unit 4 (trace file "FF").
//
// Program thread only.
#pragma once

#include "platform/base/array1.h"

namespace orv::footing {

inline constexpr int kTraceF = 3;
inline constexpr int kTraceFF = 4;

// The rectangle BY x BZ as the solver's section under N (negative), Mz, My; k, alpha, d
// of its strain state. status 0.
void Fundn(float N, float Mz, float My, float BY, float BZ, float& k, float& alpha, float& d,
           int class_index, int steel_index, int& status, int trace);

// Corner pressures P1..P4 (compression positive) at (-BY/2,+BZ/2), (+,+), (+,-), (-,-)
// of the no-tension plane, b the stress at the centre, pc at the column point
// (BY/2 - A1Y, BZ/2 - A1Z), ry, rz the zero line's intercepts seen from the column.
void Funul(float N0K, float M0Z, float M0Y, float BY, float BZ, float A1Y, float A1Z,
           float& alpha, float& b, float& rz, float& ry, float& P1, float& P2, float& P3,
           float& P4, float& pc, int& status, int trace);

// Pressure body over triangle 1 - rectangle 1 - triangle 2 + rectangle 2.
void SUB5(float F1, float F2, float F3, float F4, float F5, float F6, float F7, float F8, float S6,
          float S7, float rb, float ra, float Z0, float& V0);
// Pressure body over rectangle 1 - rectangle 2 - rectangle 3 + rectangle 4.
void SUB6(float F1, float F2, float F3, float F4, float F5, float F6, float F7, float F8, float A,
          float Y, float Z0, float& V2);

void FUSU2(float K9, float& Y2, float M0, float V, float U, Array1<float, 2>& YV, float E3, int IK,
           int KMODE, float SU, float QB, float LU);
void FUSU3(float& Y2, float M0, float V, float U, Array1<float, 2>& YV, float E3, int IK, int KMODE,
           float SU, float QB, float LU);
void FUSU4(float& Y2, float M0, float V, float U, Array1<float, 2>& YV, float E3, int IK, int KMODE,
           float SU, float QB, float LU);

// Share of the cantilever moment left at the column face; 1.0 (no reduction) for a
// share outside (0, 1] and for an unknown load shape.
void FDMT3A(int IK, float& factor, float X, float LK, float QA, float QB);

// Pressures SU and distances LU where the main axes of slope E3 leave the outline.
void FDMT3U(const Array1<float, 4>& sigma, float E3, float P, float L, float W, float Q, float L1,
            float L2, float L3, float L4, float& SU1, float& SU2, float& SU3, float& SU4, float U1,
            float U2, float U3, float U4, float& LU1, float& LU2, float& LU3, float& LU4);

}  // namespace orv::footing
