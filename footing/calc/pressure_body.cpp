/*
 * Integrates a linear pressure over triangles and rectangles, reduces moments at the column and
 * finds where the two main axes leave the footing. SUB5 and SUB6 add and subtract simple shapes to
 * get the volume over a compound area. FUSU2 picks one of two variants of the same reduction,
 * which may take its factor from FDMT3A. FDMT3U works on its own and returns the pressure and
 * distance at the four axis ends. Results go back through reference arguments, and no state is
 * kept between calls.
 */
#include "footing/calc/twoaxis.h"
#include "platform/io/units.h"

#include <cmath>

namespace orv::footing {

namespace {
// Volumes and first moments of phi = 1 - x/a - y/b over a triangle under y = k x
// (0 <= x <= c) and a rectangle c x h; the moment forms serve the main moments.
float T(float k, float c, float a, float b) {
    return k * c * c / 2.0f - k * c * c * c / (3.0f * a) - k * k * c * c * c / (6.0f * b);
}
// A linear function integrates to its value at the centre times the area: c = 1, h = 2, a = 4, b =
// 8 give 2 - 0.25 - 0.25 = 1.5, which is 0.75 * 2.
float R(float c, float h, float a, float b) {
    return c * h - h * c * c / (2.0f * a) - h * h * c / (2.0f * b);
}
}  // namespace

void SUB5(float F1, float F2, float F3, float F4, float F5, float F6, float F7, float F8, float S6,
          float S7, float rb, float ra, float Z0, float& V0) {
    // The x intercept goes first into T and R, so S7 and ra come before S6 and rb, the reverse of
    // the parameter order. Triangles and rectangles may have different intercepts, but Z0, the
    // pressure at the origin, scales them together.
    const float V3 = T(F1, F2, S7, S6);
    const float V4 = V3 - R(F3, F4, ra, rb);
    const float V5 = V4 - T(F5, F6, S7, S6);
    V0 = (V5 + R(F7, F8, ra, rb)) * Z0;
    io::write_list(kTraceFF, {"SUB5 V3 V4 V5 V0 ", V3, V4, V5, V0});
    io::write_list(kTraceFF, {"SUB5 F1 F2 F3 F4 ", F1, F2, F3, F4});
}

void SUB6(float F1, float F2, float F3, float F4, float F5, float F6, float F7, float F8, float A,
          float Y, float Z0, float& V2) {
    // Four rectangles with a corner at the origin make up one away from it. For x and y from 1 to
    // 2 and both intercepts 10 the sum is 3.2 - 1.7 - 1.7 + 0.9 = 0.7, the value of phi at the
    // centre (1.5, 1.5).
    float v = R(F1, F2, A, Y);
    v -= R(F3, F4, A, Y);
    v -= R(F5, F6, A, Y);
    v += R(F7, F8, A, Y);
    V2 = v * Z0;
    io::write_list(kTraceFF, {"SUB6 F1 F2 F3 F4 ", F1, F2, F3, F4});
    io::write_list(kTraceFF, {"SUB6 F5 F6 F7 F8 ", F5, F6, F7, F8});
    io::write_list(kTraceFF, {"SUB6 A Y Z0 V2=V0", A, Y, Z0, V2});
}

void FDMT3A(int IK, float& factor, float X, float LK, float QA, float QB) {
    const float X0 = LK - X;
    io::write_list(kTraceFF, {"FDMT3A IK X X0 LK QA QB ", IK, X, X0, LK, QA, QB});
    // Ratio of the cantilever moment at distance X from the support to the one at the support.
    // Case 1 is a uniform load, 2 falls to zero at the free end, 3 falls to zero at the support, 4
    // runs from QA at the free end to QB at the support. LK = 2 and X = 0.2 give q = 0.9 and
    // factors of 0.81, 0.729 and 0.8505 for the first three; case 4 with QA = QB gives 0.81 again.
    const float q = X0 / LK;
    switch (IK) {
        case 1: factor = X0 * X0 / (LK * LK); break;
        case 2: factor = X0 * X0 * X0 / (LK * LK * LK); break;
        case 3: factor = (3.0f - q) * (X0 * X0 / 2.0f) / (LK * LK); break;
        case 4: factor = X0 * X0 * ((3.0f - q) * QA + QB * q) / ((2.0f * QA + QB) * LK * LK); break;
        default: factor = 1.0f; break;
    }
    // Written as a negation so that NaN, for instance from 0 / 0 with LK = 0, also ends as 1 and
    // leaves the moment unreduced.
    if (!(factor > 0.0f) || factor > 1.0f) factor = 1.0f;
}

namespace {
void reduce(const char* name, bool second, float& Y2, float M0, float V, float U,
            Array1<float, 2>& YV, float E3, int IK, int KMODE, float SU, float QB, float LU) {
    // Picks the column side that counts for the axis; the two variants take opposite sides. E3 =
    // 0.5, U = 0.4 and V = 0.3 give RW1 = 0.2, so FUSU3 works with V and FUSU4 with U.
    const float RW1 = std::fabs(E3) * U;
    const bool v_wide = V >= RW1;
    const bool take_v = second ? !v_wide : v_wide;
    const float w = take_v ? V : U;
    const std::string head = std::string(name) + (take_v ? " EING Y2 M0 V Y(1) Y(2) " : " EING Y2 M0 U Y(1) Y(2) ");
    io::write_list(kTraceFF, {head, Y2, M0, w, YV[1], YV[2]});
    if (IK == 1) {
        float factor = 0.0f;
        FDMT3A(KMODE, factor, w / 2.0f, LU, SU, QB);
        Y2 = Y2 * factor;
    } else {
        Y2 = Y2 - w * M0 / 8.0f;
    }
    const int j = second ? 2 : 1;
    // YV collects the largest reduced moment per axis over successive calls, so the caller has to
    // set its start value. Y2 itself is changed in place, and passing it in again would reduce it
    // twice.
    if (YV[j] <= Y2) YV[j] = Y2;
    io::write_list(kTraceFF, {std::string(name) + " Y2 M0 RW1 Y(1) Y(2) ", Y2, M0, RW1, YV[1], YV[2]});
}
}  // namespace

void FUSU3(float& Y2, float M0, float V, float U, Array1<float, 2>& YV, float E3, int IK, int KMODE,
           float SU, float QB, float LU) {
    reduce("FUSU3", false, Y2, M0, V, U, YV, E3, IK, KMODE, SU, QB, LU);
}

void FUSU4(float& Y2, float M0, float V, float U, Array1<float, 2>& YV, float E3, int IK, int KMODE,
           float SU, float QB, float LU) {
    reduce("FUSU4", true, Y2, M0, V, U, YV, E3, IK, KMODE, SU, QB, LU);
}

void FUSU2(float K9, float& Y2, float M0, float V, float U, Array1<float, 2>& YV, float E3, int IK,
           int KMODE, float SU, float QB, float LU) {
    if (static_cast<int>(K9) == 2) FUSU4(Y2, M0, V, U, YV, E3, IK, KMODE, SU, QB, LU);
    else FUSU3(Y2, M0, V, U, YV, E3, IK, KMODE, SU, QB, LU);
    io::write_list(kTraceFF, {"FUSU2 K9 Y2 M0 ", K9, Y2, M0});
    io::write_list(kTraceFF, {"FUSU2 V U Y(1) Y(2) ", V, U, YV[1], YV[2]});
}

void FDMT3U(const CornerPressures& sigma, float E3, float P, float L, float W, float Q, float L1,
            float L2, float L3, float L4, float& SU1, float& SU2, float& SU3, float& SU4, float U1,
            float U2, float U3, float U4, float& LU1, float& LU2, float& LU3, float& LU4) {
    (void)U3; (void)U4;
    const float s1 = sigma[std::lround(L1)], s2 = sigma[std::lround(L2)];
    const float s3 = sigma[std::lround(L3)], s4 = sigma[std::lround(L4)];
    const float e = E3;
    auto over_e = [&](float x) { return std::fabs((1.0f / e) * x); };
    // Interpolation from the corner pressure `from` towards `to` over the edge length
    // `span` at the distance d.
    auto at = [](float from, float to, float span, float d) { return from - (from - to) / span * d; };
    const float PL = P - L, WQ = W - Q;
    float d = 0.0f;
    if (e > 0.0f) {
        // An axis end lies on the edge at Q if the axis gets there before passing L, otherwise on
        // the edge at L; d is its distance from the shared corner. e = 0.5, Q = -1, L = -2 and P =
        // 1 give d = 2 - 0.5 = 1.5. With s2 = 100 and s3 = 160 SU4 is 100 + 60 / 3 * 1.5 = 130,
        // and LU4 is the root of 0.25 + 1. The other ends follow the same pattern.
        if (std::fabs(Q * e) <= std::fabs(L)) {
            d = std::fabs(L) - std::fabs(Q * e);
            SU4 = at(s2, s3, PL, d); LU4 = std::sqrt((L + d) * (L + d) + Q * Q);
        } else {
            d = std::fabs(Q) - over_e(L);
            SU4 = at(s2, s1, WQ, d); LU4 = std::sqrt((Q + d) * (Q + d) + L * L);
        }
        if (std::fabs(W * e) <= std::fabs(P)) {
            d = std::fabs(P) - std::fabs(W * e);
            SU3 = at(s4, s1, PL, d); LU3 = std::sqrt((P - d) * (P - d) + W * W);
        } else {
            d = std::fabs(W) - over_e(P);
            SU3 = at(s4, s3, WQ, d); LU3 = std::sqrt((W - d) * (W - d) + P * P);
        }
        if (std::fabs(U1) <= std::fabs(Q)) {
            d = std::fabs(Q) - std::fabs(U1);
            SU1 = at(s3, s4, WQ, d); LU1 = std::sqrt((Q + d) * (Q + d) + P * P);
        } else {
            d = std::fabs(P) - over_e(Q);
            SU1 = at(s3, s2, PL, d); LU1 = std::sqrt((P - d) * (P - d) + Q * Q);
        }
        if (std::fabs(U2) <= std::fabs(W)) {
            d = std::fabs(W) - std::fabs(U2);
            SU2 = at(s1, s2, WQ, d); LU2 = std::sqrt((W - d) * (W - d) + L * L);
        } else {
            d = std::fabs(L) - over_e(W);
            SU2 = at(s1, s4, PL, d); LU2 = std::sqrt((L + d) * (L + d) + W * W);
        }
    } else {
        // A slope of zero comes here as well. The products with e are then 0, so with L not
        // positive the first alternatives apply and over_e never divides by zero.
        if (std::fabs(Q * e) <= std::fabs(P)) {
            d = std::fabs(P) - std::fabs(Q * e);
            SU4 = at(s3, s2, PL, d); LU4 = std::sqrt((P - d) * (P - d) + Q * Q);
        } else {
            d = std::fabs(Q) - over_e(P);
            SU4 = at(s3, s4, WQ, d); LU4 = std::sqrt((Q + d) * (Q + d) + P * P);
        }
        // A signed form of the same test: with L and U3 = W * e both negative, L <= U3 means |W *
        // e| <= |L|, as for L = -2 and U3 = -0.5.
        if (L <= U3) {
            d = std::fabs(L) - std::fabs(W * e);
            SU3 = at(s1, s4, PL, d); LU3 = std::sqrt((L + d) * (L + d) + W * W);
        } else {
            d = std::fabs(W) - over_e(L);
            SU3 = at(s1, s2, WQ, d); LU3 = std::sqrt((W - d) * (W - d) + L * L);
        }
        if (std::fabs(U1) <= std::fabs(W)) {
            d = std::fabs(W) - std::fabs(U1);
            SU1 = at(s4, s3, WQ, d); LU1 = std::sqrt((W - d) * (W - d) + P * P);
        } else {
            d = std::fabs(P) - over_e(W);
            SU1 = at(s4, s1, PL, d); LU1 = std::sqrt((P - d) * (P - d) + W * W);
        }
        if (std::fabs(U2) <= std::fabs(Q)) {
            d = std::fabs(Q) - std::fabs(U2);
            SU2 = at(s2, s1, WQ, d); LU2 = std::sqrt((Q + d) * (Q + d) + L * L);
        } else {
            d = std::fabs(L) - over_e(Q);
            SU2 = at(s2, s3, PL, d); LU2 = std::sqrt((L + d) * (L + d) + Q * Q);
        }
    }
    io::write_list(kTraceF, {"FDMT3U SU1 SU2 SU3 SU4 ", SU1, SU2, SU3, SU4});
    io::write_list(kTraceF, {"FDMT3U LU1 LU2 LU3 LU4 ", LU1, LU2, LU3, LU4});
}

}  // namespace orv::footing
