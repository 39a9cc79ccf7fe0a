/*
 * Runs the project dialogs from a script of answers and checks which project is current
 * afterwards. The fixture starts with project W1 and adds W2 as a second choice. A test prepares
 * the path file, and run sets up windows, menu and dialog on the program thread; there
 * project_command sends the menu command and collects the event that a confirmed dialog leaves.
 * The outcome is then read from the path slots, the files and the stored selection. Two probe
 * procedures wrap the real dialog procedures to see lists and buttons while a dialog is open.
 */
#include "masklib/services/prjdialog.h"

#include "masklib/common/installed_tree.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/paths.h"
#include "masklib/services/position.h"
#include "outside/resources.h"
#include "platform/io/pathtable.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"
#include "platform/win/filenames.h"
#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::mask::testing {
namespace {

// What the key loop would receive. All zeros means that the command left no event.
struct Event {
    int result = 0, scan = 0, chr = 0, kind = 0;
};

class ProjectDialog : public InstalledTree {
protected:
    void SetUp() override {
        InstalledTree::SetUp();
        res::set_library_loadable(true);
        int istat = 0;
        Pfadx(1, istat, 7, "rechnen");
        ASSERT_EQ(slot(2), "C:\\ORVALIS\\W1\\D1\\");
        write(product() / "W2" / "$.NAM", "B\x81ro Nord\r\n");
        // A drive is offered only if a project on it has a plan file, and a project only if it has
        // a name file. W2 gets both.
        write(product() / "W2" / "D1" / "PLANN", read(plan() / "PLANN"));
    }
    void TearDown() override {
        // Drops the command hooks a run may have connected, so the next test starts without them.
        set_window_command_hooks({});
        InstalledTree::TearDown();
    }

    static std::string slot(int k) {
        int length = 0;
        std::string path;
        io::Getpfd(k, length, path);
        // Only the first length characters are the path.
        return path.substr(0, static_cast<std::size_t>(length));
    }
    std::string script(const std::string& text) const {
        write(root_ / "script.txt", text);
        return (root_ / "script.txt").string();
    }
    // Another program of the suite made project n current in the path file.
    void path_file_names_project(int n) {
        std::string bytes = read(m4k() / "rechnen");
        const std::string path = "C:\\ORVALIS\\W" + std::to_string(n) + "\\D1\\";
        // A record is a two-byte length, low byte first, followed by the path and blanks. For
        // project 2 the path has 17 characters, so the bytes 17 and 0 come first and the path
        // starts at byte 262.
        std::string rec = std::string{static_cast<char>(path.size()), '\0'} + path;
        // Blanks up to 52 keep the record size, so the records behind it do not move.
        rec.resize(52, ' ');
        bytes.replace(260, 52, rec);
        // This changes the file alone. Slot 2 in memory still names W1 until a dialog is
        // confirmed.
        write(m4k() / "rechnen", bytes);
    }

    // Runs body on the program thread with the window module set up as the window
    // set-up does it, and the project dialog connected.
    static int run(const std::function<void()>& body, const std::string& script_file) {
        // argv needs writable characters, so the name is an array and not a literal.
        static char name[] = "prjtest";
        char* argv[] = {name, nullptr};
        ui::RunOptions o;
        o.program_name = "prjtest";
        o.script_path = script_file;
        return ui::run(1, argv, [&](int, char**) {
            const res::Library lib = res::load_library("orv_res.dll");
            // An ASSERT would return without a value, which this lambda with its int result does
            // not allow.
            EXPECT_NE(lib, 0);
            orv_mqw().library = lib;
            const ui::Hmenu menu = res::load_menu(lib, res::MENU_MAIN);
            ui::set_menu(ui::frame_window(), menu);
            // The lengths 6 and 17 count the closing NUL, which a string built from the plain
            // literal would lose.
            SubclassWindows(ui::frame_window(), ui::child_window(), lib, menu, 640, 475, 1,
                            std::string("S.120\0", 6), std::string("C:\\ORVALIS\\W1\\D1\0", 17));
            install_project_dialog();
            body();
            // Freed after body has run, because the menu and the dialogs are taken from this
            // library.
            res::free_library(lib);
            return 0;
        }, o);
    }

