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

#include "masklib/screen/reference_image.h"
#include "masklib/screen/viewer.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/ui/runtime.h"

namespace orv::bearing {
namespace {

// The scratch file cut short or with a count or case word beyond its range: the
// message names bcap.tmp, the error flag is set, and nothing of the results is listed.
TEST_F(Results, ADamagedScratchFileIsShownAndStopsTheListing) {
    figures(61);
    std::string whole;
    run([&] {
        io::close(kList);
        Bcaprk();
    });
    ASSERT_EQ(bcapcm_area().error, 0);
    const fs::path scratch = m4k() / "bcap.tmp";
    whole = read(scratch);
    ASSERT_GT(whole.size(), 200u);

    // The first five records, then a point count.
    const auto head = [](std::int32_t word, std::int32_t count) {
        return [=] {
            ASSERT_TRUE(io::open(kScratch, "bcap.tmp", {io::Status::Replace, io::Form::Unformatted}).ok());
            io::write_unf(kScratch, {word});
            io::write_unf(kScratch, {1.0f, 2.0f, 2.0f});
            io::write_unf(kScratch, {0.0f, 0.0f, 0.0f});
            io::write_unf(kScratch, {1.0f, 1.0f});
            io::write_unf(kScratch, {0.0f, 2.0f, 8.0f, 8.0f});
            io::write_unf(kScratch, {count});
            io::close(kScratch);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"cut in its middle", [&] { write(scratch, whole.substr(0, whole.size() / 2)); }, "bcap.tmp"},
        {"cut in its last record", [&] { write(scratch, whole.substr(0, whole.size() - 6)); }, "bcap.tmp"},
        {"empty", [&] { write(scratch, ""); }, "bcap.tmp"},
        {"32 ground points", head(0, 32), "32"},
        {"a negative count", head(0, -5), "-5"},
        {"case word 7", head(7, 2), "Fallkennung 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bcapcm_area().error = 0;
        bcapcm_area().options[9] = 1;
        std::vector<std::string> messages;
        run([&] {
            c.make();
            kernutil::set_message_sink([&](kernutil::MessageKind, kernutil::WindowHandle, const std::string& t) {
                messages.push_back(t);
                return 1;
            });
            int istat = 0;
            mask::Openan(kScratch, istat, 8, "bcap.tmp", mask::kOld, mask::kUnformatted, mask::kSequential, 0, 4);
            Otragf();
            io::close(kScratch);
            kernutil::set_message_sink({});
        });
        EXPECT_EQ(bcapcm_area().error, 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("bcap.tmp"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(c.says), std::string::npos) << messages[0];
    }
}

// A design whose width never settles: after the limit the listing says so under the
// width of its case.
TEST_F(Results, AWidthTheLimitLeftStandingIsMarkedUnderIt) {
    figures(62);
    for (const int unsettled : {0, 1}) {
        SCOPED_TRACE(unsettled);
        std::string t85, t86;
        run([&] {
            t85 = text_of(85);
            t86 = text_of(86);
            io::close(kList);
            Bcaprk();
            bcapkr_area().unsettled[1] = unsettled;
            io::open(kList, "ARB2", {io::Status::Replace, io::Form::Formatted});
            int istat = 0;
            mask::Openan(kScratch, istat, 8, "bcap.tmp", mask::kOld, mask::kUnformatted, mask::kSequential, 0, 4);
            Otragf();
            Osiche();
            io::close(kScratch);
            io::close(kList);
        });
        const std::string text = list_file_text();
        const auto width = text.find("Fundamentbreite b'");
        ASSERT_NE(width, std::string::npos);
        const auto note = text.find(t85);
        if (unsettled == 1) {
            ASSERT_NE(note, std::string::npos);
            // Right under the width's line.
            EXPECT_EQ(note, width + 73);
            EXPECT_NE(text.find(t86), std::string::npos);
        } else {
            EXPECT_EQ(note, std::string::npos);
        }
    }
}

// The pictures of the slope case as the listing makes them and the viewer shows them:
// the system with its failure body, and the slip surface over the modified ground with
// the input's ground dashed.
TEST_F(Results, TheSlopeCasePicturesAsTheViewerShowsThem) {
    figures(65);
    mask::compos().number = 3;
    mask::commal().run_state = 3;
    run(
        [&] {
            ASSERT_TRUE(calculate_and_list());
            keep_work_units();
            const int unit = list_unit();
            int istat = 0;
            mask::Openan(unit, istat, 4, "ARB2", mask::kOld, mask::kFormatted, mask::kSequential, 0, 4);
            constexpr int kListing = 12;
            io::open(kListing, "LISTE", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0});
            mask::set_current_listing_unit(kListing);
            Anzeig(2, 2, 0, 282, 287, 0, 0.0f);
            Ausdru(2);
            io::close(kListing);
            io::close(unit);
            for (int k = 1; k <= 2; ++k) {
                const std::string name = "dat0003.10" + std::to_string(k);
                ui::screen().clear(ui::Rgb{255, 255, 255});
                mask::viewer::ShowMetafile("C:\\ORVALIS\\W1\\D1\\" + name);
                ASSERT_TRUE(ui::screen().save_png((root_ / (name + ".png")).string()));
            }
        },
        kBoxes);
    orv::testing::expect_like_reference(root_ / "dat0003.101.png", data_path("slope_geometry.png"));
    orv::testing::expect_like_reference(root_ / "dat0003.102.png", data_path("slope_slip_surface.png"));
}

// Genout at a damaged scratch file: the message, the error flag (the run then hands
// over to the batch program), ARB2 not turned into the listing, the plan untouched.
TEST_F(Results, GenoutGivesUpAtADamagedScratchFile) {
    figures(61);
    const std::string plann = read(plan() / "PLANN");
    std::vector<std::string> messages;
    run([&] {
        io::close(kList);
        Bcaprk();
        ASSERT_EQ(bcapcm_area().error, 0);
        const std::string whole = read(m4k() / "bcap.tmp");
        write(m4k() / "bcap.tmp", whole.substr(0, whole.size() / 3));
        Geninp(2);
        kernutil::set_message_sink([&](kernutil::MessageKind, kernutil::WindowHandle, const std::string& t) {
            messages.push_back(t);
            return 1;
        });
        constexpr int kListing = 12;
        io::open(kListing, "LISTE", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0});
        mask::set_current_listing_unit(kListing);
        Genout();
        io::close(kListing);
        kernutil::set_message_sink({});
    });
    EXPECT_EQ(bcapcm_area().error, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("bcap.tmp"), std::string::npos) << messages[0];
    EXPECT_EQ(read(m4k() / "LISTE"), "") << "nothing listed";
    EXPECT_EQ(read(plan() / "PLANN"), plann);
}

}  // namespace
}  // namespace orv::bearing
