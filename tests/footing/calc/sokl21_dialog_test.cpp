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
#include <functional>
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

// The centric footing of 800 kN (no moment) with what each failure needs.
void centric(Rechenwerte& BV) { BV[6] = 0, BV[18] = 0; }

// Failures and questions on the screen: what each shows, and where each answer leads.
TEST_F(OneAxisDialog, QuestionsAndFailuresOnTheScreen) {
    const struct {
        const char* name;
        std::function<void(Rechenwerte&)> shape;
        const char* script;
        const char* shown;  // on the dumped screen "screen"
        std::function<void(const RunControl&)> check;
    } cases[] = {
        // Between TLOW and TUP (T = 0.3845): 0 keeps the shear reinforcement 0.75 Q / sigma s.
        {"shear kept", [](Rechenwerte& BV) { centric(BV), BV[38] = 1.5f; },
         "dump screen\ntype 0\nkey Enter\nkey Enter\n",
         "Berechnung von Pos: FUND 7",
         [](const RunControl& s) {
             EXPECT_EQ(s.ERGV(1, 63), 1.0f);
             EXPECT_FLOAT_EQ(s.SCHUBB, 0.75f * 431.33063f / 24.0f);
             EXPECT_EQ(s.ERGV(4, 55), 0.0f);
         }},
        // 1 raises the longitudinal reinforcement instead: 2.93 cm2 more inside dr.
        {"shear raised", [](Rechenwerte& BV) { centric(BV), BV[38] = 1.5f; },
         "type 1\nkey Enter\nkey Enter\n",
         nullptr,
         [](const RunControl& s) {
             EXPECT_EQ(s.ERGV(1, 63), 0.0f);
             EXPECT_EQ(s.SCHUBB, 0.0f);
             EXPECT_FLOAT_EQ(s.ERGV(4, 55), 2.93f);
         }},
        // Above TUP: 0 stops the position.
        {"above TUP stopped", [](Rechenwerte& BV) { centric(BV), BV[1] = 35, BV[38] = 4.0f; },
         "dump screen\ntype 0\nkey Enter\nkey Enter\n",
         "Biegebewehrung erhöhen?",
         [](const RunControl& s) {
             EXPECT_EQ(s.ERGV(1, 63), 2.0f);
             EXPECT_EQ(s.SW2, 0);
             EXPECT_EQ(s.ERGV(3, 55), 0.0f);
         }},
        // 1 raises, then the shear-reinforcement question of the re-check, answered 1.
        {"above TUP raised", [](Rechenwerte& BV) { centric(BV), BV[1] = 35, BV[38] = 4.0f; },
         "type 1\nkey Enter\nkey Enter\ntype 1\nkey Enter\nkey Enter\n",
         nullptr,
         [](const RunControl& s) {
             EXPECT_EQ(s.ERGV(1, 63), 0.0f);
             EXPECT_FLOAT_EQ(s.ERGV(3, 55), 20.78f);
             EXPECT_FLOAT_EQ(s.ERGV(4, 55), 25.83f);
         }},
        // The raise is cut at FNA: no room left, the dimensions dialog of mask 8; Esc, Cancel.
        {"no room", [](Rechenwerte& BV) { centric(BV), BV[38] = 6.0f; },
         "type 1\nkey Enter\nkey Enter\ndump screen\nkey Esc\nanswer 2\n",
         "Die Abmessungen reichen für den Durchstanznachweis nicht aus.",
         [](const RunControl& s) {
             EXPECT_EQ(s.ERGV(1, 63), 2.0f);
             EXPECT_EQ(s.SW2, 0);
             EXPECT_EQ(s.NEUABM, 0);
         }},
        // m = 1.5 * 160 / (2.0 * 17.5 * 0.15^2 * 1000) above 0.192: mask 9.
        {"bending", [](Rechenwerte& BV) { centric(BV), BV[34] = BV[35] = 0.15f; },
         "dump screen\nkey Esc\nanswer 2\n",
         "Die Abmessungen reichen für die Biegebemessung nicht aus.",
         [](const RunControl& s) {
             EXPECT_EQ(s.SW1, 0);
             EXPECT_EQ(s.ERGV(1, 42), 0.0f);
             EXPECT_NE(s.ERGV(1, 63), 2.0f);
         }},
        // SMAX = 215 above 200: the soil-pressure question; 1 goes on with this load case.
        {"soil 1", [](Rechenwerte& BV) { centric(BV), BV[37] = 200; },
         "dump screen\ntype 1\nkey Enter\nkey Enter\n",
         "Mit der vorhandenen Bodenpressung weiterrechnen?",
         [](const RunControl& s) {
             EXPECT_EQ(s.SW4, 0);
             EXPECT_FLOAT_EQ(s.ERGV(1, 31), 160.0f);
             EXPECT_EQ(s.ERGV(1, 63), 0.0f);
         }},
        // 0 asks for dimensions (mask 10); Esc, Cancel.
        {"soil 0", [](Rechenwerte& BV) { centric(BV), BV[37] = 200; },
         "type 0\nkey Enter\nkey Enter\ndump screen\nkey Esc\nanswer 2\n",
         "Die zulässige Bodenpressung ist überschritten.",
         [](const RunControl& s) {
             EXPECT_EQ(s.SW4, 0);
             EXPECT_EQ(s.ERGV(1, 31), 0.0f);
             EXPECT_EQ(s.NEUABM, 0);
         }},
        // The type-4 impact strip above the limit: mask 9; Cancel marks the stop, nothing
        // is stored for the impact.
        {"impact strip", [](Rechenwerte& BV) {
             BV[5] = 4, BV[18] = 100, BV[38] = 0.5f, BV[26] = 1, BV[61] = 1;
             BV[55] = 0.5f, BV[56] = 0.9f, BV[58] = 0.6f, BV[100] = 0.05f, BV[36] = 800, BV[64] = 4000;
         },
         "dump screen\nkey Esc\nanswer 2\n",
         "Die Abmessungen reichen für die Biegebemessung nicht aus.",
         [](const RunControl& s) {
             EXPECT_EQ(s.SW1, 0);
             EXPECT_EQ(s.ERGV(1, 63), 2.0f);
             EXPECT_EQ(s.ERGV(3, 50), 0.0f);
             EXPECT_EQ(s.ERGV(1, 51), 0.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        s_ = RunControl{};
        stops_.clear();
        SetUp();
        c.shape(s_.BV);
        compos().name = "FUND 7";
        fs::remove(root_ / "screen.txt");
        run(c.script);
        EXPECT_TRUE(stops_.empty());
        EXPECT_EQ(s_.Teilcode.view(), "FUS1 ");
        c.check(s_);
        if (c.shown == nullptr) continue;
        const std::string screen = read(root_ / "screen.txt");
        EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    }
}

}  // namespace
}  // namespace orv::footing
