// Scripted runs: one scripted event per wait of the program thread, dumps at a wait,
// answers to message boxes and dialogs, and the end when the script is used up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "platform/ui/canvas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/testing.h"
#include "platform/ui/window.h"
#include "platform/win/messages.h"
#include "ui_test_util.h"

namespace {

using namespace orv::win;
using orv::ui::Message;
using uitest::TempDir;

// Stores a character message as the pending event, as the mask library's child
// procedure does, and records every message.
orv::ui::LResult storing_recorder(orv::ui::Hwnd h, std::uint32_t msg, orv::ui::WParam w, orv::ui::LParam l) {
    // Recorded first, because event_stored below may wake the program thread, which then takes the
    // list.
    uitest::recorder(h, msg, w, l);
    if (msg == WM_CHAR) {
        orv::ui::PendingEvent& e = orv::ui::pending_event();
        // The scan code sits in bits 16-23: for "a" the lParam 0x1E0001 gives 0x1E, which is 30.
        e.scan = (static_cast<std::uint32_t>(l) >> 16) & 0xFF;
        e.chr = static_cast<int>(w);
        e.kind = 1;
        // Stored last and with release order, so a thread that sees ready set also sees the scan
        // code, character and kind that belong to it.
        e.ready.store(static_cast<int>(msg), std::memory_order_release);
        orv::ui::event_stored();
    }
    return 0;
}

// Has to run before each wait. Otherwise the character of an earlier wait would still be there:
// after Tab, the wait for F11 would note a 9 that F11 never sent.
void clear_event() {
    orv::ui::PendingEvent& e = orv::ui::pending_event();
    e.scan = 0;
    e.chr = 0;
    e.kind = 0;
    e.command = 0;
    e.ready = 0;
}

// What one wait brought: its return value, the character stored by then (0 for none) and the
// messages the windows got meanwhile.
struct Wait {
    bool event;
    int chr;
    std::vector<Message> messages;
};

// Waits until the script ends the run, noting what each wait brought.
int record_waits(std::vector<Wait>& waits) {
    orv::ui::set_window_proc(orv::ui::child_window(), storing_recorder);
    orv::ui::set_window_proc(orv::ui::frame_window(), uitest::recorder);
    // There is no way out of this loop but the end of the run, which unwinds from inside
    // wait_for_event. That last wait is not noted, so the list has one entry for each scripted
    // event. It belongs to the caller and survives the unwinding.
    for (;;) {
        clear_event();
        bool ev = orv::ui::wait_for_event(500);
        waits.push_back({ev, orv::ui::pending_event().chr.load(), uitest::take_recorded()});
    }
}

TEST(Script, HandsOverOneEventPerWait) {
    TempDir dir;
    // Comment and blank lines cost no wait. A key is one wait, a click three (move, press,
    // release) and typed text one for each character: 8 + 3 + 2 + 3 = 16 waits.
    std::string path = dir.write("s.txt",
                                 "# keys\n"
                                 "key a\n"
                                 "\n"
                                 "key Tab\n"
                                 "key F11\n"
                                 "key F12\n"
                                 "key Kp8\n"
                                 "key Alt+1\n"
                                 "key Alt+Y\n"
                                 "key Alt+Z\n"
                                 "click 2 3\n"
                                 "type xÜ\n"
                                 "click 80 25 right\n");
    std::vector<Wait> waits;
    testing::internal::CaptureStderr();
    int rc = uitest::run_body(
        [&] {
            orv::ui::set_window_proc(orv::ui::child_window(), storing_recorder);
            // Twelve waits take the eight keys, the first click and the "x". The grid is set only
            // then, so the first click is placed without it and the second one with it.
            for (int i = 0; i < 12; ++i) {
                clear_event();
                bool ev = orv::ui::wait_for_event(500);
                waits.push_back({ev, orv::ui::pending_event().chr.load(), uitest::take_recorded()});
            }
            // From here clicks find their cells by the text grid of an 800 x 600 screen.
            orv::ui::screen().shadow().set_grid(0, 0, 800, 600);
            return record_waits(waits);
        },
        path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 3);
    EXPECT_NE(err.find("script is used up"), std::string::npos) << err;

    // Child window 640 x 480 without a grid: cell (2, 3) has its middle at (12, 48).
    // Grid 800 x 600: cell (80, 25) is x 790-799, y 576-599, its middle (794, 587).
    auto lp = [](int x, int y) { return static_cast<orv::ui::LParam>(mouse_lparam(x, y)); };
    // The screen has 80 x 25 cells. At 640 x 480 a cell is 8 by 19.2 pixels, so row 3 runs from
    // 38.4 to 57.6 with its middle at 48. At 800 x 600 it is 10 by 24, and the middle 794.5 is cut
    // to 794. The key messages come from key_stroke and type_char, so this test is about how they
    // are shared out among the waits.
    const std::vector<std::vector<Message>> expected = {
        *orv::ui::key_stroke("a"),
        *orv::ui::key_stroke("Tab"),
        *orv::ui::key_stroke("F11"),
        *orv::ui::key_stroke("F12"),
        *orv::ui::key_stroke("Kp8"),
        *orv::ui::key_stroke("Alt+1"),
        *orv::ui::key_stroke("Alt+Y"),
        *orv::ui::key_stroke("Alt+Z"),
        {{WM_MOUSEMOVE, 0, lp(12, 48)}},
        {{WM_LBUTTONDOWN, MK_LBUTTON, lp(12, 48)}},
        {{WM_LBUTTONUP, 0, lp(12, 48)}},
        orv::ui::type_char(U'x'),
        orv::ui::type_char(U'Ü'),
        {{WM_MOUSEMOVE, 0, lp(794, 587)}},
        {{WM_RBUTTONDOWN, MK_RBUTTON, lp(794, 587)}},
        {{WM_RBUTTONUP, 0, lp(794, 587)}},
    };
    // Has to stop the test when it fails, since the loop and the checks below index into the list.
    ASSERT_EQ(waits.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(waits[i].messages, expected[i]) << "wait " << i;
    // A character made an event; a stroke without one still ends the wait.
    EXPECT_TRUE(waits[0].event);
    EXPECT_EQ(waits[0].chr, 'a');
    // F11 has no character message, and the mouse move of wait 8 is none either. The recorder
    // stores nothing for them, so these waits end with false.
    EXPECT_FALSE(waits[2].event);
    EXPECT_FALSE(waits[8].event);
    EXPECT_TRUE(waits[12].event);
    // Wait 12 is the second typed character, Ü, with its Windows code.
    EXPECT_EQ(waits[12].chr, 0xDC);
}

TEST(Script, DumpsShowTheScreenAtTheWait) {
    TempDir dir;
    std::string path = dir.write("s.txt", "dump first\nkey a\ndump second\n");
    // Names the folder for the dumps. It must be set before the run and is removed afterwards, so
    // that other tests write none.
    setenv("ORV_SCREEN", dir.path().c_str(), 1);
    const orv::ui::Rgb red{128, 0, 0}, grey{192, 192, 192}, yellow{255, 255, 0};
    int rc = uitest::run_body(
        [&]() -> int {
            orv::ui::set_child_size(640, 350);
            orv::ui::Canvas& c = orv::ui::screen();
            // The canvas holds the pixels and the shadow the characters of the cells. The picture
            // is made from the one and the text file from the other, so the test has to fill both.
            orv::ui::TextShadow& s = c.shadow();
            // 640 x 350 pixels over 80 x 25 cells makes each cell 8 x 14, which is also the size
            // of the font below.
            s.set_grid(0, 0, 640, 350);
            c.set_color(grey);
            c.rectangle(orv::ui::Fill::Filled, 0, 0, 639, 349);
            // Row 1: "Höhe" in yellow on dark red over cells 1-4 (x 0-31, y 0-13).
            c.set_color(red);
            c.rectangle(orv::ui::Fill::Filled, 0, 0, 31, 13);
            c.set_font("t'Terminal'h14w8b");
            c.set_color(yellow);
            c.move_to(0, 0);
            // 0x94 is the ö of the DOS code page, and the text dump has to turn it into UTF-8. The
            // escape ends before the "h", which is not a hexadecimal digit.
            c.text_out("H\x94he");
            s.write(1, 1, "H\x94he", 14, 4);
            clear_event();
            // The dump takes no wait of its own: this one writes "first" and then hands over the
            // key. What is drawn after it may show up in "second" only.
            orv::ui::wait_for_event(500);
            // The word goes into the shadow alone and the red block onto the canvas alone, so each
            // of the two files proves its own source.
            s.write(2, 1, "nach", 0, 7);
            c.set_color(red);
            c.rectangle(orv::ui::Fill::Filled, 0, 14, 31, 27);
            clear_event();
            // Writes "second", finds no further event and ends the run with 3. The return below is
            // not reached.
            orv::ui::wait_for_event(500);
            return 0;
        },
        path);
    unsetenv("ORV_SCREEN");
    EXPECT_EQ(rc, 3);

    std::string first = uitest::read_file(dir.file("first.txt"));
    std::string second = uitest::read_file(dir.file("second.txt"));
    std::string blank(80, ' ');
    // Each of the 25 rows is filled up to 80 cells. "Höhe" counts as four cells though it has five
    // bytes, which leaves 76 spaces.
    EXPECT_EQ(first, "Höhe" + std::string(76, ' ') + "\n" + [&] {
        std::string r;
        for (int i = 0; i < 24; ++i) r += blank + "\n";
        return r;
    }());
    // Cuts out the first two rows: the inner search finds the end of row 1, the outer one that of
    // row 2, and the + 1 keeps its line break.
    EXPECT_EQ(second.substr(0, second.find('\n', second.find('\n') + 1) + 1),
              "Höhe" + std::string(76, ' ') + "\nnach" + std::string(76, ' ') + "\n");

    int w = 0, h = 0;
    std::vector<orv::ui::Rgb> png = orv::ui::testing::read_png(dir.file("first.png"), w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 350);
    auto at = [&](int x, int y) { return png[static_cast<std::size_t>(y * w + x)]; };
    // The cells' background, the text inside the row's band, nothing of row 2 yet.
    EXPECT_EQ(at(0, 0), red);
    // The far corner of a filled rectangle belongs to it, so (31, 13) is still red and the next
    // pixel to the right or below is grey.
    EXPECT_EQ(at(31, 13), red);
    EXPECT_EQ(at(32, 0), grey);
    EXPECT_EQ(at(0, 14), grey);
    // Counts yellow pixels instead of comparing shapes, so the test asks for visible text without
    // tying itself to the exact glyphs.
    int text = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 32; ++x) text += at(x, y) == yellow;
    EXPECT_GT(text, 20);
    // An ASSERT, because one stray colour could otherwise give up to 336 x 640 failures.
    for (int y = 14; y < 350; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(at(x, y), grey) << x << "," << y;
    std::vector<orv::ui::Rgb> png2 = orv::ui::testing::read_png(dir.file("second.png"), w, h);
    EXPECT_EQ(png2[static_cast<std::size_t>(20 * w + 5)], red);
}

TEST(Script, MessageBoxesTakeTheAnswersOrTheirDefault) {
    TempDir dir;
    // The answers are taken in order, with the key between them, so the body has to wait once
    // after the first box to get at the second answer.
    std::string path = dir.write("s.txt", "answer 2\nkey a\nanswer 1\n");
    std::vector<int> answers;
    testing::internal::CaptureStderr();
    int rc = uitest::run_body(
        [&]() -> int {
            using orv::ui::message_box;
            orv::ui::Hwnd f = orv::ui::frame_window();
            answers.push_back(message_box(f, "Sichern?", "Frage", MB_YESNO | MB_ICONQUESTION));
            clear_event();
            orv::ui::wait_for_event(500);
            answers.push_back(message_box(f, "Weiter?", "Frage", MB_OKCANCEL));
            // The script is used up by now. MB_DEFBUTTON3 makes the third button the default, and
            // with Yes, No and Cancel that is Cancel.
            answers.push_back(message_box(f, "    Rücksprung zum Hauptmenue?", "ACHTUNG", MB_YESNOCANCEL | MB_DEFBUTTON3));
            answers.push_back(message_box(f, "Vertikallast", "Bemerkung", MB_OK | MB_ICONWARNING));
            clear_event();
            orv::ui::wait_for_event(500);
            return 0;
        },
        path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 3);
    // An answer to a message box is the position of the button, not its identifier: 2 on a Yes/No
    // box is No, and 1 on an OK/Cancel box is OK. The last two results are defaults.
    EXPECT_EQ(answers, (std::vector<int>{IDNO, IDOK, IDCANCEL, IDOK}));
    // A box without an answer does not stop the run, but it is reported with title, text and
    // button, so a script that lacks one can be completed.
    EXPECT_NE(err.find("\"ACHTUNG\" (\"    Rücksprung zum Hauptmenue?\") without an answer: default button 3"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("\"Bemerkung\""), std::string::npos) << err;
}

// Kept clear of IDOK and IDCANCEL, which are 1 and 2, because a scripted answer to a dialog names
// the control by this number.
enum : int { ID_NAME = 1001, ID_LIST = 1002, ID_CHECK = 1003, ID_PICTURE = 1004 };

orv::ui::DialogTemplate position_dialog() {
    using orv::ui::ControlKind;
    // The order of the controls counts: a test below changes the list box as controls[2]. The
    // default button is the one clicked when the script has no answer left.
    orv::ui::DialogTemplate t;
    t.title = "Position";
    t.width = 300;
    t.height = 200;
    t.controls = {
        {ControlKind::Static, -1, 10, 10, 100, 20, "Name:", false},
        {ControlKind::Edit, ID_NAME, 110, 10, 150, 20, "", false},
        {ControlKind::ListBox, ID_LIST, 10, 40, 150, 80, "", false},
        {ControlKind::CheckBox, ID_CHECK, 170, 40, 120, 20, "Kopieren", false},
        {ControlKind::Picture, ID_PICTURE, 170, 70, 40, 30, "", false},
        {ControlKind::DefButton, IDOK, 10, 160, 80, 25, "OK", false},
        {ControlKind::Button, IDCANCEL, 100, 160, 80, 25, "Abbrechen", false},
    };
    return t;
}

std::atomic<bool> g_proc_on_window_thread{false};

// Returns 1 for what it has dealt with and 0 for the rest. It fills the controls at the start and
// reads them back on OK, so the result shows whether the clicks reached them.
orv::ui::LResult position_proc(orv::ui::Hwnd d, std::uint32_t msg, orv::ui::WParam w, orv::ui::LParam l) {
    using namespace orv::ui;
    if (msg == WM_INITDIALOG) {
        g_proc_on_window_thread = on_window_thread();
        // The lParam is the last argument of dialog_box: 7 gives "Fundament 7", the name that
        // earns the 100 below.
        set_item_text(d, ID_NAME, "Fundament " + std::to_string(l));
        for (const char* s : {"A", "B", "C"}) list_add(d, ID_LIST, s);
        // Entries count from 0, so this selects "B" and adds 10 to the result.
        list_select(d, ID_LIST, 1);
        // The picture is a canvas of the control's size.
        Canvas* pic = dialog_canvas(d, ID_PICTURE);
        // A control that is not a picture has no canvas and gives null.
        EXPECT_EQ(dialog_canvas(d, ID_NAME), nullptr);
        if (pic) {
            EXPECT_EQ(pic->width(), 40);
            pic->set_color(Rgb{0, 0, 128});
            pic->rectangle(Fill::Filled, 0, 0, 39, 29);
            EXPECT_EQ(pic->pixel(39, 29), (Rgb{0, 0, 128}));
        } else {
            ADD_FAILURE() << "no canvas for the picture";
        }
        return 1;
    }
    if (msg == WM_COMMAND && loword(w) == IDOK) {
        // The controls are read before end_dialog, whose second argument becomes the result of
        // dialog_box. Name 7, entry 1 and a checked box make 100 + 10 + 1 = 111.
        int r = (item_text(d, ID_NAME) == "Fundament 7" ? 100 : 0) + 10 * list_selection(d, ID_LIST) +
                item_checked(d, ID_CHECK);
        EXPECT_EQ(list_count(d, ID_LIST), 3);
        EXPECT_EQ(list_text(d, ID_LIST, 2), "C");
        end_dialog(d, r);
        return 1;
    }
    if (msg == WM_COMMAND && loword(w) == IDCANCEL) {
        // Differs from -1, the result for a dialog that could not be opened.
        end_dialog(d, -5);
        return 1;
    }
    return 0;
}

// The frame procedure opens the dialog itself, on the window thread.
orv::ui::LResult frame_opening_dialog(orv::ui::Hwnd, std::uint32_t msg, orv::ui::WParam, orv::ui::LParam) {
    // send_message keeps the program thread waiting while the whole dialog runs on the window
    // thread, so the answers must be found from there too.
    if (msg == WM_USER) return orv::ui::dialog_box(position_dialog(), orv::ui::frame_window(), position_proc, 7);
    return 0;
}

TEST(Script, DialogsGetTheAnswersAsButtonClicks) {
    TempDir dir;
    std::string path = dir.write("s.txt", "answer 1003\nanswer 1\nkey a\nanswer 2\n");
    std::vector<orv::ui::LResult> results;
    std::vector<bool> on_window;
    testing::internal::CaptureStderr();
    int rc = uitest::run_body(
        [&]() -> int {
            orv::ui::Hwnd f = orv::ui::frame_window();
            // Takes two answers: 1003 clicks the check box, which leaves the dialog open, and 1
            // clicks OK. The procedure runs on the thread that opened the dialog, here the
            // program's.
            results.push_back(orv::ui::dialog_box(position_dialog(), f, position_proc, 7));
            on_window.push_back(g_proc_on_window_thread);
            clear_event();
            // Takes the key, which stands before the next answer in the script.
            orv::ui::wait_for_event(500);
            orv::ui::set_window_proc(f, frame_opening_dialog);
            results.push_back(orv::ui::send_message(f, WM_USER, 0, 0));
            on_window.push_back(g_proc_on_window_thread);
            // No answer is left, so OK is clicked as the default. The name is "Fundament 8" and
            // the box unchecked, which leaves the 10 of the list entry.
            results.push_back(orv::ui::dialog_box(position_dialog(), f, position_proc, 8));
            orv::ui::DialogTemplate twice = position_dialog();
            twice.controls[2].id = ID_NAME;  // two controls 1001
            // Two controls with one number could not be told apart, and the dialog is turned down
            // with -1.
            results.push_back(orv::ui::dialog_box(twice, f, position_proc, 7));
            return 0;
        },
        path);
    std::string err = testing::internal::GetCapturedStderr();
    // The last scripted event was taken by the one wait above, and no other wait follows, so the
    // body ends by its own return.
    EXPECT_EQ(rc, 0);
    // 100 for the name, 10 x the list entry, 1 for the check box clicked on.
    EXPECT_EQ(results, (std::vector<orv::ui::LResult>{111, -5, 10, -1}));
    EXPECT_EQ(on_window, (std::vector<bool>{false, true}));
    EXPECT_NE(err.find("dialog \"Position\" without an answer: default button 1"), std::string::npos) << err;
}

TEST(Script, MenuCommandsGoOnlyWhenTheMenuHoldsThemEnabled) {
    TempDir dir;
    std::string path = dir.write("s.txt", "menu 118\nmenu 108\nmenu 118\n");
    std::vector<Wait> waits;
    testing::internal::CaptureStderr();
    int rc = uitest::run_body(
        [&] {
            orv::ui::Hmenu m = orv::ui::create_menu(
                {{0, "Datei", {{108, "Ende", {}, false, 0}, {118, "Speichern", {}, false, MF_GRAYED}}, false, 0}});
            orv::ui::set_menu(orv::ui::frame_window(), m);
            orv::ui::set_window_proc(orv::ui::frame_window(), uitest::recorder);
            clear_event();
            // The greyed 118 is reported and passed over without using up the wait, which goes on
            // to 108.
            orv::ui::wait_for_event(500);
            waits.push_back({false, 0, uitest::take_recorded()});
            // The state is looked at when the command is due, not when the script is read, so the
            // same command goes through in the next wait.
            orv::ui::enable_menu_item(m, 118, MF_ENABLED);
            clear_event();
            orv::ui::wait_for_event(500);
            waits.push_back({false, 0, uitest::take_recorded()});
            clear_event();
            // Nothing is left in the script, and the run ends here with 3.
            orv::ui::wait_for_event(500);
            return 0;
        },
        path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 3);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].messages, (std::vector<Message>{{WM_COMMAND, 108, 0}}));
    EXPECT_EQ(waits[1].messages, (std::vector<Message>{{WM_COMMAND, 118, 0}}));
    EXPECT_NE(err.find("line 1: the menu has no enabled command 118"), std::string::npos) << err;
}

TEST(Script, ABadScriptStopsBeforeTheProgramRuns) {
    TempDir dir;
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"key Hyper", "line 2: no key \"Hyper\""},
        {"click 81 1", "line 2: click needs a column 1-80 and a row 1-25"},
        {"click 1 2 middle", "line 2: click takes only"},
        {"dump ../x", "line 2: dump needs a plain file name"},
        {"answer x", "line 2: answer needs a number"},
        {"press a", "line 2: unknown command \"press\""},
    };
    for (const Case& c : cases) {
        std::string path = dir.write("s.txt", std::string("key a\n") + c.line + "\n");
        bool ran = false;
        testing::internal::CaptureStderr();
        int rc = uitest::run_body([&] { ran = true; return 0; }, path);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 2) << c.line;
        EXPECT_FALSE(ran) << c.line;
        // Looks for a part of the message, which leaves its beginning and end free.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    bool ran = false;
    // A script that was named but cannot be read counts as a bad one: code 2, and the body is not
    // run.
    EXPECT_EQ(uitest::run_body([&] { ran = true; return 0; }, dir.file("missing.txt")), 2);
    EXPECT_FALSE(ran);
}

