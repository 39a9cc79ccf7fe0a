/*
 * Runs two nested modal dialogs: the first shows the current project, and its choose button opens
 * a second one that picks a drive and a project on it. The two share file-level state: the first
 * works on a selection read from the path file, the second leaves its result in a separate
 * variable, and a confirmed result is copied into the selection. Neither dialog switches anything
 * itself. The command that opens the first one compares the selection with the plan path in use
 * after OK, sets the project if they differ, and then reloads.
 */
#include "masklib/services/prjdialog.h"

#include "masklib/screen/winmod.h"
#include "masklib/screen/screen.h"
#include "masklib/services/paths.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "outside/resources.h"
#include "platform/base/text.h"
#include "platform/io/units.h"
#include "platform/win/charset.h"
#include "platform/win/filenames.h"
#include "platform/win/messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv::mask {

namespace {

// Upper end of both searches: a project numbered 81 would neither bring its drive into the drive
// list nor appear in the project list.
constexpr int kLastProject = 80;
// Further combo-box notifications of the Windows vocabulary: the list closed up, the
// selection ended with a choice.
constexpr int kCbnCloseUp = 8;
// Both values sit in the high word of a WM_COMMAND wparam, beside the control's id in the low
// word.
constexpr int kCbnSelEndOk = 9;

// Both dialogs are modal and run on the window thread only.
ProjectChoice g_selection;
// Written only when the plan dialog ends with OK on a listed pair. A cancelled dialog leaves an
// earlier choice of the same run in place, so the dialog's result must be tested too.
ProjectChoice g_choice;

// Translates list positions back to values: entry i of a combo box belongs to element i of its
// vector. Each list_add therefore needs its push_back, and each list_clear an emptied vector.
struct PlanLists {
    std::vector<char> drives;
    std::vector<int> projects;  // the numbers of the entries of 1011
};
PlanLists g_lists;

// The number is not padded and the path ends with a backslash, ready for a file name: drive D and
// project 7 give D:\ORVALIS\W7\D1\.
std::string plan_path_of(char drive, int n) {
    return std::string(1, drive) + ":\\ORVALIS\\W" + std::to_string(n) + "\\D1\\";
}

// Drive D becomes "[-D-]", the form in which Windows list boxes show drives.
std::string drive_entry(char drive) { return std::string("[-") + drive + "-]"; }

bool plan_file_exists(char drive, int n) {
    const io::Inquiry q = io::inquire(plan_path_of(drive, n) + "PLANN");
    return q.exists;
}

// Stops at the first plan file found; a drive without one costs 80 inquiries.
bool drive_has_plan(char drive) {
    for (int n = 1; n <= kLastProject; ++n)
        if (plan_file_exists(drive, n)) return true;
    return false;
}

// A wparam of 0x000803F3 splits into id 1011 (0x3F3) here and code 8, the list closed up, in the
// function below.
int command_id(ui::WParam w) { return static_cast<int>(w & 0xFFFF); }
int notification(ui::WParam w) { return static_cast<int>((w >> 16) & 0xFFFF); }

// The current project as the path file names it; the name in the Windows set.
ProjectChoice current_project() {
    ProjectChoice c;
    std::string drive, name;
    int number = 0;
    // A project whose name cannot be read is not offered as the current one.
    if (PrjAktuell(drive, name, number) != 1 || drive.empty() || number < 1) return c;
    c.valid = true;
    // Upper case, because the plan dialog compares this letter with its loop over C to Z.
    c.drive = ascii_upper(drive[0]);
    c.number = number;
    c.name = win::oem_to_windows(name);
    return c;
}

// An invalid selection blanks both fields, so no text of an earlier project stays visible.
void show_selection(ui::Hwnd dialog) {
    if (!g_selection.valid) {
        ui::set_item_text(dialog, kPrjNameItem, "");
        ui::set_item_text(dialog, kPrjPlanPathItem, "");
        return;
    }
    ui::set_item_text(dialog, kPrjNameItem, win::windows_to_utf8(trim_right(g_selection.name)));
    ui::set_item_text(dialog, kPrjPlanPathItem,
                      win::windows_to_utf8(plan_path_of(g_selection.drive, g_selection.number)));
}

// Project numbers may have gaps, so the preselected number has to be turned into a position: with
// projects 2, 5 and 9, preselect 5 gives position 1. A preselect of 0 matches nothing and falls
// back to the first entry.
void fill_projects(ui::Hwnd dialog, char drive, int preselect) {
    ui::list_clear(dialog, kPlanProjectList);
    g_lists.projects.clear();
    int selected = -1;
    for (int n = 1; n <= kLastProject; ++n) {
        std::string name;
        if (PrjNameNr(drive, n, name) != 1) continue;
        // Taken before the push_back, while the size is still the index this entry is about to
        // get.
        if (n == preselect) selected = static_cast<int>(g_lists.projects.size());
        g_lists.projects.push_back(n);
        ui::list_add(dialog, kPlanProjectList, win::windows_to_utf8(trim_right(name)));
    }
    // With no project found, the selection stays -1 and OK later ends the dialog as a cancel.
    if (selected < 0 && !g_lists.projects.empty()) selected = 0;
    ui::list_select(dialog, kPlanProjectList, selected);
}

// Hands the dialog the address of the selection, which is a file-level variable and so outlives
// the modal loop. A missing template answers 0, the same as a cancel.
ui::LResult show_plan_choice(ui::Hwnd owner) {
    res::register_dialog_template(kPlanDialogTemplate, plan_dialog_template());
    const std::optional<ui::DialogTemplate> t = res::dialog_template(orv_mqw().library, kPlanDialogTemplate);
    if (!t) {
        // Message texts are in the OEM set, where 0x81 is the u umlaut; the dialog templates hold
        // UTF-8 instead.
        kernutil::Error_Message("Die Auswahl von Laufwerk und Projekt ist nicht verf\x81gbar.");
        return 0;
    }
    return ui::dialog_box(*t, owner, &PlanDlgProc, reinterpret_cast<ui::LParam>(&g_selection));
}

}  // namespace

