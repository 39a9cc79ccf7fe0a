// The input masks 1 and 5, the confirmation box and the input sequence, run in a main
// window on a fresh installed tree with its FDMT_EIN.MSK, fed by scripts.
#include "footing/input/fundih.h"
#include "footing/input/input.h"

#include "footing/input/footing_screen.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/viewer.h"
#include "platform/ui/canvas.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

// Cells of the buttons: mask 1 (column, row of a button's first cell).
constexpr const char* kCm = "click 33 13\n";
constexpr const char* kMm = "click 33 12\n";
constexpr const char* kKn = "click 57 12\n";
// The answer buttons of the boxes of kinds 3 and 4 (row 14) and 5 (row 13).
constexpr const char* kJa = "click 31 14\n";
constexpr const char* kNein = "click 42 14\n";
constexpr const char* kForward = "key PgDn\n";

class Masken : public testing::FootingScreen {
protected:
    static Array1<float, 59>& R() { return grfgeo().RFDM; }

    // Mask 1 under the script; the key code it left with (-1: it did not return).
    int maske1(const std::string& script) {
        int key = -1;
        EXPECT_EQ(run_in_window("sokl1", "Fundament", script, [&] { Fdm_m1(key); }), 0);
        return key;
    }
    int maske5(const std::string& script) {
        int key = -1;
        EXPECT_EQ(run_in_window("sokl1", "Fundament", script, [&] { Fdm_m5(key); }), 0);
        return key;
    }
};

