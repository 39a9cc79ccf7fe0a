// The input and result listings of the frame listing on a fresh installed tree: golden
// listings of small frames and result files, the selections and the damaged files.
#include "frame/listing/listing_fixture.h"

#include "frame/calc/portm2.h"
#include "masklib/screen/masks.h"

namespace orv::frame::testing {
namespace {

// The portal with a fifth node, listed in m, cm and kN: a special section, hinges at
// member ends, three nodes to the last node line.
void portal() {
    portal_frame();
    PORTM& g = portm();
    g.gv[7] = 3;
    g.gv[8] = 1;
    g.gv[9] = 1;
    g.gr[6] = 1.0f;
    g.gr[7] = 1.0f;
    g.gr[39] = 1.0f;
    g.gv[33] = 5;
    g.gv[34] = 3;
    portm1().kn(3, 1) = 5;
    portm1().kw(3, 1) = 3.0f;
    portm1().kw(3, 2) = -4.0f;
    portm2().qtyp[2] = "A";
}

TEST_F(Listing, InputListingOfThePortal) {
    portal();
    golden("portal_input", input_listing());
}

// Offset words outside their variants (frames whose input program never set them)
// meet lines of other kinds: each such line is blank, and the listing goes on.
TEST_F(Listing, OffsetsWithoutAVariantGiveBlankLines) {
    portal();
    portm().gv[7] = 0;
    portm().gv[8] = 3;
    portm().gv[9] = 0;
    const std::string got = input_listing();
    EXPECT_NE(got.find("KNOTENKOORDINATEN"), std::string::npos);
    EXPECT_NE(got.find("\\  14   0   1 \n" + std::string(66, ' ') + "\n\\  15   0   1 \n"), std::string::npos)
        << "the nodal load row";
    EXPECT_NE(got.find("LASTKOMBINATIONEN"), std::string::npos);
}

TEST_F(Listing, StagingTextOfACombination) {
    PORTM& g = portm();
    PORTM2& l = portm2();
    g.gv[55] = 12;
    for (int k = 1; k <= 12; ++k) {
        l.lfnr[k] = static_cast<std::int16_t>(k);
        l.lftyp[k] = k == 1 || k == 2 || k == 12 ? "G " : "Q ";
    }
    l.komaske[1] = Bitput(Bitput(Bitput(Bitput(0, 1, 0), 1, 1), 1, 11), 1, 4);
    const std::vector<Listenzeile> g1 = Lastfallliste(1, 1, 33, 30);
    ASSERT_EQ(g1.size(), 1u);
    EXPECT_EQ(g1[0].text, std::string("1, 2, 12,") + std::string(23, ' '));
    EXPECT_EQ(g1[0].spalte, 33 + (30 - 11) / 2);
    const std::vector<Listenzeile> q = Lastfallliste(1, 2, 33, 30);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].text.substr(0, 3), "5, ");
    EXPECT_TRUE(Lastfallliste(1, 3, 33, 30).empty());
    // A full field is written and the list goes on in a fresh one.
    l.komaske[2] = -1;
    const std::vector<Listenzeile> all = Lastfallliste(2, 2, 19, 12);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].text.substr(0, 9), "3, 4, 5, ");
    EXPECT_EQ(all[2].text.substr(0, 11), "9, 10, 11, ");
    EXPECT_EQ(all[2].spalte, 19 + (12 - 12) / 2);
}

TEST_F(Listing, SelectionLists) {
    struct Fall {
        int start, inc, end, number, suppressed;
    };
    for (const Fall f : {Fall{3, 2, 9, 3, 0}, Fall{3, 2, 9, 5, 0}, Fall{3, 2, 9, 9, 0}, Fall{3, 2, 9, 4, 1},
                         Fall{3, 2, 9, 11, 1}, Fall{3, 2, 9, 1, 1}, Fall{3, 0, 9, 3, 0}, Fall{3, 0, 9, 5, 1},
                         Fall{3, 2, 9, 65536 + 5, 0}}) {
        SCOPED_TRACE(f.number);
        for (int art = 1; art <= 3; ++art) {
            reset_portm();
            auto& g = portm2().gruppe[art];
            g(1, 1) = 20;  // a first row that does not hold the number
            g(1, 2) = static_cast<std::int16_t>(f.start);
            g(2, 2) = static_cast<std::int16_t>(f.inc);
            g(3, 2) = static_cast<std::int16_t>(f.end);
            int s = -1;
            Auskno(f.number, s, art, 2);
            EXPECT_EQ(s, f.suppressed) << art;
            Auskno(f.number, s, art, 1);
            EXPECT_EQ(s, 1) << "a row beyond the count";
        }
    }
}

