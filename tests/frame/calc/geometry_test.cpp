/*
 * Checks the lookups that expand compact node, member, support displacement and hinge rows into
 * single values. Each test writes rows and their counts into the shared PORTM areas, then calls
 * the lookups with numbers inside, between and outside the rows. The fixture clears those areas
 * before each test, so a test sets only what it needs, and the counts must be set for the rows to
 * be seen.
 */
#include "frame/calc/geometry.h"
#include "frame/calc/frame_fixture.h"

#include <gtest/gtest.h>

namespace orv::frame::testing {
namespace {

using Geometry = FrameTest;

// Node rows: 1-5 every 2 (x 0..8), 10 alone, 3 again as the first node of a row, a
// row with increment 0 whose last node is never generated.
void node_rows() {
    PORTM& g = portm();
    PORTM1& t = portm1();
    g.gv[34] = 3;
    // Row 4 lies beyond the three rows of GV34 and is reached through GV35, so finding node 20
    // shows that both counts are walked.
    g.gv[35] = 1;
    const std::int16_t kn[4][3] = {{1, 2, 5}, {10, 0, 10}, {3, 1, 4}, {20, 0, 22}};
    const float kw[4][6] = {{0, 0, 1, 8, -4, 3}, {5, 5, 5, 9, 9, 9}, {-1, -2, -3, 7, 7, 7}, {2, 3, 4, 6, 7, 8}};
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 3; ++j) t.kn(i, j) = kn[i - 1][j - 1];
        for (int j = 1; j <= 6; ++j) t.kw(i, j) = kw[i - 1][j - 1];
    }
}

TEST_F(Geometry, UzolFindsTheFirstRowThatYieldsTheNode) {
    node_rows();
    struct Case {
        int n, fehlt;
        float x, z, w;
    };
    // Node 3 lies in row 1 and also starts row 3. The expected 4, -2, 2 are row 1's means, not row
    // 3's -1, -2, -3, so the earlier row must win.
    const Case cases[] = {
        {1, 0, 0, 0, 1},  {3, 0, 4, -2, 2},  // halfway: the mean of the end values
        {5, 0, 8, -4, 3}, {10, 0, 5, 5, 5},  // increment 0: the node alone
        {4, 0, 7, 7, 7},  {2, 1, 0, 0, 0},   // 4 only from the third row; 2 not generated
        {20, 0, 2, 3, 4}, {22, 1, 0, 0, 0},  {7, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int fehlt = -1;
        // Start values that no case expects, so a missing node passes only if Uzol itself writes
        // the zeros.
        float x = -9, z = -9, w = -9;
        Uzol(c.n, fehlt, x, z, w);
        EXPECT_EQ(fehlt, c.fehlt) << c.n;
        EXPECT_FLOAT_EQ(x, c.x) << c.n;
        EXPECT_FLOAT_EQ(z, c.z) << c.n;
        EXPECT_FLOAT_EQ(w, c.w) << c.n;
    }
}

// Member rows: 1-3 (nodes 1-2 +1 each), 10 alone (increment 0, last 12 ignored),
// 20 with increment -1 (Stab: the first alone; Knosta: 20..21).
void member_rows() {
    PORTM& g = portm();
    PORTM1& t = portm1();
    g.gv[36] = 3;
    const std::int16_t st[3][7] = {{1, 1, 2, 0, 3, 1, 0}, {10, 7, 8, 0, 12, 0, 0}, {20, 30, 31, 0, 21, -1, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 7; ++j) t.st(i, j) = st[i - 1][j - 1];
}

TEST_F(Geometry, StabAndKnostaWalkTheMemberRows) {
    member_rows();
    struct Case {
        int m, ohne, fehlt, a, e;
    };
    // Member 3 is two steps into row 1, so its nodes are 1+2 and 2+2. The last case asks for
    // member 2, which row 1 yields, but with ohne 1 it must be reported missing.
    const Case cases[] = {
        {1, 0, 0, 1, 2}, {3, 0, 0, 3, 4}, {4, 0, 1, 0, 0},   {10, 0, 0, 7, 8},
        {11, 0, 1, 0, 0}, {20, 0, 0, 30, 31}, {21, 0, 1, 0, 0}, {2, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        int fehlt = -1, a = -1, e = -1;
        Stab(c.m, fehlt, a, e, c.ohne);
        EXPECT_EQ(fehlt, c.fehlt) << c.m;
        EXPECT_EQ(a, c.a) << c.m;
        EXPECT_EQ(e, c.e) << c.m;
    }
    // Nodes 29 and 30 come from member 21, one step of -1 from nodes 30 and 31. Node 9 stays
    // unused because increment 0 stops the row at member 10.
    const std::pair<int, int> used[] = {{1, 1}, {4, 1}, {5, 0}, {7, 1}, {8, 1}, {9, 0},
                                        {30, 1}, {29, 1}, {31, 1}, {32, 0}};
    for (const auto& [n, flag] : used) {
        int b = -1;
        Knosta(n, b);
        EXPECT_EQ(b, flag) << n;
    }
}

TEST_F(Geometry, KodaufGivesTheRestraintsOfEveryCode) {
    const int flags[10][3] = {{0, 0, 0}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0},
                              {0, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}};
    for (int c = 0; c <= 8; ++c) {
        int fx, fz, fr;
        Kodauf(c, fx, fz, fr);
        EXPECT_EQ(fx, flags[c][0]) << c;
        EXPECT_EQ(fz, flags[c][1]) << c;
        EXPECT_EQ(fr, flags[c][2]) << c;
    }
}

TEST_F(Geometry, KodtotAndGelk) {
    PORTM& g = portm();
    PORTM2& l = portm2();
    g.gv[43] = 3;
    // First node, increment, last node. Displacements add up over the rows: node 4 gets 1 + 10 =
    // 11, node 6 gets 1 + 100 = 101. Increment -1 reaches node 6 alone, otherwise node 4 would get
    // 111.
    const std::int16_t vl[3][3] = {{2, 2, 6}, {4, 0, 9}, {6, -1, 2}};
    const float vw[3][3] = {{1, 2, 3}, {10, 20, 30}, {100, 200, 300}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            l.vl(j, i) = vl[i - 1][j - 1];
            l.vlwert(j, i) = vw[i - 1][j - 1];
        }
    const std::pair<int, float> cases[] = {{2, 1}, {4, 11}, {6, 101}, {9, 0}, {3, 0}};
    for (const auto& [n, x] : cases) {
        float sx, sz, sr;
        Kodtot(n, sx, sz, sr);
        EXPECT_FLOAT_EQ(sx, x) << n;
        EXPECT_FLOAT_EQ(sz, 2 * x) << n;
        EXPECT_FLOAT_EQ(sr, 3 * x) << n;
    }

    g.gv[39] = 3;
    // Member 5 appears twice, and the expected code 2 shows that the first pair wins.
    const std::int16_t gel[3][2] = {{5, 2}, {7, 1}, {5, 3}};
    for (int i = 1; i <= 3; ++i) {
        l.gel(1, i) = gel[i - 1][0];
        l.gel(2, i) = gel[i - 1][1];
    }
    l.gel(1, 4) = 9;  // beyond GV39
    l.gel(2, 4) = 3;
    const std::pair<int, int> codes[] = {{5, 2}, {7, 1}, {9, 0}, {1, 0}};
    for (const auto& [m, code] : codes) {
        int k = -1;
        Gelk(m, k);
        EXPECT_EQ(k, code) << m;
    }
}

}  // namespace
}  // namespace orv::frame::testing
