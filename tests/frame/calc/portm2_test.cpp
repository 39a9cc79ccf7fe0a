// The calculation run between the start-up and the chain: the copy of the frame input,
// the frame of the result files, the combination loop with its progress lines and the
// run's early ends.
#include "frame/calc/niknot.h"
#include "frame/calc/portm2.h"

#include "frame/calc/nilthp.h"
#include "frame/calc/solver_fixture.h"
#include "masklib/services/areas.h"
#include "platform/io/pathtable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <utility>

namespace orv::frame::testing {
namespace {

// Runs the calculation on the frame that position() puts into PLAN/dat0012.001 and rechnen() then
// reads. Path table, data file name and hooks are shared by the whole program, so SetUp sets them
// and TearDown puts them back; tests that install hooks of their own rely on this TearDown too.
class Run : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        fs::create_directory(dir_ / "PLAN");
        io::path_table() = io::PathTable{};
        // The second argument is the length of the path text: 8 characters for the folder with the
        // data file, 3 for the root.
        io::Setpfd(2, 8, "C:\\PLAN\\");
        io::Setpfd(4, 3, "C:\\");
        mask::compos().datafile = "dat0012.001   ";
        // Both hooks append to one list, so the order of the lines is kept across the two of them.
        set_berwin([this](const std::string& a, const std::string& b) { lines_.emplace_back(a, b); });
        set_berwi0([this](const std::string& a, const std::string& b) { lines_.emplace_back(a, b); });
    }
    void TearDown() override {
        // The hooks hold this fixture's address, so they are emptied before it is destroyed.
        set_berwin({});
        set_berwi0({});
        set_niknot({});
        set_arbeitsspeicher({});
        io::path_table() = io::PathTable{};
        mask::compos().datafile = mask::Chars<14>();
        FrameTest::TearDown();
    }
    // The cantilever with n equal combinations as the position's data file.
    void position(int n, int gv97 = 0) {
        // The frame is built in the shared areas, written to the data file and then cleared from
        // the areas, so the run can only get it by reading the file. Equal code and mask give
        // equal results for every combination. gv97 = 1 turns the joint check on.
        setze(kragarm("Z ", 10.0f));
        portm().gv[56] = n;
        portm().gv[97] = gv97;
        for (int c = 1; c <= n; ++c) {
            portm2().kocode[c] = "G1";
            portm2().komaske[c] = 1;
        }
        save_frame("PLAN/dat0012.001");
        reset_portm();
    }
    int rechnen() {
        Massgebend m;
        const int r = Portm2_rechnen(m);
        // Closes the units after a failed run as well, so that the tests read complete files and
        // can delete them before the next case.
        io::close_all();
        return r;
    }
    bool exists(const char* name) const { return fs::exists(dir_ / name); }

    std::vector<std::pair<std::string, std::string>> lines_;
};

std::vector<Satz> records(const fs::path& p) { return saetze(read_file(p)); }

