// The plot layer: its records, and its drawing into a metafile (clipping, hatching,
// circle, texts, true-to-scale scale) against golden files.
//
// The golden files are tests/bearing/oldlib/data/*.golden; ORV_WRITE_GOLDEN=1 writes them
// anew after a deliberate change.
#include "oldlib_fixture.h"

#include "bearing/oldlib/loads.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace orv::bearing::testing {
namespace {

constexpr int kListUnit = 8;
constexpr int kPictureUnit = 31;

fs::path golden_path(const std::string& name) {
    return fs::path(ORV_SOURCE_DIR) / "tests" / "bearing" / "oldlib" / "data" / (name + ".golden");
}

class Plot : public OldLibTree {
protected:
    void SetUp() override {
        OldLibTree::SetUp();
        if (HasFatalFailure()) return;
        gracom& g = gracom_area();
        g.screen_width = 800;
        g.screen_height = 600;
        open_texts();
    }

    // The records the body writes in record mode.
    std::string records(const std::function<void()>& body) {
        gracom& g = gracom_area();
        EXPECT_TRUE(io::open(kListUnit, "ARB2", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}).ok());
        g.record_switch = kRecordMode;
        g.list_unit = kListUnit;
        body();
        io::close(kListUnit);
        g.record_switch = 0;
        return read(m4k() / "ARB2");
    }
    // The metafile the body draws in a picture of 23 rows from column 2, scale 0..100.
    std::string picture(const std::function<void()>& body) {
        gracom& g = gracom_area();
        g.output_mode = 3;
        const std::string name = "C:\\ORVALIS\\M4K\\PIC.MET";
        Grawou(static_cast<int>(name.size()), name, kPictureUnit, 23, 2);
        Grascl(0.0f, 100.0f, 0.0f, 100.0f);
        body();
        Graclo(0, 0);
        return read(m4k() / "PIC.MET");
    }
    static void expect_golden(const std::string& name, const std::string& got) {
        if (std::getenv("ORV_WRITE_GOLDEN")) write(golden_path(name), got);
        EXPECT_EQ(got, read(golden_path(name))) << name;
    }
};

TEST_F(Plot, OneRecordPerTag) {
    const std::string got = records([] {
        gracom& g = gracom_area();
        Grawin(23, 2);
        Grascl(-1.5f, 12.25f, 0.0f, 1.0e-3f);
        Gramov(1.0f, -2.0f);
        Graplt(3.5f, 4.0f, 7);
        Grapss(5.0f, 6.0f, 1, 3);
        Grapen(4);
        Gratxt(11, 12, 1.0f, 2.0f, 1, std::string("Sand\0rest", 9), 2, 1, 2);
        Gratxt(11, 12, 1.0f, 2.0f, 2, std::string("Kies\0", 5), 2, 1, 0);
        Gratxi(5, 6, 7.0f, 8.0f, 2, 43, 1, 1, 3);
        Gramtx(10, 15, 1, 1, 1);
        Gracrc(50.0f, 60.0f, 5.0f, 2, 3, 13);
        Grapst(1.25f, 2.5f, 5);
        Grablk(20, 30, 100.0f, 5.0f, 49, 87, 1);
        float x1 = 0, x2 = 10, y1 = 0, y2 = 5;
        Gramst(x1, x2, y1, y2);
        g.px[1] = 0;
        g.py[1] = 0;
        g.px[2] = 10;
        g.py[2] = 0;
        g.px[3] = 5;
        g.py[3] = 8;
        Grapfl(3, 1, 2, 3);
        Graclo(0, 0);
    });
    expect_golden("records", got);
    for (std::size_t at = 0, next; at < got.size(); at = next + 1) {
        next = got.find('\n', at);
        EXPECT_EQ(next - at, 72u) << got.substr(at, next - at);
    }
}

TEST_F(Plot, RecordModeChangesOnlyTheScale) {
    records([] {
        Gramov(5.0f, 5.0f);
        Grascl(1.0f, 2.0f, 3.0f, 4.0f);
        float x1 = 0, x2 = 18, y1 = 0, y2 = 27.4f;  // tall: x widened to the left
        Gramst(x1, x2, y1, y2);
    });
    const gracom& g = gracom_area();
    EXPECT_EQ(g.x, 0.0f);
    EXPECT_EQ(g.y, 0.0f);
    EXPECT_FLOAT_EQ(g.u2, 18.0f + 3.6f);
    EXPECT_FLOAT_EQ(g.u1, 21.6f - 36.0f - 7.2f);
    EXPECT_FLOAT_EQ(g.v1, -2.74f);
    EXPECT_FLOAT_EQ(g.v2, -2.74f + 27.4f + 5.48f);
    EXPECT_NE(read(m4k() / "ARB2").find("$MSTAB 0.00000000E+00 0.18000000E+02 0.00000000E+00 0.27400000E+02"),
              std::string::npos);
}

TEST_F(Plot, TrueToScaleScale) {
    // The input program's screen ratio 13.7 / 18.0; a listing run uses 12.9 / 21.5.
    const struct {
        int mode;
        float x1, x2, y1, y2;
        float w1, w2, v1, v2;
    } cases[] = {
        {0, 0, 18, 0, 27.4f, -21.6f, 21.6f, -2.74f, 30.14f},  // tall: x widened to the left
        {0, 0, 18, 0, 1, -1.8f, 19.8f, -1.37f, 15.07f},       // flat: y2 raised
        {3, 0, 21.5f, 0, 1, -2.15f, 23.65f, -1.29f, 14.19f},
    };
    for (const auto& c : cases) {
        gracom_area().output_mode = c.mode;
        float x1 = c.x1, x2 = c.x2, y1 = c.y1, y2 = c.y2;
        Gramst(x1, x2, y1, y2);
        EXPECT_NEAR(x1, c.w1, 1e-4);
        EXPECT_NEAR(x2, c.w2, 1e-4);
        EXPECT_NEAR(y1, c.v1, 1e-4);
        EXPECT_NEAR(y2, c.v2, 1e-4);
        EXPECT_EQ(gracom_area().u1, x1);
        EXPECT_EQ(gracom_area().v2, y2);
    }
}

