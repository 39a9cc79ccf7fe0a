// The work file ARB1 through Datout and Datinp: the records each switch selects, a
// byte-exact round trip, the tolerated tail and the stops of a damaged file.
#include "bearing/oldlib/oldlib_fixture.h"

#include "bearing/input/record.h"
#include "bearing/oldlib/texts.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv::bearing {
namespace {

// Writes the global input area to a work file, clears the area, reads the file back and compares
// the two, or feeds the reader files built word by word. The fixture's helpers open, use and close
// one fixed unit around each transfer, so writing and reading never overlap. Datout and Datinp
// both work on the area that bcapcm_area() returns, which is why it is emptied before and after
// each test. A stop routine that only collects its texts replaces the real stop, so a damaged file
// shows up as an entry in stops.
constexpr int kUnit = 7;

class Arb1 : public testing::OldLibTree {
protected:
    void SetUp() override {
        OldLibTree::SetUp();
        if (HasFatalFailure()) return;
        bcapcm_area() = bcapcm{};
        set_contrl_hook({});
        // The routine returns to its caller, so a stop does not end the test. Datinp has to leave
        // by itself after reporting, and the tests for damaged files count exactly one entry.
        set_stop_routine([this](std::string_view text) { stops.emplace_back(text); });
    }
    void TearDown() override {
        // Covers a test that ended with the unit still open, before the tree is taken down.
        io::close(kUnit);
        set_contrl_hook({});
        bcapcm_area() = bcapcm{};
        OldLibTree::TearDown();
    }

    // The default check word 1 keeps the hook from running. An ASSERT that fails here leaves only
    // this helper, not the test that called it.
    void write_file(const char* name = "ARB1", int check = 1) {
        ASSERT_TRUE(io::open(kUnit, name, {io::Status::Replace, io::Form::Unformatted}).ok());
        EXPECT_TRUE(Datout(kUnit, check).ok());
        ASSERT_TRUE(io::close(kUnit).ok());
    }
    void read_file(const char* name = "ARB1") {
        ASSERT_TRUE(io::open(kUnit, name, {io::Status::Old, io::Form::Unformatted}).ok());
        // The status word is needed for the call but not passed on; the tests judge a read by
        // stops and by the contents of the area.
        int status = 0;
        Datinp(kUnit, status);
        io::close(kUnit);
    }
    // The record lengths of the file, in order.
    std::vector<std::size_t> record_sizes(const char* name = "ARB1") {
        // Reading ends at the first record that does not come back ok, the end of the file
        // included, so only complete records are counted. The open is checked with EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        std::vector<std::size_t> sizes;
        EXPECT_TRUE(io::open(kUnit, name, {io::Status::Old, io::Form::Unformatted}).ok());
        for (std::string r; io::read_record(kUnit, r).ok();) sizes.push_back(r.size());
        io::close(kUnit);
        return sizes;
    }
    // A file of the given records, written by hand.
    void write_records(const std::vector<std::vector<std::int32_t>>& records) {
        ASSERT_TRUE(io::open(kUnit, "ARB1", {io::Status::Replace, io::Form::Unformatted}).ok());
        // One inner vector becomes one record of four bytes per word, so a test sets a record's
        // length by its number of words.
        for (const auto& r : records) io::write_unf(kUnit, {std::span<const std::int32_t>(r)});
        ASSERT_TRUE(io::close(kUnit).ok());
    }

