/*
 * Runs the frame analysis on small frames and checks the records it leaves behind: error records,
 * the index of combinations, the hand-over files for the joint check, and complete files against
 * golden copies. A test describes a frame, has Fgdat turn it into the analysis file ARB1 or writes
 * that file by hand, then starts the run and reads the results back as tagged records. The order
 * matters because the run works from ARB1 on disk, so edits to it belong between Fgdat and the
 * run. In the tests with several combinations, ARB8 stays open across the Nilthp calls and is
 * closed before it is read.
 */
#include "frame/calc/solver_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace orv::frame::testing {
namespace {

class Records : public FrameTest {};

// Codes of the error records of a run, in order.
std::vector<int> fehlercodes(const Lauf& l) {
    // An error record holds its code as an integer at byte 2, directly behind the two-letter tag;
    // further integers follow at 6 and 10, reals at 14 and 22.
    std::vector<int> v;
    for (const Satz& s : l.tag("ER")) v.push_back(s.i(2));
    return v;
}

// Replaces the first match only. A missing pattern fails the test and returns the text unchanged,
// so a changed file layout cannot quietly turn the case into a run on the unedited file.
std::string ersetze(std::string text, const std::string& von, const std::string& nach) {
    const auto at = text.find(von);
    EXPECT_NE(at, std::string::npos) << von;
    if (at != std::string::npos) text.replace(at, von.size(), nach);
    return text;
}

TEST_F(Records, EachErrorRecordOnce) {
    struct Fall {
        const char* name;
        std::function<Rahmen()> rahmen;
        std::vector<int> codes;
        std::function<void(const Lauf&, const Satz&)> pruefe;  // the run, its first error record
        const char* aendern = nullptr;            // a line of the analysis file replaced
        const char* durch = nullptr;
    };
    const Fall faelle[] = {
        {"a beam hinged at both ends on two pins: no rotation stiffness at node 1",
         [] {
             // The expected 3 in the record is the third unknown of node 1, its rotation: the
             // hinge at the member end leaves nothing to resist it.
             Rahmen r = kragarm("Z ", 10.0f);
             r.staebe[0].gelenk = 3;
             r.lager = {{2, 1}, {3, 2}};
             return r;
         },
         {3},
         [](const Lauf&, const Satz& s) { EXPECT_EQ(s.i(6), 3); }},
        {"an elastic cantilever past 51 times its start factor",
         [] {
             // Growth is measured against the start factor: after 16 steps the factor is 0.1 + 16
             // * 0.3 = 4.9 and the growth (4.9 - 0.1) / 0.1 = 48. The next factor, 5.2, would give
             // 51 and pass the limit of 50 that the record carries.
             Rahmen r = kragarm("Z ", 10.0f);
             r.start = 0.1f;
             r.schritt = 0.3f;
             r.ende = 10.0f;
             return r;
         },
         {4},
         [](const Lauf& l, const Satz& s) {
             EXPECT_NEAR(l.letztes_al(), 4.9, 1e-6);  // growth 48; 5.2 would be 51
             EXPECT_EQ(s.i(6), 2);
             EXPECT_EQ(s.i(10), 2);
             EXPECT_EQ(s.r(14), 50.0);
         }},
        {"a second-order run that cannot converge", [] {
             // This case also edits the analysis file: -1.0000 in place of 0.0100 is a bound that
             // no deviation can meet, so the iteration runs up to the 50 in the record. Both
             // strings are ten characters wide, which keeps the columns in place.
             Rahmen r = kragarm("Z ", 10.0f);
             r.lasten.push_back({2, "X ", -50.0f});
             r.art = 2;
             return r;
         },
         {5}, [](const Lauf&, const Satz& s) { EXPECT_EQ(s.i(6), 50); }, "    0.0100", "   -1.0000"},
        {"a member of zero length",
         [] {
             // Moves node 2 onto node 1, so member 1, which the record names, has no length.
             Rahmen r = kragarm("Z ", 10.0f);
             r.knoten[1].x = 0;
             return r;
         },
         {6}, [](const Lauf&, const Satz& s) { EXPECT_EQ(s.i(6), 1); }},
        {"a tie at 1.5 Npl, hinged at both ends, so that no end is evaluated for yield",
         [] {
             Rahmen r = kragarm("X ", 150.0f);
             r.staebe[0].gelenk = 3;
             r.lager = {{1, 1}, {5, 2}};
             r.q.npl = 100.0f;
             return r;
         },
         {201, 201, 2},
         [](const Lauf&, const Satz& s) {
             // Member and end come first, then the axial force and the limit it passed. The sign
             // of the force is left open, hence the absolute value.
             EXPECT_EQ(s.i(6), 1);
             EXPECT_EQ(s.i(10), 1);
             EXPECT_NEAR(std::fabs(s.r(14)), 150.0, 1e-6);
             EXPECT_NEAR(s.r(22), 100.0, 1e-9);
         }},
        {"a shear force at Vpl",
         [] {
             Rahmen r = kragarm("Z ", 10.0f);
             r.q.vpl = 10.0f;
             return r;
         },
         {202, 202, 2},
         [](const Lauf&, const Satz& s) {
             EXPECT_NEAR(std::fabs(s.r(14)), 10.0, 1e-6);
             // The limit in the record is 0.9 Vpl = 9, so a shear force of 10 is already beyond
             // it.
             EXPECT_NEAR(s.r(22), 9.0, 1e-9);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        setze(f.rahmen());
        ASSERT_EQ(Fgdat(1), 0);
        if (f.aendern != nullptr) {
            const fs::path p = fs::current_path() / "ARB1";
            write_file(p, ersetze(read_file(p), f.aendern, f.durch));
        }
        const Lauf l = laufen();
        EXPECT_EQ(fehlercodes(l), f.codes);
        // The guard keeps front() off an empty list when the expected error record did not appear;
        // the comparison of the codes has then already failed.
        if (!l.tag("ER").empty()) f.pruefe(l, l.tag("ER").front());
        ASSERT_FALSE(l.alle.empty());
        EXPECT_EQ(l.alle.front().tag(), "AN");
        EXPECT_EQ(l.alle.back().tag(), "EN");
        // The index holds the combination's start and end.
        const auto datei = saetze(read_file(fs::current_path() / "ARB8"));
        // Record numbers count from 1. Index record 3 is followed directly by the start record 4,
        // and the end record is the last in the file, so its number equals the record count.
        EXPECT_EQ(datei[2].i(0), 4);
        EXPECT_EQ(datei[2].i(4), static_cast<int>(datei.size()));
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Records, NoCompletedStepLeavesZeroInTheHandOverRecord) {
    Rahmen r = kragarm("Z ", 10.0f);
    r.staebe[0].gelenk = 3;
    r.lager = {{2, 1}, {3, 2}};
    const Lauf l = rechne(r);
    EXPECT_EQ(l.fehler(), 3);
    const std::string rr = read_file(fs::current_path() / "AAPLOTR.TMP");
    ASSERT_GE(rr.size(), 4u);
    std::int32_t v;
    // The hand-over record begins with the number of completed steps as a 4-byte integer. With
    // none completed, the step file stays empty.
    std::memcpy(&v, rr.data(), 4);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(read_file(fs::current_path() / "AAPLOTV.TMP").size(), 0u);
}

// A hand-made analysis file of n nodes on a line, one member from node 1 to node n.
std::string langer_stab(int n) {
    // The single member joins the first and last node, so the band of the stiffness matrix grows
    // with n while the other counts stay at 1. The nodes between have no member and thus no
    // stiffness.
    std::string t;
    char z[200];
    std::snprintf(z, sizeof z, "%5d%5d%5d%5d%5d%5d\n   21000.000\n       1.100\n", n, 1, 1, 1, 1, 1);
    t += z;
    t += "    1     10000.0      100.00  1100000.00  1100000.00   110000.00\n"
         "    24.00000     0.00000     0.00000     0.00000     0.00000\n";
    std::snprintf(z, sizeof z, "%6d%6d%6d%6d\n", 1, 1, n, 1);
    t += z;
    for (int k = 1; k <= n; ++k) {
        std::snprintf(z, sizeof z, "%6d%12.3f%12.3f\n", k, static_cast<double>(k), 0.0);
        t += z;
    }
    t += "KOMBINATION NR.   1\n    1   1  0.000   1  0.000   1  0.000\n";
    std::snprintf(z, sizeof z, "%5d    0.0000      1.0000      0.0000  \n", n);
    t += z;
    t += "    0\n    1.0000      1.0000      0.1000      0.0100     50.0000\n";
    return t;
}

TEST_F(Records, WorkSpaceLimitsStopTheRun) {
    struct Fall {
        const char* name;
        std::string datei;
    };
    // Each case is meant to trip one limit. 200 nodes and 200 members need 5 + 5000 + 13600 + 8 =
    // 18613 reals, whereas 201 members with 2 nodes need only 13731, so there the count itself
    // stops the run. A header line is enough for the first four; the band depends on the member's
    // nodes and needs a whole file.
    const Fall faelle[] = {
        {"fixed reals: 5P + 25N + 68M + 8 = 18613", "  200  200    1    1    1    1\n"},
        {"integers: 10M + 4N + S + 1 = 12016", "    1    1 12000    1    1    1\n"},
        {"201 nodes", "  201    1    1    1    1    1\n"},
        {"201 members", "    2  201    1    1    1    1\n"},
        {"the band of a member from node 1 to node 150", langer_stab(150)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        messages_.clear();
        exit_codes_.clear();
        set_stop_hook({});
        write_file(fs::current_path() / "ARB1", f.datei);
        const Lauf l = laufen(1);
        // Unlike the errors found during the analysis, this stop leaves no EN record: the error
        // record is the last one.
        ASSERT_EQ(l.alle.size(), 2u);
        EXPECT_EQ(l.alle[0].tag(), "AN");
        EXPECT_EQ(l.alle[1].tag(), "ER");
        EXPECT_EQ(l.alle[1].i(2), 1);
        EXPECT_EQ(messages_, std::vector<std::string>{"****INTEGER- ODER REAL-SPEICHERPLATZ ZU KLEIN****"});
        EXPECT_EQ(exit_codes_.size(), 1u);
    }
}

TEST_F(Records, ALongFrameWithinTheLimitsIsAnalysed) {
    write_file(fs::current_path() / "ARB1", langer_stab(40));
    const Lauf l = laufen();
    EXPECT_EQ(l.tag("ER").size(), 1u);  // the unconnected nodes: a zero pivot, no work-space error
    EXPECT_EQ(l.fehler(), 3);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Records, IndexRecordsForTenAndElevenCombinations) {
    for (int anzahl : {10, 11}) {
        SCOPED_TRACE(anzahl);
        setze(kragarm("Z ", 10.0f));
        ASSERT_EQ(Fgdat(1), 0);
        arb8_oeffnen(anzahl);
        // Starts far below any utilisation, so the first combination sets the governing value and
        // its place.
        double mw = -1.0e10;
        int mk = 0, ms = 0, mn = 0;
        for (int c = 1; c <= anzahl; ++c) ASSERT_EQ(Nilthp(c, mw, mk, ms, mn), 0);
        ASSERT_TRUE(io::close(55).ok());
        // The governing value of the cantilever: m - 1 with m = P L / Mpl at the
        // fixed end; equal values keep the first combination.
        EXPECT_NEAR(mw, 40.0 / 1.0e5 - 1, 1e-9);
        EXPECT_EQ(mk, 1);
        EXPECT_EQ(ms, 1);
        EXPECT_EQ(mn, 1);
        const auto s = saetze(read_file(fs::current_path() / "ARB8"));
        std::vector<int> anfang, ende;
        for (std::size_t k = 0; k < s.size(); ++k) {
            // The loop index counts from 0, the index records from 1, hence k + 1.
            if (s[k].b.compare(0, 27, "ANFANG DER KOMBINATION NR. ") == 0) anfang.push_back(static_cast<int>(k + 1));
            if (s[k].b.compare(0, 25, "ENDE DER KOMBINATION NR. ") == 0) ende.push_back(static_cast<int>(k + 1));
        }
        ASSERT_EQ(static_cast<int>(anfang.size()), anzahl);
        ASSERT_EQ(static_cast<int>(ende.size()), anzahl);
        EXPECT_EQ(anfang[0], 5);  // behind the two index records
        for (int c = 1; c <= 10; ++c) {
            // Each combination takes two 4-byte integers, start and end, so ten fill an 80-byte
            // record: combination 10 lies at bytes 72 and 76, and the eleventh opens the next
            // record.
            EXPECT_EQ(s[2].i(static_cast<std::size_t>(8 * (c - 1))), anfang[static_cast<std::size_t>(c - 1)]);
            EXPECT_EQ(s[2].i(static_cast<std::size_t>(8 * (c - 1) + 4)), ende[static_cast<std::size_t>(c - 1)]);
        }
        if (anzahl == 10) {
            EXPECT_EQ(s[3].b, std::string(80, '\0'));
        } else {
            EXPECT_EQ(s[3].i(0), anfang[10]);
            EXPECT_EQ(s[3].i(4), ende[10]);
            for (std::size_t at = 8; at < 80; at += 4) EXPECT_EQ(s[3].i(at), 0);
        }
    }
}

TEST_F(Records, AStrictlyLargerGoverningValueReplacesTheCallers) {
    arb8_oeffnen(2);
    double mw = -1.0e10;
    int mk = 0, ms = 0, mn = 0;
    // The governing value is carried from call to call while ARB1 is rewritten for each load.
    // Doubling the load raises the moment from 40 to 80, so the second combination takes over.
    for (int c = 1; c <= 2; ++c) {
        setze(kragarm("Z ", c == 1 ? 10.0f : 20.0f));
        ASSERT_EQ(Fgdat(1), 0);
        ASSERT_EQ(Nilthp(c, mw, mk, ms, mn), 0);
    }
    io::close(55);
    EXPECT_NEAR(mw, 80.0 / 1.0e5 - 1, 1e-9);
    EXPECT_EQ(mk, 2);
}

// Hex lines of 32 bytes: the golden form of a binary file.
std::string hex(const std::string& bytes) {
    std::string t;
    char z[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast, a byte above 7f could be sign-extended and print as eight digits,
        // which the four-character buffer would cut short.
        std::snprintf(z, sizeof z, "%02x", static_cast<unsigned char>(bytes[i]));
        t += z;
        // Breaks after 32 bytes and after the last byte; the single condition avoids an empty line
        // when the size is a multiple of 32.
        if (i % 32 == 31 || i + 1 == bytes.size()) t += '\n';
    }
    return t;
}

TEST_F(Records, GoldenFilesOfAFrameThatClosesItsHinges) {
    // Fixed ends, a middle support lifted by 1.5 cm: the lift yields both ends and the
    // middle at once; the span loads then turn the ends back and their hinges close.
    Rahmen r;
    r.knoten = {{1, 0, 0}, {2, 3, 0}, {3, 6, 0}};
    r.staebe = {{1, 1, 2}, {2, 2, 3}};
    r.lager = {{1, 1}, {3, 2}, {1, 3}};
    r.q.mpl = 100.0f;
    // The factors 0.5, 1.0 and 1.5 make three steps, which the AL records, the step count and the
    // size of AAPLOTV.TMP must all show.
    r.start = 0.5f;
    r.ende = 1.5f;
    r.schritt = 0.5f;
    r.senkungen = {{2, 0, -0.015f, 0}};
    r.stablasten = {{1, "GZ ", 10, 10}, {2, "GZ ", 20, 40}};
    const Lauf l = rechne(r);
    std::set<std::string> tags;
    for (const Satz& s : l.alle) tags.insert(s.tag());
    for (const char* t : {"AN", "FU", "PL", "P1", "P2", "P3", "P4", "AL", "KN", "RE", "S2", "S3", "EN"})
        EXPECT_TRUE(tags.count(t)) << t;
    EXPECT_EQ(l.tag("AL").size(), 3u);
    EXPECT_TRUE(l.tag("ER").empty());

    const std::string rr = read_file(fs::current_path() / "AAPLOTR.TMP");
    // One record takes 36 bytes per member plus 4, here 76 for two members.
    ASSERT_EQ(rr.size(), 36u * 2 + 4);
    EXPECT_EQ(rr[0], 3);  // completed steps
    EXPECT_EQ(read_file(fs::current_path() / "AAPLOTV.TMP").size(), 3 * (36u * 2 + 4));
    EXPECT_FALSE(fs::exists(fs::current_path() / "AAPLOTF.TMP"));

    const fs::path gold = fs::path(ORV_SOURCE_DIR) / "tests/frame/calc/golden";
    for (const char* name : {"ARB8", "AAPLOTS.TMP", "AAPLOTR.TMP", "AAPLOTV.TMP"}) {
        SCOPED_TRACE(name);
        const std::string ist = read_file(fs::current_path() / name);
        const std::string text = std::string(name) == "AAPLOTS.TMP" ? ist : hex(ist);
        const fs::path g = gold / (std::string(name) + ".golden");
        // With the variable set, the golden file is rewritten first and the comparison below then
        // passes by construction, so new golden files need to be read through by hand.
        if (std::getenv("ORV_UPDATE_GOLDEN") != nullptr) write_file(g, text);
        EXPECT_EQ(text, read_file(g));
    }
}

}  // namespace
}  // namespace orv::frame::testing