TEST(Script, TheEnvironmentNamesTheScriptAndTheTime) {
    TempDir dir;
    dir.write("s.txt", "key a\n");
    // ORV_SCRIPT is this program's only and is not handed on.
    setenv("ORV_SCRIPT", dir.file("s.txt").c_str(), 1);
    // Day, month and four-digit year, then the time. local_time gives these values in place of the
    // clock's.
    setenv("ORV_TIME", "24.12.1996 17:05:09", 1);
    std::vector<Wait> waits;
    bool env_gone = false;
    orv::ui::LocalTime lt;
    int rc = uitest::run_body([&] {
        // Looked up inside the run, since the variable is taken out of the environment before the
        // body starts.
        env_gone = std::getenv("ORV_SCRIPT") == nullptr;
        lt = orv::ui::local_time();
        return record_waits(waits);
    });
    EXPECT_EQ(rc, 3);
    EXPECT_TRUE(env_gone);
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_EQ((std::array{lt.day, lt.month, lt.year, lt.hour, lt.minute, lt.second}),
              (std::array{24, 12, 1996, 17, 5, 9}));

    // In a chain every program takes FOLDER/name.txt; one without its own ends at its
    // first wait.
    setenv("ORV_SCRIPTS", dir.path().c_str(), 1);
    // The name without its ending is the name the test program runs under.
    dir.write("uitest.txt", "key a\nkey b\n");
    // record_waits appends, so the list is emptied before each run.
    waits.clear();
    EXPECT_EQ(uitest::run_body([&] { return record_waits(waits); }), 3);
    EXPECT_EQ(waits.size(), 2u);
    std::filesystem::remove(dir.file("uitest.txt"));
    waits.clear();
    // Code 3 without a single noted wait: a missing script in the folder lets the program start
    // and ends it at its first wait, unlike a missing script named directly, which gives 2.
    EXPECT_EQ(uitest::run_body([&] { return record_waits(waits); }), 3);
    EXPECT_TRUE(waits.empty());
    unsetenv("ORV_SCRIPTS");

    setenv("ORV_TIME", "24.12.96", 1);
    dir.write("s.txt", "key a\n");
    // The body would return 0, so the 2 shows that a time with a short year and no clock part is
    // refused before it runs.
    EXPECT_EQ(uitest::run_body([] { return 0; }, dir.file("s.txt")), 2);
    unsetenv("ORV_TIME");
}

}  // namespace
