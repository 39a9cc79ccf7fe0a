/*
 * Fills the shared areas PORTM, PORTM1 and PORTM2 with a portal frame, writes them as a data file,
 * changes the file or its records where needed and reads it back. Byte comparison shows that the
 * current layout survives a round trip, while older layouts are checked for the values the reader
 * adds to bring them to version 401. A refused file has to give its own status, one message and
 * untouched areas. Since the areas are shared, the round-trip tests clear them between writing and
 * reading; otherwise old contents could pass for values read.
 */
#include "frame/calc/fgdat.h"
#include "frame/calc/portm.h"
#include "frame/calc/frame_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::frame::testing {
namespace {

std::vector<std::size_t> lengths(const std::vector<std::string>& recs) {
    std::vector<std::size_t> n;
    for (const std::string& r : recs) n.push_back(r.size());
    return n;
}

// The portal frame with every optional record present.
void full_frame() {
    portal_frame();
    PORTM& g = portm();
    PORTM2& l = portm2();
    g.gv[70] = 1;
    g.gv[72] = 2;
    g.gv[73] = 1;
    g.gv[88] = 3;
    l.stufe[1] = 'J';
    l.stufe[2] = 'N';
    l.stufe[3] = 'J';
    // Each entry gets a value of its own, 14 to 19 in group 1, 34 to 39 in group 3 and 44 to 49 in
    // group 4, so a swapped index shows in the file. Group 2 is left out, and no record 9b is
    // expected.
    for (int gr : {1, 3, 4})
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j) l.gruppe[gr](j, i) = static_cast<std::int16_t>(10 * gr + 3 * i + j);
}

using FrameRecord = FrameTest;

TEST_F(FrameRecord, OlderLayoutsAreWrittenAsTheirVersionsHadThem) {
    for (int version : {230, 300, 400}) {
        SCOPED_TRACE(version);
        portal_frame();
        const std::string expected = older(save_frame(), version);
        ASSERT_TRUE(io::open(30, "OLD", {io::Status::Replace, io::Form::Unformatted}).ok());
        ASSERT_EQ(Portms_version(30, version), 0);
        ASSERT_TRUE(io::close(30).ok());
        EXPECT_EQ(read_file(fs::current_path() / "OLD"), expected);
    }
}

TEST_F(FrameRecord, Version401IsWrittenBackUnchangedButGV21) {
    full_frame();
    const std::string original = save_frame();
    const std::vector<std::string> recs = split_records(original);
    // 1, 2, 3, 4, 5, 6, 7, 8, 9a, 9c, 10, 11, 12, 13, 14, 15; record 1 runs over 9
    // segments of 128 bytes.
    EXPECT_EQ(lengths(recs), (std::vector<std::size_t>{1107, 86, 625, 12, 14, 38, 20, 3, 6, 12, 8, 6, 24, 64, 12, 33}));
    // Single fields are pinned at their byte offsets, because a round trip alone would also pass
    // if writer and reader shared a wrong offset. The section and material numbers are
    // little-endian 16-bit; the explicit string lengths keep the zero bytes, at which a plain
    // literal would end.
    const std::string& r1 = recs[0];
    EXPECT_EQ(get_i32(r1, gv_at(38)), 401);
    EXPECT_EQ(r1.substr(600, 4), std::string("\x0a\x00\x14\x00", 4));  // section numbers 10, 20
    EXPECT_EQ(r1.substr(900, 12), " Stahl 37   ");
    EXPECT_EQ(r1.substr(989, 12), std::string("\x01\x00\x03\x00\x01\x00\x01\x00\x02\x00\x04\x00", 12));
    EXPECT_EQ(recs[1].substr(0, 2), std::string("\x01\x00", 2));  // material number first
    EXPECT_EQ(recs[1].substr(25, 16), "IPE300          ");
    EXPECT_EQ(recs[7], "JNJ");
    EXPECT_EQ(recs[13].substr(4, 32), "Eigengewicht    Schnee          ");
    EXPECT_EQ(recs[15].substr(0, 21), " Stahl       St 37   ");

    reset_portm();
    ASSERT_EQ(load_frame(), kPortmGelesen);
    EXPECT_EQ(portm().gv[21], 1);
    EXPECT_EQ(portm().ttext[3], Chars<8>("carried"));
    std::vector<std::string> expected = recs;
    put_i32(expected[0], gv_at(21), 1);
    EXPECT_EQ(save_frame("BACK"), join_records(expected));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FrameRecord, WithoutTheOtherAxisRecordTheWrittenCopyAddsIt) {
    portal_frame();
    std::vector<std::string> recs = split_records(save_frame());
    // GV120 = 0 announces that record 10 is absent. It is entry 8 because records 1 to 8 come
    // before it and this frame has no group records. Reading leaves the flag at 0; writing puts
    // the record in and sets the flag.
    put_i32(recs[0], gv_at(120), 0);
    recs.erase(recs.begin() + 8);  // record 10
    write_file(dir_ / "OLD", join_records(recs));
    reset_portm();
    ASSERT_EQ(load_frame("OLD"), kPortmGelesen);
    EXPECT_EQ(portm().gv[120], 0);
    put_i32(recs[0], gv_at(21), 1);
    put_i32(recs[0], gv_at(120), 1);
    recs.insert(recs.begin() + 8, std::string(8, '\0'));  // what the areas held
    EXPECT_EQ(save_frame("BACK"), join_records(recs));
}

