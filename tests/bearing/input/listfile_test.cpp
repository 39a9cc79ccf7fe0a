// The list file ARB2 through its driver: a listing with headings, a table heading,
// reservations, many lines and two pictures against a golden listing and reference
// images of the pictures; damaged list files.
//
// ORV_WRITE_GOLDEN=1 writes the golden listing and the reference images anew.
#include "listing_fixture.h"

#include "bearing/input/listfile.h"
#include "bearing/oldlib/loads.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/replay.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/viewer.h"
#include "masklib/services/listing.h"
#include "masklib/services/metafile.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"
#include "platform/ui/testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace orv::bearing {
namespace {

namespace fs = std::filesystem;

constexpr int kListing = 12;

fs::path data_path(const std::string& name) {
    return fs::path(ORV_SOURCE_DIR) / "tests" / "bearing" / "input" / "data" / name;
}

// The tests differ only in what they write into ARB2. run_listing surrounds that with the set-up,
// the reading back and the checks on the exit code, and leaves the result in LISTE and in one
// picture file for each picture.
class ListFileRun : public testing::ListingTree {
protected:
    void TearDown() override {
        // A test's sink may hold references to its local variables, which are gone by now, so it
        // must not outlive the test.
        mask::viewer::set_view_error_sink({});
        ListingTree::TearDown();
    }

    // On the program thread of a window: the library as the listing step sets it up,
    // ARB2 written by `write` and read back by Ausdru into the listing file LISTE; then
    // `after`.
    void run_listing(const std::function<void()>& write, const std::function<void()>& after = {},
                     bool open_for_reading = true) {
        const int code = run_in_window("bcap2", "bcap2", "", [&] {
            txtkorv& t = txtkorv_area();
            t.letters = "bcap";
            t.limit = 1300;
            Intxtn();
            gracom& g = gracom_area();
            g.screen_width = 800;
            g.screen_height = 600;
            keep_work_units();
            const int unit = list_unit();
            int istat = 0;
            mask::Openan(unit, istat, 4, "ARB2", mask::kUnknown, mask::kFormatted, mask::kSequential, 0, 4);
            // With recording on, the drawing calls write their records into ARB2 between the text
            // lines; the pictures are made only when Ausdru replays them.
            g.record_switch = kRecordMode;
            g.list_unit = unit;
            g.output_mode = 3;
            write();
            // Closing and opening again brings the unit back to the start of the file. With
            // open_for_reading false it stays closed, and Ausdru meets a read failure.
            mask::Closan(unit, istat);
            if (open_for_reading)
                mask::Openan(unit, istat, 4, "ARB2", mask::kUnknown, mask::kFormatted, mask::kSequential, 0, 4);
            io::open(kListing, "LISTE", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0});
            // Ausdru has no argument for its target, so the listing unit has to be set before it
            // is called.
            mask::set_current_listing_unit(kListing);
            Anzeig(2, 1, 0, 280, 281, 0, 0.0f);
            Ausdru(1);
            io::close(kListing);
            mask::Closan(unit, istat);
            // Runs while the window still stands, so that it can look at the screen cells and draw
            // on the screen.
            if (after) after();
        });
        EXPECT_EQ(code, 0);
    }
    std::string listing() const { return read(m4k() / "LISTE"); }
    static void put(std::string line) {
        // Pads a short line with blanks and cuts a long one, so each record fills the 72 columns
        // of the format.
        line.resize(72, ' ');
        io::write(list_unit(), "(A72)", {std::string_view(line)});
    }
};

void first_picture() {
    Grawin(23, 2);
    Grascl(0, 20, 0, 10);
    float x1 = 0, x2 = 20, y1 = 0, y2 = 10;
    graaxe(1, x1, x2, y1, y2, 0.3f, 0.3f, 1);
    Gralas(1, 4, 6, 12, 6, 1, 2, 0, 0.6f, 1, 2);
    gracom& g = gracom_area();
    const float xs[] = {3, 15, 15, 3}, ys[] = {1, 1, 5, 5};
    // The point arrays are filled from index 1, so the four corners go into elements 1 to 4.
    for (int i = 0; i < 4; ++i) g.px[i + 1] = xs[i], g.py[i + 1] = ys[i];
    Grapfl(4, 1, 3, 3);
    Gratxi(0, 0, 2, 8, 2, 87, 1, 1, 1);
    Graclo(0, 0);
}

