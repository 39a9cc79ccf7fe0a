/*
 * Exercises the general library from outside: fixed-width user names, the decimal separator,
 * messages, program starters, table-frame offsets and file helpers. The test user name, separator,
 * message sink, starter hooks and recorded requests live for the whole process, so a test that
 * changes one has to put it back or a later test sees it. The fixture tests read the messages that
 * its sink collected and use real files behind C:\ORVALIS paths, so each effect can be checked on
 * the host side. The frame tests compare the returned offsets with cell arithmetic done here.
 */
#include "kernutil_fixture.h"

#include "platform/io/iostat.h"

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace kernutil_test {
namespace {

namespace ku = orv::kernutil;

// ---------------------------------------------------------------------------------
// User name and decimal separator

class EnvVar {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may not hold
    // afterwards. A null value removes the variable, which is a different state from setting it to
    // an empty text.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    // had_ tells a variable that was unset from one that was set to an empty text, so each comes
    // back as it was.
    ~EnvVar() {
        if (had_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(KernutilUser, NameIsFiftyCharactersFromTestSettingThenEnvironmentThenLogin) {
    EnvVar env("ORV_USER", "J\xc3\xbcrgen");  // UTF-8 in the environment, OEM in the programs
    // The test setting wins although ORV_USER is set: 4 letters and 46 blanks make the 50.
    ku::set_user_name_for_tests("ANNA");
    EXPECT_EQ(ku::get_name(), "ANNA" + std::string(46, ' '));
    // An empty test name withdraws the setting and the environment counts again. The umlaut is two
    // bytes in UTF-8 but one (0x81) in the OEM set, so the name has 6 characters and takes 44
    // blanks.
    ku::set_user_name_for_tests("");
    EXPECT_EQ(ku::get_name(), "J\x81rgen" + std::string(44, ' '));
    // One byte longer than the field: the buffer form fills 50 characters and adds no NUL, so the
    // last '#' must survive.
    char buffer[51];
    std::memset(buffer, '#', sizeof buffer);
    ku::get_name(buffer);
    EXPECT_EQ(std::string(buffer, 50), "J\x81rgen" + std::string(44, ' '));
    EXPECT_EQ(buffer[50], '#');
    {
        // Hides the outer setting for this block alone. Its destructor brings ORV_USER back before
        // the outer object restores the value from before the test.
        EnvVar none("ORV_USER", nullptr);
        const std::string login = ku::get_name();
        EXPECT_EQ(login.size(), 50u);
        EXPECT_NE(login[0], ' ');  // a blank name would read as "nobody holds it"
    }
    // A name over 50 characters is cut, not refused.
    ku::set_user_name_for_tests(std::string(60, 'X'));
    EXPECT_EQ(ku::get_name(), std::string(50, 'X'));
    ku::set_user_name_for_tests("");
}

TEST(KernutilSeparator, PointUnlessSet) {
    EXPECT_EQ(ku::punkt_line(), '.');
    ku::set_decimal_separator(',');
    char c = 0;
    ku::punkt_line(&c);
    EXPECT_EQ(c, ',');
    // A NUL character withdraws the setting. Without this the comma would stay in force for the
    // tests that run next in the process.
    ku::set_decimal_separator('\0');
    EXPECT_EQ(ku::punkt_line(), '.');
}

// ---------------------------------------------------------------------------------
// Messages

TEST_F(KernutilFolder, MessagesGoThroughTheSinkCutAtTheirNul) {
    // The text ends at its first NUL, so the x is lost. Trailing blanks go too, while the leading
    // ones stay.
    ku::Error_Message(std::string("           PullDownNummer > 10 ist unzul\x84\xe1ig            ") + '\0' + "x");
    ku::mesbox(std::string("Alocate error 2") + '\0');
    // The status picks the explanation: 6414 is shown as a number together with the refused
    // access, while 0 stands for a file that does not exist.
    ku::Error_Message_Openan(std::string("C:\\ORVALIS\\W1\\D1\\PLANN") + '\0', 6414);
    ku::Error_Message_Openan("C:\\ORVALIS\\W1\\D1\\LPOSN", 0);
    ku::Message_LockPosition(42);
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].kind, ku::MessageKind::Error);
    EXPECT_EQ(messages[0].text, "           PullDownNummer > 10 ist unzul\x84\xe1ig");
    EXPECT_EQ(messages[1].kind, ku::MessageKind::Notice);
    EXPECT_EQ(messages[1].text, "Alocate error 2");
    EXPECT_EQ(messages[2].kind, ku::MessageKind::OpenError);
    EXPECT_NE(messages[2].text.find("C:\\ORVALIS\\W1\\D1\\PLANN"), std::string::npos);
    EXPECT_NE(messages[2].text.find("6414"), std::string::npos);
    EXPECT_NE(messages[2].text.find("Zugriff verweigert"), std::string::npos);
    EXPECT_NE(messages[3].text.find("LPOSN"), std::string::npos);
    EXPECT_NE(messages[3].text.find("nicht vorhanden"), std::string::npos);
    EXPECT_EQ(messages[4].kind, ku::MessageKind::PositionLocked);
    EXPECT_EQ(messages[4].owner, 42);
}

TEST(KernutilMessages, DefaultWritesOneLineToStandardError) {
    // An empty sink brings back the default output, which is then read from standard error.
    ku::set_message_sink({});
    testing::internal::CaptureStderr();
    ku::mesbox("ERROR: inlast 1");
    ku::Error_Message_Openan("arb1", 6416);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: inlast 1\n"), std::string::npos);
    // The literal is split after \x96 because the two letters f that follow would otherwise be
    // read as more hex digits of the escape.
    EXPECT_NE(err.find("Fehler beim \xc3\x96""ffnen der Datei arb1"), std::string::npos);  // OEM shown as UTF-8
    EXPECT_NE(err.find("6416"), std::string::npos);
}

// ---------------------------------------------------------------------------------
// Program starters and manager hooks

TEST(KernutilStarters, DefaultsRecordTheRequestAndShowNothing) {
    ku::set_starter_hooks({});
    // Requests pile up over the life of the process, so the indexes below hold only when the list
    // starts empty.
    ku::clear_recorded_requests();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ku::Run_Next_Program(std::string("SOKL2.EXE") + '\0' + "rest"), 0);
    EXPECT_EQ(ku::Run_MDI_Window(std::string("druck.lst") + '\0'), 0);  // not shown: the editor follows
    ku::Run_Next_Windows_Program("Kladd32.exe /p /s SOKL1 /prj c:\\orvalis /pos druck.lst");
    ku::SetForeground_OrvalisQXManager();
    ku::Aktualisieren_OrvalisQXManager();
    // The position is 17 characters: FU17, the byte 1 and 12 blanks. The recorded length shows
    // that neither the control byte nor the blanks cut it short.
    ku::Create_Listen_der_Eingabe_Dialog("409", 7, "FU17\x01            ");
    testing::internal::GetCapturedStderr();
    const auto r = ku::recorded_requests();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].kind, ku::Request::RunNextProgram);
    EXPECT_EQ(r[0].text, "SOKL2.EXE");
    EXPECT_EQ(r[1].kind, ku::Request::RunMdiWindow);
    EXPECT_EQ(r[1].text, "druck.lst");
    EXPECT_EQ(r[2].text, "Kladd32.exe /p /s SOKL1 /prj c:\\orvalis /pos druck.lst");
    EXPECT_EQ(r[3].kind, ku::Request::SetForegroundManager);
    EXPECT_EQ(r[4].kind, ku::Request::RefreshManager);
    EXPECT_EQ(r[5].kind, ku::Request::InputListingDialog);
    EXPECT_EQ(r[5].text, "409");
    EXPECT_EQ(r[5].position.size(), 17u);
    EXPECT_EQ(r[5].window, 7);
    ku::clear_recorded_requests();
}

