// The key loop: scripted keys, clicks and menu commands reach Reakbd through the window
// module; the events that do not belong to the field are acted on there, the rest come
// back as the key the field editor interprets. Lmtama waits for a key or a click.
#include "screen_fixture.h"

#include "masklib/screen/clock.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/winmod.h"
#include "outside/kernutil.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace orv::mask::testing {
namespace {

using namespace orv::win;

// What one call of Reakbd left behind.
struct Got {
    // The -1 defaults stay in place when a run ends before read_key fills the result, so such a
    // run fails the comparisons instead of passing by chance.
    std::int32_t chr = -1;
    std::int32_t scan = -1;
    std::string text;
    std::int32_t nav = -1;
    std::int32_t edit_state = -1;
};

// Reakbd reports through shared areas and calls hooks that outlive a single test, so the fixture
// resets the callbacks before and after a test. A test normally goes through run_field; those that
// need two waits, a helper thread or a look at the screen call run_screen with set_up, enter_field
// and read_key themselves.
class KeyLoop : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        set_ippa({});
        later_hooks() = LaterHooks{};
        set_window_command_hooks({});
        load_transfer_sign() = 0;
        kernutil::set_decimal_separator('.');
        // A clock that moves one second per reading.
        seconds_ = 0;
        // The counter is raised after it is read: the first reading gives 10:00:00, the 61st (s =
        // 60) gives 10:01:00. The time last handed out is therefore seconds_ - 1, which the timer
        // test relies on.
        set_clock_source([this] {
            const int s = seconds_++;
            return ui::LocalTime{2026, 5, 17, 10, (s / 60) % 60, s % 60, 0};
        });
    }
    void TearDown() override {
        set_ippa({});
        later_hooks() = LaterHooks{};
        set_window_command_hooks({});
        // The clock source captures this fixture, so it has to go before the object is destroyed.
        // The other callbacks are cleared here for the same reason: tests bind them to their own
        // locals.
        set_clock_source({});
        kernutil::set_decimal_separator('.');
        ScreenFolder::TearDown();
    }

    // The window and the text screen as a program sets them up, the status line and
    // the clock drawn by the screen elements.
    void set_up() {
        iniqwwin("Tastentest", "R.409");
        Inimsk(0);
        // The hook counts a clock pass before drawing it, so a helper thread can wait on
        // clock_calls_ to learn that the loop is still turning.
        set_screen_element_hooks({draw_status_line, [this] {
                                      ++clock_calls_;
                                      draw_clock();
                                  }});
        Eas();
        // These are the commands the scripts send by number: 118 saves, 110 pastes, 119 opens the
        // project dialog and 120 loads a transfer.
        for (int id : {CMD_SAVE, CMD_PASTE, CMD_PROJECT, CMD_LOAD_TRANSFER}) Menitm(1, id);
    }

    // A field of the given text at column 20 of row 10.
    static void enter_field(const std::string& text, bool text_field, const char* format) {
        // Columns and cursor count from 1 and last_column is inclusive: a text of 8 characters
        // occupies columns 20 to 27. The value -1 in nav means that no direction for leaving the
        // field has been set, so a test can tell a plain key from a click or cursor step that
        // leaves.
        mskcom& m = mskcom_area();
        m.first_column = 20;
        m.last_column = 20 + static_cast<int>(text.size()) - 1;
        m.row = 10;
        m.cursor = 1;
        m.nav = -1;
        m.text_field = text_field ? 1 : 0;
        m.format.assign(format);
        // The letter follows the opening parenthesis, 'F' in "(F8.2)", so a format passed here
        // needs the parenthesis and at least one character after it.
        m.format_letter = format[1];
    }

    // Reakbd returns the character through its argument and changes the field text in place; the
    // scan code, nav and edit state are picked up from the shared areas. They are copied at once
    // because a later wait may overwrite them.
    static Got read_key(std::string& field) {
        Got g;
        std::int32_t chr = -1;
        Reakbd(chr, field, static_cast<int>(field.size()));
        g.chr = chr;
        g.scan = maske_area().w[MK_SCAN];
        g.text = field;
        g.nav = mskcom_area().nav;
        g.edit_state = maske_area().w[MK_EDIT_STATE];
        return g;
    }

    // One Reakbd in a field of text under the script; the run must end normally.
    Got run_field(const std::string& script, std::string text, bool text_field = false,
                  const char* format = "(F8.2)", const std::function<void()>& before = {}) {
        // The text is taken by value, so a run edits its own copy. The before callback runs after
        // set_up, so that its hooks and switches are not undone by it, but ahead of enter_field,
        // which overwrites the field's description. A bad exit code is recorded as a failure and
        // the result is still returned.
        Got g;
        const int rc = run_screen(
            [&] {
                set_up();
                if (before) before();
                enter_field(text, text_field, format);
                g = read_key(text);
            },
            write_script(script));
        EXPECT_EQ(rc, 0);
        return g;
    }

    // The clock's button at the left end of the status line.
    static std::string clock_cells() { return ui::screen().shadow().row_utf8(25).substr(0, 12); }

    int seconds_ = 0;
    // Atomic because the screen's thread raises it in the clock hook while a feeder thread polls
    // it.
    std::atomic<int> clock_calls_{0};
};