// The scale puts the origin in the middle of the picture, unlike the first one, and so covers
// negative coordinates as well.
void second_picture() {
    Grawin(23, 2);
    Grascl(-5, 5, -5, 5);
    Gracrc(0, 0, 3, 1, 2, 13);
    Gralas(5, 0, 0, 0, 0, -4, 0, 0, 0.5f, 1, 1);
    Grapss(-4, -4, 1, 1);
    Grapss(4, 4, 1, 1);
    // The explicit length of 6 keeps the null character after the five letters in the string;
    // built from the literal alone, it would end at the s.
    Gratxt(0, 0, -4, 4, 2, std::string("Kreis\0", 6), 1, 1, 2);
    Graclo(0, 0);
}

TEST_F(ListFileRun, AListingWithTwoPictures) {
    std::vector<std::string> errors;
    // Collects the viewer's complaints, so that a picture file it cannot digest fails the test
    // even if the image comes out close enough.
    mask::viewer::set_view_error_sink([&](const std::string& line) { errors.push_back(line); });
    run_listing(
        [] {
            Druebe(192, 10);
            Drtbue(195, 1);
            Drfrei(1);   // after a table heading: only its end
            Drfrei(-5);  // never the table end, a reservation of 5
            Drtbue(199, 2);
            Drfrei(30);  // not a reservation: a text line
            Drfrei(4);
            Drueb3(194, 3, 7);
            Drueb2(206, 2);
            for (int k = 1; k <= 250; ++k) Drzeil("Zeile " + std::to_string(k), 72);
            first_picture();
            Drleer();
            second_picture();
            put("$AUSO");
            Drzeil("Ende", 4);
        },
        [&] {
            // The page counter after 279 lines, two pictures and three more lines.
            EXPECT_EQ(mask::testing::screen_cells(52, 12, 5), "    4");
            for (int k = 1; k <= 2; ++k) {
                const std::string name = "dat0003.10" + std::to_string(k);
                // Without the white ground the second image would still carry the first, and the
                // count of drawn pixels below takes white as empty.
                ui::screen().clear(ui::Rgb{255, 255, 255});
                mask::viewer::ShowMetafile("C:\\ORVALIS\\W1\\D1\\" + name);
                ASSERT_TRUE(ui::screen().save_png((root_ / (name + ".png")).string()));
            }
        });
    // The text after << is evaluated only on a failure, so front() is not reached while the vector
    // is empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    const std::string got = listing();
    if (std::getenv("ORV_WRITE_GOLDEN")) write(data_path("listing.golden"), got);
    EXPECT_EQ(got, read(data_path("listing.golden")));
    // The references of the picture of row 23 and column 2.
    EXPECT_NE(got.find("\\  27  15  15 80 10 10 21  0\n"
                       "\\  27   5  18  2 23 79  3 25 80\n"
                       "\\  27  99   1 \n"
                       "\\  24  21   1 \n"
                       "\\  25   0  11dat0003.101\n"),
              std::string::npos);

    for (int k = 1; k <= 2; ++k) {
        const std::string name = "dat0003.10" + std::to_string(k);
        const fs::path reference = data_path("picture" + std::to_string(k) + ".png");
        // When the references are written anew, the images just made become the references, and
        // the comparison below then holds by itself.
        if (std::getenv("ORV_WRITE_GOLDEN")) fs::copy_file(root_ / (name + ".png"), reference, fs::copy_options::overwrite_existing);
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        const auto got_image = ui::testing::read_png((root_ / (name + ".png")).string(), w1, h1);
        const auto want = ui::testing::read_png(reference.string(), w2, h2);
        ASSERT_FALSE(want.empty()) << reference;
        // Both sizes must agree before the loop, which indexes the reference by the pixel count of
        // the new image.
        ASSERT_EQ(w1, w2);
        ASSERT_EQ(h1, h2);
        std::size_t differ = 0, drawn = 0;
        for (std::size_t p = 0; p < got_image.size(); ++p) {
            differ += !(got_image[p] == want[p]);
            drawn += !(want[p] == ui::Rgb{255, 255, 255});
        }
        // Guards against a blank reference, which a blank picture would match perfectly.
        EXPECT_GT(drawn, 1000u) << name;
        // One pixel in a thousand may differ; an image of 800 by 600 would be allowed 480.
        EXPECT_LE(differ, got_image.size() / 1000) << name << ": " << differ << " pixels differ";
    }
}

