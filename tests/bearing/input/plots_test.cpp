// The system plots: the value range, the five pictures of a sample system as plot
// records against golden files, and the foundation picture on the screen against a
// reference image.
//
// ORV_WRITE_GOLDEN=1 writes the golden plot records anew, ORV_RENEW_VIEWER_REFERENCE=1
// the reference image.
#include "masklib/screen/tree_screen_fixture.h"
#include "bearing/oldlib/old_areas.h"
#include "masklib/screen/reference_image.h"

#include "bearing/input/plots.h"
#include "bearing/input/record.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"
#include "platform/ui/testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace orv::bearing {
namespace {

namespace fs = std::filesystem;

fs::path data_path(const std::string& name) {
    return fs::path(ORV_SOURCE_DIR) / "tests" / "bearing" / "input" / "data" / name;
}

// Two layers under a ground surface falling to the right, ground water, one surface
// load and a footing with an inclined load.
void sample_system(bcapcm& b) {
    b = bcapcm{};
    b.switches.fill(2);
    b.switches[4] = 1;
    b.switches[5] = 1;
    b.layers = 2;
    const float xs[] = {1, 6, 12, 20};
    const float ys[3][4] = {{12, 12, 11, 10}, {9, 8.5f, 7, 6}, {3, 3, 3, 3}};
    for (int i = 0; i <= 2; ++i) {
        b.points[i] = 4;
        for (int j = 1; j <= 4; ++j) b.x[i][j] = xs[j - 1], b.y[i][j] = ys[i][j - 1];
    }
    b.switches[1] = 1;
    b.water_points = 2;
    b.wx[1] = 1, b.wy[1] = 7.5f, b.wx[2] = 20, b.wy[2] = 6.5f;
    b.switches[3] = 1;
    b.load_rows = 2;
    b.load[1] = {2, 5, 10, 20};
    b.load[2] = {0, 3, 10, 10};  // starts left of the surface: not drawn
    b.fu = {8, 10.5f, 10, 10.5f, 9.2f, 50, 400};
}

class SystemPlots : public mask::testing::TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        testing::reset_old_library();
        set_tree_folders();
        sample_system(bcapcm_area());
    }
    void TearDown() override {
        testing::reset_old_library();
        bcapcm_area() = bcapcm{};
        TreeScreen::TearDown();
    }
    // The texts of the input program and the plot colours on a 640 x 350 page.
    static void open_library() {
        txtkorv& t = txtkorv_area();
        t.limit = 1400;
        Intxtn();
        gracom& g = gracom_area();
        g.colours = {15, 14, 10, 9, 15, 13, 14, 12};
        g.screen_width = 640;
        g.screen_height = 350;
    }
    // The picture's plot records as a listing run writes them.
    std::string records(const std::function<void()>& picture) {
        const int code = run_in_window("bcap1", "bcap1", "", [&] {
            open_library();
            gracom& g = gracom_area();
            ASSERT_TRUE(io::open(8, "ARB2", {io::Status::Replace, io::Form::Formatted}).ok());
            g.record_switch = kRecordMode;
            g.list_unit = 8;
            g.output_mode = 3;
            Grawin(23, 2);
            picture();
            Graclo(0, 0);
            io::close(8);
        });
        EXPECT_EQ(code, 0);
        return read(m4k() / "ARB2");
    }
    void expect_golden(const std::string& got, const std::string& name) {
        const fs::path golden = data_path(name);
        if (std::getenv("ORV_WRITE_GOLDEN")) write(golden, got);
        EXPECT_EQ(got, read(golden)) << name;
    }
};

struct Range {
    float xmin, xmax, ymin, ymax;
};
Range werber(int kind) {
    Range r{};
    Werber(kind, r.xmin, r.xmax, r.ymin, r.ymax);
    return r;
}
void set_points(std::initializer_list<std::pair<float, float>> points) {
    bcapcm& b = bcapcm_area();
    b = bcapcm{};
    b.points[0] = static_cast<int>(points.size());
    int j = 0;
    for (const auto& [x, y] : points) ++j, b.x[0][j] = x, b.y[0][j] = y;
}
void expect_range(const Range& r, double xmin, double xmax, double ymin, double ymax, const char* what) {
    EXPECT_NEAR(r.xmin, xmin, 1e-4) << what;
    EXPECT_NEAR(r.xmax, xmax, 1e-4) << what;
    EXPECT_NEAR(r.ymin, ymin, 1e-4) << what;
    EXPECT_NEAR(r.ymax, ymax, 1e-4) << what;
}