TEST(KernutilStarters, ReplacedHookAnswersForTheDefault) {
    ku::clear_recorded_requests();
    ku::StarterHooks hooks;
    std::string shown;
    // The lambda writes to a local by reference, so the hooks must be reset before the test
    // returns.
    hooks.run_mdi_window = [&](const std::string& file) {
        shown = file;
        return 1;
    };
    ku::set_starter_hooks(hooks);
    // The hook's 1 reaches the caller, the hook gets the name without its NUL, and the default's
    // recording does not take place.
    EXPECT_EQ(ku::Run_MDI_Window(std::string("c:\\orvalis\\w1\\FU17") + '\0'), 1);
    EXPECT_EQ(shown, "c:\\orvalis\\w1\\FU17");
    EXPECT_TRUE(ku::recorded_requests().empty());
    ku::set_starter_hooks({});
}

// ---------------------------------------------------------------------------------
// Table-frame geometry. The frame routine of the mask library places a point at the
// top-left pixel of a cell + half a cell width + (half a cell height - 1) + offset;
// cells are W/80 by H/25 pixels.

struct Screen {
    int cls, w, h;
};
// The cells come to 8 x 14, 8 x 19, 10 x 24 and 12 x 30 pixels. The divisions in Cells are exact
// for these sizes, apart from half of the height 19.
constexpr Screen kScreens[] = {{0, 640, 350}, {1, 640, 475}, {2, 800, 600}, {3, 960, 750}};

