// The text screen: cell arithmetic, the design-space scaling, the accessor of the
// screen state, and the cell writers with their colours, rows, fonts and text shadow.
#include "screen_fixture.h"

#include "platform/ui/canvas.h"

namespace orv::mask::testing {
namespace {

class TextScreen : public ScreenFolder {};

const std::vector<int> kSlots = {0, 7, 1, 15, 15, 1, 0, 7, 8, 15, 0, 15, 8, 12, 0, 0, 15, 1, 4};

// ---------------------------------------------------------------- arithmetic

struct XypiCase {
    int width, height, left, top;
    int column, n, row;
    int x1, x2, y1, y2;
};

TEST_F(TextScreen, LmxypiGivesThePixelRectangleOfTheCells) {
    const XypiCase cases[] = {
        // 640 x 350: whole row 1, and row 25.
        {640, 350, 0, 0, 1, 80, 1, 0, 639, 0, 13},
        {640, 350, 0, 0, 1, 80, 25, 0, 639, 336, 349},
        // 800 x 600: columns 3-4 of row 2.
        {800, 600, 0, 0, 3, 2, 2, 20, 39, 24, 47},
        // A text area of 1000 x 500 with margins 5 and 7: cell starts at 12.5 and 20
        // are cut, the width of n cells is W n div 80 (12 for one cell, 37 for three).
        {1000, 500, 5, 7, 2, 1, 2, 17, 28, 27, 46},
        {1000, 500, 5, 7, 2, 3, 2, 17, 53, 27, 46},
    };
    for (const XypiCase& c : cases) {
        auto& w = maske_area().w;
        w[MK_XMAX] = c.width - 1;
        w[MK_YMAX] = c.height - 1;
        w[MK_ROWS] = 25;
        orv_mqw().left_margin = c.left;
        orv_mqw().top_margin = c.top;
        int x1 = -1, x2 = -1, y1 = -1, y2 = -1;
        Lmxypi(c.column, c.n, x1, x2, c.row, y1, y2);
        EXPECT_EQ(x1, c.x1) << c.width << " col " << c.column;
        EXPECT_EQ(x2, c.x2) << c.width << " col " << c.column << " n " << c.n;
        EXPECT_EQ(y1, c.y1) << c.height << " row " << c.row;
        EXPECT_EQ(y2, c.y2) << c.height << " row " << c.row;
    }
}

TEST_F(TextScreen, DosxAndDosyRoundHalvesAwayFromZero) {
    struct Case {
        int xpixels, ypixels, v, x, y;
    };
    const Case cases[] = {
        {960, 600, 10, 15, 17},   // 600/350*10 = 17.14
        {960, 600, -1, -2, -2},   // -1.5 and -1.71
        {800, 700, 2, 3, 4},      // 2.5 goes up
        {800, 700, -2, -3, -4},   // -2.5 goes down
        {640, 350, 7, 7, 7},
        {640, 475, 14, 14, 19},
    };
    for (const Case& c : cases) {
        orv_mqw().xpixels = c.xpixels;
        orv_mqw().ypixels = c.ypixels;
        EXPECT_EQ(Dosx(c.v), c.x) << c.xpixels << " " << c.v;
        EXPECT_EQ(Dosy(c.v), c.y) << c.ypixels << " " << c.v;
    }
}

TEST_F(TextScreen, LmstrlFindsTheLastNonBlank) {
    EXPECT_EQ(Lmstrl(6, "      "), 1);
    EXPECT_EQ(Lmstrl(4, "ab  "), 2);
    EXPECT_EQ(Lmstrl(0, "abc"), 1);
    EXPECT_EQ(Lmstrl(-3, "abc"), 1);
    EXPECT_EQ(Lmstrl(2, "abc"), 2);
    EXPECT_EQ(Lmstrl(5, " a b "), 4);
}

TEST_F(TextScreen, LmgpmaReadsAndSetsItsWords) {
    int clock_draws = 0;
    set_screen_element_hooks({nullptr, [&] { ++clock_draws; }});
    const std::pair<int, int> items[] = {{1, 42}, {3, 25}, {4, 26}, {5, 51}, {6, 30},
                                         {7, 29}, {8, 22}, {9, 31}, {10, 32}};
    auto& w = maske_area().w;
    for (auto [item, word] : items) {
        std::int32_t v = 100 + item;
        Lmgpma(1, item, v);
        EXPECT_EQ(w[word], 100 + item) << item;
        w[word] = 7 * item;
        std::int32_t got = -1;
        Lmgpma(0, item, got);
        EXPECT_EQ(got, 7 * item) << item;
    }
    EXPECT_EQ(clock_draws, 1);  // only item 5 redraws the clock

    const maske before = maske_area();
    std::int32_t v = 55;
    Lmgpma(1, 2, v);
    EXPECT_EQ(maske_area().w, before.w);
    Lmgpma(0, 2, v);
    EXPECT_EQ(v, 0);

    for (int k = 1; k <= kMaskeWords; ++k) w[k] = 1000 + k;
    std::int32_t got = 0;
    Lmgpma(0, 101, got);
    EXPECT_EQ(got, 1001);
    Lmgpma(0, 124, got);
    EXPECT_EQ(got, 1024);
    Lmgpma(0, 157, got);
    EXPECT_EQ(got, 1057);
    // Words 100 + k are read-only, other items do nothing.
    const maske all = maske_area();
    v = 9;
    Lmgpma(1, 124, v);
    Lmgpma(1, 11, v);
    Lmgpma(0, 11, v);
    Lmgpma(0, 100, v);
    EXPECT_EQ(maske_area().w, all.w);
    EXPECT_EQ(v, 9);
}

TEST_F(TextScreen, OemansKeepsOemBytesOnlyForAFaceBeginningWithT) {
    std::string out;
    orv_mqw().font[1].assign("t'Terminal'h8w8b");
    Oemans("\x84\x94\xe1\xc4", out, 4);
    EXPECT_EQ(out, "\x84\x94\xe1\xc4");
    orv_mqw().font[1].assign("t'Courier'h8w8b");
    Oemans("\x84\x94\xe1x", out, 4);
    EXPECT_EQ(out, "\xe4\xf6\xdfx");  // the Windows set's umlauts and sharp s
    Oemans("\x84\x94", out, 1);
    EXPECT_EQ(out, "\xe4");
}

// ---------------------------------------------------------------- cell writers

TEST_F(TextScreen, LmprinTakesSlotsOrDirectColoursAndLeavesTheSlots) {
    int code = run_screen([&] {
        set_up_screen(800, 600, 2, "t'Terminal'h20w10b", kSlots);
        auto& w = maske_area().w;
        eboxf(0, 0, 799, 599, 2);  // green everywhere first
        // Cells of 10 x 24 pixels: (5, 10) starts at (90, 96), its row ends at y 119.
        const int x1 = 90, y1 = 96, y2 = 119;

        // Direct colours: |fg| = 4, |bg| = 7, whatever the slots hold.
        Lmprin(-4, 7, 10, 5, 3, "abc", 1);
        EXPECT_EQ(ui::screen().pixel(x1, y1), colour_rgb(2)) << "row 1 pixel above stays";
        EXPECT_EQ(ui::screen().pixel(x1, y1 + 1), colour_rgb(7));
        EXPECT_EQ(ui::screen().pixel(x1, y2), colour_rgb(2)) << "one pixel free below";
        EXPECT_GT(count_colour(x1, y1, x1 + 29, y2, colour_rgb(4)), 0);
        EXPECT_EQ(ui::screen().shadow().cell(5, 10), (ui::Cell{'a', 4, 7}));
        EXPECT_EQ(ui::screen().shadow().cell(5, 12), (ui::Cell{'c', 4, 7}));

        // Slots: slot 4 holds 15 and slot 18 holds 1.
        Lmprin(4, 18, 10, 7, 2, "xy", 1);
        EXPECT_EQ(ui::screen().shadow().cell(7, 10), (ui::Cell{'x', 15, 1}));
        EXPECT_GT(count_colour(90, 144, 109, 167, colour_rgb(15)), 0);
        EXPECT_EQ(ui::screen().pixel(90, 145), colour_rgb(1));

        // Mode 0: full cell height in the colours, slots 1 and 2 as before.
        Lmprin(-12, -14, 1, 3, 4, "Test", 0);
        EXPECT_EQ(w[1], 0);
        EXPECT_EQ(w[2], 7);
        EXPECT_EQ(ui::screen().pixel(0, 48), colour_rgb(14));
        EXPECT_EQ(ui::screen().pixel(39, 71), colour_rgb(14));
        EXPECT_GT(count_colour(0, 48, 39, 71, colour_rgb(12)), 0);
        EXPECT_EQ(ui::screen().shadow().cell(3, 1), (ui::Cell{'T', 12, 14}));
        // Slot colours in mode 2, written through Fnw.
        Lmprin(17, 18, 1, 4, 1, "Z", 2);
        EXPECT_EQ(ui::screen().shadow().cell(4, 1), (ui::Cell{'Z', 15, 1}));
        EXPECT_EQ(w[1], 0);
        EXPECT_EQ(w[2], 7);

        // Mode 4 draws with font description 3 and selects description 2 again.
        Lmprin(4, 18, 1, 8, 2, "m4", 4);
        EXPECT_EQ(ui::screen().shadow().cell(8, 1), (ui::Cell{'m', 15, 1}));
        EXPECT_EQ(orv_mqw().font_kind, 2);
        // Texts beyond 80 characters are cut; modes above 4 draw nothing.
        Lmprin(4, 18, 1, 9, 90, std::string(90, 'q'), 1);
        EXPECT_EQ(ui::screen().shadow().cell(9, 80).ch, 'q');
        Lmprin(4, 18, 1, 10, 1, "n", 5);
        EXPECT_EQ(ui::screen().shadow().cell(10, 1).ch, ' ');
    });
    EXPECT_EQ(code, 0);
}

TEST_F(TextScreen, RowTwentyFiveAndSuppressedListCellsStayUntouched) {
    int code = run_screen([&] {
        set_up_screen(640, 350, 0, "t'Terminal'h10w8b", kSlots);
        eboxf(0, 0, 639, 349, 2);
        const ui::Cell blank_green{' ', 0, 2};
        Lmprin(-4, -7, 1, 25, 10, "Statusline", 1);
        Lmprin(-4, -7, 1, 25, 10, "Statusline", 0);
        EXPECT_EQ(count_colour(0, 336, 639, 349, colour_rgb(2)), 640 * 14);
        EXPECT_EQ(ui::screen().shadow().cell(25, 1), blank_green);

        // A list of type 3 or 4 suppresses every text; another type only while the
        // field being edited lies on the list's cell.
        mpull& p = mpull_area();
        mskcom& f = mskcom_area();
        p.row = 6;
        p.column = 20;
        for (int type : {3, 4}) {
            p.type = type;
            Lmprin(-4, -7, 1, 2, 3, "abc", 1);
            EXPECT_EQ(ui::screen().shadow().cell(2, 1), blank_green) << type;
        }
        p.type = 1;
        f.row = 6;
        f.first_column = 20;
        Lmprin(-4, -7, 1, 2, 3, "abc", 1);
        EXPECT_EQ(ui::screen().shadow().cell(2, 1), blank_green);
        EXPECT_EQ(count_colour(0, 14, 23, 27, colour_rgb(7)), 0);
        f.first_column = 21;
        Lmprin(-4, -7, 1, 2, 3, "abc", 1);
        EXPECT_EQ(ui::screen().shadow().cell(2, 1), (ui::Cell{'a', 4, 7}));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(TextScreen, TheYesNoSwitchShowsJOrN) {
    int code = run_screen([&] {
        set_up_screen(800, 600, 2, "t'Terminal'h20w10b", kSlots);
        mpull_area().yes_no = 1;
        Lmseti(3, 10, "1  ", 3, 0, 7);
        Lmseti(4, 10, "0  ", 3, 0, 7);
        Lmseti(5, 10, "J", 1, 0, 7);
        const ui::TextShadow& s = ui::screen().shadow();
        EXPECT_EQ(s.row_utf8(3).substr(9, 3), "J  ");
        EXPECT_EQ(s.row_utf8(4).substr(9, 3), "N  ");
        EXPECT_EQ(s.row_utf8(5).substr(9, 1), "N");
        // The drawn glyphs are those of "J" and "N".
        auto glyph = [](int row) {
            std::vector<bool> on;
            for (int y = (row - 1) * 24; y < row * 24; ++y)
                for (int x = 90; x < 100; ++x) on.push_back(ui::screen().pixel(x, y) == colour_rgb(0));
            return on;
        };
        mpull_area().yes_no = 0;
        Lmseti(6, 10, "J", 1, 0, 7);
        Lmseti(7, 10, "N", 1, 0, 7);
        EXPECT_EQ(glyph(3), glyph(6));
        EXPECT_EQ(glyph(4), glyph(7));
        EXPECT_NE(glyph(3), glyph(4));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(TextScreen, AnOemUmlautIsDrawnByTheFontFace) {
    int code = run_screen([&] {
        // Draws one byte with outte68x and, for comparison, the canvas's own text
        // output in the same font: the pixels of the two cells.
        auto compare = [](const std::string& font, const std::string& as_drawn) {
            set_up_screen(800, 600, 2, font, kSlots);
            eboxf(0, 0, 799, 599, 15);
            tcolor(0, 0);
            outte68x(100, 100, "\x84", 1);
            ui::screen().move_to(300, 98);  // outte68x adds -2 in class 2
            ui::screen().text_out(as_drawn);
            int diff = 0, ink = 0;
            for (int y = 90; y < 130; ++y)
                for (int x = 95; x < 115; ++x) {
                    diff += ui::screen().pixel(x, y) != ui::screen().pixel(x + 200, y);
                    ink += ui::screen().pixel(x, y) == colour_rgb(0);
                }
            EXPECT_GT(ink, 0) << font;
            return diff;
        };
        // The OEM font takes the OEM byte as it is (0x84 is "ä" in code page 850) ...
        EXPECT_EQ(compare("t'Terminal'h20w10b", "\x84"), 0);
        // ... another face gets the Windows set's "ä" (0xE4), not the byte 0x84 ("„").
        EXPECT_EQ(compare("t'Courier'h20w10b", "\xe4"), 0);
        EXPECT_NE(compare("t'Courier'h20w10b", "\x84"), 0);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(TextScreen, TheShadowFollowsOutte68xAndEboxf) {
    int code = run_screen([&] {
        set_up_screen(800, 600, 2, "t'Terminal'h20w10b", kSlots);
        eboxf(0, 0, 799, 599, 2);
        ui::TextShadow& s = ui::screen().shadow();
        EXPECT_EQ(s.cell(1, 1), (ui::Cell{' ', 0, 2}));

        // outte68x: the cell under the text's place, the drawing colour, the
        // background kept. Cell (5, 10) starts at (90, 96).
        tcolor(14, 0);
        outte68x(96 + 3, 90, "\x84\xc4x", 3);
        EXPECT_EQ(s.cell(5, 10), (ui::Cell{0x84, 14, 2}));
        EXPECT_EQ(s.cell(5, 11), (ui::Cell{0xc4, 14, 2}));
        EXPECT_EQ(s.cell(5, 12), (ui::Cell{'x', 14, 2}));
        EXPECT_EQ(s.row_utf8(5).substr(9, 6), "ä─x");

        // eboxf blanks the cells lying wholly inside: cells 10-11 of row 5, not 12,
        // which the box covers only in part.
        eboxf(90, 96, 115, 119, 9);
        EXPECT_EQ(s.cell(5, 10), (ui::Cell{' ', 14, 9}));
        EXPECT_EQ(s.cell(5, 11), (ui::Cell{' ', 14, 9}));
        EXPECT_EQ(s.cell(5, 12), (ui::Cell{'x', 14, 2}));
        EXPECT_EQ(ui::screen().pixel(115, 119), colour_rgb(9));
        EXPECT_EQ(ui::screen().pixel(116, 119), colour_rgb(2));

        // Lmline in a slot's colour: slot 10 holds 15.
        Lmline(0, 300, 50, 300, 10, 1);
        EXPECT_EQ(ui::screen().pixel(25, 300), colour_rgb(15));
        Lmline(100, 310, 150, 330, 18, 0);
        EXPECT_EQ(ui::screen().pixel(100, 320), colour_rgb(1));
        EXPECT_EQ(ui::screen().pixel(150, 320), colour_rgb(1));
        EXPECT_EQ(ui::screen().pixel(125, 330), colour_rgb(1));
        EXPECT_EQ(ui::screen().pixel(125, 320), colour_rgb(2));
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orv::mask::testing
