// The result listing of the samples: bcap.tmp read back and the result sections in
// ARB2, against golden list files; a short or damaged bcap.tmp; the note under a width
// that the iteration limit left standing.
//
// ORV_WRITE_GOLDEN=1 writes the golden list files anew.
#include "calc_fixture.h"

#include "bearing/input/inlisting.h"
#include "bearing/input/listfile.h"
#include "masklib/services/openan.h"
#include "samples/generator/bearing_samples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace orv::bearing {
namespace {

namespace fs = std::filesystem;

fs::path data_path(const std::string& name) { return fs::path(ORV_SOURCE_DIR) / "tests/bearing/calc/data" / name; }

class Results : public testing::CalcTree {
protected:
    static constexpr int kScratch = 9;
    void SetUp() override {
        CalcTree::SetUp();
        if (HasFatalFailure()) return;
        ground_area() = ground_state{};
    }
    static void figures(int row) {
        for (const tree::BearingFigures& f : tree::kBearingFigures)
            if (f.row == row) f.set(bcapcm_area());
        bcapcm_area().pause = 2;
    }
    // The calculation, then the input and result sections into ARB2 as the program
    // writes them; false when the calculation stopped.
    static bool calculate_and_list() {
        io::close(kList);
        Bcaprk();
        bcapcm& b = bcapcm_area();
        if (b.error != 0) return false;
        Geninp(2);
        int istat = 0;
        mask::Openan(kScratch, istat, 8, "bcap.tmp", mask::kOld, mask::kUnformatted, mask::kSequential, 0, 4);
        Otragf();
        if (b.error == 0) {
            Osiche();
            Ogleit();
        }
        io::close(kScratch);
        io::close(kList);
        return b.error == 0;
    }
    void expect_golden(const std::string& name) {
        const std::string got = list_file_text();
        if (std::getenv("ORV_WRITE_GOLDEN")) write(data_path(name), got);
        EXPECT_EQ(got, read(data_path(name))) << name;
    }
};

constexpr const char* kBoxes = "key Enter\nkey Enter\nkey Enter\nkey Enter\n";

TEST_F(Results, TheSamplesListAgainstTheirGoldenFiles) {
    struct Case {
        int row;
        bool lists;
    };
    for (const Case c : {Case{61, true}, Case{62, true}, Case{63, true}, Case{64, true}, Case{65, true},
                         Case{66, true}, Case{67, true}, Case{68, false}}) {
        SCOPED_TRACE(c.row);
        figures(c.row);
        bool listed = false;
        run([&] { listed = calculate_and_list(); }, kBoxes);
        EXPECT_EQ(listed, c.lists);
        if (listed) expect_golden("results" + std::to_string(c.row) + ".golden");
        bcapkr_area() = bcapkr{};
        ground_area() = ground_state{};
    }
}

}  // namespace
}  // namespace orv::bearing