struct Cells {
    int cw, ch, hw, hh;
    // Class 1 gives cw 8, ch 19, hw 4 and hh 19 / 2 - 1 = 8, with the half row rounded down.
    explicit Cells(const Screen& s) : cw(s.w / 80), ch(s.h / 25), hw(s.w / 160), hh(s.h / 25 / 2 - 1) {}
    int X(int column) const { return cw * (column - 1); }
    int Y(int row) const { return ch * (row - 1); }
    // The pixel at which the frame routine places a cell and an offset. Columns and rows count
    // from 1.
    int px(int column, int dx) const { return X(column) + hw + dx; }
    int py(int row, int dy) const { return Y(row) + hh + dy; }
};

TEST(KernutilTableFrame, OuterFrameLiesOnTheCellEdgesOfTheRegion) {
    for (const Screen& s : kScreens) {
        const Cells c(s);
        std::int32_t x1, y1, x2, y2;
        // In class 1 the offsets -4, -8, 3 and 10 fit: x is 72 + 4 - 4 = 72 on the left and 472 +
        // 4 + 3 = 479 on the right, y is 76 + 8 - 8 = 76 at the top and 266 + 8 + 10 = 284 at the
        // bottom. The right and bottom edges are the last pixels before the next cell, hence the -
        // 1.
        ku::TAB_N1(x1, y1, x2, y2, s.cls);
        // A table over rows 5..15, columns 10..60.
        EXPECT_EQ(c.px(10, x1), c.X(10)) << "class " << s.cls;
        EXPECT_EQ(c.py(5, y1), c.Y(5)) << "class " << s.cls;
        EXPECT_EQ(c.px(60, x2), c.X(61) - 1) << "class " << s.cls;
        EXPECT_EQ(c.py(15, y2), c.Y(16) - 1) << "class " << s.cls;
    }
}

TEST(KernutilTableFrame, FrameMeetsTheScrollBarFrame) {
    // The scroll bar's frame offsets by class, as the pull-down lists draw it; the
    // table frame shares its right, top and bottom edges with the bar.
    const std::int32_t bar[5][4] = {{-4, -8, 3, 10}, {-4, -8, 3, 10}, {-5, -11, 4, 12}, {-6, -14, 5, 15}, {-8, -19, 7, 18}};
    // Starts at 1, so row 0 of the table just keeps the index equal to the class. Class 4 has no
    // entry in kScreens and is checked here alone.
    for (int cls = 1; cls <= 4; ++cls) {
        std::int32_t f[4];
        ku::TAB_N1(f[0], f[1], f[2], f[3], cls);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(f[k], bar[cls][k]) << "class " << cls << " offset " << k;
    }
}

