// The system picture of sample 12 as the listing run wrote it (the chain's golden file)
// drawn by the metafile viewer offscreen, against the committed reference image
// tests/frame/listing/data/picture_reference.png (ORV_RENEW_VIEWER_REFERENCE=1 writes
// it anew after a deliberate change).
#include "masklib/screen/reference_image.h"
#include "masklib/screen/screen_fixture.h"

#include "masklib/screen/stroke.h"
#include "masklib/screen/viewer.h"
#include "masklib/services/metafile.h"
#include "platform/io/pathtable.h"

#include <fstream>
#include <sstream>

namespace orv::frame {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

class RahmenBild : public mask::testing::ScreenFolder {};

// The picture file `name` out of a chain golden: from its "== name" line to the next.
std::string picture_of(const fs::path& golden, const std::string& name) {
    std::ifstream in(golden, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    const std::string mark = "== " + name + "\n";
    const auto from = all.find(mark);
    if (from == std::string::npos) return {};
    const auto start = from + mark.size();
    const auto end = all.find("\n== ", start);
    return all.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

TEST_F(RahmenBild, TheViewerDrawsTheSystemPictureOfSample12) {
    const std::string bild =
        picture_of(fs::path(ORV_SOURCE_DIR) / "tests/e2e/data/portl3_12.golden", "dat0012.101");
    ASSERT_EQ(bild.rfind("ANFANG METAFILE\n", 0), 0u);
    write_zgra("C:\\ORVALIS\\PRG\\ZGRA.DAT");
    const std::string plan = "C:\\ORVALIS\\PRG\\";
    io::Setpfd(2, static_cast<int>(plan.size()), plan);
    std::ofstream(prg() / "dat0012.101", std::ios::binary) << bild;
    const fs::path dump = root_ / "rahmen.png";
    const int code = run_screen([&] {
        mask::testing::set_up_screen(800, 600, 2, "t'Terminal'h24w10b",
                                     {0, 7, 1, 15, 15, 1, 0, 7, 8, 15, 0, 15, 8, 12, 14, 0, 15, 1, 4});
        eboxf(0, 0, 799, 599, 15);
        // The picture window the listing run's writer left in BCONF: the whole grid.
        Metini(29, "rahmen.mta", 10, 0, 0, 0, 0);
        Metend();
        viewer::ShowMetafile("dat0012.101");
        ASSERT_TRUE(ui::screen().save_png(dump.string()));
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    orv::testing::expect_like_reference(dump,
                                        fs::path(ORV_SOURCE_DIR) / "tests/frame/listing/data/picture_reference.png");
}

}  // namespace
}  // namespace orv::frame
