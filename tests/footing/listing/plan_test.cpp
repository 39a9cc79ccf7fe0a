// The reinforcement plan as metafile records: golden pictures of small footings, with
// the points worked by hand.
#include "footing/input/fundih.h"
#include "footing/listing/listing.h"

#include "masklib/common/mask_fixture.h"

#include "masklib/services/areas.h"
#include "masklib/services/metafile.h"
#include "platform/io/pathtable.h"

#include <cstdlib>
#include <limits>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

class Plan : public mask::testing::MaskFolder {
protected:
    void SetUp() override {
        MaskFolder::SetUp();
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF", prg() / "BCONF");
        metcom_area() = metcom{};
        fundih() = FUNDIH{};
        grfgeo() = GRFGEO{};
        const std::string plan = "C:\\ORVALIS\\PRG\\";
        io::Setpfd(2, static_cast<int>(plan.size()), plan);
        compos().number = 7;
        commal().run_state = 0;
        compos().header[1] = 0;
        // 2.4 x 1.5 x 0.6 under a column of 0.4 x 0.4, 1.0 from the left edge and 0.5
        // from the upper one: S = min(120 / 2.4, 90 / 1.5) = 50.
        fundih().IFDM1[1] = 1;
        for (auto [k, v] : std::initializer_list<std::pair<int, float>>{
                 {1, 2.4f}, {2, 1.5f}, {3, 0.6f}, {4, 1.0f}, {5, 0.4f}, {6, 0.5f}, {7, 0.4f}, {10, 0.6f}, {11, 0.6f}})
            grfgeo().RFDM[k] = v;
        bereiche();
    }
    // Four regions parallel Y over the 1.5 m side; four parallel Z over the 2.4 m side,
    // the third without reinforcement. The drawing changes them.
    void bereiche() {
        y = {8.0f, 0.3f, 6.0f, 0.45f, 6.0f, 0.45f, 8.0f, 0.3f};
        z = {10.0f, 0.6f, 7.5f, 0.4f, 0.0f, 0.4f, 5.0f, 1.0f};
    }
    void TearDown() override {
        metcom_area() = metcom{};
        io::path_table() = io::PathTable{};
        MaskFolder::TearDown();
    }
    std::string zeichne() {
        float xc = 120.0f, yc = 90.0f;
        float S = std::min(120.0f / grfgeo().RFDM[1], 90.0f / grfgeo().RFDM[2]);
        std::string name;
        Podory(xc, yc, S, 1, y, z, name);
        EXPECT_EQ(name.substr(0, 8), "dat0007.") << "the next picture of the position";
        return read(prg() / name.substr(0, 11));
    }
    std::array<float, 16> y{}, z{};
};

struct Form {
    const char* name;
    int typ;
    std::vector<std::pair<int, float>> werte;
};

TEST_F(Plan, PicturesMatchTheirGoldenFiles) {
    const std::vector<Form> formen = {
        {"flach", 1, {}},
        {"rund", 1, {{47, 1.0f}}},
        {"geneigt_mit_rand", 1, {{10, 0.3f}, {11, 0.3f}, {45, 0.1f}, {46, 0.15f}, {12, 0.1f}, {13, 0.05f}}},
        {"geneigt_ohne_rand", 1, {{10, 0.3f}, {11, 0.3f}}},
        {"koecher",
         2,
         {{21, 0.9f}, {22, 0.9f}, {23, 0.15f}, {24, 0.15f}, {25, 0.15f}, {26, 0.15f}, {27, 0.2f}, {28, 0.2f},
          {29, 0.2f}, {30, 0.2f}, {31, 0.1f}, {32, 0.1f}, {33, 0.1f}, {34, 0.1f}, {12, 0.1f}, {13, 0.1f}}},
        {"block_zwei_umrisse", 3, {{16, 0.6f}, {39, 0.6f}, {38, 0.8f}, {37, 0.7f}}},
    };
    const fs::path ordner = fs::path(ORV_SOURCE_DIR) / "tests/footing/listing/data/plan";
    const bool schreiben = std::getenv("ORV_WRITE_GOLDEN") != nullptr;
    const GRFGEO grund = grfgeo();
    for (const Form& f : formen) {
        SCOPED_TRACE(f.name);
        grfgeo() = grund;
        fundih().IFDM1[1] = f.typ;
        for (auto [k, v] : f.werte) grfgeo().RFDM[k] = v;
        metcom_area() = metcom{};
        bereiche();
        const std::string got = zeichne();
        const fs::path datei = ordner / (std::string(f.name) + ".mta");
        if (schreiben) write(datei, got);
        EXPECT_EQ(got, read(datei));
    }
}

// S = 50: the outline from x 60 to 180 and y 52.5 to 127.5, the column centre at
// (60 + 50 x 1.0, 52.5 + 50 x (1.5 - 0.5)) = (110, 102.5).
TEST_F(Plan, FlatFootingAtTheHandWorkedPoints) {
    const std::string got = zeichne();
    for (const char* teil : {
             "\n 4\n100. 92.5\n 5\n20. 0\n 5\n0 20.\n",  // the column of 20 x 20 around the centre
             // The x axis min(20 + 12, 50 x 1.4 - 4) = 32 long, the y axis min(32, 50 x 1.0 - 4).
             "\n 4\n110. 102.5\n 6\n142. 102.5\n", "\n 4\n110. 102.5\n 6\n110. 70.5\n",
             "\n 4\n60. 52.5\n 5\n120. 0\n",  // the outline
             // Chain 1 above, of three lengths: 1.0 - 0.2, 0.4, 2.4 - 1.0 - 0.2.
             "\n 8\n 2\n80\n", "\n 8\n 2\n40\n", "\n 8\n 4\n1.20\n",
             // The labels: parallel Z at y 10 over the middles of their regions, the third
             // without reinforcement keeping its length: 60 + 15, 60 + 30 + 10, 60 + 70 + 25.
             "\n 4\n75. 10.\n 8\n 6\n10.00 \n 4\n100. 10.\n 8\n 6\n 7.50 \n 4\n155. 10.\n 8\n 6\n 5.00 \n",
             "\n 4\n30. 60.\n 8\n 6\n 8.00 \n 4\n30. 78.75\n",  // parallel Y at x 30: 52.5 + 7.5, + 15 + 11.25
         })
        EXPECT_NE(got.find(teil), std::string::npos) << teil;
}

TEST_F(Plan, AFootingWithoutSidesGetsAnEmptyPicture) {
    for (const float seite : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(seite);
        grfgeo().RFDM[1] = seite;
        bereiche();
        const std::string got = zeichne();
        EXPECT_EQ(got.find("NaN"), std::string::npos) << got;
        EXPECT_EQ(got.find("\n 4\n"), std::string::npos) << "nothing drawn: " << got;
    }
}

}  // namespace
}  // namespace orv::footing