TEST_F(KeyLoop, KeysComeBackWithTheirCharacterAndScanCode) {
    // A key with a character gives both codes, such as 13 and 28 for Enter. PgUp, Left and Alt+Z
    // have no character: chr is 0 and only the scan code tells them apart. In all six cases the
    // text is untouched and the edit state stays 1.
    struct Case {
        const char* script;
        std::int32_t chr, scan;
    } cases[] = {
        {"type 7\n", '7', 8},
        {"key Enter\n", 13, 28},
        {"key Esc\n", 27, 1},
        {"key PgUp\n", 0, 73},
        {"key Left\n", 0, 75},
        {"key Alt+Z\n", 0, 44},
    };
    for (const Case& c : cases) {
        const Got g = run_field(c.script, "   12.50");
        EXPECT_EQ(g.chr, c.chr) << c.script;
        EXPECT_EQ(g.scan, c.scan) << c.script;
        EXPECT_EQ(g.text, "   12.50") << c.script;
        EXPECT_EQ(g.edit_state, 1) << c.script;
    }
}

TEST_F(KeyLoop, ASaveRequestCallsIppaAndTheBindingsAndStaysInTheField) {
    int saves = 0;
    std::vector<int> bind_modes;
    std::string field_seen_by_ippa;
    // Two save requests come before the Enter. If either of them ended the wait, chr would not be
    // 13 and the counts below would fall short.
    const Got g = run_field("menu 118\nkey F11\nkey Enter\n", "   12.50", false, "(F8.2)", [&] {
        set_ippa([&] {
            ++saves;
            // Ippa runs while the shared area still describes the open field; the six characters
            // copied are exactly the length of "(F8.2)".
            field_seen_by_ippa = std::string(mskcom_area().format.data(), 6);
        });
        later_hooks().lwbind = [&](int mode) { bind_modes.push_back(mode); };
    });
    EXPECT_EQ(saves, 2);  // the menu command and F11
    EXPECT_EQ(bind_modes, (std::vector<int>{3, 3}));
    EXPECT_EQ(field_seen_by_ippa, "(F8.2)");
    // The field stays open: only the Enter after the saves ends the wait.
    EXPECT_EQ(g.chr, 13);
    EXPECT_EQ(g.text, "   12.50");
}

