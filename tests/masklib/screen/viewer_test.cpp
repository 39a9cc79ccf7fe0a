// The metafile viewer: the picture mapping of BCONF, clipping, pens and dashes, arcs
// and stroke texts on the text screen; its errors; the help dialog's renderer; a
// drawing of the writer against a reference image.
//
// The reference image is tests/masklib/screen/viewer_reference.png; run the test with
// ORV_RENEW_VIEWER_REFERENCE=1 to write it anew after a deliberate change of the drawing.
#include "screen_fixture.h"
#include "reference_image.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/help.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/stroke.h"
#include "masklib/screen/viewer.h"
#include "masklib/services/metafile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testing.h"
#include "platform/win/messages.h"

#include <cmath>
#include <functional>
#include <cstdlib>
#include <set>
#include <utility>

namespace orv::mask::testing {
namespace {

namespace v = orv::mask::viewer;

constexpr const char* kZgra = "C:\\ORVALIS\\PRG\\ZGRA.DAT";
const std::vector<int> kSlots = {0, 7, 1, 15, 15, 1, 0, 7, 8, 15, 0, 15, 8, 12, 14, 0, 15, 1, 4};
const ui::Rgb kWhite{255, 255, 255};
const ui::Rgb kBlack{0, 0, 0};
const ui::Rgb kRed{255, 0, 0};

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Page 10 x 8 inches, window 0..100 x 0..80 in a picture of the whole 640 x 456 text
// area of a 64 x 48 cm screen: the picture is 63.9 x 45.5 cm, s = StepRound(45.5 /
// 20.32) = 0.45, a page unit is (1 / 0.45) x (25.4 / 100) / 0.1 = 5.6444 pixels, the
// drawing is centred by dx = 37, dy = 1: page (x, y) is pixel (5.6444 x + 37,
// 479 - round(5.6444 y + 25)).
const char* kHead = "ANFANG METAFILE\n0 0\n 1\n10 8\n 2\n0 100 0 80\n";

class Viewer : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        v::set_view_error_sink([this](const std::string& line) {
            EXPECT_EQ(line.size(), 80u);
            errors_.push_back(trim(line));
        });
        write_zgra(kZgra);
        set_bconf({{2, "64.0 48.0"}, {3, "0 479 639 0"}, {5, "1 24 80 1 25 80"}, {14, "1 2 0 0 0 0"}});
    }
    void TearDown() override {
        v::set_view_error_sink({});
        set_show_metafile_hook({});
        set_help_dialog_procedure(nullptr);
        metcom_area() = metcom{};
        ScreenFolder::TearDown();
    }