    // Command 119 from the menu, and the event it leaves for the key loop.
    static Event project_command() {
        char text[81] = {};
        // The wait is opened before the command goes out. By the time send_message returns the
        // dialog is closed, and its event must already have a place to go.
        pump_begin(text);
        ui::send_message(ui::frame_window(), win::WM_COMMAND, 119, 0);
        Event e;
        // Without an event the wait would take the script's next line.
        if (ui::pending_event().ready.load(std::memory_order_acquire) == 0) return e;
        std::int32_t scan = 0, chr = 0, kind = 0;
        e.result = pump_take(scan, chr, kind, text, 0);
        e.scan = scan;
        e.chr = chr;
        e.kind = kind;
        return e;
    }

    std::string nampr_line1() const {
        const std::string all = read(m4k() / "nampr.txt");
        // Without a line end the search gives npos and the whole text is returned.
        return all.substr(0, all.find_first_of("\r\n"));
    }
};

TEST_F(ProjectDialog, ConfirmedChoiceMakesTheProjectCurrentAndEndsTheField) {
    path_file_names_project(2);
    Event e;
    // Drive and project choice, its OK (the path file's project is preselected), OK.
    const int rc = run([&] {
        TmpSaveFlag(0);
        e = project_command();
    }, script("answer 3\nanswer 1\nanswer 1\n"));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.scan, 27);
    EXPECT_EQ(e.chr, 0);
    EXPECT_EQ(e.kind, EV_PROJECT);
    EXPECT_EQ(slot(2), "C:\\ORVALIS\\W2\\D1\\");
    EXPECT_EQ(current_plan_path(), "C:\\ORVALIS\\W2\\D1\\");
    EXPECT_EQ(nampr_line1(), "C:\\ORVALIS\\W2\\D1\\");
    EXPECT_TRUE(plan_choice().valid);
    EXPECT_EQ(plan_choice().drive, 'C');
    EXPECT_EQ(plan_choice().number, 2);
    EXPECT_EQ(project_selection().number, 2);
    // The name file holds the umlaut as 0x81 and the selection holds it as 0xFC, so the name was
    // converted. Only 9 characters are compared because the stored name is padded with blanks.
    EXPECT_EQ(project_selection().name.substr(0, 9), "B\xfcro Nord");  // Windows set
}

TEST_F(ProjectDialog, CancelAndTheLockKeepEverything) {
    path_file_names_project(2);
    // Taken after the path file was changed to project 2. The file and slot 2 therefore differ,
    // and a cancelled dialog must bring neither into line with the other.
    const std::string rechnen = read(m4k() / "rechnen");
    const std::string nampr = read(m4k() / "nampr.txt");
    struct Case {
        const char* what;
        int lock;
        const char* answers;
    };
    const std::vector<Case> cases = {
        {"choice made, then Cancel", 0, "answer 3\nanswer 1\nanswer 2\n"},
        {"choice cancelled, then Cancel", 0, "answer 3\nanswer 2\nanswer 2\n"},
        {"no choice button: Cancel", 0, "answer 2\n"},
        {"locked: the choice button does nothing, OK changes nothing", 1, "answer 3\nanswer 1\nanswer 1\n"},
        {"locked: the dialog without answers", 1, ""},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a result of 0 can come only from project_command.
        Event e{-1, -1, -1, -1};
        const int rc = run([&] {
            TmpSaveFlag(c.lock);
            e = project_command();
        }, script(c.answers));
        EXPECT_EQ(rc, 0) << c.what;
        EXPECT_EQ(e.result, 0) << c.what;
        EXPECT_EQ(slot(2), "C:\\ORVALIS\\W1\\D1\\") << c.what;
        EXPECT_EQ(read(m4k() / "rechnen"), rechnen) << c.what;
        EXPECT_EQ(read(m4k() / "nampr.txt"), nampr) << c.what;
    }
}

