/*
 * Finds where the zero line of a linear soil pressure cuts the footing edges, lists these points
 * and renumbers the corners so that the least pressure sits in place 4. The steps share one
 * OpenJoint and build on each other: column point, least corner with its neighbours, edge
 * distances, renumbering. The last step turns the distances into a straight line and has FDMT3U
 * fill row J of SU and LU.
 */
#include "footing/calc/twoaxis.h"
#include "platform/io/units.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace orv::footing {

namespace {
constexpr std::string_view kCornerName[] = {"LINKS-UNTEN ", "RECHTS-UNTEN", "RECHTS-OBEN ",
                                            "LINKS-OBEN  "};
constexpr std::string_view kLine = "(4X,'VERSAGENDE ZUGZONE V. PKT. ',A12,' IM ABST. ',A10,'  M',F7.2)";

float r2(float x) {
    // Rounds half away from zero; the sign comes off first so that both signs round alike. -1.237
    // gives 123.7 + 0.5 = 124.2, cut to 124, hence -1.24.
    const float s = x < 0.0f ? -1.0f : 1.0f;
    return s * std::trunc(std::fabs(x) * 100.0f + 0.5f) / 100.0f;
}
// Each load case has six slots: J = 2 starts at 7 and keeps its corners in 8 to 11. Slots 7 and 12
// are read as the neighbours before corner 1 and after corner 4, so they must hold the pressures
// of corners 4 and 1.
int base(int J) { return (J - 1) * 6 + 1; }  // OV(base + c) is corner c
int corner_of(const OpenJoint& o, int J) { return static_cast<int>(std::lround(o.T0)) - base(J); }

void list(int unit, int corner, std::string_view dir, float x) {
    io::write(unit, kLine, {kCornerName[corner - 1], dir, r2(x)});
}

// Distance along the edge towards the previous corner (X1) or the next (X2).
void distance_x1(OpenJoint& o, int J) {
    // Interpolates between the tension T at the corner and the neighbour L5, which has to be
    // positive for a crossing on this edge. T = -50, L5 = 150 and an edge of 2 give 50 * 2 / 200 =
    // 0.5 from the corner. S6 keeps the distance because X1 is swapped or overwritten later.
    const int c = corner_of(o, J);
    io::write_list(kTraceF, {"5020 T0 L1 L3 ", o.T0, o.L1, o.L3});
    o.last_on_bz_edge = c == 1 || c == 3;
    o.Q1 = o.last_on_bz_edge ? o.B0 : o.B;
    o.X1 = std::fabs(o.T) * o.Q1 / (std::fabs(o.T) + o.L5);
    o.S6 = o.X1;
    io::write_list(kTraceF, {"5050 Q1 T X1 L5  ", o.Q1, o.T, o.X1, o.L5});
    io::write_list(kTraceF, {"5050 B0 T0 L1 L3 ", o.B0, o.T0, o.L1, o.L3});
}
void distance_x2(OpenJoint& o, int J) {
    const int c = corner_of(o, J);
    io::write_list(kTraceF, {"5070 T0 L2 L4 ", o.T0, o.L2, o.L4});
    // Going forwards, the B0 edges start at corners 2 and 4 instead of 1 and 3. two_corner_line
    // reads this flag, so it has to run before the next distance call.
    o.last_on_bz_edge = c == 2 || c == 4;
    o.Q1 = o.last_on_bz_edge ? o.B0 : o.B;
    o.X2 = std::fabs(o.T) * o.Q1 / (std::fabs(o.T) + o.M);
    o.S7 = o.X2;
    io::write_list(kTraceF, {"5100 Q1 T M X2 ", o.Q1, o.T, o.M, o.X2});
    io::write_list(kTraceF, {"5100 B T0 L2 L4 ", o.B, o.T0, o.L2, o.L4});
}
}  // namespace

void open_joint_column_point(OpenJoint& o, int J) {
    // Corner coordinates seen from the column point: P and L along B0, W and Q along B, so that P
    // - L = B0 and W - Q = B. B0 = 3 and D1 = 0.5 give P = 1 and L = -2. Corner 4 lies at (P, W),
    // corner 2 at (L, Q).
    o.P = o.B0 / 2.0f - o.D1;
    o.L = -(o.B0 / 2.0f + o.D1);
    o.W = o.B / 2.0f - o.D2;
    o.Q = -(o.B / 2.0f + o.D2);
    const int k = base(J) + 1;
    const auto& OV = o.OV;
    o.E = OV[k + 3] + (OV[k + 2] - OV[k + 3]) * o.W / o.B;
    o.Y9 = OV[k + 3] + (OV[k] - OV[k + 3]) * o.P / o.B0;
    o.T1 = OV[k + 2] + (OV[k + 1] - OV[k + 2]) * o.P / o.B0;
    o.Z0 = o.Y9 + (o.T1 - o.Y9) * o.W / o.B;
    o.U1 = -o.E3 * o.P;
    o.U2 = -o.E3 * o.L;
    o.U3 = o.W * o.E3;
    o.U4 = o.E3 * o.Q;
    // Intercept of the zero line on the axis through the column point: Z0 = 100, E = 150 and P = 1
    // give -100 / 50 = -2. With equal pressures there is no crossing, and a huge number takes the
    // place of a division by zero.
    o.Y = o.Z0 == o.E ? 1e10f : -o.Z0 * o.P / (o.E - o.Z0);
    o.A = o.Z0 == o.Y9 ? 1e10f : -o.W * o.Z0 / (o.Y9 - o.Z0);
}

