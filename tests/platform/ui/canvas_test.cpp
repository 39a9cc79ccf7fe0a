// Drawing on the canvas: pixel-exact lines, rectangles, ellipses and arcs, text in the
// fonts the descriptions choose, and images of rectangles with the text cells they hold.
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include "ui_test_util.h"

namespace {

using orv::ui::Canvas;
using orv::ui::Cell;
using orv::ui::Fill;
using orv::ui::Rgb;
using orv::ui::TextShadow;

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};

bool on(const Canvas& c, int x, int y) { return c.pixel(x, y) != kBlack; }

TEST(Canvas, LinesDrawBothEndsAndFollowTheLineStyle) {
    Canvas c(40, 30);
    c.set_color(kWhite);
    c.move_to(2, 3);
    c.line_to(10, 3);
    for (int x = 2; x <= 10; ++x) EXPECT_TRUE(on(c, x, 3)) << x;
    EXPECT_FALSE(on(c, 1, 3));
    EXPECT_FALSE(on(c, 11, 3));
    EXPECT_EQ(c.x(), 10);
    EXPECT_EQ(c.y(), 3);

    // 0xF0F0: four pixels on, four off, from the first pixel of the line on.
    c.set_line_style(0xF0F0);
    c.move_to(2, 5);
    c.line_to(17, 5);
    for (int x = 2; x <= 17; ++x) EXPECT_EQ(on(c, x, 5), ((x - 2) / 4) % 2 == 0) << x;

    // The pattern runs on into the next line: (3,7)-(3,10) uses bits 5-8.
    c.move_to(0, 7);
    c.line_to(3, 7);
    c.line_to(3, 14);
    EXPECT_TRUE(on(c, 0, 7));
    EXPECT_TRUE(on(c, 3, 7));
    for (int y = 8; y <= 10; ++y) EXPECT_FALSE(on(c, 3, y)) << y;
    for (int y = 11; y <= 14; ++y) EXPECT_TRUE(on(c, 3, y)) << y;

    // A diagonal without smoothing: only full pixels of the colour.
    c.set_line_style(0xFFFF);
    c.set_color(kRed);
    c.move_to(20, 20);
    c.line_to(25, 22);
    EXPECT_EQ(c.pixel(20, 20), kRed);
    EXPECT_EQ(c.pixel(25, 22), kRed);
    int red = 0;
    for (int y = 18; y <= 24; ++y)
        for (int x = 18; x <= 27; ++x) {
            Rgb p = c.pixel(x, y);
            EXPECT_TRUE(p == kRed || p == kBlack);
            red += p == kRed;
        }
    EXPECT_EQ(red, 6);  // one pixel per column
}

TEST(Canvas, RectanglesEllipsesAndArcsKeepTheirCorners) {
    Canvas c(40, 30);
    c.set_color(kWhite);
    c.rectangle(Fill::Filled, 8, 7, 5, 5);  // corners in any order, both inclusive
    EXPECT_TRUE(on(c, 5, 5));
    EXPECT_TRUE(on(c, 8, 7));
    EXPECT_FALSE(on(c, 9, 7));
    EXPECT_FALSE(on(c, 8, 8));

    c.clear(kBlack);
    c.rectangle(Fill::Outline, 1, 1, 6, 4);
    EXPECT_TRUE(on(c, 1, 1));
    EXPECT_TRUE(on(c, 6, 4));
    EXPECT_TRUE(on(c, 6, 2));
    EXPECT_FALSE(on(c, 3, 2));

    c.clear(kBlack);
    c.ellipse(Fill::Filled, 10, 10, 20, 16);
    EXPECT_TRUE(on(c, 15, 13));
    EXPECT_TRUE(on(c, 10, 13));
    EXPECT_TRUE(on(c, 15, 10));
    EXPECT_FALSE(on(c, 10, 10));
    EXPECT_FALSE(on(c, 20, 16));
    for (int y = 10; y <= 16; ++y)
        for (int x = 10; x <= 20; ++x) EXPECT_EQ(on(c, x, y), on(c, 30 - x, 26 - y)) << x << "," << y;

    c.clear(kBlack);
    c.ellipse(Fill::Outline, 10, 10, 20, 16);
    EXPECT_TRUE(on(c, 10, 13));
    EXPECT_TRUE(on(c, 20, 13));
    EXPECT_TRUE(on(c, 15, 10));
    EXPECT_TRUE(on(c, 15, 16));
    EXPECT_FALSE(on(c, 15, 13));

    // Counter-clockwise from the ray to the right to the ray upwards: the upper right quarter.
    c.clear(kBlack);
    c.arc(10, 10, 20, 16, 25, 13, 15, 0);
    EXPECT_TRUE(on(c, 20, 13));
    EXPECT_TRUE(on(c, 15, 10));
    EXPECT_TRUE(on(c, 18, 11));
    EXPECT_FALSE(on(c, 10, 13));
    EXPECT_FALSE(on(c, 15, 16));
    EXPECT_FALSE(on(c, 12, 11));

    EXPECT_EQ(c.pixel(-1, 0), kBlack);
    EXPECT_EQ(c.pixel(40, 0), kBlack);
}

