// The window module: key, character, mouse, timer and menu messages become the one
// pending event, from the window system's own key events (offscreen) through the
// window procedures to what PumpMessages hands the key loop.
#include "masklib/screen/winmod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../common/mask_fixture.h"
#include "outside/resources.h"
#include "outside/starter.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/filenames.h"
#include "platform/win/messages.h"

namespace orv::mask::testing {
namespace {

using namespace orv::win;
namespace qt = orv::ui::testing;

using Text = std::array<char, 81>;

// Builds an 81-character field the way the pump functions take it: blanks throughout, the text at
// the front and a NUL straight after it. The text may have at most 80 characters; with 80 the NUL
// lands on the last element, t[80], and a longer one would write past the array.
Text text_of(std::string_view s) {
    Text t{};
    t.fill(' ');
    std::copy(s.begin(), s.end(), t.begin());
    t[s.size()] = '\0';
    return t;
}

// The field's text up to its first NUL. Without a NUL std::find stops at the end, and the result
// is the full 81 characters.
std::string until_nul(const Text& t) { return std::string(t.data(), std::find(t.begin(), t.end(), '\0') - t.begin()); }

// What one wait handed over. The comparison leaves text out, so a test about pasted text has to
// check that member separately, as the paste tests do.
struct Event {
    int result = 0;
    int ready = 0, scan = 0, chr = 0, kind = 0;
    Text text{};
    bool operator==(const Event& o) const {
        return result == o.result && ready == o.ready && scan == o.scan && chr == o.chr && kind == o.kind;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the two events of a
// failed comparison in readable form.
void PrintTo(const Event& e, std::ostream* os) {
    *os << "{result " << e.result << ", ready " << e.ready << ", scan " << e.scan << ", chr " << e.chr << ", kind "
        << e.kind << "}";
}

// A wait without an event. It matches because wait_around copies the words over only on a non-zero
// result and otherwise leaves them at 0.
Event none() { return Event{}; }
// An event handed over with result 1. The first argument is what the pending event's ready word
// holds: a message number for keys and characters, a command id for menu commands, EV_MOUSE for
// the mouse.
Event ev(int ready, int scan, int chr, int kind) { return Event{1, ready, scan, chr, kind, {}}; }

// One wait of the key loop around act: the event words cleared first, as PumpMessages
// clears them, then act feeds the window system, then the hand-over.
Event wait_around(const std::function<void()>& act, std::string_view field = "") {
    // The field text is put in before pump_begin, so that a copy command handled during act finds
    // it and a paste can replace it.
    Event e;
    e.text = text_of(field);
    pump_begin(e.text);
    act();
    // The start value -7 marks words that pump_take did not write: a timer tick hands over its
    // kind and leaves scan and chr at -7.
    std::int32_t scan = -7, chr = -7, kind = -7;
    e.result = pump_take(scan, chr, kind, e.text, 0);
    if (e.result) {
        // pump_take has no parameter for the ready word, so it is read from the pending event
        // itself, after the hand-over.
        e.ready = ui::pending_event().ready.load();
        e.scan = scan;
        e.chr = chr;
        e.kind = kind;
    }
    return e;
}

// A failed ASSERT_TRUE leaves just this helper, not the test that called it; the key name in the
// message tells which stroke the window system did not accept.
void press(const char* key, unsigned mods = 0, bool repeat = false) { ASSERT_TRUE(qt::qt_key(key, mods, true, repeat)) << key; }
void release(const char* key, unsigned mods = 0) { ASSERT_TRUE(qt::qt_key(key, mods, false)) << key; }
void stroke(const char* key, unsigned mods = 0) {
    press(key, mods);
    release(key, mods);
}
// Alt goes down first and comes up last, as on a keyboard. The modifier is set on the keys in
// between and is already gone when Alt itself is released.
void alt_stroke(const char* key) {
    press("Alt", qt::ALT);
    stroke(key, qt::ALT);
    release("Alt");
}

// Sends a finished message straight to the child window's procedure, past the translation of key
// events. That lets a test choose the message, its flags and the wait it arrives in.
void send_child(std::uint32_t msg, int w, std::uint32_t l) {
    ui::send_message(ui::child_window(), msg, static_cast<ui::WParam>(w), static_cast<ui::LParam>(l));
}
void send_command(int id) { ui::send_message(ui::frame_window(), WM_COMMAND, static_cast<ui::WParam>(id), 0); }

// The Alt hot-key table of the screen buttons: position = scan code, letters at the
// places of the US layout.
int hot_key_char(int scan) {
    // Index scan - 1 holds the key's character. The letter rows start at 15, 29 and 43, so Q has
    // scan code 16, A 30 and Z 44. The bottom row ends at index 49, the last place of the table.
    std::string table(50, '.');
    const std::string digits = "1234567890";
    std::copy(digits.begin(), digits.end(), table.begin());
    // The sharp s as its OEM byte. It follows the ten digits, so scan code 130 reaches it: 130 -
    // 119 = 11, index 10.
    table[10] = static_cast<char>(225);
    const std::string r1 = "QWERTYUIOP", r2 = "ASDFGHJKL", r3 = "ZXCVBNM";
    std::copy(r1.begin(), r1.end(), table.begin() + 15);
    std::copy(r2.begin(), r2.end(), table.begin() + 29);
    std::copy(r3.begin(), r3.end(), table.begin() + 43);
    // Scan codes from 120 on are the Alt digits and fold onto the table's start: 120 becomes 1 and
    // gives '1', 129 becomes 10 and gives '0'. The result must lie in 1-50, as the table is read
    // without a range check.
    const int index = scan >= 120 ? scan - 119 : scan;
    // The cast keeps 225 positive where char is signed; otherwise the comparison with 225 would
    // fail.
    return static_cast<unsigned char>(table[static_cast<std::size_t>(index - 1)]);
}

// Gives a test a Windows folder with its own orvalis.ini and a loadable resource library, and runs
// the body with the window procedures installed. Hooks, withheld resources and the Windows folder
// are global to the process, so TearDown sets them back for the next test.
class WindowModule : public MaskFolder {
protected:
    // The base set-up comes first, since the paths below are built on root_. Loading is switched
    // on and the hooks are emptied here too, so a test does not depend on what an earlier one
    // left.
    void SetUp() override {
        MaskFolder::SetUp();
        fs::create_directories(root_ / "WINDOWS");
        win::set_windows_folder((root_ / "WINDOWS").string());
        write(root_ / "WINDOWS" / "orvalis.ini", "[pfade]\nhelpRoot=C:\\ORVALIS\\HILFE\n");
        res::set_library_loadable(true);
        set_window_command_hooks({});
    }
    // The About template is given back here because the test that withholds it does not do so
    // itself, and it would stay missing for later tests.
    void TearDown() override {
        set_window_command_hooks({});
        res::withhold_resource(res::DLG_ABOUT, false);
        win::set_windows_folder("");
        MaskFolder::TearDown();
    }

    // Runs body on the program thread with the window module set up as the window
    // set-up does it: menu 102 from the resource library, then the procedures.
    static int run(const std::function<void()>& body, const std::string& script = {}) {
        static char name[] = "winmodtest";
        char* argv[] = {name, nullptr};
        ui::RunOptions o;
        o.program_name = "winmodtest";
        o.script_path = script;
        return ui::run(1, argv, [&](int, char**) {
            // Ties the library to the scope of this function, so it is freed after the body
            // whether the body returns or is left by an exception.
            struct Loaded {
                res::Library lib = res::load_library("orv_res.dll");
                ~Loaded() { res::free_library(lib); }
            } loaded;
            const res::Library lib = loaded.lib;
            EXPECT_NE(lib, 0);
            ui::Hmenu menu = res::load_menu(lib, res::MENU_MAIN);
            EXPECT_NE(menu, 0);
            ui::set_menu(ui::frame_window(), menu);
            // The explicit lengths 6 and 17 take the closing NUL into the strings, as a text with
            // its end mark comes in; a plain literal would stop before it. The menu must be loaded
            // by now: with menu 0 the procedures are not installed.
            SubclassWindows(ui::frame_window(), ui::child_window(), lib, menu, 640, 475, 1, std::string("S.120\0", 6),
                            std::string("C:\\ORVALIS\\W1\\D1\0", 17));
            body();
            return 0;
        }, o);
    }
};

// One line of the key table: the text shown on failure, the input for one wait and the event that
// wait must give.
struct Row {
    const char* what;
    std::function<void()> act;
    Event expected;
};

// The rows share one run and go from top to bottom, so state carries over. The row after keypad 8
// without NumLock checks that its character is not swallowed, and the F12 row that clears
// project_changed leaves it cleared for those below. A new row has to respect that order.
TEST_F(WindowModule, KeysOfTheGermanKeyboardBecomeTheirEvents) {
    // Captured by reference, both by the hook and by the F12 row that clears it, so the hook
    // answers with the value at the time of the key stroke.
    bool project_changed = true;
    set_window_command_hooks({[&] { return project_changed; }, {}});
    const std::vector<Row> rows = {
        {"a", [] { stroke("a"); }, ev(WM_CHAR, 30, 'a', EV_CHAR)},
        {"a held down: the repeats give nothing", [] { press("a", 0, true); press("a", 0, true); }, none()},
        {"A with Shift", [] { stroke("A", qt::SHIFT); }, ev(WM_CHAR, 30, 'A', EV_CHAR)},
        {"a umlaut", [] { stroke("ä"); }, ev(WM_CHAR, 40, 0xE4, EV_CHAR)},
        {"AltGr+Q gives @", [] { stroke("@"); }, ev(WM_CHAR, 16, '@', EV_CHAR)},
        {"Enter", [] { stroke("Enter"); }, ev(WM_CHAR, 28, 13, EV_CHAR)},
        {"Esc", [] { stroke("Esc"); }, ev(WM_CHAR, 1, 27, EV_CHAR)},
        {"Backspace", [] { stroke("Backspace"); }, ev(WM_CHAR, 14, 8, EV_CHAR)},
        {"Tab", [] { stroke("Tab"); }, ev(WM_CHAR, 9, 0, EV_KEY)},
        {"Shift+Tab", [] { stroke("Tab", qt::SHIFT); }, ev(WM_CHAR, 9, 0, EV_KEY)},
        {"grey Up", [] { stroke("Up"); }, ev(WM_KEYDOWN, 72, VK_UP, EV_KEY)},
        {"grey Up held down repeats", [] { press("Up", 0, true); }, ev(WM_KEYDOWN, 72, VK_UP, EV_KEY)},
        {"F1", [] { stroke("F1"); }, ev(WM_KEYDOWN, 59, VK_F1, EV_KEY)},
        // The keypad with NumLock: digits on the cursor keys' scan codes are cursor
        // keys; their character message is swallowed.
        {"keypad 8 with NumLock is cursor up", [] { stroke("Kp8"); }, ev(WM_KEYDOWN, 72, VK_NUMPAD0 + 8, EV_KEY)},
        {"keypad 1 with NumLock is End", [] { stroke("Kp1"); }, ev(WM_KEYDOWN, 79, VK_NUMPAD0 + 1, EV_KEY)},
        {"keypad 8 without NumLock", [] { stroke("KpUp"); }, ev(WM_KEYDOWN, 72, VK_UP, EV_KEY)},
        {"a after a keypad cursor key without character", [] { stroke("a"); }, ev(WM_CHAR, 30, 'a', EV_CHAR)},
        {"keypad 5 keeps its character", [] { stroke("Kp5"); }, ev(WM_CHAR, 76, '5', EV_CHAR)},
        {"keypad +", [] { stroke("Kp+"); }, ev(WM_CHAR, 78, '+', EV_CHAR)},
        {"keypad -", [] { stroke("Kp-"); }, ev(WM_CHAR, 74, '-', EV_CHAR)},
        {"keypad *", [] { stroke("Kp*"); }, ev(WM_CHAR, 55, '*', EV_CHAR)},
        {"+ of the main keys", [] { stroke("+"); }, ev(WM_CHAR, 27, '+', EV_CHAR)},
        {"keypad /", [] { stroke("Kp/"); }, ev(WM_CHAR, 8, '/', EV_CHAR)},
        {"keypad Enter", [] { stroke("KpEnter"); }, ev(WM_CHAR, 28, 13, EV_CHAR)},
        // Alt keys: the top-row digits and the keypad digits give 120-129.
        {"Alt+1", [] { alt_stroke("1"); }, ev(WM_SYSCHAR, 120, '1', EV_ALT)},
        {"Alt+0", [] { alt_stroke("0"); }, ev(WM_SYSCHAR, 129, '0', EV_ALT)},
        {"Alt+keypad 1", [] { alt_stroke("Kp1"); }, ev(WM_SYSKEYDOWN, 120, '1', EV_ALT)},
        {"Alt+keypad 0", [] { alt_stroke("Kp0"); }, ev(WM_SYSKEYDOWN, 129, '0', EV_ALT)},
        {"Alt+keypad 9", [] { alt_stroke("Kp9"); }, ev(WM_SYSKEYDOWN, 128, '9', EV_ALT)},
        {"Alt+Y", [] { alt_stroke("y"); }, ev(WM_SYSCHAR, 21, 'y', EV_ALT)},
        {"Alt+Z", [] { alt_stroke("z"); }, ev(WM_SYSCHAR, 44, 'z', EV_ALT)},
        {"Alt+M", [] { alt_stroke("m"); }, ev(WM_SYSCHAR, 50, 'm', EV_ALT)},
        {"Alt+sharp s", [] { alt_stroke("ß"); }, ev(WM_SYSCHAR, 130, 0xDF, EV_ALT)},
        // Function keys that are menu commands.
        // The save request sets the kind alone: scan and char stay as the key-down left them.
        {"F11 saves", [] { stroke("F11"); }, ev(CMD_SAVE, 87, VK_F11, EV_SAVE)},
        {"F11 with the save command grey", [] { Mensav(0); stroke("F11"); Mensav(1); }, none()},
        {"F12 opens the project dialog even when grey",
         [] { Menitm(0, CMD_PROJECT); stroke("F12"); Menitm(1, CMD_PROJECT); }, ev(CMD_PROJECT, 27, 0, EV_PROJECT)},
        {"F12 without a project change", [&] { project_changed = false; stroke("F12"); }, none()},
        {"Ctrl+I is a help command, not Tab", [] { stroke("i", qt::CTRL); }, none()},
        {"Ctrl+L without load transfer", [] { stroke("l", qt::CTRL); }, none()},
        {"Alt+F4 ends as Esc", [] { alt_stroke("F4"); }, ev(static_cast<int>(SC_CLOSE), 27, 0, EV_CHAR)},
        {"the close box ends as Esc", [] { qt::qt_close_frame(); }, ev(static_cast<int>(SC_CLOSE), 27, 0, EV_CHAR)},
        {"the menu's end", [] { send_command(CMD_END); }, ev(static_cast<int>(SC_CLOSE), 27, 0, EV_CHAR)},
        {"the menu's help is F1", [] { send_command(CMD_HELP); }, ev(CMD_HELP, 59, VK_F1, EV_KEY)},
        {"the last key of a wait wins", [] { stroke("a"); stroke("Up"); }, ev(WM_KEYDOWN, 72, VK_UP, EV_KEY)},
        {"a mouse move after a key keeps the key", [] { stroke("b"); qt::qt_mouse(0, 100, 50); },
         ev(EV_MOUSE, 48, 'b', EV_CHAR)},
        {"a mouse move alone", [] { qt::qt_mouse(0, 101, 51); }, ev(EV_MOUSE, 0, 0, EV_MOUSE)},
    };
    int rc = run([&] {
        for (const Row& r : rows) EXPECT_EQ(wait_around(r.act), r.expected) << r.what;
    });
    EXPECT_EQ(rc, 0);
}

// Takes the scan code a real Alt stroke produces and looks it up in the hot-key table. Alt+z, for
// example, gives scan 44, index 43 and so 'Z', which must equal the upper case of the key pressed.
TEST_F(WindowModule, AltKeysReachTheirHotKeyPositions) {
    int rc = run([] {
        for (const char* key : {"y", "z", "1", "0", "q", "m", "Kp1", "Kp0", "ß"}) {
            Event e = wait_around([&] { alt_stroke(key); });
            ASSERT_EQ(e.kind, EV_ALT) << key;
            // Decoding comes first because the sharp s is two bytes in UTF-8 but one character. It
            // is tested before the single-character case, where its code 0xDF would not give the
            // table's 225. A name such as "Kp1" has three characters, and its third is the digit.
            const std::u32string u = win::utf8_to_utf32(key);
            int expected = 0;
            if (u[0] == U'ß') expected = 225;
            else if (u.size() == 1) expected = std::toupper(static_cast<int>(u[0]));
            else expected = key[2];  // the keypad digit
            EXPECT_EQ(hot_key_char(e.scan), expected) << key << " scan " << e.scan;
        }
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, TheCharacterOfAKeypadCursorKeyIsSwallowedWhateverTheTiming) {
    const std::uint32_t kp8 = key_lparam(72, 0);
    int rc = run([&] {
        // The key-down and its character reach the window in two different waits.
        EXPECT_EQ(wait_around([&] { send_child(WM_KEYDOWN, VK_NUMPAD0 + 8, kp8); }),
                  ev(WM_KEYDOWN, 72, VK_NUMPAD0 + 8, EV_KEY));
        // pump_begin has cleared the event words in between, yet the character is still swallowed,
        // so the note to swallow it has to outlive a wait. The same character sent once more comes
        // through.
        EXPECT_EQ(wait_around([&] { send_child(WM_CHAR, '8', kp8); }), none());
        // Only the one character after it.
        EXPECT_EQ(wait_around([&] { send_child(WM_CHAR, '8', kp8); }), ev(WM_CHAR, 72, '8', EV_CHAR));
        // A cursor key that gives no character leaves the next key's character alone.
        EXPECT_EQ(wait_around([&] {
                      // The same scan code 72 as before, but with a virtual key that brings no
                      // character. A note to swallow left behind here would cost the user the 'a'
                      // that follows.
                      send_child(WM_KEYDOWN, VK_UP, kp8);
                      send_child(WM_KEYDOWN, 'A', key_lparam(30, 0));
                      send_child(WM_CHAR, 'a', key_lparam(30, 0));
                  }),
                  ev(WM_CHAR, 30, 'a', EV_CHAR));
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, AnEventIsHandedOverOnlyInTheWaitItCameIn) {
    int rc = run([] {
        // Stored before the wait began: cleared by it.
        Text t = text_of("");
        send_child(WM_CHAR, 'a', key_lparam(30, 0));
        pump_begin(t);
        // With nothing pending pump_take returns 0 and leaves its arguments alone, which the
        // distinct values 5, 6 and 7 show.
        std::int32_t scan = 5, chr = 6, kind = 7;
        EXPECT_EQ(pump_take(scan, chr, kind, t, 0), 0);
        EXPECT_EQ(scan, 5);
        EXPECT_EQ(chr, 6);
        EXPECT_EQ(kind, 7);
        // A timer tick gives its kind alone.
        Event e = wait_around([] { send_child(WM_TIMER, TIMER_CLOCK, 0); });
        EXPECT_EQ(e.result, 1);
        EXPECT_EQ(e.kind, EV_TIMER);
        // Still the start value from wait_around: a tick writes neither scan nor chr.
        EXPECT_EQ(e.scan, -7);
        EXPECT_EQ(e.chr, -7);
        // A character with the Alt flag that stores nothing leaves kind -1 for a mouse
        // message to keep.
        EXPECT_EQ(wait_around([] {
                      send_child(WM_CHAR, 1, key_lparam(30, KF_ALTDOWN));
                      send_child(WM_MOUSEMOVE, 0, mouse_lparam(3, 4));
                  }).kind,
                  EV_ALTGR);
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, MouseQueriesAnswerTheLastMouseMessageOrTheMouseNow) {
    // A mouse message with its flags and the button number GetMouseEvent must report for it. A
    // move with the left button held gives 1, but with Shift added to the flags it gives -1. The
    // left button reports on its press, the right one on its release.
    struct MouseRow {
        std::uint32_t msg;
        std::uint32_t flags;
        int button;
    };
    const std::vector<MouseRow> rows = {
        {WM_MOUSEMOVE, 0, -1},
        {WM_MOUSEMOVE, MK_LBUTTON, 1},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, -1},
        {WM_LBUTTONDOWN, MK_LBUTTON, 1},
        {WM_LBUTTONUP, 0, 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, 0},
        {WM_RBUTTONUP, 0, 2},
    };
    int rc = run([&] {
        for (const MouseRow& r : rows) {
            Event e = wait_around([&] { send_child(r.msg, static_cast<int>(r.flags), mouse_lparam(300, 200)); });
            EXPECT_EQ(e, ev(EV_MOUSE, 0, 0, EV_MOUSE)) << r.msg;
            // 9 is a button number no row expects, so an answer that was not written shows up as a
            // failure.
            std::int32_t x = 0, y = 0, b = 9;
            GetMouseEvent(x, y, b);
            EXPECT_EQ(x, 300) << r.msg;
            EXPECT_EQ(y, 200) << r.msg;
            EXPECT_EQ(b, r.button) << r.msg << " flags " << r.flags;
        }
        // With no message pending: where the pointer is and what is held now.
        std::int32_t x = 0, y = 0, b = 9;
        // The left press is a message of its own, so the first query below answers from it. The
        // second finds nothing pending and answers from the pointer's place and the button still
        // held.
        qt::qt_mouse(1, 33, 44);
        GetMouseEvent(x, y, b);
        EXPECT_EQ(b, 1);
        GetMouseEvent(x, y, b);
        EXPECT_EQ(x, 33);
        EXPECT_EQ(y, 44);
        EXPECT_EQ(b, 1);
        // Releases the left button before the right one goes down, so the answers that follow
        // concern the right button alone.
        qt::qt_mouse(2, 33, 44);
        qt::qt_mouse(1, 5, 6, true);
        GetMouseEvent(x, y, b);
        EXPECT_EQ(b, 0);  // the right press itself
        GetMouseEvent(x, y, b);
        EXPECT_EQ(b, 2);  // held and pressed since the last look
        GetMouseEvent(x, y, b);
        EXPECT_EQ(b, 0);  // held, but not newly
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
        // Releases the right button, so that no held button is left behind for later queries.
        qt::qt_mouse(2, 5, 6, true);
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, PasteGivesTheFirst80CharactersAndCopyTheFirst79) {
    std::string hundred;
    // Character i is the digit i % 10, so a cut at the wrong length shows in the comparison.
    for (int i = 0; i < 100; ++i) hundred.push_back(static_cast<char>('0' + i % 10));
    int rc = run([&] {
        ASSERT_TRUE(ui::clipboard_set_text(hundred));
        Event e = wait_around([] { stroke("v", qt::CTRL); }, "alt");
        EXPECT_EQ(e, ev(CMD_PASTE, 13, 0, EV_PASTE));
        // The text fills the field to its 80th character, and the NUL takes the 81st. The old
        // content "alt" is gone.
        EXPECT_EQ(std::string(e.text.data(), 80), hundred.substr(0, 80));
        EXPECT_EQ(e.text[80], '\0');

        ASSERT_TRUE(ui::clipboard_set_text("12,5"));
        // The old text is longer than the pasted one, so the check below also shows that the end
        // mark moved forward to index 4.
        e = wait_around([] { send_command(CMD_PASTE); }, "alter Wert");
        EXPECT_EQ(e, ev(CMD_PASTE, 13, 0, EV_PASTE));
        EXPECT_EQ(until_nul(e.text), "12,5");

        // 80 characters fill the field. The copy stops after 79, so the clipboard text ends in '8'
        // and the closing '9' is missing.
        const std::string field = hundred.substr(20, 80);
        EXPECT_EQ(wait_around([] { stroke("c", qt::CTRL); }, field), none());
        EXPECT_EQ(ui::clipboard_text().value_or(""), field.substr(0, 79));
        // The field text ends at its end mark.
        EXPECT_EQ(wait_around([] { send_command(CMD_COPY); }, "1,25"), none());
        EXPECT_EQ(ui::clipboard_text().value_or(""), "1,25");
    });
    EXPECT_EQ(rc, 0);
}

// The OEM text goes to the clipboard and comes back through the Windows set; the two box-drawing
// characters turn into question marks on the way out and stay so. The literals are split after
// \xE1 because a hex escape takes in following hex digits, and the next letter, e, is one.
TEST_F(WindowModule, UmlautsSurviveCopyAndPaste) {
    // OEM: "Maße äöüÄÖÜ" and two box-drawing characters the Windows set lacks.
    const std::string oem = "Ma\xE1"
                            "e \x84\x94\x81\x8E\x99\x9A \xC4\xB3";
    int rc = run([&] {
        wait_around([] { send_command(CMD_COPY); }, oem);
        EXPECT_EQ(ui::clipboard_text().value_or(""), "Maße äöüÄÖÜ ??");
        Event e = wait_around([] { send_command(CMD_PASTE); }, "");
        // The text is worth comparing only after a paste; without one it would still be the empty
        // field.
        ASSERT_EQ(e.kind, EV_PASTE);
        // The key loop takes the pasted text from the Windows set to OEM.
        EXPECT_EQ(win::windows_to_oem(until_nul(e.text)), "Ma\xE1"
                                                          "e \x84\x94\x81\x8E\x99\x9A ??");
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, LoadTransferAndProjectCommandsCallTheirDialogs) {
    int answer = 0;
    int calls = 0;
    // The second hook stands in for the load transfer dialog: it counts its calls and returns what
    // the test last put into answer, which decides the kind of event.
    set_window_command_hooks({[] { return false; }, [&] {
                                  ++calls;
                                  return answer;
                              }});
    int rc = run([&] {
        // Grey until a field offers a load transfer (as its entry does).
        EXPECT_EQ(wait_around([] { stroke("l", qt::CTRL); }), none());
        // The hook was not asked at all, so the grey command is stopped before the dialog and not
        // by its answer.
        EXPECT_EQ(calls, 0);
        Menitm(1, CMD_LOAD_TRANSFER);
        EXPECT_EQ(wait_around([] { stroke("l", qt::CTRL); }), none());
        // The dialog was called, but its answer 0 gives no event.
        EXPECT_EQ(calls, 1);
        answer = EV_TRANSFER_NEGATIVE;
        EXPECT_EQ(wait_around([] { stroke("l", qt::CTRL); }), ev(CMD_LOAD_TRANSFER, 13, 0, EV_TRANSFER_NEGATIVE));
        answer = EV_TRANSFER_POSITIVE;
        EXPECT_EQ(wait_around([] { send_command(CMD_LOAD_TRANSFER); }),
                  ev(CMD_LOAD_TRANSFER_2, 13, 0, EV_TRANSFER_POSITIVE));
        // Ctrl+L does not open a grey command.
        Menitm(0, CMD_LOAD_TRANSFER);
        EXPECT_EQ(wait_around([] { stroke("l", qt::CTRL); }), none());
        // Three calls came from the three waits with the command enabled: the answer 0, the
        // negative one and the positive one. The last Ctrl+L, on the grey command, added none.
        EXPECT_EQ(calls, 3);
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, MenuStatesAreGreyedSavedAndRestored) {
    int rc = run([] {
        const ui::Hmenu menu = ui::get_menu(ui::frame_window());
        Mensav(0);
        EXPECT_EQ(ui::menu_item_state(menu, CMD_SAVE), static_cast<int>(MF_GRAYED | MF_DISABLED));
        // The item is already grey from Mensav(0), so this checks that 2 does not free it;
        // Mensav(1) does.
        Mensav(2);
        EXPECT_EQ(ui::menu_item_state(menu, CMD_SAVE), static_cast<int>(MF_GRAYED | MF_DISABLED));
        Mensav(1);
        EXPECT_EQ(ui::menu_item_state(menu, CMD_SAVE), 0);
        Menitm(0, CMD_PASTE);
        Menitm(0, CMD_LOAD_TRANSFER);
        MenuStates saved;
        SaveMenuStates(menu, saved);
        // Grey items carry both flags. The two g entries below are the paste and load transfer
        // commands switched off above, and -1 stands for a command the menu does not have.
        const int g = static_cast<int>(MF_GRAYED | MF_DISABLED);
        MenuStates expected;
        expected.v = {0, 0, 0, g, g, 0, -1};  // 121 is not in the menu
        EXPECT_EQ(saved, expected);

        // A restore of the window brings a fresh menu with the same commands grey.
        ui::send_message(ui::frame_window(), WM_SYSCOMMAND, SC_RESTORE, 0);
        // The menu is asked for again because the restore puts a new one in place; from here on
        // the test works with the new handle.
        const ui::Hmenu fresh = ui::get_menu(ui::frame_window());
        EXPECT_NE(fresh, 0);
        EXPECT_EQ(window_module_state().menu, fresh);
        MenuStates after;
        SaveMenuStates(fresh, after);
        EXPECT_EQ(after, expected);
        // Paste is enabled first, so that the grey state found afterwards can only come from
        // RestoreMenuStates.
        Menitm(1, CMD_PASTE);
        RestoreMenuStates(fresh, saved);
        EXPECT_EQ(ui::menu_item_state(fresh, CMD_PASTE), g);
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, TheMenuHasEveryCommandWithoutMnemonics) {
    // A full path in capitals is accepted here and the bare lower-case name elsewhere, so the
    // library is recognised by its file name without regard to case.
    res::Library lib = res::load_library("C:\\ORVALIS\\PRG\\ORV_RES.DLL");
    ASSERT_NE(lib, 0);
    EXPECT_EQ(res::load_string(lib, res::STR_MAIN_TITLE).value_or(""), "ORVALIS QX");
    std::optional<std::vector<ui::MenuItem>> bar = res::menu_data(lib, res::MENU_MAIN);
    ASSERT_TRUE(bar.has_value());
    std::vector<int> ids;
    // A std::function, because the lambda has to call itself for nested popups.
    std::function<void(const std::vector<ui::MenuItem>&)> walk = [&](const std::vector<ui::MenuItem>& items) {
        for (const ui::MenuItem& it : items) {
            // An ampersand in a Windows menu label marks the letter that works together with Alt,
            // and the Alt letters are the screen's own hot keys.
            EXPECT_EQ(it.label.find('&'), std::string::npos) << it.label;
            // A popup adds the commands inside it and not an id of its own; separators are left
            // out.
            if (!it.popup.empty()) walk(it.popup);
            else if (!it.separator) ids.push_back(it.id);
        }
    };
    walk(*bar);
    // Sorting makes the comparison independent of the menu's layout. The ids stay in a vector, so
    // a command listed twice would still show.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{108, 109, 110, 111, 112, 113, 115, 118, 119, 120, 124, 126, 127}));
    EXPECT_TRUE(res::dialog_template(lib, res::DLG_ABOUT).has_value());
    // 113 is a command of the menu above but has no dialog template; the lookup must come back
    // empty for it.
    EXPECT_FALSE(res::dialog_template(lib, 113).has_value());
    res::register_dialog_template(9901, ui::DialogTemplate{"Projekt", 200, 100, {}});
    EXPECT_EQ(res::dialog_template(lib, 9901).value_or(ui::DialogTemplate{}).title, "Projekt");
    res::withhold_resource(res::MENU_MAIN, true);
    EXPECT_EQ(res::load_menu(lib, res::MENU_MAIN), 0);
    // Withholding is global to the process, so the menu is given back at once for the tests that
    // need it.
    res::withhold_resource(res::MENU_MAIN, false);
    res::free_library(lib);
    // Another name, or loading switched off, fails.
    EXPECT_EQ(res::load_library("other.dll"), 0);
    res::set_library_loadable(false);
    EXPECT_EQ(res::load_library("orv_res.dll"), 0);
    res::set_library_loadable(true);
}

TEST_F(WindowModule, AboutWithoutItsTemplateIsReportedAndGivesNoEvent) {
    int rc = run([] {
        // Offscreen nobody can answer: the dialog takes its default button.
        EXPECT_EQ(wait_around([] { send_command(CMD_ABOUT); }), none());
        res::withhold_resource(res::DLG_ABOUT, true);
        EXPECT_EQ(wait_around([] { send_command(CMD_ABOUT); }), none());
    });
    EXPECT_EQ(rc, 0);
    // One message for two About commands: the first showed its dialog, the second found no
    // template. The assertion also guards the access to messages_[0] below.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("103"), std::string::npos);
}

// The viewer makes the file in a process of its own, so the test looks for it up to 200 times at
// 50 ms intervals, about 10 seconds, and returns as soon as it is there.
bool appears(const fs::path& p) {
    for (int i = 0; i < 200; ++i) {
        if (fs::exists(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A copy of touch as a viewer program: it makes the file it is given, which shows the
// argument arrived whole, blank and all.
void place_viewer(const fs::path& file) {
    // copy_file does not create missing folders, so the target's folder has to exist first.
    fs::create_directories(file.parent_path());
    fs::copy_file("/usr/bin/touch", file, fs::copy_options::overwrite_existing);
}

TEST_F(WindowModule, HelpFilesOpenInTheConfiguredViewerWithoutAShell) {
    kernutil::set_program_folder((root_ / "BIN").string());
    place_viewer(root_ / "BIN" / "hview");
    // The help folder has a blank in its name to test that the path stays one argument. The
    // configured HVIEW.EXE has to find the program hview in BIN, so neither the case nor the
    // extension may matter.
    write(root_ / "WINDOWS" / "orvalis.ini", "[pfade]\nhelpRoot=C:\\ORVALIS\\HILFE TEXTE\nhelpViewer=HVIEW.EXE\n");
    const fs::path help = root_ / "ORVALIS" / "HILFE TEXTE";
    // The section name is the module name that run hands to SubclassWindows; the program help
    // looks up its file name under it.
    write(help / "helporvl.ini", "[S.120]\nname=sokl1.hlp\n");
    int rc = run([] {
        // Three ways to a help file: a fixed file from its menu command, the file named in
        // helporvl.ini for this module, and the one behind Ctrl+I. None of them hands an event to
        // the key loop.
        EXPECT_EQ(wait_around([] { send_command(CMD_HELP_FILE_0012); }), none());
        EXPECT_EQ(wait_around([] { send_command(CMD_HELP_PROGRAM); }), none());
        EXPECT_EQ(wait_around([] { stroke("i", qt::CTRL); }), none());
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(appears(help / "orvl0012.hlp"));
    EXPECT_TRUE(appears(help / "sokl1.hlp"));
    EXPECT_TRUE(appears(help / "orvl0104.hlp"));
    // A path split at its blank would have made touch create a file named HILFE here.
    EXPECT_FALSE(fs::exists(root_ / "ORVALIS" / "HILFE"));
    // The program folder is global and TearDown does not reset it, so the test does.
    kernutil::set_program_folder("");
}

// The viewer is looked up beside the programs, then as the full name it is configured
// with; a bare name is never looked for on the search path.
TEST_F(WindowModule, HelpViewerIsFoundBesideTheProgramsOrByItsFullName) {
    kernutil::set_program_folder((root_ / "BIN").string());
    // The viewer lies outside BIN, the program folder, so it can be reached by its full name
    // alone.
    place_viewer(root_ / "TOOLS" / "hview");
    const fs::path help = root_ / "ORVALIS" / "HILFE";
    fs::create_directories(help);
    // touch is an ordinary program in /usr/bin. If a bare name were looked for on the search path,
    // it would start and make the file, so the second pair expects no file.
    for (const auto& [viewer, started] : {std::pair<std::string, bool>{"C:\\TOOLS\\hview", true}, {"touch", false}}) {
        SCOPED_TRACE(viewer);
        // Removes the file of the previous pass, which would otherwise look like a viewer started
        // in this one. Nothing happens if it does not exist.
        fs::remove(help / "orvl0012.hlp");
        write(root_ / "WINDOWS" / "orvalis.ini", "[pfade]\nhelpRoot=C:\\ORVALIS\\HILFE\nhelpViewer=" + viewer + "\n");
        EXPECT_EQ(run([] { EXPECT_EQ(wait_around([] { send_command(CMD_HELP_FILE_0012); }), none()); }), 0);
        if (started) {
            EXPECT_TRUE(appears(help / "orvl0012.hlp"));
        } else {
            // A missing file cannot be waited for, so a viewer started against expectation gets
            // half a second to make it before the test looks.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            EXPECT_FALSE(fs::exists(help / "orvl0012.hlp"));
        }
    }
    kernutil::set_program_folder("");
}

TEST_F(WindowModule, ASecondSetUpStillHandsOnToTheRunTime) {
    int rc = run([] {
        // As a second window set-up would: the run time gets Alt+F4 all the same.
        const WindowModuleState s = window_module_state();
        SubclassWindows(s.frame, s.child, s.library, s.menu, 640, 475, 1, "S.120", "C:\\ORVALIS\\W1\\D1");
        // The procedure is in place already when the second set-up runs. Had that stored
        // ChildWndProc as the one to hand on to, the messages below would call it again and again
        // without reaching the run time.
        EXPECT_EQ(ui::window_proc(ui::child_window()), &ChildWndProc);
        EXPECT_EQ(wait_around([] { alt_stroke("F4"); }), ev(static_cast<int>(SC_CLOSE), 27, 0, EV_CHAR));
        EXPECT_EQ(ui::send_message(ui::child_window(), WM_USER, 0, 0), 0);
        EXPECT_EQ(window_module_state().module, "S.120");
        EXPECT_EQ(window_module_state().planpath, "C:\\ORVALIS\\W1\\D1");
        EXPECT_EQ(project_change_lock(), 1);
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, WithoutAMenuNothingIsInstalled) {
    static char name[] = "winmodtest";
    char* argv[] = {name, nullptr};
    int rc = ui::run(1, argv, [](int, char**) {
        // Called directly and not through run, which would supply a library and a menu; both are 0
        // here, and the two windows must keep their default procedures.
        SubclassWindows(ui::frame_window(), ui::child_window(), 0, 0, 640, 475, 1, "S.120", "");
        EXPECT_EQ(ui::window_proc(ui::child_window()), &ui::child_default_proc);
        EXPECT_EQ(ui::window_proc(ui::frame_window()), &ui::frame_default_proc);
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(WindowModule, AScriptHandsOverOneEventPerWait) {
    const fs::path script = root_ / "script.txt";
    // Six lines, seven waits: the grey F11 still ends a wait, without an event, the click gives
    // three mouse events, and the menu line gives no wait at all.
    write(script, "type a\nkey Kp8\nkey F11\nclick 1 1\nmenu 118\nkey Alt+Z\n");
    std::vector<Event> got;
    int rc = run([&] {
        // Grey save: F11 gives nothing; the menu line is not sent at all.
        Mensav(0);
        // The loop has no exit of its own. Once the script is used up, PumpMessages does not
        // return, and ui::run ends with code 3; got lives outside the body so that the events
        // outlast it.
        for (;;) {
            Text t = text_of("");
            std::int32_t scan = 0, chr = 0, kind = 0;
            Event e;
            e.result = PumpMessages(scan, chr, kind, t);
            // Rebuilt through ev to take in the ready word, which PumpMessages does not hand over.
            // Without a result the event keeps its zeros and equals none().
            if (e.result) e = ev(ui::pending_event().ready.load(), scan, chr, kind);
            got.push_back(e);
        }
    }, script.string());
    EXPECT_EQ(rc, 3);  // the script used up
    const std::vector<Event> expected = {
        ev(WM_CHAR, 30, 'a', EV_CHAR),
        ev(WM_KEYDOWN, 72, VK_NUMPAD0 + 8, EV_KEY),
        none(),
        ev(EV_MOUSE, 0, 0, EV_MOUSE),
        ev(EV_MOUSE, 0, 0, EV_MOUSE),
        ev(EV_MOUSE, 0, 0, EV_MOUSE),
        ev(WM_SYSCHAR, 44, 'z', EV_ALT),
    };
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace orv::mask::testing
