// The bearing-capacity calculation end to end on a fresh installed tree: the
// calculation start of the bearing-capacity input (arbi, STAP and stapcom as it leaves
// them) for each sample, the calculation program as a process, its listing, pictures,
// scratch file and plan entry, and the program it hands over to.
//
// ORV_UPDATE_GOLDEN=1 writes the golden files anew, ORV_RENEW_VIEWER_REFERENCE=1 the
// reference image.
#include "tests/e2e/session.h"
#include "masklib/screen/reference_image.h"

#include <cstdio>

namespace orv::mask::testing {
namespace {

const fs::path kData = fs::path(ORV_SOURCE_DIR) / "tests" / "e2e" / "data" / "bcap2";

class BearingCalculation : public Session {
protected:
    BearingCalculation() { golden_data_ = kData; }
    fs::path data(int row, int code) const { return position_file(row, code); }
    fs::path lock(int row) const { return position_lock(row); }
    std::string plan_row(int row) const { return plan_row_of(row); }
    // The calculation start for the sample with the start mask's output choice; the
    // calculation's boxes and paused pictures answered by its script. The log of the
    // program it handed over to, once written.
    std::string calculate(int row, const std::string& mode, const std::string& answers = "") {
        for (const char* log : {"kladd32.log", "batchr.log"}) fs::remove(m4k() / log);
        std::string keys = answers;
        for (int k = 0; k < 8; ++k) keys += "key Enter\n";
        script("bcap2", keys);
        const std::string tag = "start" + std::to_string(row);
        char name[20];
        std::snprintf(name, sizeof name, "GRUNDBRUCH %d", row);
        EXPECT_EQ(run("orv_calc_start", "tester", tag, {"--bearing", name, mode}), 0) << err(tag);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        for (;;) {
            for (const char* log : {"kladd32.log", "batchr.log"})
                if (wait_for_quietly(m4k() / log)) return log;
            // An early end signals the product manager and starts nothing.
            if (err(tag).find("product manager signalled") != std::string::npos) return "signalled";
            if (std::chrono::steady_clock::now() > until) return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    bool wait_for_quietly(const fs::path& file) const {
        if (!fs::exists(file)) return false;
        const std::string text = read(file);
        return !text.empty() && text.back() == '\n';
    }
};

// Every sample that calculates: its listing with the input part, "$AUSO" and the
// results, the geometry and slip-surface pictures, bcap.tmp, the plan entry with the
// picture count and the hand-over to the text editor.
TEST_F(BearingCalculation, SamplesAreCalculatedListedAndEntered) {
    for (const int row : {61, 62, 63, 64, 65, 66, 67}) {
        SCOPED_TRACE(row);
        const std::string before = plan_row(row);
        ASSERT_EQ(before[2], '0');
        const std::string log = calculate(row, "2");
        ASSERT_EQ(log, "kladd32.log") << err("start" + std::to_string(row));
        EXPECT_NE(read(m4k() / log).find(data(row, 3).filename().string()), std::string::npos) << read(m4k() / log);
        const std::string base = "sample" + std::to_string(row);
        golden(base + ".003", read(data(row, 3)));
        golden(base + ".101", read(data(row, 101)));
        golden(base + ".102", read(data(row, 102)));
        golden(base + ".tmp", read(m4k() / "bcap.tmp"));
        const std::string after = plan_row(row);
        EXPECT_EQ(after[2], '1') << "calculated";
        EXPECT_EQ(after.substr(20, 5), "    2") << "two pictures";
        EXPECT_NE(read(m4k() / "arbi").find("BATCHR.EXE"), std::string::npos);
    }
}

// Pause option 1: the program waits at the closed picture of the failure body, which
// the screen shows as drawn.
TEST_F(BearingCalculation, APausedPictureShowsTheFailureBody) {
    ASSERT_EQ(calculate(62, "2", "dump paused\n"), "kladd32.log") << err("start62");
    orv::testing::expect_like_reference(screens() / "paused.png", kData / "paused_reference.png");
}

// A batch run hands over to the batch program; a calculation that stops lists nothing,
// enters nothing and hands over to the batch program too.
TEST_F(BearingCalculation, BatchRunsAndStopsGoToTheBatchProgram) {
    ASSERT_EQ(calculate(61, "0"), "batchr.log") << err("start61");
    EXPECT_EQ(plan_row(61)[2], '1');
    EXPECT_TRUE(fs::exists(data(61, 3)));

    const std::string before = plan_row(68);
    ASSERT_EQ(calculate(68, "2", "dump stop\n"), "batchr.log") << err("start68");
    std::string box;
    for (const std::string& line : dump("stop")) box += line + "\n";
    EXPECT_NE(box.find("Weiter mit einer Taste"), std::string::npos) << box;
    EXPECT_EQ(plan_row(68), before) << "no plan entry";
    EXPECT_EQ(read(data(68, 3)).find("Schichtgeometrie"), std::string::npos) << "no listing";
    EXPECT_FALSE(fs::exists(data(68, 101)));
}

// An input record that cannot be read ends the run with its message, the position
// given back, nothing listed.
TEST_F(BearingCalculation, AnUnreadableInputRecordEndsTheRunUnlocked) {
    const std::string whole = read(data(63, 1));
    write(data(63, 1), whole.substr(0, 120));
    const std::string before = plan_row(63);
    EXPECT_EQ(calculate(63, "2"), "signalled");
    EXPECT_NE(err("start63").find("ARB1"), std::string::npos) << err("start63");
    EXPECT_FALSE(fs::exists(lock(63)));
    EXPECT_EQ(plan_row(63), before);
    EXPECT_FALSE(fs::exists(m4k() / "kladd32.log"));
    EXPECT_FALSE(fs::exists(m4k() / "batchr.log"));
}

}  // namespace
}  // namespace orv::mask::testing
