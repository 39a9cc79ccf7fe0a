// Pull-down lists: the mask's definitions made the active list, the JA/NEIN list, the
// lists drawn beside their fields offscreen and chosen by key, digit and click, the
// scrolling of long lists (arrow, bar, knob drag), the next selectable entry and the
// mark bits of multi-select lists.
#include "screen_fixture.h"

#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/winmod.h"
#include "outside/kernutil.h"
#include "platform/ui/window.h"
#include "platform/win/messages.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace orv::mask::testing {
namespace {

using namespace orv::win;

std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

class PullDown : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        later_hooks() = LaterHooks{};
        connect_pulldown();
        rdpull_area() = RDPULL{};
        choice_list() = ChoiceList{};
        kernutil::set_message_sink([this](kernutil::MessageKind, kernutil::WindowHandle, const std::string& text) {
            messages_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        kernutil::set_message_sink({});
        later_hooks() = LaterHooks{};
        ScreenFolder::TearDown();
    }

    static void set_slot(int n, int row, int column, int width, int type, int code_position, int shown,
                         const std::vector<std::string>& lines) {
        PullSlot& s = rdpull_area().slot[n];
        s.row = row;
        s.column = column;
        s.width = width;
        s.type = type;
        s.code_position = code_position;
        s.shown = shown;
        s.entries = static_cast<int>(lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) s.line[static_cast<long>(k + 1)].assign(lines[k]);
    }

    int run_list(const std::string& script, const std::function<void()>& body) {
        return run_in_window("Listentest", script, body);
    }

    static std::string cells(int column, int row, int width) { return cells_text(column, row, width); }

    std::vector<std::string> messages_;
};

// ---- rdpull ----

TEST_F(PullDown, AMaskSlotBecomesTheActiveListWithItsCodes) {
    // Code position 1203: characters 12-14 read as "(I5)".
    set_slot(3, 5, 30, 10, 12, 1203, 0,
             {"Alpha        7", "Beta       abc Zweiter", "Gamma"});
    // Code position 103: the code part lies inside the entry; nothing after the width.
    set_slot(4, 2, 4, 10, 1, 103, 2, {"ABC Delta", "DEF Omega", "GHI Sigma"});

    rdpull(3);
    const mpull& p = mpull_area();
    EXPECT_EQ(p.row, 5);
    EXPECT_EQ(p.column, 30);
    EXPECT_EQ(p.width, 10);
    EXPECT_EQ(p.type, 12);  // raw: the editors normalise it
    EXPECT_EQ(p.entries, 3);
    EXPECT_EQ(p.total, 0);
    EXPECT_EQ(p.text[1].view(), padded("Alpha        7", 50));
    EXPECT_FLOAT_EQ(p.code[1], 7.0f);
    EXPECT_EQ(p.icode[1], 1203);
    EXPECT_TRUE(p.code_text[1].is_blank());
    // "abc" is no number: the code is the code position, the code text what follows
    // the width.
    EXPECT_FLOAT_EQ(p.code[2], 1203.0f);
    EXPECT_EQ(p.code_text[2].view(), padded(" abc Zweiter", 50));
    // A blank code part is no number either, and nothing follows the width.
    EXPECT_FLOAT_EQ(p.code[3], 1203.0f);
    EXPECT_TRUE(p.code_text[3].is_blank());

    rdpull(4);
    EXPECT_EQ(p.entries, 2);  // the shown number replaces the lines loaded
    EXPECT_EQ(p.code_text[1].view(), padded("ABC", 50));
    EXPECT_FLOAT_EQ(p.code[1], 103.0f);
}

TEST_F(PullDown, ListNumbersOutsideTheSlotsAreRefusedAndChangeNothing) {
    set_slot(1, 5, 30, 10, 1, 0, 0, {"Eins", "Zwei"});
    rdpull(1);
    const mpull before = mpull_area();
    rdpull(0);
    EXPECT_TRUE(messages_.empty());
    const std::string text = "           PullDownNummer > 10 ist unzul\x84\xE1ig            ";
    ASSERT_EQ(text.size(), 56u);
    for (int n : {11, 100, 102, -1, -101}) {
        messages_.clear();
        rdpull(n);
        ASSERT_EQ(messages_.size(), 1u) << n;
        // The general library shows the text without its trailing blanks.
        EXPECT_EQ(messages_[0], text.substr(0, text.find_last_not_of(' ') + 1)) << n;
        EXPECT_EQ(mpull_area().entries, before.entries) << n;
        EXPECT_EQ(mpull_area().text[1], before.text[1]) << n;
        EXPECT_EQ(mpull_area().yes_no, 0) << n;
    }
    rdpull(101);
    EXPECT_EQ(mpull_area().yes_no, 1);
    EXPECT_EQ(mpull_area().text[2], before.text[2]);
}

TEST_F(PullDown, EndingAListClearsItAndTheChoiceListWords) {
    struct Case {
        std::int32_t state_before, state_after;
    } cases[] = {{2, 1}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        mpull& p = mpull_area();
        p = mpull{};
        p.type = 4;
        p.entries = 3;
        p.total = 3;
        p.yes_no = 1;
        p.help[1] = 12;
        p.list_mode = 1;
        p.code[2] = 5.0f;
        p.disabled[3] = 1;
        p.icode[2] = 1;  // entry 2 marked
        mskcom_area().text_field = 1;
        mskcom_area().list_command.assign("LL");
        for (int k = MK_LIST_MASK_FIRST; k <= MK_LIST_MASK_LAST; ++k) maske_area().w[k] = 3;
        choice_list().state = c.state_before;
        choice_list().words[1] = 7;
        choice_list().words[2] = 8;
        Lmpull();
        EXPECT_EQ(choice_list().state, c.state_after);
        EXPECT_EQ(choice_list().words[1], 0);
        EXPECT_EQ(choice_list().words[2], 0);
        EXPECT_EQ(p.type, 0);
        EXPECT_EQ(p.yes_no, 0);
        EXPECT_EQ(p.total, 0);
        EXPECT_EQ(p.help[1], 0);
        EXPECT_EQ(p.list_mode, 0);
        EXPECT_FLOAT_EQ(p.code[2], 0.0f);
        EXPECT_EQ(p.disabled[3], 0);
        EXPECT_EQ(p.marks[0], 0x40);  // the marks survive as bits
        EXPECT_EQ(p.icode[2], 1);     // and, in a text field, in the integer codes
        EXPECT_TRUE(mskcom_area().list_command.is_blank());
        for (int k = MK_LIST_MASK_FIRST; k <= MK_LIST_MASK_LAST; ++k) EXPECT_EQ(maske_area().w[k], 255);
    }
}

// ---- mark bits and the next entry ----

TEST_F(PullDown, MarksGoIntoBitsFromTheHighestBitOfTheFirstCharacter) {
    std::vector<std::int32_t> marks(10, 0);
    marks[0] = 1;  // mark 1: 128 of character 1
    marks[3] = 1;  // mark 4: 16
    marks[8] = 1;  // mark 9: 128 of character 2
    mpull& p = mpull_area();
    p.marks.fill(0xFF);
    Lmpged(1, 1, marks, 10);  // kind 1: nothing
    EXPECT_EQ(p.marks[0], 0xFF);
    Lmpged(1, 2, marks, 10);
    EXPECT_EQ(p.marks[0], 0x90);
    EXPECT_EQ(p.marks[1], 0x80);
    EXPECT_EQ(p.marks[2], 0xFF);  // beyond (10 + 7) / 8 characters: untouched

    std::vector<std::int32_t> back(10, 7);
    Lmpged(2, 2, back, 10);
    EXPECT_EQ(back, marks);
    // From mark 9 on: marks 9 and 10.
    std::vector<std::int32_t> two(2, 7);
    Lmpge1(2, 9, two, 2);
    EXPECT_EQ(two, (std::vector<std::int32_t>{1, 0}));

    p.scroll_state = 2;
    std::vector<std::int32_t> none(10, 0);
    Lmpged(1, 2, none, 10);
    EXPECT_EQ(p.marks[0], 0x90);  // not while a step is pending
}

TEST_F(PullDown, TheNextSelectableEntrySkipsDisabledOnesAndEndsByTheListKind) {
    struct Case {
        const char* name;
        int raw_type, scrollable, direction, from, expected;
        std::vector<int> disabled;
    } cases[] = {
        {"down", 1, 0, 1, 1, 2, {}},
        {"over a disabled entry", 1, 0, 1, 1, 3, {2}},
        {"pop-up list past its end", 1, 0, 1, 4, 0, {}},
        {"pop-up list above its start", 1, 0, -1, 1, 0, {}},
        {"no entry yet", 1, 0, 1, 0, 1, {}},
        {"permanent list wraps down", -1, 0, 1, 4, 1, {}},
        {"permanent list wraps up", -1, 0, -1, 1, 4, {}},
        {"scrolling list stops at its end", 1, 1, 1, 4, 4, {}},
        {"scrolling list stops at its start", -1, 1, -1, 1, 1, {}},
        {"all others disabled", -1, 0, 1, 2, 0, {1, 3, 4}},
    };
    for (const Case& c : cases) {
        mpull& p = mpull_area();
        p = mpull{};
        p.type = 1;
        p.raw_type = c.raw_type;
        p.entries = 4;
        p.scrollable = c.scrollable;
        for (int k : c.disabled) p.disabled[k] = 1;
        std::int32_t entry = -1;
        Lmchkt(c.direction, c.from, entry);
        EXPECT_EQ(entry, c.expected) << c.name;
    }
}

// ---- lists beside their fields ----

TEST_F(PullDown, AMaskListOpensAtItsBlockAndTakesTheTypedEntry) {
    // The code part (characters 9-13) is no number: the text taken is what follows the
    // width.
    set_slot(1, 6, 40, 8, 1, 905, 0, {"Beton   BETON", "Stahl   STAHL", "Holz    HOLZ"});
    std::string out, during, after;
    int key = -1;
    const int rc = run_list("type h\nkey Enter\n", [&] {
        later_hooks().lmpuls = [&](std::string_view t, int n, std::int32_t& e, std::int32_t& f) {
            if (during.empty()) during = cells(40, 6, 8) + "|" + cells(40, 7, 8) + "|" + cells(40, 8, 8);
            pulldown::Lmpuls(t, n, e, f);
        };
        rdpull(1);
        Alfein(20, 4, 8, "        ", "", key, 0, out);
        after = cells(40, 7, 8);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(during, "Beton   |Stahl   |Holz    ");
    EXPECT_EQ(key, 0);
    EXPECT_EQ(out, "HOLZ    ");
    // The positive list closed over the screen it was drawn on.
    EXPECT_EQ(after, std::string(8, ' '));
    EXPECT_EQ(mpull_area().type, 0);
}

TEST_F(PullDown, AClickOnAnEntryChoosesIt) {
    set_slot(2, 6, 40, 8, -1, 905, 0, {"Beton   BETON", "Stahl   STAHL", "Holz    HOLZ"});
    std::string out, after;
    int key = -1;
    const int rc = run_list("click 42 7\n", [&] {
        rdpull(2);
        Alfein(20, 4, 8, "BETON   ", "", key, 0, out);
        after = cells(40, 8, 8);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(out, "STAHL   ");
    // A permanent list stays on the screen after its field.
    EXPECT_EQ(after, "Holz    ");
}

TEST_F(PullDown, TheYesNoListOpensThreeColumnsRightOfTheField) {
    struct Case {
        const char* typed;
        float out;
    } cases[] = {{"n", 0.0f}, {"j", 1.0f}};
    for (const Case& c : cases) {
        std::string shown;
        float value = 1.0f, alternative = 0.0f, out = -1.0f;
        int key = -1;
        const int rc = run_list(std::string("type ") + c.typed + "\nkey Enter\n", [&] {
            later_hooks().lmpuln = [&](std::string_view t, int n) {
                shown = cells(23, 10, 6) + "|" + cells(23, 11, 6);
                pulldown::Lmpuln(t, n);
            };
            rdpull(101);
            Numein(20, 10, 2, "I1", value, alternative, key, 0, out, 0.0f, 1.0f);
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(shown, "  JA  | NEIN ") << c.typed;
        EXPECT_EQ(key, 0) << c.typed;
        EXPECT_FLOAT_EQ(out, c.out) << c.typed;
        EXPECT_EQ(mpull_area().yes_no, 0);
    }
}

TEST_F(PullDown, AChoiceByNumberTakesOnlyTheCodeOfAnEnabledEntry) {
    // Codes 1-3 at characters 1-1 of the entries; entry 2 is disabled after loading.
    set_slot(1, 6, 40, 10, 3, 101, 0, {"1 Rechteck", "2 Kreis", "3 Dreieck"});
    float value = 1.0f, alternative = 0.0f, out = -1.0f;
    int key = -1;
    const int rc = run_list("type 7\ntype 2\ntype 3\n", [&] {
        rdpull(1);
        mpull_area().disabled[2] = 1;
        Numein(20, 10, 2, "I1", value, alternative, key, 0, out, 0.0f, 9.0f);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(key, 0);
    EXPECT_FLOAT_EQ(out, 3.0f);  // 7 is no code, 2 is disabled, 3 ends the field at once
}

// ---- scrolling ----

// A scroll-bar knob held by a scripted click: the script hands over the release only
// while the program waits for an event, so the wait of the held knob must let it come.
TEST_F(PullDown, AHeldKnobEndsWithTheScriptedRelease) {
    std::int32_t knob = 6, button = 0;
    std::atomic<bool> finished{false}, rescued{false};
    const int rc = run_list("click 40 7\n", [&] {
        maske_area().w[MK_MOUSE_SWITCH] = 1;
        // The press, as the key loop takes it before it hands the knob on.
        std::array<char, 81> text{};
        for (int pass = 0; pass < 10 && button != 1; ++pass) {
            std::int32_t scan = 0, c = 0, kind = 0, dx = 0, dy = 0;
            if (PumpMessages(scan, c, kind, text) != 0 && kind == EV_MOUSE) Lmdrag(dx, dy, button);
        }
        if (button != 1) return;
        // A wait that never ends fails the test instead of hanging it.
        const ui::Hwnd child = ui::child_window();
        std::thread guard([&] {
            for (int k = 0; k < 250 && !finished; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (finished) return;
            rescued = true;
            ui::post_message(child, WM_LBUTTONUP, 0, 0);
        });
        Lmbalk(1, knob, 40, 5, 9);
        finished = true;
        guard.join();
    });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(button, 1);
    EXPECT_FALSE(rescued);
    EXPECT_EQ(knob, 7);  // the row of the press, between the arrows
}

// A list builder as the position lists are: 12 entries, 5 shown from row 5, column 30,
// width 10; the texts of the visible window are filled again while a step is pending.
class ScrollingList : public PullDown {
protected:
    static std::string item(int n) { return "Eintrag " + std::to_string(n); }

    static void fill() {
        mpull& p = mpull_area();
        for (int k = 1; k <= 5; ++k) {
            p.text[k].assign(item(p.first_visible + k - 1));
            p.code_text[k].assign(item(p.first_visible + k - 1));
        }
    }

    // The permanent list (-1) stays drawn after the field, so that its rows can be read.
    void edit(std::string& out, int& key) {
        mpull& p = mpull_area();
        p.type = -1;
        p.row = 5;
        p.column = 30;
        p.width = 10;
        p.entries = 5;
        p.total = 12;
        p.first_visible = 1;
        fill();
        std::string text = padded("", 12);
        int guard = 0;
        do {
            fill();
            Alfein(10, 3, 12, text, "", key, 0, out);
        } while (mpull_area().scroll_state > 0 && ++guard < 50);
        steps_ = guard;
    }

    std::vector<std::string> rows() const {
        std::vector<std::string> r;
        for (int row = 5; row <= 9; ++row) r.push_back(cells(30, row, 10));
        return r;
    }

    std::vector<std::string> expected(int first) const {
        std::vector<std::string> r;
        for (int k = 0; k < 5; ++k) r.push_back(padded(item(first + k), 10));
        return r;
    }

    int steps_ = 0;
};

TEST_F(ScrollingList, TheArrowsStepByOneAndTheBarByHalfAPage) {
    struct Case {
        const char* name;
        const char* script;
        int first_after;
    } cases[] = {
        {"down arrow", "click 40 9\nkey Esc\n", 2},
        {"down arrow twice", "click 40 9\nclick 40 9\nkey Esc\n", 3},
        {"bar below the knob", "click 40 8\nkey Esc\n", 3},
        {"up arrow at the top stays", "click 40 5\nkey Esc\n", 1},
        {"bar, then the up arrow", "click 40 8\nclick 40 5\nkey Esc\n", 2},
    };
    for (const Case& c : cases) {
        std::string out;
        int key = -1;
        std::vector<std::string> seen;
        const int rc = run_list(c.script, [&] {
            edit(out, key);
            seen = rows();
        });
        EXPECT_EQ(rc, 0) << c.name;
        EXPECT_EQ(mpull_area().first_visible, 1) << c.name;  // cleared with the list
        EXPECT_EQ(seen, expected(c.first_after)) << c.name;
        EXPECT_EQ(key, 3) << c.name;  // left with Esc, not ended by the click
    }
}

TEST_F(ScrollingList, ABarClickAboveTheKnobStepsUpByHalfAPage) {
    std::string out;
    int key = -1;
    std::vector<std::string> seen;
    int first_seen = 0;
    // From entry 8 on (the last window) the knob sits low: row 6 is above it.
    const int rc = run_list("click 40 6\nkey Esc\n", [&] {
        later_hooks().lmpula = [&](int n) {
            pulldown::Lmpula(n);
            if (n == 1) {
                // The builder moved the window before the field.
                mpull_area().first_visible = 8;
                fill();
                for (int k = 1; k <= 5; ++k) pulldown::redraw_list_entry(k);
                Lmscrb(0);
            }
        };
        edit(out, key);
        seen = rows();
        first_seen = steps_;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(seen, expected(6));
    EXPECT_GE(first_seen, 1);
}

TEST_F(ScrollingList, AChosenEntryAfterScrollingIsTheEntryShownThere) {
    std::string out;
    int key = -1;
    const int rc = run_list("click 40 9\nclick 40 9\nclick 33 7\n", [&] { edit(out, key); });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(out, padded(item(5), 12));  // third shown row of the window from 3
}

// The messages are posted from another thread at their own pace, as a busy machine
// hands them over: the clock ticks while the button is held still, and moves come
// faster than the list draws its steps; whichever of them the list sees, the last
// place of the knob decides what is shown.
TEST_F(ScrollingList, DraggingTheKnobShowsTheEntriesOfItsLastPlace) {
    struct Case {
        const char* name;
        bool back_up;  // after the bar's bottom, back above its top
        int first_after;
    } cases[] = {{"down to the bottom", false, 8}, {"down, then back to the top", true, 1}};
    for (const Case& c : cases) {
        std::atomic<bool> done{false};
        std::atomic<int> drag{0}, knob_top{0}, knob_bottom{0}, xmax{0};
        std::string out;
        int key = -1;
        std::vector<std::string> seen;
        const int rc = run_screen([&] {
            iniqwwin("Listentest", "R.409");
            Inimsk(0, 0, 0, 0, 0);
            mskcom_area() = mskcom{};
            // The knob of the case before is no knob of this list.
            maske_area().w[MK_KNOB_TOP] = maske_area().w[MK_KNOB_BOTTOM] = 0;
            set_screen_element_hooks({{}, [&] {
                                          drag = mpull_area().knob_drag;
                                          knob_top = maske_area().w[MK_KNOB_TOP];
                                          knob_bottom = maske_area().w[MK_KNOB_BOTTOM];
                                          xmax = maske_area().w[MK_XMAX];
                                      }});
            const ui::Hwnd child = ui::child_window();
            std::thread feeder([&] {
                while (knob_bottom == 0 && !done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const int x = (2 * 40 - 1) * (xmax + 1) / 160;
                const int y0 = (knob_top + knob_bottom) / 2;
                auto post = [&](std::uint32_t m, ui::WParam wp, int y, int pause_ms = 20) {
                    ui::post_message(child, m, wp, static_cast<ui::LParam>(x | (y << 16)));
                    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
                };
                while (drag == 0 && !done) post(WM_LBUTTONDOWN, MK_LBUTTON, y0);
                // Held still longer than the clock's 500 ms: a tick is no release.
                for (int k = 0; k < 35 && !done; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // Below the bar (from row 6 to 8) in one burst, and back above it.
                int y = y0;
                for (; y < y0 + 200 && !done; y += 10) post(WM_MOUSEMOVE, MK_LBUTTON, y + 10, 1);
                if (c.back_up)
                    for (; y > y0 - 100 && !done; y -= 10) post(WM_MOUSEMOVE, MK_LBUTTON, y - 10, 1);
                while (drag != 0 && !done) post(WM_LBUTTONUP, 0, y);
                while (!done) post(WM_CHAR, 27, 1 << 16);
            });
            edit(out, key);
            seen = rows();
            done = true;
            feeder.join();
        });
        EXPECT_EQ(rc, 0) << c.name;
        EXPECT_EQ(seen, expected(c.first_after)) << c.name;
        EXPECT_EQ(key, 3) << c.name;  // left with Esc: the release chose nothing
    }
}


// A press on the scroll bar is held, steps the list and is let go where no entry is (or
// on the bar itself): the button never chose an entry, so the field is not ended with
// Enter; only the Esc that follows ends it. The arrow is held past the last window, so
// that the end of the list is reached under the held button too.
TEST_F(ScrollingList, AHeldPressOnTheBarNeverChooses) {
    struct Case {
        const char* name;
        int press_column, press_row;      // the arrow below, or the bar below the knob
        int release_column, release_row;  // beside the list, or the place of the press
    } cases[] = {{"down arrow, let go beside the list", 40, 9, 50, 7},
                 {"down arrow, let go on it", 40, 9, 40, 9},
                 {"bar below the knob, let go there", 40, 8, 40, 8},
                 {"bar below the knob, let go below the list", 40, 8, 35, 12}};
    for (const Case& c : cases) {
        std::atomic<bool> done{false};
        std::atomic<int> xmax{0}, ymax{0}, rows_on_screen{0}, knob_bottom{0};
        std::string out;
        int key = -1;
        const int rc = run_screen([&] {
            iniqwwin("Listentest", "R.409");
            Inimsk(0, 0, 0, 0, 0);
            mskcom_area() = mskcom{};
            maske_area().w[MK_KNOB_TOP] = maske_area().w[MK_KNOB_BOTTOM] = 0;
            set_screen_element_hooks({{}, [&] {
                                          xmax = maske_area().w[MK_XMAX];
                                          ymax = maske_area().w[MK_YMAX];
                                          rows_on_screen = maske_area().w[MK_ROWS];
                                          knob_bottom = maske_area().w[MK_KNOB_BOTTOM];
                                      }});
            const ui::Hwnd child = ui::child_window();
            std::thread feeder([&] {
                // Pressed once the list and its bar are drawn.
                while (knob_bottom == 0 && !done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                auto at = [&](int column, int row) {
                    const int x = (2 * column - 1) * (xmax + 1) / 160;
                    const int y = (2 * row - 1) * (ymax + 1) / (2 * rows_on_screen);
                    return static_cast<ui::LParam>(x | (y << 16));
                };
                auto post = [&](std::uint32_t m, ui::WParam wp, ui::LParam lp, int pause_ms) {
                    ui::post_message(child, m, wp, lp);
                    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
                };
                post(WM_LBUTTONDOWN, MK_LBUTTON, at(c.press_column, c.press_row), 20);
                // Held still well past the steps to the last window.
                for (int k = 0; k < 60 && !done; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                post(WM_MOUSEMOVE, MK_LBUTTON, at(c.release_column, c.release_row), 200);
                post(WM_LBUTTONUP, 0, at(c.release_column, c.release_row), 200);
                while (!done) post(WM_CHAR, 27, 1 << 16, 20);
            });
            edit(out, key);
            done = true;
            feeder.join();
        });
        EXPECT_EQ(rc, 0) << c.name;
        EXPECT_EQ(key, 3) << c.name;  // left with Esc, not ended by the held button
        EXPECT_EQ(out, padded("", 12)) << c.name;
    }
}

}  // namespace
}  // namespace orv::mask::testing