bool open_joint_least_corner(OpenJoint& o, int J) {
    o.L1 = static_cast<float>(base(J) + 1);
    o.L2 = o.L1 + 1.0f;
    o.L3 = o.L1 + 2.0f;
    o.L4 = o.L1 + 3.0f;
    const int l1 = base(J) + 1;
    io::write_list(kTraceF, {"4200 "});
    o.T = o.OV[l1];
    for (int i = l1; i <= l1 + 3; ++i) {
        io::write_list(kTraceF, {"4205 J2 OV(J2) T ", i, o.OV[i], o.T});
        // The equality is needed: it sets T0 in the first pass, when T still is corner 1. Among
        // equal corners the last one wins, so -20, -20, 80, 80 gives corner 2, with its previous
        // neighbour in tension as well.
        if (o.OV[i] <= o.T) {
            o.T = o.OV[i];
            o.T0 = static_cast<float>(i);
        }
    }
    const int t0 = static_cast<int>(o.T0);
    io::write_list(kTraceF, {"4250 Y9 T T0 ", o.Y9, o.T, o.T0});
    o.least = t0 - base(J);
    o.L5 = o.OV[t0 - 1];
    o.K2 = o.L5 <= 0.0f ? 1.0f : 0.0f;
    o.M = o.OV[t0 + 1];
    io::write_list(kTraceF, {"4256 T N0 T0 M L5 K0 IKERN ", o.T, l1, o.T0, o.M, o.L5, o.K0, o.IKERN});
    return !(o.K0 == 0 || o.IKERN == 1);
}

void open_joint_describe(OpenJoint& o, int J, int unit, Array2<float, 4, 100>& ERGV) {
    const bool second = o.W0 == 3.0f;
    const int k3slot = second ? 26 : 19, first = second ? 27 : 20;
    const int l1 = base(J) + 1, l4 = l1 + 3;
    io::write(unit, "('    KLAFFENDE FUGE - LAGE DER ',                  ' SPANNUNGSNULLINIE  (BEZOGEN AUF DIE ECKPUNKTE)' )");
    // A two-corner joint is classed by the edge its distance lies on (the zero line
    // runs across edges 1-2 and 3-4, or across 2-3 and 4-1), whatever the side ratio.
    auto two_corner_line = [&](int c) {
        io::write_list(kTraceF, {"5170 Q1 B0 B P0 K2 ", o.Q1, o.B0, o.B, o.P0, o.K2});
        if (!o.last_on_bz_edge) {
            list(unit, c, "HORIZONTAL", o.X1);
            o.K3 = 1.0f;
            io::write_list(kTraceF, {"5182 K3 ", o.K3});
        } else {
            list(unit, c, "VERTIKAL  ", o.X1);
            o.K3 = 2.0f;
            io::write_list(kTraceF, {"5206 K3 ", o.K3});
        }
        ERGV(J, k3slot) = o.K3;
    };
    if (o.M > 0.0f && o.L5 > 0.0f) {
        distance_x1(o, J);
        distance_x2(o, J);
        const int c = corner_of(o, J);
        // The previous edge is a B0 edge for corners 1 and 3, the next edge for corners 2 and 4.
        // After the swap X1 lies on a B edge and X2 on a B0 edge for every corner, as the K3 = 3
        // case of the renumbering needs.
        if (c == 1 || c == 3) std::swap(o.X1, o.X2);
        list(unit, c, "HORIZONTAL", o.X2);
        o.K3 = 3.0f;
        ERGV(J, k3slot) = 3.0f;
        list(unit, c, "VERTIKAL  ", o.X1);
        ERGV(J, first) = static_cast<float>(c);
        ERGV(J, first + 1) = o.X1;
        ERGV(J, first + 2) = static_cast<float>(c);
        ERGV(J, first + 3) = o.X2;
    } else if (o.K2 == 1.0f) {
        io::write_list(kTraceF, {"5212  "});
        // The previous corner is in tension too, so the crossings lie after this corner and before
        // the previous one. With corner 1 least and corner 4 in tension, X2 is taken on edge 1-2,
        // T0 wraps round to 4 and X1 is taken on edge 4-3.
        distance_x2(o, J);
        o.X1 = o.X2;
        int c = corner_of(o, J);
        two_corner_line(c);
        ERGV(J, first + 2) = static_cast<float>(c);
        ERGV(J, first + 3) = o.X1;
        o.T = o.L5;
        o.T0 -= 1.0f;
        if (o.T0 < static_cast<float>(l1)) o.T0 = static_cast<float>(l4);
        o.L5 = o.OV[static_cast<int>(o.T0) - 1];
        o.K2 = o.L5 <= 0.0f ? 1.0f : 0.0f;
        distance_x1(o, J);
        c = corner_of(o, J);
        two_corner_line(c);
        ERGV(J, first) = static_cast<float>(c);
        ERGV(J, first + 1) = o.X1;
    } else {
        io::write_list(kTraceF, {"5220  "});
        distance_x1(o, J);
        int c = corner_of(o, J);
        two_corner_line(c);
        ERGV(J, first) = static_cast<float>(c);
        ERGV(J, first + 1) = o.X1;
        // T, T0 and M have to move on together, because distance_x2 interpolates from T to M and
        // picks the edge length by T0.
        o.T = o.M;
        o.T0 += 1.0f;
        if (o.T0 > static_cast<float>(l4)) o.T0 = static_cast<float>(l1);
        o.M = o.OV[static_cast<int>(o.T0) + 1];
        distance_x2(o, J);
        o.X1 = o.X2;
        c = corner_of(o, J);
        two_corner_line(c);
        ERGV(J, first + 2) = static_cast<float>(c);
        ERGV(J, first + 3) = o.X1;
    }
}

