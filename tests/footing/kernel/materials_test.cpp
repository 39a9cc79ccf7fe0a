/*
 * Checks the lookups that fill a concrete or steel record from a table index, against values
 * written out here by hand. A valid index must return 0 and fill the record; an index outside the
 * table must return 1 and change nothing but the stored index. The last test ties the byte offsets
 * of the fields to the numbered word access, so reordering or inserting a field fails here even if
 * the lookups still agree.
 */
#include "footing/kernel/materials.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using namespace orv::kernel;

namespace {

// The digit in tau5 to tau9 is the 1-based word number in the record: tau5 is compared with
// tau011, tau9 with tau03. The ultimate strain has no column because one value is expected for
// every row.
struct BetonZeile {
    int k;
    float klasse, serie, betaR, tau5, tau6, tau7, tau8, tau9, e;
};

// The rows of the concrete table as the design documents list them.
const BetonZeile kBetonZeilen[] = {
    {0, 5, 8, 3.5f, 0, 0, 0, 0, 0, 0},
    {1, 10, 15, 7.0f, 0, 0, 0, 0, 0, 22000},
    {2, 15, 20, 10.5f, 250, 350, 1200, 500, 2000, 26000},
    {3, 25, 30, 17.5f, 350, 500, 1800, 750, 3000, 30000},
    {4, 35, 40, 23.0f, 400, 600, 2400, 1000, 4000, 34000},
    {5, 45, 50, 27.0f, 500, 700, 2700, 1100, 4500, 37000},
    {6, 55, 60, 30.0f, 550, 800, 3000, 1250, 5000, 39000},
};

}  // namespace

TEST(BetonTabelle, EveryRowMatchesTheTable) {
    for (const BetonZeile& z : kBetonZeilen) {
        SCOPED_TRACE(z.k);
        BetonWerte w{};
        ASSERT_EQ(BetonTabelle(z.k, w), 0);
        EXPECT_EQ(w.index, z.k);
        EXPECT_FLOAT_EQ(w.klasse, z.klasse);
        EXPECT_FLOAT_EQ(w.serie, z.serie);
        EXPECT_FLOAT_EQ(w.betaR, z.betaR);
        EXPECT_FLOAT_EQ(w.tau011, z.tau5);
        EXPECT_FLOAT_EQ(w.tau012, z.tau6);
        EXPECT_FLOAT_EQ(w.tau02, z.tau7);
        EXPECT_FLOAT_EQ(w.tau8, z.tau8);
        EXPECT_FLOAT_EQ(w.tau03, z.tau9);
        EXPECT_FLOAT_EQ(w.epsilonU, 0.0035f);
        EXPECT_FLOAT_EQ(w.eModul, z.e);
    }
}

TEST(BetonTabelle, IndexOutsideTableSetsOnlyTheIndexWord) {
    // -1 and 7 lie directly beside the valid range 0 to 6, so an off-by-one in the range check
    // shows up.
    for (int k : {-1, 7, 100}) {
        SCOPED_TRACE(k);
        BetonWerte w{};
        // Non-zero markers, since a lookup that cleared the record would go unnoticed in zeroed
        // fields.
        w.betaR = 99.0f;
        w.eModul = 98.0f;
        EXPECT_EQ(BetonTabelle(k, w), 1);
        EXPECT_EQ(w.index, k);
        EXPECT_FLOAT_EQ(w.betaR, 99.0f);
        EXPECT_FLOAT_EQ(w.eModul, 98.0f);
    }
}

