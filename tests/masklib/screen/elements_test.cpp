// The drawn elements: 3-D buttons, boxes and frames pixel by pixel, the arrow symbol,
// the Alt hot keys and clicks of the text buttons, the status line and its clock.
#include "screen_fixture.h"

#include "masklib/screen/clock.h"
#include "masklib/screen/elements.h"
#include "platform/ui/canvas.h"

#include <optional>

namespace orv::mask::testing {
namespace {

// Slot k holds kSlots[k - 1]: every 3-D role its own colour.
//   2 background 3, 7 button text 1, 8 face 7, 9 dark 8, 10 light 15, 11 outline 4,
//   12 pressed text 14, 13 pressed face 6, 17/18 heading 15 on 5, 19 hot key 12.
const std::vector<int> kSlots = {0, 3, 1, 15, 15, 1, 1, 7, 8, 15, 4, 14, 6, 12, 0, 0, 15, 5, 12};
// These repeat by hand slots 2, 7, 8, 9, 10 and 11 of kSlots, so both must change together. The
// bare numbers 14, 6, 5 and 12 further down are slots 12, 13, 18 and 19.
constexpr int kBackground = 3, kText = 1, kFace = 7, kDark = 8, kLight = 15, kOutline = 4;
// No slot of kSlots holds 2, so a pixel that is still green was not touched by the element under
// test.
constexpr int kGreen = 2;  // painted under everything before a test draws

// Holds the global state the elements read: drawing hooks, clock source and plan mode. Tests move
// the time by assigning now_, so no result depends on the real clock.
class Elements : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        set_screen_element_hooks({draw_status_line, draw_clock});
        // The lambda reads now_ at each call, so a new value counts from the next Lmtime or Eas
        // on.
        set_clock_source([this] { return now_; });
        orv_pos().plan_mode = 0;
    }
    void TearDown() override {
        // The clock source holds the this pointer of the fixture, so it has to go before the
        // fixture object does.
        set_clock_source({});
        orv_pos().plan_mode = 0;
        ScreenFolder::TearDown();
    }

    // 640 x 350, class 0: cells of 8 x 14 pixels.
    static void screen_640() {
        // 640 / 80 columns and 350 / 25 rows give the 8 x 14 cell. Column c starts at x = (c - 1)
        // * 8 and row r at y = (r - 1) * 14; the pixel numbers in the tests come from this.
        set_up_screen(640, 350, 0, "t'Terminal'h10w8b", kSlots);
        // Comes after the set-up, so that the green covers whatever that left on the screen.
        eboxf(0, 0, 639, 349, kGreen);
    }

    // Year, month, day, hour, minute, second, hundredths: the clock shows 10:20:30 and the date
    // 21.12.2026.
    ui::LocalTime now_{2026, 12, 21, 10, 20, 30, 0};
};

// One expected pixel. The colour is a colour number such as kFace, not a slot number; why is
// printed when the check fails.
struct Pixel {
    int x, y, colour;
    const char* why;
};

// Checks with EXPECT, so one run reports all wrong pixels of a recipe and not just the first. It
// reads the current screen and so belongs inside the run_screen body.
void expect_pixels(const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels)
        EXPECT_EQ(ui::screen().pixel(p.x, p.y), colour_rgb(p.colour)) << "(" << p.x << ", " << p.y << ") " << p.why;
}

// ---------------------------------------------------------------- 3-D recipes

