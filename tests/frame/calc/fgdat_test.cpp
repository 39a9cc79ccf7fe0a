/*
 * Compares the analysis file that Fgdat writes, character by character, with text worked out by
 * hand, and checks the cases it must refuse. A test fills the shared areas portm(), portm1() and
 * portm2() with the portal frame, changes some entries, sends them through a saved record and
 * back, and then calls Fgdat for one combination. The expected text is mostly that of combination
 * 1 with a few lines exchanged, so a case shows only what its change affects. The remaining tests
 * call the parts directly: the node and member lists, the factors of a combination and the bit
 * functions.
 */
#include "frame/calc/fgdat.h"
#include "frame/calc/frame_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orv::frame::testing {
namespace {

// The portal frame's analysis file of combination 1, worked by hand: the beam's start
// and the right column's foot hinged (negative node numbers), the global z load on the
// beam drawn right to left exchanged, the local one not, the support displacement's
// rotation negated; load case 1 (G) with 1.35, load case 2 (Q) with 1.5 * 0.9.
const std::string kHead =
    "    4    3    2    2    1    1\n"
    "   21000.000\n"
    "       1.100\n"
    "    1      8356.0       53.80     1291.18      284.57      150.81\n"
    "    24.00000     0.95000     0.30000     0.00710     0.01070\n"
    "    2      5790.0       45.90     1101.65      220.55      116.16\n"
    "    24.00000     0.95000     0.27000     0.00660     0.01020\n"
    "     1     1     2     1\n"
    "     2    -3     2     2\n"
    "     3     3    -4     1\n"
    "     1       0.000       0.000\n"
    "     2       0.000      -4.000\n"
    "     3       6.000      -4.000\n"
    "     4       6.000       0.000\n";
// Has to be defined ahead of kCombination1, as kHead is. Constants in one source file are
// initialised in the order of their definitions, and the concatenation below needs both strings
// complete.
const std::string kRun = "    1.0000      2.0000      0.1000      0.0100     50.0000\n";
// Both load cases end up with 1.35, since 1.5 x 0.9 gives the same as the factor of G. The loads
// are therefore multiples of it: 5.400 and 2.700 are 4 and 2 times 1.35, 1.350 and 4.050 are 1 and
// 3 times.
const std::string kCombination1 = kHead +
                                  "KOMBINATION NR.   1\n"
                                  "    1   1  0.000   1  0.000   1  0.000\n"
                                  "    4   1  0.027   1  0.054   0 -0.003\n"
                                  "    2   13.5000      0.0000      0.0000\n"
                                  "    4    0.0000      0.0000      0.0000\n"
                                  "    2\n"
                                  "    1    0     5.400     2.700     0.000     0.000\n"
                                  "       2\n"
                                  "    1    1     1.350     4.050     0.000     0.000\n"
                                  "       2\n" +
                                  kRun;

// `text` with each line `from` (which must be there) replaced by `to`.
std::string with(std::string text, const std::vector<std::pair<std::string, std::string>>& lines) {
    // The exchanges run one after the other on the text already changed, so a later `from` can
    // also match what an earlier one put in. Only the first match is replaced, and a `from` may
    // span several lines. An empty `to` removes the line.
    for (const auto& [from, to] : lines) {
        const auto at = text.find(from + "\n");
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size() + 1, to.empty() ? "" : to + "\n");
    }
    return text;
}

// Joint check with the node list ("b") of the given group-4 rows.
void joint_rows(const std::vector<std::array<std::int16_t, 3>>& rows) {
    // A row holds the first node, the step and the last node. {3, 1, 4} stands for nodes 3 and 4,
    // and a step of 0 for the first node alone. The vector counts from 0, the group table from 1.
    PORTM& g = portm();
    g.gv[97] = 1;
    g.gv[109] = 1;
    g.gv[73] = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int j = 1; j <= 3; ++j) portm2().gruppe[4](j, static_cast<long>(i + 1)) = rows[i][static_cast<std::size_t>(j - 1)];
}

// The portal frame, changed, through its record and back into the areas.
void changed_portal_frame(const std::function<void()>& change) {
    // Clearing the areas between saving and loading ensures that Fgdat sees only what the record
    // carries. An ASSERT in here returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    portal_frame();
    change();
    save_frame();
    reset_portm();
    ASSERT_EQ(load_frame(), kPortmGelesen);
}