TEST(KernutilTableFrame, LinesRunInsideTheFrameAndStopBeforeTheScrollBar) {
    for (const Screen& s : kScreens) {
        const Cells c(s);
        // Table from column 10, 40 wide: scroll bar at column 48, frame to column 49.
        const int first = 10, bar = 48;
        // In class 1 the frame runs from pixel 72 to 391, and the bar column begins at 376.
        const int frame_left = c.X(first), frame_right = c.X(bar + 2) - 1;
        std::int32_t n2a, n2b, n3[4], n4[4];
        ku::TAB_N2(n2a, n2b, s.cls);
        ku::TAB_N3(n3[0], n3[1], n3[2], n3[3], s.cls);
        ku::TAB_N4(n4[0], n4[1], n4[2], n4[3], s.cls);
        const std::string at = "class " + std::to_string(s.cls);
        // Header separator: from the first column to the bar column, two columns more
        // without a bar; not shortened.
        for (int left : {c.px(first, n2a)}) {
            EXPECT_GE(left, frame_left) << at;
            EXPECT_LE(left, frame_left + 3) << at;  // reaches the frame's 3-pixel band
        }
        // One offset serves both right ends. In class 1 the end must lie in 372 to 375 before the
        // bar; two columns further on that is 388 to 391, the last pixels inside the frame.
        EXPECT_LT(c.px(bar, n2b), c.X(bar)) << at;
        EXPECT_GE(c.px(bar, n2b), c.X(bar) - 4) << at;
        EXPECT_LE(c.px(bar + 2, n2b), frame_right) << at;
        EXPECT_GE(c.px(bar + 2, n2b), frame_right - 3) << at;
        // Leading and trailing lines: shortened by 1 pixel with a bar, 2 without.
        for (const std::int32_t* n : {n3, n4}) {
            EXPECT_GE(c.px(first, n[0]), frame_left) << at;
            EXPECT_LE(c.px(first, n[0]), frame_left + 3) << at;
            // The two reductions narrow the choice: in class 1 the bar allows offsets from -7 to
            // -4 and the frame from -6 to -3, so n[2] has to be -6, -5 or -4.
            EXPECT_LT(c.px(bar, n[2]) - 1, c.X(bar)) << at;
            EXPECT_GE(c.px(bar, n[2]) - 1, c.X(bar) - 4) << at;
            EXPECT_LE(c.px(bar + 2, n[2]) - 2, frame_right) << at;
            EXPECT_GE(c.px(bar + 2, n[2]) - 2, frame_right - 3) << at;
            EXPECT_EQ(n[1], n[3]) << at;  // horizontal
            // Row 12 stands for any row: the vertical offset must not carry the line into a
            // neighbouring one.
            EXPECT_GE(c.py(12, n[1]), c.Y(12)) << at;
            EXPECT_LT(c.py(12, n[1]), c.Y(13)) << at;
        }
        // The load mask's line over the whole width (columns 1 to 80, the right end
        // lowered by 2) stays on the screen and in row 22.
        EXPECT_GE(c.px(1, n4[0]), 0) << at;
        EXPECT_LE(c.px(80, n4[2] - 2), s.w - 1) << at;
        EXPECT_GE(c.py(22, n4[1]), c.Y(22)) << at;
        EXPECT_LT(c.py(22, n4[1]), c.Y(23)) << at;
    }
}