TEST_F(FrameRecord, CountsOfZeroSkipTheirRecordsButRecord8) {
    portal_frame();
    PORTM& g = portm();
    for (int n : {36, 39, 40, 42, 43, 55, 56, 25, 88}) g.gv[n] = 0;
    const std::string original = save_frame();
    const std::vector<std::string> recs = split_records(original);
    // The records left are 1, 2, 3, 8, 10 and 12. Record 8 is written with a length of 0, and the
    // reader must consume it, or the records after it would be taken one place early.
    EXPECT_EQ(lengths(recs), (std::vector<std::size_t>{1065, 86, 625, 0, 8, 24}));
    reset_portm();
    ASSERT_EQ(load_frame(), kPortmGelesen);
    std::vector<std::string> expected = recs;
    put_i32(expected[0], gv_at(21), 1);
    EXPECT_EQ(save_frame("BACK"), join_records(expected));
}

TEST_F(FrameRecord, Version301GetsOneMaterialFromItsGrade) {
    struct Case {
        const char* grade;
        const char* materialtext;  // GV74-76 as stored
        const char* grade_after;
        const char* name;
        const char* guete;
        const char* materialtext_after;
    };
    // The two Stahl grades give name and grade text directly. The grade Material takes its text
    // from the stored material text. The last one, S 355 J2G3 X, is not a listed grade: it is cut
    // to 11 characters, which drops the X, replaces the old material text and turns the grade
    // field into Material.
    const Case cases[] = {
        {" Stahl 37 ", "", " Stahl 37 ", " Stahl    ", "   St 37   ", ""},
        {" Stahl 52 ", "", " Stahl 52 ", " Stahl    ", "   St 52   ", ""},
        {" Material ", " St 44-2    ", " Material ", " Material ", " St 44-2   ", " St 44-2    "},
        {"S 355 J2G3 X", "old text", " Material ", " Material ", "S 355 J2G3 ", "S 355 J2G3  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        portal_frame();
        portm().stahl = c.grade;
        portm().set_materialtext(Chars<12>(c.materialtext));
        portm().gr[1] = 205000.0f;
        portm().gr[17] = 36.0f;
        portm().gr[18] = 0.9f;
        save_older("OLD", 301, {{25, 0}});  // no material count before 401
        ASSERT_EQ(load_frame("OLD"), kPortmGelesen);
        const PORTM& g = portm();
        const PORTM2& l = portm2();
        EXPECT_EQ(g.gv[38], 401);
        EXPECT_EQ(g.gv[25], 1);
        EXPECT_EQ(g.stahl, Chars<12>(c.grade_after));
        EXPECT_EQ(g.materialtext(), Chars<12>(c.materialtext_after));
        EXPECT_EQ(l.mname[1], Chars<10>(c.name));
        EXPECT_EQ(l.mguete[1], Chars<11>(c.guete));
        EXPECT_EQ(l.me[1], 205000.0f);
        EXPECT_EQ(l.mfy[1], 36.0f);
        EXPECT_EQ(l.m3[1], 0.9f);
        EXPECT_EQ(l.qmat[1], 1);
        EXPECT_EQ(l.qmat[2], 1);
        EXPECT_EQ(l.lfnr[2], 2);  // records 13 and 14 are read from 301 on
        EXPECT_EQ(l.kocode[2], Chars<2>("GA"));
        const std::vector<std::string> written = split_records(save_frame("BACK"));
        // The 13 records now end with record 15, which the 301 file did not have; name and grade
        // fill its first 10 + 11 bytes.
        ASSERT_EQ(written.size(), 13u);
        EXPECT_EQ(written.back().substr(0, 21), std::string(c.name) + c.guete);
    }
}

TEST_F(FrameRecord, Version230GetsTheDefaultCasesAndCombinations) {
    struct Case {
        int gv1;
        float gr3, gr5;
        int gv55, gv56;
        int gv2, gv56_after;
    };
    // GV55 comes out as 1 whatever was stored, and GV56 = 0 is raised to 1 while 2 is kept. GV2 is
    // 0 only in the second row, where GV1 is 2 and GR3 differs from GR5.
    const Case cases[] = {
        {1, 1.0f, 2.0f, 2, 2, 1, 2},
        {2, 1.0f, 2.0f, 20, 0, 0, 1},
        {2, 1.5f, 1.5f, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gv1 * 1000 + c.gv56);
        portal_frame();
        portm().gv[1] = c.gv1;
        portm().gr[3] = c.gr3;
        portm().gr[5] = c.gr5;
        save_older("OLD", 230, {{55, c.gv55}, {56, c.gv56}});
        ASSERT_EQ(load_frame("OLD"), kPortmGelesen);
        const PORTM& g = portm();
        const PORTM2& l = portm2();
        EXPECT_EQ(g.gv[38], 401);
        EXPECT_EQ(g.gv[2], c.gv2);
        EXPECT_EQ(g.gv[55], 1);
        EXPECT_EQ(g.gv[56], c.gv56_after);
        for (int n : {87, 89, 90, 91, 92, 111}) EXPECT_EQ(g.gv[n], (std::map<int, int>{{87, 1}, {89, 2}, {90, 4}, {91, 3}, {92, 1}, {111, 0}}[n])) << n;
        // Rows 1 and 20 are the ends of the load case table, and 1024 below is the last
        // combination, so the defaults must fill the tables and not only the rows in use.
        for (int j : {1, 20}) {
            EXPECT_EQ(l.lfnr[j], 1);
            EXPECT_EQ(l.lfname[j], Chars<16>());
            EXPECT_EQ(l.lftyp[j], Chars<2>("G "));
            EXPECT_EQ(l.lff1[j], 1.0f);
            EXPECT_EQ(l.lff2[j], 1.0f);
        }
        EXPECT_EQ(l.kocode[1024], Chars<2>("G1"));
        EXPECT_EQ(l.komaske[1], 1);
        EXPECT_EQ(l.komaske[2], 0);
        EXPECT_EQ(l.kllf[1], 1);
        EXPECT_EQ(l.sllf[1], 1);
        EXPECT_EQ(l.sllf[2], 1);
        EXPECT_EQ(l.vllf[1], 1);
        EXPECT_EQ(l.mguete[1], Chars<11>("   St 37   "));
    }
    // The loads act in combination 1: every row is load case 1, the load case G
    // with factor 1.
    ASSERT_EQ(Fgdat(1), 0);
    const std::string arb1 = read_file(dir_ / "ARB1");
    EXPECT_NE(arb1.find("\n    2   10.0000      0.0000      0.0000"), std::string::npos) << arb1;
    EXPECT_NE(arb1.find("\n    1    0     4.000     2.000     0.000     0.000\n       2\n"), std::string::npos) << arb1;
}

struct Refusal {
    const char* what;
    int status;
    const char* item;  // part of the message
};

class PortmlRefusal : public FrameTest {
protected:
    // Reads `file` over other areas: they must stay as they were.
    void expect_refused(const std::string& file, const Refusal& c) {
        SCOPED_TRACE(c.what);
        write_file(dir_ / "BAD", file);
        portal_frame();
        // The refused files are made from this same portal frame, so without these two odd values
        // a reader that had already copied part of the file could go unnoticed.
        portm().gv[1] = 9;
        portm2().qname[1] = "held";
        const PORTM g = portm();
        const PORTM1 t = portm1();
        const auto l = std::make_unique<PORTM2>(portm2());
        messages_.clear();
        EXPECT_EQ(load_frame("BAD"), c.status);
        EXPECT_TRUE(portm() == g);
        EXPECT_TRUE(portm1() == t);
        EXPECT_TRUE(portm2() == *l);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("BAD"), std::string::npos) << messages_[0];
        EXPECT_NE(messages_[0].find(c.item), std::string::npos) << messages_[0];
    }
};