// Page window of the picture: x 3..237, y 28.8..172.8; clipped to y 29.8..171.7.
TEST_F(Plot, DrawnPictures) {
    const struct {
        const char* name;
        std::function<void()> body;
    } cases[] = {
        {"clip", [] {
             Gramov(10, 10);  // inside
             Graplt(90, 90, 1);
             Gramov(-10, 50);  // wholly left: nothing, but the point moves
             Graplt(-5, 60, 1);
             Graplt(50, 60, 1);  // from the unclipped point across the left edge
             Gramov(50, 50);  // beyond the right edge
             Graplt(120, 60, 1);
             Gramov(50, -10);  // vertical across the bottom
             Graplt(50, 50, 1);
             Gramov(40, 50);  // vertical across the top
             Graplt(40, 130, 1);
             Gramov(-20, 70);  // horizontal across both sides
             Graplt(130, 70, 1);
             Gramov(20, -10);  // slanted across the bottom
             Graplt(30, 40, 1);
             Gramov(20, 80);  // slanted across the top
             Graplt(30, 120, 1);
             Gramov(10, 110);  // wholly above
             Graplt(90, 120, 1);
         }},
        {"hatch", [] {
             gracom& g = gracom_area();
             const float xs[] = {10, 30, 30, 10}, ys[] = {10, 10, 30, 30};
             int k = 0;
             for (int style : {0, 1, 3, 10, 13}) {
                 for (int i = 0; i < 4; ++i) {
                     g.px[i + 1] = xs[i] + static_cast<float>(18 * k);
                     g.py[i + 1] = ys[i];
                 }
                 Grapfl(4, 1, 5, style);
                 ++k;
             }
         }},
        {"vertex", [] {
             // A diamond whose hatch lines pass exactly through its side vertices.
             gracom& g = gracom_area();
             const float xs[] = {50, 60, 50, 40}, ys[] = {40, 50, 60, 50};
             for (int i = 0; i < 4; ++i) g.px[i + 1] = xs[i], g.py[i + 1] = ys[i];
             Grapfl(4, -1, 0, 11);
         }},
        {"circle", [] { Gracrc(50, 50, 10, 2, 0, 1); }},
        {"texts", [] {
             for (int angle = 0; angle <= 5; ++angle)
                 Gratxt(0, 0, 10.0f + 12.0f * static_cast<float>(angle), 50, 2, std::string("Ab\0", 3), 1, 1, angle);
             Gratxt(40, 30, 0, 0, 1, std::string("pixel\0", 6), 1, 1, 1);
             Gratxi(0, 0, 10, 20, 2, 44, 1, 1, 1);
             Gramtx(100, 100, 1, 1, 1);
             Grapss(10, 10, 0, 1);  // style 0: solid, line type 1 after it
             Grapss(20, 20, 1, 1);
             Grapss(30, 30, 2, 1);
             Grapen(3);
             Grapst(70, 70, 4);
         }},
    };
    for (const auto& c : cases) {
        const std::string got = picture(c.body);
        expect_golden(std::string("picture_") + c.name, got);
        EXPECT_EQ(got.find("\n140\n"), std::string::npos) << c.name;  // no colour record
    }
}

TEST_F(Plot, TheCircleLeavesItsPointsUnfilled) {
    picture([] { Gracrc(50, 50, 10, 2, 0, 0); });
    const gracom& g = gracom_area();
    EXPECT_NEAR(g.px[72], 60.0f, 1e-3);
    EXPECT_NEAR(g.py[72], 50.0f, 1e-3);
    EXPECT_NEAR(g.px[18], 50.0f, 1e-3);
    EXPECT_NEAR(g.py[18], 60.0f, 1e-3);
}

TEST_F(Plot, Conversions) {
    picture([] {});
    gracom& g = gracom_area();
    Grascl(0.0f, 100.0f, 0.0f, 100.0f);
    EXPECT_NEAR(Grafbx(0.0f), 3.0f, 1e-4);
    EXPECT_NEAR(Grafbx(100.0f), 237.0f, 1e-4);
    EXPECT_NEAR(Grafby(0.0f), 28.8f, 1e-4);
    EXPECT_NEAR(Grafby(100.0f), 172.8f, 1e-4);
    EXPECT_EQ(Grapix(640.0f), 800);
    EXPECT_EQ(Grapiy(175.0f), 300);
    // The pixel box of a picture file: columns 2..79, rows 2..21 of 24-pixel cells.
    EXPECT_EQ(g.x0, 11);
    EXPECT_EQ(g.y0, 25);
    EXPECT_EQ(g.w, 78 * 10 - 2);
    EXPECT_EQ(g.h, 20 * 24 - 3);
    EXPECT_NEAR(Grafix(static_cast<float>(g.x0)), 0.0f, 1e-4);
    EXPECT_NEAR(Grafiy(static_cast<float>(g.y0 + g.h)), 0.0f, 1e-4);
    const wincom& w = wincom_area();
    EXPECT_EQ(w.first_row[5], 0);  // closed again
}

}  // namespace
}  // namespace orv::bearing::testing