TEST_F(Run, FileFrameOverCombinationCounts) {
    struct Fall {
        int n, reserved;
    };
    // Index records are reserved as n / 10 + 1 but written as (n + 9) / 10. The counts sit around
    // the step: 9 reserves and writes 1, 10 reserves 2 and writes 1, 11 reserves and writes 2, and
    // 0 reserves 1 and writes none.
    for (const Fall f : {Fall{0, 1}, Fall{9, 1}, Fall{10, 2}, Fall{11, 2}}) {
        SCOPED_TRACE(f.n);
        position(f.n);
        ASSERT_EQ(rechnen(), 0);
        EXPECT_TRUE(exit_codes_.empty());
        const auto a8 = records(dir_ / "ARB8");
        ASSERT_GE(a8.size(), 2u);
        EXPECT_EQ(a8[0].b.substr(0, 25), "ANZAHL DER KOMBINATIONEN ");
        EXPECT_EQ(a8[0].i(25), f.n);
        EXPECT_EQ(a8[0].b.substr(29), std::string(51, '\0'));
        EXPECT_EQ(a8[1].b.substr(0, 29), "MASSGEBENDE KOMBINATION NR.: ");
        // Equal governing values: the first combination stays.
        EXPECT_EQ(a8[1].i(29), f.n == 0 ? 0 : 1);
        if (f.n == 0) {
            // Without a combination the start value and zero numbers remain; otherwise the value
            // is 40 / 100000 - 1 = -0.9996.
            EXPECT_EQ(a8[1].r(33), -1.0e10);
            EXPECT_EQ(a8[1].i(41), 0);
            EXPECT_EQ(a8[1].i(45), 0);
        } else {
            EXPECT_NEAR(a8[1].r(33), 40.0 / 1.0e5 - 1, 1e-9);
            EXPECT_EQ(a8[1].i(41), 1);
            EXPECT_EQ(a8[1].i(45), 1);
        }
        // Index records: each combination's start and end where the reader looks.
        for (int c = 1; c <= f.n; ++c) {
            // Record and word numbers count from 1, hence the - 1 in each index. Combination 10
            // has its start in word 19, bytes 72 to 75, and its end in word 20, which closes the
            // 80-byte record.
            const Indexstelle s = Indexstelle_von(3, c);
            const Satz& ix = a8[static_cast<std::size_t>(s.satz - 1)];
            const int anfang = ix.i(static_cast<std::size_t>(4 * (s.anfang - 1)));
            const int ende = ix.i(static_cast<std::size_t>(4 * (s.ende - 1)));
            ASSERT_GE(anfang, 3 + f.reserved);
            EXPECT_EQ(a8[static_cast<std::size_t>(anfang - 1)].b.substr(0, 27), "ANFANG DER KOMBINATION NR. ");
            EXPECT_EQ(a8[static_cast<std::size_t>(anfang - 1)].i(27), c);
            EXPECT_EQ(a8[static_cast<std::size_t>(ende - 1)].b.substr(0, 25), "ENDE DER KOMBINATION NR. ");
            EXPECT_EQ(a8[static_cast<std::size_t>(ende - 1)].i(25), c);
        }
        const int written = (f.n + 9) / 10;
        if (f.n > 0) {
            EXPECT_EQ(a8[static_cast<std::size_t>(2 + f.reserved)].i(27), 1);
        }
        // An unwritten index record is zeros, or past the end of the file.
        for (int k = written + 1; k <= f.reserved; ++k) {
            // For n = 10 the second index record is record 4, a gap ahead of the first combination
            // and therefore zeros. For n = 0 the one reserved would be record 3, but nothing is
            // written after record 2, so the size is tested before the access.
            if (a8.size() >= static_cast<std::size_t>(2 + k)) {
                EXPECT_EQ(a8[static_cast<std::size_t>(2 + k - 1)].b, std::string(80, '\0')) << "index record " << k;
            }
        }
        if (f.n == 0) {
            EXPECT_EQ(a8.size(), 2u);
        }
        // No joint check: arb9 holds its count record only.
        const std::string a9 = read_file(dir_ / "arb9");
        ASSERT_EQ(a9.size(), 80u);
        EXPECT_EQ(a9.substr(0, 25), "ANZAHL DER KOMBINATIONEN ");
        EXPECT_EQ(records(dir_ / "arb9")[0].i(25), f.n);
    }
}

TEST_F(Run, TheIndexReaderFindsTenCombinationsPerRecord) {
    struct Fall {
        int c, satz, anfang;
    };
    // The record is 3 + (c - 1) / 10 and the start word 2 * ((c - 1) % 10) + 1. For 1024, the last
    // entry of the combination table, this gives 3 + 102 = 105 and 2 * 3 + 1 = 7.
    for (const Fall f : {Fall{1, 3, 1}, Fall{9, 3, 17}, Fall{10, 3, 19}, Fall{11, 4, 1}, Fall{20, 4, 19},
                         Fall{1024, 105, 7}}) {
        SCOPED_TRACE(f.c);
        const Indexstelle s = Indexstelle_von(3, f.c);
        EXPECT_EQ(s.satz, f.satz);
        EXPECT_EQ(s.anfang, f.anfang);
        EXPECT_EQ(s.ende, f.anfang + 1);
    }
}