TEST_F(Masken, LengthAndForceUnitChangesAskWhenValuesDoNotFit) {
    struct Fall {
        const char* name;
        int laenge, kraft;
        std::string script;
        int laengeDanach, kraftDanach;
        float r1, r2, n;
    };
    const Fall faelle[] = {
        {"m to cm asks; confirmed clears 120 and keeps 99", 3, 1, std::string(kCm) + kJa + kForward, 2, 1, 0.0f, 99.0f, 0.0f},
        {"m to cm refused keeps m", 3, 1, std::string(kCm) + kNein + kForward, 3, 1, 120.0f, 99.0f, 0.0f},
        {"to mm never asks", 3, 1, std::string(kMm) + kForward, 1, 1, 120.0f, 99.0f, 0.0f},
        {"MN to kN with 1.0e6 asks; confirmed clears it", 3, 2, std::string(kKn) + kJa + kForward, 3, 1, 120.0f, 99.0f, 0.0f},
        {"MN to kN refused keeps MN and the load", 3, 2, std::string(kKn) + kNein + kForward, 3, 2, 120.0f, 99.0f, 1.0e6f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Fdmtini();
        w()[5] = f.laenge;
        w()[41] = f.kraft;
        R()[1] = 120.0f;
        R()[2] = 99.0f;
        fdmlst().tabelle(1)(11, 1) = 1.0e6f;
        EXPECT_EQ(maske1(f.script), 1);
        EXPECT_EQ(w()[5], f.laengeDanach);
        EXPECT_EQ(w()[41], f.kraftDanach);
        EXPECT_EQ(R()[1], f.r1);
        EXPECT_EQ(R()[2], f.r2);
        if (f.kraft == 2) {
            EXPECT_EQ(fdmlst().tabelle(1)(11, 1), f.n);
        }
    }
    // Leaving sets the factors and formats of the units chosen last.
    Fdmtini();
    EXPECT_EQ(maske1(std::string(kMm) + "click 57 13\nkey Enter\n"), 0) << "Enter leaves forward";
    EXPECT_EQ(fundih().IFDM2[5], 0.001f);
    EXPECT_EQ(fundih().IFDM2[6], 1000.0f);
    EXPECT_EQ(std::string(fundih().F[4].data(), 4), "F5.0");
    EXPECT_EQ(std::string(fundih().F[1].data(), 4), "F8.2");
}

TEST_F(Masken, TypeChoiceSetsTheSocketJointAndLoadCase5) {
    // Type 4 forces joint kind 1; type 1 switches load case 5 off; a circular column of
    // type 1 marks RFDM(47); types 2-4 make the column rectangular.
    w()[4] = 2;
    w()[24] = 1;
    EXPECT_EQ(maske1("click 6 8\n" + std::string(kForward)), 1);
    EXPECT_EQ(w()[1], 4);
    EXPECT_EQ(w()[4], 1);
    EXPECT_EQ(w()[24], 1);
    EXPECT_EQ(R()[18], 4.0f);
    EXPECT_EQ(maske1("click 6 5\nclick 58 7\n" + std::string(kForward)), 1);
    EXPECT_EQ(w()[1], 1);
    EXPECT_EQ(w()[24], 0);
    EXPECT_EQ(w()[37], 2);
    EXPECT_EQ(R()[47], 1.0f);
    EXPECT_EQ(maske1("key Alt+a\n" + std::string(kForward)), 1) << "the hot key of type 2";
    EXPECT_EQ(w()[1], 2);
    EXPECT_EQ(w()[37], 1);
    EXPECT_EQ(R()[47], 0.0f);
}

TEST_F(Masken, ScreensMatchTheirReferences) {
    dump_screens();
    setenv("ORV_TIME", "21.12.2026 10:30:00", 1);
    struct Fall {
        const char* name;
        int typ;
    };
    for (const Fall f : {Fall{"mask1_type1", 1}, Fall{"mask1_type2", 2}, Fall{"mask1_type4", 4}}) {
        SCOPED_TRACE(f.name);
        Fdmtini();
        w()[1] = f.typ;
        maske1(std::string("dump ") + f.name + "\n" + kForward);
        EXPECT_EQ(dump(f.name), expected(std::string(f.name) + ".txt"));
    }
    maske5(std::string("dump mask5\n") + kForward);
    EXPECT_EQ(dump("mask5"), expected("mask5.txt"));
    int key = 0, auswahl = 1;
    run_in_window("sokl1", "Fundament", "dump chooser\nkey Esc\n", [&] { Ms0(key, auswahl, "FDMT_EIN.MSK", 199); });
    EXPECT_EQ(dump("chooser"), expected("chooser.txt"));
    unsetenv("ORV_TIME");
}

TEST_F(Masken, ConfirmationBoxAnswersByItsButtonsAndKeys) {
    struct Fall {
        const char* name;
        std::string script;
        int ergebnis;
    };
    const Fall faelle[] = {
        {"left button", kJa, 1},
        {"right button", kNein, 0},
        {"hot key of the left button", "key Alt+j\n", 1},
        {"Esc", "key Esc\n", 0},
        {"Enter", "key Enter\n", 1},
        {"a click beside the buttons waits on", "click 60 14\n" + std::string(kJa), 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        int ergebnis = -1;
        EXPECT_EQ(run_in_window("sokl1", "Fundament", f.script, [&] { ergebnis = Abbr_ok(0, 4); }), 0);
        EXPECT_EQ(ergebnis, f.ergebnis);
    }
}

TEST_F(Masken, Mask5ChoicesFixTheirSwitches) {
    // Group B choice 1 sets words 65-69 and 49.
    w()[43] = 2;
    for (int k = 65; k <= 69; ++k) w()[k] = 0;
    w()[49] = 0;
    EXPECT_EQ(maske5("click 44 9\n" + std::string(kForward)), 1);
    EXPECT_EQ(w()[43], 1);
    for (int k : {65, 66, 67, 68, 69, 49}) EXPECT_EQ(w()[k], 1) << k;

    // Choice 3: clearing 65, 66 and 67 clears 68 and 69 too; group A choice 2 fixes
    // 44 and 45 to 0.
    w()[43] = 3;
    EXPECT_EQ(maske5("click 44 13\nclick 44 14\nclick 44 15\nclick 8 10\n" + std::string(kForward)), 1);
    for (int k : {65, 66, 67, 68, 69}) EXPECT_EQ(w()[k], 0) << k;
    EXPECT_EQ(w()[49], 1);
    EXPECT_EQ(w()[42], 2);
    EXPECT_EQ(w()[44], 0);
    EXPECT_EQ(w()[45], 0);
    // With the choice 3 a switch flips alone.
    EXPECT_EQ(maske5("click 44 13\n" + std::string(kForward)), 1);
    EXPECT_EQ(w()[65], 1);
    EXPECT_EQ(w()[68], 0);
}

TEST_F(Masken, Mask5SavesTheDefaultsAndGoesOnWhenTheFileIsWriteProtected) {
    const std::string ja = "click 31 13\n";
    EXPECT_EQ(maske5("click 8 18\n" + ja + kForward), 1);
    const fs::path f = m4k() / "FDM_SPEI.OPT";
    EXPECT_EQ(read(f), "  1  1  1  0  0  0  0  1  1  1  1  1  1\n");
    // Read-only as the file layer sees it (owner write bit off): the message, the mask
    // goes on, the options stay as chosen.
    ::chmod(f.c_str(), 0444);
    messages_.clear();
    EXPECT_EQ(maske5("click 8 10\nclick 8 18\n" + ja + kForward), 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("FDM_SPEI.OPT"), std::string::npos) << messages_[0];
    EXPECT_EQ(w()[42], 2);
    EXPECT_EQ(read(f), "  1  1  1  0  0  0  0  1  1  1  1  1  1\n");
    ::chmod(f.c_str(), 0644);
}

TEST_F(Masken, InputSequenceFinishesExactlyWhenTheMainProgramSaves) {
    struct Fall {
        const char* name;
        int lauf;
        std::string script;
        bool fertig;
    };
    // Mask 2: N of load case 1 entered, or (opened) taken as it is.
    const std::string lasten = "key Enter\ntype 850\nkey Enter\n" + std::string(kForward);
    const std::string weiter = std::string(kForward) + kForward;
    // Mask 3: the column, the soil with the DIN 1054 tables, the punching factor, the
    // pre-design; mask 4 takes its proposal.
    const std::string m3 = "type 0.4\nkey Enter\ntype 0.4\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                           "type 5\nkey Enter\ntype 0.8\nkey Enter\nkey Enter\ntype 1.2\nkey Enter\n"
                           "click 66 6\n" +
                           std::string(kForward) + kForward + kForward;
    const Fall faelle[] = {
        {"new: through to the end", 1, std::string(kForward) + lasten + m3 + kForward, true},
        {"new: Esc in mask 1", 1, "key Esc\n", false},
        {"new: PgUp in mask 1 shows it again", 1, std::string("key PgUp\n") + kForward + lasten + m3 + kForward, true},
        {"new: Esc in mask 2", 1, std::string(kForward) + "key Esc\n", false},
        {"new: Esc in mask 3", 1, std::string(kForward) + lasten + "key Esc\n", false},
        {"new: Esc in mask 5", 1, std::string(kForward) + lasten + m3 + "key Esc\n", false},
        // PgUp in mask 5 goes back to mask 4, which takes two.
        {"new: PgUp in mask 5, then on", 1, std::string(kForward) + lasten + m3 + "key PgUp\n" + kForward + kForward + kForward,
         true},
        {"opened: chooser entry 6", 3, "type 6\nkey Enter\n", true},
        {"opened: Esc in the chooser", 3, "key Esc\n", false},
        {"opened: mask 5, the chooser preset to 6", 3, std::string("type 5\n") + kForward + "key Enter\n", true},
        {"opened: PgUp in mask 1 goes to the chooser", 3, "type 1\nkey PgUp\nkey Esc\n", false},
        {"opened: mask 1 through, Esc in the chooser", 3, std::string("type 1\n") + kForward + weiter + m3 + kForward + "key Esc\n", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fs::remove(m4k() / "arb19");
        Fdmtini();
        if (f.lauf == 3) {
            fdmlst().tabelle(1)(11, 1) = 850.0f;
            int istat = 0;
            Openan(10, istat, 4, "arb1", kUnknown, kUnformatted, kSequential, 0, 4);
            ASSERT_EQ(Fund_s(10), 0);
            io::close(10);
        }
        commal().run_state = f.lauf;
        commal().key_code = -1;
        int status = 0;
        EXPECT_EQ(run_in_window("sokl1", "Fundament", f.script, [&] { Funde(status); }), 0);
        const bool fertig = fs::exists(m4k() / "arb19");
        EXPECT_EQ(fertig, f.fertig);
        EXPECT_EQ(saves_after_input(f.lauf, commal().key_code), fertig) << "key " << commal().key_code;
    }
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST_F(Masken, HelpOfMask1HasItsTextAndPicture) {
    // Index record 101 names the text lines and the text window, record 102 the
    // picture, which the help dialog's renderer draws without a fault.
    std::string index = read(m4k() / "FDMT_HLP.num");
    ASSERT_EQ(index.size(), 281u * 28u);
    const std::string r101 = index.substr(100 * 28, 28);
    const std::string r102 = index.substr(101 * 28, 28);
    EXPECT_EQ(r101.substr(0, 8), "   1  13");
    EXPECT_EQ(r101.substr(20, 8), " 3 43613");
    EXPECT_EQ(r102.substr(8, 12), "FDMT_102.MTA");
    const std::string texts = read(m4k() / "FDMT_HLP.hlp");
    // 13 lines of help 101, the 8 of help 54 and the 4 of help 87 (drawing window), then
    // the texts of mask 2 and the detail mask, then the 51 of mask 3, then the 335 of
    // the rules and fields of mask 4.
    ASSERT_EQ(texts.size(), 453u * 78u);
    EXPECT_EQ(index.substr(53 * 28, 8), "  14  21");
    EXPECT_EQ(index.substr(86 * 28, 8), "  22  25");
    EXPECT_EQ(texts.substr(0, 33), "Eingabemaske 1: Typ und Baustoffe");

    // Mask 2 and the detail mask: their help texts and the picture of the load signs.
    EXPECT_EQ(index.substr(129 * 28 + 20, 8), " 3 43817");
    EXPECT_EQ(index.substr(131 * 28 + 20, 8), " 3 43815");
    EXPECT_EQ(index.substr(130 * 28 + 8, 12), "FDMT_131.MTA");

    orv_mqw().xpixels = 640;
    orv_mqw().ypixels = 400;
    for (const char* bild : {"FDMT_102.MTA", "FDMT_131.MTA"}) {
        SCOPED_TRACE(bild);
        int drawn = 0, fault = -1;
        EXPECT_EQ(run_in_window("sokl1", "Fundament", "", [&] {
            ui::Canvas c(640, 400);
            c.clear(ui::Rgb{255, 255, 255});
            fault = viewer::RenderMetafileDlg(c, 0, 0, 0, 0, 38, 14, bild);
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 640; ++x) drawn += c.pixel(x, y) != ui::Rgb{255, 255, 255};
            if (const char* keep = std::getenv("ORV_KEEP_PICTURE")) c.save_png(std::string(keep) + "." + bild + ".png");
        }), 0);
        EXPECT_EQ(fault, 0);
        EXPECT_GT(drawn, 500);
    }
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST_F(Masken, HotKeysOfEachMaskAreDistinct) {
    // Mask 1's groups (button k's hot position is p4 + k) and mask 5's buttons (position
    // 32): one character, one button.
    std::map<char, std::string> mask1, mask5;
    EXPECT_EQ(run_in_window("sokl1", "Fundament", "", [&] {
        for (int maske : {8, 11, 12, 13, 14, 15, 16}) {
            rdmsk("FDMT_EIN.MSK", maske);
            const int n = (maske == 12 || maske == 13) ? mskpar(3) / 2 : mskpar(3);
            for (int k = 1; k <= n; ++k) {
                const std::string text = msktxt(k);
                const int hot = mskpar(4 + k);
                ASSERT_GE(hot, 1);
                ASSERT_LE(hot, mskpar(4));
                char c = text[static_cast<std::size_t>(hot - 1)];
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                EXPECT_TRUE(mask1.emplace(c, text).second) << c << ": " << text << " / " << mask1[c];
            }
        }
        rdmsk("FDMT_EIN.MSK", 146);
        for (int k = 1; k <= 15; ++k) {
            const std::string text = msktxt(k);
            EXPECT_TRUE(mask5.emplace(text[31], text).second) << text;
        }
    }), 0);
    EXPECT_EQ(mask1.size(), 22u);
    EXPECT_EQ(mask5.size(), 15u);
}

}  // namespace
}  // namespace orv::footing