TEST(Canvas, ImagesPutBackWithTheirActions) {
    Canvas c(20, 20);
    const Rgb src{0xF0, 0x0F, 0xFF};
    const Rgb dst{0xFF, 0xFF, 0x00};
    c.set_color(src);
    c.rectangle(Fill::Filled, 2, 2, 4, 3);
    std::size_t n = c.image_size(2, 2, 4, 3);
    EXPECT_EQ(n, 24u + 3 * 2 * 4);  // header and 3 x 2 pixels
    std::vector<std::uint8_t> img(n);
    ASSERT_TRUE(c.get_image(4, 3, 2, 2, img));
    std::vector<std::uint8_t> small(n - 1);
    EXPECT_FALSE(c.get_image(2, 2, 4, 3, small));

    struct Case {
        int action;
        Rgb expected;
    };
    const Case cases[] = {
        {orv::ui::PUT_PSET, src},
        {orv::ui::PUT_AND, {0xF0, 0x0F, 0x00}},
        {orv::ui::PUT_OR, {0xFF, 0xFF, 0xFF}},
        {orv::ui::PUT_XOR, {0x0F, 0xF0, 0xFF}},
        {orv::ui::PUT_PRESET, {0x0F, 0xF0, 0x00}},
    };
    for (const Case& k : cases) {
        c.set_color(dst);
        c.rectangle(Fill::Filled, 10, 10, 12, 11);
        ASSERT_TRUE(c.put_image(10, 10, img, k.action));
        EXPECT_EQ(c.pixel(10, 10), k.expected) << k.action;
        EXPECT_EQ(c.pixel(12, 11), k.expected) << k.action;
        EXPECT_EQ(c.pixel(13, 11), kBlack);
    }
    // Put partly outside: clipped, nothing else touched.
    ASSERT_TRUE(c.put_image(18, 19, img));
    EXPECT_EQ(c.pixel(19, 19), src);
    std::vector<std::uint8_t> junk(40, 7);
    EXPECT_FALSE(c.put_image(0, 0, junk));
}