TEST_F(KeyLoop, APasteReplacesTheFieldTextAndLeavesItWithEnter) {
    // A number is read with the set decimal separator, rounded to the format and right-aligned:
    // "12,7" in I4 becomes 13 behind two blanks. Unreadable input leaves the old text. Text is cut
    // or padded to the field width, so "Fundament links" keeps 8 characters. The umlaut literal is
    // split before its "e" because a hex escape would otherwise take that letter as a further
    // digit.
    struct Case {
        const char* what;
        std::string clipboard;
        char separator;
        bool text_field;
        const char* format;
        std::string before, after;
    } cases[] = {
        {"decimal comma into F8.2", "12,5", ',', false, "(F8.2)", "    7.00", "   12.50"},
        {"point into F8.2", "0.125", '.', false, "(F8.2)", "    7.00", "    0.13"},
        {"rounded into I4", "12,7", ',', false, "(I4)", "   1", "  13"},
        {"letters keep the old number", "abc", '.', false, "(F8.2)", "    7.00", "    7.00"},
        {"an empty clipboard keeps the old number", "", '.', false, "(F8.2)", "    7.00", "    7.00"},
        {"nan is no number", "nan", '.', false, "(F8.2)", "    7.00", "    7.00"},
        {"a long text fills the field", "Fundament links", '.', true, "(A8)", "alt     ", "Fundamen"},
        {"a short text blanks the rest", "Pos", '.', true, "(A8)", "alter Te", "Pos     "},
        {"control characters become blanks", "a\tb", '.', true, "(A8)", "xxxxxxxx", "a b     "},
        {"umlauts come back in the OEM set", "Gr\xc3\xb6\xc3\x9f" "e", '.', true, "(A8)", "        ",
         win::utf8_to_oem("Größe") + "   "},
    };
    for (const Case& c : cases) {
        const Got g = run_field("menu 110\n", c.before, c.text_field, c.format, [&] {
            kernutil::set_decimal_separator(c.separator);
            // An ASSERT inside the lambda leaves only the lambda. The run then goes on and the
            // comparisons after it still report on the case.
            ASSERT_TRUE(ui::clipboard_set_text(c.clipboard));
        });
        EXPECT_EQ(g.text, c.after) << c.what;
        EXPECT_EQ(g.chr, 0) << c.what;
        // A paste ends the field with chr 0 and scan 13, not with the 13 and 28 of a typed Enter,
        // so code that tests for leaving by Enter has to know both forms.
        EXPECT_EQ(g.scan, 13) << c.what;
    }
}

TEST_F(KeyLoop, ALoadTransferSetsTheSignAndGivesEnter) {
    // The kind returned by the hook selects the sign: -88 gives 1 and -89 gives -1. The second
    // case starts with the 1 left by the first, so it also shows that the sign is overwritten.
    struct Case {
        int kind, sign;
    } cases[] = {{-88, 1}, {-89, -1}};
    for (const Case& c : cases) {
        const Got g = run_field("menu 120\n", "   12.50", false, "(F8.2)", [&] {
            WindowCommandHooks h;
            h.load_transfer = [&c] { return c.kind; };
            set_window_command_hooks(h);
        });
        EXPECT_EQ(load_transfer_sign(), c.sign) << c.kind;
        EXPECT_EQ(g.chr, 0) << c.kind;
        EXPECT_EQ(g.scan, 13) << c.kind;
        EXPECT_EQ(g.text, "   12.50") << c.kind;
    }
}

TEST_F(KeyLoop, AProjectChangeGivesEscAndSetsTheSwitch) {
    const Got g = run_field("menu 119\n", "   12.50", false, "(F8.2)", [] {
        WindowCommandHooks h;
        h.project_dialog = [] { return true; };
        set_window_command_hooks(h);
    });
    // The flag tells the caller that the project changed, since the returned key alone looks like
    // a way out of the field. That key is chr 0 with scan 27, unlike the 27 and 1 of a typed Esc.
    EXPECT_EQ(orv_mqw().key_flag, 1);
    EXPECT_EQ(g.chr, 0);
    EXPECT_EQ(g.scan, 27);
}

TEST_F(KeyLoop, AProjectDialogLeftWithoutAChangeKeepsTheField) {
    // The command yields no key when the dialog reports no change, so the script needs its own
    // Enter to end the wait.
    const Got g = run_field("menu 119\nkey Enter\n", "   12.50", false, "(F8.2)", [] {
        WindowCommandHooks h;
        h.project_dialog = [] { return false; };
        set_window_command_hooks(h);
    });
    EXPECT_EQ(orv_mqw().key_flag, 0);
    EXPECT_EQ(g.chr, 13);
}

