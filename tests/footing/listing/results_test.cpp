/*
 * Checks the helpers behind the results listing: rounding, line width, the tests for all-zero
 * columns, and the eccentricity verdict of Dobre. The fixture resets the shared fundih() and
 * fdmlst() areas and its own result table E before each test, and the tests write their inputs
 * straight into these three. Rows of E are slots counted over the active load cases, whereas the
 * tables in fdmlst() are indexed by load case number, and several cases exist to keep the two
 * apart. Dobre returns a code and leaves the details in dobre_befund(), which is read after the
 * call.
 */
#include "footing/input/fundih.h"
#include "footing/listing/listing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orv::footing {
namespace {

TEST(Rounding, SymmetricAboutZero) {
    struct Case {
        float (*r)(float);
        const char* name;
        float v, expected;
    };
    // Halves go away from zero in both directions. The float nearest to 0.005 lies slightly below
    // it, yet R2 must still give 0.01, so a plain cut or an exact comparison with the half would
    // fail here.
    const Case cases[] = {
        {R3, "R3", 1.2345f, 1.235f},  {R3, "R3", -1.2345f, -1.235f}, {R3, "R3", 0.0f, 0.0f},
        {R2, "R2", -1.234f, -1.23f},  {R2, "R2", 1.234f, 1.23f},     {R2, "R2", -87.5f, -87.50f},
        {R2, "R2", 87.5f, 87.50f},    {R2, "R2", 0.005f, 0.01f},     {R2, "R2", -0.005f, -0.01f},     {R2s, "R2s", 1.235f, 1.24f},
        {R2s, "R2s", -1.235f, -1.24f}, {R2s, "R2s", 1.2349f, 1.23f}, {R2s, "R2s", -1.2349f, -1.23f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.r(c.v), c.expected) << c.name << "(" << c.v << ")";
    // R2 is odd in its sign: a lifting load lists as far below 0 as its mirror above.
    for (float v : {0.126f, 3.333f, 87.5f, 1.234f}) EXPECT_FLOAT_EQ(R2(-v), -R2(v)) << v;
}

class Results : public ::testing::Test {
protected:
    // DobreCodes also calls this between its cases, so everything a case can set has to be reset
    // here.
    void SetUp() override {
        fundih() = FUNDIH();
        fdmlst() = FDMLST();
        E.fill(0.0f);
    }
    // The flags of load cases 1 to 4 are elements 20 to 23 of IFDM1. All four are cleared first,
    // so a call replaces the earlier selection instead of adding to it.
    void activate(const std::vector<int>& cases) {
        for (int k = 1; k <= 4; ++k) fundih().IFDM1[19 + k] = 0;
        for (int k : cases) fundih().IFDM1[19 + k] = 1;
    }
    Ergebnisse E{};
};

TEST_F(Results, LineWidthFollowsTheActiveCases) {
    // The width depends on how many cases are active, not on which: 26 plus 10 for each, so 36 for
    // one and 66 for four, but 0 when there is none.
    const std::pair<std::vector<int>, int> cases[] = {
        {{}, 0}, {{3}, 36}, {{1, 3}, 46}, {{1, 2, 4}, 56}, {{1, 2, 3, 4}, 66}};
    for (const auto& [active, width] : cases) {
        activate(active);
        EXPECT_EQ(zeilenbreite(aktive_lastfaelle()), width);
    }
    activate({1, 3});
    EXPECT_EQ(zeilenbreite(aktive_lastfaelle()) + 1, 47) << "the heading lines of two cases";
}

TEST_F(Results, ZeroTests) {
    EXPECT_TRUE(Zerocol(E, 93));
    EXPECT_TRUE(Zerofa(E));
    EXPECT_TRUE(Zerofb(E));
    // The limit is 0.001 on the magnitude: -0.00099 still counts as zero, -0.001 no longer does.
    E(4, 93) = -0.00099f;
    EXPECT_TRUE(Zerocol(E, 93));
    E(4, 93) = -0.001f;
    EXPECT_FALSE(Zerocol(E, 93));
    // Zerofa looks at these four columns and Zerofb at the four of the next loop. Checking both
    // functions each time shows that neither reacts to the other's columns.
    for (int j : {12, 14, 25, 10}) {
        E.fill(0.0f);
        E(3, j) = 0.002f;
        EXPECT_FALSE(Zerofa(E)) << j;
        EXPECT_TRUE(Zerofb(E)) << j;
    }
    for (int j : {11, 13, 24, 9}) {
        E.fill(0.0f);
        E(2, j) = -0.5f;
        EXPECT_FALSE(Zerofb(E)) << j;
        EXPECT_TRUE(Zerofa(E)) << j;
    }
}

TEST_F(Results, DobreCodes) {
    struct Case {
        const char* what;
        int eccentricity;
        std::vector<int> active;
        std::function<void(Ergebnisse&, FDMLST&)> set;
        int code, load_case;
        float existing, limit;
    };
    // With one axis, column 6 is held against the limit in column 91 (code 1) and column 12
    // against column 92 (code 2). With two axes, 3.0 or 2.0 in column 87 gives code 3 or 4, and in
    // column 88 code 5 or 6.
    const Case cases[] = {
        {"no active case", 2, {}, [](Ergebnisse& e, FDMLST&) { e(1, 6) = 5.0f; }, 0, 0, 0, 0},
        {"centric", 1, {1}, [](Ergebnisse& e, FDMLST&) { e(1, 6) = 5.0f; }, 0, 0, 0, 0},
        {"one-axis, cases 2 and 3 over", 2, {1, 2, 3},
         [](Ergebnisse& e, FDMLST&) {
             for (int k = 1; k <= 3; ++k) e(k, 91) = 0.3f;
             // Cases 2 and 3 both exceed the limit; the first one is reported, and with its sign.
             e(2, 6) = -0.4f;
             e(3, 6) = 0.5f;
         },
         1, 2, -0.4f, 0.3f},
        {"one-axis, cases 1 and 3, case 3 over (slot 2)", 2, {1, 3},
         [](Ergebnisse& e, FDMLST&) {
             e(1, 91) = e(2, 91) = 0.3f;
             e(1, 6) = 0.2f;
             e(2, 6) = 0.35f;
         },
         1, 3, 0.35f, 0.3f},
        {"one-axis second order", 2, {1, 3},
         [](Ergebnisse& e, FDMLST&) {
             e(1, 92) = e(2, 92) = 0.3f;
             e(2, 12) = 0.31f;
         },
         2, 3, 0.31f, 0.3f},
        {"two-axis, outside the ellipse", 3, {1}, [](Ergebnisse& e, FDMLST&) { e(1, 87) = 3.0f; }, 3, 0, 0, 0},
        {"two-axis, outside the kern", 3, {1}, [](Ergebnisse& e, FDMLST&) { e(1, 87) = 2.0f; }, 4, 0, 0, 0},
        {"two-axis, admissible after all", 3, {1},
         [](Ergebnisse& e, FDMLST&) {
             e(1, 87) = 3.0f;
             // A 1 in column 89 withdraws the finding of column 87.
             e(1, 89) = 1.0f;
         },
         0, 0, 0, 0},
        {"two-axis, second order wins", 3, {1, 2},
         [](Ergebnisse& e, FDMLST& l) {
             // Case 1 alone would give code 3. The second-order finding of case 2 takes
             // precedence, but only because row 11 of a table holds a load for that case.
             e(1, 87) = 3.0f;
             e(2, 88) = 2.0f;
             l.tabelle(6)(11, 2) = 1.0f;
         },
         6, 0, 0, 0},
        {"two-axis, second order outside the ellipse, table 7", 3, {1},
         [](Ergebnisse& e, FDMLST& l) {
             e(1, 88) = 3.0f;
             l.tabelle(7)(11, 1) = -2.0f;
         },
         5, 0, 0, 0},
        {"two-axis, no second-order loads", 3, {1, 2, 3, 4},
         [](Ergebnisse& e, FDMLST&) {
             for (int k = 1; k <= 4; ++k) e(k, 88) = 3.0f;
         },
         0, 0, 0, 0},
        {"two-axis, cases 2 and 4: table row of case 4 with slot 2", 3, {2, 4},
         [](Ergebnisse& e, FDMLST& l) {
             // Case 4 is the second active one, so its result stands in row 2 of E while its load
             // stands in column 4 of the table.
             e(2, 88) = 2.0f;
             l.tabelle(6)(11, 4) = 1.0f;
         },
         6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        fundih().IFDM1[30] = c.eccentricity;
        activate(c.active);
        c.set(E, fdmlst());
        EXPECT_EQ(Dobre(E), c.code) << c.what;
        EXPECT_EQ(dobre_befund().lastfall, c.load_case) << c.what;
        // The comparison is exact because the finding must hand back the stored values unrounded.
        EXPECT_EQ(dobre_befund().vorhanden, c.existing) << c.what;
        EXPECT_EQ(dobre_befund().zulaessig, c.limit) << c.what;
    }
}

}  // namespace
}  // namespace orv::footing
