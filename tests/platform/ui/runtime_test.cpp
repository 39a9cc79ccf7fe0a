// The run time's two threads: the window system's key and mouse events as Windows
// messages, subclassed window procedures, timers, the close box, menus, the clipboard
// and the end of a run.
#include "platform/ui/runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/events.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"
#include "platform/win/messages.h"
#include "ui_test_util.h"

namespace {

using namespace orv::win;
using orv::ui::Message;
namespace t = orv::ui::testing;

// A release carries both bits, because the key was down before it came up. A first press carries
// neither, and an auto-repeated press carries KF_REPEAT alone.
constexpr std::uint32_t UP = KF_REPEAT | KF_UP;

// Puts the lParam together the way Windows lays it out. For 'A' on scan code 30 without flags that
// is 1 | 30 << 16 = 0x1E0001, so a wrong repeat count, scan code or flag fails the comparison just
// as a wrong message does.
Message M(std::uint32_t msg, int w, int scan, std::uint32_t flags = 0) {
    return Message{msg, static_cast<orv::ui::WParam>(w), static_cast<orv::ui::LParam>(1u | (unsigned(scan) << 16) | flags)};
}

// One press or one release, not a whole stroke. The modifiers come as a state beside the key, so
// "A" with SHIFT expects the messages of the letter alone and none for the Shift key.
struct QtKeyCase {
    const char* name;
    unsigned mods;
    bool press;
    bool repeat;
    std::vector<Message> expected;
};

TEST(QtInput, KeyEventsBecomeTheMessagesOfTheGermanKeyboard) {
    const std::vector<QtKeyCase> cases = {
        {"a", 0, true, false, {M(WM_KEYDOWN, 'A', 30), M(WM_CHAR, 'a', 30)}},
        {"a", 0, true, true, {M(WM_KEYDOWN, 'A', 30, KF_REPEAT), M(WM_CHAR, 'a', 30, KF_REPEAT)}},
        {"a", 0, false, false, {M(WM_KEYUP, 'A', 30, UP)}},
        {"A", t::SHIFT, true, false, {M(WM_KEYDOWN, 'A', 30), M(WM_CHAR, 'A', 30)}},
        // Tab reaches the window procedure, not the focus chain.
        {"Tab", 0, true, false, {M(WM_KEYDOWN, 9, 15), M(WM_CHAR, 9, 15)}},
        {"Tab", t::SHIFT, true, false, {M(WM_KEYDOWN, 9, 15), M(WM_CHAR, 9, 15)}},
        {"F11", 0, true, false, {M(WM_KEYDOWN, 122, 87)}},
        {"F12", 0, true, false, {M(WM_KEYDOWN, 123, 88)}},
        {"Up", 0, true, false, {M(WM_KEYDOWN, 38, 72, KF_EXTENDED)}},
        // The keypad: with NumLock the digit on the cursor key's scan code, without it
        // the cursor key, not extended.
        {"Kp8", 0, true, false, {M(WM_KEYDOWN, 104, 72), M(WM_CHAR, '8', 72)}},
        {"KpUp", 0, true, false, {M(WM_KEYDOWN, 38, 72)}},
        {"Kp5", 0, true, false, {M(WM_KEYDOWN, 101, 76), M(WM_CHAR, '5', 76)}},
        {"Kp+", 0, true, false, {M(WM_KEYDOWN, 107, 78), M(WM_CHAR, '+', 78)}},
        {"Kp/", 0, true, false, {M(WM_KEYDOWN, 111, 53, KF_EXTENDED), M(WM_CHAR, '/', 53, KF_EXTENDED)}},
        {"KpEnter", 0, true, false, {M(WM_KEYDOWN, 13, 28, KF_EXTENDED), M(WM_CHAR, 13, 28, KF_EXTENDED)}},
        {"Alt", t::ALT, true, false, {M(WM_SYSKEYDOWN, 18, 56, KF_ALTDOWN)}},
        {"1", t::ALT, true, false, {M(WM_SYSKEYDOWN, '1', 2, KF_ALTDOWN), M(WM_SYSCHAR, '1', 2, KF_ALTDOWN)}},
        {"Kp1", t::ALT, true, false, {M(WM_SYSKEYDOWN, 97, 79, KF_ALTDOWN)}},
        {"y", t::ALT, true, false, {M(WM_SYSKEYDOWN, 'Y', 44, KF_ALTDOWN), M(WM_SYSCHAR, 'y', 44, KF_ALTDOWN)}},
        {"z", t::ALT, true, false, {M(WM_SYSKEYDOWN, 'Z', 21, KF_ALTDOWN), M(WM_SYSCHAR, 'z', 21, KF_ALTDOWN)}},
        {"v", t::CTRL, true, false, {M(WM_KEYDOWN, 'V', 47), M(WM_CHAR, 22, 47)}},
        {"ü", 0, true, false, {M(WM_KEYDOWN, VK_OEM_1, 26), M(WM_CHAR, 0xFC, 26)}},
        {"ß", 0, true, false, {M(WM_KEYDOWN, VK_OEM_4, 12), M(WM_CHAR, 0xDF, 12)}},
    };
    // The recorder takes the place of the child's window procedure, so each list below is what
    // that window got. Taking the list also empties it, which is why a case can be compared
    // without the messages of the case before.
    int rc = uitest::run_body([&] {
        orv::ui::set_window_proc(orv::ui::child_window(), uitest::recorder);
        for (const QtKeyCase& c : cases) {
            EXPECT_TRUE(t::qt_key(c.name, c.mods, c.press, c.repeat)) << c.name;
            EXPECT_EQ(uitest::take_recorded(), c.expected) << c.name << " mods " << c.mods;
        }
        // An auto-repeated release means nothing.
        t::qt_key("a", 0, false, true);
        // Qt can report a held key as pairs of release and press, while Windows sends further
        // key-downs and one key-up at the end. The repeated release therefore has to vanish.
        EXPECT_TRUE(uitest::take_recorded().empty());
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST(QtInput, MouseEventsBecomeMouseMessagesAndTheMouseWords) {
    int rc = uitest::run_body([] {
        orv::ui::set_window_proc(orv::ui::child_window(), uitest::recorder);
        t::qt_mouse(0, 40, 30);
        t::qt_mouse(1, 41, 31);
        // Asked between the press and the release, so the left button counts as down and the
        // position is that of the press, not that of the earlier move to (40, 30).
        orv::ui::MouseNow now = orv::ui::mouse_now();
        EXPECT_TRUE(now.left_down);
        EXPECT_EQ(now.x, 41);
        EXPECT_EQ(now.y, 31);
        t::qt_mouse(2, 41, 31);
        t::qt_mouse(1, 5, 6, true);
        t::qt_mouse(2, 5, 6, true);
        // The right button went down and up again between two queries. Its present state is up,
        // but the press is kept until it is asked for, so a program that polls still learns of a
        // short click. The asking clears it, and the next query gives false.
        now = orv::ui::mouse_now();
        EXPECT_FALSE(now.left_down);
        EXPECT_FALSE(now.right_down);
        EXPECT_TRUE(now.right_pressed_since_last_query);
        EXPECT_FALSE(orv::ui::mouse_now().right_pressed_since_last_query);
        // The wParam names the buttons held after the event: MK_LBUTTON on the press, 0 on the
        // release. The press at (41, 31) carries its own position and brings no extra move, so
        // five events give five messages.
        std::vector<Message> expected = {
            {WM_MOUSEMOVE, 0, static_cast<orv::ui::LParam>(mouse_lparam(40, 30))},
            {WM_LBUTTONDOWN, MK_LBUTTON, static_cast<orv::ui::LParam>(mouse_lparam(41, 31))},
            {WM_LBUTTONUP, 0, static_cast<orv::ui::LParam>(mouse_lparam(41, 31))},
            {WM_RBUTTONDOWN, MK_RBUTTON, static_cast<orv::ui::LParam>(mouse_lparam(5, 6))},
            {WM_RBUTTONUP, 0, static_cast<orv::ui::LParam>(mouse_lparam(5, 6))},
        };
        EXPECT_EQ(uitest::take_recorded(), expected);
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

// Written by the procedure on the window thread and read by the test on the program thread, hence
// atomic.
std::atomic<bool> g_on_window_thread{false};
orv::ui::WndProc g_previous = nullptr;

// WM_USER gets an answer of its own, by which the test knows that this procedure ran. Other
// messages go on to the procedure it replaced, as a Windows subclass does. With no previous
// procedure known, or once another one is installed, the answer is 0.
orv::ui::LResult subclass(orv::ui::Hwnd h, std::uint32_t msg, orv::ui::WParam w, orv::ui::LParam l) {
    g_on_window_thread = orv::ui::on_window_thread();
    if (msg == WM_USER) return 42;
    return orv::ui::window_proc(h) == subclass && g_previous ? g_previous(h, msg, w, l) : 0;
}

TEST(WindowProcs, SubclassedProceduresRunOnTheWindowThread) {
    int rc = uitest::run_body([] {
        EXPECT_FALSE(orv::ui::on_window_thread());
        // The return value is the procedure that was installed until now, and subclass needs it to
        // pass messages on.
        g_previous = orv::ui::set_window_proc(orv::ui::frame_window(), subclass);
        EXPECT_EQ(g_previous, &orv::ui::frame_default_proc);
        // The program thread sends, the window thread runs the procedure, and the 42 comes back to
        // the sender. The flag can be read right after, since the send has waited for the answer.
        EXPECT_EQ(orv::ui::send_message(orv::ui::frame_window(), WM_USER, 0, 0), 42);
        EXPECT_TRUE(g_on_window_thread.load());
        // A handle that belongs to no window gives null and installs nothing.
        EXPECT_EQ(orv::ui::set_window_proc(12345, subclass), nullptr);
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

// The window system takes the locale of the environment; numbers must keep the point.
TEST(Runtime, NumbersKeepTheDecimalPointUnderTheUsersLocale) {
    const char* before = std::getenv("LC_NUMERIC");
    // Copied before setenv, which may make the pointer from getenv invalid. After that only
    // whether the pointer was null is used, to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    ::setenv("LC_NUMERIC", "C.UTF-8", 1);
    std::string seen;
    int rc = uitest::run_body([&] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", 1.5);
        seen = buf;
        return 0;
    });
    if (before) ::setenv("LC_NUMERIC", saved.c_str(), 1);
    else ::unsetenv("LC_NUMERIC");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(seen, "1.50");
    // C.UTF-8 has a decimal point too, so "1.50" alone would not show that the locale was left
    // out. The name of the numeric locale has to be "C" itself; a null argument asks for it
    // without changing it.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(WindowProcs, TheCloseBoxIsTheSystemCloseCommand) {
    int rc = uitest::run_body([] {
        // A program that takes the close itself goes on running.
        orv::ui::set_window_proc(orv::ui::frame_window(), uitest::recorder);
        // The recorder answers without closing anything, so the body gets past this point and can
        // look at the message.
        t::qt_close_frame();
        std::vector<Message> expected = {{WM_SYSCOMMAND, SC_CLOSE, 0}};
        EXPECT_EQ(uitest::take_recorded(), expected);
        // The run time's own procedure ends the run at the next wait.
        orv::ui::set_window_proc(orv::ui::frame_window(), orv::ui::frame_default_proc);
        t::qt_close_frame();
        orv::ui::wait_for_event(500);
        // The end of the run leaves the wait by unwinding, so these lines are reached only when it
        // fails to come. The 9 then spoils the exit code as well.
        ADD_FAILURE() << "the wait came back after the close";
        return 9;
    });
    EXPECT_EQ(rc, 0);
}

std::atomic<int> g_timer_id{0};

// The order matters: the timer's number and the command are stored first, then event_stored wakes
// the program thread. Woken earlier, it could look before the command is there. The release store
// also makes the number visible to a thread that reads the command.
orv::ui::LResult timer_proc(orv::ui::Hwnd, std::uint32_t msg, orv::ui::WParam w, orv::ui::LParam) {
    if (msg == WM_TIMER) {
        g_timer_id = static_cast<int>(w);
        orv::ui::pending_event().command.store(20111, std::memory_order_release);
        orv::ui::event_stored();
    }
    return 0;
}

TEST(Timers, TheTimerWakesTheWaitingProgram) {
    int rc = uitest::run_body([] {
        orv::ui::set_window_proc(orv::ui::child_window(), timer_proc);
        EXPECT_TRUE(orv::ui::set_timer(orv::ui::child_window(), TIMER_CLOCK, 20));
        bool got = false;
        // A wait may come back without an event, so it is tried again, at most 100 times. A timer
        // that never fires then fails the test instead of hanging it.
        for (int i = 0; i < 100 && !got; ++i) got = orv::ui::wait_for_event(500);
        EXPECT_TRUE(got);
        EXPECT_EQ(orv::ui::pending_event().command.load(), 20111);
        EXPECT_EQ(g_timer_id.load(), TIMER_CLOCK);
        EXPECT_TRUE(orv::ui::kill_timer(orv::ui::child_window(), TIMER_CLOCK));
        // The first call removed the timer, so the second finds none and says so.
        EXPECT_FALSE(orv::ui::kill_timer(orv::ui::child_window(), TIMER_CLOCK));
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

// Tells whether the stack was unwound: the destructor runs when an exception passes through the
// frame, but not when the process simply exits.
struct Flag {
    bool* set;
    ~Flag() { *set = true; }
};

[[noreturn]] void stop_deep_down(bool* unwound) {
    Flag f{unwound};
    orv::ui::exit_program(7);
}

TEST(Run, ExitProgramUnwindsAndGivesItsCode) {
    bool unwound = false;
    // The flag lives outside the body, so it can still be read after the run has unwound
    // everything inside.
    int rc = uitest::run_body([&]() -> int { stop_deep_down(&unwound); });
    EXPECT_EQ(rc, 7);
    EXPECT_TRUE(unwound);
    EXPECT_EQ(uitest::run_body([] { return 4; }), 4);
    // An exception that leaves the body ends the run with code 1 and does not reach the test.
    EXPECT_EQ(uitest::run_body([]() -> int { throw std::runtime_error("boom"); }), 1);
}

TEST(Menus, CommandsKeepTheirStates) {
    using orv::ui::MenuItem;
    int rc = uitest::run_body([] {
        std::vector<MenuItem> bar = {
            {0, "Datei", {{108, "Ende", {}, false, 0}, {0, "", {}, true, 0}, {118, "Speichern", {}, false, MF_GRAYED}}, false, 0},
            {0, "Hilfe", {{111, "Hilfe", {}, false, 0}}, false, 0},
        };
        orv::ui::Hmenu m = orv::ui::create_menu(bar);
        orv::ui::set_menu(orv::ui::frame_window(), m);
        EXPECT_EQ(orv::ui::get_menu(orv::ui::frame_window()), m);
        EXPECT_EQ(orv::ui::menu_item_state(m, 118), static_cast<int>(MF_GRAYED));
        EXPECT_EQ(orv::ui::menu_item_state(m, 108), 0);
        // Enabling returns the state from before the change, here MF_GRAYED, and the next query
        // gives 0. A command the menu does not hold gives -1, which no state can be mistaken for.
        EXPECT_EQ(orv::ui::enable_menu_item(m, 118, MF_ENABLED), static_cast<int>(MF_GRAYED));
        EXPECT_EQ(orv::ui::menu_item_state(m, 118), 0);
        EXPECT_EQ(orv::ui::enable_menu_item(m, 111, MF_GRAYED | MF_DISABLED), 0);
        EXPECT_EQ(orv::ui::menu_item_state(m, 111), static_cast<int>(MF_GRAYED | MF_DISABLED));
        EXPECT_EQ(orv::ui::enable_menu_item(m, 999, MF_GRAYED), -1);
        EXPECT_EQ(orv::ui::menu_item_state(m, 999), -1);
        // Destroying the menu also takes it off the frame window. The old handle stays harmless to
        // ask: it gives -1, as an unknown command does.
        orv::ui::destroy_menu(m);
        EXPECT_EQ(orv::ui::get_menu(orv::ui::frame_window()), 0);
        EXPECT_EQ(orv::ui::menu_item_state(m, 108), -1);
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST(Clipboard, TextGoesRoundWithItsUmlauts) {
    int rc = uitest::run_body([] {
        EXPECT_TRUE(orv::ui::clipboard_set_text("Größe 1,5 m"));
        std::optional<std::string> back = orv::ui::clipboard_text();
        // Compared as an optional, so a clipboard without text fails the check instead of being
        // dereferenced.
        EXPECT_EQ(back, std::optional<std::string>("Größe 1,5 m"));
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST(Metrics, TheScreenSizeIsTheStandInsOwn) {
    EXPECT_EQ(orv::ui::system_metric(SM_CXSCREEN), 1024);
    EXPECT_EQ(orv::ui::system_metric(SM_CYSCREEN), 768);
    orv::ui::set_screen_size(800, 600);
    EXPECT_EQ(orv::ui::system_metric(SM_CYSCREEN), 600);
    // The size outlives this test, so it is put back for the tests that follow in the same
    // process.
    orv::ui::set_screen_size(1024, 768);
    EXPECT_GT(orv::ui::system_metric(SM_CYCAPTION), 0);
    EXPECT_GT(orv::ui::system_metric(SM_CYMENU), 0);
    // More than the 8 bits of a 256-colour palette display.
    EXPECT_GE(orv::ui::screen_bits_per_pixel(), 9);
}

TEST(Run, TheChildSizeIsTheCanvasSize) {
    int rc = uitest::run_body([] {
        orv::ui::Size s = orv::ui::set_child_size(800, 600);
        EXPECT_EQ(s.width, 800);
        EXPECT_EQ(orv::ui::screen().width(), 800);
        EXPECT_EQ(orv::ui::screen().height(), 600);
        // Each side is brought into its range on its own: 0 becomes 1 and 99999 becomes 4096. The
        // returned size is the one in force, not the one asked for.
        s = orv::ui::set_child_size(0, 99999);
        EXPECT_EQ(s.width, 1);
        EXPECT_EQ(s.height, 4096);
        orv::ui::set_window_text(orv::ui::frame_window(), "Fundamente");
        EXPECT_EQ(orv::ui::window_text(orv::ui::frame_window()), "Fundamente");
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

}  // namespace