ui::DialogTemplate project_dialog_template() {
    ui::DialogTemplate t;
    t.title = "Projekt";
    t.width = 360;
    t.height = 150;
    t.controls = {
        {ui::ControlKind::Static, -1, 15, 15, 90, 16, "Projekt:", false},
        {ui::ControlKind::Static, kPrjNameItem, 110, 15, 235, 16, "", false},
        {ui::ControlKind::Static, -1, 15, 40, 90, 16, "Planverzeichnis:", false},
        {ui::ControlKind::Static, kPrjPlanPathItem, 110, 40, 235, 16, "", false},
        {ui::ControlKind::DefButton, win::IDOK, 15, 100, 100, 24, "OK", false},
        {ui::ControlKind::Button, win::IDCANCEL, 130, 100, 100, 24, "Abbrechen", false},
        {ui::ControlKind::Button, kPrjChooseButton, 245, 100, 100, 24, "Projekt w\xc3\xa4hlen...", false},
    };
    return t;
}

ui::DialogTemplate plan_dialog_template() {
    ui::DialogTemplate t;
    t.title = "Laufwerk und Projekt";
    t.width = 360;
    t.height = 150;
    t.controls = {
        {ui::ControlKind::Static, -1, 15, 15, 80, 16, "Laufwerk:", false},
        {ui::ControlKind::ComboBox, kPlanDriveList, 100, 12, 80, 120, "", false},
        {ui::ControlKind::Static, -1, 15, 45, 80, 16, "Projekt:", false},
        {ui::ControlKind::ComboBox, kPlanProjectList, 100, 42, 245, 200, "", false},
        {ui::ControlKind::DefButton, win::IDOK, 130, 100, 100, 24, "OK", false},
        {ui::ControlKind::Button, win::IDCANCEL, 245, 100, 100, 24, "Abbrechen", false},
    };
    return t;
}

ProjectChoice project_selection() { return g_selection; }
ProjectChoice plan_choice() { return g_choice; }

std::intptr_t PrjDlgProc(std::intptr_t dialog, std::uint32_t message, std::uintptr_t wparam, std::intptr_t) {
    switch (message) {
        case win::WM_INITDIALOG:
            kernutil::Center_Window(static_cast<kernutil::WindowHandle>(dialog));
            // Replaces the empty selection set before the dialog opened, so OK without a choice
            // confirms the path file's project.
            g_selection = current_project();
            show_selection(dialog);
            ui::enable_item(dialog, kPrjChooseButton, project_change_lock() != 1);
            return 1;
        case win::WM_COMMAND:
            switch (command_id(wparam)) {
                case win::IDOK: ui::end_dialog(dialog, 1); return 1;
                case win::IDCANCEL: ui::end_dialog(dialog, 0); return 1;
                case kPrjChooseButton:
                    // A scripted click reaches the procedure even when the button is grey.
                    if (project_change_lock() == 1) return 1;
                    // The test for more than 0 shuts out both a cancel (0) and a dialog that could
                    // not be shown (-1); the displayed project then stays.
                    if (show_plan_choice(dialog) > 0 && g_choice.valid) {
                        g_selection = g_choice;
                        show_selection(dialog);
                    }
                    return 1;
                default: return 0;
            }
        case win::WM_CLOSE: ui::end_dialog(dialog, 0); return 1;
        default: return 0;
    }
}