TEST_F(Run, TheWorkCopyIsTheCurrentLayoutAndTheDataFileStays) {
    portal_frame();
    save_older("PLAN/dat0012.001", 230, {{55, 1}, {56, 1}});
    const std::string before = read_file(dir_ / "PLAN/dat0012.001");
    ASSERT_EQ(rechnen(), 0);
    EXPECT_EQ(read_file(dir_ / "PLAN/dat0012.001"), before);
    // ARB1 of the work folder is the analysis file by now (work and current folder are
    // one): the copy is checked through Ldata alone.
    int status = -1;
    // status starts at -1, so the 0 must come from Ldata. GV38 holds the layout number: 401 here,
    // although the data file was stored as 230.
    Ldata(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(get_i32(split_records(read_file(dir_ / "ARB1"))[0], gv_at(38)), 401);
}

// The program's own joint check on the cantilever (variant "a": its fixed end is a
// support, its tip a free end, so no joint is checked): each combination's start, its
// section record and its end in arb9; the joint input is used up, and a console file
// left in the folder goes.
TEST_F(Run, TheJointCheckBracketsEveryCombination) {
    position(2, 1);
    write_file(dir_ / "KONSOLE.KN", "alt");
    ASSERT_EQ(rechnen(), 0);
    std::vector<std::string> tags;
    for (const Satz& s : saetze(read_file(dir_ / "arb9"))) tags.push_back(s.b.substr(0, 2));
    ASSERT_GE(tags.size(), 2u);
    tags.erase(tags.begin() + 1);  // the index record
    // The first AN is the count record, ANZAHL, and the later two are ANFANG records, as a tag is
    // just the first two characters. arb9 has no governing record, which is why the index record
    // came second.
    EXPECT_EQ(tags, (std::vector<std::string>{"AN", "AN", "QW", "EN", "AN", "QW", "EN"}));
    EXPECT_FALSE(exists("KONSOLE.KN"));
    EXPECT_FALSE(exists("inknot"));
    EXPECT_TRUE(exists("AAPLOTS.TMP")) << "the hand-over files stay";
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Run, ProgressLinesOfTheRun) {
    position(1, 1);
    std::vector<int> checked;
    set_niknot([&](int c) {
        checked.push_back(c);
        return 0;
    });
    ASSERT_EQ(rechnen(), 0);
    EXPECT_EQ(checked, std::vector<int>{1});
    ASSERT_GE(lines_.size(), 4u);
    // Both parts of a line are 25 characters wide, padded with blanks. Only the first three lines
    // and the last are compared; what comes between them is left open.
    const auto pad = [](std::string s) {
        s.resize(25, ' ');
        return s;
    };
    EXPECT_EQ(lines_.front(), std::make_pair(pad("Lesen Eingabedaten"), pad("")));
    EXPECT_EQ(lines_[1], std::make_pair(pad("Kombination Nr.   1"), pad("")));
    EXPECT_EQ(lines_[2], std::make_pair(pad("Lastfaktor :  1.000"), pad("Iteration Nr.:    1")));
    EXPECT_EQ(lines_.back(), std::make_pair(pad("Schubnachweis in Knoten"), pad("")));
}

// Each failure ends the run once, with its message and a non-zero exit, before the
// result files are complete; `vorher` says whether they had been created.
TEST_F(Run, EarlyEnds) {
    struct Fall {
        const char* name;
        std::function<void(const fs::path&)> vorbereiten;
        std::string meldung;  // part of the one message
        bool dateien;         // ARB8 and arb9 exist afterwards (a refused arb9 is deleted)
    };
    // Counts calls of the memory hooks so that one chosen request can fail: the second is for the
    // reals, the third for the joint arrays. The hooks hold it by reference, and each case that
    // counts sets it to 0 first.
    int zaehler = 0;
    const Fall faelle[] = {
        {"missing data file", [](const fs::path& d) { fs::remove(d / "PLAN/dat0012.001"); }, "dat0012.001", false},
        {"refused record",
         [](const fs::path& d) {
             std::string f = read_file(d / "PLAN/dat0012.001");
             write_file(d / "PLAN/dat0012.001", f.substr(0, 200) + std::string(1, static_cast<char>(130)));
         },
         "dat0012.001", false},
        {"profile library unreadable",
         [](const fs::path&) {
             portal_frame();
             save_older("PLAN/dat0012.001", 229);
             write_small_library(1, Profilwerte{});
         },
         "qwerte_n.bib", false},
        {"folder named ARB8", [](const fs::path& d) { fs::create_directory(d / "ARB8"); }, "ARB8 kann nicht angelegt",
         false},
        {"integers not allocated",
         [&](const fs::path&) {
             set_arbeitsspeicher({[](std::size_t) -> void* { return nullptr; }, [](void*) { return true; }});
         },
         "Alocate error 2", true},
        {"reals not allocated",
         [&](const fs::path&) {
             zaehler = 0;
             set_arbeitsspeicher({[&](std::size_t n) -> void* { return ++zaehler == 2 ? nullptr : std::malloc(n); },
                                  [](void* p) {
                                      std::free(p);
                                      return true;
                                  }});
         },
         "Alocate error 2", true},
        {"not freed",
         [&](const fs::path&) {
             set_arbeitsspeicher({[](std::size_t n) { return std::malloc(n); },
                                  [](void* p) {
                                      // The memory is given back all the same; only the reported
                                      // result is a failure.
                                      std::free(p);
                                      return false;
                                  }});
         },
         "Dealocate error 2", true},
        {"joint arrays not allocated",
         [&](const fs::path&) {
             zaehler = 0;
             set_arbeitsspeicher({[&](std::size_t n) -> void* { return ++zaehler == 3 ? nullptr : std::malloc(n); },
                                  [](void* p) {
                                      std::free(p);
                                      return true;
                                  }});
         },
         "Alocate error 3", true},
        {"joint arrays not freed",
         [&](const fs::path&) {
             zaehler = 0;
             set_arbeitsspeicher({[](std::size_t n) { return std::malloc(n); },
                                  [&](void* p) {
                                      std::free(p);
                                      return ++zaehler <= 2;
                                  }});
         },
         "Dealocate error 3", true},
        {"hand-over file missing",
         [](const fs::path& d) {
             // Acts between the writing of the hand-over files and their use, then calls the real
             // check. The path is captured by copy because the hook outlives the preparing call.
             set_niknot([d](int c) {
                 fs::remove(d / "AAPLOTS.TMP");
                 return Niknot_pruefen(c);
             });
         },
         "AAPLOTS.TMP", true},
        {"joint input damaged",
         [](const fs::path& d) {
             set_niknot([d](int c) {
                 write_file(d / "inknot", " \n");
                 return Niknot_pruefen(c);
             });
         },
         "INKNOT", true},
        {"refused write of arb9",
         [](const fs::path&) {
             set_niknot([](int) {
                 // 81 bytes do not fit an 80-byte record. The hook still returns 0, so the run's
                 // failure stems from the write alone.
                 ArbCursor& c = arb_ne().arb9;
                 Arb_schreiben(c, c.satz++, {std::string(81, 'B')});
                 return 0;
             });
         },
         "arb9", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fs::remove_all(dir_ / "ARB8");
        fs::remove(dir_ / "arb9");
        const std::string name = f.name;
        // These hooks are reached only with the joint check on, and that is chosen by the case's
        // name: renaming a case can switch it off.
        position(1, name.find("joint") != std::string::npos || name.find("hand-over") != std::string::npos ||
                            name == "refused write of arb9"
                        ? 1
                        : 0);
        messages_.clear();
        exit_codes_.clear();
        ends_.clear();
        Portm2_verbinden();
        set_berwin({});
        set_berwi0({});
        // The case's own hooks go in last, after the connecting and the emptying of the progress
        // hooks, so nothing set there replaces them.
        f.vorbereiten(dir_);
        EXPECT_EQ(rechnen(), 1);
        set_arbeitsspeicher({});
        set_niknot({});
        set_stop_hook({});
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find(f.meldung), std::string::npos) << messages_[0];
        EXPECT_TRUE(ends_.empty() || ends_ == std::vector<std::string>{"ENDE "});
        ASSERT_FALSE(exit_codes_.empty());
        EXPECT_NE(exit_codes_[0], 0);
        // The folder case leaves a folder called ARB8, so existence says nothing there. With the
        // refused write ARB8 stays although arb9 is deleted.
        if (name != "folder named ARB8") {
            EXPECT_EQ(exists("ARB8"), f.dateien || name == "refused write of arb9");
            EXPECT_EQ(exists("arb9"), f.dateien);
        }
    }
}

// 201 members: beyond the hand-over tables. The run ends at the first combination with
// its error record; no governing record, end or index record is written.
TEST_F(Run, AFrameBeyondTheLimitEndsAtItsFirstCombination) {
    // One node row and one member row generate nodes 1 to 202 and members 1 to 201, each member
    // one node further on, so the last ends on node 202. Reading refuses member counts from 251,
    // so this file is still accepted and the limit shows only in the run.
    setze(kragarm("Z ", 10.0f));
    portm1().kn(1, 3) = 202;
    portm1().kn(1, 2) = 1;
    portm1().kw(1, 4) = 201.0f;
    portm1().st(1, 5) = 201;
    portm1().st(1, 6) = 1;
    portm().gv[33] = 202;
    portm().gv[39] = 201;
    portm().gv[56] = 2;
    for (int c = 1; c <= 2; ++c) {
        portm2().kocode[c] = "G1";
        portm2().komaske[c] = 1;
    }
    save_frame("PLAN/dat0012.001");
    reset_portm();
    Portm2_verbinden();
    set_berwin({});
    set_berwi0({});
    EXPECT_EQ(rechnen(), 1);
    EXPECT_EQ(messages_, std::vector<std::string>{"****INTEGER- ODER REAL-SPEICHERPLATZ ZU KLEIN****"});
    EXPECT_EQ(exit_codes_.size(), 1u);
    EXPECT_TRUE(ends_.empty());
    const auto a8 = records(dir_ / "ARB8");
    ASSERT_EQ(a8.size(), 5u);  // count, governing and index record unwritten, start, error
    EXPECT_EQ(a8[0].i(25), 2);
    EXPECT_EQ(a8[1].b, std::string(80, '\0'));
    EXPECT_EQ(a8[2].b, std::string(80, '\0'));
    EXPECT_EQ(a8[3].b.substr(0, 27), "ANFANG DER KOMBINATION NR. ");
    EXPECT_EQ(a8[4].tag(), "ER");
    EXPECT_EQ(a8[4].i(2), 1);
}

}  // namespace
}  // namespace orv::frame::testing