// A dialog procedure around the one under test: it records what the dialog shows and,
// before OK reaches it, picks entries as a user would.
struct Probe {
    // plan_probe fills these lists from the list boxes; project_probe uses projects for the two
    // texts of its dialog. The value -2 means never filled, as opposed to -1 for no selection, and
    // a pick_drive below 0 turns the picking off.
    std::vector<std::string> drives, projects, projects_after;
    int drive_sel = -2, project_sel = -2, project_sel_after = -2;
    bool choose_enabled = true;
    int pick_drive = -1, pick_project = -1;
};
// A dialog procedure is a plain function and cannot capture anything, so it reports through this
// global. Tests reset it before opening a dialog.
Probe g_probe;

std::vector<std::string> entries(ui::Hwnd d, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < ui::list_count(d, id); ++i) out.push_back(ui::list_text(d, id, i));
    return out;
}

ui::LResult plan_probe(ui::Hwnd d, std::uint32_t m, ui::WParam w, ui::LParam l) {
    // The low word of w is the control number. The picks are made before the real procedure sees
    // OK, so that it reads the new selections.
    if (m == win::WM_COMMAND && (w & 0xFFFF) == win::IDOK && g_probe.pick_drive >= 0) {
        ui::list_select(d, kPlanDriveList, g_probe.pick_drive);
        // Selecting from code sends no change message, so it is passed on by hand to refill the
        // project list. The project is picked after that, because the refill sets the selection
        // back to the first entry.
        PlanDlgProc(d, win::WM_COMMAND, win::make_wparam(kPlanDriveList, win::CBN_SELCHANGE), 0);
        g_probe.projects_after = entries(d, kPlanProjectList);
        g_probe.project_sel_after = ui::list_selection(d, kPlanProjectList);
        ui::list_select(d, kPlanProjectList, g_probe.pick_project);
    }
    const ui::LResult r = PlanDlgProc(d, m, w, l);
    // The lists are read after the real procedure has run, since it fills them while handling this
    // message.
    if (m == win::WM_INITDIALOG) {
        g_probe.drives = entries(d, kPlanDriveList);
        g_probe.projects = entries(d, kPlanProjectList);
        g_probe.drive_sel = ui::list_selection(d, kPlanDriveList);
        g_probe.project_sel = ui::list_selection(d, kPlanProjectList);
    }
    return r;
}

ui::LResult project_probe(ui::Hwnd d, std::uint32_t m, ui::WParam w, ui::LParam l) {
    const ui::LResult r = PrjDlgProc(d, m, w, l);
    if (m == win::WM_INITDIALOG) {
        g_probe.choose_enabled = ui::item_enabled(d, kPrjChooseButton);
        g_probe.projects = {ui::item_text(d, kPrjNameItem), ui::item_text(d, kPrjPlanPathItem)};
    }
    return r;
}

