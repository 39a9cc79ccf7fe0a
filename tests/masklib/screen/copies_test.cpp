// Image copies of the screen: the whole-screen store, the window slots, the region under
// a pull-down list, the move store with the cell scrolling, and the mouse reader. Every
// copy carries the text cells with its pixels.
#include "screen_fixture.h"

#include "platform/ui/events.h"
#include "platform/win/messages.h"

namespace orv::mask::testing {
namespace {

class ScreenCopies : public ScreenFolder {};

const std::vector<int> kSlots = {0, 7, 1, 15, 15, 1, 0, 7, 8, 15, 0, 15, 8, 12, 0, 0, 15, 1, 4};

// 800 x 600: cells of 10 x 24 pixels.
void screen_800() { set_up_screen(800, 600, 2, "t'Terminal'h20w10b", kSlots); }

std::vector<ui::Rgb> pixels(int x1, int y1, int x2, int y2) {
    std::vector<ui::Rgb> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) out.push_back(ui::screen().pixel(x, y));
    return out;
}

std::string row_text(int row, int column, int n) {
    std::string s;
    for (int c = column; c < column + n; ++c) s += static_cast<char>(ui::screen().shadow().cell(row, c).ch);
    return s;
}

TEST_F(ScreenCopies, ASaveIntoAHeldSlotKeepsTheFirstImage) {
    int code = run_screen([&] {
        screen_800();
        eboxf(0, 0, 800, 600, 4);
        Lmprin(-15, -4, 1, 1, 5, "first", 0);
        const std::vector<ui::Rgb> first = pixels(0, 0, 799, 599);
        savwin(1);
        EXPECT_EQ(orv_mqw().window_slot[1].status, 0);

        eboxf(0, 0, 800, 600, 2);
        Lmprin(-15, -2, 1, 1, 6, "second", 0);
        savwin(1, 0, 1, 0, 24);
        EXPECT_NE(orv_mqw().window_slot[1].status, 0);

        eboxf(0, 0, 800, 600, 9);
        reswin(1);
        EXPECT_EQ(pixels(0, 0, 799, 599), first);
        EXPECT_EQ(row_text(1, 1, 6), "first ");
        EXPECT_EQ(ui::screen().shadow().cell(1, 1).bg, 4);
        EXPECT_EQ(ui::screen().shadow().cell(12, 40), (ui::Cell{' ', 0, 4}));
        EXPECT_TRUE(orv_mqw().window_slot[1].image.empty());

        // The slot was freed: a second restore leaves the screen, a new save works.
        eboxf(0, 0, 800, 600, 9);
        reswin(1);
        EXPECT_EQ(ui::screen().pixel(5, 5), colour_rgb(9));
        savwin(1);
        EXPECT_EQ(orv_mqw().window_slot[1].status, 0);
        // Slots are independent; slots outside 1-10 are not there.
        savwin(2);
        savwin(11);
        savwin(0);
        eboxf(0, 0, 800, 600, 1);
        reswin(2);
        EXPECT_EQ(ui::screen().pixel(5, 5), colour_rgb(9));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ScreenCopies, ARestoreBeforeAnySaveDoesNothing) {
    int clock = 0;
    set_screen_element_hooks({nullptr, [&] { ++clock; }});
    int code = run_screen([&] {
        screen_800();
        eboxf(0, 0, 800, 600, 3);
        Lmprin(-0, -7, 10, 10, 4, "mask", 0);
        const std::vector<ui::Rgb> before = pixels(0, 0, 799, 599);
        Lmpaco(1);
        pacopy(1);
        Egareg(1, 0, 0, 100, 100);
        lmpacopd(1);
        getput(0, 0, 0);
        reswin(3);
        EXPECT_EQ(pixels(0, 0, 799, 599), before);
        EXPECT_EQ(row_text(10, 10, 4), "mask");
        EXPECT_EQ(clock, 0);

        // Save, draw over, restore: pixels and cells come back, and the store stays.
        auto& w = maske_area().w;
        w[MK_CLOCK_DRAWN] = 30;
        Lmpaco(0);
        EXPECT_EQ(w[MK_CLOCK_DRAWN], 29);
        EXPECT_EQ(clock, 1);
        for (int round = 0; round < 2; ++round) {
            eboxf(0, 0, 800, 600, 12);
            Lmprin(-0, -7, 10, 10, 4, "gone", 0);
            Lmpaco(1);
            EXPECT_EQ(pixels(0, 0, 799, 599), before) << round;
            EXPECT_EQ(row_text(10, 10, 4), "mask") << round;
            EXPECT_EQ(ui::screen().shadow().cell(1, 1), (ui::Cell{' ', 0, 3})) << round;
        }
        EXPECT_EQ(orv_mqw().screen_store.taken, 1);
        Endwin();
        EXPECT_EQ(orv_mqw().screen_store.taken, 0);
        EXPECT_TRUE(orv_mqw().screen_store.image.empty());
        eboxf(0, 0, 800, 600, 12);
        Lmpaco(1);
        EXPECT_EQ(ui::screen().pixel(0, 0), colour_rgb(12));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ScreenCopies, TheRegionUnderAListComesBackInItsSixteenColours) {
    int code = run_screen([&] {
        screen_800();
        // A list at row 5, column 10, 6 columns wide with 3 entries: the region from
        // column 8, row 3 (80, 72) to 10 and 7 cells further (180, 240).
        mpull& p = mpull_area();
        p.row = 5;
        p.column = 10;
        p.width = 6;
        p.entries = 3;
        eboxf(0, 0, 800, 600, 2);
        for (int k = 0; k < 16; ++k) Lmprin(-15, -k, 9 + k % 8, 4 + k / 8, 1, std::string(1, 'a' + k), 0);
        const std::vector<ui::Rgb> region = pixels(80, 72, 180, 240);
        auto& w = maske_area().w;
        w[MK_CLOCK_DRAWN] = 5;
        lmpacopd(0);
        EXPECT_EQ(w[MK_CLOCK_DRAWN], 4);
        EXPECT_EQ(orv_mqw().region_store.taken, 1);

        eboxf(0, 0, 800, 600, 13);
        lmpacopd(1);
        EXPECT_EQ(pixels(80, 72, 180, 240), region);
        for (int k = 0; k < 16; ++k) {
            const int column = 9 + k % 8, row = 4 + k / 8;
            EXPECT_EQ(ui::screen().pixel((column - 1) * 10, (row - 1) * 24), colour_rgb(k)) << k;
            EXPECT_EQ(ui::screen().shadow().cell(row, column), (ui::Cell{static_cast<std::uint8_t>('a' + k), 15,
                                                                         static_cast<std::int8_t>(k)}));
        }
        for (auto [x, y] : {std::pair{79, 100}, {181, 100}, {100, 71}, {100, 241}})
            EXPECT_EQ(ui::screen().pixel(x, y), colour_rgb(13)) << x << " " << y;
        EXPECT_EQ(ui::screen().pixel(180, 240), colour_rgb(2));

        // A list at the screen's edge: the region starts at the margin and ends at the
        // client size.
        p.row = 1;
        p.column = 75;
        p.width = 10;
        p.entries = 30;
        eboxf(0, 0, 800, 600, 5);
        lmpacopd(0);
        eboxf(0, 0, 800, 600, 6);
        lmpacopd(1);
        EXPECT_EQ(ui::screen().pixel(730, 0), colour_rgb(5));
        EXPECT_EQ(ui::screen().pixel(799, 599), colour_rgb(5));
        EXPECT_EQ(ui::screen().pixel(729, 0), colour_rgb(6));

        // With the entry positions set by the caller the whole screen is saved.
        p.positions = 1;
        eboxf(0, 0, 800, 600, 1);
        lmpacopd(0);
        EXPECT_EQ(orv_mqw().screen_store.taken, 1);
        eboxf(0, 0, 800, 600, 6);
        lmpacopd(1);
        EXPECT_EQ(ui::screen().pixel(0, 0), colour_rgb(1));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ScreenCopies, LmscroMovesPixelsAndCells) {
    int code = run_screen([&] {
        screen_800();
        eboxf(0, 0, 800, 600, 7);
        // A table of rows 5-8, columns 2-20, each row in its own colours.
        for (int r = 5; r <= 8; ++r) Lmprin(-(r + 1), -(r - 4), 2, r, 19, "Zeile " + std::to_string(r), 0);
        const std::vector<ui::Rgb> rows_6_8 = pixels(10, 120, 199, 191);
        const std::vector<ui::Rgb> row_8 = pixels(10, 168, 199, 191);

        // Mode 2, drow -1: rows 6-8 move up by one row.
        Lmscro(2, 6, 2, 3, 19, -1, 0);
        EXPECT_EQ(pixels(10, 96, 199, 167), rows_6_8);
        EXPECT_EQ(pixels(10, 168, 199, 191), row_8);
        EXPECT_EQ(row_text(5, 2, 7), "Zeile 6");
        EXPECT_EQ(row_text(6, 2, 7), "Zeile 7");
        EXPECT_EQ(row_text(7, 2, 7), "Zeile 8");
        EXPECT_EQ(row_text(8, 2, 7), "Zeile 8");
        EXPECT_EQ(ui::screen().shadow().cell(5, 2).bg, 2);
        EXPECT_EQ(ui::screen().pixel(200, 100), colour_rgb(7));  // column 21 untouched

        // A horizontal move: cells (12, 5-8) to columns 15-18.
        Lmprin(-0, -14, 5, 12, 4, "abcd", 0);
        const std::vector<ui::Rgb> cells = pixels(40, 264, 79, 287);
        Lmscro(2, 12, 5, 1, 4, 0, 10);
        EXPECT_EQ(pixels(140, 264, 179, 287), cells);
        EXPECT_EQ(row_text(12, 15, 4), "abcd");

        // Mode 3, drow -1: a heading box of rows 15-16 rises by half a row (12 pixels).
        Lmprin(-15, -1, 30, 15, 10, "Ueberschr.", 0);
        Lmprin(-15, -4, 30, 16, 10, "          ", 0);
        const std::vector<ui::Rgb> box = pixels(290, 336, 389, 383);
        Lmscro(3, 15, 30, 2, 10, -1, 0);
        EXPECT_EQ(pixels(290, 324, 389, 371), box);

        // Modes below 2 only draw the outline of the screen's top in slot 2.
        eboxf(0, 0, 800, 600, 9);
        Lmscro(1, 6, 2, 3, 19, -1, 0);
        EXPECT_EQ(ui::screen().pixel(400, 0), colour_rgb(7));
        EXPECT_EQ(ui::screen().pixel(400, 1), colour_rgb(7));
        EXPECT_EQ(ui::screen().pixel(0, 1), colour_rgb(7));
        EXPECT_EQ(ui::screen().pixel(400, 2), colour_rgb(9));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ScreenCopies, GetmovPutsWithTheChosenAction) {
    int code = run_screen([&] {
        screen_800();
        eboxf(0, 0, 800, 600, 0);
        eboxf(10, 10, 19, 19, 12);    // red
        eboxf(100, 10, 109, 19, 9);   // blue
        Getmov(11, 11, 101, 11, 10, 10, 2);  // OR: red on blue gives magenta
        EXPECT_EQ(ui::screen().pixel(105, 15), colour_rgb(13));
        Getmov(11, 11, 101, 11, 10, 10, 3);  // XOR takes the red out again
        EXPECT_EQ(ui::screen().pixel(105, 15), colour_rgb(9));
        Getmov(11, 11, 101, 11, 10, 10, 0);  // replace
        EXPECT_EQ(ui::screen().pixel(105, 15), colour_rgb(12));
        EXPECT_TRUE(orv_mqw().move_store.image.empty());
        getput(300, 300, 0);  // nothing held any more
        EXPECT_EQ(ui::screen().pixel(305, 305), colour_rgb(0));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ScreenCopies, ReamauReportsTheMovementSinceTheStoredPosition) {
    int code = run_screen([&] {
        auto& w = maske_area().w;
        w[MK_MOUSE_X] = 100;
        w[MK_MOUSE_Y] = 50;
        ui::PendingEvent& e = ui::pending_event();
        auto mouse = [&](std::uint32_t message, std::uint32_t buttons, int x, int y) {
            e.mouse_wparam = buttons;
            e.mouse_lparam = win::mouse_lparam(x, y);
            e.mouse_message = static_cast<std::int32_t>(message);
        };
        int dx = -1, dy = -1, b = -1;
        mouse(win::WM_RBUTTONUP, 0, 130, 40);
        reamau(dx, dy, b);
        EXPECT_EQ(dx, 30);
        EXPECT_EQ(dy, -10);
        EXPECT_EQ(b, 2);
        mouse(win::WM_MOUSEMOVE, win::MK_RBUTTON, 90, 70);
        reamau(dx, dy, b);
        EXPECT_EQ(dx, -10);
        EXPECT_EQ(dy, 20);
        EXPECT_EQ(b, 0);
        mouse(win::WM_MOUSEMOVE, win::MK_LBUTTON, 101, 52);
        reamau(dx, dy, b);
        EXPECT_EQ(dx, 1);
        EXPECT_EQ(dy, 2);
        EXPECT_EQ(b, 1);
        mouse(win::WM_LBUTTONUP, 0, 300, 300);
        reamau(dx, dy, b);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
        EXPECT_EQ(b, 0);
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace orv::mask::testing