TEST(TextShadow, CellsFollowTheScreensCellArithmetic) {
    TextShadow s;
    s.set_grid(0, 0, 640, 350);
    int x1, y1, x2, y2;
    s.cell_box(1, 1, x1, y1, x2, y2);
    EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array{0, 0, 7, 13}));
    s.cell_box(25, 80, x1, y1, x2, y2);
    EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array{632, 336, 639, 349}));
    s.set_grid(0, 0, 800, 600);
    s.cell_box(25, 80, x1, y1, x2, y2);
    EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array{790, 576, 799, 599}));
    int r = 0, col = 0;
    ASSERT_TRUE(s.cell_at(799, 599, r, col));
    EXPECT_EQ(r, 25);
    EXPECT_EQ(col, 80);
    ASSERT_TRUE(s.cell_at(10, 23, r, col));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(col, 2);
    EXPECT_FALSE(s.cell_at(800, 0, r, col));

    s.write(2, 78, "\x84\x94\x81\xE1Z", 15, 1);  // cut after column 80
    EXPECT_EQ(s.cell(2, 78), (Cell{0x84, 15, 1}));
    EXPECT_EQ(s.row_utf8(2).substr(77), "äöü");
    EXPECT_EQ(s.row_utf8(2).size(), 77u + 6u);
    s.clear_pixels(780, 24, 799, 47, 3);  // columns 79-80 of row 2 wholly, 78 only in part
    EXPECT_EQ(s.cell(2, 78).ch, 0x84);
    EXPECT_EQ(s.cell(2, 79), (Cell{' ', 15, 3}));
}

TEST(Canvas, ImagesCarryTheWholeCellsTheyCover) {
    Canvas c(640, 350);
    TextShadow& s = c.shadow();
    s.set_grid(0, 0, 640, 350);
    s.write(3, 5, "ABC", 0, 7);
    // Cells (3,5)-(3,7) are x 32-55, y 28-41; the half cell at column 8 is not carried.
    std::size_t n = c.image_size(32, 28, 59, 41);
    EXPECT_EQ(n, 24u + 28u * 14u * 4u + 3u * 8u);
    std::vector<std::uint8_t> img(n);
    ASSERT_TRUE(c.get_image(32, 28, 59, 41, img));
    s.clear();
    ASSERT_TRUE(c.put_image(32, 28, img));
    EXPECT_EQ(s.cell(3, 5), (Cell{'A', 0, 7}));
    EXPECT_EQ(s.cell(3, 7), (Cell{'C', 0, 7}));
    s.clear();
    ASSERT_TRUE(c.put_image(24, 14, img));  // one cell left, one row up
    EXPECT_EQ(s.cell(2, 4).ch, 'A');
    EXPECT_EQ(s.cell(2, 6).ch, 'C');
    EXPECT_EQ(s.cell(3, 5).ch, ' ');
    s.clear();
    ASSERT_TRUE(c.put_image(32, 21, img));  // half a row up stays in its row
    EXPECT_EQ(s.cell(3, 5).ch, 'A');
}

TEST(Canvas, TextTakesTheCodePageOfItsFace) {
    int rc = uitest::run_body([] {
        Canvas oem(64, 16), win(64, 16), other(64, 16);
        EXPECT_EQ(oem.set_font("t'Terminal'h14w8b"), 0);
        EXPECT_EQ(win.set_font("t'Courier New'h14w8b"), 0);
        EXPECT_EQ(other.set_font("t'Courier New'h14w8b"), 0);
        EXPECT_EQ(oem.set_font("t'Terminal"), -1);
        EXPECT_EQ(oem.set_font("t'Terminal'hx"), -1);
        for (Canvas* c : {&oem, &win, &other}) c->set_color(Rgb{255, 255, 0});
        oem.text_out("\x84\x81");    // OEM: a-umlaut, u-umlaut
        win.text_out("\xE4\xFC");    // the same letters in the Windows set
        other.text_out("\x84\x81");  // Windows set: other characters
        EXPECT_EQ(oem.x(), 16);      // two cells of eight pixels
        EXPECT_EQ(oem.text_width("abc"), 24);
        int same = 0, differ = 0, lit = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                Rgb p = oem.pixel(x, y);
                EXPECT_TRUE(p == kBlack || p == (Rgb{255, 255, 0}));  // no smoothing
                lit += p != kBlack;
                same += p == win.pixel(x, y);
                differ += p != other.pixel(x, y);
                if (x >= 16) {
                    EXPECT_EQ(p, kBlack);  // nothing beyond the two cells
                }
            }
        EXPECT_GT(lit, 10);
        EXPECT_EQ(same, 64 * 16);
        EXPECT_GT(differ, 0);
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

}  // namespace
