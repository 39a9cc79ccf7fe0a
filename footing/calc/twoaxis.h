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
// sigma is the corner-pressure array OV of the two-axis footing (six places per load
// case); L1..L4 are indices into it.
using CornerPressures = Array1<float, 24>;
void FDMT3U(const CornerPressures& sigma, float E3, float P, float L, float W, float Q, float L1,
            float L2, float L3, float L4, float& SU1, float& SU2, float& SU3, float& SU4, float U1,
            float U2, float U3, float U4, float& LU1, float& LU2, float& LU3, float& LU4);

// ---- Open base joint of one load case ----------------------------------------------
// The working values the open-joint steps share with the stability pass (static there).
struct OpenJoint {
    CornerPressures OV{};
    float E3 = 0, P0 = 0, B = 0, B0 = 0, D1 = 0, D2 = 0, W0 = 0;
    int K0 = 0, IKERN = 0;
    float P = 0, L = 0, W = 0, Q = 0;
    float E = 0, Y9 = 0, T1 = 0, Z0 = 0, A = 0, Y = 0;
    float U1 = 0, U2 = 0, U3 = 0, U4 = 0, U5 = 0, U6 = 0, U7 = 0, U8 = 0, E4 = 0, E5 = 0;
    float T = 0, T0 = 0, L5 = 0, M = 0, K2 = 0, X1 = 0, X2 = 0, S6 = 0, S7 = 0, Q1 = 0, K3 = 4;
    bool last_on_bz_edge = false;  // the last distance lies on edge 2-3 or 4-1
    int least = 4;                 // corner of the last least-corner step
    float L1 = 0, L2 = 0, L3 = 0, L4 = 0;
    Array2<float, 4, 4> SU{}, LU{};
};
// Edges and the pressures at (0, P), (W, 0), (Q, 0), (0, 0); U1..U4; A, Y (1e10 for
// no crossing).
void open_joint_column_point(OpenJoint& o, int J);
// T, T0 (later corner wins ties), L5, K2, M. false when nothing is to be listed
// (K0 = 0 or IKERN = 1).
bool open_joint_least_corner(OpenJoint& o, int J);
// Listing of the zero line's distances from the corners, K3 and the ERGV slots (19..23,
// or 26..30 in the second-order pass W0 = 3).
void open_joint_describe(OpenJoint& o, int J, int protocol_unit, Array2<float, 4, 100>& ERGV);
// Least corner to corner 4, the record's plane, zero line and main-axis ends.
void open_joint_renumber(OpenJoint& o, int J);

}  // namespace orv::footing
