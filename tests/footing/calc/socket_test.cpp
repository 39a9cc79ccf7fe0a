// Socket forces, their envelope and listing, and the moment share of the footings
// designed with moment shares. Figures worked by hand from the wall factors.
#include "footing/calc/blocks.h"

#include "protocol_fixture.h"

#include <gtest/gtest.h>

namespace orv::footing {
namespace {

// Socket footing: embedment t = 0.9 - 0.1 = 0.8, D = 1.0 - 0.9 + 0.1 = 0.2, stirrup
// levers 0.85 * 1.0 - 0.1 = 0.75 and 0.85 * 1.2 - 0.125 = 0.895, BSt 420 (24 kN/cm2),
// columns 0.4 (y) and 0.5 (z). Load case 1: V 800, H 20 / 10, M 100 + 20 / 60;
// load case 2: V 500, H -30 / 0, M -150 / 80.
Rechenwerte Koecher(float wand) {
    Rechenwerte BV;
    BV[2] = 3;
    BV[5] = 2;
    BV[8] = 2;
    BV[9] = 0.5f;
    BV[39] = 0.4f;
    BV[55] = 1.0f;
    BV[56] = 0.9f;
    BV[100] = 0.1f;
    BV[57] = 1.2f;
    BV[58] = 1.0f;
    BV[59] = 0.25f;
    BV[60] = 0.2f;
    BV[61] = wand;
    BV[10] = 800;
    BV[14] = 20;
    BV[18] = 100;
    BV[51] = 20;
    BV[40] = 10;
    BV[22] = 60;
    BV[11] = 500;
    BV[15] = -30;
    BV[19] = -150;
    BV[41] = 0;
    BV[23] = 80;
    return BV;
}

void ErwarteSatz(const Koecherwerte& R, const std::array<double, 14>& w) {
    for (int k = 1; k <= 14; ++k) EXPECT_NEAR(R[k], w[static_cast<std::size_t>(k - 1)], 0.001) << "R(" << k << ")";
}

TEST(Koecher, RoughWallsEnvelopeOverTheLoadCases) {
    const Rechenwerte BV = Koecher(1);
    Koecherwerte R;
    R.fill(99);
    Ergebnisse E;
    fu271(BV, R, E);
    // Direction 1: F = 150 and -187.5; HO = 1.2 F + 1.2 H = 204, 261; HU = 1.2 F + 0.2 H
    // = 184, 231; z = 0.8333333 t; ZV = HO z / 0.75. Load case 2 governs HO and ZV, the
    // eccentricity 120 / 800 / 0.4 = 0.375 of load case 1 the other one (-0.75).
    // Direction 2: F = 75 and 100; HO = 102, 120; ZV = HO z / 0.895.
    ErwarteSatz(R, {261, 231, 232, 10.875, 0, 9.66667, 0.375, 120, 120, 89.3855, 5.0, 0, 3.72439, 0.32});
    const double lf1[12] = {102, 92, 75.9777, 4.25, 0, 3.16574, 204, 184, 181.3333, 8.5, 0, 7.55556};
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(E(1, 69 + k), lf1[k], 0.001) << "ERGV(1," << 69 + k << ")";
}

TEST(Koecher, SmoothWallsTypeThreeAndOtherCodes) {
    struct Fall {
        const char* name;
        float wand, typ, hoehe;
        double HO, HU, ZV, asHU;
    };
    // Load case 1 alone, direction 1. Smooth: HO = 1.5 F + 1.25 H = 250, HU = 1.5 F +
    // 0.25 H = 230, z = 0.6666667 t.
    const Fall faelle[] = {
        {"smooth, D > 0", 0, 2, 1.0f, 250, 230, 250 * 0.5333333 / 0.75, 230 / 24.0},
        {"code 2 is smooth", 2, 2, 1.0f, 250, 230, 250 * 0.5333333 / 0.75, 230 / 24.0},
        {"smooth, D < 0", 0, 2, 0.7f, 250, 230, 250 * 0.5333333 / 0.75, 0},
        // Code 5 takes the rough factors, but the HU area as for a code above 1.5.
        {"code 5 counts as rough", 5, 2, 1.0f, 204, 184, 204 * 0.6666666 / 0.75, 184 / 24.0},
        {"type 3 drops the half wall", 1, 3, 1.0f, 204, 184, 204 * 0.6666666 / 0.85, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Rechenwerte BV = Koecher(f.wand);
        BV[8] = 1;
        BV[5] = f.typ;
        BV[55] = f.hoehe;
        Koecherwerte R;
        Ergebnisse E;
        fu271(BV, R, E);
        EXPECT_NEAR(R[1], f.HO, 0.001);
        EXPECT_NEAR(R[2], f.HU, 0.001);
        EXPECT_NEAR(R[3], f.ZV, 0.001);
        EXPECT_NEAR(R[5], f.asHU, 0.001);
    }
}

TEST(Koecher, ImpactLoadCaseWithTheYieldStrength) {
    struct Fall {
        const char* name;
        float wand;
        int richtungen;
        std::array<double, 14> R;
    };
    // BSt 420: sigma = 42 / 1.0. Code 5 counts as smooth here.
    const Fall faelle[] = {
        {"rough, one direction", 1, 1, {204, 184, 181.3333, 204 / 42.0, 0, 181.3333 / 42, 0.375, 0, 0, 0, 0, 0, 0, 0}},
        {"code 5, both directions", 5, 2,
         {250, 230, 177.7778, 250 / 42.0, 230 / 42.0, 177.7778 / 42, 0.375, 125, 115, 125 * 0.5333333 / 0.895,
          125 / 42.0, 115 / 42.0, 125 * 0.5333333 / 0.895 / 42, 0.15}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Koecherwerte R;
        R.fill(7);
        Koekraf(1.0f, 800, 120, 60, 10, 20, 3, 0.5f, 0.4f, 1.0f, 0.9f, 1.2f, 1.0f, 0.25f, 0.2f, f.wand, 0.1f, R,
                f.richtungen, 2);
        ErwarteSatz(R, f.R);
    }
}

TEST(Koecher, EnvelopeTakesTiesFromTheSecondRecord) {
    Koecherwerte A, B;
    A.fill(0);
    B.fill(0);
    A[1] = 100; A[4] = 5; A[2] = -50; A[5] = 2; A[3] = 30; A[6] = 3; A[7] = 0.5f;
    B[1] = 120; B[4] = 5; B[2] = 50;  B[5] = 2; B[3] = 40; B[6] = 3; B[7] = 0.4f;
    B[8] = 1; B[11] = 1;
    Ergmax(A, B);
    EXPECT_EQ(A[1], 120) << "equal HO areas take B's force";
    EXPECT_EQ(A[2], -50) << "equal HU magnitude keeps A";
    EXPECT_EQ(A[3], 40) << "equal ZV areas take B's force";
    EXPECT_EQ(A[7], 0.5f);
    EXPECT_EQ(A[8], 1);
    B[2] = -60;
    Ergmax(A, B);
    EXPECT_EQ(A[2], -60);
}

class KoecherListe : public testing::Protocol {};

TEST_F(KoecherListe, DirectionsAboveOneHundredthAreListed) {
    Koecherwerte R;
    R.fill(0);
    R[1] = -204; R[2] = 184; R[3] = 181.3333f; R[4] = 8.5f; R[5] = 0; R[6] = 7.5556f;
    R[8] = 250;  R[9] = -230; R[10] = 177.78f; R[11] = 10.4167f; R[12] = 9.5833f; R[13] = 7.4074f;
    int status = 9;
    fun216(kUnit, status, R);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> erwartet = {
        "     ",
        "    KOECHERBEMESSUNG FUER LF. ANPRALLAST (SICHERHEIT = 1.0)",
        "      ",
        "    KOECHERBEMESSUNG PARALLEL Y",
        "      ",
        "    HOR.RINGBEW. ZUR AUFNAHME VON HO =   204.00 KN   ERF AS =    8.50 CM2 ",
        "                                  HU =   184.00 KN            ",
        "    STANDBUEGEL  ZUR AUFNAHME VON ZV =   181.33 KN   ERF AS =    7.56 CM2 ",
        "      ",
        "      ",
        "    KOECHERBEMESSUNG PARALLEL Z",
        "      ",
        "    HOR.RINGBEW. ZUR AUFNAHME VON HO =   250.00 KN   ERF AS =   10.42 CM2 ",
        "                                  HU =   230.00 KN   ERF AS =    9.58 CM2 ",
        "    STANDBUEGEL  ZUR AUFNAHME VON ZV =   177.78 KN   ERF AS =    7.41 CM2 ",
        "      ",
    };
    EXPECT_EQ(lines(), erwartet);
    ASSERT_TRUE(io::open(kUnit, "C:\\ARB3", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential}).ok());
    R[1] = 0.009f;
    R[8] = -250;  // direction 2 is listed by its signed force
    fun280(kUnit, status, R);
    EXPECT_TRUE(lines().empty());
}

// ---- Moment share ----------------------------------------------------------------

// Type 4, B 25, BSt 420, depths 0.5 (y) and 0.45 (z) over 2.0 and 2.5 m.
Rechenwerte Anteil() {
    Rechenwerte BV;
    BV[1] = 25;
    BV[2] = 3;
    BV[5] = 4;
    BV[35] = 0.5f;
    BV[34] = 0.45f;
    BV[27] = 2.0f;
    BV[28] = 2.5f;
    BV[9] = 0.4f;
    BV[39] = 0.5f;
    BV[56] = 2.0f;
    BV[100] = 0.1f;
    BV[58] = 1.0f;
    BV[57] = 1.2f;
    return BV;
}

TEST(Momentenanteil, ExcessOverTheStripRequirementGoesToTheFace) {
    const Rechenwerte BV = Anteil();
    Anteilwerte S;
    S.fill(0);
    float AsY = 12, AsZ = 4;
    // y: 100 kNm over 2.0 x 0.5 needs 8.7195 cm2, the excess 3.2805 goes left (sign +);
    // z: 50 kNm over 2.5 x 0.45 needs 4.8330, more than 4: nothing moves.
    EXPECT_EQ(fu275(BV, S, 100, 50, 1, -1, AsY, AsZ, 1), 0);
    EXPECT_NEAR(AsY, 8.71953, 1e-4);
    EXPECT_EQ(AsZ, 4);
    EXPECT_EQ(S[1], 12);
    EXPECT_EQ(S[8], 4);
    EXPECT_NEAR(S[3], 3.28047, 1e-4);
    EXPECT_NEAR(S[4], 3.28047, 1e-4);
    EXPECT_EQ(S[5], 0);
    EXPECT_EQ(S[10], 0);
    EXPECT_EQ(S[12], 0);
    EXPECT_NEAR(S[6], (0.475 + 0.4) * 0.5, 1e-6);
    EXPECT_NEAR(S[13], (0.475 + 0.5) * 0.5, 1e-6);
    EXPECT_NEAR(S[7], 0.9, 1e-6);
    EXPECT_NEAR(S[14], 0.7, 1e-6);

    // Type 5 lays over the column widths; a negative sign fills the right face.
    Rechenwerte BV5 = BV;
    BV5[5] = 5;
    AsY = 12;
    fu275(BV5, S, 100, 50, -1, -1, AsY, AsZ, 1);
    EXPECT_EQ(S[6], 0.4f);
    EXPECT_EQ(S[13], 0.5f);
    EXPECT_NEAR(S[5], 3.28047, 1e-4);
}

TEST(Momentenanteil, AStripThatCannotBeDesignedMovesNothing) {
    const Rechenwerte BV = Anteil();
    Anteilwerte S;
    S.fill(0);
    float AsY = 12, AsZ = 9;
    // 2000 kNm over 2.0 x 0.5: ms = 0.343 > 0.192.
    EXPECT_EQ(fu275(BV, S, 2000, 50, 1, 1, AsY, AsZ, 1), 1);
    EXPECT_EQ(AsY, 12);
    EXPECT_EQ(S[3], 0);
    EXPECT_EQ(S[4], 0);
    EXPECT_NEAR(AsZ, 4.83298, 1e-4) << "the other direction is still designed";
    EXPECT_NEAR(S[11], 9 - 4.83298, 1e-4);

    // fu277 hands the strip moments (0.2 P and 0.16 P) and the flag on.
    Rechenwerte B2 = BV;
    B2[30] = B2[32] = 1.25f;
    B2[29] = B2[31] = 1.0f;
    float My = 0, Mz = 0;
    AsY = 12;
    EXPECT_EQ(fu277(B2, S, 1, 1, 10000, AsY, AsZ, 1, My, Mz), 1);
    EXPECT_NEAR(My, 2000, 0.01);
    EXPECT_NEAR(Mz, 1600, 0.01);
    EXPECT_EQ(AsY, 12);
}

class MomentenanteilListe : public testing::Protocol {};

TEST_F(MomentenanteilListe, ImpactLoadCaseFacesAndTheirListing) {
    Rechenwerte BV = Anteil();
    BV[36] = 1000;
    BV[30] = BV[32] = 1.0f;
    BV[29] = BV[31] = 1.0f;
    BV[62] = 0.2f;
    BV[64] = 200;
    BV[65] = 0;
    Anteilwerte S;
    S.fill(0);
    S[6] = 0.5f;
    S[13] = 0.6f;
    S[7] = 0.9f;
    S[14] = 0.7f;
    int status = 0;
    // Strmom1: e = -0.2, face 2 carries 230.4 against 160 centric: 70.4 kNm; over
    // 1.75 on 0.5 x 0.5 that needs 3.5180 cm2 at the left face.
    fun281(BV, kUnit, status, S);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(S[4], 3.5180, 1e-4);
    EXPECT_NEAR(S[3], 3.5180, 1e-4);
    EXPECT_EQ(S[12], 0);
    EXPECT_EQ(S[10], 0);
    // A40 puts the 39-character text behind one blank.
    const std::vector<std::string> erwartet = {
        "        ",
        "    BEWEHRUNG F. MOMENTENANTEIL IM LF. ANPRALLAST (SICHERHEIT = 1.0)",
        "    BEWEH. F. MOMENTENANTEIL AN DER JEW.  KOECHERS. HOCHGEZ. (unter der Stuetze)",
        "    VERLEGEBREITE b2z   M       0.60     VERLEGEBREITE b2y   M       0.50",
        "    MOM. BEW. hinten  CM2       0.00     MOM. BEW. links   CM2       3.52",
        "    MOM. BEW. vorne   CM2       0.00     MOM. BEW. rechts  CM2       0.00",
        "     ",
        "    FUER DIR ERMITTLUNG DER HORIZONTALEN BUEGELBEWEHRUNG WIRD MIT EINEM ",
        "    VERHAELTNIS a/l = 1 GERECHNET",
        "    BUEGELBEW. ASbz   CM2       0.00     BUEGELBEWE. ASby  CM2       3.52",
        "    F. D. STUETZEN- U. MOMENTENBEW. DARF DAS VERANKERUNGSMASS 2/3*l1 ",
        "    DEN WERT  0.90 M  NICHT UEBERSCHREITEN",
    };
    EXPECT_EQ(lines(), erwartet);

    // BV(64) = 0.01 exactly goes to the right face; a face beyond 0.192 takes 0, is
    // listed as inadmissible and sets the status. M = 2000 / 1.75 on 0.6 x 0.45:
    // ms = 1.5 M / 2126.25 = 0.80625.
    ASSERT_TRUE(io::open(kUnit, "C:\\ARB3", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential}).ok());
    BV[64] = 0.01f;
    BV[65] = 2000;
    BV[5] = 5;
    S[11] = 7;
    fun281(BV, kUnit, status, S);
    EXPECT_EQ(status, 1);
    EXPECT_GT(S[5], 0);
    EXPECT_EQ(S[11], 0) << "the failed face takes 0";
    const std::vector<std::string> l = lines();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "    BEZOGENES MOMENT M=    0.806200 >0.192  UNZULAESSIG !!");
    EXPECT_EQ(l.back(), "    MOM. BEW. vorne   CM2       0.00     MOM. BEW. rechts  CM2       0.00") << "type 5 ends after the faces";