TEST_F(ProjectDialog, ChoiceListsDrivesWithPlansAndTheirNamedProjects) {
    // Drive E: projects 3 and 5 with plans, 4 named without a plan, 6 with a plan but
    // unnamed; drive D: a named project without a plan file is no drive to offer.
    const fs::path e = root_ / "E";
    write(e / "ORVALIS" / "W3" / "$.NAM", "Halle\n");
    write(e / "ORVALIS" / "W3" / "D1" / "PLANN", std::string(400, ' '));
    write(e / "ORVALIS" / "W4" / "$.NAM", "Ohne Plan\n");
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // escape.
    write(e / "ORVALIS" / "W5" / "$.NAM", "Br\x81" "cke\n");
    write(e / "ORVALIS" / "W5" / "D1" / "PLANN", std::string(400, ' '));
    write(e / "ORVALIS" / "W6" / "D1" / "PLANN", std::string(400, ' '));
    const fs::path d = root_ / "D";
    write(d / "ORVALIS" / "W1" / "$.NAM", "Leer\n");
    win::set_drive('D', d.string());
    win::set_drive('E', e.string());
    write(product() / "W1" / "$.NAM", "Wohnhaus\n");
    g_probe = Probe{};
    g_probe.pick_drive = 1;
    // An index in the list, not a project number. The entries of drive E: are projects 3, 4 and 5,
    // so index 2 must end as number 5.
    g_probe.pick_project = 2;
    ui::LResult r = -9;
    const int rc = run([&] {
        r = ui::dialog_box(plan_dialog_template(), ui::frame_window(), &plan_probe, 0);
    }, script("answer 1\n"));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g_probe.drives, (std::vector<std::string>{"[-C-]", "[-E-]"}));
    EXPECT_EQ(g_probe.drive_sel, 0);
    EXPECT_EQ(g_probe.projects, (std::vector<std::string>{"Wohnhaus", "Büro Nord"}));
    EXPECT_EQ(g_probe.project_sel, 0);
    // Project 4 is listed without a plan: for a project the name is enough, while the plan of
    // project 3 already brings the drive in. Project 6 is left out because it has no name.
    EXPECT_EQ(g_probe.projects_after, (std::vector<std::string>{"Halle", "Ohne Plan", "Brücke"}));
    EXPECT_EQ(g_probe.project_sel_after, 0);
    const ProjectChoice c = plan_choice();
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.drive, 'E');
    EXPECT_EQ(c.number, 5);
    // The name is stored at a fixed width of 38, whatever its own length.
    EXPECT_EQ(c.name.size(), 38u);
    EXPECT_EQ(c.name.substr(0, 6), "Br\xfc" "cke");
}

TEST_F(ProjectDialog, ProjectDialogShowsTheCurrentProjectAndGreysTheChoiceWhileLocked) {
    write(product() / "W1" / "$.NAM", "Wohnhaus\n");
    for (int lock : {1, 0}) {
        g_probe = Probe{};
        ui::LResult r = -9;
        const int rc = run([&] {
            TmpSaveFlag(lock);
            r = ui::dialog_box(project_dialog_template(), ui::frame_window(), &project_probe, 0);
        }, script("answer 2\n"));
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(r, 0) << "Cancel";
        EXPECT_EQ(g_probe.choose_enabled, lock == 0);
        EXPECT_EQ(g_probe.projects, (std::vector<std::string>{"Wohnhaus", "C:\\ORVALIS\\W1\\D1\\"}));
    }
}

TEST_F(ProjectDialog, AnUnnamedCurrentProjectIsNotConfirmed) {
    // The path file names the plan folder on a drive that is gone: nothing to confirm.
    std::string bytes = read(m4k() / "rechnen");
    // Byte 262 is the first character of the path, after the two length bytes: the drive letter
    // changes from C to F.
    bytes.replace(262, 1, "F");
    write(m4k() / "rechnen", bytes);
    const std::string nampr = read(m4k() / "nampr.txt");
    Event e{-1, -1, -1, -1};
    const int rc = run([&] {
        TmpSaveFlag(0);
        e = project_command();
    }, script("answer 1\n"));
    EXPECT_EQ(rc, 0);
    // OK was pressed, yet no event is left, because the dialog had no named project to confirm.
    EXPECT_EQ(e.result, 0);
    EXPECT_FALSE(project_selection().valid);
    EXPECT_EQ(slot(2), "C:\\ORVALIS\\W1\\D1\\");
    EXPECT_EQ(read(m4k() / "nampr.txt"), nampr);
}

TEST_F(ProjectDialog, AMissingTemplateIsReportedAndChangesNothing) {
    path_file_names_project(2);
    res::withhold_resource(kProjectDialogTemplate, true);
    Event e{-1, -1, -1, -1};
    const int rc = run([&] {
        TmpSaveFlag(0);
        e = project_command();
    }, script("answer 3\nanswer 1\nanswer 1\n"));
    // Given back before the checks: a failed ASSERT leaves the test at once and would keep the
    // template away from the tests that follow.
    res::withhold_resource(kProjectDialogTemplate, false);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(slot(2), "C:\\ORVALIS\\W1\\D1\\");
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_.back().find("Projektdialog"), std::string::npos);
}

}  // namespace
}  // namespace orv::mask::testing
