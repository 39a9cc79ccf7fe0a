// The load takeover into the calculation record: which load cases and components go
// into which slots, the transferred values, the stops before anything is written, and
// the calculation record over the beginning of ARB1 and back.
#include "footing/input/fundih.h"
#include "masklib/services/areas.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/openan.h"

#include "calc_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv::footing::testing {
namespace {

using mask::Lwinit;

// Fixture for the takeover. A test fills the global position data, enters bound loads if it needs
// them, saves both to disk and then calls run(). The order matters, since the takeover reads ARB1
// and a later change in memory would not be in the file.
class Takeover : public CalcFolder {
protected:
    void SetUp() override {
        CalcFolder::SetUp();
        mask::compos().number = 1;
        // The callback holds this, so TearDown replaces it with an empty one before the fixture is
        // destroyed.
        mask::set_load_transfer_message([this](const std::string&, const std::string& t) { lw_messages_.push_back(t); });
    }
    void TearDown() override {
        // enter and bind_to_nothing allocate the bind table only if there is none; without this
        // release the entries of one test would reach the next.
        mask::Lwfree();
        mask::set_load_transfer_message({});
        CalcFolder::TearDown();
    }
    // The position record in ARB1 as the input program saves it.
    void save_record() {
        ASSERT_TRUE(io::open(10, "C:\\ORVALIS\\M4K\\arb1", {io::Status::Unknown, io::Form::Unformatted,
                                                             io::Access::Sequential, 0}).ok());
        ASSERT_EQ(Fund_s(10), 0);
        ASSERT_TRUE(io::close(10).ok());
        // The bytes are kept as the reference for what the takeover may change: nothing after a
        // stop, and nothing from word 129 on after a successful run.
        saved_ = read(m4k() / "arb1");
    }
    // Entered values (kind -n) of the position's bind file.
    void enter(int c, int row, int k, double value) {
        // The table is sized for 5 load cases, 11 rows and 7 components, the same index order as
        // in lw_record.
        if (!mask::lw_allocated()) Lwinit(1, 5, 11, 7);
        xferbank::BindRecord* r = mask::lw_record(c, row, k);
        ASSERT_NE(r, nullptr);
        // The running number gives each entry its own negative kind; bind_to_nothing counts
        // separately and uses positive kinds for loads taken from elsewhere.
        r->set_kind(-(++entered_));
        r->set_factor(1.0);
        r->set_value(value);
    }
    void bind_to_nothing(int c, int row, int k) {
        if (!mask::lw_allocated()) Lwinit(1, 5, 11, 7);
        xferbank::BindRecord* r = mask::lw_record(c, row, k);
        ASSERT_NE(r, nullptr);
        r->set_kind(++transferred_);
        r->set_factor(1.0);
        r->set_support(1);
        r->set_load(1);
        r->set_component(1);
        // No test here creates dat0003, so the binding is complete in itself but its source cannot
        // be read.
        mask::set_lw_reference(c, row, k, "dat0003");
    }
    void save_bindings() {
        if (mask::lw_allocated()) mask::Lwsave(1);
    }
    // The arguments are component and load case. Row 11 holds the case's own value; rows 1 to 10
    // come in only when the case is summed.
    static float& T(int k, int c) { return fdmlst().tabelle(k)(11, c); }
    // Cases active, kind, and every table of row 11 at 10 x k + c.
    static void position(std::initializer_list<int> active, int kind, int type = 1) {
        // Flags are set here but not cleared, so a test that calls this in a loop must reset
        // fundih() first.
        FUNDIH& f = fundih();
        f.IFDM1[1] = type;
        for (int c : active) f.IFDM1[19 + c] = 1;
        f.IFDM1[30] = kind;
        // The value names its origin: 43 is component 4 of case 3. The BV slots get 1000 plus
        // their index, so a slot that was not written is recognised by its old value.
        for (int k = 1; k <= 7; ++k)
            for (int c = 1; c <= 5; ++c) T(k, c) = static_cast<float>(10 * k + c);
        for (int i = 1; i <= 120; ++i) fdmlst().BV[i] = 1000.0f + i;
    }
    // The calculation record on unit 10.
    struct Record {
        float anzz = 0, anzst = 0, versio = 0;
        Array1<float, 120> bv{};
        std::array<char, 16> name{};
    };
    static Record record() {
        Record r;
        int st = 0;
        // Unit 10 must already be open on ARB1, by open_words, when this is called. The status is
        // not passed on; a failed read shows in the values compared.
        Fundl(10, st, r.anzz, r.anzst, r.bv, r.name, r.versio);
        return r;
    }
    bool run() {
        int st = 0;
        Sch_arb1(st);
        // Success means that no exit code was recorded, whatever st says. Codes left from an
        // earlier run would count as failure, so they must be cleared before a second run that is
        // to be judged.
        return exit_codes_.empty();
    }
    std::string arb1() const { return read(m4k() / "arb1"); }
    // Three header words precede the values, so BV 10 is word 13 of the file.
    float BV(int i) const { return real_word(arb1(), 3 + i); }