TEST(Werber, RangesAndTheirFitting) {
    testing::reset_old_library();
    gracom& g = gracom_area();
    g.screen_width = 640, g.screen_height = 350, g.w = 320, g.h = 175;
    // d = 175 * (13.7 / 18) / 350 * 640 / 320 = 0.761111.
    set_points({{4, 0}, {4, 2}});
    expect_range(werber(-1), 3, 5, 0, 2, "one x: widened by 1 on each side");
    set_points({{0, 0}, {10, 3}});
    expect_range(werber(-2), 0, 10, 0, 4, "|kind| 2: a third more above");
    set_points({{0, 0}, {10, 2}});
    // Wide and flat: X = 10, Y = 7.61111.
    expect_range(werber(1), -1, 11, -0.761111, 8.372222, "wide and flat");
    set_points({{0, 0}, {1, 10}});
    // Narrow and deep: Y = 11, X = 11 / d = 14.452555.
    expect_range(werber(1), -14.897810, 2.445255, -1.1, 12.1, "narrow and deep");
    // No graphics window (record mode): the aspect ratio alone.
    g.w = g.h = 0;
    set_points({{0, 0}, {10, 2}});
    expect_range(werber(1), -1, 11, -0.761111, 8.372222, "no box");
    // A listing run: 12.9 / 21.5 = 0.6.
    g.output_mode = 3;
    expect_range(werber(1), -1, 11, -0.6, 6.6, "listing");
    testing::reset_old_library();
    bcapcm_area() = bcapcm{};
}

TEST(Werber, Linint) {
    EXPECT_FLOAT_EQ(Linint(2, 4, 1, 3, 2.5f), 3.5f);
    EXPECT_FLOAT_EQ(Linint(2, 4, 1, 1, 2.5f), -1.0e11f);
}

TEST_F(SystemPlots, TheFivePicturesOfASampleSystem) {
    const std::pair<const char*, void (*)()> pictures[] = {
        {"plot_plschi.txt", [] { gracom_area().selected_boundary = 1, Plschi(); }},
        {"plot_plener.txt", Plener},
        {"plot_plober.txt", Plober},
        {"plot_pfunda.txt", Pfunda},
        {"plot_pgeoma.txt", Pgeoma},
    };
    for (const auto& [name, picture] : pictures) {
        sample_system(bcapcm_area());
        expect_golden(records(picture), name);
    }
}

TEST_F(SystemPlots, PlschiOnANewPositionDrawsOnlyItsTitle) {
    bcapcm_area() = bcapcm{};
    const std::string got = records(Plschi);
    EXPECT_NE(got.find("$TEXTI"), std::string::npos);
    EXPECT_NE(got.find("   260"), std::string::npos);
    EXPECT_EQ(got.find("$PLOT "), std::string::npos) << got;
    EXPECT_EQ(got.find("$TEXT "), std::string::npos) << got;
    EXPECT_EQ(got.find("    49"), std::string::npos) << got;
}

TEST_F(SystemPlots, EdgeCasesOfThePictureParts) {
    // A footing with a corner at x = 0 is not drawn; with V = 0 no arrow and no label.
    bcapcm_area().fu[1] = 0;
    std::string got = records(Pfunda);
    EXPECT_EQ(got.find("$POLYF"), std::string::npos);
    sample_system(bcapcm_area());
    bcapcm_area().fu[7] = 0;
    got = records(Pfunda);
    EXPECT_NE(got.find("$POLYF"), std::string::npos);
    EXPECT_EQ(got.find("50.00/"), std::string::npos) << got;
    EXPECT_EQ(got.find("$MOVE  0.91999998E+01"), std::string::npos) << got;
    // A ground surface without width has no layer numbers to place.
    sample_system(bcapcm_area());
    bcapcm& b = bcapcm_area();
    b.x[0][4] = b.x[0][1];
    got = records([] { gracom_area().selected_boundary = -1, Plschi(); });
    EXPECT_EQ(got.find("\n 1" + std::string(70, ' ') + "\n"), std::string::npos) << got;
    EXPECT_EQ(got.find("\n 2" + std::string(70, ' ') + "\n"), std::string::npos) << got;
}

TEST_F(SystemPlots, PfundaInItsGraphicsWindow) {
    const fs::path dump = root_ / "pfunda.png";
    const int code = run_in_window("bcap1", "bcap1", "", [&] {
        open_library();
        gracom& g = gracom_area();
        wincom& w = wincom_area();
        g.screen_width = ui::screen().width();
        g.screen_height = ui::screen().height();
        w.pixel_width = g.screen_width;
        w.pixel_height = g.screen_height;
        w.graphics_row = 15;
        w.zoom_lock = 1;
        g.graphics_column = 39;
        Grawin(15, 39);
        Pfunda();
        ASSERT_TRUE(ui::screen().save_png(dump.string()));
        Graclo(0, 0);
    });
    ASSERT_EQ(code, 0);
    orv::testing::expect_like_reference(dump, data_path("pfunda_reference.png"));
}

}  // namespace
}  // namespace orv::bearing
