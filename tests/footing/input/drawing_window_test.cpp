// The drawing window of input mask 4 in a main window on a fresh installed tree: each
// button by its Alt key and by a click, the pictures against committed reference images,
// and the dimension button switched off again when the chains leave no room.
#include "footing/input/drawing.h"
#include "footing/input/fundih.h"

#include "masklib/screen/tree_screen_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/services/metafile.h"
#include "platform/ui/canvas.h"
#include "platform/ui/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::footing {
namespace {

using namespace orv::mask;
using mask::testing::TreeScreen;
namespace fs = std::filesystem;

class Fenster : public TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        set_screen_element_hooks({draw_status_line, draw_clock});
        set_tree_folders();
        dump_screens();
        metcom_area() = metcom{};
        fundih() = FUNDIH{};
        fdmlst() = FDMLST{};
        grfgeo() = GRFGEO{};
        Fdmtini();
        // A footing of 2.0 x 2.0 x 0.6 m under a column of 0.4 x 0.4 m.
        const std::pair<int, float> g[] = {{1, 2.0f}, {2, 2.0f}, {3, 0.6f}, {4, 1.0f}, {5, 0.4f},
                                           {6, 1.0f}, {7, 0.4f}, {10, 0.6f}, {11, 0.6f}};
        for (auto [k, v] : g) grfgeo().RFDM[k] = v;
    }
    void TearDown() override {
        metcom_area() = metcom{};
        TreeScreen::TearDown();
    }
    int fenster(const std::string& script) {
        return run_in_window("sokl1", "Fundament", script, [] { Gfn4z(1); });
    }
    static std::int32_t& wort() { return fundih().IFDM1[50]; }

    // The dump against its reference image; a pixel in a thousand may differ.
    void wie_referenz(const std::string& name) {
        const fs::path bild = root_ / (name + ".png");
        const fs::path referenz = fs::path(ORV_SOURCE_DIR) / "tests/footing/input/data/window" / (name + ".png");
        ASSERT_TRUE(fs::exists(bild)) << name;
        if (std::getenv("ORV_WRITE_GOLDEN")) {
            fs::create_directories(referenz.parent_path());
            fs::copy_file(bild, referenz, fs::copy_options::overwrite_existing);
        }
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        const std::vector<ui::Rgb> got = ui::testing::read_png(bild.string(), w1, h1);
        const std::vector<ui::Rgb> want = ui::testing::read_png(referenz.string(), w2, h2);
        ASSERT_FALSE(want.empty()) << referenz;
        ASSERT_EQ(w1, w2);
        ASSERT_EQ(h1, h2);
        std::size_t anders = 0;
        for (std::size_t k = 0; k < got.size(); ++k) anders += !(got[k] == want[k]);
        EXPECT_LE(anders, got.size() / 1000) << name << ": " << anders << " pixels differ";
    }
};

struct Knopf {
    const char* alt;
    int spalte;  // a cell of the button in row 22
    int bit;
};
constexpr Knopf kKnoepfe[] = {{"Alt+G", 5, 2},   {"Alt+L", 15, 4},  {"Alt+A", 23, 8},
                              {"Alt+M", 30, 16}, {"Alt+C", 39, 128}, {"Alt+K", 48, 1024}};

TEST_F(Fenster, EachButtonTogglesItsBitByAltKeyAndClick) {
    for (const Knopf& k : kKnoepfe) {
        for (bool klick : {false, true}) {
            SCOPED_TRACE(std::string(k.alt) + (klick ? " click" : " key"));
            wort() = 14;
            const std::string taste = klick ? "click " + std::to_string(k.spalte) + " 22\n" : "key " + std::string(k.alt) + "\n";
            ASSERT_EQ(fenster(taste + "key Esc\n"), 0);
            EXPECT_EQ(wort(), 14 ^ k.bit);
        }
    }
}

TEST_F(Fenster, PicturesMatchTheirReferenceImages) {
    wort() = 14;
    ASSERT_EQ(fenster("dump fenster-ansichten\nkey Alt+M\nkey Alt+C\nkey Alt+K\ndump fenster-alles\n"
                      "click 5 22\ndump fenster-ohne-grundriss\nkey Esc\n"),
              0);
    EXPECT_EQ(wort(), 14 + 16 + 128 + 1024 - 2);
    const std::string knoepfe = dump_row("fenster-ansichten", 22);
    for (const char* t : {"Grundri\xc3\x9f", "Profil", "Frontal", "Ma\xc3\x9f\x65", "Achsen", "Kr\xc3\xa4\x66te"})
        EXPECT_NE(knoepfe.find(t), std::string::npos) << t << ": " << knoepfe;
    for (const char* name : {"fenster-ansichten", "fenster-alles", "fenster-ohne-grundriss"}) wie_referenz(name);
}

TEST_F(Fenster, DimensionButtonGoesOffWhenTheChainsLeaveNoRoom) {
    // The plan alone fits at a scale of 0.01065; with its bands it would need 0.00915.
    grfgeo().RFDM[1] = 20000.0f;
    grfgeo().RFDM[4] = 10000.0f;
    wort() = 2;
    ASSERT_EQ(fenster("answer 1\nkey Alt+M\ndump fenster-87\nkey Esc\n"), 0);
    EXPECT_EQ(wort(), 2) << "the chains are off again";
    // The picture area stays cleared until the next change.
    wie_referenz("fenster-87");
}

}  // namespace
}  // namespace orv::footing