    std::string saved_;
    std::vector<std::string> lw_messages_;
    int entered_ = 0, transferred_ = 0;
};

TEST_F(Takeover, ActiveCasesFillTheSlotsInTurnByKind) {
    const struct {
        int kind;
        std::vector<int> taken;  // components taken
    } kinds[] = {{1, {1}}, {2, {1, 2, 4, 6}}, {3, {1, 2, 3, 4, 5, 6, 7}}};
    // Slot n of component k is BV[base[k] + n], with four slots per component; the last one, 116 +
    // 4, is the end of BV. Components 4 and 6 are stored with the opposite sign.
    const int base[8] = {0, 9, 13, 39, 17, 21, 50, 116};
    const float sign[8] = {0, 1, 1, 1, -1, 1, -1, 1};
    for (const auto& kd : kinds) {
        SCOPED_TRACE("kind " + std::to_string(kd.kind));
        fundih() = FUNDIH();
        position({1, 3}, kd.kind);
        save_record();
        ASSERT_TRUE(run()) << (remarks_.empty() ? "" : remarks_.front());
        for (int k = 1; k <= 7; ++k) {
            const bool taken = std::find(kd.taken.begin(), kd.taken.end(), k) != kd.taken.end();
            for (int n = 1; n <= 4; ++n) {
                // The active cases 1 and 3 must move up into slots 1 and 2 without a gap, and
                // slots 3 and 4 stay as they were. For component 4 this puts -43 into BV 19; with
                // kind 1, which does not take it, BV 19 stays 1019.
                const int c = n == 1 ? 1 : n == 2 ? 3 : 0;
                const float want = taken && c ? sign[k] * (10.0f * k + c) : 1000.0f + base[k] + n;
                EXPECT_EQ(BV(base[k] + n), want) << "component " << k << " slot " << n;
            }
        }
        EXPECT_EQ(BV(36), 1036.0f) << "type 1 takes no impact case";
    }
    // The record: header words, BV, the name field's count word, the old bytes behind.
    const std::string a = arb1();
    ASSERT_EQ(a.size(), saved_.size());
    EXPECT_EQ(real_word(a, 1), 120.0f);
    EXPECT_EQ(real_word(a, 2), 1.0f);
    EXPECT_EQ(real_word(a, 3), 2.32f);
    EXPECT_EQ(real_word(a, 124), 4.111f);
    EXPECT_EQ(a.substr(4 * 124, 16), std::string(16, '\0'));
    EXPECT_EQ(a.substr(4 * 128), saved_.substr(4 * 128)) << "words 129 on keep the sequential record";

    // Read back as the run control reads it.
    open_words(10, "arb1");
    Record r = record();
    EXPECT_EQ(r.anzz, 120.0f);
    EXPECT_EQ(r.bv[10], 11.0f);
    EXPECT_EQ(r.bv[18], -41.0f);
    EXPECT_EQ(r.name, (std::array<char, 16>{}));
}

TEST_F(Takeover, TransferredValuesSingleAndSummed) {
    position({1, 2}, 3);
    // The summing flag of case c is IFDM1[24 + c]. Case 1 keeps single mode, so its entered 80
    // replaces the 50 of the table; case 2 adds up to 50 + 30 + 5 = 85.
    fundih().IFDM1[26] = 1;  // case 2 sums
    T(1, 1) = 50.0f;
    T(1, 2) = 50.0f;
    enter(1, 11, 1, 80.0);   // single mode: the cell's value
    enter(2, 3, 1, 30.0);    // sum mode: row 11 plus rows 1-10
    enter(2, 7, 1, 5.0);
    enter(1, 11, 4, 12.0);   // a moment, reversed
    save_bindings();
    save_record();
    ASSERT_TRUE(run()) << (remarks_.empty() ? "" : remarks_.front());
    EXPECT_EQ(BV(10), 80.0f);
    EXPECT_EQ(BV(11), 85.0f);
    EXPECT_EQ(BV(18), -12.0f);
}

TEST_F(Takeover, TheImpactCaseByType) {
    for (int type : {1, 2, 4, 5}) {
        SCOPED_TRACE("type " + std::to_string(type));
        fundih() = FUNDIH();
        position({1}, 3, type);
        // The flag of case 5 is what switches the impact case on.
        fundih().IFDM1[24] = 1;
        save_record();
        ASSERT_TRUE(run());
        // Types 1 and 5 ignore the case even when it is active. For the others it goes to slots of
        // its own, in the component order 4, 5, 3, 2 from BV 64 on, with component 4 reversed as
        // elsewhere.
        const bool taken = type != 1 && type != 5;
        EXPECT_EQ(BV(36), taken ? 15.0f : 1036.0f);
        EXPECT_EQ(BV(64), taken ? -45.0f : 1064.0f);
        EXPECT_EQ(BV(65), taken ? 55.0f : 1065.0f);
        EXPECT_EQ(BV(66), taken ? 35.0f : 1066.0f);
        EXPECT_EQ(BV(67), taken ? 25.0f : 1067.0f);
    }
}

// Every stop: the remark, the early end signalled, and ARB1 as the input program left it.
class TakeoverStop : public Takeover {
protected:
    // Calls run() itself and compares ARB1 with saved_, so the caller must save the record after
    // its last change. It also expects exactly one exit code, one signal and one remark since the
    // last reset.
    void expect_stopped(const std::string& remark_part) {
        EXPECT_FALSE(run());
        ASSERT_EQ(exit_codes_.size(), 1u);
        EXPECT_NE(exit_codes_[0], 0);
        EXPECT_EQ(signals(), 1);
        ASSERT_EQ(remarks_.size(), 1u);
        EXPECT_NE(remarks_[0].find(remark_part), std::string::npos) << remarks_[0];
        EXPECT_EQ(arb1(), saved_) << "nothing written into ARB1";
    }
};

TEST_F(TakeoverStop, VerticalLoadAtTheLimit) {
    position({2}, 1);
    T(1, 2) = 1.0e-5f;
    save_record();
    ASSERT_TRUE(run()) << "1.0E-5 passes";
    EXPECT_EQ(BV(10), 1.0e-5f);

    // The first run succeeded and rewrote ARB1. Saving again brings back the sequential record and
    // renews saved_, so that the comparison after the stop has the right reference.
    exit_codes_.clear();
    T(1, 2) = 0.9e-5f;
    save_record();
    // The literal is split after \xE1 because the following e is a hex digit and would be read as
    // part of the escape.
    expect_stopped("  Vertikallast mu\xE1 gr\x94\xE1" "er als Null sein !  ");
}

TEST_F(TakeoverStop, ImpactVerticalLoad) {
    // Type 2 is needed here, as type 1 would skip the impact case and its zero load. Case 1 has a
    // valid load, so the stop can come only from case 5; its remark has a different word order
    // from the one above.
    position({1}, 1, 2);
    fundih().IFDM1[24] = 1;
    T(1, 5) = 0.0f;
    save_record();
    expect_stopped("  Vertikallast mu\xE1 gr\x94\xE1" "er Null als sein !  ");
}

TEST_F(TakeoverStop, LoadsTheTransferCannotDeliver) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        int k;
        bool sum;
        double value;
    } cases[] = {
        {"not available", 1, false, mask::kNotAvailable},
        {"not available, to be negated", 4, false, -mask::kNotAvailable},
        {"not available, second moment", 6, false, 2.0 * mask::kNotAvailable},
        {"not available in a sum", 1, true, mask::kNotAvailable},
        {"not available in a sum, to be negated", 4, true, mask::kNotAvailable},
        {"beyond the REAL range", 2, false, 1.0e39},
        {"beyond the REAL range in a sum", 7, true, -1.0e39},
        {"no number", 5, false, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so each must first undo the last: the open unit, the
        // position, the bind table in memory and its file, and the recorded codes and remarks.
        io::close_all();  // the stop before left ARB1 open
        fundih() = FUNDIH();
        mask::Lwfree();
        fs::remove(plan() / "dat0001.016");
        exit_codes_.clear();
        remarks_.clear();
        // signals() counts from this mark, so the signal of the case before is not included.
        signals_before_ = xferbank::qxman_events();
        position({1, 2}, 3);
        fundih().IFDM1[26] = c.sum ? 1 : 0;
        // A summed case gets the bad value in row 4, one of the added rows, a single one in row
        // 11. Case 1 stays valid, so the remark has to name case 2.
        enter(2, c.sum ? 4 : 11, c.k, c.value);
        save_bindings();
        save_record();
        expect_stopped("Lastfall 2");
        // A failed ASSERT in expect_stopped leaves only that helper, so the list may still be
        // empty here and must not be indexed.
        if (!remarks_.empty()) {
            EXPECT_NE(remarks_[0].find("Spalte " + std::to_string(c.k)), std::string::npos) << remarks_[0];
        }
    }
}