// Two combinations: load steps with displacements, reactions, member forces, yield and
// hinge records; then one that ended with an error record.
std::vector<std::vector<Rec>> zwei_kombinationen() {
    const auto al = [](int step, double lf) { return Rec("AL").i(step).r(lf).i(2).i(2); };
    const auto kn = [](int n, double u) { return Rec("KN").i(n).r(u).r(-u / 2).r(0.001 * n); };
    const auto s1 = [](const char* tag, int m, int a, int e) {
        return Rec(tag).i(m).i(a).r(-12.5).r(3.25).r(0.0).i(e).r(12.5).r(-3.25).r(19.5);
    };
    return {{al(1, 1.0), kn(1, 0.0), kn(2, 0.125), Rec("RE").i(1).r(-3.25).r(-12.5).r(19.5), s1("S1", 1, 1, 2),
             Rec("S2").i(2).i(2).r(-1).r(2).r(3).i(3).r(4).r(5).r(6).r(7.5).r(0.5), Rec("FU").i(2).r(1.5).i(1).i(2).r(0.1).r(0.2),
             Rec("FU").i(2).r(1.5).i(2).i(3).r(0.05).r(0.3), Rec("PL").r(1.5),
             Rec("P1").i(1).i(2).r(0.001).r(0.0).r(0.001).r(137.1), Rec("P2").i(2).i(3), al(2, 1.5), kn(1, 0.0),
             kn(2, 0.25), Rec("RE").i(1).r(-4.0).r(-18.75).r(29.25), s1("S1", 1, 1, 2000), s1("S3", 300, 3000, 2)},
            {Rec("ER").i(4).i(2).i(1).r(50.0), Rec("ER").i(6).i(7)}};
}

void ergebnis_schalter(int schalter) {
    PORTM& g = portm();
    g.gv[1] = 2;
    g.gv[89] = schalter;
    g.gv[98] = g.gv[99] = g.gv[100] = 1;
}

TEST_F(Listing, ResultsOfEveryCombinationAndOfTheGoverningOne) {
    write(m4k() / "ARB8", arb8(zwei_kombinationen(), 2, 0.25, 2, 3));
    ergebnis_schalter(2);
    golden("results_all", ergebnisse());
    // The last step's member records give the hinge marks, by the user's numbers.
    // They live from one load step to the next: combination 2 has none.
    const std::map<int, int> marken{{1, 2}, {300, 1}};
    EXPECT_EQ(portl3_lauf().gelenke, marken);

    ergebnis_schalter(1);
    golden("results_governing", ergebnisse());

}

TEST_F(Listing, SwitchesZeroAndThreeAndZeroCombinations) {
    write(m4k() / "ARB8", arb8(zwei_kombinationen()));
    ergebnis_schalter(0);
    EXPECT_EQ(ergebnisse(), "\\   2   0   1 \n");
    ergebnis_schalter(3);
    EXPECT_EQ(ergebnisse(), "");
    write(m4k() / "ARB8", arb8({}, 0, -1.0e10, 0, 0));
    portm().gv[97] = 1;  // arb9 is not even looked for
    for (int schalter : {0, 1, 2}) {
        ergebnis_schalter(schalter);
        EXPECT_EQ(ergebnisse(), "");
    }
}

