// The results part of the reinforcement interface file, record by record through the
// library's reader.
#include "tests/footing/listing/fixture.h"

#include "footing/input/input.h"
#include "outside/rnfxchg.h"

namespace orv::footing::testing {
namespace {

class Schnittstelle : public Ergebnisliste {
protected:
    // The failing call and the callback are settings outside the fixture object. They are undone
    // before the base TearDown so that neither reaches into the next test, or into the next block
    // of a test that calls TearDown itself.
    void TearDown() override {
        rnfxchg::set_failing_call(0);
        set_scherg({});
        Ergebnisliste::TearDown();
    }
    // The records after the header and the four of the position part.
    std::vector<rnfxchg::Record> ergebnisse() {
        // Schcreat writes the file through the callback and the library reads it back. Of the 20
        // records, the first five are skipped and 15 remain. ASSERT cannot be used in a function
        // that returns a value, so a file that is too short yields an empty list, and the callers'
        // size check stops the test.
        arb10();
        set_scherg([](int& step) { return Scherg(step); });
        EXPECT_EQ(Schcreat(2), 0);
        std::vector<rnfxchg::Record> r;
        std::string error;
        EXPECT_EQ(rnfxchg::read_interface_file("arb19", r, error), 0) << error;
        EXPECT_EQ(r.size(), 20u);
        if (r.size() < 5) return {};
        return {r.begin() + 5, r.end()};
    }
    // The first four fields are integers and are included in count: a count of 20 means 16 values,
    // a count of 6 means two.
    static std::vector<float> werte(const rnfxchg::Record& r) {
        std::vector<float> v;
        for (int k = 5; k <= r.count; ++k) v.push_back(r.real(k));
        return v;
    }
};

TEST_F(Schnittstelle, RecordsOfEachFootingKind) {
    {
        SCOPED_TRACE("type 1: the regions with their pairs exchanged, the shear reinforcement, zeros");
        // A stored pair of 10.0 and 0.3 comes out as 0.3, 10.0. Lists shorter than eight pairs are
        // filled up with zeros.
        posten[112] = {10.0f, 0.3f, 8.0f, 0.45f};
        posten[111] = {12.0f, 0.5f};
        posten[113] = {4.25f};
        const auto r = ergebnisse();
        ASSERT_EQ(r.size(), 15u);
        for (const auto& s : r) EXPECT_EQ(s.type, 9);
        EXPECT_EQ(r[0].count, 20);
        EXPECT_EQ(r[0].integer(3), 1);
        EXPECT_EQ(r[0].integer(4), 8);
        EXPECT_EQ(werte(r[0]), (std::vector<float>{0.3f, 10.0f, 0.45f, 8.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(r[1].integer(3), 3);
        EXPECT_EQ(werte(r[1])[0], 0.5f);
        EXPECT_EQ(werte(r[1])[1], 12.0f);
        // From index 2 on, record i belongs to list 111 + i and carries the code i + 3. The trace
        // shows i + 11, the number of the writing step, so index 3 is step 14.
        for (std::size_t i = 2; i < r.size(); ++i) {
            SCOPED_TRACE(i + 11);
            EXPECT_EQ(r[i].count, 6);
            EXPECT_EQ(r[i].integer(1), 1);
            EXPECT_EQ(r[i].integer(2), 1);
            EXPECT_EQ(r[i].integer(3), static_cast<int>(i) + 3) << "the code";
            EXPECT_EQ(r[i].integer(4), 1);
            // A single value goes into the second field and the first stays 0; only list 113 was
            // stored.
            EXPECT_EQ(werte(r[i]), (std::vector<float>{0.0f, i == 2 ? 4.25f : 0.0f}));
        }
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("type 2 without bottom stirrups");
        // Lists 116 and 117 are absent, and their records are still written, with 0 as the value.
        // The records must not move up.
        posten = {{114, {1.14f}}, {115, {1.15f}}, {118, {1.18f}}, {119, {1.19f}}};
        const auto r = ergebnisse();
        ASSERT_EQ(r.size(), 15u);
        const std::vector<float> erwartet = {1.14f, 1.15f, 0.0f, 0.0f, 1.18f, 1.19f};
        for (std::size_t n = 0; n < erwartet.size(); ++n) EXPECT_EQ(werte(r[3 + n]), (std::vector<float>{0, erwartet[n]}));
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("type 4: the moment shares as width, reinforcement; rings and lengths as stored");
        // Lists 120 and 123 are exchanged like the regions, while 124 and 125 keep their order.
        // List 121 is absent and gives zeros.
        posten = {{120, {12.0f, 1.0f}}, {123, {3.5f, 0.8f}}, {124, {2.4f, 2.6f}}, {125, {0.55f, 0.65f}}};
        const auto r = ergebnisse();
        ASSERT_EQ(r.size(), 15u);
        EXPECT_EQ(r[9].integer(3), 12);
        EXPECT_EQ(werte(r[9]), (std::vector<float>{1.0f, 12.0f}));
        EXPECT_EQ(werte(r[10]), (std::vector<float>{0.0f, 0.0f}));
        EXPECT_EQ(werte(r[12]), (std::vector<float>{0.8f, 3.5f}));
        EXPECT_EQ(r[13].integer(3), 16);
        EXPECT_EQ(werte(r[13]), (std::vector<float>{2.4f, 2.6f}));
        EXPECT_EQ(werte(r[14]), (std::vector<float>{0.55f, 0.65f}));
    }
}

TEST_F(Schnittstelle, AFailingRecordNamesItsStep) {
    arb10();
    set_scherg([](int& step) { return Scherg(step); });
    // The eighth record of the file is step 14, the stirrups parallel Z at the top.
    rnfxchg::set_failing_call(3, 8);
    ::testing::internal::CaptureStderr();
    // The library's status is passed on unchanged, and no partly written file stays behind.
    EXPECT_EQ(Schcreat(2), rnfxchg::kRnfTest);
    // The message has two places for the status and two for the step. 123 does not fit and is
    // shown as two asterisks.
    Scherr(123, 14);
    const std::string e = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(e.find(" SCHCREAT - Fehler: 9914"), std::string::npos) << e;
    EXPECT_NE(e.find(" SCHCREAT - Fehler: **14"), std::string::npos) << "a status of three digits: " << e;
    EXPECT_FALSE(fs::exists(fs::current_path() / "arb19"));
}

}  // namespace
}  // namespace orv::footing::testing