    std::vector<std::string> stops;
};

// The defaults of a new input.
void new_input(bcapcm& b) {
    // The fill has to come first, since switches 4 and 5 then get the value 1, which selects
    // neither the length nor the safety record.
    b.switches.fill(2);
    b.switches[4] = 1;
    b.switches[5] = 1;
    b.options.fill(1);
    b.options[6] = 2;
    b.first_visit.fill(1);
}

// Two layers with ground water, loads, a rectangle, the design task and a working list.
void full_position(bcapcm& b) {
    // Starts from the defaults and then turns on each optional record. Title 2 stays empty, so an
    // unset text goes through the file as well.
    new_input(b);
    b.title[1] = "Titel eins";
    b.title[3] = "dritte Zeile";
    b.layers = 2;
    b.layer_name[1] = "Sand";
    b.layer_name[2] = "Kies";
    for (int i = 0; i <= 2; ++i) {
        b.points[i] = 3;
        for (int j = 1; j <= 3; ++j) {
            b.x[i][j] = 5.0f * static_cast<float>(j - 1);
            // Gives each point of a line its own height: for i = 1, j = 2 it is 10 - 2.5 + 0.25 =
            // 7.75 at x = 5. A mixed-up line or point would therefore show in the comparison.
            b.y[i][j] = 10.0f - 2.5f * static_cast<float>(i) + 0.125f * static_cast<float>(j);
        }
    }
    b.soil[1] = {19.0f, 11.0f, 0.0f, 32.5f};
    b.soil[2] = {20.5f, 10.5f, 5.0f, 27.5f};
    b.switches[1] = 1;
    b.water_points = 2;
    b.wx[1] = 0.0f, b.wy[1] = 4.0f, b.wx[2] = 10.0f, b.wy[2] = 4.5f;
    b.switches[3] = 1;
    b.load_rows = 1;
    b.load[1] = {0.0f, 2.0f, 10.0f, 15.0f};
    b.switches[4] = 2;
    b.length = 3.25f;
    b.switches[5] = 2;
    b.safety = 2.5f;
    b.switches[7] = 7;
    b.fu = {4.0f, 9.0f, 6.0f, 9.0f, 5.0f, 10.0f, 500.0f};
    b.work_points = 2;
    b.gx[1] = -1.0f, b.gy[1] = 9.5f, b.gx[2] = 4.0f, b.gy[2] = 9.0f;
    b.options[12] = 33;
    b.pause = 1;
    b.first_visit[2] = 0;
    // The last of the 100 flags, so a flags record cut short would be noticed.
    b.first_visit[100] = 5;
}

TEST_F(Arb1, ANewInputHoldsTheFixedRecordsOnly) {
    new_input(bcapcm_area());
    write_file();
    // Three titles of 80 bytes, then twelve single words: the layer count, the point count of the
    // surface and ten switches. After them come the footing with 7 words (28), the working point
    // count, 20 options (80), the pause option and 100 flags (400).
    const std::vector<std::size_t> want{80, 80, 80, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 28, 4, 80, 4, 400};
    EXPECT_EQ(record_sizes(), want);
}

TEST_F(Arb1, SwitchesSelectTheOptionalRecords) {
    struct Case {
        int water, loads, shape, task;
        std::size_t records;
    };
    // 20 fixed records for no layers; the water and load lists add a count and their rows.
    for (const Case c : {Case{2, 2, 1, 1, 20}, Case{1, 2, 1, 1, 23}, Case{2, 1, 3, 1, 22}, Case{2, 2, 2, 1, 21},
                         Case{2, 2, 3, 2, 21}}) {
        bcapcm& b = bcapcm_area();
        b = bcapcm{};
        new_input(b);
        b.switches[1] = c.water, b.switches[3] = c.loads, b.switches[4] = c.shape, b.switches[5] = c.task;
        b.water_points = 2;  // written only with switch 1 = 1
        b.load_rows = 1;     // only with switch 3 = 1
        write_file();
        EXPECT_EQ(record_sizes().size(), c.records) << c.water << c.loads << c.shape << c.task;
    }
}

TEST_F(Arb1, ARoundTripIsByteExact) {
    full_position(bcapcm_area());
    const bcapcm before = bcapcm_area();
    write_file("ARB1");
    // Cleared so that the values compared below can come only from the file.
    bcapcm_area() = bcapcm{};
    read_file("ARB1");
    EXPECT_TRUE(stops.empty());
    const bcapcm& b = bcapcm_area();
    EXPECT_EQ(b.layer_name[2].str(), before.layer_name[2].str());
    EXPECT_EQ(b.x, before.x);
    EXPECT_EQ(b.y, before.y);
    EXPECT_EQ(b.soil, before.soil);
    EXPECT_EQ(b.wy, before.wy);
    EXPECT_EQ(b.load, before.load);
    EXPECT_EQ(b.fu, before.fu);
    EXPECT_EQ(b.length, 3.25f);
    EXPECT_EQ(b.safety, 2.5f);
    EXPECT_EQ(b.options, before.options);
    EXPECT_EQ(b.pause, 1);
    EXPECT_EQ(b.first_visit, before.first_visit);
    // Writing again what was read also covers the fields not compared one by one, such as titles,
    // switches and counts.
    write_file("ARB1B");
    EXPECT_EQ(read(m4k() / "ARB1"), read(m4k() / "ARB1B"));
}

TEST_F(Arb1, TheCheckRunsOnlyWithCheckWordZero) {
    int runs = 0;
    set_contrl_hook([&] { ++runs; });
    new_input(bcapcm_area());
    write_file("ARB1", 1);
    EXPECT_EQ(runs, 0);
    write_file("ARB1", 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(Arb1, AFileWithoutTheTailReadsAndKeepsTheFlags) {
    new_input(bcapcm_area());
    // The 18 records up to the options of a new input, without pause option and flags.
    std::vector<std::vector<std::int32_t>> records(3, std::vector<std::int32_t>(20, 0x20202020));
    records.push_back({0});
    records.push_back({0});
    for (int k = 1; k <= 10; ++k) records.push_back({k == 4 || k == 5 ? 1 : 2});
    records.push_back(std::vector<std::int32_t>(7, 0));
    records.push_back({0});
    records.push_back(std::vector<std::int32_t>(20, 1));
    write_records(records);
    bcapcm& b = bcapcm_area();
    // Values that differ from the defaults, so it can be seen that a file ending before these
    // records leaves them alone.
    b.pause = 1;
    b.first_visit.fill(7);
    read_file();
    EXPECT_TRUE(stops.empty());
    EXPECT_EQ(b.pause, 1);
    EXPECT_EQ(b.first_visit[100], 7);
    // With the pause option but a short flags record: the words read stay.
    records.push_back({2});
    // Three words replace flags 1 to 3 only; flag 4 keeps its 7 from before the first read.
    records.push_back({0, 0, 0});
    write_records(records);
    read_file();
    EXPECT_TRUE(stops.empty());
    EXPECT_EQ(b.pause, 2);
    EXPECT_EQ(b.first_visit[3], 0);
    EXPECT_EQ(b.first_visit[4], 7);
}

TEST_F(Arb1, CountsBeyondTheirLimitsStop) {
    // A count at its limit + 1 (or negative) in each count record.
    struct Case {
        const char* what;
        std::vector<std::vector<std::int32_t>> tail;  // after the three titles
    };
    const std::vector<std::int32_t> none;
    // Builds the ten switch records with the defaults of a new input, except for water (1) and
    // loads (3), which decide whether a count record follows.
    auto switches = [](int water, int loads) {
        std::vector<std::vector<std::int32_t>> s;
        for (int k = 1; k <= 10; ++k) s.push_back({k == 1 ? water : k == 3 ? loads : k == 4 || k == 5 ? 1 : 2});
        return s;
    };
    auto with = [](std::vector<std::vector<std::int32_t>> a, const std::vector<std::vector<std::int32_t>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Each tail ends at the faulty count, and everything before it is valid. The accepted maximums
    // are thus 20 layers, 30 points, 30 water points, 20 load rows and 31 working points.
    const std::vector<Case> cases{
        {"layers 21", {{21}}},
        {"layers -1", {{-1}}},
        {"points 31", {{0}, {31}}},
        {"water points 31", with(with({{0}, {0}}, switches(1, 2)), {{31}})},
        {"load rows 21", with(with({{0}, {0}}, switches(2, 1)), {{21}})},
        {"working points 32", with(with({{0}, {0}}, switches(2, 2)), {std::vector<std::int32_t>(7, 0), {32}})},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the texts of the case before must go or the count of one
        // would fail.
        stops.clear();
        std::vector<std::vector<std::int32_t>> records(3, std::vector<std::int32_t>(20, 0x20202020));
        records.insert(records.end(), c.tail.begin(), c.tail.end());
        write_records(records);
        read_file();
        ASSERT_EQ(stops.size(), 1u) << c.what;
        EXPECT_NE(stops[0].find("ARB1"), std::string::npos) << stops[0];
    }
}

TEST_F(Arb1, AShortFileStopsWithItsMessage) {
    full_position(bcapcm_area());
    write_file();
    std::string bytes = read(m4k() / "ARB1");
    // Cut inside the foundation record.
    bytes.resize(bytes.size() / 2);
    // The half file is written back as raw bytes, past the record routines, so that the last
    // record really breaks off.
    write(m4k() / "ARB1", bytes);
    bcapcm_area() = bcapcm{};
    read_file();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NE(stops[0].find("ARB1"), std::string::npos) << stops[0];
    EXPECT_NE(stops[0].find("I/O status"), std::string::npos) << stops[0];
}

}  // namespace
}  // namespace orv::bearing
