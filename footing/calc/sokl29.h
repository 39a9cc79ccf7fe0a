// The main moments of the two-axis footing (Sokl29) and the building blocks its case
// families share. main_moments() (mainmoments.h) is the way in for the rest of the
// program; this header is for the blocks' own tests.
//
// Frame of a load case: origin at the column centre, edges x = W > 0, x = Q < 0,
// y = P > 0, y = L < 0; pressure p = Z0 (1 - x/A - y/Y); main axes y = E3 x and
// x = -E3 y. Trace lines go to unit 4 ("FF").
//
// Program thread only.
#pragma once

#include "platform/base/array1.h"

namespace orv::footing {

inline constexpr int kSokl29Fu1Unit = 11;
inline constexpr int kSokl29Fu2Unit = 12;

// Integrals of w(x, y) (1 - x ia - y ib) over the signed region
// {x from 0 to c, y from lo_m x + lo_n to hi_m x + hi_n}, w = 1, x or y. Both limits of
// each range are signed, so a negative extent or a lower limit above the upper one
// gives the negative integral. ia = ib = 0 is the plain area and its first moments.
struct BodyMoments {
    double V = 0, Sx = 0, Sy = 0;
    BodyMoments& operator+=(const BodyMoments& o) { V += o.V; Sx += o.Sx; Sy += o.Sy; return *this; }
    BodyMoments& operator-=(const BodyMoments& o) { V -= o.V; Sx -= o.Sx; Sy -= o.Sy; return *this; }
};
BodyMoments body_between(double c, double lo_m, double lo_n, double hi_m, double hi_n, double ia, double ib);
// 1/a for a distance to the zero line (0 for one too large to matter).
double inverse_distance(float a);

void Sokl29(Array2<float, 4, 4>& SU, Array2<float, 4, 4>& LU, int IK, float AUFSPA);

// The working values of Sokl29 (static: they persist between calls and between the
// blocks of one call) and its blocks, named as in the trace.
struct Sokl29Work {
    float N3 = 0, D = 0, U = 0, V = 0;
    float U1 = 0, U2 = 0, U3 = 0, U4 = 0, U5 = 0, U6 = 0, U7 = 0, U8 = 0;
    float E3 = 0, E4 = 0, E5 = 0, A = 0, Y = 0, Z0 = 0, K3 = 0, S9 = 0, M0 = 0;
    float P = 0, L = 0, W = 0, Q = 0;
    Array1<float, 4> SUk{}, LUk{};
    float F1 = 0, F2 = 0, F3 = 0, F4 = 0, F5 = 0, F6 = 0, F7 = 0, F8 = 0;
    float S6 = 0, S7 = 0;
    float V0 = 0, V2 = 0, V6 = 0, V7 = 0, X0 = 0, Y0 = 0, V8 = 0, V9 = 0;
    float X9 = 0, X6 = 0, X7 = 0;
    float Y2 = 0, K9 = 0, M = 0, XS = 0, T2 = 0, T3 = 0, U9 = 0;
    float RW1 = 0, RW2 = 0, MOB = 0, MST = 0;
    int KMODE = 4;
    float QB = 0;
    Array1<float, 2> YV{};
    int IK = 0;
    float AUFSPA = 0;
    int ret = 0;  // printed for "STACK(RET)": the case and step that entered the block

    float gamma() const { return 25.0f * D + AUFSPA; }

    void SETF(float a, float b, float c, float d);
    void Zuw4(float a, float b, float c, float d);
    void LEV133();
    void LEVK();
    void SWAP56();
    void CENT97();
    void CENT123();
    void BODY5();
    void BODY5Y();
    void BODY5X();
    void BODY6();
    void V5700();
    void C6000();
    void V5900();
    void W5800();
    void W5940();
    void W5970();
    void W5985();
    void G85();
    void G85A();
    void G70();
    void G70A();
    void G40();
    void G40A();
    void G58();
    void G58S();
    void ZLA();
    void ZLB();
    void TRAP(float a, float b, float c);
    void TRAPB(float a, float b, float c);
    void DIF59(float a, float b, float c);
    void Q68();
    void Q68B();
    void Q68C();
    void ZQ68(float a, float b, float c, float d);
    void Q73();
    void Q627(float a, float b, float c, float d);
    void ZB6(float a, float b, float c, float d);
    void DD(float a, float b, float c, float d);
    void DD0(float a, float b, float c, float d);
    void X575();
    void RED(int k);
    // RED(k1) in direction 1, RED(k2) in direction 2.
    void RED(int k1, int k2) { RED(K9 == 1.0f ? k1 : k2); }

    // The case families; each builds both directions of the load case. false when the
    // selection found no case in its last pass (the load case is then not designed).
    bool family4();
    bool family3();
    bool family1();
    bool family2();

private:
    void case3000();
    void case3151();
    void case3200();
    char select3(int row);
    void band3(float a, float c, const char* label1, const char* label2, bool y2_first);
    void run3(char c);
    int select1();
    void run1(int c);
    int select2();
    void run2(int c);
};
Sokl29Work& sokl29_work();

}  // namespace orv::footing
