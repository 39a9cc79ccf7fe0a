/*
 * Runs the solver on a small analysis file and checks what its readers accept, where each block
 * ends and how a bad line stops the run. The valid text is kept once as kDatei; mit exchanges
 * single lines, the result is written as ARB1 and laufen processes it. The fixture's stop hook
 * collects the stop messages in stops_, so a test with several runs that expects exact messages
 * has to clear it before each. One test calls Dateil directly to look at the values it stores.
 */
#include "frame/calc/solver_fixture.h"

#include <gtest/gtest.h>

namespace orv::frame::testing {
namespace {

class Readers : public FrameTest {
protected:
    // The hook holds a pointer to this fixture, so it must not be called after the fixture is
    // gone. The text arrives as a view and is copied, because the view need not outlive the call.
    void SetUp() override {
        FrameTest::SetUp();
        set_stop_hook([this](std::string_view t) { stops_.emplace_back(t); });
    }
    std::vector<std::string> stops_;
};

// The cantilever's analysis file with a span load, as Fgdat writes it.
const std::string kDatei =
    "    2    1    1    1    1    1\n"
    "   21000.000\n"
    "       1.100\n"
    "    1     10000.0      100.00  1100000.00  1100000.00   110000.00\n"
    "    24.00000     0.00000     0.00000     0.00000     0.00000\n"
    "     1     1     2     1\n"
    "     1       0.000       0.000\n"
    "     2       4.000       0.000\n"
    "KOMBINATION NR.   1\n"
    "    1   1  0.000   1  0.000   1  0.000\n"
    "    2    0.0000     10.0000      0.0000\n"
    "    1\n"
    "    1    0     1.000     2.000     0.000     0.000\n"
    "       1\n"
    "    1.0000      1.0000      0.1000      0.0100     50.0000\n";

// Replaces the first place where the text ends a line; an empty replacement removes the line with
// its newline. The search is not tied to the start of a line, so `von` needs its leading blanks: "
// 1" with seven of them fits only the member list of the span load.
std::string mit(std::string text, const std::string& von, const std::string& nach) {
    const auto at = text.find(von + "\n");
    EXPECT_NE(at, std::string::npos) << von;
    if (at != std::string::npos) text.replace(at, von.size() + 1, nach.empty() ? "" : nach + "\n");
    return text;
}

TEST_F(Readers, NumbersOutsideTheAreasAreInputErrors) {
    struct Fall {
        const char* von;
        const char* nach;
        const char* meldung;
    };
    // The valid head announces two nodes and one member, support and section, so a section or
    // member numbered 2 or a node numbered 3 is out of range. The message tells which block
    // refused: the general one up to the node coordinates, then inlast 2 for supports, 3 for nodal
    // loads and 4 for span loads and the run line.
    const Fall faelle[] = {
        {"    1     10000.0      100.00  1100000.00  1100000.00   110000.00",
         "    2     10000.0      100.00  1100000.00  1100000.00   110000.00", " Eingabefehler "},
        {"    1     10000.0      100.00  1100000.00  1100000.00   110000.00",
         "    1     10000.0      100.00  1100000.00        0.00   110000.00", " Eingabefehler "},
        {"     1     1     2     1", "     2     1     2     1", " Eingabefehler "},
        {"     1     1     2     1", "     1     1     3     1", " Eingabefehler "},
        {"     1     1     2     1", "     1     0     2     1", " Eingabefehler "},
        {"     1     1     2     1", "     1     1     2     2", " Eingabefehler "},
        {"     2       4.000       0.000", "     3       4.000       0.000", " Eingabefehler "},
        {"     2       4.000       0.000", "     2       4.000", " Eingabefehler "},
        {"    1   1  0.000   1  0.000   1  0.000", "    3   1  0.000   1  0.000   1  0.000", "ERROR: inlast 2"},
        {"    1   1  0.000   1  0.000   1  0.000", "    0   1  0.000   1  0.000   1  0.000", "ERROR: inlast 2"},
        {"    1   1  0.000   1  0.000   1  0.000", "    1   1  x", "ERROR: inlast 2"},
        {"    2    0.0000     10.0000      0.0000", "    0    0.0000     10.0000      0.0000", "ERROR: inlast 3"},
        {"    2    0.0000     10.0000      0.0000", "    2    0.0000     zehn", "ERROR: inlast 3"},
        {"       1", "       2", "ERROR: inlast 4"},
        {"       1", "       0", "ERROR: inlast 4"},
        {"    1    0     1.000     2.000     0.000     0.000", "    1    2     1.000     2.000     0.000     0.000",
         "ERROR: inlast 4"},
        {"    1.0000      1.0000      0.1000      0.0100     50.0000", "    1.0000      1.0000", "ERROR: inlast 4"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.von) + " -> " + f.nach);
        stops_.clear();
        write_file(fs::current_path() / "ARB1", mit(kDatei, f.von, f.nach));
        const Lauf l = laufen(1);
        // Comparing the whole list also proves that the run stopped once and did not go on to a
        // second message.
        EXPECT_EQ(stops_, std::vector<std::string>{f.meldung});
        EXPECT_TRUE(l.tag("AL").empty());
    }
}

TEST_F(Readers, NoSupportsStopTheRun) {
    // The support count becomes 0 and the support line is removed as well. If it stayed, it would
    // be read as part of the next block and a different error could come first.
    write_file(fs::current_path() / "ARB1", mit(mit(kDatei, "    2    1    1    1    1    1", "    2    1    0    1    1    1"),
                                                "    1   1  0.000   1  0.000   1  0.000", ""));
    laufen(1);
    EXPECT_EQ(stops_, std::vector<std::string>{"ERROR: inlast 1"});
}

TEST_F(Readers, CountsThatCannotBeReadStopTheRun) {
    // One head is too short, one has 0 in the fourth place and one has no nodes. A support count
    // of 0 is not among them, because it passes the head and stops later with inlast 1.
    for (const char* kopf : {"    2    1    1", "    2    1    1    0    1    1", "    0    1    1    1    1    1"}) {
        SCOPED_TRACE(kopf);
        stops_.clear();
        write_file(fs::current_path() / "ARB1", mit(kDatei, "    2    1    1    1    1    1", kopf));
        laufen(1);
        EXPECT_EQ(stops_, std::vector<std::string>{"ERROR: Eingabefehler in Globalgroessen"});
    }
}

TEST_F(Readers, TheNodalLoadBlockEndsAtTheHighestNode) {
    // The line numbered N is stored and ends the block; one numbered above N ends it
    // and stores nothing.
    for (const char* zeilen : {"    2    0.0000     10.0000      0.0000",
                               "    1    0.0000      0.0000      0.0000\n    2    0.0000     10.0000      0.0000"}) {
        SCOPED_TRACE(zeilen);
        write_file(fs::current_path() / "ARB1", mit(kDatei, "    2    0.0000     10.0000      0.0000", zeilen));
        const Lauf l = laufen();
        ASSERT_EQ(l.tag("AL").size(), 1u);
        // The reaction balances the nodal load of 10 and the span load, which rises from 1 to 2
        // over 4 m: 1.5 x 4 = 6, together 16.
        EXPECT_NEAR(l.letzter("RE")[0].r(14), -10.0 - 1.5 * 4, 1e-9);
    }
    // Node 3 is above the highest number 2. Had its load been stored somewhere, the reaction would
    // be 66 instead of 16.
    std::string d = mit(kDatei, "    2    0.0000     10.0000      0.0000",
                        "    1    0.0000     10.0000      0.0000\n    3    0.0000     50.0000      0.0000");
    write_file(fs::current_path() / "ARB1", d);
    const Lauf l = laufen();
    EXPECT_TRUE(stops_.empty());
    EXPECT_NEAR(l.letzter("RE")[0].r(14), -10.0 - 1.5 * 4, 1e-9);  // the load at the support, not 50
}

TEST_F(Readers, SectionValuesAreUndoneByTheResistanceFactor) {
    write_file(fs::current_path() / "ARB1", kDatei);
    io::open(kNilArb1, "ARB1", {io::Status::Old});
    Nil z;
    // The counts are read here because Dateil continues with the line after them, and anlegen
    // needs them to size the arrays. The order read, anlegen, Dateil therefore has to stay.
    ASSERT_TRUE(io::read_list(kNilArb1, {z.N, z.M, z.S, z.P, z.T, z.L}).ok());
    z.gelenkflag = 0;
    z.anlegen(10);
    ASSERT_EQ(Dateil(z), 0);
    io::close(kNilArb1);
    // The file's third line is the factor 1.1. The first two values are multiplied by 21000 / 1.1,
    // the first also by 1e-4, which gives about 19090.9 and 1909090.9. The others are only divided
    // by 1.1, so 1100000 becomes 1.0e6.
    EXPECT_NEAR(z.qw(1, 1), 10000.0 * 21000.0 / 1.1 * 1e-4, 1e-6);
    EXPECT_NEAR(z.qw(1, 2), 100.0 * 21000.0 / 1.1, 1e-6);
    EXPECT_NEAR(z.qw(1, 3), 1.0e6, 1e-6);
    EXPECT_NEAR(z.qw(1, 5), 1.0e5, 1e-6);
    EXPECT_EQ(z.grad(1), 1);
    EXPECT_EQ(z.grad(2), 1);
    // The length is not in the file; it follows from the node coordinates (0, 0) and (4, 0).
    EXPECT_NEAR(z.sl(1), 4.0, 1e-12);
}

}  // namespace
}  // namespace orv::frame::testing