TEST_F(KeyLoop, ClicksLeaveTheFieldByWhereTheyLand) {
    // Clicks leave in two ways. Those standing for a key return its codes with nav -1 and edit
    // state 1; the others return no key at all, set nav (4 or 1) and put the edit state to 2. The
    // field covers columns 20 to 27 of row 10, so all four clicks land outside it.
    struct Case {
        const char* script;
        std::int32_t chr, scan, nav, edit_state, row, column;
    } cases[] = {
        {"click 40 12 right\n", 13, 28, -1, 1, 12, 40},  // right click is Enter
        {"click 40 12\n", 0, 0, 4, 2, 12, 40},          // left click elsewhere: result 4
        {"click 73 25\n", 0, 73, -1, 1, 25, 73},        // back button: PgUp
        {"click 78 25\n", 0, 0, 1, 2, 25, 78},          // forward button
    };
    for (const Case& c : cases) {
        const Got g = run_field(c.script, "   12.50");
        EXPECT_EQ(g.chr, c.chr) << c.script;
        EXPECT_EQ(g.scan, c.scan) << c.script;
        EXPECT_EQ(g.nav, c.nav) << c.script;
        EXPECT_EQ(g.edit_state, c.edit_state) << c.script;
        // The cell of the click is stored in both ways of leaving, so the caller can still find
        // out what lay under the mouse.
        EXPECT_EQ(maske_area().w[MK_MOUSE_ROW], c.row) << c.script;
        EXPECT_EQ(maske_area().w[MK_MOUSE_COLUMN], c.column) << c.script;
        EXPECT_EQ(g.text, "   12.50") << c.script;
    }
}

TEST_F(KeyLoop, WithTheMouseOffAClickNeitherMovesTheMouseNorLeavesTheField) {
    std::int32_t x = -1, y = -1;
    const Got g = run_field("click 40 12\nkey Enter\n", "   12.50", false, "(F8.2)", [&] {
        auto& w = maske_area().w;
        // The switch is turned off only after set_up, and the position is read at the same moment,
        // so the comparison covers the wait alone and not the movements of the set-up.
        w[MK_MOUSE_SWITCH] = 0;
        x = w[MK_MOUSE_X];
        y = w[MK_MOUSE_Y];
    });
    EXPECT_EQ(g.chr, 13);
    EXPECT_EQ(g.edit_state, 1);
    EXPECT_EQ(maske_area().w[MK_MOUSE_X], x);
    EXPECT_EQ(maske_area().w[MK_MOUSE_Y], y);
}

// The clock draws only a changed value: a click landing where the second shown equals
// the day must still bring the date.
TEST_F(KeyLoop, AClickOnTheClockSwitchesItAndKeepsTheField) {
    struct Case {
        const char* what;
        bool second_is_day;
        const char* time;
    } cases[] = {{"a running clock", false, " 10:00:"}, {"the second equal to the day", true, " 10:00:17"}};
    for (const Case& c : cases) {
        // A fixed source replaces the running one, with 17 as both second and day. It stays in
        // force until TearDown, so this case has to come last.
        if (c.second_is_day) set_clock_source([] { return ui::LocalTime{2026, 5, 17, 10, 0, 17, 0}; });
        std::string before, after;
        Got g;
        // The test runs the steps itself because the clock must be drawn before the wait and its
        // cells read again afterwards, while the screen is still up.
        const int rc = run_screen(
            [&] {
                set_up();
                std::string text = "   12.50";
                enter_field(text, false, "(F8.2)");
                // The clock shows the time of day.
                Lmtime();
                before = clock_cells();
                g = read_key(text);
                after = clock_cells();
            },
            write_script("click 5 25\nkey Enter\n"));
        EXPECT_EQ(rc, 0) << c.what;
        EXPECT_NE(before.find(c.time), std::string::npos) << c.what << ": " << before;
        // Both cases expect the time of day first, so the second depends on set_up putting the
        // switch back after the first has left it at 1.
        EXPECT_EQ(maske_area().w[MK_CLOCK_SWITCH], 1) << c.what;
        EXPECT_NE(after.find("17.05.2026"), std::string::npos) << c.what << ": " << after;
        EXPECT_EQ(g.chr, 13) << c.what;
        EXPECT_EQ(g.edit_state, 1) << c.what;
    }
}

