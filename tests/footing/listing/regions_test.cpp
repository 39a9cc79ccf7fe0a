// The last result page: socket stirrups, moment-share maxima, the region table and the
// plan's place in the listing.
#include "tests/footing/listing/fixture.h"

namespace orv::footing::testing {
namespace {

// Two load cases, no soil-pressure part, designs that passed.
class LetzteSeite : public Ergebnisliste {
protected:
    // A failed ASSERT in the base SetUp leaves only that function, so the guard keeps the entries
    // below from being written over a half-prepared state. They follow the base call so that
    // nothing it sets can replace them.
    void SetUp() override {
        Ergebnisliste::SetUp();
        if (HasFatalFailure()) return;
        w()[5] = 3;
        w()[41] = 1;
        w()[42] = 1;
        w()[45] = 1;
        faelle({1, 2});
        grfgeo().RFDM[1] = 2.4f;
        grfgeo().RFDM[2] = 1.5f;
        grfgeo().RFDM[4] = 1.0f;
        grfgeo().RFDM[6] = 0.5f;
        for (int k = 1; k <= 2; ++k) E(k, 41) = E(k, 42) = 1.0f;
    }
};

// Each stored list holds pairs of reinforcement and width. A table row prints the reinforcement,
// the product and the width, so 8.0 with 0.45 appears as 8.00, 3.600, 0.450. List 112 fills the
// left half and list 111 the right one.
TEST_F(LetzteSeite, RegionTableWithMirrorEqualAndNarrowRegions) {
    w()[1] = 1;
    // Parallel Y mirror-equal: regions 1-4 listed, the sum doubled. Parallel Z has a
    // region of 0.4 mm: not listed, but in the sum.
    posten[112] = {10.0f, 0.3f, 8.0f, 0.45f, 6.0f, 0.45f, 5.0f, 0.3f, 5.0f, 0.3f, 6.0f, 0.4505f, 8.0f, 0.45f, 10.0f, 0.3f};
    // The narrow region adds 9.0 x 0.0004 = 0.0036, which takes the sum to 13.0036, printed as
    // 13.004. Its half of the second row stays blank, as does that of the zero pairs.
    posten[111] = {12.0f, 0.5f, 9.0f, 0.0004f, 7.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string got = liste();
    golden("regions", got);
    const std::size_t at = got.find("\\  14   0   1 \n");
    // substr throws when its start lies beyond the string, so a missing heading has to end the
    // test here.
    ASSERT_NE(at, std::string::npos) << got;
    // The width 0.4505 opposite 0.45 still counts as mirror-equal, and the left sum proves it:
    // twice the four listed products is 21.600, while adding all eight would give 21.603.
    EXPECT_EQ(got.substr(at, got.find("\\   9  25") - at),
              "\\  14   0   1 \n"
              "   10.00    3.000   0.300                 12.00    6.000   0.500  \n"
              "    8.00    3.600   0.450                                         \n"
              "    6.00    2.700   0.450                  7.00    7.000   1.000  \n"
              "    5.00    1.500   0.300                                         \n"
              "\\  15   0   1 \n"
              " \n"
              // 2 x (3.0 + 3.6 + 2.7 + 1.5); 6.0 + 0.0036 + 7.0
              " Summe     21.600                                 13.004          \n");
}

// Entry 30 of w() selects centric, one-axis or two-axis output, and entry 4 decides whether the
// line for the bottom stirrups appears: it is expected with 2 and absent from the sequence
// expected with 1.
TEST_F(LetzteSeite, SocketStirrups) {
    struct Fall {
        const char* was;
        int exz, mitte;
        std::map<int, std::vector<float>> buegel;
        std::string zeilen;
    };
    // Each value is its own key divided by 100, so a printed number names the list it came from:
    // 1.15 on the left is list 115, 1.14 on the right is list 114.
    const std::map<int, std::vector<float>> alle = {{114, {1.14f}}, {115, {1.15f}}, {116, {1.16f}},
                                                   {117, {1.17f}}, {118, {1.18f}}, {119, {1.19f}}};
    // Umlauts are single bytes given as hex escapes. The literal is split after such a byte
    // because an escape takes in every hex digit that follows; the "c" after \x94 would otherwise
    // become part of it.
    const std::vector<Fall> faelle_ = {
        {"centric: no moment, no lines", 1, 2, alle, "\\   9   7   1 \n \n\\   9   8"},
        {"one-axis", 2, 1, alle,
         "\\   9   7   1 \n K\x94" "cherb\x81" "gel" + std::string(54, ' ') + "\n \n B\x81" "gel in Richtung der Ausmitte" +
             std::string(35, ' ') + "\n \n"
             " Ringb\x81" "gel oben [cm2]                1.15                         \n"
             " stehende B\x81" "gel [cm2]                1.19                         \n \n"},
        {"two-axis", 3, 1, alle,
         " Ringb\x81" "gel oben [cm2]                1.15                   1.14  \n"
         " stehende B\x81" "gel [cm2]                1.19                   1.18  \n"},
        // The bottom stirrups were not stored: 0 in both groups, not the top ones.
        {"two-axis with bottom stirrups not stored", 3, 2,
         {{114, {1.14f}}, {115, {1.15f}}, {118, {1.18f}}, {119, {1.19f}}},
         " Ringb\x81" "gel oben [cm2]                1.15                   1.14  \n"
         " Ringb\x81" "gel unten [cm2]               0.00                   0.00  \n"
         " stehende B\x81" "gel [cm2]                1.19                   1.18  \n"},
    };
    // Google Test has already run SetUp once and will run TearDown once more after the loop. The
    // fixture must therefore bear a second SetUp without a TearDown between, and a TearDown that
    // follows another.
    for (const Fall& f : faelle_) {
        SCOPED_TRACE(f.was);
        SetUp();
        w()[1] = 2;
        w()[30] = f.exz;
        w()[4] = f.mitte;
        // The whole map is replaced, so a key left out of the case is truly absent and not merely
        // zero.
        posten = f.buegel;
        const std::string got = liste();
        if (f.exz == 3 && f.mitte == 2) golden("stirrups", got);
        EXPECT_NE(got.find(f.zeilen), std::string::npos) << f.zeilen << "\n" << got;
        TearDown();
    }
}

TEST_F(LetzteSeite, MaximaOfTheMomentShares) {
    struct Fall {
        int typ, exz;
        std::vector<std::string> zeilen;
    };
    // The lines are only searched for, each on its own. A further line in the listing, or a
    // different order, would not fail these cases; the golden text of type 4, case 3 covers the
    // full layout.
    const std::vector<Fall> faelle_ = {
        {4, 3,
         {" in Richtung y                    in Richtung z                   \n",
          " As Ant. M+ quer [cm2]      4.60   As Ant. M+ [cm2]           4.40\n",
          " As Ant. M- quer [cm2]      4.70   As Ant. M- [cm2]           5.50\n",
          " As 3. Bereich [cm2]        6.60   As 3. Ber. quer [cm2]      4.90\n",
          " Verlegebreite [m]          1.10   Verlegebreite [m]          1.20\n",
          " vorh. L\x84nge Z [m]          1.40   vorh. L\x84nge Y [m]          1.30\n"}},
        {4, 2,
         {" in Richtung der Ausmitte                                         \n",
          " As Ant. M+ quer [cm2]      4.60   As Ant. M- quer [cm2]      4.70\n",
          " As 3. Bereich [cm2]        6.60   Verlegebreite [m]          1.10\n",
          " Verankerung der Momentenanteile                                  \n",
          " l =       1.40 m  vorhandene Verankerungsl\x84nge                   \n"}},
        {5, 2,
         {" As Ant. M+ quer [cm2]      4.60   As Ant. M- quer [cm2]      4.70\n",
          " Verlegebreite [m]          1.10                                  \n"}},
        {5, 3,
         {" As Ant. M+ quer [cm2]      4.60   As Ant. M+ [cm2]           4.40\n",
          " Verlegebreite [m]          1.10   Verlegebreite [m]          1.20\n"}},
    };
    for (const Fall& f : faelle_) {
        SCOPED_TRACE(::testing::Message() << "type " << f.typ << ", case " << f.exz);
        SetUp();
        w()[1] = f.typ;
        w()[30] = f.exz;
        // The largest over the load cases and the type-4 block value.
        E(1, 46) = 4.6f;
        // All values differ, so a printed maximum names its cell. Here 4.60 must come from E(1,
        // 46), ahead of 3.0 in the second load case and 2.0 in column 50.
        E(2, 46) = 3.0f;
        E(3, 50) = 2.0f;
        E(2, 47) = 4.0f;
        // This time the winner stands in column 50: 4.7 exceeds the 4.0 of column 47.
        E(4, 50) = 4.7f;
        E(1, 44) = 4.4f;
        E(1, 50) = 1.0f;
        E(2, 45) = 5.5f;
        E(2, 50) = 5.0f;
        E(1, 65) = 6.6f;
        E(2, 51) = 6.0f;
        E(2, 49) = 4.9f;
        E(1, 51) = 3.0f;
        // Column 48 is read row by row and not reduced to a maximum, which would print 1.40
        // everywhere. Rows 1 and 2 give the widths 1.10 and 1.20, row 3 the length along Y and row
        // 4 the one along Z.
        E(1, 48) = 1.1f;
        E(2, 48) = 1.2f;
        E(3, 48) = 1.3f;
        E(4, 48) = 1.4f;
        const std::string got = liste();
        if (f.typ == 4 && f.exz == 3) golden("maxima", got);
        for (const std::string& z : f.zeilen) EXPECT_NE(got.find(z), std::string::npos) << z << "\n" << got;
        TearDown();
    }
}

// Entry 42 of w() set to 2 drops the region table but keeps the plan; entry 49 set to 0 drops the
// plan together with its file record and keeps the table.
TEST_F(LetzteSeite, ListingExtentAndPlanSwitch) {
    w()[1] = 1;
    posten[112] = {10.0f, 0.3f};
    {
        SCOPED_TRACE("extent 2: no table, the plan");
        w()[42] = 2;
        const std::string got = liste();
        EXPECT_EQ(got.find("Bewehrungsbereiche"), std::string::npos) << got;
        EXPECT_NE(got.find("\\   9  25   1 \n\\  30   0  14BEWEHRUNGSPLAN\n"), std::string::npos) << got;
        EXPECT_NE(got.find("\\  25   0  11dat0003."), std::string::npos) << got;
    }
    // A fresh SetUp puts entry 42 back to 1, without which the table expected below would stay
    // suppressed.
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("no plan");
        w()[1] = 1;
        w()[49] = 0;
        const std::string got = liste();
        EXPECT_NE(got.find("Bewehrungsbereiche"), std::string::npos) << got;
        EXPECT_EQ(got.find("BEWEHRUNGSPLAN"), std::string::npos) << got;
        EXPECT_EQ(got.find("\\  25   0"), std::string::npos) << got;
        // The closing record is exactly 15 characters long, newline included. Without the plan it
        // has to be the very end of the listing.
        EXPECT_EQ(got.substr(got.size() - 15), "\\   2   0   1 \n");
    }
}

}  // namespace
}  // namespace orv::footing::testing