// One change to the portal frame with the complete files expected from it. `change` runs before
// the frame is saved, so it may only set what survives the record.
struct Golden {
    const char* what;
    std::function<void()> change;
    int combination;
    std::string arb1;
    std::string inknot;  // empty: none written
};

using AnalysisFile = FrameTest;

TEST_F(AnalysisFile, GoldenFiles) {
    // These two lines form the nodal-load block. The one for the highest node, 4, is written even
    // when its loads are zero, because its number is what ends the block for the reader.
    const std::string nodal = "    2   13.5000      0.0000      0.0000";
    const std::string last = "    4    0.0000      0.0000      0.0000";
    std::string joints;
    // 31 times four nodes and one more make 125. At four characters each they fill the 500
    // characters of the line exactly, the same width to which the shorter list below is padded
    // with blanks.
    for (int i = 0; i < 31; ++i) joints += "   1   2   3   4";
    joints += "   1";
    // In the case with a modulus of 200000, the file still states 21000.000, and the section's
    // first two values carry the difference: 8356.0 x 200000 / 210000 = 7958.1 and 53.80 becomes
    // 51.24. The other three do not depend on the modulus and stay.
    const Golden cases[] = {
        {"the portal frame", [] {}, 1, kCombination1, ""},
        {"a mask excluding every case", [] {}, 2,
         kHead +
             "KOMBINATION NR.   2\n"
             "    1   1  0.000   1  0.000   1  0.000\n"
             "    4   1  0.000   1  0.000   0  0.000\n" +
             last + "\n    0\n" + kRun,
         ""},
        {"no nodal loads", [] { portm().gv[42] = 0; }, 1, with(kCombination1, {{nodal, ""}}), ""},
        {"a modulus of 200000", [] { portm2().me[1] = 200000.0f; }, 1,
         with(kCombination1, {{"    1      8356.0       53.80     1291.18      284.57      150.81",
                               "    1      7958.1       51.24     1291.18      284.57      150.81"},
                              {"    2      5790.0       45.90     1101.65      220.55      116.16",
                               "    2      5514.3       43.71     1101.65      220.55      116.16"}}),
         ""},
        {"inknot a",
         [] {
             // With element 109 at 0 the file consists of the letter "a" alone, without a node
             // list.
             portm().gv[97] = 1;
             portm().gv[109] = 0;
         },
         1, kCombination1, "a\n"},
        {"inknot b", [] { joint_rows({{2, 0, 2}, {3, 1, 4}}); }, 1, kCombination1,
         "b\n   2   3   4" + std::string(500 - 12, ' ') + "\n"},
        {"inknot b with 125 nodes",
         [] {
             // Nodes named by several rows are not merged; the list repeats 1 to 4 for each of the
             // 31 rows.
             std::vector<std::array<std::int16_t, 3>> rows(31, {1, 1, 4});
             rows.push_back({1, 0, 1});
             joint_rows(rows);
         },
         1, kCombination1, "b\n" + joints + "\n"},
        // x loads: the global one exchanged on a member drawn upwards (z falls), the
        // local one not; a kind of no meaning gives zeros; an unknown section number
        // takes position 1.
        {"x loads and an unknown section",
         [] {
             // The x loads move from the first pair of value columns to the second. The third load
             // has the value 8.0, but its kind is not recognised, so its line is written with
             // zeros and still counts towards the 3 at the top of the block.
             PORTM2& l = portm2();
             portm().gv[40] = 3;
             portm1().st(2, 4) = 99;
             l.sl(1, 1) = 3, l.sl(3, 1) = 3;
             l.slart[1] = "GX ";
             l.sl(1, 2) = 3, l.sl(3, 2) = 3;
             l.slart[2] = "LX ";
             l.sl(1, 3) = 1, l.sl(2, 3) = 0, l.sl(3, 3) = 1;
             l.slwert(1, 3) = 8.0f;
             l.slart[3] = "QZ ";
             l.sllf[3] = 1;
         },
         1,
         with(kCombination1, {{"     2    -3     2     2", "     2    -3     2     1"},
                              {"    2\n    1    0     5.400     2.700     0.000     0.000\n       2\n"
                               "    1    1     1.350     4.050     0.000     0.000\n       2",
                               "    3\n"
                               "    1    0     0.000     0.000     5.400     2.700\n       3\n"
                               "    1    1     0.000     0.000     1.350     4.050\n       3\n"
                               "    1    0     0.000     0.000     0.000     0.000\n       1"}}),
         ""},
        // One line per node however the rows overlap.
        {"overlapping node rows",
         [] {
             // The third row generates nodes 2 and 3 again with other coordinates. The expected
             // text is unchanged, so the row that names a node first decides its position.
             PORTM1& t = portm1();
             portm().gv[34] = 3;
             t.kn(3, 1) = 2, t.kn(3, 2) = 1, t.kn(3, 3) = 3;
             t.kw(3, 1) = 9, t.kw(3, 2) = 9, t.kw(3, 4) = 9, t.kw(3, 5) = 9;
         },
         1, kCombination1, ""},
        // Nodal-load lines in increasing analysis number, the last one ending the block.
        {"node rows not ascending",
         [] {
             // Analysis numbers follow the order of the node rows, not the node numbers. After the
             // swap nodes 3 and 4 become 1 and 2, and nodes 1 and 2 become 3 and 4. Members,
             // coordinates and supports must all use the new numbers.
             PORTM1& t = portm1();
             for (int j = 1; j <= 3; ++j) std::swap(t.kn(1, j), t.kn(2, j));
             for (int j = 1; j <= 6; ++j) std::swap(t.kw(1, j), t.kw(2, j));
             PORTM2& l = portm2();
             // The added load on node 3 appears as 5.0 x 1.35 = 6.75 at analysis node 1. Node 2 is
             // now the highest, number 4, so its 13.5 stands in the closing line and no zero line
             // follows.
             portm().gv[42] = 2;
             l.kl(1, 2) = 3, l.kl(2, 2) = 0, l.kl(3, 2) = 3;
             l.klwert[2] = 5.0f;
             l.klrich[2] = "Z ";
             l.kllf[2] = 1;
         },
         1,
         with(kCombination1, {{"     1     1     2     1", "     1     3     4     1"},
                              {"     2    -3     2     2", "     2    -1     4     2"},
                              {"     3     3    -4     1", "     3     1    -2     1"},
                              {"     1       0.000       0.000", "     3       0.000       0.000"},
                              {"     2       0.000      -4.000", "     4       0.000      -4.000"},
                              {"     3       6.000      -4.000", "     1       6.000      -4.000"},
                              {"     4       6.000       0.000", "     2       6.000       0.000"},
                              {"    1   1  0.000   1  0.000   1  0.000", "    3   1  0.000   1  0.000   1  0.000"},
                              {"    4   1  0.027   1  0.054   0 -0.003", "    2   1  0.027   1  0.054   0 -0.003"},
                              {nodal, "    1    0.0000      6.7500      0.0000"},
                              {last, "    4   13.5000      0.0000      0.0000"}}),
         ""},
        {"the last node loaded, the highest number unused",
         [] {
             // Number 5 is allowed but no row generates it, so the block must end at 4, the
             // highest analysis number in use. The load now acts there and shares the closing
             // line.
             portm().gv[33] = 5;
             portm2().kl(1, 1) = 4, portm2().kl(3, 1) = 4;
         },
         1, with(kCombination1, {{nodal, ""}, {last, "    4   13.5000      0.0000      0.0000"}}), ""},
        // A support and a zero load on a node no member uses are left out.
        {"a support and a load on an unused node",
         [] {
             PORTM& g = portm();
             PORTM1& t = portm1();
             PORTM2& l = portm2();
             // Node 5 exists here, through the third node row, but no member reaches it. Its
             // support is dropped, and so is its load, because the mask admits only load case 1
             // and the load belongs to case 2.
             g.gv[33] = 5;
             g.gv[34] = 3;
             t.kn(3, 1) = 5, t.kn(3, 2) = 0, t.kn(3, 3) = 5;
             g.gv[37] = 3;
             t.la(3, 1) = 3, t.la(3, 2) = 5, t.la(3, 3) = 0, t.la(3, 4) = 5;
             g.gv[42] = 2;
             l.kl(1, 2) = 5, l.kl(2, 2) = 0, l.kl(3, 2) = 5;
             l.klwert[2] = 7.0f;
             l.klrich[2] = "X ";
             l.kllf[2] = 2;
             // The mask also removes the first member load, which is why the expected block
             // shrinks from two loads to one.
             l.komaske[1] = 1;  // load case 1 only
         },
         1,
         with(kCombination1, {{"    2\n    1    0     5.400     2.700     0.000     0.000\n       2", "    1"}}),
         ""},
    };
    for (const Golden& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(changed_portal_frame(c.change));
        // A file left by the previous case would make the existence check below meaningless.
        std::filesystem::remove(dir_ / "inknot");
        ASSERT_EQ(Fgdat(c.combination), 0);
        EXPECT_EQ(read_file(dir_ / "ARB1"), c.arb1);
        EXPECT_EQ(std::filesystem::exists(dir_ / "inknot"), !c.inknot.empty());
        if (!c.inknot.empty()) EXPECT_EQ(read_file(dir_ / "inknot"), c.inknot);
        // Fgdat must leave the modulus in the shared area as it was, whatever values it wrote for
        // the sections.
        EXPECT_EQ(portm().gr[1], 210000.0f);
        // The message is streamed only if the expectation fails, and then the list is not empty,
        // so front() is valid.
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        EXPECT_TRUE(exit_codes_.empty());
    }
}