TEST_F(PortmlRefusal, DamagedFiles) {
    portal_frame();
    const std::vector<std::string> r = split_records(save_frame());
    // This frame gives 13 records: 1 to 8, 10, 12, 13, 14 and 15. The first 9 therefore end with
    // record 10 and lack 12, and the first 12 lack only 15.
    auto first = [&](std::size_t n) { return join_records(std::vector<std::string>(r.begin(), r.begin() + n)); };
    expect_refused(first(0), {"empty file", kPortmKurz, "Satz 1 fehlt"});
    expect_refused(first(1), {"record 2 missing", kPortmKurz, "Satz 2 fehlt"});
    expect_refused(first(9), {"record 12 missing", kPortmKurz, "Satz 12 fehlt"});
    expect_refused(first(12), {"record 15 missing", kPortmKurz, "Satz 15 fehlt"});
    std::vector<std::string> s = r;
    s[1].pop_back();
    expect_refused(join_records(s), {"record 2 short", kPortmKurz, "Satz 2 ist zu kurz"});
    s = r;
    s[0].resize(100);
    expect_refused(join_records(s), {"record 1 short", kPortmKurz, "Satz 1 ist zu kurz"});
    std::string f = join_records(r);
    // After one leading byte of the file, a full segment takes 130 bytes: a length byte, 128 data
    // bytes and the length again. Index 1 + 130 is thus where the second segment begins, and its
    // two lengths no longer agree.
    f[1 + 130] = static_cast<char>(20);  // the second segment's leading length byte
    expect_refused(f, {"framing", kPortmRahmen, "besch"});
}

