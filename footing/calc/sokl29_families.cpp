// Case families 1, 2 (zero line across two opposite edges) and 3 (one corner in
// tension) of the main moments.
#include "footing/calc/sokl29.h"
#include "footing/calc/twoaxis.h"
#include "platform/io/units.h"

#include <cmath>
#include <string>

namespace orv::footing {

namespace {

void trace(std::initializer_list<io::OutItem> items) { io::write_list(kTraceFF, items); }

// A record that matches no row keeps switching in families 1 and 2; the third pass ends
// the load case (the first two are the two directions, the third runs the case of
// direction 1 as direction 2 in family 1).
constexpr int kMaxPasses = 3;

}  // namespace

// ---- Case family 3 ------------------------------------------------------------------

char Sokl29Work::select3(int row) {
    // The number goes into ret and the trace as soon as a row's first test holds, before the
    // re-test that decides. A rejected row therefore leaves its number in ret until a later row or
    // run3 overwrites it.
    auto fall = [this](int number, const char* name) {
        ret = number;
        trace({std::to_string(number) + " FALL " + name});
    };
    if (row == 1) trace({"6507 VOR SPRUNG ZU 7718 FALL K M U9 K9 ", 0.0f, M, U9, K9});
    // Rows are tried in a fixed order and the first that passes wins, so later rows rest on what
    // the earlier ones ruled out. The last row returns on either outcome, so the loop always ends
    // with a case letter.
    for (;;) {
        switch (row) {
            case 1:
                if (U8 <= U3 && U9 > P) {
                    fall(7718, "K");
                    if (P <= U4) return 'K';
                }
                row = 2;
                break;
            case 2:
                trace({"6508 VOR SPRUNG ZU 7454 FALL E"});
                if (U8 >= U3 && M * U5 <= U6) {
                    fall(7454, "E");
                    trace({"7454 U3 U4 L Q P ", U3, U4, L, Q, P});
                    if (L <= U3 && P <= U4) return 'E';
                }
                row = 3;
                break;
            case 3:
                trace({"6509 VOR SPRUNG ZU 7120 FALL Ba"});
                // Rows 3 and 4 part at U8 against U4. With U3 = 1, U4 = 3, L = -1 and P = 3.5, U8
                // = 2 ends here as Ba. U8 = 4 fails this re-test after 7120 has been noted and
                // ends in row 4 as B, with 7068 in ret.
                if (U8 >= U3 && P >= U4) {
                    fall(7120, "Ba");
                    if (U8 < U4 && L < U3) return 'b';
                }
                row = 4;
                break;
            case 4:
                trace({"6509 VOR SPRUNG ZU 7068 FALL B"});
                if (U8 >= U3 && U8 >= U4) {
                    fall(7068, "B");
                    if (L <= U3 && (L == U3 || L <= U4)) return 'B';
                }
                row = 5;
                break;
            case 5:
                trace({"6509 VOR SPRUNG ZU 7360 FALL D"});
                if (L > U3 && P < U4) return 'D';
                row = 6;
                break;
            case 6:
                trace({"6509 VOR SPRUNG ZU 7276 FALL Ca"});
                // Rows 6 and 7 split L >= U3 at U8 against U4 and so take every such record
                // between them. From row 8 on, L lies below U3.
                if (L >= U3 && U8 < U4) return 'c';
                row = 7;
                break;
            case 7:
                trace({"6509 VOR SPRUNG ZU 7212 FALL C"});
                if (L >= U3 && U8 >= U4) return 'C';
                row = 8;
                break;
            case 8:
                trace({"6509 VOR SPRUNG ZU 7000 FALL A"});
                if (L < U3 && L >= U4) {
                    fall(7000, "A");
                    if (U8 >= U3) return 'A';
                }
                row = 9;
                break;
            case 9:
                trace({"6520 VOR SPRUNG ZU 7544 FALL F"});
                if (M * U5 >= U6 && L <= U4) {
                    fall(7544, "F");
                    if (U8 <= U3) return 'F';
                }
                row = 10;
                break;
            case 10:
                // This row changes state before it tests: X575 runs and U9 is cleared even if the
                // row is then rejected. It has to stay behind row 1, which reads U9.
                X575();
                U9 = 0;
                trace({"6528 VOR SPRUNG ZU 7798 FALL G"});
                if (P < U4) {
                    fall(7798, "G");
                    // P / M is where the section line x = y / M reaches y = P. M = 2 and P = 3
                    // give 1.5: with U5 = 2 the case is G, with U5 = 1 it is J, and run3 then
                    // replaces 7798 in ret with 7990.
                    return (1.0f / M) * P <= U5 ? 'G' : 'J';
                }
                row = 11;
                break;
            case 11:
                trace({"6528 VOR SPRUNG ZU 7844 FALL H"});
                if (L <= U4) return 'H';
                row = 12;
                break;
            default:
                trace({"6528 VOR SPRUNG ZU 7904 FALL I"});
                fall(7904, "I");
                // D can come from here as well as from row 5; run3 then changes ret from 7904 to
                // 7360.
                return U6 / M >= U5 || L <= U4 ? 'I' : 'D';
        }
    }
}

// Cases Ba, Ca, D and E begin alike: the pressure band between the section line
// x = y / M and the zero line from y = c to y = a, less its weight; the trace lines name
// Y2 first or the lever first.
void Sokl29Work::band3(float a, float c, const char* label1, const char* label2, bool y2_first) {
    // Y2 is assigned here, not added to, so band3 has to come first in a case and further shares
    // are added after it. The weight X9 acts at the same V8: V0 = 100, X9 = 20 and V8 = 0.5 give
    // 50, then 40. A null label drops that trace line.
    ZLA();
    DIF59(a, 1.0f / M, c);
    Y2 = V0 * V8;
    if (label1) {
        if (y2_first) trace({label1, Y2, V0, V8});
        else trace({label1, V8, V0, Y2});
    }
    // W5940 takes no arguments; the band's bounds are handed over in F1 to F3 and must be in place
    // before the call.
    F1 = a; F2 = 1.0f / M; F3 = c;
    W5940();
    Y2 = Y2 - X9 * V8;
    if (label2) {
        if (y2_first) trace({label2, Y2, X9, V8});
        else trace({label2, V8, X9, Y2});
    }
}

// Each case cuts the area into parts. The shape helpers leave V0 and V8, Y2 gathers the products,
// and RED closes the part with its axis ends. All of them work on shared members, so the order of
// calls within a case is part of the calculation.
void Sokl29Work::run3(char c) {
    auto fall = [this](int number, const char* name) {
        ret = number;
        trace({std::to_string(number) + " FALL " + name});
    };
    // Cases whose re-test came before them have written their line already.
    switch (c) {
        // select3 returns these letters without having set their own number. For J, and for D out
        // of the last row, ret still holds another case's number at this point.
        case 'D': fall(7360, "D"); break;
        case 'c': fall(7276, "Ca"); break;
        case 'C': fall(7212, "C"); break;
        case 'H': fall(7844, "H"); break;
        case 'J': fall(7990, "J"); break;
        default: break;
    }
    switch (c) {
        case 'A':
            TRAP(P, Q, U8);
            ZB6(W, U8, Q, U3);
            // In direction 1 (K9 = 1) V9 replaces V8, and this has to happen before G85A;
            // direction 2 keeps V8.
            if (K9 < 1.5f) V8 = V9;
            G85A();
            DD(1.0f / M, U3, Q, L); G70A(); RED(1, 4);
            DD(1.0f / M, L, W, U3);
            Y2 = V0 * V8;
            trace({"7060 Y2 V0 V8 ", Y2, V0, V8});
            G70(); RED(2, 3);
            break;
        case 'B': {
            TRAP(P, Q, U8);
            Zuw4(M, Q, U8, W); Q68(); G70A();
            // The two RED calls of this case take complementary ends: 1 then 2 in direction 1, and
            // in direction 2 either 3 then 4 for a positive E3 or 4 then 3 otherwise. Changing one
            // expression alone would put both parts on the same end.
            RED(K9 == 1.0f ? 1 : (E3 > 0.0f ? 3 : 4));
            Zuw4(M, W, L, Q);
            // In direction 1 every sloping line takes Q68B, in direction 2 only one steeper than
            // 1. E3 = 4 gives M = 4 with Q68B, then M = -0.25 with Q68. E3 = 0.5 gives Q68B both
            // times, for 0.5 and for -2.
            if (std::fabs(M) > 1.0f || (K9 < 1.5f && std::fabs(M) > 0.0f)) {
                S9 = A;
                Q68B();
            } else {
                Q68();
            }
            Y2 = std::fabs(V0) * V8;
            G70();
            RED(K9 == 1.0f ? 2 : (E3 > 0.0f ? 4 : 3));
            break;
        }
        case 'b':
            band3(U4, U8, nullptr, nullptr, false);
            F1 = F3 = P; F2 = F5 = Q; F4 = F6 = U4;
            V5700(); C6000();
            // Y2 still holds the share from band3, so this one is added; G58 follows once the sum
            // is complete.
            Y2 = Y2 + V0 * V8;
            G58();
            Zuw4(1.0f / M, U3, W, U8); Q73();
            Y2 = Y2 + V0 * V8;
            G70(); KMODE = 2; RED(1, 3);
            Zuw4(M, W, L, Q); Q68B();
            // RED has closed the first part, so Y2 starts again instead of being added to.
            Y2 = V0 * V8;
            trace({"7204 V8 V0 Y2 ", V8, V0, Y2});
            G70(); KMODE = 4; RED(2, 4);
            break;
        case 'C':
            TRAP(P, Q, U8);
            ZB6(W, U8, Q, U4);
            if (K9 < 1.5f) V8 = V9;
            G85A();
            DD(1.0f / M, L, W, U4); G70A(); KMODE = 2; RED(1, 3);
            DD(1.0f / M, U4, Q, L);
            Y2 = V0 * V8;
            trace({"7266 V8 V0 Y2 ", V8, V0, Y2});
            G70(); KMODE = 4; RED(2, 4);
            break;
        case 'c':
            band3(U4, U8, "7292 V8 V0 Y2 ", "7302 V8 X9 Y2 ", false);
            ZLA(); F1 = F3 = P; F2 = F5 = Q; F4 = F6 = U4;
            V5700(); C6000();
            Y2 = Y2 + V0 * V8;
            trace({"7314 V8 V0 Y2 ", V8, V0, Y2});
            G58();
            DD(1.0f / M, L, W, U8); G70A(); KMODE = 2; RED(1, 3);
            DD(1.0f / M, U4, Q, L);
            Y2 = V0 * V8;
            trace({"7352 V8 V0 Y2 ", V8, V0, Y2});
            G70(); KMODE = 4; RED(2, 4);
            break;
        case 'D':
            band3(P, U8, "7376 Y2 V0 V8 ", "7386 Y2 X9 V8 ", true);
            DD(1.0f / M, L, W, U8);
            Y2 = Y2 + V0 * V8;
            trace({"7404 Y2 V0 V8 ", Y2, V0, V8});
            G70(); KMODE = 2;
            // Direction 1 takes end 2 before 1 for a positive E3 and 1 before 2 otherwise;
            // direction 2 takes 3, then 4. The second RED call of this case must stay the mirror
            // image of this one.
            RED(K9 == 1.0f ? (E3 > 0.0f ? 2 : 1) : 3);
            // DD0 is meant for a line steeper than 1 in direction 1 only: E3 = 2 uses DD0 at M = 2
            // and DD at M = -0.5.
            if (std::fabs(M) > 1.0f && K9 < 1.5f) DD0(1.0f / M, P, Q, L);
            else DD(1.0f / M, P, Q, L);
            Y2 = V0 * V8;
            trace({"7441 Y2 V0 V8 ", Y2, V0, V8});
            G70(); KMODE = 4;
            RED(K9 == 1.0f ? (E3 > 0.0f ? 1 : 2) : 4);
            break;
        case 'E':
            band3(P, U8, nullptr, nullptr, false);
            DD(1.0f / M, U3, W, U8); G70A(); KMODE = 2; RED(1, 3);
            ZB6(U1, P, Q, L); LEVK();
            // After ZB6 and LEVK the moment is V2 times V8, not V0 times V8, and G85 follows
            // instead of G70. Case K begins in the same way.
            Y2 = V2 * V8;
            G85();
            Zuw4(M, W, L, U1); Q68(); G70A(); KMODE = 4; RED(2, 4);
            break;
        case 'F':
            // P / M, the x at which the section line reaches y = P, bounds both this part and the
            // next. M = 0.5 and P = 1 put it at 2.
            Zuw4(M, Q, P, P / M); Q68();
            Y2 = V0 * V8;
            trace({"7560 Y2 V0 V8 ", Y2, V0, V8});
            G70(); RED(1, 4);
            Zuw4(M, P / M, L, Q); Q68();
            Y2 = V0 * V8;
            trace({"7578 Y2 V0 V8 ", Y2, V0, V8});
            G70();
            ZB6(U5, P, P / M, L); LEVK(); G85A();
            TRAPB(W, L, U5);
            Y2 = Y2 + V0 * V8;
            trace({"7711 Y2 V0 V8 ", Y2, V0, V8});
            G58(); RED(2, 3);
            break;
        case 'G':
            TRAP(T3, Q, U8);
            DD(1.0f / M, P, Q, T3); G70A();
            ZB6(W, U8, Q, L); LEVK(); G85A(); KMODE = 3; RED(1, 4);
            break;
        case 'H':
            TRAP(P, Q, T3);
            DD(1.0f / M, T3, Q, U4); G70A(); RED(2, 4);
            Zuw4(M, T2, L, Q); Q68();
            Y2 = std::fabs(V0) * V8;
            G70();
            TRAPB(W, L, T2);
            // Both shapes share one RED call, so the trapezoid is added to Y2; a plain assignment
            // would lose the first shape.
            Y2 = Y2 + V0 * V8;
            G58(); RED(1, 3);
            break;
        case 'I':
            TRAP(P, Q, T3);
            ZQ68(1.0f / M, T3, Q, L); G70A(); RED(2, 4);
            ZQ68(1.0f / M, L, T2, T3);
            Y2 = V0 * V8;
            trace({"7956 Y2 V0 V8 ", Y2, V0, V8});
            G70();
            TRAPB(W, L, T2);
            Y2 = Y2 + V0 * V8;
            trace({"7967 Y2 V0 V8 ", Y2, V0, V8});
            G58(); RED(1, 3);
            break;
        case 'J':
            TRAP(P, Q, T3);
            DD(1.0f / M, T3, Q, U3); G70A();
            ZB6(W, U3, Q, L); G85A(); KMODE = 3; RED(1, 4);
            break;
        case 'K':
            ZB6(U5, P, Q, L); LEVK();
            Y2 = V2 * V8;
            G85();
            TRAPB(W, L, U5);
            Y2 = Y2 + V0 * V8;
            G58(); KMODE = 3; RED(1, 4);
            break;
        default: break;
    }
}

bool Sokl29Work::family3() {
    // Direction 1 uses U3 and U4 as they stand on entry; only M and U9 are derived here.
    M = E3;
    U9 = E3 * U5;
    K9 = 1.0f;
    QB = Z0;
    KMODE = 4;
    for (;;) {
        run3(select3(1));
        trace({"3334 K9 ", K9});
        // K9 doubles as loop control: 1 after the first direction, 2 after the second. Since
        // select3 always names a case, this family needs no pass limit and never returns false.
        if (K9 != 1.0f) return true;
        // Direction 2 is at right angles, so the slopes multiply to -1: E3 = 0.5 gives M = -2, and
        // with W = 1.5 and Q = -1, U3 = -3 and U4 = 2. U9, U3 and U4 depend on M and must be
        // renewed before select3 runs again.
        M = -(1.0f / E3);
        K9 = 2.0f;
        U9 = M * U5;
        U3 = W * M;
        U4 = Q * M;
        trace({"6550 ********************************"});
        trace({"6550 M K9 U9 U3 U4 ", M, K9, U9, U3, U4});
    }
}

// ---- Case family 1 ------------------------------------------------------------------

int Sokl29Work::select1() {
    // The tests overlap and the first match wins: U1 >= U5 with U7 <= U2 is 8000 even where 8350
    // would also hold. Equality can slip through every row, for example Q = U2 with U7 above U2,
    // and then 0 is returned.
    if (U1 >= U5 && U7 <= U2) return 8000;
    if (U1 >= U5 && Q < U2) return 8012;
    if (U1 < Q && U7 < U2) return 8160;
    if (U1 > U5 && Q > U2) return 8096;
    if (U7 <= U2 && U1 > Q) return 8350;
    if (U1 <= Q && Q < U2) return 8260;
    if (U1 > Q && Q > U2) return 8182;
    if (U1 > Q && Q < U2) return 8410;
    return 0;
}

// Cases 8000 and 8350 consist of one part with one RED call; the others have two parts, each
// closed by its own RED call.
void Sokl29Work::run1(int c) {
    ret = c;
    trace({std::to_string(c) + " K3=1 FALL "});
    const float iM = 1.0f / M;
    switch (c) {
        case 8000:
            TRAP(P, Q, L); KMODE = 3; RED(1, 4);
            break;
        case 8012:
            TRAP(P, Q, T3);
            Q627(iM, T3, Q, L); G70A(); KMODE = 4; RED(1, 4);
            ZLA(); DIF59(T3, iM, L);
            Y2 = V0 * V8;
            trace({"8050 Y2 V0 V8 ", Y2, V0, V8});
            F1 = T3; F2 = iM; F3 = L; G40(); KMODE = 4; RED(2, 3);
            break;
        case 8096:
        case 8160: {
            // The two cases differ in the trapezoids' far edges and the pairs of axis ends.
            const bool first = c == 8096;
            TRAP(first ? L : P, Q, U4);
            ZLA(); DIF59(U4, iM, T3);
            // Y2 is carried on from the trapezoid, so trapezoid and band go into one RED call.
            // Nothing may reset Y2 in between.
            Y2 = Y2 + std::fabs(V0) * V8;
            trace({first ? "8112 Y2 V0 V8 " : "8166 Y2 V0 V8 ", Y2, V0, V8});
            S9 = A; F1 = U4; F2 = iM; F3 = T3; G40(); KMODE = 4;
            // 8096 takes (2, 4) and then (1, 3), 8160 takes (1, 4) and then (2, 3). Either way the
            // four ends are named once each, so both RED choices must be changed together.
            if (first) RED(2, 4);
            else RED(1, 4);
            TRAP(T3, Q, first ? P : L);
            ZQ68(iM, U4, Q, T3); G70A(); KMODE = 4;
            if (first) RED(1, 3);
            else RED(2, 3);
            break;
        }
        case 8182:
            TRAP(U4, Q, L);
            ZLA(); DIF59(P, iM, U4);
            F1 = P; F2 = iM; F3 = U4; G40A(); KMODE = 2; RED(2, 3);
            ZQ68(iM, P, Q, U4);
            Y2 = V0 * V8;
            trace({"8230 Y2 V0 V8 ", Y2, V0, V8});
            G70();
            // The second part's moment would otherwise never reach YV: reduced with the
            // other pair of axis ends, as the other two-part cases do.
            KMODE = 4; RED(1, 4);
            break;
        case 8260:
            ZLA(); DIF59(U4, iM, L);
            Y2 = V0 * V8;
            trace({"8230 Y2 V0 V8 ", Y2, V0, V8});
            F1 = U4; F2 = iM; F3 = L; G40();
            ZLA(); F1 = F3 = P; F2 = F5 = Q; F4 = F6 = U4;
            V5700(); C6000();
            Y2 = Y2 + V0 * V8;
            trace({"8293 Y2 V0 V8 ", Y2, V0, V8});
            G58(); KMODE = 2; RED(1, 3);
            ZQ68(iM, U4, Q, L);
            Y2 = V0 * V8;
            trace({"8308 Y2 V0 V8 ", Y2, V0, V8});
            G70(); KMODE = 4; RED(2, 4);
            break;
        case 8350:
            TRAP(T3, Q, L);
            DD(iM, P, Q, T3); G70A(); KMODE = 3; RED(1, 4);
            break;
        case 8410:
            DD(iM, P, Q, L);
            Y2 = std::fabs(V0) * V8;
            trace({"8420 Y2 V0 V8 ", Y2, V0, V8});
            G70(); KMODE = 4; RED(1, 4);
            ZLA(); DIF59(P, iM, L);
            Y2 = std::fabs(V0) * V8;
            trace({"8434 Y2 V0 V8 ", Y2, V0, V8});
            S9 = A; F1 = P; F2 = iM; F3 = L; G40(); KMODE = 2; RED(2, 3);
            break;
        default: break;
    }
}

// True means a case has run with K9 = 2. A first pass without a match does not fail the load case
// by itself; false needs a third pass without one.
bool Sokl29Work::family1() {
    QB = Z0;
    KMODE = 4;
    K9 = 1.0f;
    // The small addend keeps 1 / M finite for E3 = 0, where M becomes 1e-9 and 1 / M about 1e9. At
    // E3 = 0.5 it disappears in float rounding.
    M = E3 + 1e-9f;
    for (int pass = 1;; ++pass) {
        X575();
        // U1 and U2 are the x at which the section line meets y = P and y = L, so they are renewed
        // for each slope. M = 2, P = 3 and L = -1 give 1.5 and -0.5.
        U1 = (1.0f / M) * P;
        U2 = (1.0f / M) * L;
        trace({"6606 U1 U2 M P L ", U1, U2, M, P, L});
        const int c = select1();
        if (c != 0) {
            run1(c);
            trace({"3334 K9 ", K9});
            if (K9 != 1.0f) return true;
        } else if (pass == kMaxPasses) {
            return false;
        }
        K9 = 2.0f;
        // The turn starts from the current M, so a second turn restores the first slope: 0.5, -2,
        // 0.5. This gives the third pass the slope of direction 1 while K9 stays 2.
        M = -(1.0f / M);
        U4 = M * Q;
        U3 = W * M;
        trace({"6630 U3 U4 M ", U3, U4, M});
    }
}

// ---- Case family 2 ------------------------------------------------------------------

int Sokl29Work::select2() {
    // The first match wins, so 8514 is reached only with L below U3 and 8710 only with U6 above
    // U3. Ordinary numbers always find a row: U8 <= U4 is settled by 8514 at the latest, U8 > U4
    // by 8580, 8760 or 8820 if nothing else. The 0 is left for values that are not numbers.
    if (U6 <= U3 && U8 <= U4) return 8500;
    if (L >= U3 && U8 <= U4) return 8645;
    if (U6 <= U3 && L >= U4) return 8580;
    if (U6 >= U3 && U8 <= U4) return 8514;
    if (L > U3 && L < U4) return 8660;
    if (L < U3 && L > U4) return 8710;
    if (U6 <= U3 && L < U4) return 8760;
    if (U6 > U3 && U8 > U4) return 8820;
    return 0;
}

void Sokl29Work::run2(int c) {
    ret = c;
    trace({std::to_string(c) + " K3=2 FALL "});
    switch (c) {
        case 8500:
            TRAPB(W, L, Q);
            Y2 = V0 * V8;
            trace({"8507 Y2 V0 V8 ", Y2, V0, V8});
            G58(); KMODE = 3; RED(1, 4);
            break;
        case 8514:
            TRAPB(T2, L, Q);
            Y2 = V0 * V8;
            trace({"8521 Y2 V0 V8 ", Y2, V0, V8});
            G58();
            Zuw4(M, W, L, T2); Q68(); G70A(); KMODE = 3; RED(1, 4);
            ZLB(); DIF59(W, M, T2);
            Y2 = V0 * V8;
            trace({"8560 Y2 V0 V8 ", Y2, V0, V8});
            F1 = W; F2 = M; F3 = T2; G40(); KMODE = 3; RED(2, 3);
            break;
        case 8580:
        case 8645: {
            // The two cases mirror each other: W and Q change places in the trapezoids, and the
            // second axis end of each RED call changes with them, 3 and 4 for 8580, 4 and 3 for
            // 8645.
            const bool first = c == 8580;
            TRAPB(first ? W : Q, L, T2); G58S();
            Zuw4(M, T2, L, U2); Q68(); V0 = std::fabs(V0); G70A(); KMODE = 4;
            RED(2, first ? 3 : 4);
            ZLB(); DIF59(T2, M, U2);
            Y2 = std::fabs(V0) * V8;
            trace({first ? "8624 Y2 V0 V8 " : "8652 Y2 V0 V8 ", Y2, V0, V8});
            F1 = T2; F2 = M; F3 = U2; G40();
            TRAPB(U2, L, first ? Q : W);
            Y2 = Y2 + std::fabs(V0) * V8;
            G58(); KMODE = 4; RED(1, first ? 4 : 3);
            break;
        }
        case 8660:
            TRAPB(W, L, U2); G58S();
            ZLB(); DIF59(U2, M, Q);
            // The band is added to the Y2 that stands after the trapezoid, so that one RED call
            // takes both.
            Y2 = Y2 + V0 * V8;
            F1 = U2; F2 = M; F3 = Q; G40(); KMODE = 2; RED(1, 4);
            DD(1.0f / M, U4, Q, L);
            Y2 = V0 * V8;
            G70(); KMODE = 4; RED(2, 3);
            break;
        case 8710:
            TRAPB(W, U3, Q); G58S();
            ZQ68(1.0f / M, U3, Q, L); G70A(); KMODE = 2; RED(1, 4);
            ZQ68(1.0f / M, L, W, U3);
            Y2 = V0 * V8;
            G70(); KMODE = 4; RED(2, 3);
            break;
        case 8760:
            ZLB(); DIF59(T2, M, Q);
            Y2 = V0 * V8;
            F1 = T2; F2 = M; F3 = Q; G40(); KMODE = 4; RED(2, 4);
            TRAPB(W, L, T2);
            Y2 = V0 * V8;
            G58();
            Zuw4(M, T2, L, Q); Q68(); G70A(); KMODE = 4; RED(1, 3);
            break;
        case 8820:
            ZLB(); DIF59(W, M, Q);
            Y2 = V0 * V8;
            F1 = W; F2 = M; F3 = Q; G40(); KMODE = 2; RED(2, 3);
            Zuw4(M, W, L, Q); Q68();
            Y2 = V0 * V8;
            G70(); KMODE = 4; RED(1, 4);
            break;
        default: break;
    }
}

bool Sokl29Work::family2() {
    QB = Z0;
    KMODE = 4;
    M = E3 + 1e-9f;
    K9 = 1.0f;
    for (int pass = 1;; ++pass) {
        X575();
        U2 = (1.0f / (M + 1e-9f)) * L;
        const int c = select2();
        if (c != 0) {
            run2(c);
            trace({"3334 K9 ", K9});
            if (K9 != 1.0f) return true;
        } else if (pass == kMaxPasses) {
            return false;
        }
        K9 = 2.0f;
        // Unlike family 1, the slope is taken from E3 each time, so a further switch stays in
        // direction 2. For E3 = 0 the value -1e9 replaces a division by zero and keeps the
        // products finite: W = 1.5 gives U3 = -1.5e9.
        M = E3 == 0.0f ? -1e9f : -(1.0f / E3);
        U3 = W * M;
        U4 = Q * M;
        trace({"6750 U3 U4 M ", U3, U4, M});
    }
}

}  // namespace orv::footing
