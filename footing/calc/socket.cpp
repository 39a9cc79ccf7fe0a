/*
 * Turns column moments and horizontal forces into the ring and stirrup reinforcement of a footing
 * socket, works out the share of the bending reinforcement that belongs to the column strip, and
 * writes both to the listing unit. Socket results travel in a Koecherwerte array and moment-share
 * results in an Anteilwerte array, each with entries 1-7 for the first direction and 8-14 for the
 * second. fu271 and Koekraf clear their socket array before filling it, and Ergmax merges two of
 * them. The moment-share array is never cleared here: fu275 raises its maxima from call to call,
 * and fun281 and fun278 read widths that fu275 must have stored first.
 */
#include "footing/calc/blocks.h"

#include "footing/kernel/materials.h"
#include "platform/io/units.h"

#include <cmath>
#include <string>

namespace orv::footing {

namespace {

// One direction of the socket: moment and horizontal force over the embedment t,
// stirrup lever h, the ring forces at top and bottom and the standing stirrups.
struct Richtung {
    // Magnitudes only: richtung strips the signs once M and H have been combined.
    float HO = 0.0f, HU = 0.0f, ZV = 0.0f;
    float asHO = 0.0f, asHU = 0.0f, asZV = 0.0f;
    // M / V / breite, the one field that keeps its sign.
    float exzentrizitaet = 0.0f;
};

// t, h, V, breite and sigma are divisors and must not be zero. M and H go in signed, so opposite
// signs reduce each other before the absolute values are taken.
Richtung richtung(float M, float H, float V, float breite, float t, float h, bool rauh, float surface, float D,
                  float sigma) {
    Richtung r;
    const float F = M / t;
    float z = 0.0f;
    // In both branches HO - HU = H and HU * z = M + a part of H * t, so the factors and the lever
    // z belong together and must change together. With M = 100, H = 20, t = 1, rough walls give HO
    // 144 and HU 124, smooth ones 175 and 155.
    if (rauh) {
        r.HO = 1.2f * F + 1.2f * H;
        r.HU = 1.2f * F + 0.2f * H;
        z = 0.8333333f * t;
    } else {
        r.HO = 1.5f * F + 1.25f * H;
        r.HU = 1.5f * F + 0.25f * H;
        z = 0.6666667f * t;
    }
    r.HO = std::fabs(r.HO);
    r.HU = std::fabs(r.HU);
    z = std::fabs(z);
    r.ZV = std::fabs(r.HO * z / h);
    r.asHO = std::fabs(r.HO / sigma);
    // Reinforcement for HU is left at 0 for surface code 1, and also when D, which is bv55 less
    // the embedment t, is not positive. HU itself is still reported.
    if ((surface < 0.5f || surface > 1.5f) && D > 0.0f) r.asHU = std::fabs(r.HU / sigma);
    r.asZV = std::fabs(r.ZV / sigma);
    r.exzentrizitaet = M / V / breite;
    return r;
}

// This order is the layout that huelle, fun280 and the ERGV columns in fu271 rely on; o is 0 or 7.
void setze(Koecherwerte& R, int o, const Richtung& r) {
    R[o + 1] = r.HO;
    R[o + 2] = r.HU;
    R[o + 3] = r.ZV;
    R[o + 4] = r.asHO;
    R[o + 5] = r.asHU;
    R[o + 6] = r.asZV;
    R[o + 7] = r.exzentrizitaet;
}

// The envelope rule of one direction (offset 0 or 7).
void huelle(Koecherwerte& A, const Koecherwerte& B, int o) {
    // Force and steel area move as a pair, so the listed HO belongs to the case that governs its
    // area. ZV and asZV below are handled the same way.
    if (B[o + 4] >= A[o + 4]) {
        A[o + 4] = B[o + 4];
        A[o + 1] = B[o + 1];
    }
    if (B[o + 5] > A[o + 5]) A[o + 5] = B[o + 5];
    // HU is compared apart from its area, because asHU can be 0 while HU is not.
    if (std::fabs(A[o + 2]) < std::fabs(B[o + 2])) A[o + 2] = B[o + 2];
    if (B[o + 6] >= A[o + 6]) {
        A[o + 6] = B[o + 6];
        A[o + 3] = B[o + 3];
    }
    if (B[o + 7] >= A[o + 7]) A[o + 7] = B[o + 7];
}

// Only type 3 uses the full 0.85 * aussen. With aussen 1.2 and wand 0.2, type 3 gives 1.02 and
// other types 0.92.
float hebel(float aussen, float wand, float type) {
    return std::lround(type) == 3 ? 0.85f * aussen : 0.85f * aussen - wand / 2.0f;
}

void zeile(int unit, std::string_view fmt, std::initializer_list<io::OutItem> items = {}) {
    io::write(unit, fmt, items);
}

// A text held in a field of n characters, as the listing texts are.
std::string feld(std::string_view text, std::size_t n) {
    // Fortran A editing sets a text shorter than its field to the right; padding beyond the field
    // width keeps it at the left, and the surplus blanks are cut.
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

}  // namespace

// Leaves in R the envelope over the load cases and in ERGV the values of each case. With a case
// count below 1, R stays all zero.
void fu271(const Rechenwerte& BV, Koecherwerte& R, Ergebnisse& ERGV) {
    R.fill(0.0f);
    const float t = BV[56] - BV[100];
    const float D = BV[55] - BV[56] + BV[100];
    const float h1 = hebel(BV[58], BV[60], BV[5]);
    const float h2 = hebel(BV[57], BV[59], BV[5]);
    const long code = std::lround(BV[61]);
    const bool rauh = !(code == 0 || code == 2);
    const float sigma = sigma_s_of(BV[2]);
    const int faelle = static_cast<int>(std::lround(BV[8]));
    // The limit of 4 is the size of the load blocks Sch_arb1 fills: 9 + 5 would already be the
    // horizontal force of case 1.
    for (int j = 1; j <= faelle && j <= 4; ++j) {
        const float V = BV[9 + j];
        // The additional moment is added to the moment of the same direction; Sch_arb1 has already
        // turned the sign of both for direction 1.
        const Richtung r1 = richtung(BV[17 + j] + BV[50 + j], BV[13 + j], V, BV[39], t, h1, rauh, BV[61], D, sigma);
        const Richtung r2 = richtung(BV[21 + j] + BV[116 + j], BV[39 + j], V, BV[9], t, h2, rauh, BV[61], D, sigma);
        Koecherwerte B;
        setze(B, 0, r1);
        setze(B, 7, r2);
        for (int k = 0; k < 6; ++k) {
            // Direction 1 goes to columns 75-80 and direction 2 to 69-74; the eccentricity is not
            // stored per case.
            ERGV(j, 75 + k) = B[1 + k];
            ERGV(j, 69 + k) = B[8 + k];
        }
        huelle(R, B, 0);
        huelle(R, B, 7);
    }
}

// Mind the argument order: H2 comes before H1, and direction 1 divides by c2 while direction 2
// divides by c1. With fewer than two directions, entries 8-14 stay 0.
void Koekraf(float gamma, float P, float M1, float M2, float H2, float H1, float steel, float c1, float c2,
             float bv55, float bv56, float bv57, float bv58, float bv59, float bv60, float surface, float bv100,
             Koecherwerte& R, int directions, float type) {
    R.fill(0.0f);
    const float t = bv56 - bv100;
    const float D = bv55 - bv56 + bv100;
    const long n = std::lround(steel);
    StahlWerte s{};
    kernel::StahlTabelle(n == 3 ? 10 : (n == 4 ? 11 : 9), s);
    // sigma has to come out in kN/cm2, since fun280 lists force / sigma as CM2 beside forces in
    // KN.
    const float sigma = s.betaS / 10.0f / gamma;
    const bool rauh = std::lround(surface) == 1;
    setze(R, 0, richtung(M1, H1, P, c2, t, hebel(bv58, bv60, type), rauh, surface, D, sigma));
    if (directions >= 2) setze(R, 7, richtung(M2, H2, P, c1, t, hebel(bv57, bv59, type), rauh, surface, D, sigma));
}

// A is updated in place and may therefore collect any number of results in turn.
void Ergmax(Koecherwerte& A, const Koecherwerte& B) {
    huelle(A, B, 0);
    huelle(A, B, 7);
}

void fun280(int unit, int& status, const Koecherwerte& R) {
    status = 0;
    constexpr std::string_view fmt = "(4X,A35,F8.2,1X,A14,F7.2,1X,A4)";
    const std::string erf = feld("KN   ERF AS =", 16);
    const std::string cm2 = feld("CM2", 25);
    for (int o : {0, 7}) {
        // A direction with HO below 0.01 gets no block, so a one-direction result from Koekraf
        // lists only PARALLEL Y.
        const bool listen = o == 0 ? std::fabs(R[1]) >= 0.01f : R[8] >= 0.01f;
        if (!listen) continue;
        zeile(unit, "('      ')");
        zeile(unit, o == 0 ? "('    KOECHERBEMESSUNG PARALLEL Y')" : "('    KOECHERBEMESSUNG PARALLEL Z')");
        zeile(unit, "('      ')");
        const float HO = std::fabs(R[o + 1]), HU = std::fabs(R[o + 2]), ZV = std::fabs(R[o + 3]);
        zeile(unit, fmt, {feld("HOR.RINGBEW. ZUR AUFNAHME VON HO =", 50), HO, erf, R[o + 4], cm2});
        const std::string hu = feld("                              HU =", 50);
        // Without an area the item list ends at "KN", and the output stops before the number
        // field.
        if (R[o + 5] > 0.0f) zeile(unit, fmt, {hu, HU, erf, R[o + 5], cm2});
        else zeile(unit, fmt, {hu, HU, feld("KN", 16)});
        zeile(unit, fmt, {feld("STANDBUEGEL  ZUR AUFNAHME VON ZV =", 50), ZV, erf, R[o + 6], cm2});
        zeile(unit, "('      ')");
    }
}

void fun216(int unit, int& status, const Koecherwerte& R) {
    zeile(unit, "('     ' )");
    zeile(unit, "(A)", {"    KOECHERBEMESSUNG FUER LF. ANPRALLAST (SICHERHEIT = 1.0)"});
    fun280(unit, status, R);
}

// ---- Moment share ----------------------------------------------------------------

int fu275(const Rechenwerte& BV, Anteilwerte& S, float My, float Mz, float signY, float signZ, float& AsY,
          float& AsZ, float divisor) {
    // The maxima take the full areas, so this must come before the lambda below cuts AsY and AsZ
    // down.
    if (AsY > S[1]) S[1] = AsY;
    if (AsZ > S[8]) S[8] = AsZ;
    int failed = 0;
    // One direction: the strip's own requirement; what the bending design holds above
    // it is the moment share at the face on the side of the sign.
    auto richtung = [&](float M, float h, float b, float& As, int stirrup, int plus, int minus, float sign) {
        float A = 0.0f;
        int flag = 0;
        // When the section cannot take the moment, As and S stay as they were for this direction;
        // the other direction is still calculated and the function returns 1.
        Asbieg(M / divisor, h, b, BV[2], BV, A, flag);
        if (flag != 0) {
            failed = 1;
            return;
        }
        float E = 0.0f;
        // As is split, not increased: with As = 12 and A = 8, the caller gets 8 back and 4 is the
        // moment share.
        if (As > A) {
            E = As - A;
            As = A;
        }
        if (E >= S[stirrup]) S[stirrup] = E;
        // A sign of exactly 0 counts as the plus face.
        const int face = sign >= 0.0f ? plus : minus;
        if (E >= S[face]) S[face] = E;
    };
    richtung(My, BV[35], BV[27], AsY, 3, 4, 5, signY);
    richtung(Mz, BV[34], BV[28], AsZ, 10, 11, 12, signZ);
    if (std::lround(BV[5]) == 5) {
        S[6] = BV[9];
        S[13] = BV[39];
    } else {
        // Mean of the two effective heights plus the column side, halved: heights 0.72 and 0.68
        // with a side of 0.40 give 0.55.
        S[6] = ((BV[35] + BV[34]) / 2.0f + BV[9]) * 0.5f;
        S[13] = ((BV[35] + BV[34]) / 2.0f + BV[39]) * 0.5f;
    }
    S[7] = BV[56] - BV[100] - BV[58];
    S[14] = BV[56] - BV[100] - BV[57];
    return failed;
}

int fu277(const Rechenwerte& BV, Anteilwerte& S, float signY, float signZ, float P, float& AsY, float& AsZ,
          float divisor, float& My, float& Mz) {
    // Must run first: fu275 works with My and Mz as fu273 leaves them.
    fu273(BV, My, Mz, P);
    return fu275(BV, S, My, Mz, signY, signZ, AsY, AsZ, divisor);
}

// Needs S[6] and S[13] from fu275 as section widths. status is set to 1 on failure but never
// reset, so the caller has to start it at 0.
void fun281(const Rechenwerte& BV, int unit, int& status, Anteilwerte& S) {
    if (!(BV[5] > 3.5f)) return;
    float M1 = 0.0f, M2 = 0.0f;
    Strmom1(BV[36], BV[30], BV[32], BV[62], BV[64], M1);
    Strmom1(BV[36], BV[29], BV[31], BV[62], BV[65], M2);
    // A face whose moment the section cannot take gets no reinforcement and is
    // listed as inadmissible.
    auto flaeche = [&](float M, float h, float b) {
        float A = 0.0f;
        int flag = 0;
        Asbieg(M, h, b, BV[2], BV, A, flag);
        if (flag == 0) return A;
        const float m = relative_moment(M, h, b, BV);
        // Rounds to four decimals, so 0.19237 is listed as 0.192400.
        const float gekuerzt = static_cast<float>(static_cast<int>(m * 10000.0f + 0.5f)) / 10000.0f;
        zeile(unit, "('    BEZOGENES MOMENT M=',F12.6,                   ' >0.192  UNZULAESSIG !!')", {gekuerzt});
        status = 1;
        return 0.0f;
    };
    const float A1 = flaeche(M1 / 1.75f, BV[35], S[6]);
    // Only the face chosen by the sign of the moment is written. The other keeps what S held, and
    // S[3] then takes the larger of the two.
    S[BV[64] > 0.01f ? 4 : 5] = A1;
    S[3] = S[4] > S[5] ? S[4] : S[5];
    const float A2 = flaeche(M2 / 1.75f, BV[34], S[13]);
    S[BV[65] > 0.01f ? 11 : 12] = A2;
    S[10] = S[11] > S[12] ? S[11] : S[12];
    zeile(unit, "('        ')");
    zeile(unit, "(A,A)", {"    BEWEHRUNG F. MOMENTENANTEIL IM LF. ", "ANPRALLAST (SICHERHEIT = 1.0)"});
    fun278(S, unit, status, BV[5]);
}

namespace {

void buegelnotiz(int unit, float ASbz, float ASby, float L) {
    zeile(unit, "('     ')");
    zeile(unit, "('    FUER DIR ERMITTLUNG DER HORIZONTALEN ',       'BUEGELBEWEHRUNG WIRD MIT EINEM ')");
    zeile(unit, "('    VERHAELTNIS a/l = 1 GERECHNET')");
    zeile(unit, "(4X,'BUEGELBEW. ASbz   CM2',F11.2,5X,'BUEGELBEWE. ASby  CM2',F11.2)", {ASbz, ASby});
    zeile(unit, "('    F. D. STUETZEN- U. MOMENTENBEW. DARF ',       'DAS VERANKERUNGSMASS 2/3*l1 ')");
    zeile(unit, "('    DEN WERT ',F5.2,                               ' M  NICHT UEBERSCHREITEN')", {L});
}

}  // namespace

void fun278(const Anteilwerte& S, int unit, int& /*status*/, float type) {
    // The larger free length of the two directions becomes the anchorage limit in the stirrup
    // note; type 5 returns before that note.
    const float L = S[7] > S[14] ? S[7] : S[14];
    const bool fuenf = std::lround(type) == 5;
    const std::string text = fuenf ? " STUETZENSEITE HOCHGEZOGEN            " : " KOECHERS. HOCHGEZ. (unter der Stuetze)";
    zeile(unit, "(4X,'BEWEH. F. MOMENTENANTEIL AN DER JEW.',A40)", {text});
    zeile(unit, "(4X,'VERLEGEBREITE b2z   M',F11.2,5X,'VERLEGEBREITE b2y   M',F11.2)", {S[13], S[6]});
    zeile(unit, "(4X,'MOM. BEW. hinten  CM2',F11.2,5X,'MOM. BEW. links   CM2',F11.2)", {S[11], S[4]});
    zeile(unit, "(4X,'MOM. BEW. vorne   CM2',F11.2,5X,'MOM. BEW. rechts  CM2',F11.2)", {S[12], S[5]});
    if (fuenf) return;
    buegelnotiz(unit, S[10], S[3], L);
}

void fun222(const Rechenwerte& BV, float M, float As, float b, float x5, float ASbz, float x7, int unit,
            float /*x9*/) {
    zeile(unit, "('       ')");
    zeile(unit, "(A,A)", {"    BEWEHRUNG F. MOMENTENANTEIL IM LF. ", "ANPRALLAST (SICHERHEIT = 1.0)"});
    fun215(BV, M, As, b, x5, ASbz, x7, unit);
}

void fun215(const Rechenwerte& BV, float M, float As, float b, float /*x5*/, float ASbz, float /*x7*/, int unit) {
    if (!(BV[5] >= 3.5f)) return;
    // Moments within 0.001 of zero name no side; the blanks fill the A8 field.
    const char* seite = M > 0.001f ? " LINKS  " : (M < -0.001f ? " RECHTS " : "        ");
    const bool fuenf = BV[5] == 5.0f;
    const std::string text = fuenf ? "IN DER STUETZE HOCHGEZOGEN              "
                                   : "V. KOECHER HOCHGEZOGEN (unter der Stuetze)";
    zeile(unit, "(4X,'BEWEH. F. MOMENTENANTEIL',A8,A42)", {seite, text});
    zeile(unit, "(4X,'VERLEGE BREITE      M',F11.2,5X,'MOMENTEBEWEHRUNG  CM2',F11.2)", {b, As});
    if (fuenf) {
        zeile(unit, "('     ',A)", {"ERFORDERL. STUETZENANSCHLUSSBEWEHRUNG BEACHTEN   !!!!"});
        return;
    }
    // As serves twice, as the moment reinforcement above and as ASby here; the length is the one
    // fu275 stores in S[7].
    buegelnotiz(unit, ASbz, As, BV[56] - BV[100] - BV[58]);
}

}  // namespace orv::footing
