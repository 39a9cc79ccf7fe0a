// The result listing on a fresh installed tree with its fund_aus.msk: golden listings
// from results written into ARB10 by the calculation's item writer.
#include "tests/footing/listing/fixture.h"

#include <functional>

namespace orv::footing {
using testing::Ergebnisliste;
}

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

// One-axis footing, load cases 1 and 3, second order, kN and m. Slot 2 holds case 3.
TEST_F(Ergebnisliste, OneAxisCasesOneAndThreeSecondOrder) {
    einachsig();
    w()[45] = 0;
    // Sets w()[20] and w()[22] and the count w()[31] = 2. Results are packed by active case, so
    // slot 2 belongs to case 3, while position data such as BV keeps the case number.
    faelle({1, 3});
    w()[16] = 1;
    // Only case 1 has an additional moment; BV[53] stays zero, and so do the second-order results
    // 12, 14 and 9 of slot 2 in the table.
    fdmlst().BV[51] = 10.0f;
    // Each row is a result index with its values for slot 1 (case 1) and slot 2 (case 3). The
    // negative vertical load in slot 2 is the lifting case.
    const std::pair<int, std::array<float, 2>> werte[] = {
        {2, {612.346f, -87.5f}},   {4, {-50.2f, 12.34f}},   {6, {0.1234f, -0.0205f}},  {8, {0.0617f, -0.01025f}},
        {91, {0.6667f, 0.6667f}},  {16, {2.0f, 1.8765f}},   {17, {180.5f, 250.25f}},   {18, {200.0f, 200.0f}},
        {12, {0.2345f, 0.0f}},     {14, {0.1172f, 0.0f}},   {92, {0.6667f, 0.6667f}},  {9, {-60.1f, 0.0f}},
        {93, {120.5f, 80.25f}},    {94, {40.125f, 10.0f}},  {96, {0.0f, 1.5f}},        {31, {150.25f, 90.5f}},
        {32, {140.0f, 85.125f}},   {35, {12.5f, 7.25f}},    {36, {13.75f, 8.0f}},      {41, {1.0f, 1.0f}},
        {42, {1.0f, 1.0f}},        {53, {400.0f, 350.0f}},
    };
    // The footing's weight is one figure for the whole position, so it is set in slot 1 alone.
    E(1, 1) = 60.006f;
    for (const auto& [j, v] : werte) {
        E(1, j) = v[0];
        E(2, j) = v[1];
    }
    const std::string got = liste();
    golden("one_axis_1_3", got);
    // Hand-traced figures: the two-decimal total of the lifting case, the soil-pressure
    // mark, the three-decimal eccentricities and the unlisted slots of cases 3 and 4.
    EXPECT_NE(got.find(" Fundamentgewicht  [kN]        60.01 "), std::string::npos) << got;
    EXPECT_NE(got.find(" Vertikallast ges. [kN]       612.35    -87.50\n"), std::string::npos) << got;
    EXPECT_NE(got.find(" max. Bodenpressung kN/m2     180.50    250.25\n"), std::string::npos) << got;
    // The star marks the case whose pressure exceeds the limit: 250.25 > 200 in slot 2, while
    // 180.5 in slot 1 stays below it.
    EXPECT_NE(got.find(" zul. Bodenpressung kN/m2    200.00    200.00*\n"), std::string::npos) << got;
    EXPECT_NE(got.find(" vorh. Ausmitte    [m]         0.123    -0.021\n"), std::string::npos) << got;
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST_F(Ergebnisliste, EveryResultMaskReads) {
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names every mask
    // that cannot be read.
    for (int m : {12, 13, 14, 15, 16, 17, 24, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 50})
        EXPECT_EQ(mask::rdmsk(kListenmasken, m), 0) << "mask " << m;
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

// Small positions of two load cases (1 and 3, slots 1 and 2), one-axis unless changed:
// the warnings of the result check and the early ends of the listing.
TEST_F(Ergebnisliste, WarningsAndEarlyEnds) {
    // Results are addressed by slot and position data by load case: e(2, ...) belongs to case 3,
    // whose entries are BV[53] and column 3 of the tables. The expected texts must therefore say
    // LF 3 and not LF 2.
    const std::vector<Fall> faelle_ = {
        {"code 1 for case 3",
         [](Ergebnisse& e) {
             // 0.35 against a limit lowered from the base's 1.0 to 0.3. Slot 1 keeps eccentricity
             // 0, so the message can only come from case 3.
             e(2, 6) = 0.35f;
             e(2, 91) = 0.3f;
         },
         {"\n!!!  LF 3 vorh. Ausmitte    0.350 m > zul. Ausmitte    0.300 m !!!"},
         {"BEMESSUNG", "Durchstanzen"}},
        {"code 2 for case 3",
         [](Ergebnisse& e) {
             // The comparison goes by magnitude, 0.45 > 0.4, while the message prints the value
             // with its sign.
             e(2, 12) = -0.45f;
             e(2, 92) = 0.4f;
             fdmlst().BV[53] = 5.0f;
         },
         {"                  !!!  LF 3  TH.II. Ordnung  !!!",
          "   !!! vorh. Ausmitte   -0.450 m > zul. Ausmitte    0.400 m !!!"},
         {"BEMESSUNG"}},
        {"code 3, two-axis",
         [](Ergebnisse& e) {
             // The two-axis check reads a mark instead of comparing lengths: in index 87 a 3 means
             // outside the ellipse and a 2 outside the kern. Index 88 uses the same marks for
             // second order.
             w()[30] = 3;
             e(2, 87) = 3.0f;
         },
         {" !!! Resultierende au\xe1" "erhalb der Ellipse !!!"},
         {"BEMESSUNG"}},
        {"code 4, two-axis, case 3",
         [](Ergebnisse& e) {
             w()[30] = 3;
             e(2, 87) = 2.0f;
         },
         {" !!! Resultierende au\xe1" "erhalb des Kerns !!!"},
         {"BEMESSUNG", "BEWEHRUNGSPLAN"}},
        {"code 5, two-axis, second order of case 3",
         [](Ergebnisse& e) {
             w()[30] = 3;
             e(2, 88) = 3.0f;
             // No BV entry is set here, so the additional moment of case 3 comes from this table
             // alone; the code 6 row does the same for case 1 through tabelle(7).
             fdmlst().tabelle(6)(11, 3) = 2.0f;
         },
         {" !!! Resultierende Th. II. Ordnung au\xe1" "erhalb der Ellipse !!!"},
         {"BEMESSUNG", "BEWEHRUNGSPLAN"}},
        {"construction stage not admissible: no plan page",
         [](Ergebnisse& e) {
             w()[1] = 4;
             fdmlst().BV[48] = 2.0f;
             // Slot 3 of index 52 is the punching load and slot 4 of index 66 the stress of the
             // construction stage. Neither slot is tied to an active load case.
             e(3, 52) = 100.0f;
             e(4, 66) = 2.0f;
         },
         {"Durchstanznachweis im Bauzustand", "!!! Durchstanzen nicht zul\x84ssig !!!"},
         {"Bewehrungsbereiche", "BEWEHRUNGSPLAN"}},
        {"code 6, two-axis",
         [](Ergebnisse& e) {
             w()[30] = 3;
             e(1, 88) = 2.0f;
             fdmlst().tabelle(7)(11, 1) = 3.0f;
         },
         {" !!! Resultierende Th. II. Ordnung au\xe1" "erhalb des Kerns !!!"},
         {"BEMESSUNG"}},
        {"a failed design mark of case 3",
         [](Ergebnisse& e) { e(2, 41) = 0.0f; },
         {"BEMESSUNG", " !!! Bemessung nicht m\x94glich !!!"},
         {"Durchstanzen"}},
        {"second order in case 3 only: slot 2 keeps it",
         [](Ergebnisse& e) {
             // Slot 1 has no second order, yet its column is still printed as zero. The values of
             // case 3 must stay in the second column and not move up into the first. 0.25 is below
             // the limit of 1.0, so no warning ends the listing early.
             fdmlst().BV[53] = 5.0f;
             e(2, 12) = 0.25f;
             e(2, 9) = -30.0f;
         },
         {" Ausmitte II.O.    [m]         0.000     0.250\n", " Moment II.O.      [kNm]       0.000   -30.000\n"},
         {}},
        {"listing extent 2: no tables",
         [](Ergebnisse& e) {
             w()[42] = 2;
             e(2, 6) = 0.35f;
         },
         {"BODENPRESSUNGEN"},
         {"vorh. Ausmitte", "BEMESSUNG", "!!!"}},
        {"no soil-pressure part: the moments at once, no check",
         [](Ergebnisse& e) {
             w()[45] = 1;
             e(2, 6) = 0.35f;
         },
         {"BEMESSUNG", "Durchstanzen"},
         {"Vertikallast", "vorh. Ausmitte", "!!!"}},
    };
    // The base passes every check: eccentricities are zero from SetUp, limits are 1.0 and both
    // design marks are 1. A row's warning or early end is thus due to its own changes.
    faelle_pruefen(faelle_, [this] {
        einachsig();
        faelle({1, 3});
        for (int k = 1; k <= 2; ++k) {
            E(k, 41) = E(k, 42) = 1.0f;
            E(k, 91) = E(k, 92) = 1.0f;
        }
    });
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

// The reinforcement tables: a socket footing with the impact load case, and a centred
// column that lists none.
TEST_F(Ergebnisliste, ReinforcementTables) {
    // The socket has to come first: its pass ends with TearDown, whereas the centred pass leaves
    // by continue and relies on the framework's TearDown for its tree.
    for (const bool mittig : {false, true}) {
        SCOPED_TRACE(mittig ? "centred column" : "socket");
        SetUp();
        w()[1] = 3;
        w()[4] = 2;
        w()[5] = 3;
        w()[41] = 1;
        w()[30] = 1;
        w()[42] = 1;
        w()[24] = 1;
        faelle({1, 2});
        grfgeo().RFDM[1] = 2.0f;
        grfgeo().RFDM[2] = 3.0f;
        grfgeo().RFDM[4] = 1.0f;
        // With sides of 2.0 and 3.0 m, 1.0 and 1.5 put the column in the middle of both. The value
        // 1.0 here moves it half a metre off centre along the second side.
        grfgeo().RFDM[6] = mittig ? 1.5f : 1.0f;
        w()[40] = 1;
        for (int k = 1; k <= 2; ++k) {
            E(k, 41) = E(k, 42) = 1.0f;
            // The value encodes slot and index, so a swapped row or column shows at once: index 75
            // gives 11 and 21, index 76 gives 12 and 22.
            for (int j = 75; j <= 80; ++j) E(k, j) = static_cast<float>(10 * k + j - 74);
        }
        // Indices 83 and 84 hold separate figures per slot, not load cases; slot 4 is used with
        // only two cases active. 5.5 is the HO force of the second table, and the ZV force left at
        // zero must still be listed as 0.00.
        E(1, 83) = 5.5f;
        E(4, 83) = 1.25f;
        E(2, 84) = 0.75f;
        const std::string got = liste();
        // The centred column needs no golden file, since the absence of any socket line is the
        // whole expectation.
        if (mittig) {
            EXPECT_EQ(got.find("K\x94" "cher"), std::string::npos) << got;
            continue;
        }
        golden("socket_tables", got);
        EXPECT_NE(got.find(" K\x94" "cherkraft HO    [kN]        11.00     21.00\n"), std::string::npos) << got;
        EXPECT_NE(got.find(" K\x94" "cherkraft HU    [kN]        12.00     22.00\n"), std::string::npos) << got;
        EXPECT_NE(got.find(" K\x94" "cherkraft HO    [kN]         5.50  "), std::string::npos) << got;
        EXPECT_NE(got.find(" K\x94" "cherkraft ZV    [kN]         0.00  "), std::string::npos) << got;
        EXPECT_NE(got.find("    erf. As        [cm2]        0.75  "), std::string::npos) << got;
        TearDown();
    }
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

// Two-axis block footing (type 4), four load cases, MN and cm, with the moment-share
// and punching values.
TEST_F(Ergebnisliste, TwoAxisBlockFootingFourCasesMnCm) {
    w()[1] = 4;
    w()[5] = 2;
    w()[41] = 2;
    w()[30] = 3;
    w()[42] = 1;
    w()[24] = 1;
    // With all four cases active, slot and case number coincide and every column of the tables is
    // in use.
    faelle({1, 2, 3, 4});
    for (int k = 1; k <= 4; ++k) {
        // BV[51] to BV[54] give each case an additional moment, so no second-order column is left
        // empty.
        fdmlst().BV[50 + k] = 1.0f;
        E(k, 41) = E(k, 42) = 1.0f;
        E(k, 2) = 1000.0f * static_cast<float>(k);  // kN: 1.00 MN ...
        E(k, 6) = 0.1f * static_cast<float>(k);     // m: 10.000 cm ...
        E(k, 5) = -0.05f;
        E(k, 12) = 0.12345f;
        E(k, 11) = 0.0f;
        E(k, 17) = 150.0f;
        E(k, 18) = 200.0f;
        E(k, 31) = 250.0f;  // kNm: 0.25 MNm
        E(k, 36) = 10.0f + static_cast<float>(k);
        E(k, 38) = 2.5f;
        E(k, 35) = 9.0f;
        E(k, 37) = 1.5f;
        E(k, 39) = 0.75f * static_cast<float>(k);
        E(k, 46) = 3.0f;
        E(k, 47) = 4.0f;
    }
    E(3, 50) = 6.5f;
    E(3, 52) = 800.0f;  // kN: 0.80 MN
    // Slots 1 to 4 of index 52 are diameter, perimeter, load and shear stress. The perimeter fits
    // the diameter: 1.2 x 3.1416 = 3.77 m.
    E(1, 52) = 1.2f;    // m: 120 cm
    E(2, 52) = 3.77f;
    E(4, 52) = 0.9f;
    // Multiplies the shear stress in the listing: 0.9 x 1.4 = 1.26.
    fdmlst().BV[38] = 1.4f;
    const std::string got = liste();
    golden("two_axis_type4", got);
    EXPECT_NE(got.find(" Vertikallast ges. [MN]         1.00      2.00      3.00      4.00\n"), std::string::npos) << got;
    EXPECT_NE(got.find(" vorh. Ausmitte    [cm]       10.000    20.000    30.000    40.000\n"), std::string::npos);
    EXPECT_NE(got.find(" Ausmitte II.O.    [cm]       12.345    12.345    12.345    12.345\n"), std::string::npos);
    // The ERGV(k, 39) line takes the unit of its neighbours.
    EXPECT_NE(got.find(" Zusatzbewehrung   [cm2]        0.75      1.50      2.25      3.00\n"), std::string::npos);
    EXPECT_NE(got.find(" Durchstanzlast  [MN]      0.800 "), std::string::npos) << got;
    EXPECT_NE(got.find(" Schubspannung             0.900   tau x Beiwert             1.260\n"), std::string::npos);
    EXPECT_NE(got.find(" krit. Durchm.   [cm]    120.000   krit. Umfang    [cm]    377.000\n"), std::string::npos);
}

}  // namespace
}  // namespace orv::footing
