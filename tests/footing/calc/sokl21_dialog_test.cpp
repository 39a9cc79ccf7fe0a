// The interruptions of the one-axis footing in a main window on a fresh installed tree:
// a kern failure shows mask 12 with the eccentricity line, and the dimension dialog
// left with Esc offers the way back to the main menu.
#include "footing/calc/sokl21.h"

#include "footing/calc/blocks.h"
#include "masklib/screen/tree_screen_fixture.h"
#include "masklib/services/areas.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

class OneAxisDialog : public mask::testing::TreeListScreen {
protected:
    static constexpr int kUnit = 42;
    void SetUp() override {
        TreeListScreen::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(load_installed_paths(), 0);
        set_tree_folders();
        set_stop_hook([this](std::string_view text) { stops_.emplace_back(text); });
        std::ofstream(m4k() / "PRO", std::ios::binary) << std::string(80, '\0');
        std::string stap = "POS1";
        stap.resize(36, ' ');
        std::ofstream(m4k() / "stap", std::ios::binary) << stap;
        // The kern check under total load fails: E = 400 / 860 > BY/6.
        auto& BV = s_.BV;
        BV[1] = 25, BV[2] = 3, BV[5] = 1, BV[6] = 1, BV[8] = 1;
        BV[9] = 0.4f, BV[39] = 0.4f, BV[10] = 800, BV[18] = 400;
        BV[27] = 2.0f, BV[28] = 2.0f, BV[29] = BV[31] = 1.0f, BV[30] = BV[32] = 1.0f;
        BV[33] = 0.6f, BV[34] = 0.55f, BV[35] = 0.53f, BV[37] = 300, BV[38] = 1.0f, BV[44] = 2;
    }
    void TearDown() override {
        io::close(kUnit);
        set_stop_hook({});
        TreeListScreen::TearDown();
    }
    void run(const std::string& script) {
        run_in_window("sokl2", "Fundament", script, [&] {
            ASSERT_TRUE(io::open(kUnit, "C:\\ORVALIS\\M4K\\ARB3",
                                 {io::Status::Replace, io::Form::Formatted, io::Access::Sequential})
                            .ok());
            Sokl21(kUnit, s_);
            io::close(kUnit);
        });
    }
    RunControl s_;
    std::vector<std::string> stops_;
};

TEST_F(OneAxisDialog, KernFailureLeftWithEscThenCancelGoesToTheFinalSection) {
    run("dump kern\nkey Esc\nanswer 2\n");
    EXPECT_TRUE(stops_.empty());
    EXPECT_EQ(s_.SW3, 0);
    EXPECT_EQ(s_.NEUABM, 0);
    EXPECT_EQ(s_.ERGV(1, 87), 2.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
    EXPECT_FLOAT_EQ(s_.BV[28], 2.0f);
    const std::string screen = read(root_ / "kern.txt");
    EXPECT_NE(screen.find("LF 1  vorh. Ausmitte   0.465 m     zul. Ausmitte   0.333 m"), std::string::npos) << screen;
}

TEST_F(OneAxisDialog, EscThenOkUnlocksAndChainsToTheBatchProgram) {
    compos().number = 17;
    kernutil::set_user_name_for_tests("tester");
    kernutil::LockPosition(17, "tester", io::slot_path(2));
    run("key Esc\nanswer 1\n");
    EXPECT_FALSE(fs::exists(plan() / kernutil::lock_file_name(17)));
    const auto requests = kernutil::recorded_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text.substr(0, 10), "batchr.exe");
    EXPECT_NE(s_.Teilcode.view(), "FUS1 ");
}

// New dimensions taken (BY 3.0 centres the resultant), then the soil-pressure dialog:
// BY typed again but left with Esc, then Cancel. ARB10 holds the results of BY 3.0, so
// NEUABM stays 1 and the calculation values carry those dimensions.
TEST_F(OneAxisDialog, DimensionsTakenStayWhenALaterDialogIsCancelled) {
    s_.BV[37] = 140;  // SMAX = 890 / 2.0 / 3.0 = 148.33
    run("key Down\nkey Down\ntype 3.0\nkey Enter\nkey PgDn\nkey Enter\n"
        "type 0\nkey Enter\nkey Enter\n"
        "key Down\nkey Down\ntype 3.5\nkey Enter\nkey Esc\nanswer 2\n");
    EXPECT_TRUE(stops_.empty());
    EXPECT_EQ(s_.NEUABM, 1);
    EXPECT_EQ(s_.SW4, 0);
    EXPECT_FLOAT_EQ(s_.BV[28], 3.0f);
    EXPECT_FLOAT_EQ(s_.BV[32], 2.0f);
    EXPECT_FLOAT_EQ(s_.ERGV(1, 2), 890.0f);
    EXPECT_FLOAT_EQ(s_.ERGV(1, 17), 148.33f);
    EXPECT_EQ(s_.ERGV(3, 1), 1.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
}

}  // namespace
}  // namespace orv::footing
