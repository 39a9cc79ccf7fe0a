// Input mask 4 (geometry) and its plausibility rules, run in a main window on a fresh
// installed tree, fed by scripts.
#include "footing/input/fundih.h"
#include "footing/input/input.h"

#include "footing/input/footing_screen.h"

#include "masklib/screen/help.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/viewer.h"
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

// Sent twice in a row by most scripts that leave the mask: from a field the first PgDn goes to the
// forward button, and the second, pressed there, runs the closing checks and leaves with key 1. A
// script whose cursor already stands on that button needs one.
constexpr const char* kForward = "key PgDn\n";

// Enter accepts the value and moves to the next field, so chained calls fill neighbouring fields:
// from the start, eingabe("3") + eingabe("2.4") types width x and then width y. A refused value
// keeps the cursor where it is, so the next call corrects the same field.
std::string eingabe(const std::string& wert) { return "type " + wert + "\nkey Enter\n"; }

// Both helpers return references into the global areas that the mask and the rules work on, so the
// fixtures write through them and the checks read the result back. The index is handed on
// unchanged and is the same number the rows below use.
float& R(int k) { return grfgeo().RFDM[k]; }
std::int32_t& W(int k) { return fundih().IFDM1[k]; }

// A footing of each group that passes every rule: type 1 with a rectangular column, in m.
void einzel() {
    W(1) = 1;
    W(37) = 1;
    // Kind 3 leaves the axes as given; kinds 1 and 2 let the mask move an axis to half of a newly
    // typed width.
    W(30) = 3;
    R(1) = 2.0f;
    R(2) = 1.6f;
    R(3) = 0.6f;
    // The axes R(4) and R(6) sit at half the widths: 2.0 / 2 = 1.0 and 1.6 / 2 = 0.8. With the
    // column of 0.4 x 0.3 this leaves 1.0 - 0.2 = 0.8 m free on each side in x and 0.8 - 0.15 =
    // 0.65 m in y, the room the edge rules measure.
    R(4) = 1.0f;
    R(6) = 0.8f;
    R(5) = 0.4f;
    R(7) = 0.3f;
    // The reinforcement distances, with a1 in R(48) and a4 in R(51). They stay well below half the
    // height of 0.6; a case below raises a4 to exactly 0.3 and expects it to be reported, so the
    // limit itself is already too much.
    for (int k = 48; k <= 51; ++k) R(k) = 0.05f;
}
void rund() {
    einzel();
    W(37) = 2;
    // A round column carries its diameter in both width slots. The case without a diameter
    // therefore has to clear R(5) and R(7) together.
    R(7) = R(5);
}
// Type 2: the socket standing on the footing.
void aufgesetzt() {
    einzel();
    W(1) = 2;
    W(4) = 1;
    R(19) = 0.6f;
    R(20) = 0.9f;
    R(35) = 0.05f;
    R(22) = 1.0f;
    R(21) = 0.9f;
    // Walls R(23) to R(26) are thinner than R(27) to R(30); the case that lowers R(30) to 0.1
    // falls below the 0.2 set here. Two walls of 0.25 take 0.5 off R(22) = 1.0 and R(21) = 0.9,
    // leaving 0.5 and 0.4: the column's 0.4 and 0.3 plus the 0.05 joint on both sides.
    for (int k : {23, 24, 25, 26}) R(k) = 0.2f;
    for (int k : {27, 28, 29, 30}) R(k) = 0.25f;
}
// Types 3 and 4: the socket in the footing or the block.
void koecher(int typ) {
    einzel();
    W(1) = typ;
    W(4) = 1;
    // Replaces the 0.6 from einzel(), because the socket depth of 0.7 must stay below the footing
    // height. A depth equal to the height of 1.0 already breaks rule 64.
    R(3) = 1.0f;
    R(20) = 0.7f;
    R(35) = 0.05f;
    // The top opening is 0.6 x 0.5 and the bottom one, in R(16) and R(39), 0.5 x 0.4. The bottom
    // just takes the column of 0.4 x 0.3 with a 0.05 joint on both sides, and the top must not be
    // narrower than the bottom.
    R(38) = 0.6f;
    R(37) = 0.5f;
    R(16) = 0.5f;
    R(39) = 0.4f;
    // The outer widths: type 3 beyond the opening, type 4 a wall beyond the joint.
    R(52) = R(53) = 0.7f;
    // Both pairs are set for either type. Type 4 needs its walls thicker than the 0.05 joint,
    // which 0.2 meets.
    R(54) = R(55) = 0.2f;
}
void hoehe() {
    W(38) = 1;
    R(10) = R(11) = 0.4f;
    R(12) = R(13) = 0.2f;
}

