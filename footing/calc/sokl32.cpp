/*
 * Checks a footing for punching shear and writes the listing and the result table ERGV. Sokl32
 * reads the position from FU1, works out the shear stress TF and then loops: ratios and limits
 * judge the present reinforcement ratio, and where it falls short raise may lift it and the loop
 * judges again. Check carries the state between passes, so ratios must run before limits, and both
 * before choice, which shows their lines. The reinforcement values go back to the caller after the
 * loop. A further check for the construction stage follows where BV calls for it.
 */
#include "footing/calc/punching2.h"

#include "footing/calc/fu1.h"
#include "footing/calc/wordstore.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/progress.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/openan.h"
#include "masklib/services/poscom.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace orv::footing {

namespace {

using namespace orv::mask;

constexpr int kFu1Unit = 13;
constexpr std::string_view kPair = "(4X,A24,F8.2,5X,A24,F8.2)";
constexpr std::string_view kSingle = "(4X,A24,F8.2)";

// Adds a half and cuts off, for x from zero up: rn(1.236, 100) gives trunc(124.1) / 100 = 1.24.
// The loop in Sokl32 compares through r3, so a difference beyond the third decimal decides
// nothing.
float rn(float x, float scale) { return std::trunc(x * scale + 0.5f) / scale; }
float r2(float x) { return rn(x, 100.0f); }
float r3(float x) { return rn(x, 1000.0f); }

std::string pair_line(std::string_view a, float x, std::string_view b, float y) {
    std::string line;
    io::write_internal(line, kPair, {std::string(a), x, std::string(b), y});
    return line;
}
std::string single_line(std::string_view a, float x) {
    std::string line;
    io::write_internal(line, kSingle, {std::string(a), x});
    return line;
}

// State of one run. ERGV refers to the caller's table, so writes to it take effect at once, while
// wz, wy and wS are working copies.
struct Check {
    Check(int un, float d, float uu, float k, Rechenwerte& bv, Ergebnisse& e)
        : unit(un), dr(d), u(uu), K(k), BV(bv), ERGV(e) {}
    int unit;
    float dr, u, K;
    Rechenwerte& BV;
    Ergebnisse& ERGV;
    PositionRecord pos;
    float F0 = 0, CK = 0, DURCHH = 0, A0 = 0, W5 = 0, W6 = 0;
    int NPOS = 0;
    float BEWYDR = 0, BEWZDR = 0, A1 = 0, A2 = 0, MU = 0, TF = 0, tauR = 0, TLOW = 0, TUP = 0, FNA = 0;
    int MUEK = 0;
    bool first_met = true;  // TUP >= TF not yet seen
    // Each raise is made once: it reaches the ratio it was computed for, and a second
    // one for a difference in the last digit would ask again (or, in a batch, go round
    // for ever).
    bool raised_for_shear = false, raised_for_upper = false;
    Array1<float, 8> wz{}, wy{}, savedZ{}, savedY{};
    float wS = 0, savedS = 0;
    float z4 = 0, y4 = 0;  // the region-4 values on entry
    std::array<std::string, 5> shown{};  // stress, limits, shear reinforcement, in dr cm2, in dr %

    // Caps a ratio in percent at 1.5 and at FNA, and sets MUEK to 1 when a cap applied. With B1 =
    // 14 and S = 25, FNA is 2.5 * 14 / 25 / 1.75 = 0.8, so x = 1.0 comes back as 0.8. Each call
    // overwrites FNA and MUEK.
    float limited(float x) {
        MUEK = 0;
        if (x >= 1.5f) x = 1.5f, MUEK = 1;
        FNA = 2.5f * pos.B1 / pos.S / 1.75f;
        if (FNA <= x) x = FNA, MUEK = 1;
        return x;
    }
    void save() { savedZ = wz, savedY = wy, savedS = wS; }
    // Inverse of the A1 formula in Sokl32, from percent back to cm2: 0.2 % with W6 = 2 and A0 =
    // 0.5 is 0.2 * 2 * 0.5 * 100 = 20.
    float in_dr_z() const { return A1 * W6 * A0 * 100.0f; }
    float in_dr_y() const { return A2 * W5 * A0 * 100.0f; }

