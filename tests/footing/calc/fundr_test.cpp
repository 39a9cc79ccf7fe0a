// The run control with doubles for the calculation parts: the dispatch and the
// two-axis loop, the result store ARB10 and the protocol ARB3 against golden files,
// the size of the store by footing type, the new record when the parts ask for it.
#include "footing/input/fundih.h"
#include "masklib/screen/progress.h"
#include "masklib/services/areas.h"

#include "calc_fixture.h"
#include "part_doubles.h"
#include "masklib/screen/screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::footing::testing {
namespace {

// Runs Fundr on a small input record while doubles stand in for the calculation parts, then reads
// the files it leaves behind. A test writes ARB1 with record(), installs its doubles and calls
// fundr(), in that order, because Fundr reads the record before it calls a part. The doubles fill
// the shared RunControl and choose the next step through Teilcode. The checks then go through the
// store ARB10, the protocol ARB3 and the word files FU1 and FU2. Tests that run several cases
// forget the word store before each.
const fs::path kData = fs::path(ORV_SOURCE_DIR) / "tests" / "footing" / "calc" / "data";

class RunControlTest : public CalcFolder {
protected:
    void SetUp() override {
        CalcFolder::SetUp();
        mask::progress_state() = mask::ProgressState{};
        mask::compos().number = 1;
        mask::compos().name = "FUNDAMENT 21";
        // One position in the batch list, started.
        std::string stap = pad("FUNDAMENT 21", 16) + "R.409" + "   1" + "   0" + std::string(7, ' ');
        // Each row is 36 characters: 16 + 5 + 4 + 4 + 7 in the started first one and 25 + 11 in
        // the 59 fillers. The rows must stay equally long for the list to keep its layout.
        for (int r = 2; r <= 60; ++r) stap += std::string(25, 'x') + std::string(11, ' ');
        write(m4k() / "stap", stap);
    }
    // ARB1 in word form for a footing of the type and eccentricity.
    void record(float type, float one_axis, float two_axis) {
        // The fill byte marks everything the record does not cover, so a test can tell later
        // whether a write ran past it.
        write(m4k() / "ARB1", std::string(4531, '\x55'));
        open_words(10, "ARB1");
        Array1<float, 120> bv{};
        // Every word gets a different value, such as 13.5 for BV(27), so a value written back can
        // be told from the one it replaces.
        for (int i = 1; i <= 120; ++i) bv[i] = 0.5f * i;
        bv[5] = type;
        bv[6] = one_axis;
        bv[7] = two_axis;
        int st = 0;
        Funds(10, st, 120.0f, 1.0f, bv, std::string(16, '\0'), 2.32f);
        // The words pass through the word store, so they are flushed while the unit is still open.
        L44fls();
        io::close(10);
    }
    // Static, so that a double with an empty capture list can call it.
    static void results(RunControl& s) { fill_results(s); }
    // On the program thread of an offscreen window: the progress window draws.
    int fundr(int& neuabm) {
        // The protocol unit is opened before Fundr and closed after it, both on the program
        // thread; only then can a test read ARB3 whole.
        int st = 0;
        mask::testing::run_program("SOKL2", "", [&] {
            mask::testing::set_up_main_window("SOKL2");
            EXPECT_TRUE(io::open(kProtocolUnit, "C:\\ORVALIS\\M4K\\ARB3", {}).ok());
            Fundr(st, kProtocolUnit, neuabm);
            io::close(kProtocolUnit);
        });
        return st;
    }
    std::string store() const { return read(m4k() / "ARB10"); }
    // Item numbers of the store in their order.
    std::vector<int> items() const {
        // Walks the store from word 10 up to the word number held in word 2. Word w begins at byte
        // 4 * (w - 1). An entry has five leading words: the top byte of the first gives p, the low
        // half of the fourth gives r, and the fifth is the item number. The next entry is 5 + r +
        // p / 4 words on, so r = 6 and p = 8 would step 13 words. The step is at least 5, so the
        // loop ends.
        const std::string s = store();
        std::vector<int> found;
        int w = 10;
        const int last = static_cast<int>(real_word(s, 2));
        while (w < last) {
            const int r = static_cast<unsigned char>(s[4 * (w - 1) + 12]) | static_cast<unsigned char>(s[4 * (w - 1) + 13]) << 8;
            const int p = static_cast<unsigned char>(s[4 * (w - 1) + 3]);
            found.push_back(int_word(s, w + 4));
            w += 5 + r + p / 4;
        }
        return found;
    }
    void golden(const std::string& name, const std::string& bytes) {
        // With ORV_UPDATE_GOLDEN set the reference is written from this run first, and the
        // comparison then reads back those same bytes.
        const fs::path file = kData / name;
        if (std::getenv("ORV_UPDATE_GOLDEN")) write(file, bytes);
        EXPECT_EQ(bytes, read(file)) << name;
    }
};

TEST_F(RunControlTest, StoreAndProtocolOfASocketFooting) {
    record(2.0f, 1.0f, 0.0f);
    int calls = 0;
    set_calc_parts({.Sokl21 = [&](int unit, RunControl& s) {
        ++calls;
        EXPECT_EQ(unit, kProtocolUnit);
        EXPECT_EQ(s.BV[5], 2.0f) << "the record is read before the part";
        EXPECT_EQ(s.SW1 + s.SW2 + s.SW3 + s.SW4, 4);
        results(s);
    }});
    // Starts at -1, so the 0 expected below has to come from Fundr.
    int neuabm = -1;
    EXPECT_EQ(fundr(neuabm), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(neuabm, 0);
    ASSERT_TRUE(exit_codes_.empty()) << (messages_.empty() ? "" : messages_.front());
    const std::string s = store();
    // Fatal, because the reads below index into these bytes. 3200 bytes are the 800 words that
    // word 1 states.
    ASSERT_EQ(s.size(), 3200u);
    EXPECT_EQ(real_word(s, 1), 800.0f);
    EXPECT_EQ(real_word(s, 2), 731.0f);
    EXPECT_EQ(items(), (std::vector<int>{111, 112, 113, 114, 115, 116, 117, 118, 119, 110, 108, 109}));
    golden("socket.ARB10", s);

    const std::string protocol = read(m4k() / "ARB3");
    golden("socket.ARB3", protocol);
    EXPECT_EQ(std::count(protocol.begin(), protocol.end(), '\n'), 2 + 120 + 16 + 100);
    // The general results as read back from the store.
    EXPECT_NE(protocol.find("     Spalte  100 ERGV (1-4, x )     2.00000    3.00000    4.00000    5.00000"),
              std::string::npos);
    // ARB1 keeps its word form.
    EXPECT_EQ(real_word(read(m4k() / "ARB1"), 1), 120.0f);
}

TEST_F(RunControlTest, StoreSizeByTypeAndLeftOutSocketItems) {
    const struct {
        float type;
        float koe51, koe52;
        float last;
        // The end word follows from the items kept. Items 114 to 119 add 120 words to 611, giving
        // 731. KOE(5,2) = 0 leaves out item 116 and 20 words, giving 711; with KOE(5,1) = 0 item
        // 117 goes too, giving 691. Types 4 and 5 have items 120 to 125 instead, 132 words, giving
        // 743. For the other types KOE changes nothing.
        std::vector<int> order;
    } cases[] = {
        {1.0f, 1, 1, 611, {111, 112, 113, 110, 108, 109}},
        {1.5f, 1, 1, 611, {111, 112, 113, 110, 108, 109}},
        {3.0f, 1, 1, 731, {111, 112, 113, 114, 115, 116, 117, 118, 119, 110, 108, 109}},
        {3.0f, 1, 0, 711, {111, 112, 113, 114, 115, 117, 118, 119, 110, 108, 109}},
        {2.0f, 0, 0, 691, {111, 112, 113, 114, 115, 118, 119, 110, 108, 109}},
        {3.5f, 1, 1, 611, {111, 112, 113, 110, 108, 109}},
        {4.0f, 1, 1, 743, {111, 112, 113, 120, 121, 122, 123, 124, 125, 110, 108, 109}},
        {5.0f, 1, 1, 743, {111, 112, 113, 120, 121, 122, 123, 124, 125, 110, 108, 109}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " KOE(5,1) " + std::to_string(c.koe51) + " KOE(5,2) " +
                     std::to_string(c.koe52));
        reset_word_store();
        record(c.type, 0.0f, 0.0f);
        set_calc_parts({.Sokl21 = [&](int, RunControl& s) {
            // The fill comes first, so the two switches of the case stand whatever it put there.
            results(s);
            s.KOE(5, 1) = c.koe51;
            s.KOE(5, 2) = c.koe52;
        }});
        int neuabm = 0;
        fundr(neuabm);
        EXPECT_EQ(real_word(store(), 2), c.last);
        EXPECT_EQ(items(), c.order);
        // The run control found item 110 behind whatever was left out.
        EXPECT_EQ(run_control().ERGV(3, 7), 3.07f);
    }
}

// The two-axis word alone selects Sokl27, even with the one-axis word set. FU9 ends the run
// without punching, and FU31 leads to Sokl31. In the third case Sokl31 first answers FU27, which
// brings a second pass through Sokl27, and then ENDE.
TEST_F(RunControlTest, TwoAxisLoopAndItsStops) {
    const struct {
        std::vector<std::string> codes;  // what Sokl27 leaves, pass by pass
        int punching;                    // Sokl31 calls
        std::string punching_code;       // what Sokl31 leaves
    } cases[] = {
        {{"FU9  "}, 0, ""},
        {{"FU31 "}, 1, "ENDE "},
        {{"FU31 ", "FU31 "}, 2, "FU27 "},  // punching asks for new dimensions once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes.front());
        reset_word_store();
        record(1.0f, 1.0f, 1.0f);
        // Longer than the new file and not zero, so leftovers would show in the comparison with
        // 560 zero bytes below.
        write(m4k() / "FU1", std::string(900, '\x11'));  // of an earlier run
        std::size_t pass = 0;
        int punching = 0;
        set_calc_parts({.Sokl21 = [](int, RunControl&) { ADD_FAILURE() << "the two-axis footing went one-axis"; },
                        .Sokl27 =
                            [&](int, RunControl& s) {
                                EXPECT_EQ(real_word(read(m4k() / "FU1"), 20), 0.0f);
                                results(s);
                                // The value differs by pass, 100 and then 101, so the check in
                                // Sokl31 proves that the regions come from the pass just made.
                                s.BEWZRI[1] = 100.0f + static_cast<float>(pass);
                                // The index stops at the last code, so an extra pass shows up as a
                                // wrong count below instead of an exception from at().
                                s.Teilcode = c.codes.at(std::min(pass, c.codes.size() - 1));
                                ++pass;
                            },
                        .Sokl31 =
                            [&](int, RunControl& s) {
                                EXPECT_EQ(s.BEWZRV[1], s.BEWZRI[1]) << "the regions before the punching";
                                ++punching;
                                // With two calls expected, the first sees 1 < 2 and asks for new
                                // dimensions, and the second sees 2 < 2 fail and ends the loop.
                                s.Teilcode = punching < c.punching ? c.punching_code : "ENDE ";
                            }});
        int neuabm = 0;
        fundr(neuabm);
        EXPECT_EQ(punching, c.punching);
        EXPECT_EQ(pass, c.codes.size());
        EXPECT_EQ(read(m4k() / "FU1"), std::string(560, '\0')) << "made new, word 20 0.0";
        EXPECT_EQ(read(m4k() / "FU2"), std::string(160, '\0'));
    }
}

TEST_F(RunControlTest, NewDimensionsAreWrittenBackIntoTheRecord) {
    record(1.0f, 0.0f, 0.0f);
    set_calc_parts({.Sokl21 = [](int, RunControl& s) {
        results(s);
        s.BV[27] = 4.25f;
        s.NEUABM = 1;
    }});
    int neuabm = 0;
    fundr(neuabm);
    EXPECT_EQ(neuabm, 1);
    const std::string a = read(m4k() / "ARB1");
    // BV(i) lies at word 3 + i of the record, so BV(27) is word 30.
    EXPECT_EQ(real_word(a, 3 + 27), 4.25f);
    EXPECT_EQ(real_word(a, 124), 4.111f);
    // The record ends with word 140, byte 560; the fill behind it must survive the rewriting.
    EXPECT_EQ(a.substr(4 * 140), std::string(4531 - 560, '\x55'));
}

TEST_F(RunControlTest, AWordFileThatCannotBeMadeEndsATwoAxisRun) {
    record(1.0f, 0.0f, 1.0f);
    fs::remove(m4k() / "FU1");
    // A folder with the name of the word file keeps FU2 from being created.
    fs::create_directory(m4k() / "FU2");
    int calls = 0;
    set_calc_parts({.Sokl27 = [&](int, RunControl&) { ++calls; }});
    int neuabm = 0;
    fundr(neuabm);
    // Either way of ending the program counts, so one filled list is enough. The run must end
    // before the first part is called and before a store exists.
    EXPECT_FALSE(exit_codes_.empty() && ends_.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fs::exists(m4k() / "ARB10"));
}

}  // namespace
}  // namespace orv::footing::testing