// 25 combinations over three index records, each known by its error record: all of
// them in turn, and each governing one found through its index record and pair.
TEST_F(Listing, IndexRecordsOfTwentyFiveCombinations) {
    std::vector<std::vector<Rec>> k;
    for (int c = 1; c <= 25; ++c) k.push_back({Rec("ER").i(6).i(100 + c)});
    const auto stab = [](int c) { return " Stab  " + std::to_string(100 + c) + " hat die L"; };
    write(m4k() / "ARB8", arb8(k));
    ergebnis_schalter(2);
    const std::string alle = ergebnisse();
    std::size_t at = 0;
    for (int c = 1; c <= 25; ++c) {
        const std::size_t next = alle.find(stab(c), at);
        ASSERT_NE(next, std::string::npos) << c;
        at = next;
    }
    for (int c : {1, 10, 11, 20, 25}) {
        SCOPED_TRACE(c);
        write(m4k() / "ARB8", arb8(k, c));
        ergebnis_schalter(1);
        const std::string eine = ergebnisse();
        EXPECT_NE(eine.find("MASSGEBENDE KOMBINATION NR. " + std::string(c < 10 ? "  " : " ") + std::to_string(c)),
                  std::string::npos);
        EXPECT_NE(eine.find(stab(c)), std::string::npos);
        EXPECT_EQ(eine.find(" hat die L"), eine.rfind(" hat die L")) << "one combination only";
    }
}

// Record 2 names no combination when no member end was evaluated: every combination is
// listed as with switch 2, without the governing lines.
TEST_F(Listing, NoGoverningCombinationListsThemAll) {
    write(m4k() / "ARB8", arb8(zwei_kombinationen(), 0, -1.0e10, 0, 0));
    ergebnis_schalter(1);
    const std::string got = ergebnisse();
    ergebnis_schalter(2);
    EXPECT_EQ(got, ergebnisse());
    EXPECT_EQ(got.find("MASSGEBENDE"), std::string::npos);
    EXPECT_NE(got.find("KOMBINATION NR.     2"), std::string::npos);
}

TEST_F(Listing, LoadStepSelection) {
    const auto schritt = [](int n, double lf) {
        return std::vector<Rec>{Rec("AL").i(n).r(lf).i(1).i(1), Rec("KN").i(1).r(0.5).r(0.25).r(0.0),
                                Rec("S1").i(7).i(1000).r(1).r(2).r(3).i(2000).r(4).r(5).r(6)};
    };
    std::vector<Rec> k;
    for (const auto& [n, lf] : std::vector<std::pair<int, double>>{{1, 1.0004}, {2, 1.5}, {3, 1.7}, {4, 1.0}})
        for (const Rec& r : schritt(n, lf)) k.push_back(r);
    write(m4k() / "ARB8", arb8({k}));
    ergebnis_schalter(2);
    PORTM& g = portm();
    g.gv[101] = 1;
    g.gv[88] = 3;
    g.gr[3] = 0.5f;
    g.gr[4] = 0.5f;
    portm2().stufe[1] = 'J';
    portm2().stufe[2] = 'N';
    portm2().stufe[3] = 'J';
    const std::string got = ergebnisse();
    EXPECT_EQ(got.find("LASTSTUFE NR.    1"), std::string::npos);
    EXPECT_NE(got.find("LASTSTUFE NR.    2"), std::string::npos);
    EXPECT_NE(got.find("LASTSTUFE NR.    3"), std::string::npos);
    EXPECT_EQ(got.find("LASTSTUFE NR.    4"), std::string::npos);
    // The deselected last step still marks its hinges for the picture.
    EXPECT_EQ(portl3_lauf().gelenke, (std::map<int, int>{{7, 3}}));
}

TEST_F(Listing, WhatTheListSwitchesLeaveOut) {
    write(m4k() / "ARB8", arb8(zwei_kombinationen()));
    ergebnis_schalter(2);
    PORTM& g = portm();
    g.gv[98] = g.gv[99] = g.gv[100] = 0;
    const std::string none = ergebnisse();
    EXPECT_EQ(none.find("LASTSTUFE"), std::string::npos);
    EXPECT_EQ(none.find("Verschiebung u"), std::string::npos);
    EXPECT_EQ(none.find("Auflagerkraft H"), std::string::npos);
    EXPECT_EQ(none.find("N           Q"), std::string::npos);
    EXPECT_NE(none.find("Kontrolle der Knotendrehwinkel"), std::string::npos);
    // Records passed over still mark the hinges.
    EXPECT_EQ(portl3_lauf().gelenke, (std::map<int, int>{{1, 2}, {300, 1}}));

    g.gv[99] = 2;
    const std::string kopf = ergebnisse();
    EXPECT_NE(kopf.find("N           Q"), std::string::npos);
    EXPECT_EQ(kopf.find("     1       1      -12.50"), std::string::npos) << "no member line";

    g.gv[99] = 1;
    g.gv[103] = 1;
    g.gv[71] = 1;
    portm2().gruppe[2](1, 1) = 300;
    const std::string auswahl = ergebnisse();
    EXPECT_EQ(auswahl.find("     1       1      -12.50"), std::string::npos);
    EXPECT_NE(auswahl.find("   300    3000      -12.50"), std::string::npos);
}

