// The listing of a position with one load case: slot 1 in two groups per line.
#include "tests/footing/listing/fixture.h"

namespace orv::footing::testing {
namespace {

// Fills slot 1 only, the slot of the single load case these tests activate; index pairs not named
// keep the zero that SetUp put into E. Figures that belong to other slots are therefore assigned
// separately in the tests.
void setze(Ergebnisse& E, std::initializer_list<std::pair<int, float>> werte) {
    for (const auto& [j, v] : werte) E(1, j) = v;
}

// One-axis socket footing (type 2) with a middle row of socket forces, second order in
// the first axis only: the second axis's text stands in the right group of the
// second-order lines.
TEST_F(Ergebnisliste, OneCaseOneAxisSocket) {
    w()[1] = 2;
    w()[4] = 2;
    w()[5] = 3;
    w()[41] = 1;
    w()[30] = 2;
    w()[42] = 1;
    // Sets the flag w()[20] for case 1 and the case count w()[31] = 1. Flags are only ever added
    // here; SetUp clears them between tests.
    faelle({1});
    w()[16] = 1;
    // An additional moment for case 1 about the first axis alone. BV[117], its counterpart for the
    // second axis in the next test, stays zero, which is why the right group must read that second
    // order does not apply.
    fdmlst().BV[51] = 20.0f;
    grfgeo().RFDM[1] = 2.4f;
    grfgeo().RFDM[2] = 1.5f;
    // The ratios fit the geometry: index 6 over RFDM[1] gives index 8, 0.1234 / 2.4 = 0.0514, and
    // index 12 gives index 14, 0.14567 / 2.4 = 0.0607. The pressure 180.5 stays below the 200.0
    // allowed.
    setze(E, {{1, 60.006f},  {2, 612.346f}, {17, 180.5f},  {18, 200.0f},  {6, 0.1234f},  {8, 0.0514f},
              {91, 0.4f},    {16, 1.7532f}, {4, -61.7f},   {12, 0.14567f}, {14, 0.0607f}, {92, 0.4f},
              {9, -72.8f},   {93, 150.25f}, {94, 50.5f},   {96, 1.95f},   {31, 150.0f},  {32, 120.0f},
              {36, 12.5f},   {35, 8.25f},   {41, 1.0f},    {42, 1.0f},    {75, 101.0f},  {76, 102.0f},
              {77, 103.0f},  {78, 2.1f},    {79, 2.2f},    {80, 2.3f}});
    // For index 1 the slots are not load cases: slot 1 is the footing's weight and slot 2 the
    // socket's, so slot 2 is filled although one case is active.
    E(2, 1) = 12.344f;
    // Further items are written to ARB10 behind item 110, so they must be set before liste() runs.
    // Item 117 is the 1.57 expected below for the lower ring stirrups.
    posten = {{114, {9.0f}}, {115, {3.14f}}, {117, {1.57f}}, {119, {2.01f}}};
    const std::string got = liste();
    // With ORV_WRITE_GOLDEN set, this rewrites the file and then compares it with itself, so only
    // the hand-worked lines below can still fail in such a run.
    golden("one_case_one_axis_socket", got);
    // Rounded to two decimals by R2, listed with three; R3 and R2s by hand.
    for (const char* zeile : {
             " Fundamentgewicht [kN]    60.010   K\x94" "chergewicht    [kN]    12.340\n",
             " Vertikallast     [kN]   612.350                                  \n",
             " max. Bodenpr. kN/m2      180.50   zul. Bodenpr. kN/m2      200.00\n",
             " vorh. Ausmitte   [m]      0.123                                  \n",
             " Restbreite       [m]      1.753                                  \n",
             " Ausmitte II.O.   [m]       0.15    Theorie II. Ordnung entf\x84llt  \n",
             " Ausm./Br. II.O.            0.06    Theorie II. Ordnung entf\x84llt  \n",
             " Moment II.O.     [kNm]   -72.80    Theorie II. Ordnung entf\x84llt  \n",
             // Line 17 of mask 32 holds both captions: the zero point's from column 30 on.
             " Nullpkt. v.links [m]       1.95                                  \n",
             " Pressung links kN/m2     150.25                                  \n",
             " Bemessungsmoment [kNm]   150.00   Bemessungsmoment [kNm]   120.00\n",
             " K\x94" "cherkraft HU kN        102.00                                  \n",
             " Ringb\x81" "gel unten [cm2]               1.57                         \n",
         })
        EXPECT_NE(got.find(zeile), std::string::npos) << zeile << got;
}

// Two-axis block footing (type 3) with the construction stage, second order about both
// axes, MN and cm.
TEST_F(Ergebnisliste, OneCaseTwoAxisBlockWithConstructionStage) {
    w()[1] = 3;
    w()[4] = 1;
    w()[5] = 2;
    w()[41] = 2;
    w()[30] = 3;
    w()[42] = 1;
    faelle({1});
    // Both axes get an additional moment for case 1, BV[51] for the first and BV[117] for the
    // second, so both groups of the second-order lines carry figures.
    fdmlst().BV[51] = 5.0f;
    fdmlst().BV[117] = 5.0f;
    fdmlst().BV[38] = 1.3f;
    grfgeo().RFDM[1] = 3.0f;
    grfgeo().RFDM[2] = 2.0f;
    // The figures agree with each other for sides of 3.0 and 2.0 m and a load of 2500 kN: 0.25 /
    // 3.0 = 0.0833, 2500 x 0.25 = 625, a remaining width of 3.0 - 2 x 0.25 = 2.5, and a
    // second-order moment of 2500 x 0.3 = 750. The pressure of 240 exceeds the 220 allowed, which
    // calls up the warning.
    setze(E, {{1, 150.0f},   {2, 2500.0f},  {17, 240.0f},  {18, 220.0f},  {6, 0.25f},   {5, -0.125f},
              {8, 0.08333f}, {7, -0.0625f}, {16, 2.5f},    {15, 1.75f},   {4, 625.0f},  {3, -312.5f},
              {12, 0.3f},    {11, -0.15f},  {14, 0.1f},    {13, -0.075f}, {9, 750.0f},  {10, -375.0f},
              {31, 800.0f},  {32, 600.0f},  {36, 20.0f},   {35, 15.0f},   {40, 1.5f},   {41, 1.0f},
              {42, 1.0f},    {52, 1.5f},    {58, 0.5f},    {54, 0.25f},   {62, 3.1f},   {66, 1.1f},
              {67, 0.7f},    {68, 0.45f},   {69, 11.0f},   {75, 21.0f}});
    // Index 52 holds one punching figure per slot, not one per load case: diameter, perimeter,
    // load and shear stress in slots 1 to 4. The listed tau x factor is slot 4 times BV[38], 0.8 x
    // 1.3 = 1.04.
    E(2, 52) = 4.71f;
    E(3, 52) = 1800.0f;
    E(4, 52) = 0.8f;
    E(2, 58) = 1.4f;
    E(2, 54) = 0.35f;
    E(2, 55) = 2.9f;
    // Index 66 is laid out the same way for the construction stage: 1.1 m and 3.46 m appear as 110
    // and 346 cm.
    E(2, 66) = 3.46f;
    E(3, 66) = 900.0f;
    E(4, 66) = 1.0f;
    E(2, 68) = 0.9f;
    const std::string got = liste();
    golden("one_case_two_axis_block", got);
    for (const char* zeile : {
             " Vertikallast     [MN]     2.500                                  \n",
             " !!! zul\x84ssige Bodenpressung \x81" "berschritten !!!",
             " vorh. Ausmitte   [cm]    25.000   vorh. Ausmitte   [cm]   -12.500\n",
             " Ausmitte/Breite           0.083   Ausmitte/Breite          -0.063\n",
             " Ausm./Br. II.O.            0.10   Ausm./Br. II.O.           -0.08\n",
             " Moment II.O.     [MNm]     0.75   Moment II.O.     [MNm]    -0.38\n",
             " K\x94" "cherkraft HO kN         21.00   K\x94" "cherkraft HO kN         11.00\n",
             " Durchstanzlast  [MN]      1.800                                  \n",
             " Schubspannung             0.800   tau x Beiwert             1.040\n",
             " krit. Durchm.   [cm]    110.000   krit. Umfang    [cm]    346.000\n",
             " Der Durchstanznachweis im Bauzustand ist nicht erf\x81llt;",
         })
        EXPECT_NE(got.find(zeile), std::string::npos) << zeile << got;
}

// The early ends and the blocks a switch leaves out, one load case each.
TEST_F(Ergebnisliste, OneCaseSwitchesAndEnds) {
    // Each row changes one position that is otherwise free of warnings. The lambdas capture
    // nothing: w() is static and the areas are global, while E is a member and has to be passed
    // in.
    const std::vector<Fall> faelle_ = {
        {"code 1", [](Ergebnisse& e) { e(1, 6) = 0.5f; },
         {"!!!  LF 1 vorh. Ausmitte    0.500 m > zul. Ausmitte    0.400 m !!!"}, {"Bemessung parallel Y"}},
        {"a failed design mark", [](Ergebnisse& e) { e(1, 42) = 0.0f; },
         {"Bemessung parallel Y", " !!! Bemessung nicht m\x94glich !!!"}, {"Durchstanz", "Bewehrungsbereiche"}},
        {"no soil-pressure part", [](Ergebnisse&) { w()[45] = 1; },
         {"Bemessung parallel Y"}, {"Vertikallast", "vorh. Ausmitte", "Bemessungsmoment"}},
        {"listing extent 2: the plan only", [](Ergebnisse&) { w()[42] = 2; },
         {"BODENPRESSUNGEN", "BEWEHRUNGSPLAN"}, {"Vertikallast", "Bewehrungsbereiche"}},
        {"punching not admissible: no plan page", [](Ergebnisse& e) {
             // Slot 3 is the punching load, not a third load case.
             e(3, 52) = 100.0f;
             e(1, 63) = 2.0f;
         },
         {"!!! Durchstanzen nicht zul\x84ssig !!!"}, {"Bewehrung im Durchstanzbereich", "BEWEHRUNGSPLAN"}},
        {"no additional moments", [](Ergebnisse&) { fdmlst().BV[51] = 0.0f; },
         {"Restbreite"}, {"II.O.", "entf\x84llt"}},
    };
    // This base runs after a fresh SetUp and before the row's own changes, so a row can override
    // it, as the last one does by setting BV[51] back to zero.
    faelle_pruefen(faelle_, [this] {
        einachsig();
        faelle({1});
        fdmlst().BV[51] = 1.0f;
        grfgeo().RFDM[1] = 2.0f;
        grfgeo().RFDM[2] = 2.0f;
        // Without both design marks at 1 every row would end at the failed design; without the 0.4
        // limits there would be no margin for the eccentricities.
        E(1, 41) = E(1, 42) = 1.0f;
        E(1, 91) = E(1, 92) = 0.4f;
    });
}

}  // namespace
}  // namespace orv::footing::testing