    // Type 3.5 or below does nothing.
    ASSERT_TRUE(io::open(kUnit, "C:\\ARB3", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential}).ok());
    BV[5] = 3.5f;
    status = 0;
    fun281(BV, kUnit, status, S);
    EXPECT_TRUE(lines().empty());
}

TEST_F(MomentenanteilListe, OneAxisListingOfTypesFourAndFive) {
    Rechenwerte BV = Anteil();
    fun222(BV, -5.0f, 3.25f, 0.45f, 0, 1.5f, 0, kUnit, 0);
    const std::vector<std::string> vier = {
        "       ",
        "    BEWEHRUNG F. MOMENTENANTEIL IM LF. ANPRALLAST (SICHERHEIT = 1.0)",
        "    BEWEH. F. MOMENTENANTEIL RECHTS V. KOECHER HOCHGEZOGEN (unter der Stuetze)",
        "    VERLEGE BREITE      M       0.45     MOMENTEBEWEHRUNG  CM2       3.25",
        "     ",
        "    FUER DIR ERMITTLUNG DER HORIZONTALEN BUEGELBEWEHRUNG WIRD MIT EINEM ",
        "    VERHAELTNIS a/l = 1 GERECHNET",
        "    BUEGELBEW. ASbz   CM2       1.50     BUEGELBEWE. ASby  CM2       3.25",
        "    F. D. STUETZEN- U. MOMENTENBEW. DARF DAS VERANKERUNGSMASS 2/3*l1 ",
        "    DEN WERT  0.90 M  NICHT UEBERSCHREITEN",
    };
    EXPECT_EQ(lines(), vier);
    ASSERT_TRUE(io::open(kUnit, "C:\\ARB3", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential}).ok());
    BV[5] = 5;
    fun215(BV, 0.001f, 3.25f, 0.45f, 0, 1.5f, 0, kUnit);
    // No side for |M| <= 0.001; A42 puts the 40-character text behind two blanks.
    const std::vector<std::string> fuenf = {
        "    BEWEH. F. MOMENTENANTEIL          IN DER STUETZE HOCHGEZOGEN              ",
        "    VERLEGE BREITE      M       0.45     MOMENTEBEWEHRUNG  CM2       3.25",
        "     ERFORDERL. STUETZENANSCHLUSSBEWEHRUNG BEACHTEN   !!!!",
    };
    EXPECT_EQ(lines(), fuenf);
}

}  // namespace
}  // namespace orv::footing