// arb9 of one combination: the section records passed over, the panel table and the
// member counts with their empty columns blank.
std::string arb9_eine() {
    const auto b = [](const char* tag, int n) {
        Rec r = Rec(tag).i(n).i(1);
        for (int k = 1; k <= 8; ++k) r.r(k * 1.5);
        return r.c("ZWEI");
    };
    return result_file(1, {{Rec("QW").i(1).r(30).r(0.71).r(1.07).r(24), b("B3", 12), b("B2", 0),
                            Rec("NS").i(5).i(7).i(0).i(2).i(0).i(1)}});
}

TEST_F(Listing, ShearPanelTables) {
    write(m4k() / "ARB8", arb8({{}}));
    write(m4k() / "arb9", arb9_eine());
    ergebnis_schalter(2);
    portm().gv[97] = 1;
    const std::string mit = ergebnisse();
    golden("panels_factor", mit);
    EXPECT_NE(mit.find("     7         2         1     "), std::string::npos) << mit;
    portm().gv[1] = 1;
    golden("panels", ergebnisse());
}

// A result file that is missing, short or damaged is named in the text; the listing
// stops there.
TEST_F(Listing, DamagedResultFiles) {
    const std::string gut = arb8(zwei_kombinationen());
    struct Fall {
        const char* name;
        std::function<void(const fs::path&)> machen;
        std::string teil;
    };
    const Fall faelle[] = {
        {"missing", [](const fs::path& d) { fs::remove(d / "ARB8"); }, "ARB8 der Rahmenberechnung fehlt"},
        {"folder", [](const fs::path& d) {
             fs::remove(d / "ARB8");
             fs::create_directory(d / "ARB8");
         }, "ARB8"},
        {"empty", [](const fs::path& d) { write(d / "ARB8", ""); }, "Satz 1"},
        {"not a result file", [](const fs::path& d) { write(d / "ARB8", std::string(160, 'x')); }, "Satz 1"},
        {"count", [&](const fs::path& d) {
             std::string f = gut;
             const std::int32_t n = 5000;
             std::memcpy(f.data() + 25, &n, 4);
             write(d / "ARB8", f);
         }, "5000 Kombinationen"},
        {"cut", [&](const fs::path& d) { write(d / "ARB8", gut.substr(0, gut.size() - 200)); }, "Satz"},
        {"index", [&](const fs::path& d) {
             std::string f = gut;
             std::memset(f.data() + 160, 0, 80);
             write(d / "ARB8", f);
         }, "Satz 0"},
        {"no start record", [&](const fs::path& d) {
             std::string f = gut;
             std::memset(f.data() + 240, 'y', 27);
             write(d / "ARB8", f);
         }, "kein Anfang"},
        {"arb9 missing", [&](const fs::path& d) {
             write(d / "ARB8", gut);
             portm().gv[97] = 1;
         }, "ARB9 der Rahmenberechnung fehlt"},
        {"NS count", [&](const fs::path& d) {
             write(d / "ARB8", arb8({{}}));
             std::string f = arb9_eine();
             const std::int32_t n = 12;
             std::memcpy(f.data() + 6 * 80 + 2, &n, 4);
             write(d / "arb9", f);
             portm().gv[97] = 1;
         }, "höchstens 11"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        write(m4k() / "ARB8", gut);
        fs::remove(m4k() / "arb9");
        ergebnis_schalter(2);
        f.machen(m4k());
        std::string fehler;
        ergebnisse(&fehler);
        EXPECT_NE(fehler.find(f.teil), std::string::npos) << fehler;
        EXPECT_FALSE(io::is_open(55));
        EXPECT_FALSE(io::is_open(35));
        std::error_code ec;
        fs::remove_all(m4k() / "ARB8", ec);
    }
}

}  // namespace
}  // namespace orv::frame::testing