TEST(StahlTabelle, EveryRowMatchesTheTable) {
    // Both lists must hold 17 entries, as the loop below indexes them unchecked. Nine bar
    // diameters leave eight zero slots; the mats run from 4.0 to 12.0 in steps of 0.5 and fill all
    // 17.
    const std::vector<float> staebe{6, 8, 10, 12, 14, 16, 20, 25, 28, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<float> matten{4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 8.0f,
                                    8.5f, 9.0f, 9.5f, 10.0f, 10.5f, 11.0f, 11.5f, 12.0f};
    struct Zeile { int s; float betaS, betaZ; const std::vector<float>* d; };
    const Zeile zeilen[] = {
        {9, 220, 340, &staebe},  {10, 420, 500, &staebe}, {11, 500, 550, &staebe},
        {12, 500, 550, &matten}, {13, 500, 550, &matten}, {14, 500, 550, &matten},
        {15, 500, 550, &matten}, {16, 500, 550, &matten},
    };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(z.s);
        StahlWerte w{};
        for (float& d : w.durchmesser) d = -1.0f;  // stale values must not survive
        ASSERT_EQ(StahlTabelle(z.s, w), 0);
        EXPECT_EQ(w.index, z.s);
        EXPECT_FLOAT_EQ(w.betaS, z.betaS);
        EXPECT_FLOAT_EQ(w.betaZ, z.betaZ);
        EXPECT_FLOAT_EQ(w.epsilon, 0.005f);
        EXPECT_FLOAT_EQ(w.eModul, 210000.0f);
        for (std::size_t i = 0; i < 17; ++i) EXPECT_FLOAT_EQ(w.durchmesser[i], (*z.d)[i]) << "diameter " << i + 1;
    }
}

TEST(StahlTabelle, IndexOutsideTableSetsOnlyTheIndexWord) {
    // 8 and 17 border the valid range 9 to 16; 0 is valid for concrete but not for steel.
    for (int s : {8, 17, 0}) {
        SCOPED_TRACE(s);
        StahlWerte w{};
        w.betaS = 77.0f;
        EXPECT_EQ(StahlTabelle(s, w), 1);
        EXPECT_EQ(w.index, s);
        EXPECT_FLOAT_EQ(w.betaS, 77.0f);
        EXPECT_FLOAT_EQ(w.durchmesser[0], 0.0f);
    }
}

// The records are read by word number across the exported boundary.
TEST(MaterialRecords, WordsSitAtTheirStoredPositions) {
    // Words are 4 bytes and counted from 1, so word n starts at byte 4 (n - 1): betaR at byte 12
    // is word 4.
    EXPECT_EQ(offsetof(BetonWerte, betaR), 3u * 4u);
    EXPECT_EQ(offsetof(BetonWerte, tau011), 4u * 4u);
    EXPECT_EQ(offsetof(BetonWerte, tau03), 8u * 4u);
    EXPECT_EQ(offsetof(BetonWerte, eModul), 10u * 4u);
    EXPECT_EQ(offsetof(StahlWerte, eModul), 4u * 4u);
    EXPECT_EQ(offsetof(StahlWerte, durchmesser), 5u * 4u);

    BetonWerte b{};
    ASSERT_EQ(BetonTabelle(3, b), 0);
    EXPECT_FLOAT_EQ(BetonWort(b, 1), 3.0f);
    EXPECT_FLOAT_EQ(BetonWort(b, 4), 17.5f);
    EXPECT_FLOAT_EQ(BetonWort(b, 5), 350.0f);
    EXPECT_FLOAT_EQ(BetonWort(b, 8), 750.0f);
    EXPECT_FLOAT_EQ(BetonWort(b, 9), 3000.0f);
    EXPECT_FLOAT_EQ(BetonWort(b, 11), 30000.0f);
    // Word numbers just outside 1 to 11 yield 0.
    EXPECT_FLOAT_EQ(BetonWort(b, 0), 0.0f);
    EXPECT_FLOAT_EQ(BetonWort(b, 12), 0.0f);

    StahlWerte s{};
    ASSERT_EQ(StahlTabelle(10, s), 0);
    EXPECT_FLOAT_EQ(StahlWort(s, 2), 420.0f);
    EXPECT_FLOAT_EQ(StahlWort(s, 4), 0.005f);
    // Diameters start at word 6, so word 14 is the ninth and last bar, 15 the first empty slot,
    // and 23 lies one past the seventeenth at word 22.
    EXPECT_FLOAT_EQ(StahlWort(s, 6), 6.0f);
    EXPECT_FLOAT_EQ(StahlWort(s, 14), 28.0f);
    EXPECT_FLOAT_EQ(StahlWort(s, 15), 0.0f);
    EXPECT_FLOAT_EQ(StahlWort(s, 23), 0.0f);
}
