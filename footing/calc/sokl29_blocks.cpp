// The building blocks of the main moments: region descriptors, the pressure and weight
// bodies over them with their centroids, and the levers about the two main axes.
#include "footing/calc/blocks.h"
#include "footing/calc/sokl29.h"
#include "footing/calc/twoaxis.h"
#include "platform/io/units.h"

#include <cmath>
#include <string>
#include <utility>

namespace orv::footing {

namespace {

// Polynomials in x up to degree 4: the inner integrals over y of the bodies below are
// at most cubic in x, so the outer integral is exact.
struct Poly {
    // c[k] is the factor of x to the power k. The zero initializer matters: operator* adds into a
    // fresh Poly.
    double c[5] = {0, 0, 0, 0, 0};
};
Poly operator-(Poly a, const Poly& b) {
    for (int i = 0; i < 5; ++i) a.c[i] -= b.c[i];
    return a;
}
Poly operator*(double s, Poly a) {
    for (double& v : a.c) v *= s;
    return a;
}
Poly operator*(const Poly& a, const Poly& b) {
    Poly r;
    // Terms above degree 4 are dropped. The products formed here reach degree 3 at most, so
    // nothing is lost.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; i + j < 5; ++j) r.c[i + j] += a.c[i] * b.c[j];
    return r;
}
// Adds c[k] times c to the power k + 1, divided by k + 1. For 1 + x up to c = 2 this is 2 + 2 = 4;
// a negative c gives the signed integral from 0.
double integral_0_to(const Poly& p, double c) {
    double s = 0, cp = c;
    for (int k = 0; k < 5; ++k) {
        s += p.c[k] * cp / (k + 1);
        cp *= c;
    }
    return s;
}

// Inner integrals from y = 0 to y = t(x) of phi and of y phi.
Poly inner_volume(const Poly& t, const Poly& one_minus, double ib) { return one_minus * t - (ib / 2.0) * (t * t); }
// phi is the pressure factor at y = 0, so this is phi t^2 / 2 - ib t^3 / 3. With phi = 1, t = 2
// and ib = 0.3 it gives 2 - 0.8 = 1.2.
Poly inner_y(const Poly& t, const Poly& one_minus, double ib) {
    return (0.5 * one_minus) * (t * t) - (ib / 3.0) * (t * t * t);
}

// The sign of a triangle follows k alone, since its area is k c^2 / 2, while that of a rectangle
// follows c times h. tri(0.5, -2) has area +1, rect(-2, 1) has -2.
BodyMoments tri(double k, double c, double ia, double ib) { return body_between(c, 0, 0, k, 0, ia, ib); }
BodyMoments rect(double c, double h, double ia, double ib) { return body_between(c, 0, 0, 0, h, ia, ib); }

void trace(std::initializer_list<io::OutItem> items) { io::write_list(kTraceFF, items); }

// A coordinate of the centroid. A body of no volume (a section line through a corner
// leaves a region of no width) carries no moment: its centroid stays at the origin
// rather than 0/0 turning the whole moment into NaN.
float centroid(float moment, float volume) { return volume == 0.0f ? 0.0f : moment / volume; }

// The SUB5 region (triangle 1 - rectangle 1 - triangle 2 + rectangle 2), the SUB6 region
// (four rectangles) and the trapezoid region of C6000 (trapezoid to F1 - rectangle F3 by
// F2 - trapezoid to F4 + rectangle F6 by F5) of the current descriptor.
BodyMoments sub5_region(const Sokl29Work& w, double ia, double ib) {
    // After SETF(m, b, c, d) this is the region from x = d to x = b between y = c and y = m x.
    // SETF(0.5, 2, -1, 0) without pressure slopes gives 1 + 2 - 0 + 0 = 3, the area under 0.5 x
    // down to y = -1.
    BodyMoments b = tri(w.F1, w.F2, ia, ib);
    b -= rect(w.F3, w.F4, ia, ib);
    b -= tri(w.F5, w.F6, ia, ib);
    b += rect(w.F7, w.F8, ia, ib);
    return b;
}
BodyMoments sub6_region(const Sokl29Work& w, double ia, double ib) {
    // A box is built from four rectangles that share the origin as a corner. For x from -1 to 2
    // and y from -1.5 to 1 the areas are 2 + 1 + 3 + 1.5 = 7.5, that is 3 times 2.5.
    BodyMoments b = rect(w.F1, w.F2, ia, ib);
    b -= rect(w.F3, w.F4, ia, ib);
    b -= rect(w.F5, w.F6, ia, ib);
    b += rect(w.F7, w.F8, ia, ib);
    return b;
}
BodyMoments trapezoid_region(const Sokl29Work& w, double ia, double ib) {
    // F7 and F8 are slope and intercept of the upper line. The part up to F4 is taken off the part
    // up to F1, which leaves the range between them.
    BodyMoments b = body_between(w.F1, 0, 0, w.F7, w.F8, ia, ib);
    b -= rect(w.F3, w.F2, ia, ib);
    b -= body_between(w.F4, 0, 0, w.F7, w.F8, ia, ib);
    b += rect(w.F6, w.F5, ia, ib);
    return b;
}
void trace_descriptor(const Sokl29Work& w, const std::string& number) {
    trace({number + " F1 F2 F3 F4 ", w.F1, w.F2, w.F3, w.F4});
    trace({number + " F5 F6 F7 F8 ", w.F5, w.F6, w.F7, w.F8});
}

}  // namespace

BodyMoments body_between(double c, double lo_m, double lo_n, double hi_m, double hi_n, double ia, double ib) {
    Poly x;
    x.c[1] = 1;
    Poly one_minus;
    one_minus.c[0] = 1;
    one_minus.c[1] = -ia;
    Poly lo, hi;
    lo.c[0] = lo_n;
    lo.c[1] = lo_m;
    hi.c[0] = hi_n;
    hi.c[1] = hi_m;
    // Each limit is integrated from y = 0 and the two results are subtracted, so limits on either
    // side of the axis need no separate treatment.
    const Poly vol = inner_volume(hi, one_minus, ib) - inner_volume(lo, one_minus, ib);
    const Poly ym = inner_y(hi, one_minus, ib) - inner_y(lo, one_minus, ib);
    return {integral_0_to(vol, c), integral_0_to(x * vol, c), integral_0_to(ym, c)};
}

double inverse_distance(float a) { return 1.0 / static_cast<double>(a); }

Sokl29Work& sokl29_work() {
    // One object for the whole program. A member keeps its value until some block sets it, also
    // across load cases, so a block must not count on finding zeros.
    static Sokl29Work w;
    return w;
}

// Four values describe the region: a is the slope of the line, b and d the ends of the range, c
// the straight edge. Exchanging b and d reverses the sign of the volume.
void Sokl29Work::SETF(float a, float b, float c, float d) {
    F1 = F5 = a;
    F2 = F3 = b;
    F4 = F8 = c;
    F6 = F7 = d;
}

// The qualified name reaches the free function; unqualified it would find this member.
void Sokl29Work::Zuw4(float a, float b, float c, float d) { footing::Zuw4(F1, F2, F3, F4, F5, F6, F7, F8, a, b, c, d); }

// Distances of the centroid from the axes x = -E3 y (V8) and y = E3 x (V9). For E3 = 0.75, sine
// and cosine are 0.6 and 0.8; the point (1, 2) gives V8 = 0.8 + 1.2 = 2 and V9 = 1.6 - 0.6 = 1. X0
// and Y0 must be in the order x, y by now.
void Sokl29Work::LEV133() {
    const double t = std::atan(static_cast<double>(E3));
    V8 = static_cast<float>(std::fabs(std::cos(t) * X0 + std::sin(t) * Y0));
    V9 = static_cast<float>(std::fabs(std::cos(t) * Y0 - std::sin(t) * X0));
    trace({"133 V8 V9 X0 Y0 E3 M ", V8, V9, X0, Y0, E3, M});
}

void Sokl29Work::LEVK() {
    const double t = std::atan(static_cast<double>(E3));
    const float s = static_cast<float>(std::sin(t)), c = static_cast<float>(std::cos(t));
    // Puts the lever of the current direction into V8, whichever axis that is. In direction 1, V8
    // thus changes from its LEV133 meaning to the distance from y = E3 x, and V9 is left alone.
    if (static_cast<int>(K9) == 2) {
        V8 = static_cast<float>(std::fabs(std::cos(t) * X0 + std::sin(t) * Y0));
        trace({"5850 V8 X0 Y0 E3 ", V8, X0, Y0, E3});
        trace({"5850 SIN(ATAN(E3)) COS(ATAN(E3)) ", s, c});
    } else {
        V8 = static_cast<float>(std::fabs(std::cos(t) * Y0 - std::sin(t) * X0));
        trace({"5840 V8 X0 Y0 E3 ", V8, X0, Y0, E3});
        trace({"5840 SIN(ATAN(E3)) COS(ATAN(E3)) ", s, c});
    }
}

void Sokl29Work::SWAP56() {
    trace({"5956 S9 A ", S9, A});
    // When S9 differs from A, x was the integration variable and X0 holds the y coordinate. The
    // exchange restores the order x, y that LEVK needs.
    if (std::fabs(S9 - A) > 0.00001f) std::swap(X0, Y0);
    LEVK();
}

void Sokl29Work::CENT97() {
    // S7 is the distance along the integration variable and S6 the one along the inner variable,
    // so the same formula serves both frames.
    const BodyMoments b = sub5_region(*this, inverse_distance(S7), inverse_distance(S6));
    V6 = static_cast<float>(Z0 * b.Sy);
    V7 = static_cast<float>(Z0 * b.Sx);
    // V0 must already belong to this descriptor, since the moments are divided by it here. The
    // callers therefore run SUB5 first.
    X0 = centroid(V6, V0);
    Y0 = centroid(V7, V0);
    // MOB and MST are running sums over the bodies, not values of this one.
    MOB += V6;
    MST += V7;
    trace_descriptor(*this, "97");
    trace({"97 Z0 S6 S7 V0 ", Z0, S6, S7, V0});
    trace({"97 X0 Y0 V6 V7 ", X0, Y0, V6, V7});
    trace({"97 MOB MST RW1 RW2 ", MOB, MST, RW1, RW2});
    trace({"97 ", ret, " S9 A ", S9, A});
    if (std::fabs(S9 - A) > 0.00001f) std::swap(X0, Y0);
    LEV133();
}

void Sokl29Work::CENT123() {
    // Rectangles are read in the plain frame, x first, so unlike CENT97 no exchange is needed and
    // S6, S7 and S9 play no part.
    const BodyMoments b = sub6_region(*this, inverse_distance(A), inverse_distance(Y));
    V6 = static_cast<float>(Z0 * b.Sx);
    V7 = static_cast<float>(Z0 * b.Sy);
    X0 = centroid(V6, V2);
    Y0 = centroid(V7, V2);
    trace_descriptor(*this, "123");
    trace({"123 Z0 A Y V2 ", Z0, A, Y, V2});
    trace({"123 X0 Y0 V6 V7 ", X0, Y0, V6, V7});
    trace({"123 ", ret, " "});
    LEV133();
}

void Sokl29Work::BODY5() {
    SUB5(F1, F2, F3, F4, F5, F6, F7, F8, S6, S7, A, Y, Z0, V0);
    CENT97();
}

void Sokl29Work::BODY5Y() {
    S6 = Y;
    S9 = 0;
    S7 = A;
    BODY5();
}

// Uses the frame of BODY5Y but hands Y and A to SUB5 in the opposite order; centroid and levers
// are formed the same way.
void Sokl29Work::BODY5X() {
    S6 = Y;
    S9 = 0;
    S7 = A;
    SUB5(F1, F2, F3, F4, F5, F6, F7, F8, S6, S7, Y, A, Z0, V0);
    CENT97();
}

void Sokl29Work::BODY6() {
    SUB6(F1, F2, F3, F4, F5, F6, F7, F8, A, Y, Z0, V2);
    CENT123();
}

void Sokl29Work::V5700() {
    const double ia1 = inverse_distance(S7), ib1 = inverse_distance(S6);
    // The rectangles are read in the plain frame with F2 and F5 as x extents, the trapezoids in
    // the frame given by S6 and S7. C6000 takes all four bodies in the latter, with F3 and F6
    // first.
    const double ia2 = inverse_distance(A), ib2 = inverse_distance(Y);
    const double v = body_between(F1, 0, 0, F7, F8, ia1, ib1).V - rect(F2, F3, ia2, ib2).V -
                     body_between(F4, 0, 0, F7, F8, ia1, ib1).V + rect(F5, F6, ia2, ib2).V;
    V0 = static_cast<float>(Z0 * v);
    trace_descriptor(*this, "5700");
    trace({"5700 Z0 S6 S7 V0 ", Z0, S6, S7, V0});
    trace({"5700 ", ret, " "});
}

void Sokl29Work::C6000() {
    const BodyMoments b = trapezoid_region(*this, inverse_distance(S7), inverse_distance(S6));
    V6 = static_cast<float>(Z0 * b.Sy);
    V7 = static_cast<float>(Z0 * b.Sx);
    X0 = centroid(V6, V0);
    Y0 = centroid(V7, V0);
    trace_descriptor(*this, "6000");
    trace({"6000 Z0 S6 S7 V0 ", Z0, S6, S7, V0});
    trace({"6000 X0 Y0 V6 V7 ", X0, Y0, V6, V7});
    trace({"6000 ", ret, " "});
    SWAP56();
}

void Sokl29Work::V5900() {
    const BodyMoments b = body_between(F1, F2, 0, F7, F8, inverse_distance(S7), inverse_distance(S6));
    // The small addend keeps the volume of an empty range off zero; in DIF59 it drops out with the
    // difference.
    V0 = static_cast<float>(Z0 * b.V) + 1e-10f;
    V6 = static_cast<float>(Z0 * b.Sy);
    V7 = static_cast<float>(Z0 * b.Sx);
    trace({"5900 F1 F2 F3 ", F1, F2, F3});
    trace({"5900 F5 F6 F7 F8 ", F5, F6, F7, F8});
    trace({"5900 Z0 S6 S7 V0 ", Z0, S6, S7, V0});
    trace({"5900 V6 V7 ", V6, V7});
    trace({"5900 ", ret, " "});
    // Leaves V6 as the x moment and V7 as the y moment in either frame, so that DIF59 can subtract
    // them directly.
    if (std::fabs(S9 - A) > 0.00001f) std::swap(V6, V7);
}

namespace {
// X9 and the first moments of a weight body of unit-weight moments b.
void weigh(Sokl29Work& w, const BodyMoments& b, bool x_first) {
    const double g = w.gamma();
    // The addend keeps the divisions below finite: a body without area gets the centroid 0 instead
    // of 0/0.
    w.X9 = static_cast<float>(b.V * g) + 1e-10f;
    w.X6 = static_cast<float>(g * b.Sy);
    w.X7 = static_cast<float>(g * b.Sx);
    // Rectangle bodies give x first. The others give the inner variable first, as CENT97 does, and
    // leave the exchange to SWAP56.
    w.X0 = static_cast<float>((x_first ? g * b.Sx : g * b.Sy) / w.X9);
    w.Y0 = static_cast<float>((x_first ? g * b.Sy : g * b.Sx) / w.X9);
}
}  // namespace

void Sokl29Work::W5800() {
    weigh(*this, trapezoid_region(*this, 0, 0), false);
    trace_descriptor(*this, "5800");
    trace({"5800 X0 Y0 X6 X7 X9 ", X0, Y0, X6, X7, X9});
    SWAP56();
}

void Sokl29Work::W5940() {
    BodyMoments b = body_between(F1, F2, 0, F7, F8, 0, 0);
    // Takes the part up to F3 off the part up to F1, leaving the range between them under the line
    // F7 x + F8 and above F2 x.
    b -= body_between(F3, F2, 0, F7, F8, 0, 0);
    weigh(*this, b, false);
    trace_descriptor(*this, "5940");
    trace({"5940 X0 Y0 X6 X7 X9 ", X0, Y0, X6, X7, X9});
    trace({"5940 ", ret, " "});
    SWAP56();
}

void Sokl29Work::W5970() {
    weigh(*this, sub5_region(*this, 0, 0), false);
    trace_descriptor(*this, "5970");
    trace({"5970 X0 Y0 Volumen ", X0, Y0, X9});
    trace({"5970 ", ret, " "});
    SWAP56();
}

void Sokl29Work::W5985() {
    // The centroid comes out as x, y at once, so S9 has to equal A here or SWAP56 would exchange
    // it. ZB6 sets it that way.
    weigh(*this, sub6_region(*this, 0, 0), true);
    trace_descriptor(*this, "5985");
    trace({"5985 X0 Y0 Volumen ", X0, Y0, X9});
    trace({"5985 ", ret, " "});
    SWAP56();
}

namespace {
// The weight body after `body`, taken off Y2 with the lever LEVK left; the trace names
// Y2 first or the lever first.
void less_weight(Sokl29Work& w, void (Sokl29Work::*body)(), bool magnitude, const char* label, bool y2_first) {
    (w.*body)();
    w.Y2 = w.Y2 - (magnitude ? std::fabs(w.X9) : w.X9) * w.V8;
    if (y2_first) trace({label, w.Y2, w.X9, w.V8});
    else trace({label, w.V8, w.X9, w.Y2});
}
// The pressure term |V0| V8 added to Y2 before the weight of an "A" block.
void plus_pressure(Sokl29Work& w, const char* label) {
    w.Y2 = w.Y2 + std::fabs(w.V0) * w.V8;
    trace({label, w.V8, w.V0, w.Y2});
}
}  // namespace

void Sokl29Work::G85() { less_weight(*this, &Sokl29Work::W5985, false, "6940 Y2 X9 V8 ", true); }
void Sokl29Work::G85A() {
    Y2 = Y2 + V2 * V8;
    trace({"6936 Y2 V2 V8 ", Y2, V2, V8});
    G85();
}
void Sokl29Work::G70() { less_weight(*this, &Sokl29Work::W5970, true, "6948 V8 X9 Y2 ", false); }
void Sokl29Work::G70A() {
    plus_pressure(*this, "6944 V8 V0 Y2 ");
    G70();
}
void Sokl29Work::G40() { less_weight(*this, &Sokl29Work::W5940, true, "6804 V8 X9 Y2 ", false); }
void Sokl29Work::G40A() {
    plus_pressure(*this, "6800 V8 V0 Y2 ");
    G40();
}
void Sokl29Work::G58() { less_weight(*this, &Sokl29Work::W5800, true, "6922 Y2 X9 V8 ", true); }
void Sokl29Work::G58S() {
    // Assigns Y2 where G70A and G40A add to it, so this block starts the sum of a side.
    Y2 = std::fabs(V0) * V8;
    trace({"6918 Y2 V0 V8 ", Y2, V0, V8});
    G58();
}

void Sokl29Work::ZLA() {
    S9 = A;
    S6 = A;
    S7 = Y;
    // The line y = E4 x + E5 solved for x, so E4 must not be 0. E4 = 2 and E5 = -1 give x = 0.5 y
    // + 0.5, and y = 1 leads to x = 1.
    F7 = 1.0f / E4;
    F8 = -E5 / E4;
}

void Sokl29Work::ZLB() {
    S6 = Y;
    S9 = 0;
    S7 = A;
    F7 = E4;
    F8 = E5;
}

void Sokl29Work::TRAP(float a, float b, float c) {
    ZLA();
    F1 = F3 = a;
    F2 = F5 = b;
    F4 = F6 = c;
    // V5700 has to come first, because C6000 divides its moments by the V0 found there. ZLA has
    // already supplied the line and the frame for both.
    V5700();
    C6000();
    G58S();  // sets Y2 to the pressure term and takes off the weight (G58)
}

void Sokl29Work::TRAPB(float a, float b, float c) {
    ZLB();
    F1 = F2 = a;
    F3 = F6 = b;
    F4 = F5 = c;
    V5700();
    // V5700 wants the x extent of a rectangle in F2 and F5, C6000 in F3 and F6. In this frame the
    // pairs must change places in between, and they stay exchanged afterwards.
    std::swap(F2, F3);
    std::swap(F5, F6);
    C6000();
}

void Sokl29Work::DIF59(float a, float b, float c) {
    F1 = a;
    F2 = b;
    V5900();
    // The second V5900 overwrites all three values, so those of the range up to a are kept here;
    // the difference is the body between c and a.
    const float v0 = V0, v6 = V6, v7 = V7;
    F1 = c;
    V5900();
    V0 = v0 - V0;
    RW1 = v6 - V6;
    RW2 = v7 - V7;
    trace({"6968 MX MY V0 ", RW1, RW2, V0});
    X0 = centroid(RW1, V0);
    Y0 = centroid(RW2, V0);
    LEVK();
    // Only after the division: volume and moments must carry the same sign for the centroid to
    // come out right.
    V0 = std::fabs(V0);
}

namespace {
// The frame of a body read with the zero line solved for x.
void swapped_frame(Sokl29Work& w) {
    w.S9 = w.A;
    w.S6 = w.A;
    w.S7 = w.Y;
}
// The SUB5 body with its rectangles in the swapped frame, its centroid and the lever of
// the direction.
void swapped_body5(Sokl29Work& w) {
    SUB5(w.F1, w.F2, w.F3, w.F4, w.F5, w.F6, w.F7, w.F8, w.S6, w.S7, w.A, w.Y, w.Z0, w.V0);
    w.CENT97();
    // CENT97 leaves in V8 the distance from the second axis. LEVK replaces it with the lever of
    // the current direction, which plus_pressure multiplies by.
    w.LEVK();
}
}  // namespace

void Sokl29Work::Q68() {
    trace_descriptor(*this, "6821");
    S9 = 0;
    Q68B();
}

void Sokl29Work::Q68B() {
    S6 = Y;
    S7 = A;
    Q68C();
}

void Sokl29Work::Q68C() {
    SUB5(F1, F2, F3, F4, F5, F6, F7, F8, S6, S7, A, Y, Z0, V0);
    trace_descriptor(*this, "6824");
    // The centroid integrals take the extent along the integration variable from F3 and F7, so the
    // pairs are exchanged once SUB5 has found V0. They stay exchanged for the weight body; a
    // second call needs a new descriptor, or it would turn them back.
    std::swap(F3, F4);
    std::swap(F7, F8);
    CENT97();
    LEVK();
}

void Sokl29Work::ZQ68(float a, float b, float c, float d) {
    Zuw4(a, b, c, d);
    swapped_frame(*this);
    Q68C();
}

void Sokl29Work::Q73() {
    swapped_frame(*this);
    std::swap(F3, F4);
    std::swap(F7, F8);
    swapped_body5(*this);
}

void Sokl29Work::Q627(float a, float b, float c, float d) {
    SETF(a, b, c, d);
    trace_descriptor(*this, "6827");
    swapped_frame(*this);
    swapped_body5(*this);
}

void Sokl29Work::ZB6(float a, float b, float c, float d) {
    Zuw4(a, b, c, d);
    // BODY6 itself does not read this frame. It is set for the weight body that follows, where S9
    // = A keeps the centroid in the order x, y.
    swapped_frame(*this);
    BODY6();
}

void Sokl29Work::DD(float a, float b, float c, float d) {
    SETF(a, b, c, d);
    swapped_frame(*this);
    swapped_body5(*this);
}

void Sokl29Work::DD0(float a, float b, float c, float d) {
    SETF(a, b, c, d);
    swapped_frame(*this);
    S9 = 0;
    swapped_body5(*this);
}

void Sokl29Work::X575() {
    // The intersection of y = M x with y = E4 x + E5. E4 = 2, M = 0.5 and E5 = -3 give T2 = 2 and
    // T3 = 1. For equal slopes the addend avoids a division by zero.
    T2 = -E5 / (E4 - M + 1e-10f);
    T3 = T2 * M;
    trace({"5750 T2 T3 M E4 E5 ", T2, T3, M, E4, E5});
}

void Sokl29Work::RED(int k) {
    // k selects the side's entries of SUk and LUk, K9 tells the direction. Y2 has to be complete,
    // with the weight taken off, before this call, and the next side may overwrite it afterwards.
    FUSU2(K9, Y2, M0, V, U, YV, E3, IK, KMODE, SUk[k], QB, LUk[k]);
}

}  // namespace orv::footing
