// The input listing of the input program (Bcapl) on an ARB1 of the sample figures:
// the sections its options and switches ask for, against golden listings.
//
// ORV_WRITE_GOLDEN=1 writes the golden listings anew.
#include "listing_fixture.h"

#include "bearing/input/inlisting.h"
#include "bearing/input/listfile.h"
#include "bearing/input/record.h"
#include "bearing/oldlib/texts.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"
#include "samples/generator/bearing_samples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

namespace orv::bearing {
namespace {

namespace fs = std::filesystem;

constexpr int kListing = 12;

fs::path data_path(const std::string& name) { return fs::path(ORV_SOURCE_DIR) / "tests/bearing/input/data" / name; }

class InputListing : public testing::ListingTree {
protected:
    void TearDown() override {
        bcapcm_area() = bcapcm{};
        ListingTree::TearDown();
    }
    // ARB1 of the figures as changed by `change`, then the listing step into LISTE.
    std::string list(const std::function<void(bcapcm&)>& change) {
        bcapcm& b = bcapcm_area();
        tree::kBearingFigures[2].set(b);  // row 63
        b.options.fill(0);
        for (int k = 1; k <= 5; ++k) b.options[k] = 1;
        b.options[6] = 2;
        change(b);
        const int code = run_in_window("bcap1", "bcap1", "", [&] {
            testing::open_input_texts();
            keep_work_units();
            io::open(7, "ARB1", {io::Status::Replace, io::Form::Unformatted});
            EXPECT_TRUE(Datout(7, 1).ok());
            io::close(7);
            bcapcm_area() = bcapcm{};
            io::open(kListing, "LISTE", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0});
            mask::set_current_listing_unit(kListing);
            int status = 0;
            Bcapl(0, status);
            io::close(kListing);
        });
        EXPECT_EQ(code, 0);
        return read(m4k() / "LISTE");
    }
    // The section headings of a listing (heading records but the header's own).
    static std::vector<std::string> headings(const std::string& listing) {
        std::vector<std::string> v;
        std::istringstream in(listing);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("\\  30   0", 0) == 0 && line.find("POSITIONSBESCHREIBUNG") == std::string::npos)
                v.push_back(line.substr(13, line.find_last_not_of(' ') - 12));
        return v;
    }
    void golden(const std::string& name, const std::string& got) {
        if (std::getenv("ORV_WRITE_GOLDEN")) write(data_path(name), got);
        EXPECT_EQ(got, read(data_path(name))) << name;
    }
};

TEST_F(InputListing, TheOptionsAndSwitchesChooseTheSections) {
    const std::vector<std::string> six{"Schichtgeometrie", "Bodenkennwerte", "Grundwasser",
                                       "Streifenlasten",   "Fundament",      "Berechnungsart"};
    // The defaults: six text sections, no picture.
    const std::string defaults = list([](bcapcm&) {});
    EXPECT_EQ(headings(defaults), six);
    EXPECT_EQ(defaults.find("dat0003.101"), std::string::npos);
    EXPECT_NE(defaults.find("  0 GOK"), std::string::npos) << "boundary 0 under its name";
    EXPECT_NE(defaults.find("Rechteckfundament, Fundamentl"), std::string::npos);
    golden("inlisting_defaults.golden", defaults);

    // Option 6 adds the picture after the calculation type; a strip shows its shape only.
    const std::string picture = list([](bcapcm& b) {
        b.options[6] = 1;
        b.switches[4] = 1;
    });
    std::vector<std::string> seven = six;
    seven.push_back("Systembild");
    EXPECT_EQ(headings(picture), seven);
    EXPECT_NE(picture.find("\\  25   0  11dat0003.101"), std::string::npos);
    EXPECT_NE(picture.find("\nStreifenfundament\n"), std::string::npos);
    golden("inlisting_picture.golden", picture);

    // Ground water and loads left out by their switches, although their options are on.
    const std::string without = list([](bcapcm& b) {
        b.switches[1] = 2;
        b.switches[3] = 2;
    });
    EXPECT_EQ(headings(without),
              (std::vector<std::string>{"Schichtgeometrie", "Bodenkennwerte", "Fundament", "Berechnungsart"}));
}

}  // namespace
}  // namespace orv::bearing
