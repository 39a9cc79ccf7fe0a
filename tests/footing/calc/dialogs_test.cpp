// The dimension and soil-pressure dialogs in a main window on a fresh installed tree
// with its SOKL2.MSK, fed by scripts: the display pass, then the edit pass.
#include "footing/calc/blocks.h"

#include "masklib/screen/tree_screen_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/services/areas.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

// Each test types a script of keys and numbers into a dialog shown in a window, then checks the
// answer word and the values left in BV. The fixture supplies a footing whose numbers agree with
// one another, and a runner that puts the shared field mode and key code back before a dialog
// starts. The field keys are tested on fun205 directly, and the undo on Esc through
// dimension_dialog, which wraps the same questions. The soil-pressure question, the way back to
// the main menu and the screen dumps use the same window runner.
class Dialoge : public mask::testing::TreeListScreen {
protected:
    void SetUp() override {
        TreeListScreen::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the flag is asked here
        // before anything is built on the screen.
        if (HasFatalFailure()) return;
        set_screen_element_hooks({draw_status_line, draw_clock});
    }
    // Column 0.4 x 0.4 m, footing 2.0 (BY) x 1.6 (BZ), column at 1.0 and 0.8, height
    // 0.80 with depths 0.75 and 0.73.
    static Rechenwerte Fundament(float einachsig, float zweiachsig) {
        // The column position and its counterpart add up to the side: BV(30) + BV(32) = 2.0 =
        // BV(28), and BV(29) + BV(31) = 1.6 = BV(27). The depths lie 0.05 and 0.07 below the
        // height. The tests compute their expected values from these sums, so a changed number
        // here changes them too.
        Rechenwerte BV;
        BV[6] = einachsig;
        BV[7] = zweiachsig;
        BV[39] = 0.4f;
        BV[9] = 0.4f;
        BV[28] = 2.0f;
        BV[27] = 1.6f;
        BV[30] = 1.0f;
        BV[32] = 1.0f;
        BV[29] = 0.8f;
        BV[31] = 0.8f;
        BV[33] = 0.8f;
        BV[34] = 0.75f;
        BV[35] = 0.73f;
        BV[62] = 0.1f;
        BV[58] = 1.2f;
        BV[61] = 1;
        BV[5] = 2;
        return BV;
    }
    // fun205 on the script from the display pass; the answer word.
    int Dialog(Rechenwerte& BV, const std::string& script, int mode = 1) {
        // Both words are shared by the dialogs and keep what the last one left, so they are set
        // before each run. The -1 is none of the expected answers, so a dialog that sets no answer
        // cannot pass for one left forward with 0.
        commal().field_mode = 1;
        commal().key_code = -1;
        EXPECT_EQ(run_in_window("sokl2", "Fundament", script, [&] { fun205(10, mode, BV); }), 0) << script;
        return commal().key_code;
    }
    static std::string expected(const std::string& name) {
        return read(fs::path(ORV_SOURCE_DIR) / "tests/footing/calc/data" / name);
    }
};

// The last Enter of a script, pressed at the forward button; it leaves the dialog with answer 0.
constexpr const char* kWeiter = "key Enter\n";

