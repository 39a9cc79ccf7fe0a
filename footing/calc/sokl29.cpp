// The main moments of the two-axis footing: the load-case loop over FU1, the dispatch
// on the case family and the results in FU2; and case family 4 (closed joint).
#include "footing/calc/sokl29.h"
#include "footing/calc/fu1.h"
#include "footing/calc/twoaxis.h"
#include "footing/calc/wordstore.h"
#include "masklib/screen/progress.h"
#include "masklib/screen/screen.h"
#include "masklib/services/early_end.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <cmath>
#include <string>

namespace orv::footing {

namespace {

using namespace orv::mask;

// Turns the load-case records of FU1 into the moments about the two main axes and stores them in
// FU2. Sokl29 reads the position record, copies one load case after another into the static
// Sokl29Work, lets the family chosen by K3 build both directions and writes the results. Family 4
// cuts the footing along a section line, gathers pressure volume times lever less weight times
// lever in Y2, and gives each side to RED, which passes Y2 and YV on to FUSU2. The blocks exchange
// everything through members, so the order of their calls matters. The state word of FU1 is
// written last.
constexpr int kFfUnit = kTraceFF;

void trace(std::initializer_list<io::OutItem> items) { io::write_list(kTraceFF, items); }

std::string pad25(std::string s) {
    // resize cuts a longer text as well as filling a shorter one: the first title has 16
    // characters and gets nine blanks, the second is exactly 25 long.
    s.resize(25, ' ');
    return s;
}

void close_all_three() {
    int istat = 0;
    Closan(kSokl29Fu1Unit, istat);
    Closan(kSokl29Fu2Unit, istat);
    Closan(kFfUnit, istat);
}

}  // namespace

// SU and LU are indexed by load case and side, so row J belongs to record J of FU1. There is no
// return status: a failed open, read or write ends the run before the state word of FU1 is
// written.
void Sokl29(Array2<float, 4, 4>& SU, Array2<float, 4, 4>& LU, int IK, float AUFSPA) {
    Sokl29Work& w = sokl29_work();
    int istat = 0;
    Openan(kFfUnit, istat, 2, "FF", kUnknown, kFormatted, kSequential, 0, 4);
    if (istat != 0) return;
    Openan(kSokl29Fu1Unit, istat, 3, "FU1", kOld, kUnformatted, kDirect, kPageBytes, 4);
    // FU2 is opened only after FU1 succeeded, so istat still holds the first failure when it is
    // tested below.
    if (istat == 0) Openan(kSokl29Fu2Unit, istat, 3, "FU2", kOld, kUnformatted, kDirect, kPageBytes, 4);
    if (istat != 0) {
        close_all_three();
        return;
    }
    Eas();
    Berwin(pad25("Berechnung l\x84uft"), pad25("Hauptmomente M XSI/ M ETA"));
    w.KMODE = 4;
    w.IK = IK;
    w.AUFSPA = AUFSPA;

    // The work object outlives the call, so the sums of an earlier run would otherwise enter the
    // first load case. The end of the loop clears them again for the next one.
    w.Y2 = 0;
    w.YV[1] = w.YV[2] = 0;
    PositionRecord p;
    set_word_pointer(kSokl29Fu1Unit, kFu1PositionWord);
    if (!Fules19a(p, kSokl29Fu1Unit)) {
        close_all_three();
        return;
    }
    w.N3 = p.N3;
    w.D = p.D;
    w.U = p.U;
    w.V = p.V;
    trace({"310 N3 B B0 G ", p.N3, p.B, p.B0, p.G});
    trace({"310 H D Z7 Z8 ", p.H, p.D, p.Z7, p.Z8});
    trace({"310 U V D1 D2 ", p.U, p.V, p.D1, p.D2});
    trace({"310 R B3 B4 S ", p.R, p.B3, p.B4, p.S});
    trace({"310 B2 A0 B1 AUFSPA ", p.B2, p.A0, p.B1, AUFSPA});
    // The arrays of the axis ends hold four load cases; a count beyond that (or none
    // that reads as a number) is a damaged work file, not a footing.
    if (!(w.N3 > -0.5f && w.N3 < 4.5f)) {
        close_all_three();
        early_end("  Die Arbeitsdatei FU1 ist fehlerhaft (Anzahl der Lastf\x84lle " +
                      std::to_string(w.N3) + ") !  ",
                  true);
        return;
    }
    // Rounding, not truncation: a stored 2.9999 means three load cases. The range test above
    // leaves 0 to 4; with 0 the loop is skipped and the state word is still written.
    const int n = static_cast<int>(std::lround(w.N3));
    for (int J = 1; J <= n; ++J) {
        LoadCaseRecord r;
        // The pointer is set anew for each J, so a record is found by its number and not by where
        // the previous read stopped.
        set_word_pointer(kSokl29Fu1Unit, fu1_load_case_word(J));
        if (!Fules21(r, kSokl29Fu1Unit)) {
            close_all_three();
            return;
        }
        w.U1 = r.U1; w.U2 = r.U2; w.U3 = r.U3; w.U4 = r.U4;
        w.U5 = r.U5; w.U6 = r.U6; w.U7 = r.U7; w.U8 = r.U8;
        w.E3 = r.E3; w.E4 = r.E4; w.E5 = r.E5; w.A = r.A; w.Y = r.Y; w.Z0 = r.Z0;
        w.K3 = r.K3; w.S9 = r.S9; w.M0 = r.M0; w.P = r.P; w.L = r.L; w.W = r.W; w.Q = r.Q;
        trace({"400 J U1 U2 U3 U4 ", J, w.U1, w.U2, w.U3, w.U4});
        trace({"400 U5 U6 U7 U8 ", w.U5, w.U6, w.U7, w.U8});
        trace({"400 E3 E4 E5 A ", w.E3, w.E4, w.E5, w.A});
        trace({"400 Y Z0 K3 S9 ", w.Y, w.Z0, w.K3, w.S9});
        trace({"400 M0 P L W Q ", w.M0, w.P, w.L, w.W, w.Q});
        // Copies row J, so that the blocks can pick the values of a side by its number 1 to 4
        // without knowing the load case.
        for (int k = 1; k <= 4; ++k) {
            w.SUk[k] = SU(J, k);
            w.LUk[k] = LU(J, k);
        }
        trace({"400 LU1 LU2 LU3 LU4 ", w.LUk[1], w.LUk[2], w.LUk[3], w.LUk[4]});
        trace({"400 SU1 SU2 SU3 SU4 ", w.SUk[1], w.SUk[2], w.SUk[3], w.SUk[4]});
        bool designed = true;
        // K3 is a float and is truncated here. A value outside 1 to 4 runs no family: YV stays 0
        // and K3 goes to FU2 unchanged.
        switch (static_cast<int>(w.K3)) {
            case 1: designed = w.family1(); break;
            case 2: designed = w.family2(); break;
            case 3: designed = w.family3(); break;
            case 4: designed = w.family4(); break;
            default: break;
        }
        // A selection that found no case in its last pass leaves the moments found so
        // far; -1 in the family word tells the design pass not to design from them.
        float k3 = w.K3;
        if (!designed) {
            k3 = -1.0f;
            trace({"3334 KEIN FALL GEFUNDEN, LASTFALL NICHT BEMESSEN J K3 ", J, w.K3});
        }
        set_word_pointer(kSokl29Fu2Unit, fu2_load_case_word(J));
        // The sequence of these nine words is the record layout of FU2; a reader has to take them
        // in the same order.
        for (float v : {w.YV[1], w.YV[2], w.E3, w.E4, w.E5, w.A, w.Y, w.Z0, k3})
            if (!L44put(kSokl29Fu2Unit, v)) {
                close_all_three();
                return;
            }
        w.Y2 = 0;
        w.YV[1] = w.YV[2] = 0;
    }
    // Reached only when each load case has been written; every earlier return leaves this word as
    // it was.
    set_word_pointer(kSokl29Fu1Unit, kFu1StateWord);
    if (!L44put(kSokl29Fu1Unit, 1.0f) || !L44fls()) {
        close_all_three();
        return;
    }
    close_all_three();
}

// ---- Case family 4 ------------------------------------------------------------------

bool Sokl29Work::family4() {
    K9 = 1.0f;
    trace({"2910 U1 U2 U3 U4 ", U1, U2, U3, U4});
    trace({"U5 U6 U7 U8 ", U5, U6, U7, U8});
    trace({"A Y S6 S7 ", A, Y, S6, S7});
    trace({"L P Q W ", L, P, Q, W});
    trace({"2910 U V M0 E3 ", U, V, M0, E3});
    QB = Z0;
    KMODE = 4;
    // Marks the frame in which y is the integration variable and x the inner one. S9 = A is the
    // sign by which SWAP56 and CENT97 leave X0 and Y0 unexchanged.
    auto lev_a = [this] { S6 = A; S9 = A; S7 = Y; };
    auto begin = [this](int number) {
        ret = number;
        trace({std::to_string(number) + " FALL "});
    };

    // Direction 1.
    int row = 1, c = 0;
    // The first row that holds wins, so the order counts. With P = 1.5, L = -1.5, U3 = -2, U4 = 2,
    // rows 1 to 4 fail and row 5 gives 3100; the test after the switch then turns it into 3064.
    // Row 9 has no condition, so c is never 0 after the loop.
    for (; row <= 9 && c == 0; ++row) {
        switch (row) {
            case 1: if (P < U3 && L < U4) c = 2930; break;
            case 2: if (L > U3 && P > U4) c = 3151; break;
            case 3: if (P > U3 && L > U4) c = 3002; break;
            case 4: if (L < U3 && P < U4) c = 3202; break;
            case 5: if (P >= U3 && L <= U4) c = 3100; break;
            case 6: if (L > U3 && P < U4) c = 3064; break;
            case 7: if (P < U3 && L > U4) c = 3064; break;
            case 8: if (L <= U3 && P >= U4) c = 3100; break;
            default: c = 2930; break;
        }
        // Case 3100 repeats a test and goes on at row 6 when it holds; row 6 takes it.
        if (c == 3100 && L > U3 && P < U4) c = 3064;
    }
    begin(c);
    switch (c) {
        case 2930:
            M = -E3;
            // -XS is the x at which the axis y = E3 x reaches the edge y = P: for E3 = 0.5 and P =
            // 1, XS is -2 and the crossing lies at x = 2.
            XS = -(1.0f / E3) * P;
            Zuw4(W, P, -XS, L); lev_a(); BODY6();
            // V9 is the lever about y = E3 x, the section line of direction 1. The product has to
            // be formed before G85, whose weight body replaces X0, Y0 and V8.
            Y2 = V2 * V9;
            trace({"SOKL29 2970 V2 V8 V9 Y2 ", V2, V8, V9, Y2});
            G85();
            SETF(E3, Q, L, -XS); BODY5X();
            // The body runs from the crossing back to Q, so with Q to the left of it the volume
            // comes out negative; fabs adds its size to the strip already in Y2.
            Y2 = Y2 + std::fabs(V0 * V9);
            trace({"SOKL29 2983 V0 V8 V9 Y2 ", V0, V8, V9, Y2});
            G70(); RED(2);
            SETF(E3, Q, P, -XS); BODY5X();
            // A plain assignment: the first side has gone through RED, and the other side starts
            // its own sum.
            Y2 = V0 * V9;
            trace({"SOKL29 2996 V0 V8 V9 Y2 ", V0, V8, V9, Y2});
            G70(); RED(1);
            break;
        case 3151: case3151(); break;
        case 3002:
            M = E3;
            XS = (1.0f / E3) * L;
            case3000();
            break;
        case 3202:
            M = E3;
            XS = (1.0f / E3) * std::fabs(P);
            case3200();
            break;
        case 3100:
            M = E3;
            // The section line spans the whole width from Q to W, so each side is a single body.
            // Integrating from Q to W above L, and from W to Q below P, makes both areas positive.
            SETF(M, W, L, Q); BODY5X(); Y2 = V0 * V9; G70(); RED(2);
            SETF(M, Q, P, W); BODY5X(); Y2 = V0 * V9; G70(); RED(1);
            break;
        case 3064:
            M = 1.0f / E3;
            // Here y is integrated from P to L and x lies between y / E3 and W. This W side is
            // below the axis for E3 > 0 and above it for E3 < 0, so the side number depends on the
            // sign.
            SETF(M, L, W, P); lev_a(); BODY5(); Y2 = V0 * V9; G70(); RED(E3 > 0.0f ? 2 : 1);
            SETF(M, P, Q, L); lev_a(); BODY5(); Y2 = V0 * V9; G70(); RED(E3 > 0.0f ? 1 : 2);
            break;
        default: break;
    }

    // Direction 2.
    K9 = 2.0f;
    trace({"3140 U1 U2 U3 U4 ", U1, U2, U3, U4});
    trace({"U5 U6 U7 U8 ", U5, U6, U7, U8});
    trace({"A Y S6 S7 ", A, Y, S6, S7});
    trace({"L P Q W ", L, P, Q, W});
    trace({"U V M0 ", U, V, M0});
    trace({"3140 YV(1) YV(2) ", YV[1], YV[2]});
    c = 0;
    // Same scheme as direction 1, now with W and Q against U2 and U1; the first row that holds
    // decides and row 9 is the fallback.
    for (row = 1; row <= 9 && c == 0; ++row) {
        switch (row) {
            case 1: if (W < U2 && U1 > Q) c = 3200; break;
            case 2: if (Q > U2 && U1 < W) c = 3350; break;
            case 3: if (Q < U2 && U1 > W) c = 3000; break;
            case 4: if (W > U2 && U1 < Q) c = 3151; break;
            case 5: if (W < U2 && U1 < Q) c = 3250; break;
            case 6: if (W >= U2 && U1 >= Q) c = 3282; break;
            case 7: if (Q <= U2 && U1 <= W) c = 3282; break;
            case 8: if (Q > U2 && U1 > W) c = 3250; break;
            default: c = 3151; break;
        }
        // Rows 6 and 7 are wider than the case they name. With W = 2, Q = -2, U1 = 3, U2 = -3, row
        // 6 gives 3282, but both strict tests hold here and the case becomes 3250.
        if (c == 3282 && Q > U2 && U1 > W) c = 3250;
    }
    begin(c);
    switch (c) {
        case 3200:
            M = -(1.0f / E3);
            XS = -std::fabs(P) * E3;
            case3200();
            break;
        case 3350:
            M = -E3;
            // The x of the second axis x = -E3 y at the edge y = P: E3 = -0.5 and P = 2 give XS =
            // 1, and the line y = x / M = 2x does pass through (1, 2).
            XS = -P * E3;
            Zuw4(W, P, XS, L); lev_a(); BODY6(); Y2 = V2 * V8; G85();
            SETF(1.0f / M, XS, L, Q); BODY5Y(); Y2 = Y2 + V0 * V8; G70(); RED(3);
            // The far side's triangles lie under the section line y = x / M, as those of
            // the near side do; under y = E3 x they would be cut by the other main axis.
            SETF(1.0f / M, Q, P, XS); BODY5Y(); Y2 = V0 * V8; G70(); RED(4);
            break;
        case 3000:
            M = 1.0f / (-E3);
            // The second axis at the lower edge: x = -E3 L, which equals |L| E3 because L is
            // negative.
            XS = std::fabs(L) * E3;
            case3000();
            break;
        case 3151: case3151(); break;
        case 3250:
            M = -(1.0f / E3);
            // The side above the line y = -x / E3 is the W side for E3 > 0 and the Q side for E3 <
            // 0, so sides 3 and 4 change places with the sign.
            SETF(M, Q, P, W); BODY5Y(); Y2 = V0 * V8; G70(); RED(E3 > 0.0f ? 3 : 4);
            SETF(M, W, L, Q); BODY5Y(); Y2 = V0 * V8; G70(); RED(E3 > 0.0f ? 4 : 3);
            break;
        case 3282:
            M = -E3;
            SETF(M, L, W, P); lev_a(); BODY5(); Y2 = V0 * V8; G70(); RED(3);
            SETF(M, P, Q, L); lev_a(); BODY5(); Y2 = V0 * V8; G70(); RED(4);
            break;
        default: break;
    }
    // Both selections end in a row without a condition, so this family always has a case to build.
    return true;
}

// Cases 3000 (direction 2) and 3002 (direction 1) after their M and XS.
void Sokl29Work::case3000() {
    // With a rising section line (M > 0), direction 1 has M = E3 > 0 and takes V9, while direction
    // 2 has M = -1 / E3 with E3 < 0 and takes V8.
    auto lambda = [this] { return E3 > 0.0f ? V9 : V8; };
    SETF(M, W, L, XS); BODY5X();
    Y2 = V0 * lambda();
    trace({"SOKL29 3016 V0 V8 ", V0, V8});
    G70(); RED(2, 3);
    // The strip between Q and XS lies wholly on one side of the line. S9 = A has to be set before
    // G85, because the weight centroid of a rectangle body is already in the order x, y.
    Zuw4(XS, P, Q, L); S6 = A; S9 = A; S7 = Y; BODY6();
    Y2 = V2 * lambda();
    trace({"SOKL29 3048 V2 V8 V9 ", V2, V8, V9});
    G85();
    SETF(M, XS, P, W); BODY5X();
    Y2 = Y2 + V0 * lambda();
    trace({"SOKL29 3059 Y2 V0 V8 V9 ", Y2, V0, V8, V9});
    G70();
    trace({"SOKL29 3061"});
    RED(1, 4);
}

// Case 3151 of either direction.
void Sokl29Work::case3151() {
    M = -(1.0f / E3);
    XS = std::fabs(P) * E3;
    SETF(W, P, XS, L); S7 = Y; BODY6(); Y2 = V2 * V8; G85();
    SETF(M, Q, P, XS); BODY5Y(); Y2 = Y2 + V0 * V8; G70(); RED(3);
    SETF(M, XS, L, Q); BODY5Y(); Y2 = V0 * V8; G70(); RED(4);
}

// Cases 3200 (direction 2) and 3202 (direction 1) after their M and XS. The pressure
// terms take the lever about the section line of the direction (V9 for the first axis,
// as cases 3000 and 3002 do); V8 in direction 1 would be the lever about the other one.
void Sokl29Work::case3200() {
    auto lambda = [this] { return K9 == 1.0f ? V9 : V8; };
    // From W to XS the body lies between the upper edge P and the line. The strip between XS and
    // Q, added to the other side below, is full height.
    SETF(M, XS, P, W); BODY5Y();
    Y2 = V0 * lambda();
    trace({"3216 Y2 V0 V8 ", Y2, V0, V8});
    G70();
    trace({"SOKL29 3218"});
    RED(3);
    Zuw4(XS, P, Q, L); S6 = A; S9 = A; S7 = Y; BODY6();
    Y2 = V2 * lambda();
    trace({"3230 Y2 V2 V8 ", Y2, V2, V8});
    G85();
    SETF(M, W, L, XS); BODY5Y();
    Y2 = Y2 + V0 * lambda();
    trace({"3242 Y2 V0 V8 ", Y2, V0, V8});
    G70(); RED(4);
}

}  // namespace orv::footing
