/*
 * Calculates a footing that is loaded centrically or off centre along one axis, load case by load
 * case, and stores its reinforcement. Sokl21 runs passes: each load case goes through
 * eccentricity, soil pressure, net pressure, bending, for some types the socket, and punching,
 * while Run gathers the maxima; punching() then checks the governing case once, and final_section
 * copies the strips to the run control. Steps steer the loop by returning a Flow value, and
 * accepted new dimensions restart the whole pass. BV and ERGV are references into the shared
 * RunControl, so changes take effect there at once.
 */
#include "footing/calc/sokl21.h"

#include "footing/calc/blocks.h"
#include "footing/calc/wordstore.h"
#include "footing/kernel/materials.h"
#include "footing/kernel/punching.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/progress.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/openan.h"
#include "masklib/services/poscom.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>
#include <cmath>
#include <string>

namespace orv::footing {

namespace {

using namespace orv::mask;

constexpr int kProUnit = 13;
constexpr float kPi = 3.14159f;

// Rounds half away from zero on the absolute value and restores the sign: -0.126 at scale 100
// becomes -0.13.
float rn(float x, float scale) { return std::copysign(std::trunc(std::fabs(x) * scale + 0.5f) / scale, x); }
float r2(float x) { return rn(x, 100.0f); }
float r3(float x) { return rn(x, 1000.0f); }

void blank(int u) { io::write(u, "('              ')"); }

// Where a load case, or the whole pass, goes after a step.
enum class Flow { GoOn, EndCase, Restart, Final, Quit };

// Material values of the concrete and steel codes; a code outside the tables leaves
// the previous values.
struct Materials {
    float klasse = 0.0f, betaR = 0.0f, tau011 = 0.0f, tau02 = 0.0f, strength = 0.0f;
    float sigmaS = 0.0f, alphaS = 0.0f;
    std::string label;

    // Must run before the design steps, so load_case calls it early. BV[1] is cut to tens: 25
    // gives c = 2, table entry 3 and klasse 2.5. A concrete value below 10 or from 60 on, or a
    // steel code other than 1, 3 and 4, keeps the values already held.
    void take(const Rechenwerte& BV) {
        const int c = static_cast<int>(BV[1] / 10.0f);
        if (c >= 1 && c <= 5) {
            BetonWerte b{};
            kernel::BetonTabelle(c + 1, b);
            klasse = static_cast<float>(c) + 0.5f;
            betaR = b.betaR;
            tau011 = b.tau012 / 1000.0f;
            tau02 = b.tau02 / 1000.0f;
            if (c == 2) strength = 25.0f;
        }
        const int st = static_cast<int>(BV[2]);
        const int index = st == 1 ? 9 : st == 3 ? 10 : st == 4 ? 11 : 0;
        if (index != 0) {
            StahlWerte w{};
            kernel::StahlTabelle(index, w);
            // The divisor holds the safety 1.75 and a factor 10 for units: 500 gives 28.57 kN/cm2,
            // so a moment in kNm over a lever arm in m yields cm2.
            sigmaS = w.betaS / 17.5f;
            alphaS = static_cast<float>(kernel::StahlAlpha(index));
            label = st == 1 ? "220/340" : st == 3 ? "420/500" : "500/550";
        }
    }
};

// The working values of one run of the procedure.
struct Run {
    int u = 0;
    RunControl& s;
    Rechenwerte& BV;
    Ergebnisse& ERGV;
    Materials mat;
    // Filled by count_batch; above 1 the run is a batch and asks nothing, and batch_stop sets it
    // back to 0.
    float nstap = 0.0f;
    bool taken = false;  // new dimensions accepted in this run

    // Kept over the load cases of a pass.
    Array1<float, 16> envelope{};
    // Widths that belong to envelope[1..8]; widthsY belongs to envelope[9..16]. In both, strips 4
    // and 5 are the inner pair.
    Array1<float, 8> widthsZ{};
    float asY_max = 0.0f, eighthY_max = 0.0f, eighthZ_max = 0.0f, asZ_last = 0.0f, um = 0.0f;
    bool uniformY = false;
    Array1<float, 8> widthsY{};
    float Qmax = 0.0f, tauMax = 0.0f, h = 0.0f, dr = 0.0f, u_perim = 0.0f;
    // Load case with the largest punching force; 0 means no case needed the check, and punching()
    // then returns at once.
    int governing = 0;
    float AS = 0.0f;
    // Moment-share footings: the strip width and the largest moment-share
    // reinforcement for positive and for negative MB.
    float b3 = 0.0f, as3Pos = 0.0f, as3Neg = 0.0f;
    bool impact_failed = false;  // the type-4 impact strip could not be designed

    // One load case.
    int LF = 0;
    float N = 0, H = 0, M = 0, BY = 0, BZ = 0, D = 0, A = 0, GF = 0, GK = 0, NGES = 0, EY0 = 0;
    float E = 0, E1 = 0;  // E of the last pass run, and of pass 1
    float MB = 0, MOMN = 0;  // moment-share footings: moment without the vertical-load share, strip moment
    std::string ecc_text;
    bool soil_new_dims = false;
    int shape = 0;
    float pEdge = 0, grad = 0;  // net pressure at the loaded edge and its fall toward the other edge

    Run(int unit, RunControl& rc) : u(unit), s(rc), BV(rc.BV), ERGV(rc.ERGV) {}

    bool socket() const { return BV[5] != 1.0f && BV[5] <= 2.5f; }
    bool rough2() const { return BV[61] == 1.0f && BV[5] >= 1.5f && BV[5] <= 2.5f; }
    bool batch() const { return nstap > 1.0f; }
    bool share() const { return BV[5] > 3.5f; }