    void ratios();
    void limits();
    void raise(float X, Array1<float, 8>& BERZRI, Array1<float, 8>& BERYRI);
    int choice(int first, int second);
};

// Sets MU to the mean of A1 and A2, which limits and raise work with, so it must run again after
// A1 or A2 change. Row 60 takes the steel added since entry.
void Check::ratios() {
    io::write(unit, kPair, {std::string("BEWEHRUNG IN dr      %"), r2(A1), std::string("BEWEHRUNG IN dr      %"), r2(A2)});
    io::write(unit, kPair,
              {std::string("BEWEHRUNG IN dr    cm2"), r2(in_dr_z()), std::string("BEWEHRUNG IN dr    cm2"), r2(in_dr_y())});
    MU = (A1 + A2) / 2.0f;
    ERGV(3, 54) = r2(in_dr_z());
    ERGV(4, 54) = r2(in_dr_y());
    ERGV(2, 60) = r2(in_dr_z() - BEWZDR);
    ERGV(2, 62) = r2(in_dr_y() - BEWYDR);
    io::write(unit, kSingle, {std::string("Bewehrung im dr        %"), r2(MU)});
    shown[4] = single_line("Bewehrung im dr        %", r2(MU));
}

// Both limits grow with the square root of the capped MU, which is why more longitudinal steel can
// turn a failing check. For mu = 0.64 and B2 * B3 = 0.5, TLOW is 1.3 * 0.8 * 0.5 = 0.52. TUP is
// stored rounded, TLOW is not.
void Check::limits() {
    const float mu = limited(MU);
    TLOW = 1.3f * std::sqrt(mu) * pos.B2 * pos.B3;
    TUP = r3(0.45f * std::sqrt(mu) * pos.B2 * pos.B4);
    io::write_list(unit, {"8710 M N O B2 B3 B4 ", TLOW, TUP, MU, pos.B2, pos.B3, pos.B4});
    ERGV(1, 58) = TLOW;
    ERGV(2, 58) = TUP;
    if (TUP >= TF) {
        // The first limits that cover TF keep row 63; those of later passes go to row 62.
        if (first_met) {
            ERGV(3, 63) = TLOW, ERGV(4, 63) = TUP;
            first_met = false;
        } else {
            ERGV(3, 62) = TLOW, ERGV(4, 62) = TUP;
        }
    }
    std::string label;
    io::write_internal(label, "(F5.2,1X,'*',1X,'Tau',1X,'R',6X,'MN/m2')", {F0});
    io::write(unit, kPair, {std::string("Schubspann.  Tau R MN/m2"), r2(tauR), label, r2(TF)});
    io::write(unit, kPair, {std::string("untere Grenze Tau  MN/m2"), r3(TLOW), std::string("obere  Grenze Tau  MN/M2"), r2(TUP)});
    io::write(unit, kSingle, {std::string("obere  Grenze Tau  MN/m2"), r3(TUP)});
    shown[0] = pair_line("Schubspann.  Tau R MN/m2 ", r2(tauR), label, r2(TF));
    shown[1] = pair_line("untere Grenze Tau  MN/m2", r3(TLOW), "obere  Grenze Tau  MN/m2", r3(TUP));
}

// Raises the longitudinal reinforcement inside dr to the ratio X: the regions a band of
// width dr covers take the raised value, and where the band ends inside a region the
// widths are split there.
void Check::raise(float X, Array1<float, 8>& BERZRI, Array1<float, 8>& BERYRI) {
    io::write(unit, "('    ZUSAETZL. ERFORDERL.')");
    const float E = (X - MU) * dr * A0 * 100.0f;
    // Summed, because a run can raise for the upper limit and then again to avoid shear
    // reinforcement.
    ERGV(4, 58) += r2(E);
    io::write(unit, kSingle, {std::string("Bewehrung im dr      cm2"), r2(E)});
    shown[3] = single_line("zus. Bewehrung im dr cm2", r2(E));
    io::write_list(unit, {"9340 A1 A2 X O A0 ", A1, A2, X, MU, A0});
    // Scaling both by X / MU keeps their proportion and brings the mean to X: 0.5 and 0.3 with X =
    // 0.6 become 0.75 and 0.45.
    A1 = A1 * X / MU;
    A2 = A2 * X / MU;
    const float MZ = A1 * A0 * 100.0f, MY = A0 * A2 * 100.0f;
    io::write_list(unit, {"9340 M N A1 A2 L1 ", MZ, MY, A1, A2, dr});
    io::write_list(unit, {"9352 Z7 Z8 HV(4) ", pos.Z7, pos.Z8, dr / 2.0f});
    const auto direction = [&](float code, float M, float entry, float length, Array1<float, 8>& w,
                               Array1<float, 8>& widths, std::string_view label) {
        // Codes from 10 to below 20 mean eight equal strips, for which the band is measured out
        // below.
        if (static_cast<int>(code / 10.0f) != 1) {
            // Zones: the ratio was formed over the two central regions, so both carry it.
            w[4] = std::max(w[4], M);
            w[5] = std::max(w[5], M);
            return;
        }
        io::write_list(unit, {label, M});
        const float v = std::max(M, entry);
        const float e = length / 8.0f, h = dr / 2.0f;
        // s counts strips outward from the middle, pairing 4 + s with 5 - s. With length 8 and dr
        // 3, e is 1 and h is 1.5: s = 2 gives a = 0.5 and t = 0.5, so widths 4 and 5 become 1.5
        // and widths 3 and 6 become 0.5. The total width is unchanged.
        for (int s = 1; s <= 4; ++s) {
            const float edge = static_cast<float>(s) * e;
            if (h >= edge) {
                w[4 + s] = v, w[5 - s] = v;
            } else if (s == 1) {
                w[4] = v, w[5] = v;
                return;
            }
            if (h > edge) continue;
            const float a = edge - h, t = e - a;
            widths[4 + s] = a;
            widths[3 + s] = e + t;
            widths[6 - s] = e + t;
            widths[5 - s] = a;
            return;
        }
    };
    direction(pos.Z7, MZ, z4, pos.B, wz, BERZRI, "9364 M ");
    direction(pos.Z8, MY, y4, pos.B0, wy, BERYRI, "9379 N ");
}

// The question of the single-position run: 1 to raise the longitudinal reinforcement.
int Check::choice(int first, int second) {
    if (NPOS > 1) return 1;
    std::int32_t mode = 1;
    float value = 0.0f;
    bool entered = false;
    // Sokl32 passes 7 when TF is above the upper limit. There an answer from Endc other than 1 to
    // 5 counts as 1, whatever was typed.
    const bool upper_limit = second == 7;
    for (bool show = true;;) {
        if (show) {
            Eas();
            rdmsk(kSokl2Maske, first);
            std::array<char, 16> name{};
            int value_word = 0, length = 0;
            Poscom(104, 0, value_word, name, length);
            const std::string text = "Berechnung von Pos: " + std::string(name.data(), std::max(0, std::min(16, length)));
            Fnw(mskpar(2), mskpar(1) + 2, length + 20, text);
            for (int i = 0; i < 5; ++i) Fnw(2, 8 + i, 75, shown[i]);
            rdmsk(kSokl2Maske, second);
            rdpull(1);
            show = false;
        }
        float alternative = 1.0f, out = value;
        int key = 0;
        Numein(mskpar(2), mskpar(1), 2, "I1", value, alternative, key, mode, out, 0.0f, 1.0f);
        // Keys 2 and 5 draw the masks again. Key 3 leaves at once, with 0 if no figure has been
        // taken so far.
        if (key == 2 || key == 5) {
            show = true;
            continue;
        }
        if (key == 3) break;
        if (key != 1 && key != 4) value = out, entered = true;
        std::int32_t answer = 0;
        Endc(mode, answer);
        if (answer == 2 || answer == 5) {
            show = true;
            continue;
        }
        if (answer != 1 && answer != 3 && answer != 4 && upper_limit) value = 1.0f, entered = true;
        break;
    }
    return entered ? static_cast<int>(value) : 0;
}

}  // namespace

