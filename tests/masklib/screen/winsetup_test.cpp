// The main window set-up: lowering the stored display configuration to the screen, the
// geometry readers with their presets, the text screen from BCONF, and the window,
// menu, title and font of iniqwwin with its stops on a missing resource library.
#include "screen_fixture.h"

#include "masklib/screen/winmod.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"
#include "platform/win/ini.h"
#include "platform/win/messages.h"

namespace orv::mask::testing {
namespace {

// The tests store a Graphic section and a BCONF, run a set-up routine and then compare orv_mqw(),
// the rewritten files and the recorded messages. The settings, the screen size and the recorded
// lists outlive a single call, so loops over cases put them back by hand before the next run;
// without that a value left by one case could satisfy the next. Code that needs the windows runs
// inside run_screen, whose return value is the exit code.
class WindowSetup : public ScreenFolder {
protected:
    // The default -99 tells a key that is absent from one stored as 0 or as a small negative
    // number such as Res=-1.
    int graphic(const char* key) { return win::profile_int("Graphic", key, -99, "orvalis.ini"); }

    // BCONF with its line n replaced.
    void set_bconf_line(int n, const std::string& text) {
        std::vector<std::string> l = lines_of(read(bconf_file()));
        // n counts from 1, as the messages about BCONF do, and has to name an existing line,
        // because the vector is not extended.
        l[static_cast<std::size_t>(n - 1)] = text;
        std::string all;
        for (const std::string& s : l) all += s + "\n";
        write(bconf_file(), all);
    }
};

// Gives the form a line has after Inires has copied it: "ab  " becomes "ab", while an empty or
// all-blank line becomes one blank, not an empty string.
std::string trimmed(std::string s) {
    std::size_t last = s.find_last_not_of(' ');
    s.resize(last == std::string::npos ? 1 : last + 1);
    if (last == std::string::npos) s = " ";
    return s;
}

const std::vector<int> kBconfSlots = {0, 7, 1, 0, 15, 1, 0, 7, 8, 15, 0, 15, 8, 12, 0, 0, 15, 1, 4};

// ---------------------------------------------------------------- Inires

TEST_F(WindowSetup, IniresLowersTheConfigurationToTheScreen) {
    struct Case {
        int screen_height, res;
        int cls, width, height;
        const char* box;
        const char* aspect;
    };
    // Stored classes above what the screen height allows. The box is 0, height - 1, width - 1, 0,
    // so 800 by 600 gives "0 599 799 0". The aspect is compared as text, right-aligned in eight
    // characters; for 640 by 350 it is 350/640 times 4/3, or 0.729.
    const Case cases[] = {
        {480, 3, 0, 640, 350, "0 349 639 0", "   0.729"},
        {600, 2, 1, 640, 475, "0 474 639 0", "   0.989"},
        {768, 3, 2, 800, 600, "0 599 799 0", "   1.000"},
        {864, 4, 3, 960, 750, "0 749 959 0", "   1.042"},
        {1024, 4, 3, 960, 750, "0 749 959 0", "   1.042"},
    };
    const std::string shipped_bconf = read(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF");
    for (const Case& c : cases) {
        // Inires rewrites BCONF, so the shipped text is put back first. The planted box and aspect
        // match no expected value; a line that Inires left alone would therefore show up.
        write(bconf_file(), shipped_bconf);
        set_bconf_line(3, "0 1 2 3");
        set_bconf_line(4, "   9.999");
        const std::vector<std::string> before = lines_of(read(bconf_file()));
        // 1200 by 900 is larger than any size expected here, so a key that was not lowered fails
        // the comparison.
        write_graphic("Res=" + std::to_string(c.res) + "\nxpixels=1200\nypixels=900\nx=1200\ny=900");
        ui::set_screen_size(c.screen_height * 4 / 3, c.screen_height);
        orv_mqw() = ORV_MQW{};

        Inires();

        EXPECT_EQ(orv_mqw().resolution, c.cls) << c.screen_height;
        EXPECT_EQ(orv_mqw().xpixels, c.width);
        EXPECT_EQ(orv_mqw().ypixels, c.height);
        EXPECT_EQ(graphic("Res"), c.cls);
        EXPECT_EQ(graphic("xpixels"), c.width);
        EXPECT_EQ(graphic("x"), c.width);
        EXPECT_EQ(graphic("ypixels"), c.height);
        EXPECT_EQ(graphic("y"), c.height);
        const std::vector<std::string> after = lines_of(read(bconf_file()));
        // An assertion that stops the test, since the indexing below relies on the 35 lines being
        // there.
        ASSERT_EQ(after.size(), 35u);
        EXPECT_EQ(after[2], c.box);
        EXPECT_EQ(after[3], c.aspect);
        // The other lines stay, each cut after its last non-blank character.
        for (std::size_t i = 0; i < 35; ++i) {
            if (i != 2 && i != 3) {
                EXPECT_EQ(after[i], trimmed(before[i])) << "line " << i + 1;
            }
        }
    }
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(ends_.empty());
}

TEST_F(WindowSetup, IniresNeverRaisesAndIgnoresUnknownScreens) {
    struct Case {
        int screen_height, res;
    };
    // None of these may change anything: 768 allows class 2, which classes 1 and 2 do not exceed;
    // 900 and 1200 have no preset, even for class 4; and class 0 is already the lowest. The class
    // is still taken over into orv_mqw(), but xpixels stays at the 0 it was reset to.
    for (const Case c : {Case{768, 1}, Case{768, 2}, Case{900, 3}, Case{1200, 4}, Case{480, 0}}) {
        write_graphic("Res=" + std::to_string(c.res) + "\nxpixels=1200\nypixels=900\nx=1200\ny=900");
        // Whole files are compared, so even a rewrite that only trimmed blanks would be noticed.
        const std::string ini_before = read(ini()), bconf_before = read(bconf_file());
        ui::set_screen_size(1280, c.screen_height);
        orv_mqw() = ORV_MQW{};
        Inires();
        EXPECT_EQ(orv_mqw().resolution, c.res) << c.screen_height;
        EXPECT_EQ(orv_mqw().xpixels, 0);
        EXPECT_EQ(read(ini()), ini_before) << c.screen_height;
        EXPECT_EQ(read(bconf_file()), bconf_before) << c.screen_height;
    }
    // A missing Res reads as class 0 and stays so.
    write_graphic("");
    ui::set_screen_size(1024, 768);
    Inires();
    EXPECT_EQ(orv_mqw().resolution, 0);
    EXPECT_EQ(graphic("Res"), -99);
}

TEST_F(WindowSetup, IniresReportsAMissingConfigurationFile) {
    fs::remove(bconf_file());
    write_graphic("Res=3");
    Inires();
    // The program end is recorded in ends_ and control comes back here. The last check makes sure
    // that the failed run does not leave a new BCONF behind.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("BCONF"), std::string::npos) << messages_[0];
    EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
    EXPECT_FALSE(fs::exists(bconf_file()));
}

// ---------------------------------------------------------------- geometry readers

TEST_F(WindowSetup, GeometryReadersTakeThePresetForMissingSizes) {
    struct Case {
        const char* graphic;
        int pixx, pixy, celx, cely, ranx, rany, xmax, ymax;
    };
    // A size of zero or less counts as missing and takes the preset of the class. The cell is x/80
    // by y/25, so 960 by 750 gives 12 by 30. The margin is half of what the window has beyond the
    // drawing area, rounded down: (1000 - 640)/2 = 180, and (401 - 350)/2 = 25.
    const Case cases[] = {
        {"Res=2\nxpixels=820\nypixels=620\nx=800\ny=600", 820, 620, 10, 24, 10, 10, 799, 599},
        {"Res=2", 800, 600, 10, 24, 0, 0, 799, 599},
        {"Res=3\nxpixels=0\ny=-750", 960, 750, 12, 30, 0, 0, 959, 749},
        // Class 4 and unknown classes take class 1's preset.
        {"Res=4\nxpixels=-5\nypixels=0\nx=640\ny=475", 640, 475, 8, 19, 0, 0, 639, 474},
        {"Res=9\nxpixels=1000", 1000, 475, 8, 19, 180, 0, 639, 474},
        // No Res: class 0.
        {"", 640, 350, 8, 14, 0, 0, 639, 349},
        {"Res=0\nxpixels=700\nypixels=401\nx=640\ny=350", 700, 401, 8, 14, 30, 25, 639, 349},
    };
    for (const Case& c : cases) {
        write_graphic(c.graphic);
        // The same variable goes through all the readers, so one that failed to set it would hand
        // on the result of the reader before.
        std::int32_t v = -1;
        Pixx(v);
        EXPECT_EQ(v, c.pixx) << c.graphic;
        Pixy(v);
        EXPECT_EQ(v, c.pixy) << c.graphic;
        Celx(v);
        EXPECT_EQ(v, c.celx) << c.graphic;
        Cely(v);
        EXPECT_EQ(v, c.cely) << c.graphic;
        Ranx(v);
        EXPECT_EQ(v, c.ranx) << c.graphic;
        Rany(v);
        EXPECT_EQ(v, c.rany) << c.graphic;
        std::int32_t xmin = -1, ymax = -1, xmax = -1, ymin = -1;
        // The order is xmin, ymax, xmax, ymin, as in the box line of BCONF. The minima are the
        // margins, but the maxima are x - 1 and y - 1 without the margin: the first case gives 10
        // and 799.
        Pixbox(xmin, ymax, xmax, ymin);
        EXPECT_EQ(xmin, c.ranx) << c.graphic;
        EXPECT_EQ(ymin, c.rany) << c.graphic;
        EXPECT_EQ(xmax, c.xmax) << c.graphic;
        EXPECT_EQ(ymax, c.ymax) << c.graphic;
    }
    EXPECT_EQ(Winver(), 0);
    EXPECT_EQ(Coldep(), 32);
}

// ---------------------------------------------------------------- Inimsk

TEST_F(WindowSetup, InimskSetsUpTheTextScreenFromBconf) {
    kernutil::set_user_name_for_tests("Tester");
    int status_lines = 0;
    set_screen_element_hooks({[&] { ++status_lines; }, nullptr});
    set_bconf_line(20, "   0");
    int code = run_screen([&] {
        auto& w = maske_area().w;
        // These values are set to something other than what Inimsk has to leave, so that the
        // checks below prove a reset and not just a fresh start.
        orv_mqw().hook_flag = 1;
        mpull_area().type = 4;
        mpull_area().text[3].assign("alt");
        mskcom_area().row = 9;
        w[MK_POINTER_SET_UP] = 1;
        w[MK_CLOCK_SWITCH] = 3;
        Inimsk(1, 0, 0, 0, 0);

        for (int k = 1; k <= 19; ++k) EXPECT_EQ(w[k], kBconfSlots[static_cast<std::size_t>(k - 1)]) << "slot " << k;
        EXPECT_EQ(w[MK_MOUSE_SWITCH], 1);  // "   0" still uses the mouse
        EXPECT_EQ(w[MK_MOUSE_X], 320);
        EXPECT_EQ(w[MK_MOUSE_Y], 300);
        EXPECT_EQ(w[MK_ROWS], 25);
        EXPECT_EQ(w[MK_EDIT_STATE], 1);
        EXPECT_EQ(w[MK_BUTTON], -1);
        for (int k = 53; k <= 56; ++k) EXPECT_EQ(w[k], 255);
        EXPECT_EQ(w[MK_CLOCK_SWITCH], 0);
        EXPECT_EQ(w[MK_POINTER_SET_UP], 0);
        EXPECT_EQ(w[MK_XMIN], 0);
        EXPECT_EQ(w[MK_XMAX], 799);
        EXPECT_EQ(w[MK_YMIN], 0);
        EXPECT_EQ(w[MK_YMAX], 599);
        const ORV_MQW& q = orv_mqw();
        EXPECT_EQ(q.xpixels, 800);
        EXPECT_EQ(q.ypixels, 600);
        EXPECT_EQ(q.cell_width, 10);
        EXPECT_EQ(q.cell_height, 24);
        EXPECT_EQ(q.left_margin, 0);
        EXPECT_EQ(q.top_margin, 0);
        EXPECT_EQ(q.font_kind, 2);
        EXPECT_EQ(q.hook_flag, 0);
        // The user name is a fixed field of 50 characters, filled up with blanks: 6 for the name
        // and 44 behind it.
        EXPECT_EQ(q.user.str(), "Tester" + std::string(44, ' '));
        EXPECT_EQ(mpull_area().type, 0);
        EXPECT_TRUE(mpull_area().text[3].is_blank());
        EXPECT_EQ(mskcom_area().row, 0);
        EXPECT_EQ(mskcom_area().startup, 1);
        int row = 0, column = 0;
        // Rows and columns count from 1. With cells of 10 by 24 and no margin, pixel 95 lies in
        // column 95/10 + 1 = 10 and pixel 30 in row 30/24 + 1 = 2.
        ASSERT_TRUE(ui::screen().shadow().cell_at(95, 30, row, column));
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 10);

        // The status-line switch -2 stays.
        w[MK_BUTTON] = -2;
        Inimsk(0);
        EXPECT_EQ(w[MK_BUTTON], -2);
        // startup follows the first argument of Inimsk: 1 after the first call, 0 after this one.
        EXPECT_EQ(mskcom_area().startup, 0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(status_lines, 2);
    // Unit 1 must be closed again after Inimsk; the tests with a cut or damaged BCONF ask the same
    // of the error paths.
    EXPECT_FALSE(io::is_open(1));
    kernutil::set_user_name_for_tests("");
}

TEST_F(WindowSetup, InimskReportsACutConfigurationFile) {
    std::vector<std::string> l = lines_of(read(bconf_file()));
    std::string cut;
    for (std::size_t i = 0; i < 25; ++i) cut += l[i] + "\n";
    write(bconf_file(), cut);
    int code = run_screen([&] { Inimsk(0); });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("BCONF"), std::string::npos);
    EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
    EXPECT_FALSE(io::is_open(1));
}

TEST_F(WindowSetup, InimskReportsADamagedColourOrMouseLine) {
    struct Case { int line; const char* text; };
    // One damaged number per case: a letter inside a colour, a letter before the mouse switch, and
    // a byte that is no digit. The last literal is split because a hex escape takes in all hex
    // digits that follow, and "\xff0" would be one escape too large for a char.
    const Case cases[] = {
        {19, "0 7 1 0 15 1 0 7 8 1x5 0 15 8 12 0 0 15 1 4 "},
        {20, "  x1"},
        {32, "320 2\xff" "0 "},
    };
    const std::string shipped = read(bconf_file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Only one line may be damaged at a time, otherwise the message could name the line of an
        // earlier case.
        write(bconf_file(), shipped);
        set_bconf_line(c.line, c.text);
        messages_.clear();
        ends_.clear();
        EXPECT_EQ(run_screen([&] { Inimsk(0); }), 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("BCONF, Zeile " + std::to_string(c.line)), std::string::npos);
        EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
        EXPECT_FALSE(io::is_open(1));
    }
}

// ---------------------------------------------------------------- iniqwwin

TEST_F(WindowSetup, IniqwwinSetsUpWindowMenuTitleAndFont) {
    int code = run_screen([&] {
        iniqwwin("Einzelfundament", "R.409");
        const ORV_MQW& q = orv_mqw();
        EXPECT_EQ(q.resolution, 2);
        EXPECT_EQ(q.xpixels, 800);
        EXPECT_EQ(q.ypixels, 600);
        EXPECT_EQ(q.class16, 2);
        EXPECT_EQ(ui::child_size().width, 800);
        EXPECT_EQ(ui::child_size().height, 600);
        EXPECT_EQ(q.frame, ui::frame_window());
        EXPECT_EQ(q.child, ui::child_window());
        EXPECT_NE(q.library, 0);
        EXPECT_EQ(ui::window_text(q.frame), "ORVALIS QX");
        EXPECT_EQ(ui::window_text(q.child), "Einzelfundament");
        EXPECT_NE(q.menu, 0);
        EXPECT_EQ(ui::get_menu(q.frame), q.menu);
        EXPECT_NE(ui::menu_item_state(q.menu, win::CMD_SAVE), -1);
        EXPECT_EQ(ui::window_proc(q.frame), &FrameWndProc);
        EXPECT_EQ(ui::window_proc(q.child), &ChildWndProc);
        // The description is 18 characters long and filled with blanks to 30. All three font slots
        // get the same one.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(q.font[k].str(), "t'Terminal'h22w10b" + std::string(12, ' '));
        EXPECT_EQ(ui::screen().pixel(400, 300), colour_rgb(7));
        // The last pixel of the 800 by 600 child is checked as well as the middle, so a background
        // that stops short is noticed.
        EXPECT_EQ(ui::screen().pixel(799, 599), colour_rgb(7));
        EXPECT_EQ(ui::screen().shadow().cell(10, 10), (ui::Cell{' ', 0, 7}));

        // A second set-up starts from the run time's own procedures.
        DestroyOldWindow();
        // DestroyOldWindow gives up the frame and puts the default procedures back, while the
        // resource library is released by Endwin after it.
        EXPECT_EQ(orv_mqw().frame, 0);
        EXPECT_EQ(ui::window_proc(ui::frame_window()), &ui::frame_default_proc);
        EXPECT_EQ(ui::window_proc(ui::child_window()), &ui::child_default_proc);
        Endwin();
        EXPECT_EQ(orv_mqw().library, 0);
    });
    EXPECT_EQ(code, 0);
    // The text after << is evaluated only when the check fails, so messages_[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(messages_.empty()) << messages_[0];
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(WindowSetup, IniqwwinTakesSizesAndFontByClass) {
    struct Case {
        const char* graphic;
        int width, height;
        const char* font;
    };
    const Case cases[] = {
        {"Res=3", 960, 750, "t'Terminal'h21w12b"},
        {"Res=5\nxpixels=640\nypixels=350\nx=640\ny=350", 640, 350, "t'Terminal'h11w8b"},
        {"Res=4", 640, 475, "t'Terminal'h12w8b"},
    };
    ui::set_screen_size(1600, 900);  // no preset: the classes stay as stored
    for (const Case& c : cases) {
        write_graphic(c.graphic);
        orv_mqw() = ORV_MQW{};
        int code = run_screen([&] {
            iniqwwin("T", "R.409");
            EXPECT_EQ(ui::child_size().width, c.width) << c.graphic;
            EXPECT_EQ(ui::child_size().height, c.height) << c.graphic;
            // Only the beginning is compared, because the stored description is padded with
            // blanks.
            EXPECT_EQ(orv_mqw().font[1].str().substr(0, std::string(c.font).size()), c.font) << c.graphic;
            Endwin();
        });
        EXPECT_EQ(code, 0);
    }
    // No Font_32 at all: the default description.
    std::string all = read(ini());
    // 25 is the length of the entry found. Putting another key in its place removes Font_32 but
    // keeps the line. If the entry were not in the file, replace would throw std::out_of_range
    // instead of letting the test run on unchanged settings.
    all.replace(all.find("Font_32=t'Terminal'h11w8b"), 25, "Size=1");
    write(ini(), all);
    write_graphic("Res=0");
    int code = run_screen([&] {
        iniqwwin("T", "R.409");
        EXPECT_EQ(orv_mqw().font[2].str().substr(0, 16), "t'Terminal'h8w8b");
        Endwin();
    });
    EXPECT_EQ(code, 0);
}

// Res=-1 ended the program without a word and with exit code 0.
TEST_F(WindowSetup, IniqwwinReportsAnUnknownClassOrSizesTheWindowCannotTake) {
    struct Case {
        const char* graphic;
        const char* named;
        int cls, width, height, cell_width;
    };
    // An unknown class becomes class 1 but keeps usable stored sizes: Res=7 with x=800 gives cells
    // 800/80 = 10 wide. 70000 does not fit the 16-bit size and falls back to class 2's 800. x=1600
    // is wider than the window's 800 pixels and falls back too; kept, it would give a cell width
    // of 20.
    const Case cases[] = {
        {"Res=-1", "Res=-1", 1, 640, 475, 8},
        {"Res=7\nxpixels=800\nypixels=600\nx=800\ny=600", "Res=7", 1, 800, 600, 10},
        {"Res=2\nxpixels=70000\nypixels=600\nx=800\ny=600", "xpixels=70000", 2, 800, 600, 10},
        {"Res=2\nxpixels=800\nypixels=600\nx=1600\ny=600", "x=1600", 2, 800, 600, 10},
    };
    ui::set_screen_size(1600, 900);  // no preset lowers the class
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphic);
        write_graphic(c.graphic);
        orv_mqw() = ORV_MQW{};
        messages_.clear();
        int code = run_screen([&] {
            iniqwwin("T", "R.409");
            // Inimsk reads the same settings again. There must still be one message in all, and
            // the corrected values have to survive this second reading.
            Inimsk(0);
            Endwin();
        });
        EXPECT_EQ(code, 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find(c.named), std::string::npos);
        EXPECT_EQ(orv_mqw().resolution, c.cls);
        EXPECT_EQ(orv_mqw().class16, c.cls);
        EXPECT_EQ(orv_mqw().xpixels16, c.width);
        EXPECT_EQ(orv_mqw().ypixels, c.height);
        EXPECT_EQ(orv_mqw().cell_width, c.cell_width);
    }
}

TEST_F(WindowSetup, IniqwwinRetriesAClassTwoFontWithHeight18) {
    std::string all = read(ini());
    // The height is made unreadable at unchanged length, 18 characters, and the width stays. The
    // expected text takes 19 characters, so the blank after it shows that nothing of the old
    // description is left behind.
    all.replace(all.find("t'Terminal'h22w10b"), 18, "t'Terminal'hxxw10b");
    write(ini(), all);
    int code = run_screen([&] {
        iniqwwin("T", "R.409");
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(orv_mqw().font[k].str().substr(0, 19), "t'Terminal'h18w10b ");
        Endwin();
    });
    EXPECT_EQ(code, 0);
}

TEST_F(WindowSetup, IniqwwinStopsWithoutResourceLibraryOrMenu) {
    // 0 stands for the library as a whole, 102 for a single resource withheld from a library that
    // does load. Both must end the same way: message, exit code 1, no menu and the default window
    // procedures.
    for (int missing : {0, 102}) {
        messages_.clear();
        exit_codes_.clear();
        orv_mqw() = ORV_MQW{};
        if (missing == 0) res::set_library_loadable(false);
        else res::withhold_resource(missing, true);
        int code = run_screen([&] {
            iniqwwin("T", "R.409");
            // The class -1 marks a set-up that was stopped. These checks can run because the exit
            // code is recorded in exit_codes_ and iniqwwin returns, which is also why run_screen
            // gives 0.
            EXPECT_EQ(orv_mqw().resolution, -1);
            EXPECT_EQ(ui::get_menu(ui::frame_window()), 0);
            EXPECT_EQ(ui::window_proc(ui::frame_window()), &ui::frame_default_proc);
            EXPECT_EQ(orv_mqw().library, 0);
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(exit_codes_, std::vector<int>{1}) << missing;
        ASSERT_EQ(messages_.size(), 1u) << missing;
        EXPECT_NE(messages_[0].find("orv_res.dll"), std::string::npos) << messages_[0];
        // The loader switches outlast the case, so both are put back whichever of them was used.
        res::set_library_loadable(true);
        res::withhold_resource(missing, false);
    }
}

TEST_F(WindowSetup, TheInputListingRunGoesToTheListingDialog) {
    struct Case {
        int flag;
        std::vector<std::string> args;
        const char* module;
        bool dialog;
    };
    // The dialog needs three things together: the flag, module R.409 and exactly one argument.
    // "Pos 12" as one argument qualifies, "Pos" and "12" as two do not.
    const Case cases[] = {
        {1, {"Pos 12"}, "R.409", true},
        {1, {"Pos 12"}, "R.392", false},
        {0, {"Pos 12"}, "R.409", false},
        {1, {"Pos", "12"}, "R.409", false},
        {1, {"Eine sehr lange Position"}, "R.409", true},
    };
    for (const Case& c : cases) {
        kernutil::clear_recorded_requests();
        window_position().input_listing = c.flag;
        set_program_arguments(c.args);
        orv_mqw() = ORV_MQW{};
        int code = run_screen([&] {
            iniqwwin("T", c.module);
            Endwin();
        });
        EXPECT_EQ(code, 0);
        std::vector<kernutil::RecordedRequest> r = kernutil::recorded_requests();
        if (!c.dialog) {
            EXPECT_TRUE(r.empty()) << c.module << " " << c.args[0];
            continue;
        }
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].kind, kernutil::Request::InputListingDialog);
        EXPECT_EQ(r[0].text, "409");
        EXPECT_EQ(r[0].window, ui::frame_window());
        // The position is a field of 17 characters: at most 16 of the argument, a NUL, then
        // blanks. "Pos 12" gives 6 + 1 + 10; the long name is cut to "Eine sehr lange " and the
        // NUL fills the last place.
        std::string expected = c.args[0].substr(0, 16);
        expected += '\0';
        expected.resize(17, ' ');
        EXPECT_EQ(r[0].position, expected);
    }
}

// ---------------------------------------------------------------- messages

TEST_F(WindowSetup, TheLibrarysMessagesGoToTheMessageBox) {
    int code = run_screen([&] {
        connect_message_box();
        ::testing::internal::CaptureStderr();
        // The bytes are in the DOS code page, where 0x94 is ö, 0xe1 is ß and 0x84 is ä. The
        // literal is split before the e, which would otherwise be read as another hex digit of the
        // escape.
        const int answer = kernutil::Error_Message("Gr\x94\xe1" "e fehlt");
        kernutil::mesbox("Hinweis \x84");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, 1);
        // Nobody answers offscreen: the default button, and the box on standard error
        // in Unicode.
        EXPECT_NE(err.find("\"Fehler\" (\"Größe fehlt\")"), std::string::npos) << err;
        EXPECT_NE(err.find("(\"Hinweis ä\")"), std::string::npos) << err;
    });
    EXPECT_EQ(code, 0);
}

// A wrong call ended the process from the program thread while the window thread
// painted: a crash about one run in three, and the message never seen.
TEST_F(WindowSetup, AWrongCallWhileDrawingShowsItsMessageAndEndsWithCodeOne) {
    // With both hooks empty the wrong call takes its real way through the message box to the
    // program end, instead of being recorded for the test.
    set_wrong_call_hook({});
    set_program_end_hook({});
    // At one crash in three runs, a single run would often pass by luck; ten good runs in a row
    // would then happen in about 2 of 100 cases, (2/3)^10.
    for (int run = 1; run <= 10; ++run) {
        ::testing::internal::CaptureStderr();
        const int code = run_screen([&] {
            connect_message_box();
            set_up_main_window("T");
            // Forty filled boxes give the window thread painting to do at the moment the wrong
            // call comes. i % 16 runs through the colours 0 to 15.
            for (int i = 0; i < 40; ++i) eboxf(0, 0, 640, 475, static_cast<std::int16_t>(i % 16));
            std::string name;
            Posnsr(-1, 1, name);
            ADD_FAILURE() << "the wrong call returned";
        });
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Here the end arrives as run_screen's own return value, so the test process lives on and
        // can start the next run.
        EXPECT_EQ(code, 1) << "run " << run;
        EXPECT_NE(err.find("*F*POSNSR: position -1"), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace orv::mask::testing