    // The shipped BCONF with the given lines (1-based) replaced.
    void set_bconf(const std::vector<std::pair<int, std::string>>& replaced) {
        std::vector<std::string> lines = lines_of(read(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF"));
        for (const auto& [n, text] : replaced) lines[static_cast<std::size_t>(n - 1)] = text;
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        write(bconf_file(), all);
    }
    void metafile(const std::string& name, const std::string& records, bool head = true) {
        write(prg() / name, (head ? std::string(kHead) : std::string()) + records);
    }
    static void white_screen() {
        set_up_screen(640, 480, 1, "t'Terminal'h19w8b", kSlots);
        eboxf(0, 0, 639, 479, 15);
    }
    static std::set<std::pair<int, int>> inked() {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (ui::screen().pixel(x, y) != kWhite) s.insert({x, y});
        return s;
    }
    static bool ink(int x, int y) { return ui::screen().pixel(x, y) != kWhite; }

    std::vector<std::string> errors_;
};

TEST(ViewerTables, StepRoundAndPens) {
    EXPECT_NEAR(v::StepRound(3.0), 0.35, 1e-12);
    EXPECT_NEAR(v::StepRound(2.5), 0.45, 1e-12);  // 1 / 2.5 = 0.4 lies below 0.45
    // 28 cm over 640 pixels: 0.4375 mm a pixel.
    EXPECT_EQ(v::pen_pixels(4, 28.0, 639), 2);
    EXPECT_EQ(v::pen_pixels(1, 28.0, 639), 1);
    EXPECT_EQ(v::pen_pixels(6, 28.0, 639), 3);
    EXPECT_EQ(v::pen_pixels(9, 28.0, 639), 1);  // any other pen is 0.18 mm
    EXPECT_EQ(v::pen_pixels(4, 0.0, 639), 0);
    EXPECT_EQ(v::pen_pixels(4, 28.0, -1), 0);
    EXPECT_EQ(v::line_style_mask(2), 0xCCCC);
    EXPECT_EQ(v::line_style_mask(5), 0xC7F8);
    EXPECT_EQ(v::line_style_mask(0), 0xFFFF);
}

TEST(ViewerClip, SegmentsAreCutToTheBox) {
    v::ViewState& s = v::view_state();
    s = v::ViewState{};
    s.clip_left = 0;
    s.clip_top = 0;
    s.clip_right = 100;
    s.clip_bottom = 100;
    struct Case {
        int x1, y1, x2, y2;
        bool visible;
        int cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {10, 10, 90, 20, true, 10, 10, 90, 20},          // inside
        {-50, -50, 150, 150, true, 0, 0, 100, 100},      // through both corners
        {50, 50, 150, 100, true, 50, 50, 100, 75},       // out through the right side
        {150, 100, 50, 50, true, 50, 50, 100, 75},       // the same, ends swapped
        {-50, 0, 0, -50, false, 0, 0, 0, 0},             // past the top-left corner
        {-10, -5, -1, 200, false, 0, 0, 0, 0},           // both left
        {30, -40, 30, 140, true, 30, 0, 30, 100},        // vertical: clamped
        {-40, 70, 300, 70, true, 0, 70, 100, 70},        // horizontal: clamped
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        const bool vis = v::ClipSegment(x1, y1, x2, y2);
        EXPECT_EQ(vis, c.visible) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
        if (vis && c.visible) {
            EXPECT_EQ(std::make_pair(std::min(x1, x2), std::min(y1, y2)), std::make_pair(c.cx1, c.cy1));
            EXPECT_EQ(std::make_pair(std::max(x1, x2), std::max(y1, y2)), std::make_pair(c.cx2, c.cy2));
        }
    }
}

TEST_F(Viewer, LinesAreMappedAndClippedToThePictureWindow) {
    metafile("LINES.MET",
             "140\n12\n"
             " 4\n0 40\n 6\n100 40\n"       // across the window at pixel row 228
             " 4\n50 -20\n 6\n50 100\n"     // vertical at column 319, beyond the picture
             " 4\n-20 -20\n 6\n120 100\n");  // diagonal beyond the picture
    int code = run_screen([&] {
        white_screen();
        v::ShowMetafile(" LINES.MET   ");
        EXPECT_TRUE(errors_.empty());
        EXPECT_EQ(ui::screen().pixel(37, 228), kRed);
        EXPECT_EQ(ui::screen().pixel(601, 228), kRed);
        EXPECT_FALSE(ink(36, 228));
        EXPECT_FALSE(ink(602, 228));
        EXPECT_FALSE(ink(100, 227));  // pen 1: one pixel thick
        EXPECT_FALSE(ink(100, 229));
        EXPECT_TRUE(ink(319, 0));
        EXPECT_TRUE(ink(319, 455));
        // The picture's bottom is pixel row ch x 24 - 1 = 455.
        for (const auto& [x, y] : inked()) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x, 639);
            EXPECT_GE(y, 0);
            EXPECT_LE(y, 455) << x;
        }
        EXPECT_EQ(ui::screen().line_style(), 0xFFFF);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Viewer, PensThickenAcrossAndLine14LimitsHorizontalThickening) {
    // Pen 6 on 64 cm over 640 pixels: trunc(1.0 / 1.0 + 1) = 2 pixels, the second
    // stroke one pixel to the left or up.
    metafile("PEN.MET", "13\n 6\n 4\n50 10\n 6\n50 70\n 4\n0 40\n 6\n40 40\n");
    int code = run_screen([&] {
        white_screen();
        v::ShowMetafile("PEN.MET");
        EXPECT_TRUE(ink(318, 300));
        EXPECT_TRUE(ink(319, 300));
        EXPECT_FALSE(ink(317, 300));
        EXPECT_FALSE(ink(320, 300));
        EXPECT_TRUE(ink(100, 227));
        EXPECT_TRUE(ink(100, 228));
        EXPECT_FALSE(ink(100, 229));
    });
    EXPECT_EQ(code, 0);

    // a / b = 5: the horizontal line keeps its one stroke, the vertical one is thick.
    set_bconf({{2, "64.0 48.0"}, {3, "0 479 639 0"}, {5, "1 24 80 1 25 80"}, {14, "5 1 0 0 0 0"}});
    code = run_screen([&] {
        white_screen();
        v::ShowMetafile("PEN.MET");
        EXPECT_TRUE(ink(318, 300));
        EXPECT_TRUE(ink(100, 228));
        EXPECT_FALSE(ink(100, 227));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Viewer, DashesColoursAndDots) {
    metafile("DASH.MET",
             "14\n 4\n 4\n0 40\n 6\n100 40\n"  // 0xFF00: 8 on, 8 off from pixel 37
             "14\n 1\n140\n   7\n"              // colour 7 draws in colour 0
             "11\n50 60\n");
    int code = run_screen([&] {
        white_screen();
        v::ShowMetafile("DASH.MET");
        for (int x = 37; x <= 44; ++x) EXPECT_TRUE(ink(x, 228)) << x;
        for (int x = 45; x <= 52; ++x) EXPECT_FALSE(ink(x, 228)) << x;
        EXPECT_TRUE(ink(53, 228));
        // page (50, 60): pixel (319, 479 - round(338.67 + 25)) = (319, 115)
        EXPECT_EQ(ui::screen().pixel(319, 115), kBlack);
        EXPECT_EQ(ui::screen().line_style(), 0xFFFF);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Viewer, ArcsBecomePolygonsAndHugeArcsAreSkipped) {
    // Circle of radius 20 around page (50, 40), step 60: a hexagon with corners at
    // pixels (432, 228) and (376, 130); the middle of that edge (404, 179) is inked,
    // the circle's point at 30 degrees (417, 172) is not. The second arc would need
    // 36000 segments and is skipped; the line after it is drawn.
    metafile("ARC.MET",
             "15\n60 50 40 20 20 0 6.283185 0\n"
             "15\n0.01 50 40 30 30 0 6.283185 0\n"
             " 4\n0 5\n 6\n10 5\n");
    int code = run_screen([&] {
        white_screen();
        v::ShowMetafile("ARC.MET");
        EXPECT_TRUE(ink(432, 228));
        EXPECT_TRUE(ink(376, 130));
        EXPECT_TRUE(ink(404, 179));
        EXPECT_FALSE(ink(417, 172));
        // Radius 30 would reach pixel column 488 on the centre row.
        for (int x = 440; x < 640; ++x) EXPECT_FALSE(ink(x, 228)) << x;
        EXPECT_TRUE(ink(50, 426));  // page (2.3, 5): 479 - round(28.22 + 25)
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Viewer, StrokeTextAdvancesOneCellPerCharacter) {
    // Size mode 2, width 11.811 x 2.54 = 30: half a pixel per stroke unit, a cell of 60
    // units is 30 pixels wide.
    auto text = [&](const std::string& t) {
        metafile("TEXT.MET", "91\n 2\n 9\n11.811 11.811 0\n 4\n10 20\n 8\n" + std::to_string(t.size()) + "\n" + t + "\n");
        std::set<std::pair<int, int>> got;
        int code = run_screen([&] {
            white_screen();
            v::ShowMetafile("TEXT.MET");
            got = inked();
        });
        EXPECT_EQ(code, 0);
        return got;
    };
    const auto a = text("A");
    const auto b = text("B");
    const auto blank_b = text(" B");
    const auto ab = text("AB");
    const auto dash = text("-");
    const auto dashes = text("---");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(dash.empty());
    EXPECT_NE(b, blank_b);
    std::set<std::pair<int, int>> both = a;
    both.insert(blank_b.begin(), blank_b.end());
    EXPECT_EQ(ab, both);  // B starts at the last x of A, one cell on
    auto span = [](const std::set<std::pair<int, int>>& s) {
        int lo = 1 << 20, hi = -1;
        for (const auto& p : s) {
            lo = std::min(lo, p.first);
            hi = std::max(hi, p.first);
        }
        return std::make_pair(lo, hi);
    };
    EXPECT_EQ(span(dashes).first, span(dash).first);
    EXPECT_NEAR(span(dashes).second - span(dash).second, 60, 1);
    // The text stands on its point: page (10, 20) is pixel (93, 479 - 138 = 341).
    for (const auto& [x, y] : a) {
        EXPECT_GE(x, 93 - 20);
        EXPECT_LE(y, 341 + 16);
    }
}

TEST_F(Viewer, BadRecordsAreSkipped) {
    // A second window of no width, a page of no height, records short of values and an
    // unknown code leave the drawing as it was.
    metafile("BAD.MET",
             " 2\n0 0 0 80\n 1\n10 0\n 6\n5\n15\n60 50 40\n77\n1 2 3\n13\nx\n"
             " 4\n0 40\n 6\n100 40\n");
    int code = run_screen([&] {
        white_screen();
        v::ShowMetafile("BAD.MET");
        EXPECT_TRUE(errors_.empty());
        EXPECT_TRUE(ink(37, 228));
        EXPECT_TRUE(ink(601, 228));
        EXPECT_FALSE(ink(602, 228));
        EXPECT_FALSE(ink(37, 227));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Viewer, Record10EndsTheDrawingAndAHeaderOnlyFileDrawsNothing) {
    metafile("END.MET", "10\n0 40\n 4\n0 40\n 6\n100 40\n");
    metafile("EMPTY.MET", "ANFANG METAFILE\n0 0\n", false);
    int code = run_screen([&] {
        white_screen();
        v::ShowMetafile("END.MET");
        v::ShowMetafile("EMPTY.MET");
        EXPECT_TRUE(inked().empty());
        EXPECT_TRUE(errors_.empty());
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Viewer, FailuresShowTheViewersErrorAndTheProgramGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no metafile", [] {}, "Fehler beim Oeffnen von Metafile!"},
        {"no BCONF", [this] { fs::remove(bconf_file()); }, "Initialisierungsfile BCONF kann nicht geoeffnet werden!"},
        {"no ZGRA.DAT", [this] { fs::remove(prg() / "ZGRA.DAT"); }, "Characterfile kann nicht geoeffnet werden!"},
        {"short ZGRA.DAT",
         [this] { write(prg() / "ZGRA.DAT", read(prg() / "ZGRA.DAT").substr(0, 300)); }, "Lesefehler in ZGRA.DAT"},
        {"NC 0", [this] { set_bconf({{2, "64.0 48.0"}, {3, "0 479 639 0"}, {5, "1 24 80 1 25 0"}}); },
         "Initialisierungsfile BCONF ist fehlerhaft!"},
        {"b 0", [this] { set_bconf({{2, "64.0 48.0"}, {3, "0 479 639 0"}, {14, "1 0 0 0 0 0"}}); },
         "Initialisierungsfile BCONF ist fehlerhaft!"},
        {"screen width 0", [this] { set_bconf({{2, "0 48.0"}}); }, "Initialisierungsfile BCONF ist fehlerhaft!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_zgra(kZgra);
        set_bconf({{2, "64.0 48.0"}, {3, "0 479 639 0"}, {5, "1 24 80 1 25 80"}, {14, "1 2 0 0 0 0"}});
        metafile("OK.MET", " 4\n0 40\n 6\n100 40\n");
        c.arrange();
        errors_.clear();
        bool after = false;
        int code = run_screen([&] {
            white_screen();
            ui::screen().set_line_style(0xF0F0);
            v::ShowMetafile(std::string(c.message).find("Metafile") != std::string::npos ? "NOPE.MET" : "OK.MET");
            EXPECT_EQ(ui::screen().line_style(), 0xFFFF);
            EXPECT_TRUE(inked().empty());
            after = true;
        });
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(after);
        EXPECT_TRUE(exit_codes_.empty());
        EXPECT_EQ(errors_, std::vector<std::string>{c.message});
    }
}

TEST_F(Viewer, TheMaskPictureBlockReachesTheViewer) {
    metafile("HOOK.MET", " 4\n0 40\n 6\n100 40\n");
    int code = run_screen([&] {
        white_screen();
        v::install_viewer();
        ShowMetafile("HOOK.MET    ");
        EXPECT_TRUE(ink(37, 228));
    });
    EXPECT_EQ(code, 0);
}

// ---- The help dialog's renderer, on a canvas of its own ----

TEST_F(Viewer, DialogRendererDrawsAndReportsFaults) {
    orv_mqw().xpixels = 640;
    orv_mqw().ypixels = 400;
    metafile("DLG.MET", "140\n  12\n 4\n0 0\n 6\n100 80\n 8\n 2\nAB\n");
    metafile("ZERO.MET", " 4\n0 0\n 6\n100 80\n140\n   0\n");
    int code = run_screen([&] {
        ui::Canvas c(640, 400);
        auto red = [&] {
            int n = 0;
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 640; ++x) n += c.pixel(x, y) == kRed;
            return n;
        };
        EXPECT_EQ(v::RenderMetafileDlg(c, 0, 0, 0, 0, 40, 20, ""), 0);
        EXPECT_EQ(v::RenderMetafileDlg(c, 0, 0, 0, 0, 40, 20, "NOPE.MET"), 1);
        EXPECT_EQ(red(), 0);
        EXPECT_EQ(v::RenderMetafileDlg(c, 0, 0, 0, 0, 40, 20, "DLG.MET"), 0);
        // The picture of 40 x 20 cells is 320 x 320 pixels; the page is narrower than
        // high there, so it is centred upward from the bottom edge and the diagonal
        // runs from near the bottom-left corner up to the right, inside the window.
        EXPECT_GT(red(), 100);
        int lowest_left = -1, lowest = -1;
        for (int y = 0; y < 400; ++y) {
            if (c.pixel(0, y) == kRed || c.pixel(1, y) == kRed) lowest_left = y;
            for (int x = 0; x < 640; ++x)
                if (c.pixel(x, y) == kRed) lowest = y;
        }
        EXPECT_GE(lowest_left, 240);
        EXPECT_LT(lowest, 320);
        c.clear(kWhite);
        EXPECT_EQ(v::RenderMetafileDlg(c, 0, 0, 0, 0, 40, 20, "ZERO.MET"), 1);
        int drawn = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) drawn += c.pixel(x, y) == kBlack;
        EXPECT_GT(drawn, 100);  // the fault comes after drawing
    });
    EXPECT_EQ(code, 0);
}

// Far coordinates in the dialog: a line to 2e8 and an arc of radius 4e6 are cut to the
// picture window (cells 10-49 by 2-21 of a 640 x 400 dialog) at once; nothing of them
// lands outside it, and what lies inside is drawn.
TEST_F(Viewer, DialogRendererClipsFarLinesAndArcsToThePicture) {
    orv_mqw().xpixels = 640;
    orv_mqw().ypixels = 400;
    metafile("FAR.MET", "140\n  12\n 4\n10 10\n 6\n200000000 160000000\n"
                        " 4\n50 40\n 6\n-200000000 40\n"
                        "15\n10 4000000 40 4000000 4000000 3.0 0.3 0\n"
                        "15\n10 50 -4000000 4000000 4000000 0 6.2831853 0\n");
    int code = run_screen([&] {
        ui::Canvas c(640, 400);
        c.clear(kWhite);
        EXPECT_EQ(v::RenderMetafileDlg(c, 0, 0, 10, 2, 40, 20, "FAR.MET"), 0);
        int inside = 0, outside = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) {
                if (c.pixel(x, y) != kRed) continue;
                (x >= 80 && x < 400 && y >= 32 && y < 352 ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 300);
        EXPECT_EQ(outside, 0);
    });
    EXPECT_EQ(code, 0);
}

// A damaged picture found by the fuzzer: a draw to (1e30, -1e30), then an arc of radius
// 1e9 about a point near it. The dialog's picture comes back, the arc cut away.
TEST_F(Viewer, DialogRendererEndsOnAnArcBeyondAnyCanvas) {
    orv_mqw().xpixels = 640;
    orv_mqw().ypixels = 400;
    metafile("ARC.MET", " 1\n240. 180.\n 4\n10. 10.\n 6\n1e30 -1e30\n15\n0.0001 50. 40. 1e9 1e9 0 6.28 0\n");
    int code = run_screen([&] {
        ui::Canvas c(640, 400);
        c.clear(kWhite);
        EXPECT_EQ(v::RenderMetafileDlg(c, 0, 0, 10, 2, 40, 20, "ARC.MET"), 0);
    });
    EXPECT_EQ(code, 0);
}

// The canvas walks only what it can show: far lines and huge ellipses cost no more
// than ones across it, and a clip rectangle holds every kind of figure.
TEST(CanvasBounds, FarFiguresAreCutToTheCanvasAndTheClip) {
    ui::Canvas c(200, 100);
    c.clear(kWhite);
    c.set_color(kBlack);
    c.move_to(10, 50);
    c.line_to(2000000000, 50);
    c.move_to(-2000000000, -2000000000);
    c.line_to(2000000000, 2000000000);
    c.ellipse(ui::Fill::Outline, -4000000, -4000000, 4000000, 4000000);
    c.ellipse(ui::Fill::Filled, -4000000, 90, 4000000, 8000090);
    c.arc(-4000000, -4000000, 4000000, 4000000, 0, 0, 0, 0);
    EXPECT_EQ(c.pixel(10, 50), kBlack);
    EXPECT_EQ(c.pixel(199, 50), kBlack);
    EXPECT_EQ(c.pixel(30, 30), kBlack);  // the diagonal
    EXPECT_EQ(c.pixel(100, 95), kBlack);  // the filled one's top
    EXPECT_EQ(c.pixel(100, 70), kWhite);
    c.clear(kWhite);
    c.clip_to(150, 80, 50, 20);
    c.move_to(0, 0);
    c.line_to(199, 99);
    c.rectangle(ui::Fill::Filled, 0, 0, 60, 60);
    c.ellipse(ui::Fill::Outline, 0, 0, 199, 99);
    c.arc(0, 0, 199, 99, 199, 50, 0, 50);
    c.clip_off();
    int outside = 0, inside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (c.pixel(x, y) == kBlack) (x >= 50 && x <= 150 && y >= 20 && y <= 80 ? inside : outside) += 1;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 100);
    // A dash pattern runs on across the part of a line that was cut away.
    c.clear(kWhite);
    c.set_line_style(0xFF00);
    c.move_to(-8, 10);
    c.line_to(100, 10);
    EXPECT_EQ(c.pixel(0, 10), kWhite);
    EXPECT_EQ(c.pixel(8, 10), kBlack);
}

// OEM texts in the dialog: the dialog's font reads the Windows set, so an OEM "Ä" must
// look like an "A" with more ink, not like the Windows character of the same byte.
TEST_F(Viewer, DialogTextIsConvertedFromTheOemSet) {
    orv_mqw().xpixels = 640;
    orv_mqw().ypixels = 400;
    auto ink_of = [&](const std::string& text) {
        metafile("TXT.MET", "140\n  12\n 9\n1 -45 0\n 4\n30 40\n 8\n 1\n" + text + "\n");
        std::set<std::pair<int, int>> s;
        run_screen([&] {
            ui::Canvas c(640, 400);
            c.clear(kWhite);
            EXPECT_EQ(v::RenderMetafileDlg(c, 0, 0, 0, 0, 40, 20, "TXT.MET"), 0);
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 640; ++x)
                    if (c.pixel(x, y) == kRed) s.insert({x, y});
        });
        return s;
    };
    const auto a = ink_of("A"), umlaut = ink_of("\x8E");
    ASSERT_GT(a.size(), 30u);
    std::size_t missing = 0;
    for (const auto& p : a) missing += umlaut.count(p) == 0;
    EXPECT_GT(umlaut.size(), a.size());
    EXPECT_LE(missing, a.size() / 5) << missing << " of " << a.size() << " pixels of the A are missing";
}

// A picture that cannot be opened ends the dialog with the message on it.
TEST_F(Viewer, HelpDialogReportsAPictureThatCannotBeOpened) {
    int shown = -2;
    ::testing::internal::CaptureStderr();
    int code = run_screen([&] {
        set_up_screen(640, 400, 1, "t'Terminal'h16w8b", kSlots);
        set_help_dialog_procedure(v::HelpDlgProc);
        orv_mqw().library = res::load_library(res::kLibraryName);
        SetViewLine("Erste Zeile", 0);
        ShowTextDialog(1, 1, 78, 20, 40, 1, 39, 20, "MISSING.MET ", 0);
        shown = 0;
        res::free_library(orv_mqw().library);
        orv_mqw().library = 0;
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_NE(err.find("message box \"Fehler:\" (\"Fehler beim Öffnen von Metafile!\")"), std::string::npos) << err;
}

int help_red = -1;

ui::LResult counting_help_procedure(ui::Hwnd dialog, std::uint32_t message, ui::WParam w, ui::LParam l) {
    const ui::LResult r = v::HelpDlgProc(dialog, message, w, l);
    if (message == win::WM_INITDIALOG) {
        ui::Canvas* c = ui::dialog_canvas(dialog, IDC_HELP_VIEW);
        help_red = 0;
        for (int y = 0; c && y < c->height(); ++y)
            for (int x = 0; x < c->width(); ++x) help_red += c->pixel(x, y) == kRed;
    }
    return r;
}

TEST_F(Viewer, HelpDialogDrawsThePictureBesideItsLines) {
    metafile("HELP.MET", "140\n  12\n 4\n0 0\n 6\n100 80\n");
    help_red = -1;
    int code = run_screen([&] {
        set_up_screen(640, 400, 1, "t'Terminal'h16w8b", kSlots);
        set_help_dialog_procedure(counting_help_procedure);
        orv_mqw().library = res::load_library(res::kLibraryName);
        SetViewLine("Erste Zeile", 0);
        ShowTextDialog(1, 1, 78, 20, 40, 1, 39, 20, "HELP.MET    ", 0);
        res::free_library(orv_mqw().library);
        orv_mqw().library = 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_GT(help_red, 100);
}

// ---- Drawings of the writer against reference images ----

// Lines, pens, dashes, colours, circles and arcs, texts with umlauts (OEM) in two sizes
// and an angle in the text colour (0 is a fault in the dialog); `more` adds records
// before the end.
void write_drawing(int text_colour = 0, const std::function<void()>& more = {}) {
    metcom_area() = metcom{};
    Metini(21, "DRAW.MET", 8, 2.0f, 2.0f, 2.0f, 2.0f);
    Msetfa(1);
    const float bx[] = {10, 230, 230, 10, 10};
    const float by[] = {20, 20, 160, 160, 20};
    Mline(bx, by, 5);
    Mpen(4);
    Msetfa(12);
    Mmove(20, 20);
    Mplot(220, 160);
    Mltype(2);
    Msetfa(2);
    Mmove(20, 160);
    Mplot(220, 20);
    Mltype(1);
    Mpen(1);
    Msetfa(5);
    Mcirc(10.0f, 120.0f, 90.0f, 50.0f, 30.0f, 0.0f, 6.2831853f, 0.0f);
    Mcirc(60.0f, 60.0f, 130.0f, 20.0f, 20.0f, 0.0f, 6.2831853f, 0.0f);
    Mcirc(15.0f, 180.0f, 130.0f, 25.0f, 25.0f, 0.0f, 3.1415927f, 0.5235988f);
    Msetfa(text_colour);
    Mcsize(4.0f, 5.0f, 0.0f);
    Mmove(30, 40);
    Mcplot("ABC 123 \x8E\x99\x9A\xE1", 12, 0.0f, "", 0);
    Mmove(150, 60);
    Mcsize(3.0f, 3.0f, 0.5f);
    Mcplot("Dx=1.25", 7, 0.0f, "", 0);
    if (more) more();
    Metend();
}

// The image against the reference of that name in this folder.
void expect_like_reference(const fs::path& dump, const std::string& reference_name) {
    orv::testing::expect_like_reference(dump, fs::path(ORV_SOURCE_DIR) / "tests" / "masklib" / "screen" / reference_name);
}

TEST_F(Viewer, WriterDrawingMatchesTheReferenceImage) {
    // The shipped BCONF: an 800 x 600 screen of 24 x 18 cm.
    fs::copy_file(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF", bconf_file(), fs::copy_options::overwrite_existing);
    const fs::path dump = root_ / "viewer.png";
    int code = run_screen([&] {
        set_up_screen(800, 600, 2, "t'Terminal'h24w10b", kSlots);
        eboxf(0, 0, 799, 599, 15);
        write_drawing();
        v::ShowMetafile("DRAW.MET");
        EXPECT_TRUE(errors_.empty());
        ASSERT_TRUE(ui::screen().save_png(dump.string()));
    });
    ASSERT_EQ(code, 0);
    expect_like_reference(dump, "viewer_reference.png");
}

// The same drawing in the help dialog, with a line in colour 7 (light grey there).
TEST_F(Viewer, DialogDrawingMatchesTheReferenceImage) {
    fs::copy_file(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF", bconf_file(), fs::copy_options::overwrite_existing);
    const fs::path dump = root_ / "dialog.png";
    int code = run_screen([&] {
        orv_mqw().xpixels = 800;
        orv_mqw().ypixels = 600;
        write_drawing(4, [] {
            Msetfa(7);
            Mmove(10, 170);
            Mplot(230, 170);
        });
        ui::Canvas c(800, 600);
        c.clear(kWhite);
        EXPECT_EQ(v::RenderMetafileDlg(c, 0, 0, 2, 1, 76, 23, "DRAW.MET"), 0);
        int grey = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) grey += c.pixel(x, y) == ui::Rgb{192, 192, 192};
        EXPECT_GT(grey, 100);
        ASSERT_TRUE(c.save_png(dump.string()));
    });
    ASSERT_EQ(code, 0);
    expect_like_reference(dump, "viewer_dialog_reference.png");
}

}  // namespace
}  // namespace orv::mask::testing