TEST(KernutilTableFrame, UnknownClassTakesClassOne) {
    // One below the range, one above the highest class 4, and one far outside.
    for (int cls : {-1, 5, 99}) {
        std::int32_t a[4], b[4];
        ku::TAB_N1(a[0], a[1], a[2], a[3], cls);
        ku::TAB_N1(b[0], b[1], b[2], b[3], 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]);
        ku::TAB_N3(a[0], a[1], a[2], a[3], cls);
        ku::TAB_N3(b[0], b[1], b[2], b[3], 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]);
    }
}

// ---------------------------------------------------------------------------------
// Files

class KernutilFiles : public KernutilFolder {
protected:
    // Gives a path in the plan folder with a NUL at its end, which the library has to strip before
    // it opens the file.
    std::string win(const std::string& name) { return "C:\\ORVALIS\\W1\\D1\\" + name + '\0'; }
};

TEST_F(KernutilFiles, CopyWritesTheWholeFile) {
    std::string data(100000, '\0');
    // The bytes take the values 0 to 250, NUL included, and repeat after 251. That period fits no
    // power-of-two block size, so a lost or swapped block would show.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 251);
    write_file(plan_host / "dat0017.001", data);
    // The old target is more than twice as long as the source, so a copy that left the old tail in
    // place would fail.
    write_file(plan_host / "arb1", "old and longer than the new one" + std::string(200000, 'x'));
    int status = -1;
    // The upper-case name has to find the lower-case file on the host.
    ku::copyf(win("DAT0017.001"), win("arb1"), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(plan_host / "arb1"), data);
    ku::copyf(win("dat0017.001"), win("dat0017.016"), status);  // a new target
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(plan_host / "dat0017.016"), data);
    int files = 0;
    for (const auto& e : fs::directory_iterator(plan_host)) files += e.is_regular_file();
    EXPECT_EQ(files, 3);  // no temporary file left behind
}

TEST_F(KernutilFiles, CopyOntoReadOnlyTargetIsRefused) {
    write_file(plan_host / "arb1", "new");
    write_file(plan_host / "dat0017.001", "kept");
    // The folder stays writable, so the host would still allow the file to be replaced by a
    // rename. The refusal must therefore follow from the target's own mode.
    fs::permissions(plan_host / "dat0017.001", fs::perms::owner_read | fs::perms::group_read);
    int status = -1;
    ku::copyf(win("arb1"), win("dat0017.001"), status);
    EXPECT_EQ(status, orv::io::IOS_ACCESS_DENIED);
    EXPECT_EQ(read_file(plan_host / "dat0017.001"), "kept");
}

TEST_F(KernutilFiles, CopyOfAMissingSourceLeavesTheTarget) {
    write_file(plan_host / "arb1", "kept");
    // Starts at 0 so that a status left unset cannot pass for the error.
    int status = 0;
    ku::copyf(win("dat0099.001"), win("arb1"), status);
    EXPECT_EQ(status, orv::io::IOS_NOT_FOUND);
    EXPECT_EQ(read_file(plan_host / "arb1"), "kept");
    ku::copyf("Q:\\X\\arb1", win("arb1"), status);  // a drive that is not there
    EXPECT_EQ(status, orv::io::IOS_DRIVE_NOT_READY);
}