TEST_F(KeyLoop, TheReleaseOfAClickIsNoSecondClick) {
    // The release of a click that left the last field reaches the next one: only the
    // Enter ends the wait there.
    std::vector<Got> got;
    // Both waits share one run, so whatever the first leaves in the queue is met by the second.
    // Two calls of run_field would start afresh and prove nothing.
    const int rc = run_screen(
        [&] {
            set_up();
            std::string text = "   12.50";
            enter_field(text, false, "(F8.2)");
            got.push_back(read_key(text));
            // The click left the edit state at 2; it goes back to 1 as for a newly entered field.
            maske_area().w[MK_EDIT_STATE] = 1;
            got.push_back(read_key(text));
        },
        write_script("click 40 12\nkey Enter\n"));
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].nav, 4);
    EXPECT_EQ(got[1].chr, 13);
}

TEST_F(KeyLoop, AButtonHeldOnTheClockSwitchesItOnce) {
    std::atomic<bool> done{false};
    int switches = 0;
    std::int32_t last_switch = 0;
    Got g;
    const int rc = run_screen([&] {
        set_up();
        // This replaces the hooks that set_up installed, so it must follow set_up.
        set_screen_element_hooks({draw_status_line, [&] {
                                      ++clock_calls_;
                                      // Changes are counted because the final value is not enough:
                                      // three switches would also end at 1.
                                      if (maske_area().w[MK_CLOCK_SWITCH] != last_switch) ++switches;
                                      last_switch = maske_area().w[MK_CLOCK_SWITCH];
                                      draw_clock();
                                  }});
        std::string text = "   12.50";
        enter_field(text, false, "(F8.2)");
        const auto& w = maske_area().w;
        // The middle of the status line's cell 5.
        const int x = (2 * 5 - 1) * (w[MK_XMAX] + 1) / 160;
        const int y = (2 * 25 - 1) * (w[MK_YMAX] + 1) / 50;
        const ui::Hwnd child = ui::child_window();
        std::thread feeder([&] {
            ui::testing::qt_mouse(1, x, y);
            // The feeder waits for six further clock passes with the button down, so the loop has
            // had time to take the held button for another click.
            const int start = clock_calls_;
            // Moves with the button down, as a shaking hand gives them.
            while (clock_calls_ < start + 6) {
                // The position is packed as Windows expects it, x in the low word and y in the
                // high word.
                ui::post_message(child, WM_MOUSEMOVE, MK_LBUTTON, static_cast<ui::LParam>(x | (y << 16)));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ui::testing::qt_mouse(2, x, y);
            // Enter is posted again and again until read_key has returned, so the test does not
            // depend on when the loop starts to accept it. The 28 shifted by 16 puts the scan code
            // where WM_CHAR carries it.
            while (!done) {
                ui::post_message(child, WM_CHAR, 13, 28 << 16);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        g = read_key(text);
        // The flag must be set before the join, otherwise the feeder would go on posting and the
        // join would wait forever.
        done = true;
        feeder.join();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(maske_area().w[MK_CLOCK_SWITCH], 1);
    EXPECT_EQ(g.chr, 13);
}

TEST_F(KeyLoop, TimerTicksRedrawTheClockAndNeverReachTheField) {
    // Without a script the clock timer of the window runs; a helper sends further ticks,
    // and after some passes an Enter.
    std::atomic<bool> done{false};
    Got g;
    std::string shown;
    // A plain int is enough: the feeder writes it and the test reads it only after the join.
    int seen_at_enter = 0;
    const int rc = run_screen([&] {
        set_up();
        std::string text = "   12.50";
        enter_field(text, false, "(F8.2)");
        const ui::Hwnd child = ui::child_window();
        std::thread feeder([&] {
            // Ticks are sent until five clock passes are counted. The check of done lets the
            // feeder stop if a tick wrongly ended the wait, which would then show as a chr other
            // than 13.
            while (!done && clock_calls_ < 5) {
                ui::post_message(child, WM_TIMER, TIMER_CLOCK, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            seen_at_enter = clock_calls_;
            while (!done) {
                ui::post_message(child, WM_CHAR, 13, 28 << 16);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        g = read_key(text);
        done = true;
        feeder.join();
        // The cells are read inside the run, after the last redraw and before the screen is taken
        // down.
        shown = clock_cells();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_GE(seen_at_enter, 5);
    EXPECT_EQ(g.chr, 13);
    // Every reading of the fake clock is a second later: the clock shows the last one.
    const int last = seconds_ - 1;
    // The text takes 8 characters and the terminating zero. After 65 readings last is 64 and the
    // clock must show 10:01:04.
    char expected[11];
    std::snprintf(expected, sizeof expected, "10:%02d:%02d", (last / 60) % 60, last % 60);
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
}

TEST_F(KeyLoop, LmtamaEndsOnAKeyOrAClickAndIgnoresTheOtherEvents) {
    struct Case {
        const char* script;
        std::int32_t next_chr;  // the key the wait after Lmtama takes
    } cases[] = {
        {"key a\nkey b\n", 'b'},
        {"menu 118\nkey a\nkey b\n", 'b'},
        {"click 30 10\nkey b\n", 'b'},
        {"click 30 10 right\nkey b\n", 'b'},
    };
    for (const Case& c : cases) {
        int saves = 0;
        std::int32_t scan = 0, chr = 0, kind = 0;
        const int rc = run_screen(
            [&] {
                set_up();
                // The saves are counted to show that Lmtama drops a menu command altogether: it
                // neither calls ippa nor ends the wait.
                set_ippa([&] { ++saves; });
                Lmtama();
                std::array<char, 81> t{};
                // The release of the click, if any, then the next key.
                do {
                    // Lmtama must have used up exactly one key or click. With "key a" and "key b"
                    // the next character is therefore b; an a here would mean that Lmtama returned
                    // too early. Events of other kinds are passed over.
                    kind = 0;
                    PumpMessages(scan, chr, kind, t);
                } while (kind != EV_CHAR);
            },
            write_script(c.script));
        EXPECT_EQ(rc, 0) << c.script;
        EXPECT_EQ(chr, c.next_chr) << c.script;
        EXPECT_EQ(saves, 0) << c.script;
    }
}

TEST_F(KeyLoop, TheCursorStepsInsideTheFieldAndLeavesItAtItsEnds) {
    struct Case {
        // Direction 1 steps right and leaves with nav 4, direction 2 steps left and leaves with
        // nav 2; on leaving, the cursor keeps its place. The cursor may stand one past the end:
        // from 9 in a field of 8 a step left lands on 7. Over a list of type 4 the key leaves even
        // from the middle.
        int direction, cursor, length, list_type;
        int cursor_after, nav_after;
    } cases[] = {
        {1, 3, 8, 0, 4, -1},  // right
        {1, 8, 8, 0, 8, 4},   // right at the end
        {2, 3, 8, 0, 2, -1},  // left
        {2, 1, 8, 0, 1, 2},   // left at position 1
        {2, 9, 8, 0, 7, -1},  // beyond the end: two back
        {1, 3, 8, 4, 3, 4},   // multi-select list
        {2, 3, 8, 4, 3, 2},
    };
    for (const Case& c : cases) {
        mskcom_area().cursor = c.cursor;
        mskcom_area().nav = -1;
        mpull_area().type = c.list_type;
        Lmmocu(c.direction, c.length);
        EXPECT_EQ(mskcom_area().cursor, c.cursor_after) << c.direction << " " << c.cursor;
        EXPECT_EQ(mskcom_area().nav, c.nav_after) << c.direction << " " << c.cursor;
    }
}

TEST_F(KeyLoop, MouseMotionStaysInsideThePixelBox) {
    auto& w = maske_area().w;
    w[MK_XMIN] = 0;
    w[MK_XMAX] = 639;
    w[MK_YMIN] = 0;
    w[MK_YMAX] = 474;
    struct Case {
        // The mouse starts at 100, 100 in all cases and the sum is cut off at the box: 100 + 1000
        // becomes 639 in x and 474 in y, and 100 - 1000 becomes 0. While the knob is dragged, dx
        // is ignored and dy still counts.
        int mouse, knob_drag, dx, dy, x_after, y_after;
    } cases[] = {
        {1, 0, 10, -5, 110, 95},
        {1, 0, 1000, -1000, 639, 0},
        {1, 0, -1000, 1000, 0, 474},
        {1, 1, 10, 20, 100, 120},  // the dragged knob moves only up and down
        {0, 0, 10, 20, 100, 100},  // no mouse: nothing moves
    };
    for (const Case& c : cases) {
        w[MK_MOUSE_SWITCH] = c.mouse;
        w[MK_MOUSE_X] = 100;
        w[MK_MOUSE_Y] = 100;
        mpull_area().knob_drag = c.knob_drag;
        std::int32_t dx = c.dx, dy = c.dy;
        Lmmadd(dx, dy);
        EXPECT_EQ(w[MK_MOUSE_X], c.x_after) << c.dx << " " << c.dy;
        EXPECT_EQ(w[MK_MOUSE_Y], c.y_after) << c.dx << " " << c.dy;
    }
}

TEST_F(KeyLoop, TheTimeOfDayInSecondsComesFromTheClock) {
    set_clock_source([] { return ui::LocalTime{2026, 5, 17, 10, 1, 2, 50}; });
    // The last member of the time counts hundredths: 10:01:02 and 50 hundredths are 36000 + 62 +
    // 0.5 = 36062.5 seconds.
    EXPECT_DOUBLE_EQ(Lmsecs(), 10 * 3600 + 62 + 0.5);
}

TEST_F(KeyLoop, TheEntryUnderTheMouseIsFoundByRowAndWidth) {
    mpull& p = mpull_area();
    p.type = 1;
    p.entries = 3;
    p.width = 6;
    // Entries count from 1 and take rows 6 to 8. With a width of 6 they cover columns 30 to 35, so
    // column 35 still hits and 36 misses. A miss sets both results to 0.
    for (int k = 1; k <= 3; ++k) {
        p.entry_row[k] = 5 + k;
        p.entry_column[k] = 30;
    }
    struct Case {
        int row, column, found, entry;
    } cases[] = {{7, 30, 1, 2}, {7, 35, 1, 2}, {7, 36, 0, 0}, {7, 29, 0, 0}, {9, 31, 0, 0}, {8, 33, 1, 3}};
    for (const Case& c : cases) {
        maske_area().w[MK_MOUSE_ROW] = c.row;
        maske_area().w[MK_MOUSE_COLUMN] = c.column;
        std::int32_t found = -1, entry = -1;
        Lmpulc(found, entry);
        EXPECT_EQ(found, c.found) << c.row << " " << c.column;
        EXPECT_EQ(entry, c.entry) << c.row << " " << c.column;
    }
    // The mouse still stands at row 8, column 33, where entry 3 was just found. Only the type has
    // changed, so type 0 alone must switch the search off.
    p.type = 0;
    std::int32_t found = -1, entry = -1;
    Lmpulc(found, entry);
    EXPECT_EQ(found, 0);
}

TEST_F(KeyLoop, EnterOverAListChoosesTheEntryUnderTheMouse) {
    std::vector<Got> got;
    const int rc = run_screen(
        [&] {
            set_up();
            mpull& p = mpull_area();
            p.type = 1;
            p.raw_type = 1;
            p.entries = 2;
            p.width = 6;
            p.state = 1;
            // The entries lie at rows 12 and 13 with the codes 10 and 20. The mouse set below, at
            // row 13 and column 22, is over the second.
            for (int k = 1; k <= 2; ++k) {
                p.entry_row[k] = 11 + k;
                p.entry_column[k] = 20;
                p.code[k] = 10.0f * static_cast<float>(k);
            }
            std::string text = "   12.50";
            enter_field(text, false, "(F8.2)");
            maske_area().w[MK_MOUSE_ROW] = 13;
            maske_area().w[MK_MOUSE_COLUMN] = 22;
            got.push_back(read_key(text));
        },
        write_script("key Enter\n"));
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].chr, 13);
    // Enter still returns as an ordinary key; the choice is reported beside it, with state going
    // from 1 to -1 and the code of entry 2 in selection.
    EXPECT_EQ(mpull_area().state, -1);
    EXPECT_FLOAT_EQ(mpull_area().selection, 20.0f);
}

}  // namespace
}  // namespace orv::mask::testing