// ---- Damaged list files ----

std::string polygon(int count, int records) {
    // The count in the head and the number of point records are separate, so a head can announce
    // more or fewer points than follow. The points lie on a circle of radius 5; with no records
    // the loop is skipped, and with it the division by their number.
    std::string head;
    io::write_internal(head, "('$POLYF',4I6)", {count, static_cast<std::int32_t>(1), static_cast<std::int32_t>(0),
                                                  static_cast<std::int32_t>(1)});
    for (int i = 0; i < records; ++i) {
        std::string p;
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(records);
        const float x = 5.0f * std::cos(a), y = 5.0f * std::sin(a);
        io::write_internal(p, "(2E15.8)", {x, y});
        head += "\n" + p;
    }
    return head;
}

TEST_F(ListFileRun, DamagedPicturesStayWithinTheirBuffers) {
    // The first picture has 150 points, a polygon with a count of -3, and a text said to be 90
    // long although its record holds 72. The second picture breaks off: its last record announces
    // a text that never comes, and there is no $PLOTE.
    run_listing([] {
        put("$GRAPH");
        put("$PLOTA    23     2");
        put("$SCALE-0.10000000E+02 0.10000000E+02-0.10000000E+02 0.10000000E+02");
        std::istringstream p(polygon(150, 150) + "\n" + polygon(-3, 0));
        // The polygons come as one string with line breaks, while put writes one record at a time.
        for (std::string l; std::getline(p, l);) put(l);
        put("$TEXT      1.000     2.000     0     0     2     1     1     1    90");
        put(std::string(72, 'T'));
        put("$PLOTE");
        put("$1x");
        put("nach dem Bild");
        put("$GRAPH");
        put("$PLOTA    23     2");
        put("$MOVE  0.10000000E+01 0.20000000E+01");
        put("$TEXT      1.000     2.000     0     0     2     1     1     1     5");
    });
    const std::string got = listing();
    // The points past the hundredth are read past, not printed.
    EXPECT_EQ(got.find("E+0"), std::string::npos);
    EXPECT_NE(got.find("$1x\n"), std::string::npos);  // a reservation that does not read is text
    EXPECT_NE(got.find("nach dem Bild\n"), std::string::npos);
    // The cut picture still gets its references.
    EXPECT_NE(got.find("\\  25   0  11dat0003.102\n"), std::string::npos);
    const std::string picture = read(plan() / "dat0003.101");
    // The length is written as 71 as well, so the count and the text in the picture file agree.
    EXPECT_NE(picture.find(" 8\n71\n" + std::string(71, 'T') + "\n"), std::string::npos);  // the text cut to 71
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ListFileRun, AReadFailureIsShownNamingTheFile) {
    // The last argument leaves ARB2 closed, so the very first read fails: one message, and not
    // even the line already written gets into the listing.
    run_listing([] { Drzeil("eins", 4); }, {}, false);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("ARB2"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("6419"), std::string::npos) << messages_[0];
    EXPECT_EQ(listing(), "");
}

}  // namespace
}  // namespace orv::bearing