TEST_F(PortmlRefusal, CountsOutsideTheirTables) {
    portal_frame();
    const std::vector<std::string> r = split_records(save_frame());
    const std::pair<int, int> cases[] = {{10, 51}, {10, -1}, {13, 126}, {14, 126}, {25, 11}, {34, 124},
                                         {36, 251}, {37, 121}, {39, 251}, {40, 101}, {42, 101}, {43, 101},
                                         {55, 21},  {56, 1025}, {70, 101}, {71, 101}, {72, 101}, {73, 101},
                                         {88, 101}, {88, -2}};
    for (const auto& [gv, value] : cases) {
        // Only the count changes; the records behind it keep their old lengths. The expected
        // status is the count's, so the check has to come before the rows are read, or a raised
        // count could be refused as a short record instead.
        std::vector<std::string> s = r;
        put_i32(s[0], gv_at(gv), value);
        if (gv == 34) put_i32(s[0], gv_at(35), 2);  // 124 + 2 rows
        const std::string item = "GV" + std::to_string(gv) + (gv == 34 ? " + GV35" : "");
        expect_refused(join_records(s), {item.c_str(), kPortmAnzahl, item.c_str()});
    }
}

TEST_F(PortmlRefusal, RowsTheFileCannotHold) {
    struct Case {
        Refusal r;
        void (*change)();
    };
    const Case cases[] = {
        {{"members beyond GV39", kPortmStaebe, "GV39 = 2"}, [] { portm().gv[39] = 2; }},
        {{"node row beyond GV33", kPortmKnoten, "Knotenzeile 2"}, [] { portm1().kn(2, 3) = 5; }},
        {{"node row below 1", kPortmKnoten, "Knotenzeile 1"}, [] { portm1().kn(1, 1) = 0; }},
        {{"member end beyond GV33", kPortmKnoten, "Stabzeile 3"}, [] { portm1().st(3, 3) = 5; }},
        {{"generated member end beyond GV33", kPortmKnoten, "Stabzeile 1"},
         [] {
             portm1().st(1, 5) = 2;  // members 1 and 2: nodes 1-2 and 4-5
             portm1().st(1, 6) = 3;
             // Raised along with the extra member, so that the member count does not refuse the
             // file first.
             portm().gv[39] = 4;
         }},
        {{"support beyond GV33", kPortmKnoten, "Auflagerzeile 2"},
         [] {
             portm1().la(2, 3) = 2;
             portm1().la(2, 4) = 6;
         }},
        {{"nodal load on node 0", kPortmKnoten, "Knotenlastzeile 1"}, [] { portm2().kl(1, 1) = 0; }},
        {{"negative increment, last above first", kPortmInkrement, "Stabzeile 1"},
         [] {
             // The first member is 1, so 2 here and 0 in the next case put the last one on either
             // side of it; both are refused with a negative increment.
             portm1().st(1, 6) = -1;
             portm1().st(1, 5) = 2;
         }},
        {{"negative increment, last below first", kPortmInkrement, "Stabzeile 1"},
         [] {
             portm1().st(1, 6) = -1;
             portm1().st(1, 5) = 0;
         }},
    };
    for (const Case& c : cases) {
        portal_frame();
        c.change();
        // The argument is built before expect_refused refills the areas, so the change is in the
        // file and not in the areas compared.
        expect_refused(save_frame(), c.r);
    }
}

TEST_F(FrameRecord, ASingleMemberRowWithANegativeIncrementReads) {
    portal_frame();
    // First and last member are equal in this row, so no further member is generated from the
    // increment, and it is kept as it stands.
    portm1().st(1, 6) = -1;
    const std::string file = save_frame();
    reset_portm();
    ASSERT_EQ(load_frame(), kPortmGelesen);
    EXPECT_EQ(portm1().st(1, 6), -1);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace orv::frame::testing
