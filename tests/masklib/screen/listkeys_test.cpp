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

// ---- Multi-select lists, text fields over lists, and pop-up lists after other lists ----

// Slots of mask 30 (see the fixture's head line): 1 "Beton B nn" type 1 without code
// (rows 3-5, column 5); 4 "Mark A-C" type 4 (rows 3-5, column 50); 6 "Schalter1-3"
// type 6 (rows 10-12, column 5); 7 " S 235STAHL1" ... type 11 with the code at 2-6
// (rows 10-12, column 20); 8 "Dauer A-C" type -4 (rows 10-12, column 35).
constexpr int kBetonSlot = 1, kMarkSlot = 4, kSchalterSlot = 6, kStahlSlot = 7, kDauerSlot = 8;

struct Ended {
    int key = -1;
    std::string text;
    std::vector<int> marks;           // integer codes 1-3 as the list closed
    std::vector<int> pressed_after;   // entries that look pressed once the field ended
};

std::vector<int> pressed_rows(const mpull& p) {
    std::vector<int> r;
    for (int k = 1; k <= p.entries; ++k) {
        int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Lmxypi(p.column, p.width, x1, x2, p.row + k - 1, y1, y2);
        const int face = count_colour(x1, y1, x2, y2, colour_rgb(maske_area().w[13]));
        if (2 * face > (x2 - x1 + 1) * (y2 - y1 + 1)) r.push_back(k);
    }
    return r;
}

class Lists : public ListKeys {
protected:
    // Keys alone stand for a user without a mouse; a script with clicks has one.
    Ended edit_over_list(const std::string& script, int slot, bool text_field, const std::string& text = {});
};

// A field at row 8, column 40 over the list of `slot`: numeric (I2 showing 0) or text
// (12 characters showing `text`).
Ended Lists::edit_over_list(const std::string& script, int slot, bool text_field, const std::string& text) {
    Ended e;
    const int rc = run_in_window("Listen", script, [&] {
        maske_area().w[MK_MOUSE_SWITCH] = script.find("click") == std::string::npos ? 0 : 1;
        rdmsk("msklist.msk", 30);
        rdpull(slot);
        mpull& p = mpull_area();
        const mpull shape = p;
        later_hooks().lmpula = [&](int n) {
            if (n <= 0)
                for (int k = 1; k <= p.entries; ++k) e.marks.push_back(p.icode[k]);
            pulldown::Lmpula(n);
        };
        if (text_field) {
            Alfein(40, 8, 12, text, "", e.key, 0, e.text);
        } else {
            float value = 0.0f, alternative = 0.0f, out = -1.0f;
            Numein(40, 8, 2, "I2", value, alternative, e.key, 0, out, 0.0f, 99.0f);
            e.text = std::to_string(static_cast<int>(out));
        }
        e.pressed_after = pressed_rows(shape);
    });
    EXPECT_EQ(rc, 0) << script;
    return e;
}