TEST_F(TakeoverStop, ABoundLoadWhoseSourceCannotBeRead) {
    position({1}, 1);
    bind_to_nothing(1, 11, 1);
    save_bindings();
    save_record();
    expect_stopped("Lastfall 1");
}

TEST_F(TakeoverStop, ARecordThatCannotBeReadStopsAfterItsMessage) {
    write(m4k() / "arb1", "kaputt");
    // save_record is not used, so the reference is set by hand. The failure is reported in
    // messages_ and not as a remark, which is why expect_stopped does not fit.
    saved_ = "kaputt";
    EXPECT_FALSE(run());
    EXPECT_EQ(exit_codes_.size(), 1u);
    EXPECT_EQ(signals(), 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("arb1"), std::string::npos) << messages_[0];
    EXPECT_EQ(arb1(), saved_);
}

TEST_F(Takeover, NewDimensionsGoBackIntoTheSequentialRecord) {
    position({1}, 1, 1);
    grfgeo().RFDM[1] = 1.0f;
    save_record();
    ASSERT_TRUE(run());
    // The run control's new record: other footing sides.
    open_words(10, "arb1");
    Record r = record();
    // Stands in for the result of a calculation: two values are changed in the record just read,
    // and the rest is written back as it was.
    r.bv[27] = 2.5f;
    r.bv[28] = 3.5f;
    int st = 0;
    // The name has no terminator and may hold zero bytes, so its length of 16 is given explicitly.
    Funds(10, st, r.anzz, r.anzst, r.bv, std::string_view(r.name.data(), 16), r.versio);
    L44fls();
    io::close(10);

    // Clearing BV here, and RFDM before the final read, makes sure that the values checked below
    // come from the file and not from memory.
    fdmlst().BV.fill(0.0f);
    ASSERT_TRUE(Sch_aend());
    const std::string a = arb1();
    EXPECT_EQ(a.size(), 4531u) << "just the sequential record";
    ASSERT_TRUE(io::open(10, "C:\\ORVALIS\\M4K\\arb1", {io::Status::Old, io::Form::Unformatted,
                                                         io::Access::Sequential, 0}).ok());
    grfgeo().RFDM.fill(0.0f);
    ASSERT_EQ(Fund_l(10), kFundGelesen);
    io::close(10);
    // 2.5 shows that the changed side arrived, and BV 10 = 11 that the load taken over earlier
    // survived the way back.
    EXPECT_EQ(fdmlst().BV[27], 2.5f);
    EXPECT_EQ(fdmlst().BV[10], 11.0f);
    EXPECT_NE(grfgeo().RFDM[1], 1.0f) << "the footing side came back from BV";
}

}  // namespace
}  // namespace orv::footing::testing