// The rules: each row one fixture, one broken value, the rule that names it.
TEST(Fdmfeh, EachRuleGroupReportsItsNumberAndField) {
    struct Fall {
        const char* name;
        std::function<void()> fixture;
        std::function<void()> bruch;
        // Mode 1 checks all the rule groups shown here, mode 2 the reduced set used before
        // drawing. A regel of 0 means that nothing is broken, and feld is then not compared.
        int mode, regel, feld;
    };
    // One broken value can violate several rules, and the row fixes which one is reported: a width
    // x of 0 is also not wider than the column, yet rule 5 is expected. Several rows sit exactly
    // on a limit, such as R(2) = 0.3 against a column of 0.3. Rows that shrink a width move the
    // axis along to half of it, so that the edge rules are not what the row is about.
    const Fall faelle[] = {
        {"type 1 passes", einzel, [] {}, 1, 0, 0},
        {"round column passes", rund, [] {}, 1, 0, 0},
        {"type 2 passes", aufgesetzt, [] {}, 1, 0, 0},
        {"type 3 passes", [] { koecher(3); }, [] {}, 1, 0, 0},
        {"type 4 passes", [] { koecher(4); }, [] {}, 1, 0, 0},
        {"height choice passes", [] { einzel(); hoehe(); }, [] {}, 1, 0, 0},
        {"column width x missing", einzel, [] { R(5) = 0.0f; }, 1, 2, 1},
        {"round column without a diameter", rund, [] { R(5) = 0.0f; R(7) = 0.0f; }, 1, 1, 1},
        {"column width y missing", einzel, [] { R(7) = 0.0f; }, 1, 3, 2},
        {"joint width missing", aufgesetzt, [] { R(35) = 0.0f; }, 1, 4, 10},
        {"x1 = 0 reports 5, not 39", einzel, [] { R(1) = 0.0f; }, 1, 5, 3},
        {"height missing", einzel, [] { R(3) = 0.0f; }, 1, 9, 7},
        {"socket height missing", aufgesetzt, [] { R(19) = 0.0f; }, 1, 10, 8},
        {"wall wy2 missing", aufgesetzt, [] { R(29) = 0.0f; }, 1, 17, 16},
        {"bottom opening uy missing", [] { koecher(3); }, [] { R(39) = 0.0f; }, 1, 21, 20},
        {"reinforcement a1 missing", einzel, [] { R(48) = 0.0f; }, 1, 22, 21},
        {"type 4 outer width y missing", [] { koecher(4); }, [] { R(55) = 0.0f; }, 1, 29, 26},
        {"second height 0", [] { einzel(); hoehe(); }, [] { R(10) = 0.0f; }, 1, 34, 27},
        {"negative projection y", [] { einzel(); hoehe(); }, [] { R(13) = -0.1f; }, 1, 36, 29},
        {"negative eccentricity", einzel, [] { W(30) = 2; R(56) = -0.1f; }, 1, 37, 30},
        {"footing not wider than the round column", rund, [] { R(1) = 0.4f; R(4) = 0.2f; }, 1, 38, 3},
        {"footing y not wider than the column", einzel, [] { R(2) = 0.3f; R(6) = 0.15f; }, 1, 41, 4},
        {"round column over the top edge", rund, [] { R(6) = 1.5f; }, 1, 45, 6},
        {"column over the left edge", einzel, [] { R(4) = 0.1f; }, 1, 46, 5},
        {"type 2 socket not deeper than its joint", aufgesetzt, [] { R(20) = 0.04f; }, 1, 51, 9},
        {"socket of type 2 wider than the footing", aufgesetzt, [] { R(22) = 2.0f; }, 1, 54, 11},
        {"type 2 socket over the right edge", aufgesetzt, [] { R(4) = 1.6f; }, 1, 57, 11},
        {"thinner outer wall of type 2", aufgesetzt, [] { R(30) = 0.1f; }, 1, 60, 13},
        {"no room for the column in the type 2 socket", aufgesetzt, [] { R(27) = R(29) = 0.3f; }, 1, 63, 16},
        {"socket of type 3 deeper than the footing", [] { koecher(3); }, [] { R(20) = 1.0f; }, 1, 64, 9},
        {"opening ox not wider than the column", [] { koecher(3); }, [] { R(38) = 0.4f; R(16) = 0.3f; }, 1, 66, 17},
        {"opening oy wider than the footing", [] { koecher(3); }, [] { R(37) = 1.7f; }, 1, 72, 19},
        {"top opening over the left edge", [] { koecher(3); }, [] { R(4) = 0.25f; }, 1, 74, 17},
        {"bottom opening wider than the top", [] { koecher(3); }, [] { R(16) = 0.7f; }, 1, 82, 17},
        {"a4 beyond half the height", einzel, [] { R(51) = 0.3f; }, 1, 87, 24},
        {"type 3 outer width x not beyond the opening", [] { koecher(3); }, [] { R(52) = 0.6f; }, 1, 88, 25},
        {"type 3 socket over the bottom edge", [] { koecher(3); }, [] { R(53) = 1.1f; }, 1, 92, 26},
        {"type 4 wall thinner than the joint", [] { koecher(4); }, [] { R(54) = 0.05f; }, 1, 94, 25},
        {"type 4 block over the bottom edge", [] { koecher(4); }, [] { R(55) = 0.6f; }, 1, 98, 26},
        {"second height above the height", [] { einzel(); hoehe(); }, [] { R(11) = 0.7f; }, 1, 108, 27},
        {"projection x of a round column over the edge", [] { rund(); hoehe(); }, [] { R(12) = 0.9f; }, 1, 109, 28},
        {"projection x of a rectangular column over the left edge", [] { einzel(); hoehe(); }, [] { R(12) = 0.9f; }, 1,
         113, 28},
        {"projection y of type 2 over the top edge", [] { aufgesetzt(); hoehe(); }, [] { R(13) = 0.5f; }, 1, 119, 29},
        {"projection y of type 4 over the top edge", [] { koecher(4); hoehe(); }, [] { R(13) = 0.6f; }, 1, 123, 29},
        {"given eccentricity beyond the round column", rund, [] { W(30) = 2; W(39) = 1; R(56) = 0.3f; }, 1, 125, 30},
        {"given eccentricity beyond the rectangular column", einzel, [] { W(30) = 2; W(39) = 1; R(56) = 0.3f; }, 1, 126,
         30},
        {"given eccentricity beyond the type 2 socket", aufgesetzt, [] { W(30) = 2; W(39) = 1; R(56) = 0.6f; }, 1,
         127, 30},
        // Mode 2 leaves out the reinforcement, outer widths and eccentricity rules.
        {"mode 2 skips a1", einzel, [] { R(48) = 0.0f; }, 2, 0, 0},
        {"mode 2 skips a4 beyond half the height", einzel, [] { R(51) = 0.3f; }, 2, 0, 0},
        {"mode 2 skips the type 4 outer width", [] { koecher(4); }, [] { R(55) = 0.0f; }, 2, 0, 0},
        {"mode 2 skips the eccentricity", rund, [] { W(30) = 2; W(39) = 1; R(56) = -0.3f; }, 2, 0, 0},
        {"mode 2 keeps the column rules", einzel, [] { R(4) = 0.1f; R(48) = 0.0f; }, 2, 46, 5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each fixture writes just its own values, so without this reset a case would inherit the
        // socket or height choice of the one before it.
        fundih() = FUNDIH{};
        grfgeo() = GRFGEO{};
        f.fixture();
        // Runs after the fixture, which would otherwise overwrite the broken value.
        f.bruch();
        const int n = Fdmfeh(f.mode);
        EXPECT_EQ(n, f.regel);
        if (n != 0) {
            EXPECT_EQ(fdmfeh_field(n), f.feld);
        }
    }
    // Tied to the help message count in InstalledMasksPicturesAndMessagesOfMask4: these 115 rules
    // plus message 279 make the 116 expected there. A new rule changes both numbers.
    EXPECT_EQ(fdmfeh_rule_count(), 115);
}

// Runs the real mask on a prepared geometry. A case calls position() first, then makes its own
// changes, then calls maske4(); the mask leaves its results in the global areas and its messages
// in meldungen_, which is emptied at the start of each run.
class Geometrie : public testing::FootingMaskScreen {
protected:
    // Fdmtini's new position with a geometry of `fixture`.
    static void position(const std::function<void()>& fixture) {
        Fdmtini();
        // Carried across the fixture so that Fdmfmt() works with the value Fdmtini() chose,
        // whatever the fixture writes.
        const std::int32_t einheit = W(5);
        fixture();
        W(5) = einheit;
        Fdmfmt();
    }
    // Returns the key the mask was left with; the cases expect 1 for forward, 3 for Esc and 5 for
    // PgUp.
    int maske4(const std::string& script) {
        return run_mask(script, [](int& key) { Fdm_m4(1, key); });
    }
};

// Each row is one complete visit to the mask. The script must answer every refusal it provokes,
// since a value left unaccepted would keep the mask from closing with the expected key.
TEST_F(Geometrie, WalkSetsTheAxesAndLeavesWithItsChecks) {
    struct Fall {
        const char* name;
        std::function<void()> vorher;
        std::string script;
        // The help numbers in the order shown. Broken rules appear as 150 plus the rule number,
        // negated: -155 is rule 5 (width x missing) and -172 is rule 22 (a1 missing).
        std::vector<int> meldungen;
        int key;
        std::function<void()> pruefe;
    };
    // The -279 rows type or preset an axis of 1.2 where half the width of 2.0 allows 1.0; the 0.9
    // that follows lands in that same field. The one-axis rows expect a quarter of the width: 0.4
    // / 4 = 0.1 for the column and 1.0 / 4 = 0.25 for the type 2 socket.
    const Fall faelle[] = {
        {"eccentricity kind 1: width x sets axis x to half", [] { W(30) = 1; },
         eingabe("3") + kForward + kForward, {}, 1,
         [] {
             // Half of the typed width, 3 / 2 = 1.5. Width y was not touched, so its axis keeps
             // 0.8.
             EXPECT_FLOAT_EQ(R(4), 1.5f);
             EXPECT_FLOAT_EQ(R(6), 0.8f);
         }},
        {"eccentricity kind 2: axis y follows width y", [] { W(30) = 2; },
         "key Enter\n" + eingabe("2.4") + kForward + kForward, {}, 1,
         [] {
             EXPECT_FLOAT_EQ(R(6), 1.2f);
             EXPECT_FLOAT_EQ(R(4), 1.0f);
         }},
        {"kind 3 keeps both axes", [] {}, eingabe("3") + eingabe("2.4") + kForward + kForward, {}, 1,
         [] {
             // Under kinds 1 or 2 a typed width would have moved its axis, to 1.5 or 1.2. Both old
             // axes lie within half the new widths, so no message appears either.
             EXPECT_FLOAT_EQ(R(4), 1.0f);
             EXPECT_FLOAT_EQ(R(6), 0.8f);
         }},
        {"axis x beyond half the width: -279 in the field", [] {},
         "key Enter\nkey Enter\n" + eingabe("1.2") + eingabe("0.9") + kForward + kForward, {-279}, 1,
         [] { EXPECT_FLOAT_EQ(R(4), 0.9f); }},
        {"axis x beyond half the width: -279 at the forward button", [] { R(4) = 1.2f; },
         std::string(kForward) + kForward + eingabe("0.9") + kForward + kForward, {-279}, 1, [] { EXPECT_FLOAT_EQ(R(4), 0.9f); }},
        {"a zero width is refused in its field", [] {}, eingabe("0") + eingabe("2") + kForward + kForward,
         {-155}, 1, [] { EXPECT_FLOAT_EQ(R(1), 2.0f); }},
        {"a broken rule puts the cursor on its field", [] { R(48) = 0.0f; },
         std::string(kForward) + kForward + eingabe("0.05") + kForward + kForward, {-172}, 1,
         [] { EXPECT_FLOAT_EQ(R(48), 0.05f); }},
        {"one-axis leaving sets the eccentricity to a quarter of the column", [] { W(30) = 2; },
         std::string(kForward) + kForward, {}, 1, [] { EXPECT_FLOAT_EQ(R(56), 0.1f); }},
        {"type 2 with joint kind 1: a quarter of the socket", [] { aufgesetzt(); W(30) = 2; },
         std::string(kForward) + kForward, {}, 1, [] { EXPECT_FLOAT_EQ(R(56), 0.25f); }},
        {"PgUp in the width x goes back", [] {}, "key PgUp\n", {}, 5, [] {}},
        {"Esc keeps the values", [] {}, eingabe("3") + "key Esc\n", {}, 3,
         [] { EXPECT_FLOAT_EQ(R(1), 3.0f); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        position(einzel);
        // Changes the position after einzel() has filled it; the other way round einzel() would
        // undo settings such as W(30).
        f.vorher();
        // Cleared so that the 1 expected below can come from this run alone. It is expected on
        // every way out, Esc and PgUp included.
        W(57) = 0;
        EXPECT_EQ(maske4(f.script), f.key);
        EXPECT_EQ(meldungen_, f.meldungen);
        EXPECT_EQ(W(57), 1);
        // The mask leaves W(4) in R(59) as a float, whichever key ended it.
        EXPECT_FLOAT_EQ(R(59), static_cast<float>(W(4)));
        f.pruefe();
    }
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST_F(Geometrie, ScreensMatchTheirReferences) {
    dump_screens();
    // The status line and clock are part of the dumped screen, so the time has to be fixed before
    // a mask is drawn or the text would differ from its reference on each run.
    setenv("ORV_TIME", "21.12.2026 10:30:00", 1);
    struct Fall {
        const char* name;
        std::function<void()> fixture;
    };
    const Fall faelle[] = {
        {"mask4_type1", einzel},
        {"mask4_type2", aufgesetzt},
        {"mask4_type3", [] { koecher(3); }},
        {"mask4_type1_height", [] { einzel(); hoehe(); W(30) = 2; W(39) = 1; R(56) = 0.1f; }},
    };
    for (const Fall& f : faelle) {
        position(f.fixture);
        expect_first_screen(f.name, [this](const std::string& script) { maske4(script); });
    }
    // The environment belongs to the whole process; later tests would otherwise run with the fixed
    // time.
    unsetenv("ORV_TIME");
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

// Column and row of one cell inside each button. They depend on the mask layout: if a button
// moves, its click lands elsewhere and the cases fail.
constexpr const char* kHoehenstufe = "click 40 24\n";
constexpr const char* kZeichnung = "click 60 24\n";
constexpr const char* kAusmitte = "click 6 24\n";

using Dumps = std::function<std::string(const std::string&)>;

TEST_F(Geometrie, ButtonsSwitchTheHeightChoiceTheEccentricityAndTheDrawing) {
    dump_screens();
    struct Fall {
        const char* name;
        std::function<void()> vorher;
        std::string script;
        std::vector<int> meldungen;
        int key;
        // The lambdas in the table capture nothing, so the fixture's dump reader is handed to them
        // when they are called.
        std::function<void(const Dumps&)> pruefe;
    };
    // Clicks at 38 21 and 19 24 put the cursor into a field that the button then removes, which
    // forces the mask to choose a new place for it. After that a single PgDn leaves, showing that
    // the cursor went to the forward button.
    const Fall faelle[] = {
        {"height choice off erases its fields and resets the heights", hoehe,
         std::string(kHoehenstufe) + "dump aus\nkey Esc\n", {}, 3,
         [](const Dumps& dump) {
             EXPECT_EQ(W(38), 0);
             // With the choice off both second heights fall back to the footing height R(3) = 0.6,
             // and the projections to 0.
             EXPECT_FLOAT_EQ(R(10), 0.6f);
             EXPECT_FLOAT_EQ(R(11), 0.6f);
             EXPECT_FLOAT_EQ(R(12), 0.0f);
             EXPECT_FLOAT_EQ(R(13), 0.0f);
             const std::string d = dump("aus");
             EXPECT_EQ(d.find("h2"), std::string::npos);
             // The projections held 0.2, so a field left on the screen would still show 0.200.
             EXPECT_EQ(d.find("0.200"), std::string::npos);
         }},
        {"height choice on again restores them", hoehe, std::string(kHoehenstufe) + kHoehenstufe + "key Esc\n", {}, 3,
         [](const Dumps&) {
             EXPECT_EQ(W(38), 1);
             // Switching off had put 0.6 and 0 here, so the old 0.4 and 0.2 can come back only if
             // the mask kept them during the visit.
             EXPECT_FLOAT_EQ(R(10), 0.4f);
             EXPECT_FLOAT_EQ(R(11), 0.4f);
             EXPECT_FLOAT_EQ(R(12), 0.2f);
             EXPECT_FLOAT_EQ(R(13), 0.2f);
         }},
        {"height choice off from its own field goes to the forward button", hoehe,
         std::string("click 38 21\n") + kHoehenstufe + kForward, {}, 1, [](const Dumps&) { EXPECT_EQ(W(38), 0); }},
        {"a given eccentricity switched off from its own field", [] { W(30) = 2; W(39) = 1; R(56) = 0.1f; },
         std::string("click 19 24\n") + kAusmitte + kForward, {}, 1,
         [](const Dumps&) {
             EXPECT_EQ(W(39), 0);
             // 0.1 is the value given before and also a quarter of the column width of 0.4, which
             // the mask computes when no eccentricity is given.
             EXPECT_FLOAT_EQ(R(56), 0.1f);
         }},
        {"a given eccentricity opens its field", [] { W(30) = 2; R(56) = 0.0f; },
         std::string(kAusmitte) + "click 19 24\n" + eingabe("0.15") + kForward + kForward, {}, 1,
         [](const Dumps&) {
             EXPECT_EQ(W(39), 1);
             // The typed value survives leaving and is not replaced by the computed quarter, 0.1.
             // It is below half the column width, 0.2, so the eccentricity rule lets it pass.
             EXPECT_FLOAT_EQ(R(56), 0.15f);
         }},
        {"the drawing reports the first mode-2 rule and draws nothing",
         [] {
             // Breaks rule 46 (column over the left edge) and rule 22 (a1 missing) together. A
             // mode 1 check would meet the missing a1; mode 2 skips it, so the message is -(150 +
             // 46) = -196.
             R(4) = 0.1f;
             R(48) = 0.0f;
         },
         std::string(kZeichnung) + "dump regel\nkey Esc\n", {-196}, 3,
         [](const Dumps& dump) { EXPECT_EQ(dump("regel").find("Grundri"), std::string::npos); }},
        {"the drawing window, then the forward button", [] {},
         std::string(kZeichnung) + "dump fenster\nkey PgDn\n" + kForward, {}, 1,
         [](const Dumps& dump) { EXPECT_NE(dump("fenster").find("Grundri"), std::string::npos); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        position(einzel);
        f.vorher();
        EXPECT_EQ(maske4(f.script), f.key);
        EXPECT_EQ(meldungen_, f.meldungen);
        f.pruefe([this](const std::string& n) { return dump(n); });
    }
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST_F(Geometrie, InstalledMasksPicturesAndMessagesOfMask4) {
    // Every mask read exists; a picture mask names an installed metafile.
    std::vector<int> masken = {80, 82, 85, 86, 88, 90, 91, 92, 93, 94, 96, 98, 99, 100, 101, 102, 103};
    for (int n = 111; n <= 126; ++n) masken.push_back(n);
    for (int n = 61; n <= 67; ++n) masken.push_back(n);
    for (int n : masken) {
        SCOPED_TRACE(n);
        std::string bild;
        EXPECT_EQ(read_mask_blocks("FDMT_EIN.MSK", n,
                                   [&](const MaskFileBlock& b) {
                                       // In a picture mask the block flagged '*' holds the file
                                       // name in its second line, and p[4] gives the length of the
                                       // name. The numbers from 61 to 67 and from 111 to 126 are
                                       // picture masks; the rest of the list lies between 80 and
                                       // 103, so these two comparisons separate them.
                                       if (b.flag == '*' && (n >= 111 || n <= 67))
                                           bild = b.line[1].str().substr(0, static_cast<std::size_t>(b.p[4]));
                                   }),
                  0);
        if (n >= 111 || n <= 67) {
            EXPECT_FALSE(bild.empty());
            EXPECT_TRUE(fs::is_regular_file(m4k() / bild)) << bild;
        }
    }
    // Every message of the mask: rule n shows -(150 + n), and -279. Index record n:
    // its first and last text lines, then the window; the text fits the window.
    std::vector<int> hilfen = {279};
    // The rule numbers have gaps: a number without a field is not a rule and needs no message.
    for (int n = 1; n <= 127; ++n)
        if (fdmfeh_field(n) != 0) hilfen.push_back(150 + n);
    EXPECT_EQ(hilfen.size(), 116u);
    const std::string index = read(m4k() / "FDMT_HLP.num");
    const std::string texte = read(m4k() / "FDMT_HLP.hlp");
    for (int n : hilfen) {
        SCOPED_TRACE(n);
        // Record n ends at byte n * 28, so this stops a short index before substr reaches past its
        // end. For message 279 the file needs at least 7812 bytes.
        ASSERT_GE(index.size(), static_cast<std::size_t>(n) * 28u);
        const std::string r = index.substr(static_cast<std::size_t>(n - 1) * 28u, 28);
        // The records are fixed-width digits without separators: four for the first line, four for
        // the last, and at offsets 24 and 26 two each for the window's width and height.
        const int erste = std::atoi(r.substr(0, 4).c_str()), letzte = std::atoi(r.substr(4, 4).c_str());
        const int breite = std::atoi(r.substr(24, 2).c_str()), hoehe = std::atoi(r.substr(26, 2).c_str());
        // Text lines count from 1. A first line of 0, which atoi also returns for blank digits,
        // would make z - 1 negative and the offset below enormous, so the test stops here.
        ASSERT_GT(erste, 0);
        EXPECT_LE(letzte - erste + 1, hoehe);
        for (int z = erste; z <= letzte; ++z) {
            std::string zeile = texte.substr(static_cast<std::size_t>(z - 1) * 78u, 78);
            // The text lines are padded with blanks to 78 characters. For an entirely blank line
            // find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole line is erased
            // and has width 0.
            zeile.erase(zeile.find_last_not_of(' ') + 1);
            EXPECT_LE(static_cast<int>(zeile.size()), breite) << zeile;
        }
    }
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST_F(Geometrie, MaskPicturesDrawInsideTheirWindows) {
    // As the program shows them: each picture of masks 3 and 4 puts ink into its
    // window and none beyond it.
    viewer::install_viewer();
    std::vector<int> bilder;
    for (int n = 61; n <= 67; ++n) bilder.push_back(n);
    for (int n = 111; n <= 126; ++n) bilder.push_back(n);
    EXPECT_EQ(run_in_window("sokl1", "Fundament", "", [&] {
                  for (int n : bilder) {
                      SCOPED_TRACE(n);
                      Eas();
                      const ui::Canvas& c = ui::screen();
                      // The canvas reference follows the live screen, so the old pixels must be
                      // copied, after Eas() and before the picture is drawn. What differs
                      // afterwards was put there by bs_kres().
                      std::vector<ui::Rgb> vorher;
                      for (int y = 0; y < c.height(); ++y)
                          for (int x = 0; x < c.width(); ++x) vorher.push_back(c.pixel(x, y));
                      bs_kres("FDMT_EIN.MSK", n);
                      // Read after the picture is drawn, so that the bounds belong to this
                      // picture's window and not to the one before.
                      const viewer::ViewState& v = viewer::view_state();
                      int innen = 0, aussen = 0;
                      for (int y = 0; y < c.height(); ++y)
                          for (int x = 0; x < c.width(); ++x) {
                              // The copy was filled row by row, so pixel (x, y) is found at y *
                              // width + x. Ink in the colour already there does not count as a
                              // change.
                              if (c.pixel(x, y) == vorher[static_cast<std::size_t>(y * c.width() + x)]) continue;
                              // The window's edges belong to it, so ink on the border line counts
                              // as inside.
                              const bool drin = x >= v.left && x <= v.right && y >= v.top && y <= v.bottom;
                              (drin ? innen : aussen) += 1;
                          }
                      // Asks for more than a few stray pixels, so a picture that failed to load or
                      // shrank to almost nothing does not pass.
                      EXPECT_GT(innen, 200);
                      EXPECT_EQ(aussen, 0);
                  }
              }),
              0);
    // Leaves no metafile hook behind for tests that run later in the same process.
    set_show_metafile_hook({});
}

}  // namespace
}  // namespace orv::footing