void open_joint_renumber(OpenJoint& o, int J) {
    // The description walks T0 on to the second corner in tension; the renumbering
    // takes the least corner itself.
    const int c = o.least;
    auto& OV = o.OV;
    const int k = base(J);
    auto swap_corners = [&](int a, int b) { std::swap(OV[k + a], OV[k + b]); };
    auto flip_z = [&] { const float p = o.P; o.P = -o.L; o.L = -p; };
    auto flip_y = [&] { const float w = o.W; o.W = -o.Q; o.Q = -w; };
    const int l1 = k + 1, l2 = k + 2, l3 = k + 3, l4 = k + 4;
    const auto corners = [&](const char* label) {
        io::write_list(kTraceF, {label, OV[l1], OV[l2], OV[l3], OV[l4]});
    };
    io::write_list(kTraceF, {"5251 Y9 N0 RW1 L2 P0 K3 ", o.Y9, l1, c, o.L2, o.P0, o.K3});
    corners("5251  OV(L1 L2 L3 L4) ");
    io::write_list(kTraceF, {"5251 L1 L2 L3 L4 ", o.L1, o.L2, o.L3, o.L4});
    // Each swap carries the least pressure to place 4, and the coordinates are mirrored to match.
    // A single mirroring (corners 1 and 3) reverses the sign of the slope E3; corner 2 takes both,
    // a half turn, and keeps it. P = 1, L = -2 become P = 2, L = -1, so the length 3 stays.
    switch (c) {
        case 1:
            swap_corners(1, 4); swap_corners(2, 3); o.E3 = -o.E3; flip_z();
            io::write_list(kTraceF, {"5253 E3 P L ", o.E3, o.P, o.L});
            break;
        case 2:
            swap_corners(4, 2); swap_corners(1, 3);
            io::write_list(kTraceF, {"5260 W Q ", o.W, o.Q});
            flip_y(); flip_z();
            io::write_list(kTraceF, {"5270 W Q P L ", o.W, o.Q, o.P, o.L});
            break;
        case 3:
            swap_corners(4, 3); o.E3 = -o.E3; swap_corners(1, 2); flip_y();
            io::write_list(kTraceF, {"5277 E3 W Q ", o.E3, o.W, o.Q});
            break;
        default:
            if (o.K3 == 4.0f && o.P0 == 0.0f && std::fabs(o.A - o.Y) < 0.001f) {
                flip_y();
                flip_z();
            }
            io::write_list(kTraceF, {"5280 A Y W Q P L ", o.A, o.Y, o.W, o.Q, o.P, o.L});
            break;
    }
    o.E = OV[l4] + (OV[l3] - OV[l4]) * o.W / o.B;
    o.Y9 = OV[l4] + (OV[l1] - OV[l4]) * o.P / o.B0;
    o.T1 = OV[l3] + (OV[l2] - OV[l3]) * o.P / o.B0;
    if (o.T1 == o.Y9) o.Z0 = o.T1;
    else if (o.Y9 >= 0.0f) o.Z0 = o.Y9 + (o.T1 - o.Y9) * o.W / o.B;
    else o.Z0 = o.T1 - std::fabs(o.Q) * (std::fabs(o.Y9) + o.T1 + 1e-12f) / o.B;
    o.Y = o.Z0 == o.E ? 1e20f : -o.Z0 * o.P / (o.E - o.Z0);
    o.A = o.Z0 == o.Y9 ? 1e20f : -o.W * o.Z0 / (o.Y9 - o.Z0);
    io::write_list(kTraceF, {"5285 Y9 N0 P0 K3 ", o.Y9, l1, o.P0, o.K3});
    io::write_list(kTraceF, {"5285 B B0 P W ", o.B, o.B0, o.P, o.W});
    io::write_list(kTraceF, {"5285 Y9 E T1 Z0 ", o.Y9, o.E, o.T1, o.Z0});
    corners("5285  OV(L1 L2 L3 L4) ");
    io::write_list(kTraceF, {"5285 L1 L2 L3 L4 ", o.L1, o.L2, o.L3, o.L4});
    io::write_list(kTraceF, {"FU27 5500 E T1 Y9 K3 ", o.E, o.T1, o.Y9, o.K3});
    io::write_list(kTraceF, {"L P Q W ", o.L, o.P, o.Q, o.W});
    io::write_list(kTraceF, {"Z0 B A Y ", o.Z0, o.B, o.A, o.Y});
    io::write_list(kTraceF, {"T0 L1 L3 L4 ", o.T0, o.L1, o.L3, o.L4});
    io::write_list(kTraceF, {"S6 S7 X1 X2 ", o.S6, o.S7, o.X1, o.X2});
    switch (static_cast<int>(o.K3)) {
        case 1:
            if (o.S7 > o.S6) std::swap(o.S6, o.S7);
            // (U5, U6) and (U7, U8) are two points of the zero line. The larger distance belongs
            // to the edge at P, since the least corner lies there and the tension reaches
            // furthest.
            o.U5 = o.W - o.S6; o.U6 = o.P; o.U7 = o.W - o.S7; o.U8 = o.L;
            break;
        case 2:
            if (c == 1 || c == 4) {
                if (o.S6 > o.S7) std::swap(o.S6, o.S7);
            } else {
                std::swap(o.S6, o.S7);
            }
            o.U5 = o.W; o.U6 = o.P - o.S7; o.U7 = o.Q; o.U8 = o.P - o.S6;
            break;
        case 3:
            o.U5 = o.W - o.X1; o.U6 = o.P; o.U7 = o.W; o.U8 = o.P - o.X2;
            break;
        default: break;
    }
    // E5 first serves as the run between the two points, kept off zero for the division, then as
    // the intercept of z = E4 * y + E5. Points (0.5, 2) and (1, 1.2) give E4 = 0.8 / -0.5 = -1.6
    // and E5 = 2 + 0.8 = 2.8.
    o.E5 = o.U5 - o.U7;
    if (o.E5 == 0.0f) o.E5 = 1e-5f;
    o.E4 = (o.U6 - o.U8) / o.E5;
    o.E5 = o.U6 - o.E4 * o.U5;
    // Taken afresh, as the mirroring may have changed E3 and the edge coordinates they come from.
    o.U1 = -o.E3 * o.P;
    o.U2 = -o.E3 * o.L;
    o.U3 = o.W * o.E3;
    o.U4 = o.E3 * o.Q;
    io::write_list(kTraceF, {"5630 L P Q W ", o.L, o.P, o.Q, o.W});
    io::write_list(kTraceF, {"5630 E3 E4 E5 K3 ", o.E3, o.E4, o.E5, o.K3});
    io::write_list(kTraceF, {"5630 U1 U2 U3 U4 ", o.U1, o.U2, o.U3, o.U4});
    io::write_list(kTraceF, {"5630 U5 U6 U7 U8 ", o.U5, o.U6, o.U7, o.U8});
    io::write_list(kTraceF, {"5630 X1 X2 S6 S7 ", o.X1, o.X2, o.S6, o.S7});
    float su[5], lu[5];
    FDMT3U(OV, o.E3, o.P, o.L, o.W, o.Q, o.L1, o.L2, o.L3, o.L4, su[1], su[2], su[3], su[4], o.U1,
           o.U2, o.U3, o.U4, lu[1], lu[2], lu[3], lu[4]);
    for (int i = 1; i <= 4; ++i) {
        o.SU(J, i) = su[i];
        o.LU(J, i) = lu[i];
    }
    io::write_list(kTraceF, {"5640 LU1 LU2 LU3 LU4 ", lu[1], lu[2], lu[3], lu[4]});
    io::write_list(kTraceF, {"5640 SU1 SU2 SU3 SU4 ", su[1], su[2], su[3], su[4]});
}

}  // namespace orv::footing
