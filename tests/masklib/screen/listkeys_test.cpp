// Up and Down over an open pull-down list, typed offscreen: the highlight walks the
// selectable entries; at the shown ends a long list scrolls by one entry (and stays at
// its first and last entry), a permanent list wraps, and a pop-up list lets the key
// leave the field.
#include "screen_fixture.h"

#include "masklib/screen/fields.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/pulldown.h"

#include <cstdio>

namespace orv::mask::testing {
namespace {

// Slot 9 of mask 30 of the fixture: 12 lines " n Wahl" (code n), 6 shown from row 10,
// column 50, 10 wide, type 1. Slot 2: three lines "  n Eins/Zwei/Drei" (code n) from
// row 3, column 20, type 2.
constexpr int kLongSlot = 9, kShortSlot = 2;
constexpr int kShown = 6, kTotal = 12;

std::string wahl(int n) {
    char line[16];
    std::snprintf(line, sizeof line, " %2d Wahl  ", n);
    return line;
}

class ListKeys : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "tests" / "masklib" / "screen" / "data" / "msklist.msk",
                      prg() / "msklist.msk");
        rdmsk_area() = RDMSK{};
        rdpull_area() = RDPULL{};
        later_hooks() = LaterHooks{};
        connect_pulldown();
    }
    void TearDown() override {
        later_hooks() = LaterHooks{};
        ScreenFolder::TearDown();
    }

    struct Field {
        int key = -1;
        float out = -1.0f;
        int steps = 0;                   // calls of the editor after the first
        std::vector<std::string> rows;   // the list's rows as the field ended
        std::vector<int> pressed;        // those of them drawn pressed
    };

    // Edits an I2 field showing 0 at column 40 of row 8 over the list of `slot`, made
    // permanent (negative type) or scrolling (all 12 lines, the window of shown entries
    // filled again while a step is pending, as the list builders do) when asked.
    Field edit(const std::string& script, int slot, bool permanent, bool scrolling) {
        Field f;
        const int rc = run_in_window("Listentasten", script, [&] {
            rdmsk("msklist.msk", 30);
            rdpull(slot);
            mpull& p = mpull_area();
            if (permanent) p.type = -p.type;
            if (scrolling) p.total = kTotal;
            const int shown = p.entries;
            later_hooks().lmpula = [&](int n) {
                if (n <= 0)
                    for (int k = 1; k <= shown; ++k) {
                        f.rows.push_back(cells_text(p.column, p.row + k - 1, p.width));
                        if (pressed_face(p.row + k - 1, p.column, p.width)) f.pressed.push_back(k);
                    }
                pulldown::Lmpula(n);
            };
            float value = 0.0f, alternative = 0.0f;
            for (;;) {
                if (scrolling) {
                    for (int k = 1; k <= shown; ++k) {
                        const int line = p.first_visible + k - 1;
                        p.text[k].assign(rdpull_area().slot[slot].line[line].view().substr(0, 50));
                        p.code[k] = static_cast<float>(line);
                    }
                }
                Numein(40, 8, 2, "I2", value, alternative, f.key, 0, f.out, 0.0f, 99.0f);
                if (p.scroll_state <= 0 || ++f.steps > 40) break;
            }
        });
        EXPECT_EQ(rc, 0);
        return f;
    }

    // Most of the cells' pixels in the face colour of a pressed button.
    static bool pressed_face(int row, int column, int width) {
        int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Lmxypi(column, width, x1, x2, row, y1, y2);
        const int face = count_colour(x1, y1, x2, y2, colour_rgb(maske_area().w[13]));
        return 2 * face > (x2 - x1 + 1) * (y2 - y1 + 1);
    }

    static std::string keys(const char* key, int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s += std::string("key ") + key + "\n";
        return s;
    }

    static std::vector<std::string> window_from(int first) {
        std::vector<std::string> r;
        for (int k = 0; k < kShown; ++k) r.push_back(wahl(first + k));
        return r;
    }
};

// The highlight is the entry Enter takes: the value out tells where the keys left it.
TEST_F(ListKeys, ALongListScrollsByOneAtItsShownEndsAndStopsAtItsFirstAndLastEntry) {
    struct Case {
        const char* name;
        std::string script;
        int first_shown, chosen, steps, highlighted_row;
    } cases[] = {
        // Down 1-6 walk the shown rows; the seventh brings entry 7 in under the highlight.
        {"down past the last shown row", keys("Down", 7), 2, 7, 1, 6},
        {"down to the very end and twice more", keys("Down", 14), 7, 12, 6, 6},
        {"back up past the first shown row, then once more at the top",
         keys("Down", 8) + keys("Up", 8), 1, 1, 4, 1},
        {"up at the top of the list", keys("Down", 2) + keys("Up", 3), 1, 1, 0, 1},
        {"down three times from no highlight", keys("Down", 3), 1, 3, 0, 3},
    };
    for (const Case& c : cases) {
        const Field f = edit(c.script + "key Enter\n", kLongSlot, false, true);
        EXPECT_EQ(f.rows, window_from(c.first_shown)) << c.name;
        EXPECT_EQ(f.key, 0) << c.name;
        EXPECT_FLOAT_EQ(f.out, static_cast<float>(c.chosen)) << c.name;
        EXPECT_EQ(f.steps, c.steps) << c.name;
        // One entry looks highlighted: the scrolled picture took no second one along.
        EXPECT_EQ(f.pressed, std::vector<int>{c.highlighted_row}) << c.name;
    }
}

TEST_F(ListKeys, AtTheEndsAListThatDoesNotScrollWrapsOrLetsTheKeyLeave) {
    struct Case {
        const char* name;
        const char* script;
        int slot;
        bool permanent;
        int key;
        float out;
    } cases[] = {
        {"permanent: down past the last entry wraps", "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n",
         kShortSlot, true, 0, 1.0f},
        {"permanent: up with no entry highlighted wraps to the last", "key Up\nkey Enter\n", kShortSlot, true, 0,
         3.0f},
        {"pop-up: down with no entry highlighted leaves", "key Down\n", kShortSlot, false, 4, 0.0f},
        {"pop-up: up with no entry highlighted leaves", "key Up\n", kLongSlot, false, 2, 0.0f},
        {"pop-up: down moves on from the typed entry", "type 5\nkey Down\nkey Enter\n", kLongSlot, false, 0, 6.0f},
        // The typed text is dropped: the field keeps the value it had.
        {"pop-up: down past the last entry leaves", "type 5\nkey Down\nkey Down\n", kLongSlot, false, 4, 0.0f},
        {"pop-up: up past the first entry leaves", "type 1\nkey Up\n", kLongSlot, false, 2, 0.0f},
    };
    for (const Case& c : cases) {
        const Field f = edit(c.script, c.slot, c.permanent, false);
        EXPECT_EQ(f.key, c.key) << c.name;
        EXPECT_FLOAT_EQ(f.out, c.out) << c.name;
        EXPECT_EQ(f.steps, 0) << c.name;
    }
}

}  // namespace
}  // namespace orv::mask::testing