// In each case Fgdat has to return 1, give exactly one message naming the culprit, request the
// stop exit code and leave no ARB1.
TEST_F(AnalysisFile, WhatTheFileCannotCarryStopsTheRun) {
    struct Case {
        const char* what;
        void (*change)();
        const char* text;
    };
    const Case cases[] = {
        {"a load on a node no member uses",
         [] {
             // The counterpart to the unused node in GoldenFiles: there the load was zero under
             // the combination and was left out, here it acts. Dropping it would quietly change
             // the result.
             PORTM& g = portm();
             g.gv[33] = 5;
             g.gv[34] = 3;
             portm1().kn(3, 1) = 5, portm1().kn(3, 3) = 5;
             portm2().kl(1, 1) = 5, portm2().kl(3, 1) = 5;
         },
         "Knoten 5"},
        {"a member load on a member that is not there",
         [] { portm2().sl(1, 2) = 9, portm2().sl(3, 2) = 9; }, "Stab 9"},
        {"a member end no node row generates",
         [] {
             // Member 3 now ends at node 5. The highest node number is raised to 5, but no row
             // generates that node.
             portm().gv[33] = 5;
             portm1().st(3, 3) = 5;
         },
         "Stab 3 endet am Knoten 5"},
        {"126 joint-check nodes", [] { joint_rows({{1, 0, 1}, {1, 1, 125}}); }, "126 Knoten"},
        {"a section of a material that is not there", [] { portm2().qmat[2] = 2; }, "Querschnitt 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(changed_portal_frame(c.change));
        // Clearing after the frame has gone through its record means that only messages and exit
        // codes from Fgdat are counted.
        messages_.clear();
        exit_codes_.clear();
        // The file of an earlier run would otherwise hide whether this one wrote anything.
        std::filesystem::remove(dir_ / "ARB1");
        EXPECT_EQ(Fgdat(1), 1);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find(c.text), std::string::npos) << messages_[0];
        EXPECT_EQ(exit_codes_, std::vector<int>{kStopExitCode});
        EXPECT_FALSE(std::filesystem::exists(dir_ / "ARB1"));
    }
}