// lparam of the init message: the project dialog's selection, or 0 for the path file's
// current project.
std::intptr_t PlanDlgProc(std::intptr_t dialog, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    switch (message) {
        case win::WM_INITDIALOG: {
            kernutil::Center_Window(static_cast<kernutil::WindowHandle>(dialog));
            const auto* shown = reinterpret_cast<const ProjectChoice*>(lparam);
            const ProjectChoice current = shown && shown->valid ? *shown : current_project();
            g_lists = PlanLists{};
            ui::list_clear(dialog, kPlanDriveList);
            int selected = -1;
            for (char d = 'C'; d <= 'Z'; ++d) {
                // The tests run from the drive itself to its files, so a drive that is absent or
                // fails DrvTest is not searched for plans.
                if (!win::drive_present(d) || DrvTest(d) != 1 || !drive_has_plan(d)) continue;
                if (current.valid && d == current.drive) selected = static_cast<int>(g_lists.drives.size());
                g_lists.drives.push_back(d);
                ui::list_add(dialog, kPlanDriveList, drive_entry(d));
            }
            if (selected < 0 && !g_lists.drives.empty()) selected = 0;
            ui::list_select(dialog, kPlanDriveList, selected);
            if (selected >= 0) {
                const char d = g_lists.drives[static_cast<std::size_t>(selected)];
                // The current number counts only on its own drive. If the current project is D 5
                // but D is not listed, the first drive is selected and its first project
                // preselected.
                fill_projects(dialog, d, current.valid && d == current.drive ? current.number : 0);
            }
            return 1;
        }
        case win::WM_COMMAND: {
            const int id = command_id(wparam);
            const int code = notification(wparam);
            // One pick can send more than one of these codes; each rebuilds the project list from
            // the drive selected at that moment.
            if (id == kPlanDriveList &&
                (code == win::CBN_SELCHANGE || code == kCbnCloseUp || code == kCbnSelEndOk)) {
                const int k = ui::list_selection(dialog, kPlanDriveList);
                if (k >= 0 && static_cast<std::size_t>(k) < g_lists.drives.size())
                    fill_projects(dialog, g_lists.drives[static_cast<std::size_t>(k)], 0);
                return 1;
            }
            if (id == win::IDOK) {
                const int k = ui::list_selection(dialog, kPlanDriveList);
                const int p = ui::list_selection(dialog, kPlanProjectList);
                // Without a drive and a project there is nothing to choose.
                if (k < 0 || p < 0 || static_cast<std::size_t>(k) >= g_lists.drives.size() ||
                    static_cast<std::size_t>(p) >= g_lists.projects.size()) {
                    ui::end_dialog(dialog, 0);
                    return 1;
                }
                // Positions become values here: with drives C and D and projects 2, 5 and 9,
                // positions 1 and 2 give D and 9.
                ProjectChoice c;
                c.valid = true;
                c.drive = g_lists.drives[static_cast<std::size_t>(k)];
                c.number = g_lists.projects[static_cast<std::size_t>(p)];
                PrjNameNr(c.drive, c.number, c.name);
                g_choice = c;
                ui::end_dialog(dialog, 1);
                return 1;
            }
            if (id == win::IDCANCEL) {
                ui::end_dialog(dialog, 0);
                return 1;
            }
            return 0;
        }
        case win::WM_CLOSE: ui::end_dialog(dialog, 0); return 1;
        default: return 0;
    }
}

// Answers true only when another project has been set and the reload has run; cancel, an unchanged
// project and failures all answer false.
bool project_dialog_command() {
    res::register_dialog_template(kProjectDialogTemplate, project_dialog_template());
    const std::optional<ui::DialogTemplate> t = res::dialog_template(orv_mqw().library, kProjectDialogTemplate);
    if (!t) {
        kernutil::Error_Message("Der Projektdialog ist nicht verf\x81gbar; das Projekt bleibt.");
        return false;
    }
    g_selection = ProjectChoice{};
    g_choice = ProjectChoice{};
    const ui::LResult r = ui::dialog_box(*t, window_module_state().frame, &PrjDlgProc, 0);
    if (r == -1) {
        kernutil::Error_Message("Der Projektdialog kann nicht gezeigt werden; das Projekt bleibt.");
        return false;
    }
    // The lock is tested again after the dialog, so while it is set even OK changes nothing.
    if (r == 0 || project_change_lock() != 0 || !g_selection.valid) return false;

    std::string drive, name;
    int number = 0;
    PrjName(current_plan_path(), drive, name, number);
    // The blank stands for a plan path that yields no drive; it equals no drive letter, so the
    // chosen project is then set.
    const char now = drive.empty() ? ' ' : ascii_upper(drive[0]);
    if (now == g_selection.drive && number == g_selection.number) return false;
    // The reload must follow a successful set; if setting fails, nothing is reloaded.
    if (PrjSetzen(g_selection.drive, g_selection.number) != 1) return false;
    startup_reload();
    return true;
}

// Both opening functions register their template again, so they do not depend on this call; the
// hook does.
void install_project_dialog() {
    res::register_dialog_template(kProjectDialogTemplate, project_dialog_template());
    res::register_dialog_template(kPlanDialogTemplate, plan_dialog_template());
    set_project_dialog_hook([] { return project_dialog_command(); });
}

}  // namespace orv::mask