class LocalTimeUtc {
public:
    // File times are shown in local time, so the zone is fixed while the object lives. The C
    // library needs tzset to take up the changed variable, here and after the restore.
    LocalTimeUtc() {
        if (const char* tz = std::getenv("TZ")) old_ = tz, had_ = true;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~LocalTimeUtc() {
        if (had_) setenv("TZ", old_.c_str(), 1); else unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

TEST_F(KernutilFiles, ModifyDateHasSlashesAtCharactersThreeAndSix) {
    LocalTimeUtc utc;
    write_file(plan_host / "dat0017.001", "x");
    // 5 March 1998, 14:07:09 UTC
    const timespec times[2] = {{889106829, 0}, {889106829, 0}};
    // Sets access and modification time alike, which makes the expected text independent of when
    // the test runs.
    ASSERT_EQ(utimensat(AT_FDCWD, (plan_host / "dat0017.001").c_str(), times, 0), 0);
    const std::string date = ku::modify_date(win("DAT0017.001"));
    ASSERT_EQ(date.size(), 25u);
    EXPECT_EQ(date, "05/03/1998 14:07:09      ");
    EXPECT_EQ(date[2], '/');  // what a plan entry tests to accept its dates
    EXPECT_EQ(date[5], '/');
    // For a missing file the answer is false and the 25 characters are blanked; the guard byte
    // shows that no NUL follows them.
    char out[26];
    std::memset(out, '#', sizeof out);
    EXPECT_FALSE(ku::modify_date(win("dat0018.001"), out));
    EXPECT_EQ(std::string(out, 25), std::string(25, ' '));
    EXPECT_EQ(out[25], '#');
}

TEST_F(KernutilFiles, WriteProtectionJudgedByThePlanFilesModeBits) {
    // Run as any user, root included: the mode bits decide, not the access check.
    struct Case {
        const char* given;
        fs::perms plann;
        bool folder_writable;
        int expected;
    };
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const fs::perms ro = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        {"plann", rw, true, 0},
        {"plann", ro, true, 1},
        {"plann1", ro, true, 1},  // the name given does not matter, PLANN does
        {"plann1", rw, true, 0},
        {"plann", rw, false, 1},  // a folder that cannot be written
    };
    for (const Case& c : cases) {
        // The folder is opened first because an earlier case may have closed it. Its own
        // protection has to come last, after the files are written and their modes set.
        fs::permissions(plan_host, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        write_file(plan_host / "plann", std::string(400, ' '));
        write_file(plan_host / "plann1", "");
        fs::permissions(plan_host / "plann1", ro);
        fs::permissions(plan_host / "plann", c.plann);
        if (!c.folder_writable)
            fs::permissions(plan_host, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                           fs::perms::group_exec);
        EXPECT_EQ(ku::Is_Projekt_Schreibgeschuzt(win(c.given)), c.expected)
            << c.given << " " << static_cast<int>(c.plann) << " " << c.folder_writable;
    }
    EXPECT_TRUE(messages.empty());
    // A project that cannot be found counts as protected and is reported, whereas the cases above
    // answered without a message.
    EXPECT_EQ(ku::Is_Projekt_Schreibgeschuzt(std::string("C:\\ORVALIS\\W7\\D1\\plann") + '\0'), 1);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(KernutilFiles, PageSettingsKeptInTheWindowsFolder) {
    int continuous = -1, next = -1;
    // Mode 1 reads and mode 0 writes. With no file yet, reading gives 0 and page 1 and is no
    // error.
    ku::RW_Page_dbs(1, continuous, next);
    EXPECT_EQ(continuous, 0);
    EXPECT_EQ(next, 1);
    continuous = 1;
    next = 37;
    ku::RW_Page_dbs(0, continuous, next);
    EXPECT_EQ(read_file(root / "orvpage.dat"), "1 37\n");
    continuous = next = -1;
    ku::RW_Page_dbs(1, continuous, next);
    EXPECT_EQ(continuous, 1);
    EXPECT_EQ(next, 37);
    EXPECT_TRUE(messages.empty());

    continuous = 2;  // refused: the file keeps what it had
    // An inadmissible value costs one message and must not reach the file.
    ku::RW_Page_dbs(0, continuous, next);
    EXPECT_EQ(read_file(root / "orvpage.dat"), "1 37\n");
    EXPECT_EQ(messages.size(), 1u);

    // A file that cannot be parsed gives the same values as a missing one, but with a message.
    write_file(root / "orvpage.dat", "eins 37\n");
    ku::RW_Page_dbs(1, continuous, next);
    EXPECT_EQ(continuous, 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(read_file(root / "orvpage.dat"), "eins 37\n");  // reading repairs nothing
}

}  // namespace
}  // namespace kernutil_test