    Flow batch_stop();
    Flow interrupt(int ikenf);
    Flow impact_strip();
    int question(bool shear, const std::array<std::string, 5>& lines);
    void raise_strips(int first, Array1<float, 8>& widths, float V);
    Flow load_case();
    Flow eccentricity();
    Flow soil_pressure();
    Flow design_pressure();
    Flow bending();
    Flow punching_case();
    Flow punching();
    void socket_case();
    void impact();
    void final_section();
    void share_maxima();
    void eighths(float As, float width, float ratio, Array1<float, 16>& v, int first);
};

void count_batch(Run& r) {
    io::write_list(r.u, {"ISS = ", progress_state().count});
    r.nstap = static_cast<float>(count_batch_list());
}

// Gives up on the dimensions without asking: marks the failure in ERGV(1, 63) and SW2 and returns
// Final, so final_section still stores what was found. interrupt() uses it in a batch for every
// cause, and punching() also when the user declines a raise. nstap = 0 makes batch() false from
// here on.
Flow Run::batch_stop() {
    blank(u);
    blank(u);
    io::write(u, "('    VORH. FUND.-ABMESSUNGEN NICHT',               'AUSREICHEND !')");
    blank(u);
    nstap = 0.0f;
    ERGV(1, 63) = 2.0f;
    s.SW2 = 0;
    return Flow::Final;
}

// Asks for new dimensions after a failed check; ikenf is 1 for punching, 2 for bending, 3 for soil
// pressure and 4 for eccentricity. Accepted dimensions give Restart, since each load case depends
// on them. Leaving the dialog gives Final, or Quit when back_to_main_menu answers true. In a batch
// no mask is shown.
Flow Run::interrupt(int ikenf) {
    if (batch()) return batch_stop();
    io::write_list(u, {"2805 STACK(RET) IKENF ", LF, ikenf});
    Eas();
    const int mask = ikenf == 1 ? 8 : ikenf == 2 ? 9 : ikenf == 3 ? 10 : 12;
    rdmsk(kSokl2Maske, mask);
    if (ikenf == 4) Fnw(7, 9, 60, ecc_text);
    commal().field_mode = 1;
    const int answer = dimension_dialog(10, ikenf >= 3 ? 1 : 2, BV);
    io::write_list(u, {"2805 nach FUN205 "});
    if (answer == 3) {
        if (back_to_main_menu()) return Flow::Quit;
        // Results of dimensions taken earlier in this run stand in ARB10 either way, so
        // the record must carry those dimensions.
        if (ikenf == 1) s.SW2 = 0, ERGV(1, 63) = 2.0f;
        if (ikenf == 2) s.SW1 = 0;
        // No load-case slot carries a failed impact strip: only the stop marks it.
        if (impact_failed) ERGV(1, 63) = 2.0f;
        if (ikenf == 3) s.SW4 = 0;
        if (ikenf == 4) s.SW3 = 0;
        else s.NEUABM = taken ? 1 : 0;
        return Flow::Final;
    }
    s.NEUABM = 1;
    taken = true;
    // The distances derived from the new sizes must follow at once, because load_case takes BY
    // from BV[30] + BV[32]: a length BV[28] of 4.0 with BV[30] = 1.5 gives BV[32] = 2.5, and a
    // width BV[27] of 3.0 gives 1.5 on both sides.
    BV[29] = BV[31] = BV[27] / 2.0f;
    BV[32] = BV[28] - BV[30];
    BV[69] = BV[33];
    return Flow::Restart;
}

// Finds the eccentricity E of the total load at the base. Pass 1 leaves out the extra moment BV[50
// + LF]; pass 2 adds it and is skipped when it is zero. E keeps the last pass for the design, E1
// the first. An exceeded limit clears SW3 and asks for new dimensions.
Flow Run::eccentricity() {
    const float by6 = BY / 6.0f, by3 = BY / 3.0f;
    for (int I = 1; I <= 2; ++I) {
        const float madd = I == 1 ? 0.0f : BV[50 + LF];
        if (I == 2) {
            if (BV[50 + LF] == 0.0f) break;
            io::write(u, "('    AUSM.INF. ZUS.MOM. TH.II ORDNUNG')");
            blank(u);
        }
        // Moment about the footing centre at base level. N = 500, EY0 = 0.1, H = 50, D = 0.8 and M
        // = 20 give 50 + 40 + 20 = 110; over a total load of 550, E is 0.2. With a socket, H acts
        // higher by BV[55] and the weight GK joins N.
        const float MS = socket() ? (BV[55] + D) * H + (GK + N) * EY0 + madd + M : N * EY0 + madd + D * H + M;
        const auto line = [&](float allowed) {
            io::write(u, "(4X,'VORH.',1X,'AUSMITTE',6X,'M',2X,F9.2,5X,'ZUL.',1X,'AUSMITTE',7X,'M',2X,F9.2)",
                      {r3(E), r3(allowed)});
            blank(u);
        };
        const auto text = [&](float allowed) {
            ecc_text.clear();
            io::write_internal(ecc_text, "('LF ',I1,'  vorh. Ausmitte ',F7.3,' m     zul. Ausmitte ',F7.3,' m   ')",
                               {LF, r3(E), r3(allowed)});
            ecc_text.resize(80, ' ');
        };
        bool skip_total = false;
        // A permanent case is held to BY/6, where the whole base is still pressed. The value 1
        // ends the step after this check; another nonzero value must also meet BY/3.
        if (I == 1 && BV[43 + LF] != 0.0f) {
            E = socket() ? MS / NGES : (N * EY0 + madd + D * H + M) / (BV[63] + N + GF);
            // A permanent load case that holds here skips the total-load check, but the
            // listing shows its moment about the footing centre all the same.
            ERGV(LF, 4) = 0.0f - MS;  // a centric footing lists 0, not -0
            ERGV(LF, 6) = r3(E);
            ERGV(LF, 91) = r3(by6);
            ERGV(LF, 8) = r3(E / BV[28]);
            line(by6);
            if (std::fabs(E) > by6) {
                text(by6);
                io::write(u, "('    KLAFFENDE FUGE -     NEUE',                   ' FUNDAMENTABMESSUNGEN')");
                s.SW3 = 0;
                ERGV(LF, 87) = E > by3 ? 3.0f : 2.0f;
                return interrupt(4);
            }
            skip_total = BV[43 + LF] == 1.0f;
        }
        if (!skip_total) {
            E = MS / NGES;
            const int o = I == 1 ? 0 : 1;
            ERGV(LF, I == 1 ? 4 : 9) = 0.0f - MS;
            ERGV(LF, 6 + 6 * o) = r3(E);
            ERGV(LF, 91 + o) = r3(by3);
            ERGV(LF, 8 + 6 * o) = r3(E / BV[28]);
            ERGV(LF, 87 + o) = E <= by6 ? 1.0f : 2.0f;
            line(by3);
            // At BY/3 half the base still bears, 3 * (BY/2 - BY/3) = BY/2. Holding this also keeps
            // the divisors BYr and LC of the next two steps above zero.
            if (std::fabs(E) > by3) {
                text(by3);
                io::write(u, "('    KLAFFENDE FUGE -     UNZUL',                  'AESSIG !!!!')");
                s.SW3 = 0;
                blank(u);
                return interrupt(4);
            }
        }
        if (share()) {
            MB = D * H + madd + M;
            const float RW1 = BV[6] < 0.5f && BV[62] == 0.0f ? BV[39] / 4.0f : BV[62];
            Strmom2(N, BV[30], BV[32], RW1, MOMN);
            io::write_list(u, {"5557 F A1 A2 RW1 MOMN ", N, BV[30], BV[32], RW1, MOMN});
        }
        if (I == 1) E1 = E;
        if (skip_total) break;
    }
    return Flow::GoOn;
}

Flow Run::soil_pressure() {
    // The soil pressure is checked with the eccentricity of pass 1 only.
    const float BYr = BY - 2.0f * std::fabs(E1);
    const float SMAX = (NGES / BZ) / BYr;
    int status = 0;
    float counter = static_cast<float>(LF);
    // fun272 adds the column load BV[9 + i] itself, so the load argument carries only the other
    // parts; passing NGES would count N twice.
    fun272(BZ, BZ, BY, r3(BYr), BV[50], counter, BV, BV[63] + GK + GF, status);
    io::write(u, "(4X,'MAX.BODENPRESS.',1X,'KN/M2',F11.2)", {r2(SMAX)});
    io::write(u, "(4X,'ZUL.BODENPRESS.',1X,'KN/M2',F11.2,5X,'B`Y',1X,'=',1X,'BY-2*ABS(EY)',2X,'M',2X,F9.2)",
              {r2(BV[37]), r3(BYr)});
    if (status != 0) Din1054m(u, status);
    blank(u);
    ERGV(LF, 17) = r2(SMAX);
    ERGV(LF, 18) = r2(BV[37]);
    ERGV(LF, 16) = r3(BYr);
    ERGV(LF, 85) = static_cast<float>(status);
    // Compared as rounded, so the verdict agrees with the two figures in the listing: 150.004
    // passes against 150.00.
    if (r2(SMAX) > r2(BV[37])) {
        io::write(u, "('    VORH. SIGMA  >  ZUL. SIGMA !')");
        ERGV(3, 1) = static_cast<float>(LF);
        s.SW4 = 0;
        blank(u);
        if (batch()) return Flow::GoOn;
        Eas();
        auto& m = commal();
        m.field_mode = 1;
        int row = 10, column = 15;
        float spare = 0.0f, choice = SMAX;
        Bodmsk(row, column, m.field_mode, m.key_code, spare, choice, SMAX, BV[37]);
        if (choice != 1.0f) {
            // EndCase alone would go on with the next load case; this flag makes Sokl21 call
            // interrupt(3) instead.
            soil_new_dims = true;
            return Flow::EndCase;
        }
    }
    return Flow::GoOn;
}

Flow Run::design_pressure() {
    io::write(u, "('    SPANNUNGSVERLAUF (FUER BEMESSUNG)')");
    blank(u);
    // Only net pressure bends the slab: the evenly spread footing weight and BV[63] pass straight
    // into the soil. GK is not taken off, because it reaches the slab like the column load.
    const float g = (BV[63] + GF) / A;
    float loaded = 0.0f, other = 0.0f;
    // The whole base bears and the pressure is a trapezoid. BY = 2.4, E = 0.2 and SM = 100 give k
    // = 0.5, edges of 150 and 50 and a fall of 41.7 per metre.
    if (std::fabs(E) <= BY / 6.0f) {
        const float SM = NGES / A;
        const float k = 6.0f * E / BY;
        const float SL = (1.0f - k) * SM, SR = (1.0f + k) * SM;
        shape = E > 0.0f ? 7 : 8;
        const bool left = E < 0.0f;
        loaded = left ? SL : SR;
        other = left ? SR : SL;
        grad = (loaded - other) / BY;
    } else {
        // Part of the base lifts and the pressure is a triangle over LC. BY = 2.4, E = 0.6, BZ = 2
        // and NGES = 600 give LC = 1.8, an edge pressure of 333.3 and a fall of 185.2 per metre.
        const float LC = 3.0f * (BY / 2.0f - std::fabs(E));
        const float smax = 2.0f * NGES / (BZ * LC);
        grad = smax / LC;
        shape = E > 0.0f ? 5 : 6;
        loaded = smax;
        other = 0.0f;
    }
    pEdge = loaded - g;
    if (pEdge <= 0.0f) {
        io::write(u, "(1H ,A67)", {std::string("    DIE BEMESSUNGSSPANNUNG IST KLEINER NULL. KEIN ") +
                                       "WEITERER NACHWEIS"});
        blank(u);
        return Flow::EndCase;
    }
    const bool left = E < 0.0f;
    if (shape == 7 || shape == 8) {
        const float pl = (left ? loaded : other) - g, pr = (left ? other : loaded) - g;
        io::write(u, "(4X,'SPANNUNG',1X,'RECHTS',12X,'KN/M2',6X,F9.2,5X,F9.2)", {r2(pr)});
        io::write(u, "(4X,'SPANNUNG',1X,'LINKS',13X,'KN/M2',6X,F9.2,5X,F9.2)", {r2(pl)});
        ERGV(LF, 93) = r2(pl);
        ERGV(LF, 94) = r2(pr);
    } else {
        // Y counts from the loaded edge; with the right side loaded it is turned round, since the
        // listing measures from the left. grad cannot be zero here, as only a triangle gets this
        // far.
        const float Y = pEdge / grad;
        const float zero = shape == 5 ? BY - Y : Y;
        if (shape == 5) {
            io::write(u, "(4X,'SPANNUNG',1X,'RECHTS',12X,'KN/M2',6X,F9.2,5X,F9.2)", {r2(pEdge)});
            ERGV(LF, 94) = r2(pEdge);
        } else {
            io::write(u, "(4X,'SPANNUNG',1X,'LINKS',13X,'KN/M2',6X,F9.2,5X,F9.2)", {r2(pEdge)});
            ERGV(LF, 93) = r2(pEdge);
        }
        io::write(u, "(4X,'SPANNUNGSNULLPUNKT',1X,'VON',1X,'LINKS',3X,'M',6X,F9.2)", {r2(zero)});
        ERGV(LF, 96) = r2(zero);
    }
    blank(u);
    return Flow::GoOn;
}

// The per-eighth values of one direction from its total As spread over `width`;
// v(first..first+7), mirrored about the middle.
void Run::eighths(float As, float width, float ratio, Array1<float, 16>& v, int first) {
    // For a narrow column the factors are 1.405, 1.135, 0.865 and 0.595 from the middle outward.
    // They add up to 4, so the eight strips together still carry As. A column wider than 0.3 of
    // the footing gets an even spread.
    for (int j = 0; j < 4; ++j) {
        const float x = 0.5f + static_cast<float>(j);
        const float a = ratio > 0.3f ? As / width : (1.54f - 0.27f * x) * As / width;
        v[first + 3 - j] = v[first + 4 + j] = a;
    }
    for (int j = 0; j < 4; ++j) {
        const float a = r2(v[first + 3 - j]);
        if (j == 0)
            io::write(u, "(4X,'BEW.',1X,'PRO',1X,'FUNDAMENTACHTEL',3X,'CM2/M',27X,F10.2)", {a});
        else
            io::write(u, "(64X,F9.2)", {a});
    }
}

// Critical section of the column: h, dc, dr, dk and the edge distance that limits it.
struct Section {
    float h = 0, dc = 0, dr = 0, dk = 0, a = 0, u = 0;
};

// Depends on the dimensions in BV alone, so within a pass every load case gets the same section,
// and punching() may use the values kept by punching_case.
Section section(const Rechenwerte& BV, int unit, bool traced) {
    float cY = BV[39], cZ = BV[9];
    if (BV[61] == 1.0f && BV[5] >= 1.5f && BV[5] <= 2.5f) {
        cY = BV[58];
        cZ = BV[57];
        // The socket block counts only as far out as it is high, a spread of 45 degrees. BV[57] =
        // 1.2, BV[9] = 0.4 and BV[55] = 0.3 give cZ = 1.0.
        if ((BV[57] - BV[9]) / 2.0f > BV[55]) cZ = BV[9] + 2.0f * BV[55];
        if ((BV[58] - BV[39]) / 2.0f > BV[55]) cY = BV[39] + 2.0f * BV[55];
    }
    if (traced) io::write_list(unit, {"7120 S U V G ", cY, cZ, BV[9], BV[39]});
    const float smaller = std::min(cY, cZ);
    // A long side counts up to 1.5 times the short one. 0.4 by 0.8 becomes 0.4 by 0.6, and 1.13 *
    // sqrt(0.24) = 0.554 is the diameter of a circle of the same area.
    const float larger = std::min(std::max(cY, cZ), 1.5f * smaller);
    Section c;
    c.h = (BV[35] + BV[34]) / 2.0f;
    if (BV[5] != 1.0f && BV[61] != 1.0f) c.h -= BV[56] - BV[55] - BV[100];
    c.dc = BV[68] >= 0.5f ? cY : 1.13f * std::sqrt(larger * smaller);
    // dk is the cone at the base under 45 degrees, dr the circle halfway between dc and dk. The
    // cuts below cap both ends and take dr as their mean again, so it stays the halfway circle.
    c.dr = c.dc + c.h;
    c.dk = c.dc + 2.0f * c.h;
    if (traced) io::write_list(unit, {"7150 C G U V ", c.dc, c.dr, c.dk, c.h});
    const float BZ = BV[27];
    if (c.dk > BZ || c.dc > BZ) {
        c.dk = std::min(c.dk, BZ);
        c.dc = std::min(c.dc, BZ);
        c.dr = (c.dc + c.dk) / 2.0f;
    }
    c.a = std::min(BV[30], BV[32]);
    if (c.dk > 2.0f * c.a || c.dc > 2.0f * c.a) {
        c.dk = std::min(c.dk, 2.0f * c.a);
        c.dc = std::min(c.dc, 2.0f * c.a);
        c.dr = (c.dc + c.dk) / 2.0f;
    }
    if (traced) io::write_list(unit, {"7215 L M A1 A2 ", c.dk, c.dr, BV[30], BV[32]});
    const float t = c.a / (c.dr / 2.0f);
    if (t >= 1.0f) {
        c.u = kPi * c.dr;
    } else {
        const float phi = (kPi / 2.0f - std::atan(t / std::sqrt(1.0f - t * t))) * 360.0f / kPi;
        c.u = kPi * c.dr - phi * (c.dr / 2.0f) * kPi / 180.0f;
    }
    return c;
}

// Designs the slab in both directions from the net pressure of design_pressure and merges the
// strips of this case into the envelope. Cantilever moments parallel Y are taken at the distance X
// from the column axis. Z strips are entries 1 to 8, Y strips 9 to 16. A relative moment above the
// limit ends in interrupt(2).
Flow Run::bending() {
    const float X = BV[62];
    const float A1 = BV[30], A2 = BV[32];
    const bool leftLoaded = E < 0.0f;
    const float Lload = (leftLoaded ? A1 : A2) - X, Lother = (leftLoaded ? A2 : A1) - X;
    io::write_list(u, {"4100 E D X A1 A2 A5 ", Lload, Lother, X, A1, A2, static_cast<float>(shape)});
    // The loaded side: the net pressure falls from the edge toward the column.
    float Mload = 0.0f;
    {
        const float L = Lload, p = pEdge, sg = grad;
        // Y is where the net pressure ends. Even pressure never ends, so L + 1 sends it to the
        // full-length formula.
        const float Y = sg > 0.0f ? p / sg : L + 1.0f;
        // Moment of the pressure about the section: BZ = 2, p = 300, sg = 100 and L = 1 give 2 *
        // (150 - 16.67) = 266.7. A pressure that ends earlier acts as a triangle with its
        // resultant a third of Y from the edge.
        Mload = Y < L ? BZ * p * (Y / 2.0f) * (L - Y / 3.0f) : BZ * (p * L * L / 2.0f - sg * L * L * L / 6.0f);
        io::write_list(u, {"4160 Y A B D L ", Y, p, sg, D, L});
    }
    // The other side: the pressure grows toward the column; only its positive part acts.
    float Mother = 0.0f;
    {
        const float L = Lother, sg = grad;
        const float q = pEdge - sg * (BY - Lother);  // net pressure at that face
        if (q > 0.0f) {
            const float Lz = sg > 0.0f ? std::min(L, q / sg) : L;
            Mother = BZ * (q * Lz * Lz / 2.0f + sg * Lz * Lz * Lz / 6.0f);
        }
        io::write_list(u, {"4970 Q A B D L ", q, pEdge, sg, D, L});
    }
    float MY = std::max(Mload, Mother);
    const float CZ = rough2() ? BV[57] : BV[9];
    // Even load across the width: N = 800, GK = 0, BZ = 2 and CZ = 0.4 give 160. A centric footing
    // uses the same rule parallel Y and drops the two cantilever moments.
    const float MZ = (GK + N) * (BZ - CZ) / 8.0f;
    io::write_list(u, {"   5960 LV(2) EV(26) F B B2 ", MZ, GK, N, BZ, CZ});
    const bool centric = BV[6] < 0.5f && BV[7] < 0.5f;
    if (centric) MY = (GK + N) * (BY - (rough2() ? BV[58] : BV[39])) / 8.0f;
    io::write(u, "('    BEMESSUNG',14X,'PARALLEL Z',27X,            'PARALLEL Y')");
    blank(u);
    float M3 = 0.0f;
    if (share()) {
        // Only the normal-force share is designed over the footing width; the moment
        // share goes into the strip b3.
        const float MN = std::min(MOMN, MY);
        M3 = MY - MN;
        const char* f = "(4X,A31,24X,'KNM',F11.2)";
        io::write(u, f, {std::string("MOMENTENANTEIL AUS NORMALKRAFT "), r2(MN)});
        if (M3 >= 0.5f) io::write(u, f, {std::string("MOMENTENANTEIL AUS MOMENTE     "), r2(M3)});
        io::write(u, "(4X,'BEMESSUNGSMOMENT',2X,'KNM',F11.2,5X,'GESAMTMOMENT    ',2X,'KNM',F11.2)",
                  {r2(MZ), r2(MY)});
        ERGV(LF, 31) = MY;
        ERGV(LF, 32) = MZ;
        ERGV(LF, 33) = MN;
        MY = MN;
    } else {
        io::write(u, "(4X,'BEMESSUNGSMOMENT',2X,'KNM',F11.2,5X,'BEMESSUNGSMOMENT',2X,'KNM',F11.2)",
                  {r2(MZ), r2(MY)});
        ERGV(LF, 31) = r2(MY);
        ERGV(LF, 32) = r2(MZ);
    }

    Array1<float, 3> As{};
    // Designs one section: k is 1 for parallel Y, 2 for parallel Z and 3 for the strip. Mk = 200,
    // b = 2, betaR = 17.5 and hh = 0.5 give m = 0.0343, and with sigmaS = 28.57 As = 14.7 cm2.
    // Above 0.192 it clears SW1 and leaves As[k] at 0.
    const auto design = [&](int k, float b, float hh, float Mk) -> bool {
        float m = 1.5f * Mk / (b * mat.betaR * hh * hh * 1000.0f);
        if (m > 0.192f) {
            io::write(u, "('    BEZOGENES MOMENT M=',F12.6,                   ' >0.192  UNZULAESSIG !!')",
                      {std::trunc(m * 10000.0f + 0.5f) / 10000.0f});
            m = 0.002f;
            if (k == 2) ERGV(LF, 41) = 0.0f;
            if (k == 1) ERGV(LF, 42) = 0.0f;
            s.SW1 = 0;
            return false;
        }
        if (k == 2) ERGV(LF, 41) = 1.0f;
        if (k == 1) ERGV(LF, 42) = 1.0f;
        As[k] = Mk / ((0.96f - 0.24f * m - 0.6025f * m * m) * mat.sigmaS * hh);
        io::write_list(u, {"4520 B2 C G R M KV(B2) ", k, b, hh, mat.betaR, m, Mk});
        return true;
    };
    if (!design(1, BZ, BV[35], MY)) return interrupt(2);
    if (share()) {
        // Type 5 takes the column width itself, type 4 the mean of effective depth and column
        // width: 0.5 and 0.4 give 0.45.
        b3 = BV[5] == 5.0f ? BV[9] : ((BV[35] + BV[34]) / 2.0f + BV[9]) * 0.5f;
        ERGV(1, 48) = b3;
        ERGV(4, 48) = BV[56] - BV[100] - BV[58];
        if (!design(3, b3, BV[35], M3)) return interrupt(2);
        // The sign of MB sorts the strip reinforcement into separate rows and maxima, which the
        // result items later list as left and right; a moment within 0.001 of zero counts for
        // neither.
        if (MB > 0.001f) ERGV(LF, 46) = As[3], as3Pos = std::max(as3Pos, As[3]);
        if (MB < -0.001f) ERGV(LF, 47) = As[3], as3Neg = std::max(as3Neg, As[3]);
        ERGV(LF, 65) = As[3];
    }
    if (!design(2, BY, BV[34], MZ)) return interrupt(2);
    io::write(u, "(4X,'GESAMTBEWEHRUNG',3X,'CM2',F11.2,5X,A16,2X,'CM2',F11.2)",
              {r2(As[2]), std::string(share() ? "NORMALKR.-ANTEIL" : "GESAMTBEWEHRUNG "), r2(As[1])});
    ERGV(LF, 35) = r2(As[2]);
    ERGV(LF, 36) = r2(As[1]);
    if (share()) ERGV(LF, 37) = r2(As[2]), ERGV(LF, 38) = r2(As[1]);
    asY_max = std::max(asY_max, As[1]);
    asZ_last = As[2];
    io::write(u, "('    BEWEHRUNGSANORDNUNG',4X,'PARALLEL Z'        ,27X,'PARALLEL Y')");
    blank(u);

    Array1<float, 16> v{};
    const float ratioY = (rough2() ? BV[57] : BV[9]) / BZ;
    eighths(As[1], BZ, ratioY, v, 9);
    uniformY = ratioY > 0.3f;
    if (uniformY) um = As[1] / BZ;
    for (int i = 9; i <= 16; ++i) eighthY_max = std::max(eighthY_max, v[i]);

    const Section c = section(BV, u, false);
    if (centric) {
        for (int i = 1; i <= 8; ++i) widthsZ[i] = BY / 8.0f;
        const float ratioZ = (rough2() ? BV[58] : BV[39]) / BY;
        eighths(As[2], BY, ratioZ, v, 1);
        if (ratioZ > 0.3f) um = As[2] / BY;
    } else {
        // The regions follow the column, not the eighths: dS or dr/2 on each side, whichever is
        // wider, shares As at an even rate. With A1 = A2 = 2.0, dS = 0.6 and r = 0.45 the widths
        // are 1.4, 0.15 and 0.45 on each side and the column rate is As / 1.2.
        const float dS = 1.5f * (rough2() ? BV[58] : BV[39]);
        const float r = c.dr / 2.0f;
        const float edge = 0.1f * As[2] / (BY / 8.0f);
        float col = 0.0f;
        Array1<float, 8> w{};
        if (dS < A1 && dS < A2) {
            if (r >= dS) {
                col = As[2] / c.dr;
                w[1] = A1 - r, w[4] = w[5] = r, w[8] = A2 - r;
            } else {
                col = As[2] / 2.0f / dS;
                w[1] = A1 - dS, w[3] = w[6] = dS - r, w[4] = w[5] = r, w[8] = A2 - dS;
            }
        } else if (dS >= A1 && dS < A2) {
            // The regions cover A1 + dS (dr/2 never passes the nearer edge): divided by
            // dS + A2, the column region would carry less than As.
            col = As[2] / (A1 + std::max(dS, r));
            if (r >= A1) w[4] = A1;
            else w[3] = A1 - r, w[4] = r;
            w[5] = r, w[6] = dS - r, w[8] = A2 - dS;
        } else if (dS >= A2 && dS < A1) {
            col = As[2] / (A2 + std::max(dS, r));
            if (r >= A2) w[5] = A2;
            else w[6] = A2 - r, w[5] = r;
            w[4] = r, w[3] = dS - r, w[1] = A1 - dS;
        } else {
            col = As[2] / (A1 + A2);
            w[4] = w[5] = r;
            if (r >= A1) w[4] = A1;
            else w[3] = A1 - r;
            if (r >= A2) w[5] = A2;
            else w[6] = A2 - r;
        }
        for (int i : {1, 2, 7, 8}) v[i] = edge;
        for (int i = 3; i <= 6; ++i) v[i] = col;
        // The widths follow from the dimensions only, so each load case of a pass writes the same
        // ones, and the maxima in the envelope belong to matching regions.
        widthsZ = w;
        io::write(u, "(4X,A16,A8,F8.2)", {std::string("RANDBEREICH     "), std::string("CM2/M   "), r2(edge)});
        io::write(u, "(4X,A16,A8,F8.2)", {std::string("STUETZENBEREICH "), std::string("CM2/M   "), r2(col)});
        ERGV(3, 43) = 1.0f;
    }
    if (share() && As[3] >= 0.5f) {
        fun215(BV, MB, As[3], b3, 0.0f, 0.0f, 0.0f, u);
        if (BV[5] <= 4.5f) ERGV(4, 48) = BV[56] - BV[100] - BV[58];
    }
    for (int i = 1; i <= 8; ++i) eighthZ_max = std::max(eighthZ_max, v[i]);
    for (int i = 1; i <= 16; ++i) envelope[i] = std::max(envelope[i], v[i]);
    for (int i = 1; i <= 8; ++i) {
        s.BERZRV[i] = widthsZ[i];
        s.BEWZRV[i] = envelope[i];
        s.BERYRV[i] = BZ / 8.0f;
        s.BEWYRV[i] = envelope[8 + i];
    }
    return Flow::GoOn;
}

// Designs the socket rings for this load case. Signs are dropped only after ZV is formed, so that
// H and a moment of opposite sign can offset each other in HO and HU.
void Run::socket_case() {
    blank(u);
    io::write(u, "('    KOECHERBEMESSUNG')");
    blank(u);
    const float madd = BV[50 + LF];
    const float t = BV[56] - BV[100];
    const float MS = (M + madd) / t;
    float HO, HU, z;
    if (BV[61] == 1.0f) {
        HO = 1.2f * MS + 1.2f * H, HU = 1.2f * MS + 0.2f * H, z = 0.8333333f * t;
    } else {
        // M + madd = 60 over t = 0.6 gives MS = 100, and with H = 20, HO is 175, HU 155 and z 0.4.
        HO = 1.5f * MS + 1.25f * H, HU = 1.5f * MS + 0.25f * H, z = 0.6666667f * t;
    }
    float ZV = BV[5] == 3.0f ? HO * z / (0.85f * BV[58]) : HO * z / (0.85f * BV[58] - BV[60] / 2.0f);
    HO = std::fabs(HO), HU = std::fabs(HU), ZV = std::fabs(ZV);
    const float aHO = HO / mat.sigmaS, aHU = HU / mat.sigmaS, aZV = ZV / mat.sigmaS;
    const float low = BV[55] - BV[56] + BV[100];
    const bool lower_inside = (low >= 0.0f || std::fabs(low) < 0.000001f) && BV[61] != 1.0f;
    ERGV(LF, 75) = HO, ERGV(LF, 76) = HU, ERGV(LF, 77) = ZV;
    ERGV(LF, 78) = aHO, ERGV(LF, 79) = lower_inside ? aHU : 0.0f, ERGV(LF, 80) = aZV;
    if (HO >= 0.001f) {
        const char* f = "(4X,A35,F8.2,1X,A14,F7.2,1X,A4)";
        io::write(u, f, {std::string("HOR.RINGBEW. ZUR AUFNAHME VON HO ="), HO, std::string("KN   ERF AS ="), aHO,
                         std::string("CM2")});
        if (lower_inside)
            io::write(u, f, {std::string("                              HU ="), HU, std::string("KN   ERF AS ="),
                             aHU, std::string("CM2")});
        else
            io::write(u, f, {std::string("                              HU ="), HU, std::string("KN")});
        io::write(u, f, {std::string("STANDBUEGEL  ZUR AUFNAHME VON ZV ="), ZV, std::string("KN   ERF AS ="), aZV,
                         std::string("CM2")});
        blank(u);
    }
    // Rows 4 to 7 gather maxima over the load cases; Sokl21 zeroes them at the start of a pass, or
    // old dimensions would still count.
    auto& K = s.KOE;
    K(4, 1) = std::max(K(4, 1), aHO);
    K(5, 1) = std::max(K(5, 1), aHU);
    K(6, 1) = std::max(K(6, 1), aZV);
    K(7, 1) = std::max(K(7, 1), (M + madd) / N / BV[39]);
}

// The socket under the impact load, designed with safety 1.0.
void Run::impact() {
    Koecherwerte R{};
    Koekraf(1.0f, BV[36], BV[64], BV[65], 0.0f, BV[67], BV[2], BV[9], BV[39], BV[55], BV[56], BV[57], BV[58],
            BV[59], BV[60], BV[61], BV[100], R, 1, BV[5]);
    ERGV(1, 83) = R[1], ERGV(2, 83) = R[2], ERGV(3, 83) = R[3], ERGV(4, 83) = R[4];
    ERGV(1, 84) = R[5], ERGV(2, 84) = R[6];
    int status = 0;
    fun216(u, status, R);
    auto& K = s.KOE;
    // Rows 1 to 3 get no value from the load cases and are simply set; rows 4 to 7 keep the larger
    // of load cases and impact.
    for (int k = 1; k <= 3; ++k) K(k, 1) = R[k];
    for (int k = 4; k <= 7; ++k) K(k, 1) = std::max(K(k, 1), R[k]);
}

Flow Run::punching_case() {
    blank(u);
    blank(u);
    io::write(u, "('    DURCHSTANZNACHWEIS')");
    blank(u);
    const Section c = section(BV, u, true);
    h = c.h, dr = c.dr, u_perim = c.u;
    // The cone: a circle of radius rk about the column axis, which lies Ac from the
    // loaded edge.
    const float rk = c.dk / 2.0f;
    const bool leftLoaded = E < 0.0f;
    const float Ac = leftLoaded ? BV[30] : BV[32];
    const float nearP = pEdge - (Ac - rk) * grad;  // deepest point of the cone
    const float farP = pEdge - (Ac + rk) * grad;
    float R = 0.0f;
    // The cone lies wholly under positive pressure; over a circle a linear pressure averages to
    // its centre value. pEdge = 200, grad = 50, Ac = 1.2 and rk = 0.6 give 140 * 1.131 = 158.3.
    if (farP >= 0.0f) {
        R = (pEdge - Ac * grad) * rk * rk * kPi;
    } else if (nearP > 0.0f) {
        // The zero line cuts the cone, so only a circle segment of depth L bears. With L = rk, phi
        // is 90 degrees and R becomes two thirds of rk * rk * nearP. grad is above zero here, as
        // the pressure changes sign within the cone.
        const float L = nearP / grad;
        const float phi = std::acos(1.0f - std::fabs(L) / rk);
        const float sp = std::sin(phi);
        R = rk * rk * rk * nearP * (sp - sp * sp * sp / 3.0f - phi * std::cos(phi)) / L;
    }
    const float Q = N - R + GK;
    if (Q < 0.0f) {
        io::write(u, "('    KEIN DURCHSTANZNACHWEIS ERFORDERLICH')");
        return Flow::GoOn;
    }
    if (BV[9] / BV[39] < 0.2f || BV[9] / BV[39] > 5.0f) {
        io::write(u, "('    GESONDERTER DURCHSTANZNACHWEIS WEGEN',        ' WANDSCHEIBE ERFORDERLICH')");
        ERGV(2, 63) = 1.0f;
        s.SW2 = 0;
        return Flow::GoOn;
    }
    const float tau = Q / (c.h * c.u * 1000.0f);
    io::write(u, "(4X,'MASSGEB.-DURCHM.',1X,'DR',1X,'M',F11.2,5X,'MASSGEB.-UMFANG',5X,'M',2X,F9.2)",
              {r3(c.dr), r2(c.u)});
    io::write(u, "(4X,'MASSGEB.-QUERKRAFT',1X,'KN',F11.2)", {r2(Q)});
    ERGV(1, 52) = r3(c.dr);
    ERGV(2, 52) = r2(c.u);
    ERGV(LF, 53) = r2(Q);
    ERGV(LF, 56) = r3(c.a);
    ERGV(LF, 57) = tau;
    // Strictly greater, so of equal cases the first governs. punching() reads the force back from
    // ERGV(3, 52).
    if (Q > Qmax) Qmax = Q, governing = LF;
    ERGV(3, 52) = Qmax;
    tauMax = std::max(tauMax, tau);
    ERGV(4, 52) = tauMax;
    return Flow::GoOn;
}

// The question whether to raise the longitudinal reinforcement inside dr instead:
// the answer digit, or -1 when it was left with Esc.
int Run::question(bool shear, const std::array<std::string, 5>& lines) {
    auto& m = commal();
    std::array<char, 16> name{};
    int length = 0, unused = 0;
    Poscom(104, 0, unused, std::span<char>(name.data(), name.size()), length);
    const std::string pos = "Berechnung von Pos: " + std::string(name.data(), static_cast<std::size_t>(length));
    float value = 0.0f;
    int row = 0, column = 0;
    m.field_mode = 1;
    // An answer of 2 or 5 from the field or from Endc draws the masks again and asks once more; a
    // value already taken over is kept. The first turn draws too, which sets row and column before
    // Numein needs them.
    for (bool show = true;;) {
        if (show) {
            Eas();
            rdmsk(kSokl2Maske, shear && ERGV(3, 61) != 0.0f ? 5 : 4);
            Fnw(mskpar(2), mskpar(1) + 2, static_cast<int>(pos.size()), pos);
            rdmsk(kSokl2Maske, 16);
            const int offsets[] = {-3, -2, -1, 1, 2};
            const int base = mskpar(1);
            for (int k = 0; k < 5; ++k) Fnw(2, base + offsets[k], 75, lines[static_cast<std::size_t>(k)]);
            rdmsk(kSokl2Maske, shear ? 6 : 7);
            rdpull(1);
            row = mskpar(1);
            column = mskpar(2);
            show = false;
        }
        float one = 1.0f, taken = value;
        int result = 0;
        Numein(column, row, 2, "I1", value, one, result, m.field_mode, taken, 0.0f, 1.0f);
        if (result == 2 || result == 5) {
            show = true;
            continue;
        }
        if (result == 3) return -1;
        if (result != 1 && result != 4) value = taken;
        std::int32_t mode = m.field_mode, answer = 0;
        Endc(mode, answer);
        m.field_mode = mode;
        if (answer == 2 || answer == 5) {
            show = true;
            continue;
        }
        if (answer == 3) return -1;
        return static_cast<int>(std::lround(value));
    }
}

// Raises the strips of one direction (envelope first..first+7, symmetric about the
// middle) that lie within dr/2 to V; the strip in which dr/2 ends is split there.
// With more than four regions on a side, the two outermost become one with the larger
// value, so no region carries less than it needs.
void Run::raise_strips(int first, Array1<float, 8>& widths, float V) {
    struct Region {
        float w, v;
    };
    // With widths of 0.3 and r = 0.45, strip 4 is raised whole, strip 3 is split into 0.15 raised
    // and 0.15 as before, and strips 2 and 1 stay. The walk goes outward from the middle, so edge
    // is the distance covered so far.
    const float r = dr / 2.0f;
    std::vector<Region> side;
    float edge = 0.0f;
    for (int j = 4; j >= 1; --j) {
        const float w = widths[j], v = envelope[first + j - 1];
        const float inner = edge;
        edge += w;
        if (w <= 0.0f) continue;
        if (inner < r && edge > r) {
            side.push_back({r - inner, std::max(v, V)});
            side.push_back({edge - r, v});
        } else {
            side.push_back({w, inner < r ? std::max(v, V) : v});
        }
    }
    std::vector<Region> merged;
    for (const Region& g : side) {
        if (!merged.empty() && merged.back().v == g.v) merged.back().w += g.w;
        else merged.push_back(g);
    }
    while (merged.size() > 4) {
        const Region outer = merged.back();
        merged.pop_back();
        merged.back().w += outer.w;
        merged.back().v = std::max(merged.back().v, outer.v);
    }
    // Unused outer slots become width 0 and value 0; a later call skips them.
    merged.resize(4, Region{0.0f, 0.0f});
    for (int k = 0; k < 4; ++k) {
        widths[4 - k] = widths[5 + k] = merged[static_cast<std::size_t>(k)].w;
        envelope[first + 3 - k] = envelope[first + 4 + k] = merged[static_cast<std::size_t>(k)].v;
    }
}

// Checks the governing load case once per pass, and tries again with more longitudinal
// reinforcement inside dr until one of four ends is reached: no shear reinforcement needed, shear
// reinforcement kept, new dimensions, or a stop. The limits rise with the root of the ratio mu, so
// raising it helps.
Flow Run::punching() {
    if (governing == 0) return Flow::GoOn;  // no load case needs the check
    const float Q = ERGV(3, 52);
    if (BV[61] == 1.0f) h = (BV[35] + BV[34]) / 2.0f;
    const float tau = Q / (h * u_perim * 1000.0f);
    const bool centric = BV[6] < 0.5f && BV[7] < 0.5f;
    float asZ = 0.0f, asY = 0.0f;
    Array1<float, 8> envZ{}, envY{}, wY{};
    for (int i = 1; i <= 8; ++i) envZ[i] = envelope[i], envY[i] = envelope[8 + i], wY[i] = BZ / 8.0f;
    Bewacht(envZ, asZ_last, widthsZ, BY, dr, 2, asZ);
    io::write_list(u, {centric ? "6524 BEW Z in Dr Y " : "6525 BEW Z in Dr Y ", asZ, dr, BY});
    // In percent: 20 cm2 over dr = 0.9 and h = 0.5 give 20 / 45 = 0.444.
    float muZ = asZ / (dr * h * 100.0f);
    io::write_list(u, {"6527 X B L ", asY_max, BZ, dr});
    Bewacht(envY, asY_max, wY, BZ, dr, 2, asY);
    io::write_list(u, {"6527 BEW Y in Dr", asY});
    float muY = uniformY ? um / h / 100.0f : asY / (dr * h * 100.0f);
    io::write_list(u, {"6530 BEW Y  A ", asZ, asY, muZ, muY});
    ERGV(2, 55) = r2(asZ);
    ERGV(1, 62) = r2(asY);
    ERGV(1, 54) = r3(muZ);
    ERGV(2, 54) = r3(muY);
    // The five lines the question shows: stress, limits, reinforcement, shear
    // reinforcement, upper limit.
    std::array<std::string, 5> lines;
    io::write_internal(lines[2], "(4X,A24,F8.2,5X,A24,F8.2)",
                       {std::string("Bewehrung im dr        %"), r3(muZ), std::string("Bewehrung im dr        %"),
                        r3(muY)});
    const float cmZ0 = r2(h * dr * muZ * 100.0f), cmY0 = r2(h * dr * muY * 100.0f);
    // Upper limit of the ratio in percent; klasse 2.5 and sigmaS 28.57 give 1.25.
    const float FNA = mat.klasse * 25.0f / mat.sigmaS / 1.75f;
    bool first_upper = true;
    for (;;) {
        io::write(u, "(4X,'BEWEHRUNG',1X,'im',1X,'dr',5X,'%',1X,F10.2,5X,'BEWEHRUNG',1X,'im',1X,'dr',5X,'%',1X,F10.2)",
                  {r2(muZ), r2(muY)});
        const float cmZ = r2(h * dr * muZ * 100.0f), cmY = r2(h * dr * muY * 100.0f);
        const char* cm_line =
            "(4X,'Bewehrung',1X,'im',1X,'dr',6X,'cm2',F8.2,5X,'Bewehrung',1X,'im',1X,'dr',6X,'cm2',F8.2)";
        io::write(u, cm_line, {cmZ, cmY});
        lines[2].clear();
        io::write_internal(lines[2], cm_line, {cmZ, cmY});
        io::write_list(u, {"6600 Y A S L ", muZ, muY, cmZ, cmY});
        float mu = (muZ + muY) / 2.0f;
        io::write(u, "(4X,'GES.BEWEHRUNG',1X,'im',1X,'dr',1X,'%',1X,F10.2)", {r2(mu)});
        io::write_list(u, {"   6630 EV(27) ", mu});
        // Capped before the limits are formed, so reinforcement beyond 1.5 percent or FNA adds
        // nothing to the permissible stress.
        mu = std::min({mu, 1.5f, FNA});
        const float T = BV[38] * tau;
        // Both limits grow with the square root: four times the ratio doubles them. Up to TLOW no
        // shear reinforcement is needed; above TUP shear reinforcement is no longer offered as a
        // way out.
        const float TLOW = 1.3f * mat.alphaS * std::sqrt(mu) * mat.tau011;
        const float TUP = 0.45f * mat.alphaS * std::sqrt(mu) * mat.tau02;
        io::write_list(u, {"   6720 D N M O T W A0 ", dr, Q, mu, tau, T, TLOW, TUP});
        ERGV(1, 55) = r2(mu);
        if (T <= TUP) {
            // The first turn that meets the upper limit reports to index 63, later turns to 62, so
            // the limits before a further raise stay readable.
            ERGV(3, first_upper ? 63 : 62) = r2(TLOW);
            ERGV(4, first_upper ? 63 : 62) = r2(TUP);
            first_upper = false;
            ERGV(3, 54) = cmZ, ERGV(4, 54) = cmY;
            ERGV(1, 61) = r2(muZ), ERGV(2, 61) = r2(muY), ERGV(3, 61) = cmZ, ERGV(4, 61) = cmY;
            ERGV(2, 60) = cmZ - cmZ0, ERGV(2, 62) = cmY - cmY0;
        }
        lines[4].clear();
        io::write_internal(lines[4], "(4X,A16,5X,F11.2)", {std::string("OBE. GRENZE TAU "), r3(TUP)});
        lines[0].clear();
        lines[1].clear();
        if (BV[17 + governing] == 0.0f && BV[13 + governing] == 0.0f) {
            const char* f = "(4X,'SCHUBSPAN',1X,'TAU',1X,'R',1X,'MN/M2',F11.2)";
            io::write(u, f, {r2(tau)});
            io::write_internal(lines[0], f, {r2(tau)});
        } else {
            std::string label;
            io::write_internal(label, "(F5.2,A11)", {BV[38], std::string(" * TAU R   ")});
            const char* f = "(4X,'Schubspannu.',1X,'Tau',1X,'R',1X,'MN/m2',F8.2,5X,A16,3X,'MN/m2',F8.2)";
            io::write(u, f, {r3(tau), label, r3(T)});
            io::write_internal(lines[0], f, {r3(tau), label, r3(T)});
        }
        const char* limits =
            "(4X,'untere',1X,'Grenze',1X,'Tau',2X,'MN/m2',F8.2,5X,'obere ',1X,'Grenze',1X,'Tau',2X,'MN/m2',F8.2)";
        io::write(u, limits, {r3(TLOW), r3(TUP)});
        io::write_internal(lines[1], limits, {r3(TLOW), r3(TUP)});
        ERGV(1, 58) = r3(TLOW);
        ERGV(2, 58) = r3(TUP);
        io::write_list(u, {"6785 M Q N ", TLOW, T, TUP});
        AS = 0.0f;
        if (r3(T) - r3(TLOW) < 0.000001f) {
            io::write(u, "('    KEINE DURCHSTANZBEWEHRUNG ERFORDERLICH'       )");
            ERGV(3, 58) = 0.0f;
            ERGV(1, 63) = 0.0f;
            return Flow::GoOn;
        }
        // FNA serves every concrete class: a strength value set for B 25 only would deny
        // every other class the raise of the longitudinal reinforcement.
        const bool room = r3(mu) < 1.5f && r3(mu) < r3(FNA);
        // Takes 0.75 of the force into shear reinforcement: 0.75 * 600 / 28.57 = 15.75 cm2. The 1
        // in ERGV(1, 63) marks this ending.
        const auto keep_shear = [&] {
            AS = 0.75f * ERGV(3, 52) / mat.sigmaS;
            ERGV(3, 58) = AS;
            ERGV(1, 63) = 1.0f;
            ERGV(4, 55) = 0.0f;
        };
        const auto no_room = [&] {
            // The footing needs larger dimensions.
            io::write_list(u, {"7700"});
            if (batch()) return batch_stop();
            io::write_list(u, {"7701"});
            io::write_list(u, {"7705"});
            const Flow f = interrupt(1);
            io::write_list(u, {"7707"});
            return f;
        };
        const bool shear = r3(T) <= r3(TUP);
        lines[3].clear();
        if (shear) {
            AS = 0.75f * Q / mat.sigmaS;
            const char* f = "(4X,'Gesamtschubbewehrung',1X,'cm2',F8.2)";
            io::write(u, f, {r2(AS)});
            io::write_internal(lines[3], f, {r2(AS)});
            io::write_list(u, {"7620 O FNA(25.0*B1/P/17.5) ", mu, FNA});
            if (!room) {
                keep_shear();
                return Flow::GoOn;
            }
            // Only a 0 keeps the shear reinforcement; a 1 and Esc both go on to the raise. A batch
            // is not asked and raises.
            if (!batch() && question(true, lines) == 0) {
                keep_shear();
                io::write_list(u, {"7665 V1 SCHUBB ", 0.0f, AS});
                return Flow::GoOn;
            }
        } else {
            ERGV(1, 59) = r3(muZ), ERGV(2, 59) = r3(muY), ERGV(3, 59) = cmZ, ERGV(4, 59) = cmY;
            ERGV(1, 60) = r3(mu), ERGV(3, 60) = r3(TLOW), ERGV(4, 60) = r3(TUP);
            io::write_list(u, {"     7600 O Q N ", mu, T, TUP});
            if (!room) return no_room();
            // Here only a 1 leads to the raise; a 0 or Esc gives up through batch_stop, even
            // outside a batch.
            if (!batch() && question(false, lines) != 1) return batch_stop();
        }
        // The raise of the longitudinal reinforcement inside dr.
        float X = 0.0f;
        // Solves the lower limit for the ratio: a stress 1.2 times TLOW needs 1.44 times mu. The
        // other branch does the same with the upper limit.
        if (shear) {
            X = T / (1.3f * mat.alphaS * mat.tau011);
            X *= X;
        } else {
            // Rounded to the hundredth above: rounded down, the raised ratio would fall
            // short of the upper limit it is raised for, and be raised again for ever.
            const float x = T / (0.45f * mat.alphaS * mat.tau02);
            X = r2(x * x);
            if (X < x * x) X = r2(X + 0.01f);
            io::write_list(u, {"   7607 U Q A0 W D ", X, Q, mat.alphaS, mat.tau02, T});
        }
        io::write_list(u, {"7870 U B1 P ", X, mat.klasse, mat.sigmaS});
        bool limited = false;
        if (X >= 1.5f) X = 1.5f, limited = true;
        if (X >= FNA) X = FNA, limited = true;
        io::write_list(u, {"7880 MUEK U V ", limited ? 1 : 0, X, FNA});
        // A raise that adds nothing would only be asked for again: it is treated as a
        // raise at its limit.
        if (X <= mu) {
            limited = true;
            if (!shear) return no_room();
        }
        if (shear && limited) {
            keep_shear();
            io::write_list(u, {"7762 MUEK SCHUBB ", 1, AS});
            return Flow::GoOn;
        }
        const float added = r2((X - mu) * h * dr * 100.0f);
        io::write(u, "('    ZUSAETZL.ERFORDERL.')");
        io::write(u, "(4X,'BEWEHRUNG',1X,'IN',1X,'DR',3X,'CM2',F11.2)", {added});
        ERGV(shear ? 4 : 3, 55) = added;
        muY = X * muY / mu;
        muZ = X * muZ / mu;
        io::write_list(u, {"   7782 A Y (A+Y)/2 ", muZ, muY, (muZ + muY) / 2.0f});
        ERGV(1, 61) = r2(muZ);
        ERGV(2, 61) = r2(muY);
        // Percent turned into cm2/m: 0.7 with h = 0.5 gives 35. The largest strip found in bending
        // is the floor, so the raised middle never lies below its surroundings.
        const float VZ = std::max(h * muZ * 100.0f, eighthZ_max), VY = std::max(h * muY * 100.0f, eighthY_max);
        // raise_strips mirrors one side, which suits the even Z strips of a centric footing;
        // otherwise the widths can differ on the two sides of the column, and only strips 4 and 5
        // are lifted.
        if (centric) {
            raise_strips(1, widthsZ, VZ);
        } else {
            envelope[4] = std::max(envelope[4], VZ);
            envelope[5] = std::max(envelope[5], VZ);
        }
        raise_strips(9, widthsY, VY);
    }
}

// The moment share of the block footing of type 4 under the impact load, designed with
// safety 1.0 in the strip b3.
Flow Run::impact_strip() {
    float MS = 0.0f;
    Strmom1(BV[36], BV[30], BV[32], BV[62], BV[64], MS);
    const float Md = MS / 1.75f;
    float As = 0.0f;
    int flag = 0;
    Asbieg(Md, BV[35], b3, BV[2], BV, As, flag);
    if (flag == 1) {
        // A bending failure as any other: a stored 0, or a stale As, would pass for
        // reinforcement that covers the impact.
        const float m = relative_moment(Md, BV[35], b3, BV);
        io::write(u, "('    BEZOGENES MOMENT M=',F12.6,                   ' >0.192  UNZULAESSIG !!')",
                  {std::trunc(m * 10000.0f + 0.5f) / 10000.0f});
        s.SW1 = 0;
        impact_failed = true;
        return interrupt(2);
    }
    fun222(BV, BV[64], As, b3, 0.0f, 0.0f, 0.0f, u, MS);
    // The sign of BV[64] picks the side, the same left and right split as for the moment shares.
    // The maximum keeps the load-case value that share_maxima put into KOE before.
    ERGV(BV[64] > 0.001f ? 3 : 4, 50) = As;
    ERGV(1, 51) = ERGV(2, 51) = As;
    auto& K = s.KOE;
    if (BV[64] > 0.001f) K(4, 1) = std::max(K(4, 1), As);
    else K(5, 1) = std::max(K(5, 1), As);
    return Flow::GoOn;
}

Flow Run::load_case() {
    blank(u);
    io::write(u, "('              ')");
    io::write(u, "(4X,'LASTFALL',1X,I2,9X,'-',3X,A16)",
              {LF, std::string(BV[43 + LF] == 1.0f ? "STAENDIGE LAST  " : "GESAMTLAST      ")});
    blank(u);
    mat.take(BV);
    N = BV[9 + LF], H = BV[13 + LF], M = BV[17 + LF];
    BY = BV[30] + BV[32], BZ = BV[27], D = BV[33], A = BY * BZ;
    EY0 = BV[30] - BY / 2.0f;
    GF = A * D * 25.0f;
    GK = socket() ? BV[55] * BV[57] * BV[58] * 25.0f : 0.0f;
    NGES = BV[63] + GK + N + GF;
    s.footing_weight = GF;
    s.socket_weight = GK;
    s.total_loads[LF] = r2(NGES);
    ERGV(1, 1) = GF;
    ERGV(2, 1) = GK;
    ERGV(LF, 2) = r2(NGES);
    if (BV[5] == 2.0f)
        io::write(u, "(4X,'FUNDAMENTGEWICHT',3X,'KN',F11.2,5X,'KOECHERGEWICHT     KN  ',F9.2)", {r2(GF), r2(GK)});
    else
        io::write(u, "(4X,'FUNDAMENTGEWICHT',3X,'KN',F11.2)", {r2(GF)});
    io::write(u, "(4X,'GESAMTLAST',9X,'KN',F11.2)", {r2(NGES)});
    blank(u);
    // Must come before the steps, which divide by NGES.
    if (r2(NGES) <= 0.0f) {
        io::write(u, "(A69)", {std::string("    ABHEBENDES FUNDAMENT FUER DIESEN LASTFALL. KEIN WEITERER NACHWEIS")});
        ERGV(LF, 95) = 1.0f;
        blank(u);
        return Flow::EndCase;
    }
    // The order is fixed: eccentricity sets E and E1, soil_pressure needs E1, design_pressure
    // turns E into pEdge, grad and shape, and bending reads those. The first step that does not
    // return GoOn ends the case.
    for (auto step : {&Run::eccentricity, &Run::soil_pressure, &Run::design_pressure, &Run::bending}) {
        const Flow f = (this->*step)();
        if (f != Flow::GoOn) return f;
    }
    if (BV[5] > 1.5f && BV[5] < 3.5f) socket_case();
    return punching_case();
}

// The moment-share maxima into KOE; the impact strip may have raised slots 4 and 5.
void Run::share_maxima() {
    // Runs before the punching and again in final_section; taking maxima lets it repeat without
    // change and keeps what impact_strip added in between.
    if (!share()) return;
    auto& K = s.KOE;
    K(4, 1) = std::max(K(4, 1), as3Pos);
    K(5, 1) = std::max(K(5, 1), as3Neg);
    K(6, 1) = b3;
    if (BV[5] <= 4.5f) K(7, 1) = BV[56] - BV[100] - BV[58];
}

void Run::final_section() {
    // Also after a stop inside the load cases.
    share_maxima();
    for (int i = 1; i <= 8; ++i) {
        s.BERZRI[i] = widthsZ[i];
        s.BEWZRI[i] = envelope[i];
        s.BEWYRI[i] = envelope[8 + i];
        s.BERYRI[i] = widthsY[i];
    }
    s.SCHUBB = AS;
    if ((BV[5] == 3.0f || BV[5] == 4.0f) && BV[48] > 1.0f) {
        // The block footing of type 3 has no moment share: its shares are 0 over a
        // width of 1.0.
        const bool type3 = BV[5] == 3.0f;
        float o6 = 0, o15 = 0, o16 = 0, o17 = 0, o18 = 0, o19 = 0;
        FU212(BV, mat.tau011, mat.tau02, mat.alphaS, mat.sigmaS, o6, envelope[12], envelope[4],
              type3 ? 0.0f : as3Pos, type3 ? 0.0f : as3Neg, type3 ? 1.0f : b3, 0.0f, 0.0f, 1.0f, o15, o16, o17,
              o18, o19);
        fun214(u, o15, o16, o17, o18, o19, o6);
        ERGV(1, 66) = o18, ERGV(2, 66) = o19, ERGV(3, 66) = BV[48], ERGV(4, 66) = o6;
        ERGV(4, 67) = o15, ERGV(1, 68) = o16, ERGV(2, 68) = o17;
    }
    L44fls();
    io::close(kFdata2Unit);
    io::close(kProUnit);
    s.Teilcode = "FUS1 ";
}

}  // namespace

// Repeats passes until one ends without accepted new dimensions. Restart begins again, Quit leaves
// before final_section, and Final and a completed pass both reach it.
void Sokl21(int unit, RunControl& s) {
    Run r(unit, s);
    auto& BV = s.BV;
    int istat = 0;
    Openan(kFdata2Unit, istat, 6, "FDATA2", kOld, kFormatted, kSequential, 0, 3);
    Openan(kProUnit, istat, 3, "PRO", kOld, kUnformatted, kDirect, kPageBytes, 1);
    set_word_pointer(kProUnit, 40);
    count_batch(r);

    for (;;) {
        for (int i = 1; i <= 8; ++i) s.BERYRI[i] = BV[27] / 8.0f;
        io::write_list(unit, {"3050 "});
        // Everything gathered as a maximum must start at zero in each pass, or values of the
        // rejected dimensions would survive.
        r.envelope.fill(0.0f);
        for (int k = 4; k <= 7; ++k) s.KOE(k, 1) = 0.0f;
        r.widthsZ.fill(0.0f);
        r.widthsY.fill(BV[27] / 8.0f);
        r.b3 = r.as3Pos = r.as3Neg = 0.0f;
        r.impact_failed = false;
        r.asY_max = r.eighthY_max = r.eighthZ_max = r.asZ_last = r.um = 0.0f;
        r.Qmax = r.tauMax = r.AS = 0.0f;
        r.governing = 0;
        Flow pass = Flow::GoOn;
        // BV[8] is a float count of load cases; the 0.001 keeps a value such as 3.9999 from losing
        // the last one.
        for (float counter = 1.0f; counter <= BV[8] + 0.001f; counter += 1.0f) {
            r.LF = static_cast<int>(std::lround(counter));
            r.soil_new_dims = false;
            const Flow f = r.load_case();
            if (f == Flow::Restart || f == Flow::Final || f == Flow::Quit) {
                pass = f;
                break;
            }
            if (r.soil_new_dims) {
                pass = r.interrupt(3);
                break;
            }
        }
        if (pass == Flow::Quit) return;
        if (pass == Flow::Restart) continue;
        // Needs the maxima of all load cases, so it runs once after the loop; the impact designs
        // follow only if punching() returns GoOn.
        if (pass == Flow::GoOn) {
            r.share_maxima();
            Flow f = r.punching();
            if (f == Flow::GoOn) {
                s.ERGV(4, 58) = s.ERGV(4, 55) + s.ERGV(3, 55);
                if (BV[5] >= 1.5f && BV[5] <= 3.5f && BV[26] >= 0.5f) r.impact();
                if (BV[5] > 3.5f && BV[5] <= 4.5f && BV[26] >= 0.5f) f = r.impact_strip();
            }
            if (f == Flow::Quit) return;
            if (f == Flow::Restart) continue;
        }
        break;
    }
    r.final_section();
}

}  // namespace orv::footing
