// The reinforcement plan of the socket sample drawn by the metafile viewer offscreen,
// against the committed reference image tests/footing/listing/data/plan_reference.png
// (ORV_RENEW_VIEWER_REFERENCE=1 writes it anew after a deliberate change).
#include "masklib/screen/screen_fixture.h"
#include "masklib/screen/reference_image.h"

#include "footing/input/fundih.h"
#include "footing/listing/listing.h"
#include "masklib/screen/stroke.h"
#include "masklib/screen/viewer.h"
#include "masklib/services/metafile.h"
#include "platform/io/pathtable.h"

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

// Adds no state of its own; root_, where the drawn image is put, comes from the base.
class PlanBild : public mask::testing::ScreenFolder {};

TEST_F(PlanBild, TheViewerDrawsThePlanAsTheReferenceShowsIt) {
    write_zgra("C:\\ORVALIS\\PRG\\ZGRA.DAT");
    const std::string plan = "C:\\ORVALIS\\PRG\\";
    // Path entry 2 is the folder the picture is written to, and position number 7 below makes its
    // name begin with dat0007.
    io::Setpfd(2, static_cast<int>(plan.size()), plan);
    compos().number = 7;
    commal().run_state = 0;
    compos().header[1] = 0;
    // These areas are global and outlive a test, so they are cleared before the geometry is set.
    metcom_area() = metcom{};
    fundih() = FUNDIH{};
    grfgeo() = GRFGEO{};
    // The socket footing of the chain's sample: 2.8 x 2.4 m, a socket of 1.2 m.
    fundih().IFDM1[1] = 2;
    for (auto [k, v] : std::initializer_list<std::pair<int, float>>{
             {1, 2.8f}, {2, 2.4f}, {3, 0.7f}, {4, 1.4f}, {5, 0.4f}, {6, 1.2f}, {7, 0.4f}, {10, 0.7f}, {11, 0.7f},
             {21, 1.2f}, {22, 1.2f}, {23, 0.25f}, {24, 0.25f}, {25, 0.25f}, {26, 0.25f}, {31, 0.05f}, {32, 0.05f},
             {33, 0.05f}, {34, 0.05f}})
        grfgeo().RFDM[k] = v;
    // Pairs of reinforcement and region width. The eight widths of 0.3 add up to the 2.4 m side.
    std::array<float, 16> y = {10.56f, 0.3f, 10.56f, 0.3f, 10.56f, 0.3f, 10.56f, 0.3f,
                               10.56f, 0.3f, 10.56f, 0.3f, 10.56f, 0.3f, 10.56f, 0.3f};
    // The widths add up to the 2.8 m side, 2 x (0.461 + 0.939); regions of width 0 take no room.
    std::array<float, 16> z = {2.68f, 0.0f, 2.68f, 0.0f, 3.34f, 0.461f, 3.34f, 0.939f,
                               3.34f, 0.939f, 3.34f, 0.461f, 2.68f, 0.0f, 2.68f, 0.0f};
    const fs::path dump = root_ / "plan.png";
    const int code = run_screen([&] {
        mask::testing::set_up_screen(800, 600, 2, "t'Terminal'h24w10b",
                                     {0, 7, 1, 15, 15, 1, 0, 7, 8, 15, 0, 15, 8, 12, 14, 0, 15, 1, 4});
        eboxf(0, 0, 799, 599, 15);
        // The scale is the smaller of 120 / 2.8 = 42.9 and 90 / 2.4 = 37.5, so the footing fits
        // both ways.
        float xc = 120.0f, yc = 90.0f, S = 37.5f;
        std::string name;
        Podory(xc, yc, S, 1, y, z, name);
        // The file name is eleven characters long: eight for dat0007. and three for the extension.
        viewer::ShowMetafile(name.substr(0, 11));
        ASSERT_TRUE(ui::screen().save_png(dump.string()));
    });
    // An ASSERT inside the lambda leaves only the lambda, so the result is checked again before
    // the images are compared.
    ASSERT_EQ(code, 0);
    orv::testing::expect_like_reference(dump, fs::path(ORV_SOURCE_DIR) / "tests/footing/listing/data/plan_reference.png");
}

}  // namespace
}  // namespace orv::footing