TEST_F(Lists, MultiSelectListsToggleByKeyAndClickAndEndByTheirType) {
    struct Case {
        const char* name;
        std::string script;
        int slot;
        std::vector<int> marks;
        int key;
    } cases[] = {
        // Enter toggles the highlighted entry and the highlight moves on to the next.
        {"type 4: Down, Enter, Enter, PgDn", "key Down\nkey Enter\nkey Enter\nkey PgDn\n", kMarkSlot, {0, 1, 1}, 1},
        {"type 4: Enter, Enter, PgDn", "key Enter\nkey Enter\nkey PgDn\n", kMarkSlot, {1, 1, 0}, 1},
        {"type 4: a click toggles and the field stays", "click 51 5\nclick 51 5\nclick 51 4\nkey Esc\n", kMarkSlot,
         {0, 1, 0}, 0},
        {"type 6: Enter toggles and ends", "key Enter\n", kSchalterSlot, {1, 0, 0}, 0},
        {"type 6: a click toggles and ends", "click 6 12\n", kSchalterSlot, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        const Ended e = edit_over_list(c.script, c.slot, false);
        EXPECT_EQ(e.key, c.key) << c.name;
        EXPECT_EQ(e.marks, c.marks) << c.name;
    }
}

// Slot 3 "eins-vier" chooses by number (type 3); slot 5 only informs (type 5).
TEST_F(Lists, AChoiceByNumberEndsAtItsDigitAndAnInformingListLetsTheKeysLeave) {
    const Ended by_number = edit_over_list("type 7\ntype 3\n", 3, false);
    EXPECT_EQ(by_number.key, 0);
    EXPECT_EQ(by_number.text, "3");
    const Ended informing = edit_over_list("key Down\n", 5, false);
    EXPECT_EQ(informing.key, 4);
    EXPECT_EQ(informing.text, "0");
}

TEST_F(Lists, APermanentMultiSelectListLeftOtherThanByEnterShowsItsPictureAgain) {
    // Esc under a released button is Enter in a multi-select list.
    const Ended by_enter = edit_over_list("click 36 10\nkey Esc\n", kDauerSlot, false);
    EXPECT_EQ(by_enter.key, 0);
    EXPECT_EQ(by_enter.marks, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(by_enter.pressed_after, std::vector<int>{1});
    const Ended by_page = edit_over_list("click 36 10\nkey PgDn\n", kDauerSlot, false);
    EXPECT_EQ(by_page.key, 1);
    EXPECT_EQ(by_page.marks, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(by_page.pressed_after, std::vector<int>{});
}

TEST_F(Lists, ATextFieldFindsAndTakesItsEntry) {
    // The field's text is the code part of entry 1: the list opens with it chosen, and
    // Enter takes its code text.
    const Ended code = edit_over_list("key Enter\n", kStahlSlot, true, "S 235");
    EXPECT_EQ(code.key, 0);
    EXPECT_EQ(code.text, "STAHL1      ");
    // Without a code position the entry stands for itself.
    const Ended plain = edit_over_list("click 6 3\n", kBetonSlot, true, "");
    EXPECT_EQ(plain.key, 0);
    EXPECT_EQ(plain.text, " Beton B 15 ");
}

// A pop-up list keeps the picture under it whatever list came before it: a permanent
// list shown by a display pass, a multi-select list, a pop-up or a permanent list
// edited. On a reopen (after help) over itself it keeps the picture it saved first.
TEST_F(Lists, APopUpListGivesBackThePictureUnderItAfterEveryOtherKindOfList) {
    struct Case {
        const char* name;
        int slot;
        bool text_field;
        int mode;
        const char* script;
    } cases[] = {
        {"a permanent list in a display pass", kDauerSlot, false, 1, ""},
        {"a multi-select list in a text field", kMarkSlot, true, 0, "key Enter\nkey Esc\n"},
        {"a pop-up list", kShortSlot, false, 0, "key Esc\n"},
        {"a permanent multi-select list", kDauerSlot, false, 0, "key Enter\nkey Esc\n"},
        {"a reopen over itself", 0, false, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> under;
        const std::string script = std::string(c.script) + "key Esc\n";
        const int rc = run_in_window("Listen", script, [&] {
            rdmsk("msklist.msk", 30);
            for (int r = 2; r <= 7; ++r) Lmprin(0, 15, 3, r, 16, "-- Hintergrund -", 1);
            int key = 0;
            if (c.slot != 0) {
                rdpull(c.slot);
                if (c.text_field) {
                    std::string out;
                    Alfein(40, 8, 12, "", "", key, c.mode, out);
                } else {
                    float value = 0.0f, alternative = 0.0f, out = 0.0f;
                    Numein(40, 8, 2, "I2", value, alternative, key, c.mode, out, 0.0f, 99.0f);
                }
            }
            rdpull(kBetonSlot);
            if (c.slot == 0) {
                later_hooks().lmpula = [](int n) {
                    pulldown::Lmpula(n);
                    if (n == 1) pulldown::Lmpula(2);
                };
            }
            std::string out;
            Alfein(40, 14, 12, "", "", key, 0, out);
            later_hooks().lmpula = {};
            connect_pulldown();
            for (int r = 2; r <= 7; ++r) under.push_back(cells_text(3, r, 16));
        });
        EXPECT_EQ(rc, 0) << c.name;
        EXPECT_EQ(under, std::vector<std::string>(6, "-- Hintergrund -")) << c.name;
    }
}

}  // namespace
}  // namespace orv::mask::testing