void Sokl32(int unit, Chars<5>& Teilcode, float dr, float u, float K, Rechenwerte& BV, Array1<float, 8>& BEWZRI,
            Array1<float, 8>& BEWYRI, Array1<float, 8>& BERZRI, Array1<float, 8>& BERYRI, float& SCHUBB,
            Array2<float, 7, 2>& KOE, int& SW2, Ergebnisse& ERGV) {
    Berwin("Berechnung l\x84uft", "Durchstanznachweis");
    int istat = 0;
    Openan(kFu1Unit, istat, 3, "FU1", kOld, kUnformatted, kDirect, kPageBytes, kWorkSlot);
    Check c(unit, dr, u, K, BV, ERGV);
    c.NPOS = count_batch_list();

    // The position record, F0, CK and DURCHH are read one after the other from this word, so their
    // order must match FU1.
    set_word_pointer(kFu1Unit, kFu1PositionWord);
    PositionRecord& p = c.pos;
    if (!Fules19(p, kFu1Unit) || !L44get(kFu1Unit, c.F0) || !L44get(kFu1Unit, c.CK) || !L44get(kFu1Unit, c.DURCHH))
        return;
    io::write_list(unit, {"sokl32 N3 B B0 G H ", p.N3, p.B, p.B0, p.G, p.H});
    io::write_list(unit, {"sokl32 D Z7 Z8 U V ", p.D, p.Z7, p.Z8, p.U, p.V});
    io::write_list(unit, {"sokl32 D1 D2 R B3 B4 ", p.D1, p.D2, p.R, p.B3, p.B4});
    io::write_list(unit, {"sokl32 S B2 A0 B1 ", p.S, p.B2, p.A0, p.B1});
    io::write_list(unit, {"sokl32 F0 CK DURCHH ", c.F0, c.CK, c.DURCHH});
    c.A0 = p.A0;
    // A smaller positive DURCHH replaces A0: 0.60 with DURCHH = 0.45 is checked as 0.45, while
    // zero leaves A0 as read.
    if (c.DURCHH > 0.0f && c.DURCHH < c.A0) c.A0 = c.DURCHH;
    io::write(unit, "('          ')");
    io::write(unit, "('    DURCHSTANZNACHWEIS')");
    io::write(unit, "('          ')");

    // No load case with a punching force: nothing to divide by a perimeter.
    const bool governs = K != kNotGoverning && K > 0.0f;
    bool new_dimensions = false;
    if (!governs) {
        io::write(unit, "('    DURCHSTANZEN NICHT MASSGEBEND !!!')");
        io::write(unit, "('          ')");
    } else {
        c.wz = BEWZRI, c.wy = BEWYRI, c.wS = SCHUBB;
        c.z4 = BEWZRI[4], c.y4 = BEWYRI[4];
        Bewacht(BEWYRI, 0.0f, BERYRI, p.B0, dr, 2, c.BEWYDR);
        Bewacht(BEWZRI, 0.0f, BERZRI, p.B, dr, 2, c.BEWZDR);
        io::write_list(unit, {"9260 BEWYDR BEWZDR ", c.BEWYDR, c.BEWZDR});
        // K is in kN, and the 1000 brings TF to MN/m2. F0 = 1.4, K = 1000, A0 = 0.5 and u = 4 give
        // 1400 / 2000 = 0.7, and tauR without F0 is 0.5.
        c.TF = c.F0 * K / (c.A0 * u * 1000.0f);
        c.tauR = c.TF / c.F0;
        // Needed before the loop: a shear raise that is given back without an earlier upper-limit
        // raise returns to these entry values.
        c.save();
        io::write_list(unit, {"sokl32 L1 F0 K A0 E ", dr, c.F0, K, c.A0, u});
        io::write_list(unit, {"sokl32 8516 F0 K A0 E A3 T ", c.F0, K, c.A0, u, c.tauR, c.TF});
        ERGV(1, 52) = r2(dr), ERGV(2, 52) = r2(u), ERGV(3, 52) = r2(K), ERGV(4, 52) = r3(c.tauR);
        io::write(unit, kPair, {std::string("MASSGEB.-DURCHM. DR M  "), r2(dr), std::string("MASSGEB.-UMFANG     M  "), r2(u)});
        io::write(unit, kSingle, {std::string("MASSGEB.-QUERKRAFT KN  "), r2(K)});

        set_word_pointer(kFu1Unit, 50);
        if (!L44get(kFu1Unit, c.W6) || !L44get(kFu1Unit, c.W5)) return;
        io::write_list(unit, {"   8516 L1 W5 W6 A0 ", dr, c.W5, c.W6, c.A0});
        c.A1 = c.BEWZDR / c.A0 / c.W6 / 100.0f;
        c.A2 = c.BEWYDR / c.A0 / c.W5 / 100.0f;
        c.shown[3] = single_line("Bewehrung im dr      cm2", r2((c.BEWYDR + c.BEWZDR) / 2.0f));
        io::write_list(unit, {"   8516 BEWYDR BEWZDR A1 A2 ", c.BEWYDR, c.BEWZDR, c.A1, c.A2});
        ERGV(1, 54) = r2(c.A1), ERGV(2, 54) = r2(c.A2), ERGV(3, 54) = r2(c.BEWZDR), ERGV(4, 54) = r2(c.BEWYDR);
        ERGV(1, 55) = c.A1 + c.A2, ERGV(2, 55) = r2(c.BEWZDR);
        ERGV(1, 61) = r2(c.A1), ERGV(2, 61) = r2(c.A2), ERGV(3, 61) = r2(c.BEWZDR), ERGV(4, 61) = r2(c.BEWYDR);
        ERGV(1, 62) = r2(c.BEWYDR);

        // A repeat follows a raise, and each of the two raises has its own flag, so there are at
        // most three passes.
        for (bool decided = false; !decided;) {
            c.ratios();
            c.limits();
            if (r3(c.TLOW) >= r3(c.TF)) {
                io::write(unit, "('    KEINE SCHUBBEWEHRUNG ERFORDERLICH')");
                ERGV(3, 58) = 0.0f, ERGV(1, 63) = 0.0f;
                SW2 = 1;
                // Zero also tells the write-back after the loop to keep the raised longitudinal
                // steel.
                c.wS = 0.0f;
                break;
            }
            if (r3(c.TF) <= r3(c.TUP)) {
                const float AS = 0.75f * K / p.S;
                SCHUBB = AS;
                ERGV(3, 58) = AS, ERGV(1, 63) = 1.0f;
                SW2 = 1;
                c.shown[2] = single_line("Gesamtschubbewehrung cm2", r2(AS));
                io::write(unit, kSingle, {std::string("Gesamtschubbewehrung cm2"), r2(AS)});
                io::write(unit, "('          ')");
                c.wS = std::max(c.wS, AS);
                if (!(r3(c.MU) < 1.5f && r3(c.MU) < r3(c.FNA)) || c.raised_for_shear) break;
                if (c.choice(ERGV(3, 61) != 0.0f ? 5 : 4, 6) != 1) break;
                // Solves 1.3 * sqrt(X) * B2 * B3 = TF, the ratio at which the lower limit just
                // reaches TF. TF = 0.52 with B2 * B3 = 0.5 gives (0.52 / 0.65)^2 = 0.64.
                float X = (c.TF / (p.B2 * p.B3 * 1.3f)) * (c.TF / (p.B2 * p.B3 * 1.3f));
                io::write_list(unit, {"8880 L T B2 B3 ", X, c.TF, p.B2, p.B3});
                X = c.limited(X);
                io::write_list(unit, {"8887 MUEK SCHUBB ", c.MUEK, SCHUBB});
                // At a cap the raise could not do away with the shear reinforcement, so no
                // longitudinal steel is added.
                if (c.MUEK == 1) {
                    ERGV(3, 58) = SCHUBB, ERGV(1, 63) = 1.0f, ERGV(4, 55) = 0.0f;
                    break;
                }
                // Recorded before the raise, which overwrites A1 and A2.
                ERGV(1, 61) = r2(c.A1), ERGV(2, 61) = r2(c.A2);
                ERGV(3, 61) = r2(c.in_dr_z()), ERGV(4, 61) = r2(c.in_dr_y());
                const float MU0 = c.MU;
                c.raised_for_shear = true;
                c.raise(X, BERZRI, BERYRI);
                ERGV(4, 55) = r2((X - MU0) * dr * c.A0 * 100.0f);
                io::write_list(unit, {"8895 X O L1 A0 ERGV(4,55) ", X, MU0, dr, c.A0, ERGV(4, 55)});
                continue;
            }
            ERGV(1, 59) = r2(c.A1), ERGV(2, 59) = r2(c.A2), ERGV(3, 59) = r2(c.in_dr_z()), ERGV(4, 59) = r2(c.in_dr_y());
            ERGV(1, 60) = r2(c.MU), ERGV(3, 60) = r2(c.TLOW), ERGV(4, 60) = r2(c.TUP);
            io::write_list(unit, {"8900 O FNA(2.5*B1/S/1.75) T N ", c.MU, c.FNA, c.TF, c.TUP});
            // At a cap more steel no longer lifts TUP, so the dimensions have to change.
            if (r3(c.MU) >= 1.5f || r3(c.MU) >= r3(c.FNA)) {
                new_dimensions = true;
                break;
            }
            if (c.raised_for_upper || c.choice(4, 7) != 1) {
                ERGV(1, 63) = 2.0f;
                SW2 = 0;
                io::write(unit, "('    UNZULAESSIG  !!!!!!')");
                break;
            }
            // The same inversion for TUP = 0.45 * sqrt(X) * B2 * B4. A capped X is applied all the
            // same, and the next pass judges the result.
            float X = (c.TF / (p.B2 * p.B4 * 0.45f)) * (c.TF / (p.B2 * p.B4 * 0.45f));
            io::write_list(unit, {"8940 L T B2 B4 ", X, c.TF, p.B2, p.B4});
            X = c.limited(X);
            const float MU0 = c.MU;
            c.raised_for_upper = true;
            c.raise(X, BERZRI, BERYRI);
            ERGV(3, 55) = r2((X - MU0) * dr * c.A0 * 100.0f);
            // The upper limit needs this raise, so it becomes the state that a following shear
            // raise falls back to.
            c.save();
        }

        if (new_dimensions) {
            ERGV(1, 63) = 2.0f;
            SW2 = 0;
            io::write(unit, "('    ERF. MY > ZUL. MY BEI',F8.3,' * TAU R',     ' > K2 * TAU 02 NEUE ABMESSUNGEN')", {c.F0});
            set_word_pointer(kFu1Unit, kFu1StateWord);
            L44put(kFu1Unit, 2.0f);
            // A single position ends here without the construction-stage check; a batch carries on
            // to it.
            if (c.NPOS <= 1) {
                L44fls();
                io::close(kFu1Unit);
                Teilcode = "FU27 ";
                return;
            }
        } else {
            // Shear reinforcement stays: the raise that was to avoid it is given back.
            if (c.wS != 0.0f) c.wz = c.savedZ, c.wy = c.savedY;
            BEWZRI = c.wz, BEWYRI = c.wy, SCHUBB = c.wS;
        }
    }

    // Runs even when punching did not govern above. It reads the region-4 values after the
    // write-back, so a raise that was kept counts here too.
    if ((BV[5] == 4.0f || BV[5] == 3.0f) && BV[48] > 1.0f) {
        float flag = 0, tau = 0, low = 0, seventh = 0, dr2 = 0, u2 = 0;
        // Type 3 passes zeros and a width of 1 in place of KOE values, which leaves FU213 with AsY
        // and AsZ alone and meets its test for a positive width.
        const bool type3 = BV[5] == 3.0f;
        FU212(BV, p.B3, p.B4, p.B2, p.S, flag, BEWYRI[4], BEWZRI[4], type3 ? 0.0f : KOE(4, 1),
              type3 ? 0.0f : KOE(5, 1), type3 ? 1.0f : KOE(6, 1), type3 ? 0.0f : KOE(4, 2), type3 ? 0.0f : KOE(5, 2),
              type3 ? 1.0f : KOE(6, 2), tau, low, seventh, dr2, u2);
        ERGV(1, 66) = dr2, ERGV(2, 66) = u2, ERGV(3, 66) = BV[48], ERGV(4, 66) = flag;
        ERGV(4, 67) = tau, ERGV(1, 68) = low, ERGV(2, 68) = seventh;
        fun214(unit, tau, low, seventh, dr2, u2, flag);
    }
    L44fls();
    io::close(kFu1Unit);
    Teilcode = "FUS1 ";
}

}  // namespace orv::footing