// The answer word tells how the dialog was left: 0 forward, 2 with Up, 3 with Esc, 5 with PgUp. Up
// and PgUp leave it only from field 1; further down they move back inside it.
TEST_F(Dialoge, KeysOfTheFields) {
    struct Fall {
        const char* name;
        float ein, zwei;
        std::string script;
        int antwort;
        float bv39, bv9, bv28, bv33;
    };
    // A typed number reaches BV only with Enter; Esc, PgUp and PgDn drop it. In the first row 0.5
    // is typed and Esc pressed, so BV(39) stays 0.4, while the row with Enter before Esc keeps
    // 0.5. The fields run in the order BV(39), BV(9), BV(28), so two Enters or two Downs stand at
    // the footing side.
    const Fall faelle[] = {
        {"Esc in field 1", 0, 1, "type 0.5\nkey Esc\n", 3, 0.4f, 0.4f, 2.0f, 0.8f},
        {"Up in field 1 returns", 0, 1, "key Up\n", 2, 0.4f, 0.4f, 2.0f, 0.8f},
        {"PgUp in field 1 returns", 0, 1, "key PgUp\n", 5, 0.4f, 0.4f, 2.0f, 0.8f},
        {"PgDn jumps to the forward button", 0, 1, "type 0.5\nkey PgDn\nkey Enter\n", 0, 0.4f, 0.4f, 2.0f, 0.8f},
        {"values taken before Esc stay", 0, 1, "type 0.5\nkey Enter\nkey Enter\nkey Esc\n", 3, 0.5f, 0.4f, 2.0f, 0.8f},
        {"Up from field 3 to field 2", 0, 1, "key Enter\nkey Enter\nkey Up\ntype 0.6\nkey Enter\nkey Esc\n", 3, 0.4f,
         0.6f, 2.0f, 0.8f},
        {"Up from field 2 starts again", 0, 1, "key Enter\nkey Up\ntype 0.3\nkey Enter\nkey Esc\n", 3, 0.3f, 0.4f, 2.0f,
         0.8f},
        {"PgUp in field 3 starts again", 0, 1, "key Enter\nkey Enter\nkey PgUp\ntype 0.3\nkey Esc\n", 3, 0.4f, 0.4f,
         2.0f, 0.8f},
        {"Down keeps the value", 0, 1, "key Down\nkey Down\ntype 2.2\nkey Enter\nkey Esc\n", 3, 0.4f, 0.4f, 2.2f, 0.8f},
        {"Up at the forward button: the height again", 0, 1, "key PgDn\nkey Up\ntype 0.9\nkey Enter\nkey Enter\n", 0,
         0.4f, 0.4f, 2.0f, 0.9f},
        {"PgUp at the forward button starts again", 0, 1, "key PgDn\nkey PgUp\nkey Esc\n", 3, 0.4f, 0.4f, 2.0f, 0.8f},
        {"plus takes the alternative", 0, 1, "type +\nkey Esc\n", 3, 0.4f, 0.4f, 2.0f, 0.8f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Rechenwerte BV = Fundament(f.ein, f.zwei);
        EXPECT_EQ(Dialog(BV, f.script), f.antwort);
        EXPECT_FLOAT_EQ(BV[39], f.bv39);
        EXPECT_FLOAT_EQ(BV[9], f.bv9);
        EXPECT_FLOAT_EQ(BV[28], f.bv28);
        EXPECT_FLOAT_EQ(BV[33], f.bv33);
    }
}

TEST_F(Dialoge, HeightMovesTheEffectiveDepthsAndBack) {
    Rechenwerte BV = Fundament(0, 1);
    // Six Enters accept fields 1 to 6 as they are and stop at the height, which is field 7 when
    // both directions are asked.
    const std::string bis7 = "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    // The height goes from 0.8 to 1.0, so both depths rise by 0.2: 0.75 becomes 0.95 and 0.73
    // becomes 0.93. The distance between height and depth is what the dialog preserves.
    EXPECT_EQ(Dialog(BV, bis7 + "type 1\nkey Enter\n" + kWeiter), 0);
    EXPECT_FLOAT_EQ(BV[33], 1.0f);
    EXPECT_NEAR(BV[34], 0.95, 1e-6);
    EXPECT_NEAR(BV[35], 0.93, 1e-6);
    // Mode 2 starts at the height.
    EXPECT_EQ(Dialog(BV, std::string("type 0.8\nkey Enter\n") + kWeiter, 2), 0);
    EXPECT_FLOAT_EQ(BV[33], 0.8f);
    EXPECT_NEAR(BV[34], 0.75, 1e-6);
    EXPECT_NEAR(BV[35], 0.73, 1e-6);
    // Two edits in one dialog shift by the total change.
    EXPECT_EQ(Dialog(BV, std::string("type 1\nkey Enter\n") + "key Up\ntype 1.2\nkey Enter\n" + kWeiter, 2), 0);
    EXPECT_NEAR(BV[34], 1.15, 1e-6);
}

TEST_F(Dialoge, RoundColumnTwoAxisRuleAndCentredColumn) {
    // A round column: one size field, BV(9) follows it.
    Rechenwerte BV = Fundament(0, 1);
    // BV(68) = 1 makes the column round. Field 2 is then passed over in both directions, so one
    // Enter leads from field 1 to field 3.
    BV[68] = 1;
    EXPECT_EQ(Dialog(BV, "type 0.45\nkey Enter\nkey Esc\n"), 3);
    EXPECT_FLOAT_EQ(BV[9], 0.45f);
    // Up from field 3 goes to field 1 then.
    EXPECT_EQ(Dialog(BV, "key Enter\nkey Up\ntype 0.5\nkey Enter\nkey Esc\n"), 3);
    EXPECT_FLOAT_EQ(BV[39], 0.5f);

    // BZ above BY in a two-axis footing asks BY again.
    BV = Fundament(0, 1);
    // BY stays 2.0 at first, and the typed BZ of 2.5 is larger, so the dialog returns to BY. The 3
    // answers that question, the next Enter accepts the 2.5 for BZ, and Esc leaves with both
    // values taken.
    EXPECT_EQ(Dialog(BV, "key Enter\nkey Enter\nkey Enter\ntype 2.5\nkey Enter\ntype 3\nkey Enter\nkey Enter\nkey Esc\n"), 3);
    EXPECT_FLOAT_EQ(BV[28], 3.0f);
    EXPECT_FLOAT_EQ(BV[27], 2.5f);

    // Centric: fields 5, 6 and 8 are not shown, the column ends up centred.
    BV = Fundament(0, 0);
    // After the two sides the next Enter already stands at the height, and the last one at the
    // forward button. The positions are half the new sides: 2.4 / 2 = 1.2 and 1.8 / 2 = 0.9.
    EXPECT_EQ(Dialog(BV, "key Enter\nkey Enter\ntype 2.4\nkey Enter\ntype 1.8\nkey Enter\nkey Enter\n" + std::string(kWeiter)), 0);
    EXPECT_FLOAT_EQ(BV[30], 1.2f);
    EXPECT_FLOAT_EQ(BV[32], 1.2f);
    EXPECT_FLOAT_EQ(BV[29], 0.9f);
    EXPECT_FLOAT_EQ(BV[31], 0.9f);
}

TEST_F(Dialoge, PositionsAndSizesOutsideTheirRangeAreAskedAgain) {
    // One-axis: a column beyond half the side is asked again; BV(32) follows; the z
    // direction is centred on the way to the height.
    Rechenwerte BV = Fundament(1, 0);
    const std::string bis5 = "key Enter\nkey Enter\nkey Enter\nkey Enter\n";
    // Half of BY is 1.0, so 1.5 is refused and 0.7 taken. BV(32) becomes the rest of the side, 2.0
    // - 0.7 = 1.3, and in z both parts are 1.6 / 2 = 0.8.
    EXPECT_EQ(Dialog(BV, bis5 + "type 1.5\nkey Enter\ntype 0.7\nkey Enter\nkey Esc\n"), 3);
    EXPECT_FLOAT_EQ(BV[30], 0.7f);
    EXPECT_FLOAT_EQ(BV[32], 1.3f);
    EXPECT_FLOAT_EQ(BV[29], 0.8f);
    EXPECT_FLOAT_EQ(BV[31], 0.8f);

    // Sizes of 0 or less and negative positions are refused and asked again.
    struct Fall {
        const char* name;
        std::string script;
        int wort;
        float wert;
    };
    // The refused rows expect the starting value of their word, since a refused number must not
    // reach BV even when Esc follows. In a one-axis footing field 6 is passed over, so the height
    // comes one Enter after the position in field 5.
    const Fall faelle[] = {
        {"column size 0", "type 0\nkey Enter\nkey Esc\n", 39, 0.4f},
        {"column size -0.3", "key Enter\ntype -0.3\nkey Enter\nkey Esc\n", 9, 0.4f},
        {"footing side 0", "key Enter\nkey Enter\ntype 0\nkey Enter\nkey Esc\n", 28, 2.0f},
        {"footing side BZ 0", "key Enter\nkey Enter\nkey Enter\ntype 0\nkey Enter\nkey Esc\n", 27, 1.6f},
        {"negative position", bis5 + "type -0.1\nkey Enter\nkey Esc\n", 30, 1.0f},
        {"position 0 is taken", bis5 + "type 0\nkey Enter\nkey Esc\n", 30, 0.0f},
        {"height 0", bis5 + "key Enter\ntype 0\nkey Enter\nkey Esc\n", 33, 0.8f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        BV = Fundament(1, 0);
        reset_beep_count();
        EXPECT_EQ(Dialog(BV, f.script), 3);
        EXPECT_FLOAT_EQ(BV[f.wort], f.wert);
        // The one row expecting 0.0 is the accepted position, which needs no beep; the refused
        // ones must sound at least once.
        if (f.wert != 0.0f) EXPECT_GE(beep_count(), 1);
    }
}

TEST_F(Dialoge, EscapeLeavesNothingChangedThroughTheHelper) {
    // fun205 keeps the values taken before Esc, whereas dimension_dialog must hand back BV exactly
    // as it received it. The copy is compared as a whole, so words changed as a consequence, such
    // as BV(32) or the depths, count as well.
    Rechenwerte BV = Fundament(1, 0);
    const Rechenwerte vorher = BV;
    commal().field_mode = 1;
    int antwort = -1;
    // The position 1.1 is accepted only because BY was raised to 2.4 before, which makes half the
    // side 1.2. So the script really changes several dependent words before Esc undoes them.
    run_in_window("sokl2", "Fundament",
                  "type 0.5\nkey Enter\nkey Enter\ntype 2.4\nkey Enter\nkey Enter\ntype 1.1\nkey Enter\n"
                  "type 1\nkey Enter\nkey Esc\n",
                  [&] { antwort = dimension_dialog(10, 1, BV); });
    EXPECT_EQ(antwort, 3);
    EXPECT_EQ(BV, vorher);
    // Left forward, the values stay.
    commal().field_mode = 1;
    run_in_window("sokl2", "Fundament", "type 0.5\nkey PgDn\nkey Enter\n", [&] { antwort = dimension_dialog(10, 1, BV); });
    EXPECT_EQ(antwort, 0);
    EXPECT_FLOAT_EQ(BV[39], 0.4f) << "PgDn takes no value";
    commal().field_mode = 1;
    run_in_window("sokl2", "Fundament", "type 0.5\nkey Enter\nkey PgDn\nkey Enter\n",
                  [&] { antwort = dimension_dialog(10, 1, BV); });
    EXPECT_FLOAT_EQ(BV[39], 0.5f);
}

TEST_F(Dialoge, SoilPressureQuestion) {
    struct Fall {
        const char* name;
        std::string script;
        int result;
        float choice;
    };
    // Normally one Enter takes the number and a second one confirms at the forward button; plus
    // needs just the second. A refused 2 leaves choice untouched.
    const Fall faelle[] = {
        {"1 taken", "type 1\nkey Enter\nkey Enter\n", 0, 1.0f},
        {"plus offers 1", "type +\nkey Enter\n", 0, 1.0f},
        {"0 taken", "type 0\nkey Enter\nkey Enter\n", 0, 0.0f},
        {"Esc", "key Esc\n", 3, -1.0f},
        {"Up at the forward button edits again", "type 1\nkey Enter\nkey Up\ntype 0\nkey Enter\nkey Enter\n", 0, 0.0f},
        {"2 is refused", "type 2\nkey Enter\nkey Esc\n", 3, -1.0f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        int row = 0, column = 0, mode = 0, result = -1;
        // The choice starts at -1, because 0 and 1 are both valid answers and an untouched
        // variable has to be told apart from them. The result starts at -1 for the same reason.
        float spare = 0, choice = -1.0f;
        run_in_window("sokl2", "Fundament", f.script,
                      [&] { Bodmsk(row, column, mode, result, spare, choice, 312.456f, 300.0f); });
        EXPECT_EQ(result, f.result);
        EXPECT_EQ(choice, f.choice);
        // Row and column go in as 0 and are set by the dialog, whichever way it is left.
        EXPECT_EQ(row, 14);
        EXPECT_EQ(column, 60);
    }
}

TEST_F(Dialoge, BackToTheMainMenu) {
    // The current position and the lock carry the same number, 17, so the lock file checked below
    // belongs to the position being left.
    compos().number = 17;
    kernutil::set_user_name_for_tests("tester");
    kernutil::LockPosition(17, "tester", io::slot_path(2));
    const fs::path sperre = plan() / kernutil::lock_file_name(17);
    // Without this check a lock that was never written would look like one removed by the menu
    // return.
    ASSERT_TRUE(fs::exists(sperre));
    bool zurueck = true;
    run_in_window("sokl2", "Fundament", "answer 2\n", [&] { zurueck = back_to_main_menu(); });
    EXPECT_FALSE(zurueck) << "Cancel stays";
    EXPECT_TRUE(fs::exists(sperre));
    // Cancel must start nothing: a request recorded here would also spoil the count of exactly one
    // below.
    EXPECT_TRUE(kernutil::recorded_requests().empty());
    run_in_window("sokl2", "Fundament", "answer 1\n", [&] { zurueck = back_to_main_menu(); });
    EXPECT_TRUE(zurueck);
    EXPECT_FALSE(fs::exists(sperre)) << "the position is unlocked";
    const auto requests = kernutil::recorded_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text.substr(0, 10), "batchr.exe");
}

TEST_F(Dialoge, ScreensMatchTheirReferences) {
    // The time is fixed because the dumps are compared character by character with stored text.
    setenv("ORV_TIME", "21.12.2026 10:30:00", 1);
    struct Fall {
        const char* name;
        float ein, zwei;
    };
    for (const Fall f : {Fall{"mask1", 1, 0}, Fall{"mask2", 0, 1}}) {
        SCOPED_TRACE(f.name);
        Rechenwerte BV = Fundament(f.ein, f.zwei);
        Dialog(BV, std::string("dump ") + f.name + "\nkey Esc\n");
        EXPECT_EQ(dump(f.name), expected(std::string(f.name) + ".txt"));
    }
    int row = 0, column = 0, mode = 0, result = 0;
    float spare = 0, choice = 0;
    run_in_window("sokl2", "Fundament", "dump mask3\nkey Esc\n",
                  [&] { Bodmsk(row, column, mode, result, spare, choice, 312.456f, 300.0f); });
    EXPECT_EQ(dump("mask3"), expected("mask3.txt"));
    // The pressure passed as 312.456 is shown rounded to two places, 312.46. The comparison takes
    // 68 characters from offset 6 of the row, the exact length of the expected text.
    EXPECT_EQ(dump_row("mask3", 10).substr(6, 68),
              "Vorh. Bodenpressung  312.46 kN/m2   zul. Bodenpressung  300.00 kN/m2");
    unsetenv("ORV_TIME");
}

}  // namespace
}  // namespace orv::footing