TEST_F(Elements, ARaisedButtonFollowsItsRecipe) {
    int code = run_screen([&] {
        screen_640();
        // 4 cells at row 5, column 10: x 72-103, y 56-69.
        Lmknoa(5, 10, "    ", 4);
        // x1 = 9 * 8 = 72, x2 = 72 + 4 * 8 - 1 = 103, y1 = 4 * 14 = 56, y2 = 69. The points sit at
        // the ends of the edges, where a length wrong by one pixel shows. Dark wins the corners
        // where light and dark meet: (73, 68) and (102, 57).
        expect_pixels({
            {72, 56, kOutline, "outline corner"},
            {103, 56, kOutline, "outline corner"},
            {72, 69, kOutline, "outline corner"},
            {103, 69, kOutline, "outline corner"},
            {103, 62, kOutline, "right outline stays outside the dark edges"},
            {73, 57, kLight, "left light edge up to y1 + 1"},
            {73, 67, kLight, "left light edge from y2 - 2"},
            {74, 57, kLight, "top light edge from x1 + 2"},
            {101, 57, kLight, "top light edge to x2 - 2"},
            {73, 68, kDark, "bottom dark edge from x1 + 1"},
            {102, 68, kDark, "bottom dark edge to x2 - 1"},
            {74, 67, kDark, "inner bottom edge from x1 + 2"},
            {101, 67, kDark, "inner bottom edge to x2 - 2"},
            {102, 57, kDark, "right dark edge up to y1 + 1"},
            {101, 58, kDark, "inner right edge up to y1 + 2"},
            {74, 58, kFace, "face inside"},
            {100, 66, kFace, "face inside"},
            {71, 62, kGreen, "nothing left of the cells"},
            {104, 62, kGreen, "nothing right of the cells"},
        });
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, ASunkenBoxFollowsItsRecipe) {
    int code = run_screen([&] {
        screen_640();
        // The width comes before the text here, while Lmknoa takes the text first.
        Lmtief(5, 10, 4, "    ");
        // Same cells as the raised button, x 72-103 and y 56-69, but the left edge lies at x1 - 1
        // = 71, outside them. Top and bottom edges lie one row inside, so rows 56 and 69 keep the
        // face colour. At the right, (102, 57) belongs to the dark top edge and the light edge
        // starts below it.
        expect_pixels({
            {71, 57, kDark, "left dark edge one pixel outside, to y1 + 1"},
            {71, 68, kDark, "left dark edge from y2 - 1"},
            {71, 56, kGreen, "above the left edge"},
            {71, 69, kGreen, "below the left edge"},
            {72, 57, kDark, "top dark edge from x1"},
            {102, 57, kDark, "top dark edge to x2 - 1, not covered by the light edge"},
            {103, 57, kFace, "right of the top edge"},
            {72, 56, kFace, "first face row stays"},
            {72, 68, kLight, "bottom light edge from x1"},
            {101, 68, kLight, "bottom light edge to x2 - 2"},
            {102, 68, kLight, "right light edge from y2 - 1"},
            {102, 58, kLight, "right light edge to y1 + 2"},
            {103, 68, kFace, "right of the bottom edge"},
            {72, 69, kFace, "last face row stays"},
            {85, 62, kFace, "face inside"},
        });
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, AWindowFrameHasItsShadowAndDoubleEdges) {
    int code = run_screen([&] {
        screen_640();
        // Rows 5-7, columns 10-15: x 72-119, y 56-97; cw 8, ch 14.
        Lmfens(5, 10, 3, 6);
        // The inner outline lies 4 pixels inside the outer one (72 + 4 = 76, 119 - 4 = 115) with
        // light and dark swapped. The shadow is one cell wide, x 120-127, and starts half a cell
        // down at 56 + 7 = 63; below the frame it starts at 72 + 8 = 80 and ends at 97 + 9 = 106.
        expect_pixels({
            {72, 56, kLight, "outer outline top left"},
            {100, 56, kLight, "outer top edge"},
            {72, 80, kLight, "outer left edge"},
            {119, 56, kDark, "right edge dark from the top"},
            {119, 97, kDark, "bottom right corner dark"},
            {72, 97, kDark, "bottom edge dark from the left"},
            {76, 60, kDark, "inner outline top left"},
            {90, 60, kDark, "inner top edge"},
            {76, 75, kDark, "inner left edge"},
            {115, 60, kLight, "inner right edge light from its top"},
            {115, 93, kLight, "inner bottom right corner light"},
            {76, 93, kLight, "inner bottom edge light"},
            {73, 57, kBackground, "between the edges"},
            {95, 75, kBackground, "inside"},
            {120, 62, kGreen, "right shadow starts half a cell down"},
            {120, 63, kDark, "right shadow"},
            {127, 106, kDark, "shadow corner: x2 + cw, y2 + 9"},
            {128, 80, kGreen, "right of the shadow"},
            {79, 100, kGreen, "bottom shadow starts one cell in"},
            {80, 100, kDark, "bottom shadow"},
            {100, 107, kGreen, "below the shadow"},
        });
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, SymbolButtonsDrawTheArrowOrOnlyTheFace) {
    int code = run_screen([&] {
        screen_640();
        // Row 10, column 5, 2 cells: x 32-47, y 126-139.
        Lmknoa(10, 5, kArrowUp, 2);
        // Class 0 up: rows y + 5..8 with 2, 4, 6, 8 pixels.
        EXPECT_EQ(count_colour(32, 126, 47, 139, colour_rgb(kText)), 20);
        expect_pixels({
            {39, 131, kText, "tip 7-8"},
            {40, 131, kText, "tip 7-8"},
            {38, 131, kFace, "beside the tip"},
            {36, 134, kText, "base 4-11"},
            {43, 134, kText, "base 4-11"},
            {44, 134, kFace, "right of the base"},
        });
        // The count is the same for both arrows, so single pixels tell the direction: x 36 is set
        // on row 131, now the wide base, and row 134 has the tip at 39 but not at 38.
        Lmknoa(10, 5, kArrowDown, 2);
        EXPECT_EQ(count_colour(32, 126, 47, 139, colour_rgb(kText)), 20);
        EXPECT_EQ(ui::screen().pixel(36, 131), colour_rgb(kText));
        EXPECT_EQ(ui::screen().pixel(39, 134), colour_rgb(kText));
        EXPECT_EQ(ui::screen().pixel(38, 134), colour_rgb(kFace));

        // Drawn over the down arrow, so a count of 0 also shows that the face covers what was
        // there before.
        Lmknoa(10, 5, kArrowBlock, 2);
        EXPECT_EQ(count_colour(32, 126, 47, 139, colour_rgb(kText)), 0);
        EXPECT_EQ(ui::screen().shadow().cell(10, 5).ch, ' ');
        // Any other one-symbol text is that character, moved 4 pixels in.
        Lmknoa(10, 5, "X ", 2);
        EXPECT_GT(count_colour(36, 126, 47, 139, colour_rgb(kText)), 0);
        // The button starts at x 32, so with the shift of 4 the strip 32-35 must stay free of text
        // colour.
        EXPECT_EQ(count_colour(32, 126, 35, 139, colour_rgb(kText)), 0);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, ButtonsCarryTheirTextAndHotKeyInTheSlots) {
    int code = run_screen([&] {
        screen_640();
        const ui::TextShadow& s = ui::screen().shadow();
        // Lmknop takes the column first, then the row, unlike Lmknoa. The fifth argument is the
        // hot position counted from 1: 2 is the E, in column 10 + 2 - 1 = 11. The last one chooses
        // raised (0) or pressed (1).
        Lmknop(10, 5, 6, " Ende ", 2, 0);
        EXPECT_EQ(s.row_utf8(5).substr(9, 6), " Ende ");
        EXPECT_EQ(s.cell(5, 10).fg, kText);
        EXPECT_EQ(s.cell(5, 11), (ui::Cell{'E', 12, kFace})) << "hot key in slot 19";
        // Hot position 3 is the n in column 12. Pressing changes text and face to slots 12 and 13,
        // but the hot key keeps slot 19.
        Lmknop(10, 7, 6, " Ende ", 3, 1);
        EXPECT_EQ(s.cell(7, 10).fg, 14) << "pressed text slot 12";
        EXPECT_EQ(s.cell(7, 10).bg, 6);
        EXPECT_EQ(s.cell(7, 12), (ui::Cell{'n', 12, 6}));
        // Row 7 starts at y 84, so (73, 85) is one pixel inside the corner, where a raised button
        // has its light edge.
        EXPECT_EQ(ui::screen().pixel(73, 85), colour_rgb(kDark)) << "pressed inner outline";
        EXPECT_EQ(ui::screen().pixel(72, 84), colour_rgb(kOutline)) << "pressed outer outline";
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, APlainHeadingHasNoRaisedFrame) {
    int code = run_screen([&] {
        screen_640();
        // A negative row asks for the plain form on row 3. The text starts in column 11, one after
        // the column given.
        Lmtueb(-3, 10, 5, "Titel");
        const ui::TextShadow& s = ui::screen().shadow();
        EXPECT_EQ(s.row_utf8(3).substr(10, 5), "Titel");
        EXPECT_EQ(s.cell(3, 11).fg, 0);
        EXPECT_EQ(s.cell(3, 11).bg, kBackground);
        EXPECT_EQ(count_colour(60, 14, 140, 60, colour_rgb(kLight)), 0);
        EXPECT_EQ(count_colour(60, 14, 140, 60, colour_rgb(5)), 0) << "no raised fill in slot 18";

        // The positive row gives the raised form. It proves that the two colours counted as 0
        // above do appear when a frame is drawn.
        Lmtueb(10, 10, 5, "Titel");
        EXPECT_GT(count_colour(64, 110, 140, 150, colour_rgb(kLight)), 0) << "raised frame and slot 17 text";
        EXPECT_GT(count_colour(64, 110, 140, 150, colour_rgb(5)), 0);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, LmfillIsClampedToTheScreen) {
    int code = run_screen([&] {
        screen_640();
        // Row 24, column 75, 5 rows, 10 columns, slot 18. The block starts at x 74 * 8 = 592 and y
        // 23 * 14 = 322 and would reach row 28 and column 84; it must stop at pixel (639, 349).
        Lmfill(24, 75, 5, 10, 18);
        EXPECT_EQ(ui::screen().pixel(639, 349), colour_rgb(5));
        EXPECT_EQ(ui::screen().pixel(592, 322), colour_rgb(5));
        EXPECT_EQ(ui::screen().pixel(591, 322), colour_rgb(kGreen));
        EXPECT_EQ(ui::screen().pixel(592, 321), colour_rgb(kGreen));
    });
    EXPECT_EQ(code, 0);
}

// ---------------------------------------------------------------- text buttons

TEST_F(Elements, TextButtonsHitOnTheirAltKeyOrAClick) {
    // Input words and expected answer of one Lmtein call. hot counts from 1 within the text, 0
    // meaning none. mouse_row 0 stands for no click, which the loop below uses to tell hot-key
    // hits from clicks.
    struct Case {
        const char* text;
        int hot;
        int alt, edit, mouse_row, mouse_column, flag;
        int hit;
        const char* why;
    };
    // Alt codes from 120 on are lowered by 119 (120 gives index 1, 130 gives 11, 170 gives 51);
    // smaller ones are the index themselves, so 50 is M. The rows with a dot matter because
    // alt_key answers a dot outside its table: that filler must not hit a button whose hot
    // character is a dot.
    const Case cases[] = {
        {" Ende m", 7, 50, 1, 0, 0, 1, 1, "lower-case m, Alt+M"},
        {" M ", 2, 50, 1, 0, 0, 3, 1, "a hot key hits 1 whatever the flag"},
        {" 1 ", 2, 120, 1, 0, 0, 1, 1, "Alt+1 comes as 120: index 1"},
        {" 0 ", 2, 129, 1, 0, 0, 1, 1, "Alt+0: index 10"},
        {" \xE1 ", 2, 130, 1, 0, 0, 1, 1, "sharp s: index 11"},
        {" Q ", 2, 16, 1, 0, 0, 1, 1, "first letter row"},
        {" z ", 2, 44, 1, 0, 0, 1, 1, "Z by its US key position"},
        {" a ", 2, 50, 1, 0, 0, 1, 0, "another letter"},
        {" 1 ", 2, 2, 1, 0, 0, 1, 0, "index 2 holds the 2: Alt+1 comes as 120"},
        {" . ", 2, 170, 1, 0, 0, 1, 0, "index 51: outside the table"},
        {" . ", 2, 119, 1, 0, 0, 1, 0, "index 119: outside the table"},
        {" M ", 0, 50, 1, 0, 0, 1, 0, "no hot position"},
        {" M ", 2, 1, 1, 0, 0, 1, 0, "Alt state 1: no Alt key pending"},
        {" Weiter ", 2, 0, 2, 12, 40, 1, 1, "click on the first cell"},
        {" Weiter ", 2, 0, 2, 12, 47, 2, 2, "click on the last cell gives the flag"},
        {" Weiter ", 2, 0, 2, 12, 48, 1, 0, "right of the button"},
        {" Weiter ", 2, 0, 2, 12, 39, 1, 0, "left of the button"},
        {" Weiter ", 2, 0, 2, 11, 40, 1, 0, "another row"},
        {" Weiter ", 2, 0, 1, 12, 40, 1, 0, "the field was not left by a click"},
        {" Weiter ", 2, 0, 2, 12, 40, 0, 0, "a switched-off button"},
        {" Weiter ", 2, 50, 3, 12, 41, 1, 1, "a wrong Alt key still lets the click count"},
    };
    auto& w = maske_area().w;
    for (const Case& c : cases) {
        w[MK_ALT_STATE] = c.alt;
        w[MK_EDIT_STATE] = c.edit;
        w[MK_MOUSE_ROW] = c.mouse_row;
        w[MK_MOUSE_COLUMN] = c.mouse_column;
        // Row 7 and column 33 occur in no case as a mouse position, so finding them in the mouse
        // words proves that a hot-key hit copied the field position there.
        w[MK_FIELD_ROW] = 7;
        w[MK_FIELD_COLUMN] = 33;
        // Both start at -1, so an expected 0 has to be written by the call and cannot be left
        // over.
        std::int32_t result = -1, hit = -1;
        const std::string text = c.text;
        // The 0 after result means test without drawing, so no screen is set up here. Column comes
        // before row, as with Lmknop.
        Lmtein(40, 12, static_cast<int>(text.size()), text, c.hot, result, 0, c.flag, hit);
        EXPECT_EQ(hit, c.hit) << c.why;
        EXPECT_EQ(result, 4) << c.why;
        // Only a hot-key hit uses up the Alt key and moves the mouse words. The last case hits by
        // its click, so its Alt state stays 50.
        if (c.hit == 1 && c.mouse_row == 0) {  // a hot-key hit
            EXPECT_EQ(w[MK_ALT_STATE], -1) << c.why;
            EXPECT_EQ(w[MK_MOUSE_ROW], 7) << c.why;
            EXPECT_EQ(w[MK_MOUSE_COLUMN], 33) << c.why;
        } else {
            EXPECT_EQ(w[MK_ALT_STATE], c.alt) << c.why;
            EXPECT_EQ(w[MK_MOUSE_ROW], c.mouse_row) << c.why;
        }
    }
    // A taken Alt key is not a click any more.
    w[MK_ALT_STATE] = -1;
    // This click lies within columns 40 to 47 and would hit with Alt state 0. The -1 left by a
    // hot-key hit blocks it, so one key press cannot set off a second button.
    w[MK_EDIT_STATE] = 2;
    w[MK_MOUSE_ROW] = 12;
    w[MK_MOUSE_COLUMN] = 41;
    std::int32_t result = 0, hit = -1;
    Lmtein(40, 12, 8, " Weiter ", 2, result, 0, 1, hit);
    EXPECT_EQ(hit, 0);
}

TEST_F(Elements, DrawingATextButtonTestsNothing) {
    int code = run_screen([&] {
        screen_640();
        auto& w = maske_area().w;
        w[MK_ALT_STATE] = 50;
        std::int32_t result = 0, hit = -1;
        // The 1 after result means draw. Alt code 50 fits the M, yet the call reports no hit and
        // leaves the key pending for a later testing call.
        Lmtein(10, 5, 3, " M ", 2, result, 1, 1, hit);
        EXPECT_EQ(hit, 0);
        EXPECT_EQ(result, 4);
        EXPECT_EQ(w[MK_ALT_STATE], 50);
        EXPECT_EQ(ui::screen().shadow().cell(5, 11), (ui::Cell{'M', 12, kFace}));
        Lmtein(10, 7, 3, " N ", 2, result, 1, 0, hit);
        EXPECT_EQ(ui::screen().shadow().cell(7, 11).ch, ' ') << "flag 0 is not drawn";
    });
    EXPECT_EQ(code, 0);
}

// ---------------------------------------------------------------- status line and clock

TEST_F(Elements, TheStatusLineShowsClockLabelNameAndButtons) {
    int code = run_screen([&] {
        screen_640();
        auto& w = maske_area().w;
        // The word steers Eas: -1 draws everything and is set to 0 afterwards, 0 clears the text
        // area, and -2 leaves the text area alone and stays -2.
        w[MK_BUTTON] = -1;
        Eas();
        EXPECT_EQ(w[MK_BUTTON], 0);
        // The widths add up to 80: 1 + 10 + 2 + 12 + 1 + 43 + 1 + 5 + 5. The back button thus
        // takes columns 71-75 and the forward button 76-80, with their arrows in 73 and 78.
        const std::string expected = std::string(" ") + " 10:20:30 " + "  " + " Position : " + " " +
                                     std::string(43, ' ') + " " + " [«] " + " [»] ";
        EXPECT_EQ(ui::screen().shadow().row_utf8(25), expected);
        // Holds the second last drawn; Lmtime uses it to skip calls within the same second.
        EXPECT_EQ(w[MK_CLOCK_DRAWN], 30);
        expect_pixels({
            {300, 0, kDark, "edge under the menu"},
            {300, 1, kLight, "edge under the menu"},
            {300, 2, kBackground, "text area"},
            {300, 334, kBackground, "text area down to 24/25 of the height"},
            {300, 335, kLight, "edge above the status line"},
            {0, 336, kOutline, "clock button outline"},
            {560, 336, kOutline, "back button outline"},
            {639, 349, kOutline, "forward button outline"},
        });
        // The arrows are the buttons' hot characters.
        EXPECT_EQ(ui::screen().shadow().cell(25, 73).fg, 12);
        EXPECT_EQ(ui::screen().shadow().cell(25, 78).fg, 12);

        orv_pos().plan_mode = 1;
        w[MK_BUTTON] = -1;
        Eas();
        // Both labels are 12 characters wide, from column 14 on, so the name after them keeps its
        // place.
        EXPECT_EQ(ui::screen().shadow().row_utf8(25).substr(13, 12), " Plan Nr. : ");
        EXPECT_EQ(ui::screen().shadow().row_utf8(25).substr(1, 10), " 10:20:30 ")
            << "the clock comes back within the same second";
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, OnlyEdgesAndClockWhenTheTextAreaIsKept) {
    int code = run_screen([&] {
        screen_640();
        auto& w = maske_area().w;
        w[MK_BUTTON] = -1;
        Eas();
        // Two marks in a colour Eas does not use for these areas: the first lies in the text area
        // and must survive, the second on edge row 335 and must be painted over.
        eboxf(100, 100, 200, 200, 12);
        eboxf(100, 335, 110, 335, 12);
        now_.second = 31;
        w[MK_BUTTON] = -2;
        Eas();
        EXPECT_EQ(ui::screen().pixel(150, 150), colour_rgb(12)) << "rows 1-24 untouched";
        EXPECT_EQ(ui::screen().pixel(105, 335), colour_rgb(kLight)) << "edge redrawn";
        EXPECT_EQ(ui::screen().shadow().row_utf8(25).substr(1, 10), " 10:20:31 ");
        EXPECT_EQ(w[MK_BUTTON], -2);

        w[MK_BUTTON] = 0;
        Eas();
        EXPECT_EQ(ui::screen().pixel(150, 150), colour_rgb(kBackground)) << "word 22 0 clears the text area";
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, TheClockRedrawsOncePerSecondAndShowsAStatusWordOnce) {
    int code = run_screen([&] {
        screen_640();
        auto& w = maske_area().w;
        w[MK_BUTTON] = -1;
        Eas();
        ui::TextShadow& s = ui::screen().shadow();
        // A call draws when it writes over the mark put into the clock field.
        auto draws = [&] {
            // No clock text starts with #, so the mark survives only if nothing was drawn. After a
            // call that draws nothing the mark stays in the field, so read field() only after one
            // that drew.
            s.set(25, 2, ui::Cell{'#', 0, 0});
            Lmtime();
            return s.cell(25, 2).ch != '#';
        };
        auto field = [&] { return s.row_utf8(25).substr(1, 10); };

        EXPECT_FALSE(draws()) << "same second as the status line";
        now_.hundredths = 50;
        EXPECT_FALSE(draws()) << "same second, later hundredths";
        now_.second = 31;
        EXPECT_TRUE(draws());
        EXPECT_EQ(field(), " 10:20:31 ");
        EXPECT_FALSE(draws());
        now_ = {2026, 12, 21, 11, 0, 0, 0};
        EXPECT_TRUE(draws());
        EXPECT_EQ(field(), " 11:00:00 ");

        // Switch values 2 to 5 ask for a status word, and value k shows status_word(k - 1): 3
        // gives BERECHNG. The switch falls back to 0 at once, so the word stays only until the
        // next call.
        w[MK_CLOCK_SWITCH] = 3;
        EXPECT_TRUE(draws());
        EXPECT_EQ(field(), " BERECHNG ");
        EXPECT_EQ(w[MK_CLOCK_SWITCH], 0);
        EXPECT_TRUE(draws()) << "the time comes back at the next call";
        EXPECT_EQ(field(), " 11:00:00 ");

        const char* words[] = {" LADE PRG ", " BERECHNG ", " LESE DAT ", " AUSDRUCK "};
        for (int k = 2; k <= 5; ++k) {
            w[MK_CLOCK_SWITCH] = k;
            // Called directly, since each k brings a word that differs from the text before it and
            // must be drawn.
            Lmtime();
            EXPECT_EQ(field(), words[k - 2]) << k;
        }
        // The same word asked for twice is not drawn again, and the clock still resumes.
        w[MK_CLOCK_SWITCH] = 5;
        EXPECT_FALSE(draws());
        EXPECT_EQ(w[MK_CLOCK_SWITCH], 0);
        EXPECT_TRUE(draws());
        EXPECT_EQ(field(), " 11:00:00 ");

        // Unlike a status word, the date stays switched on: the calls below do not set the switch
        // again, and the new day is still drawn as a date.
        w[MK_CLOCK_SWITCH] = 1;
        EXPECT_TRUE(draws());
        EXPECT_EQ(field(), "21.12.2026");
        now_.second = 5;
        EXPECT_FALSE(draws()) << "the date redraws when the day changes";
        now_ = {2027, 1, 2, 0, 0, 1, 0};
        EXPECT_TRUE(draws());
        EXPECT_EQ(field(), "02.01.2027");

        w[MK_CLOCK_SWITCH] = -1;
        EXPECT_FALSE(draws()) << "an unknown switch keeps the field";
        EXPECT_EQ(w[MK_CLOCK_SWITCH], -1);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, TheForwardButtonSwitchesToEditingOrPassesAPendingClick) {
    auto& w = maske_area().w;
    std::int32_t mode = 1, answer = 0;
    // Mode 1 returns without waiting for a key, so no screen is needed: it turns the mode to 2,
    // answers 5 and resets edit state and field row.
    w[MK_EDIT_STATE] = 3;
    w[MK_FIELD_ROW] = 12;
    Endc(mode, answer);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(answer, 5);
    EXPECT_EQ(w[MK_EDIT_STATE], 1);
    EXPECT_EQ(w[MK_FIELD_ROW], 0);

    struct Case {
        int mouse_row, field_row, alt, answer, edit_after;
        const char* why;
    };
    // With edit state 2 something is already pending, so Endc does not wait. It answers 5 and
    // leaves the state for the mask to handle, except for a click on row 25 without an Alt key:
    // that one is used up, with answer 0 and edit state 1.
    const Case cases[] = {
        {10, 10, 0, 5, 2, "a click on a field of the mask"},
        {25, 10, 60, 5, 2, "an Alt key pending"},
        {25, 12, 0, 0, 1, "a click on the status line outside the button"},
        {10, 24, 1, 5, 2, "no Alt key, but a click in the mask"},
    };
    for (const Case& c : cases) {
        mode = 2;
        answer = -1;
        w[MK_EDIT_STATE] = 2;
        w[MK_MOUSE_ROW] = c.mouse_row;
        w[MK_FIELD_ROW] = c.field_row;
        w[MK_ALT_STATE] = c.alt;
        Endc(mode, answer);
        EXPECT_EQ(answer, c.answer) << c.why;
        EXPECT_EQ(w[MK_EDIT_STATE], c.edit_after) << c.why;
        EXPECT_EQ(mode, 2) << c.why;
    }
}

// The five cells of the forward button: their bytes and the colours of the arrow.
struct ForwardButton {
    std::string text;
    ui::Cell arrow;
};
// Returns copies, so the cells can still be compared after run_screen has ended. The text holds
// raw code page bytes, as kForwardButton does, and not UTF-8.
ForwardButton forward_button() {
    const ui::TextShadow& s = ui::screen().shadow();
    ForwardButton b;
    for (int column = 76; column <= 80; ++column) b.text += static_cast<char>(s.cell(25, column).ch);
    b.arrow = s.cell(25, 78);
    return b;
}

TEST_F(Elements, TheForwardButtonTakesOneAnswer) {
    struct Case {
        const char* script;
        int answer;
    };
    const Case cases[] = {{"key PgDn\n", 1}, {"key Enter\n", 0}, {"key Esc\n", 3}, {"key Up\n", 2}};
    for (const Case& c : cases) {
        std::int32_t answer = -1, mode = 2, edit = 0;
        // Stays empty until the clock hook first runs inside Endc, so it also shows that the wait
        // called the hook.
        std::optional<ForwardButton> waiting;
        ForwardButton after;
        ui::Cell bracket;
        const int code = run_screen(
            [&] {
                iniqwwin("Elemente", "R.409");
                Inimsk(0, 0, 0, 0, 0);
                auto& w = maske_area().w;
                // The slot words count from 1, so w[k] takes kSlots[k - 1].
                for (int k = 1; k <= 19; ++k) w[k] = kSlots[static_cast<std::size_t>(k - 1)];
                w[MK_BUTTON] = -1;
                Eas();
                // Nothing is pending with edit state 1 and Alt state 0, so Endc has to wait for
                // the scripted key.
                w[MK_EDIT_STATE] = 1;
                w[MK_ALT_STATE] = 0;
                // Seen from inside the wait, which keeps the clock running.
                set_screen_element_hooks({draw_status_line, [&] {
                                              draw_clock();
                                              // Keeps only the first look, taken while the button
                                              // is still pressed; a later call must not replace
                                              // it.
                                              if (!waiting) waiting = forward_button();
                                          }});
                Endc(mode, answer);
                // The hook refers to local variables of this loop pass, so it is replaced before
                // they go out of scope.
                set_screen_element_hooks({draw_status_line, draw_clock});
                edit = w[MK_EDIT_STATE];
                after = forward_button();
                bracket = ui::screen().shadow().cell(25, 77);
            },
            write_script(c.script));
        EXPECT_EQ(code, 0) << c.script;
        EXPECT_EQ(answer, c.answer) << c.script;
        EXPECT_EQ(mode, 2) << c.script;
        if (c.answer == 1) {
            EXPECT_EQ(edit, 1);
        }
        // ASSERT and not EXPECT, because the next line reads the optional, which must not be
        // empty.
        ASSERT_TRUE(waiting.has_value()) << c.script;
        EXPECT_EQ(waiting->arrow, (ui::Cell{0xAF, 12, 6})) << "pressed: face slot 13, arrow slot 19";
        EXPECT_EQ(after.text, kForwardButton) << c.script;
        EXPECT_EQ(after.arrow, (ui::Cell{0xAF, 12, kFace})) << "raised again: " << c.script;
        EXPECT_EQ(bracket, (ui::Cell{'[', kText, kFace})) << c.script;
    }
}

TEST_F(Elements, LmumraPlacesFramesByCellsAndOffsets) {
    int code = run_screen([&] {
        screen_640();
        // hw 4, hh 6; cell (5, 10) starts at (72, 56), cell (7, 20) at (152, 84):
        // (72 + 2 + 4, 56 + 3 + 6) to (152 - 2 + 4, 84 - 1 + 6).
        Lmumra(5, 10, 7, 20, 2, 3, -2, -1, 10, 2);
        // The outline includes both corner points, (78, 65) and (154, 89). A green point one pixel
        // outside and one within show that it is one pixel thin and not filled.
        expect_pixels({
            {78, 65, kLight, "top left"},
            {154, 65, kLight, "top right"},
            {78, 89, kLight, "bottom left"},
            {154, 89, kLight, "bottom right"},
            {77, 65, kGreen, "left of the frame"},
            {155, 89, kGreen, "right of the frame"},
            {100, 77, kGreen, "inside the outline"},
        });
        Lmumra(5, 10, 7, 20, 2, 3, -2, -1, 18, 0);
        // Last argument 0 fills, both ends included: 154 - 78 + 1 = 77 wide and 89 - 65 + 1 = 25
        // high.
        EXPECT_EQ(count_colour(78, 65, 154, 89, colour_rgb(5)), 77 * 25);
        Lmumra(5, 10, 7, 20, 2, 3, -2, -1, 9, 1);
        EXPECT_EQ(ui::screen().pixel(78, 65), colour_rgb(kDark));
        EXPECT_EQ(ui::screen().pixel(154, 89), colour_rgb(kDark));
        // Last argument 1 colours the two given corners but not the top right one, which keeps the
        // fill of the call before; the order of these calls matters.
        EXPECT_EQ(ui::screen().pixel(154, 65), colour_rgb(5));
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Elements, SmallHelpers) {
    Chars<80> buffer("abcdefghij");
    // Copies 3 characters to position 1, so the W is dropped and the rest of the buffer stays.
    Lmspr2(1, 1, 3, "XYZW", buffer);
    EXPECT_EQ(buffer.str().substr(0, 11), "XYZdefghij ");
    // The length 200 is cut to the 80 characters of the buffer.
    Lmspr2(1, 1, 200, std::string(90, 'q'), buffer);
    EXPECT_EQ(buffer.str(), std::string(80, 'q'));

    EXPECT_EQ(status_word(2), "BERECHNG");
    EXPECT_EQ(status_word(4), "AUSDRUCK");
    EXPECT_EQ(kBackButton, " [\xAE] ");
    EXPECT_EQ(kForwardButton, " [\xAF] ");
    EXPECT_EQ(kArrowDown, "\x19 ");
    // The table counts from 1 to 50. Index 26 lies inside it without a key and gives the same dot
    // as 0 and 51 outside.
    EXPECT_EQ(alt_key(11), '\xE1');
    EXPECT_EQ(alt_key(25), 'P');
    EXPECT_EQ(alt_key(26), '.');
    EXPECT_EQ(alt_key(38), 'L');
    EXPECT_EQ(alt_key(50), 'M');
    EXPECT_EQ(alt_key(0), '.');
    EXPECT_EQ(alt_key(51), '.');
}

}  // namespace
}  // namespace orv::mask::testing