TEST_F(AnalysisFile, ListsAndLookUps) {
    portal_frame();
    PORTM1& t = portm1();
    // Member row 1 now covers members 1-2 (nodes 1-2, 2-3), row 2 member 5 alone.
    t.st(1, 5) = 2;
    t.st(1, 6) = 1;
    t.st(2, 1) = 5;
    t.st(2, 5) = 7;
    // The lists follow the rows in order and are not sorted, which puts member 5 ahead of member
    // 3. A look-up returns the position counted from 1: member 5 is third. The result 0 means not
    // found, as for member 6 and node 0.
    Fglisten f;
    EXPECT_EQ(Knotenliste(f), 4);
    EXPECT_EQ(Stabliste(f), 4);
    EXPECT_EQ(f.staebe, (std::vector<int>{1, 2, 5, 3}));
    EXPECT_EQ(Stabnummer(f, 5), 3);
    EXPECT_EQ(Stabnummer(f, 6), 0);
    EXPECT_EQ(Knotennummer(f, 4), 4);
    EXPECT_EQ(Knotennummer(f, 0), 0);
}

TEST_F(AnalysisFile, FgkombAppliesTheRulesOfTheCombination) {
    PORTM& g = portm();
    PORTM2& l = portm2();
    g.gv[55] = 4;
    const char* types[] = {"G ", "Q ", "F ", "X "};
    for (int j = 1; j <= 4; ++j) {
        l.lfnr[j] = static_cast<std::int16_t>(j);
        l.lftyp[j] = types[j - 1];
        // The factors differ for each position, 2.5, 3.5 and so on for the first and 0.6, 0.7 and
        // so on for the second, so a result shows which position was read.
        l.lff1[j] = 1.5f + static_cast<float>(j);
        l.lff2[j] = 0.5f + static_cast<float>(j) / 10;
    }
    l.lfnr[5] = 1;  // beyond GV55: never taken
    struct Case {
        const char* code;
        int L;
        float f1, f2;
    };
    // G1 gives types G and Q their first factor, and Q its second one too; G2 leaves that second
    // factor at 1. GA keeps only the second factor of Q, 0.7 for position 2. Types F and X get 1
    // in the codes tried with them, and so does Q under the unknown code GX.
    const Case cases[] = {
        {"G1", 1, 2.5f, 1.0f}, {"G1", 2, 3.5f, 0.7f}, {"G1", 3, 1.0f, 1.0f}, {"G1", 4, 1.0f, 1.0f},
        {"G2", 1, 2.5f, 1.0f}, {"G2", 2, 3.5f, 1.0f}, {"G2", 3, 1.0f, 1.0f},
        {"GA", 1, 1.0f, 1.0f}, {"GA", 2, 1.0f, 0.7f}, {"GA", 3, 1.0f, 1.0f},
        {"GX", 2, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        l.kocode[7] = c.code;
        l.komaske[7] = 0xF;
        // Values that no rule produces, so an output Fgkomb fails to set is noticed.
        float f1 = -1, f2 = -1;
        int aktiv = -1;
        Fgkomb(7, c.L, f1, f2, aktiv);
        EXPECT_EQ(aktiv, 1) << c.code << c.L;
        EXPECT_FLOAT_EQ(f1, c.f1) << c.code << c.L;
        EXPECT_FLOAT_EQ(f2, c.f2) << c.code << c.L;
    }
    // A load case absent from the table, or not in the mask, does not act.
    float f1, f2;
    int aktiv;
    Fgkomb(7, 9, f1, f2, aktiv);
    EXPECT_EQ(aktiv, 0);
    // Bits count from 0 and positions from 1, so clearing bit 1 takes out load case 2. An inactive
    // case has a first factor of 0.
    l.komaske[7] = Bitput(0xF, 0, 1);
    Fgkomb(7, 2, f1, f2, aktiv);
    EXPECT_EQ(aktiv, 0);
    EXPECT_EQ(f1, 0.0f);
    // Two cases with one number: the later position decides factors and mask bit.
    l.lfnr[3] = 2;
    l.kocode[7] = "G1";
    // Number 2 now stands at positions 2 and 3, and only the bit of position 3 is set. The case
    // acts with the factor 1.0 of type F and not with the 3.5 of position 2.
    l.komaske[7] = 0b0100;
    Fgkomb(7, 2, f1, f2, aktiv);
    EXPECT_EQ(aktiv, 1);
    EXPECT_FLOAT_EQ(f1, 1.0f);  // position 3 is of type F
    // Now only position 2 has its bit set. The case stays inactive, because the mask is also
    // judged by the later position.
    l.komaske[7] = 0b0010;
    Fgkomb(7, 2, f1, f2, aktiv);
    EXPECT_EQ(aktiv, 0);
}

// Bittst returns the bit, Bitnul returns 1 where it is clear, and Bitput takes the value, the flag
// and the bit number in that order. Numbers above 31 wrap: 34 means bit 2, and 35 means bit 3, so
// clearing it in 0xF leaves 7. Bit 31 is the sign bit and has to work as well.
TEST(Bits, TestClearAndPut) {
    EXPECT_EQ(Bittst(0b100, 2), 1);
    EXPECT_EQ(Bittst(0b100, 1), 0);
    EXPECT_EQ(Bittst(0b100, 34), 1);  // the low five bits of the number
    EXPECT_EQ(Bittst(std::int32_t(0x80000000u), 31), 1);
    EXPECT_EQ(Bitnul(0b100, 2), 0);
    EXPECT_EQ(Bitnul(0b100, 0), 1);
    EXPECT_EQ(Bitput(0, 1, 3), 8);
    EXPECT_EQ(Bitput(0xF, 0, 35), 7);
    EXPECT_EQ(Bitput(0xF, 2, 0), 0xE);  // any flag but 1 clears
    EXPECT_EQ(Bitput(0, 1, 31), std::int32_t(0x80000000u));
}

}  // namespace
}  // namespace orv::frame::testing
