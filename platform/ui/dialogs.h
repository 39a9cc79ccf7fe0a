// Message boxes and template dialogs, shown modally by the window thread.
//
// A dialog works the Windows way: a template lists the controls with their ids, and a
// dialog procedure receives WM_INITDIALOG (lParam = the caller's parameter), WM_COMMAND
// (wParam = id | notification << 16: BN_CLICKED for buttons and check boxes, LBN_SELCHANGE
// and LBN_DBLCLK for list boxes, CBN_SELCHANGE for combo boxes, EN_CHANGE for edits) and
// WM_CLOSE, and sets and reads its controls by id. Enter is the default button, Esc is
// IDCANCEL, closing the window is WM_CLOSE and then, unless the procedure takes it,
// IDCANCEL. The procedure runs on the thread that called dialog_box, as on Windows, and
// ends the dialog with end_dialog.
//
// Under a script (or offscreen without one) a message box takes the next "answer" and a
// dialog gets the next answers as clicks on the buttons with those ids; without one the
// default button is taken, with a line on standard error. A dialog that is still open
// after its default button and IDCANCEL ends with 0.
//
// Texts are UTF-8. Coordinates of templates are dialog pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/window.h"

namespace orv::ui {

// type: MB_OK ... MB_RETRYCANCEL | MB_ICON... | MB_DEFBUTTON1-3. Answers IDOK ... IDNO.
int message_box(Hwnd owner, const std::string& text, const std::string& caption, std::uint32_t type);

enum class ControlKind {
    Static,     // text
    Edit,       // one line of text
    ListBox,
    ComboBox,   // drop-down list without own text
    CheckBox,
    Button,
    DefButton,  // the default button (Enter)
    Picture,    // a canvas of its size that the procedure draws on (dialog_canvas)
};

struct DialogControl {
    ControlKind kind = ControlKind::Static;
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    bool disabled = false;
};

struct DialogTemplate {
    std::string title;
    int width = 0, height = 0;
    std::vector<DialogControl> controls;
};

using DlgProc = LResult (*)(Hwnd dialog, std::uint32_t message, WParam, LParam);

// Runs the dialog modally and answers what the procedure gave end_dialog (-1 when two
// controls share an id other than -1, the id of texts nobody addresses, or when the
// window system is not running).
LResult dialog_box(const DialogTemplate&, Hwnd owner, DlgProc proc, LParam param);
void end_dialog(Hwnd dialog, LResult result);

// Controls by id. Unknown ids do nothing and read as empty, unchecked or LB_ERR.
void set_item_text(Hwnd dialog, int id, const std::string& utf8);
std::string item_text(Hwnd dialog, int id);
void enable_item(Hwnd dialog, int id, bool enable);
bool item_enabled(Hwnd dialog, int id);
void check_item(Hwnd dialog, int id, int state);  // BST_CHECKED or BST_UNCHECKED
int item_checked(Hwnd dialog, int id);
// List and combo boxes.
int list_add(Hwnd dialog, int id, const std::string& utf8);  // index of the new entry
void list_clear(Hwnd dialog, int id);
int list_count(Hwnd dialog, int id);
std::string list_text(Hwnd dialog, int id, int index);
void list_select(Hwnd dialog, int id, int index);  // -1 selects nothing
int list_selection(Hwnd dialog, int id);           // LB_ERR when none
// Places the dialog at (x, y) on the screen with the given outer size.
void move_dialog(Hwnd dialog, int x, int y, int width, int height);
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Rect item_rect(Hwnd dialog, int id);  // in dialog pixels
// The canvas of a Picture control; drawing on it shows at once. Only the thread that
// runs the dialog's procedure draws on it; nullptr for another id.
Canvas* dialog_canvas(Hwnd dialog, int id);

}  // namespace orv::ui
