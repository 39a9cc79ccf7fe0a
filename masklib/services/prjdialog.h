// The project dialog of the main window (menu command 119 and F12) and its drive and
// project choice: templates 113 and 114 of the resource library, their dialog
// procedures PrjDlgProc and PlanDlgProc (declared in paths.h), and the command that
// makes the chosen project current.
#pragma once

#include "platform/ui/dialogs.h"

#include <string>

namespace orv::mask {

inline constexpr int kProjectDialogTemplate = 113;
inline constexpr int kPlanDialogTemplate = 114;

// Controls of template 113: OK 1, Cancel 2, the drive and project choice 3, the plan
// path 1009 and the project name 1010 (texts).
inline constexpr int kPrjChooseButton = 3;
inline constexpr int kPrjPlanPathItem = 1009;
inline constexpr int kPrjNameItem = 1010;
// Controls of template 114: OK 1, Cancel 2, the drives 1010 and the projects 1011
// (combo boxes).
inline constexpr int kPlanDriveList = 1010;
inline constexpr int kPlanProjectList = 1011;

ui::DialogTemplate project_dialog_template();
ui::DialogTemplate plan_dialog_template();

// A project as the dialogs hand it on: drive letter, name (38 characters, Windows
// character set, blank-padded) and number 1-80. valid is false when nothing is known.
struct ProjectChoice {
    bool valid = false;
    char drive = ' ';
    std::string name;
    int number = 0;
};
// What the project dialog showed last (its current project, or the choice of the
// drive and project dialog).
ProjectChoice project_selection();
// What the drive and project dialog returned with OK last.
ProjectChoice plan_choice();

// Command 119: shows the project dialog on the main window. When it is confirmed while
// the project-change lock is 0 and the choice differs in drive or number from the
// current plan path, the choice becomes the current project (PrjSetzen) and the path
// and plan tables are loaded again; then true (the window module ends the field with
// the project-change event).
bool project_dialog_command();

// Registers templates 113 and 114 and connects command 119 to project_dialog_command.
void install_project_dialog();

}  // namespace orv::mask
