// The member windows of the joint check in a scripted window on an installed tree:
// their screens, the toggles by click and by Alt key, the refusal of three main
// members, and the joint picture of four members at right angles.
#include "frame/calc/niknot.h"
#include "frame/calc/portm.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/stroke.h"
#include "masklib/screen/tree_screen_fixture.h"
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace orv::frame::testing {
namespace {

namespace fs = std::filesystem;

class JointWindows : public mask::testing::TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("ORV_TIME", "21.12.2026 10:30:00", 1);
        set_tree_folders();
        dump_screens();
        mask::reset_beep_count();
        reset_portm();
    }
    void TearDown() override {
        ::unsetenv("ORV_TIME");
        reset_portm();
        TreeScreen::TearDown();
    }
    void compare(const std::string& name) {
        const fs::path ref = fs::path(ORV_SOURCE_DIR) / "tests/frame/calc/golden" / ("joint_" + name + ".txt");
        if (std::getenv("ORV_UPDATE_GOLDEN")) write(ref, dump(name));
        EXPECT_EQ(dump(name), read(ref)) << name;
    }
};

// Node 5 with members 1 up, 2 to the right, 3 from below and 4 from the left.
void kreuz() {
    PORTM& g = portm();
    PORTM1& t = portm1();
    const float k[5][2] = {{0, -4}, {4, 0}, {0, 4}, {-4, 0}, {0, 0}};
    for (int r = 1; r <= 5; ++r) {
        t.kn(r, 1) = t.kn(r, 3) = static_cast<std::int16_t>(r);
        t.kw(r, 1) = t.kw(r, 4) = k[r - 1][0];
        t.kw(r, 2) = t.kw(r, 5) = k[r - 1][1];
    }
    const int st[4][2] = {{5, 1}, {5, 2}, {3, 5}, {4, 5}};
    for (int m = 1; m <= 4; ++m) {
        t.st(m, 1) = t.st(m, 5) = static_cast<std::int16_t>(m);
        t.st(m, 2) = static_cast<std::int16_t>(st[m - 1][0]);
        t.st(m, 3) = static_cast<std::int16_t>(st[m - 1][1]);
        t.st(m, 4) = 1;
    }
    g.gv[33] = g.gv[34] = 5;
    g.gv[36] = 4;
}

// The window pixel of a world point, as the direct drawing puts it.
void pixel(float x, float y, float& px, float& py) {
    Weltpunkt(x, y, px, py);
    mask::to_pixel(px, py, px, py);
    std::int32_t v3 = 0, v5 = 0;
    float v66 = 1.0f;
    mask::Lbcget(3, v3);
    mask::Lbcget(5, v5);
    mask::Lbcget(66, v66);
    if (v5 < v3) py = static_cast<float>(v3) - py;
    px /= v66;
}

// Some pixel near the world point differs from the background colour.
bool gezeichnet(float x, float y, const ui::Rgb& hintergrund) {
    float px, py;
    pixel(x, y, px, py);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (!(ui::screen().pixel(static_cast<int>(px) + dx, static_cast<int>(py) + dy) == hintergrund))
                return true;
    return false;
}

TEST_F(JointWindows, MembersAreToggledAndTheAnswerChecked) {
    kreuz();
    Stabantwort haupt, neben;
    long piepser = -1;
    std::vector<bool> linien, luecken;
    const int code = run_in_window(
        "PORTM2", "TRAGLASTRAHMEN DIN 18800 11/90",
        "dump haupt\nclick 20 12\nkey Alt+2\nkey Alt+3\nkey Enter\ndump drei\nkey Alt+3\nkey Enter\n"
        "dump neben\nkey Alt+2\nkey Enter\n",
        [&] {
            haupt = Haupt(5, {1, 2, 3, 4}, {1, 2, 3, 4});
            piepser = mask::beep_count();
            // The picture of the main-member window again, to look at its lines.
            Knot_zei(5, 44.0f, 11.0f, 5.0f, 4.0f);
            float px, py;
            pixel(40, 40, px, py);
            const ui::Rgb grund = ui::screen().pixel(static_cast<int>(px), static_cast<int>(py));
            const double pi = std::acos(-1.0);
            for (double phi : {0.0, pi / 2, pi, -pi / 2}) {
                linien.push_back(
                    gezeichnet(static_cast<float>(50 * std::cos(phi)), static_cast<float>(50 * std::sin(phi)), grund));
                luecken.push_back(gezeichnet(static_cast<float>(50 * std::cos(phi + pi / 4)),
                                             static_cast<float>(50 * std::sin(phi + pi / 4)), grund));
            }
            neben = Neben(5, {3, 4, 0}, {3, 4, 0});
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(haupt, (Stabantwort{1, 2}));
    EXPECT_EQ(piepser, 1) << "three main members: one beep, the window stays";
    EXPECT_EQ(neben, (Stabantwort{4}));
    EXPECT_EQ(linien, std::vector<bool>(4, true)) << "lines from radius 10 to 75 at 0, pi/2, pi, -pi/2";
    EXPECT_EQ(luecken, std::vector<bool>(4, false)) << "nothing between the lines";
    compare("haupt");
    compare("drei");
    compare("neben");
}

}  // namespace
}  // namespace orv::frame::testing
