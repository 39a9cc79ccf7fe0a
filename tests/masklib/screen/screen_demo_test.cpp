// The screen as a program shows it: a run offscreen sets up the main window and the text
// screen from copies of orvalis.ini and BCONF, draws a mask in the BCONF colours and
// waits for input; a script dumps the screen there. The dump's text is the cell text,
// and its picture shows every cell in its colours with its text in its row band.
#include "screen_fixture.h"

#include "masklib/screen/winmod.h"
#include "platform/ui/testing.h"
#include "platform/win/charset.h"

#include <cstdlib>

namespace orv::mask::testing {
namespace {

class ScreenDemo : public ScreenFolder {
protected:
    // The colour number of slot k in line 19 of the shipped BCONF.
    static int bconf_slot(int k) {
        std::vector<std::string> l = lines_of(read(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF"));
        std::istringstream in(l.at(18));
        int v = -1;
        for (int i = 0; i < k; ++i) in >> v;
        return v;
    }
};

// The drawn mask: a heading, a framed block with texts, a field and two buttons.
void draw_mask() {
    Lmprin(17, 18, 1, 1, 80, "  Einzelfundament - Bildschirmtest", 0);
    Lmprin(1, 2, 3, 3, 12, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf", 0);
    Lmprin(1, 2, 3, 4, 12, "\xb3 Gr\x94\xe1" "e    \xb3", 0);
    Lmprin(1, 2, 3, 5, 12, "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9", 0);
    Lmprin(4, 5, 20, 4, 8, "  1.250 ", 0);
    Lmprin(7, 8, 40, 8, 6, " [OK] ", 0);
    Lmprin(12, 13, 50, 8, 7, " Abbr. ", 0);
    Lmprin(1, 2, 3, 24, 27, "Breite a [m] \x84nderbar: ja", 0);
}

TEST_F(ScreenDemo, TheDumpShowsTheCellsInTheirColours) {
    const std::string script = write_script("dump demo\n");
    setenv("ORV_SCREEN", root_.c_str(), 1);
    ui::TextShadow shown;
    int code = run_screen(
        [&] {
            iniqwwin("Bildschirmtest", "R.409");
            Inimsk(0, 0, 0, 0, 0);
            draw_mask();
            shown = ui::screen().shadow();
            std::int32_t scan = 0, chr = 0, kind = 0;
            std::array<char, 81> text{};
            for (;;) PumpMessages(scan, chr, kind, text);
        },
        script);
    unsetenv("ORV_SCREEN");
    EXPECT_EQ(code, 3);  // the script was used up at the next wait

    // The text: 25 rows of 80 columns.
    const std::vector<std::string> rows = lines_of(read(root_ / "demo.txt"));
    ASSERT_EQ(rows.size(), 25u);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], shown.row_utf8(r)) << r;
    // Row texts as OEM bytes placed at their columns.
    auto oem_row = [](std::initializer_list<std::pair<int, std::string>> parts) {
        std::string r(80, ' ');
        for (const auto& [column, text] : parts) r.replace(static_cast<std::size_t>(column - 1), text.size(), text);
        return win::oem_to_utf8(r);
    };
    EXPECT_EQ(rows[0], oem_row({{1, "  Einzelfundament - Bildschirmtest"}}));
    EXPECT_EQ(rows[2], oem_row({{3, "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf"}}));
    EXPECT_EQ(rows[3], oem_row({{3, "\xb3 Gr\x94\xe1" "e    \xb3"}, {20, "  1.250"}}));
    EXPECT_EQ(rows[3].substr(2, 18), "│ Größe    │");
    EXPECT_EQ(rows[23], oem_row({{3, "Breite a [m] \x84nderbar: ja"}}));
    EXPECT_EQ(rows[24], std::string(80, ' '));

    // The colours are those of BCONF's slots.
    EXPECT_EQ(shown.cell(1, 1).bg, bconf_slot(18));
    EXPECT_EQ(shown.cell(1, 3).fg, bconf_slot(17));
    EXPECT_EQ(shown.cell(4, 22).fg, bconf_slot(4));
    EXPECT_EQ(shown.cell(4, 22).bg, bconf_slot(5));
    EXPECT_EQ(shown.cell(8, 41).bg, bconf_slot(8));
    EXPECT_EQ(shown.cell(8, 51).bg, bconf_slot(13));
    EXPECT_EQ(shown.cell(24, 3).bg, bconf_slot(2));
    EXPECT_EQ(shown.cell(25, 1).bg, 7);  // the status line is not drawn yet

    // The picture: every cell's box in its background, text only in its own band.
    int width = 0, height = 0;
    const std::vector<ui::Rgb> png = ui::testing::read_png((root_ / "demo.png").string(), width, height);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    auto at = [&](int x, int y) { return png[static_cast<std::size_t>(y * width + x)]; };
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const ui::Cell cell = shown.cell(r, c);
            const int x1 = (c - 1) * 10, y1 = (r - 1) * 24;
            const ui::Rgb bg = colour_rgb(cell.bg), fg = colour_rgb(cell.fg);
            EXPECT_EQ(at(x1, y1), bg) << r << " " << c;
            int ink = 0, other = 0;
            for (int y = y1; y < y1 + 24; ++y)
                for (int x = x1; x < x1 + 10; ++x) {
                    ink += at(x, y) == fg;
                    other += at(x, y) != fg && at(x, y) != bg;
                }
            EXPECT_EQ(other, 0) << r << " " << c;
            if (cell.ch != ' ') {
                EXPECT_GT(ink, 0) << r << " " << c;
            } else if (fg != bg) {
                EXPECT_EQ(ink, 0) << r << " " << c;
            }
        }
    }
}

}  // namespace
}  // namespace orv::mask::testing
