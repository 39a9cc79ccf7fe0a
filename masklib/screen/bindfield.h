// The load-transfer binding of the input field being edited: its cell of the
// load-transfer table held in the field binding area, handed to the load-transfer
// dialog through the window module's selection area, and written back when the field
// is left; the binding dialog of a field and the value text shown in it.
//
// Program thread only (the selection area is read by command 120 on the window thread
// while the program thread waits for input).
#pragma once

#include "platform/ui/dialogs.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::mask {

inline constexpr int kSourcePathChars = 260;

// The field binding area.
struct FieldBinding {
    std::int32_t copy_request = 0;  // Tab or "+" left a numeric field
    std::int32_t selection = 0;     // kind of the field's binding
    std::int16_t unit = 0;          // 1 force, 2 moment, 3 moment per area; 0 no transfer
    std::int32_t support = 0, load = 0, component = 0;
    double factor = 0.0, value = 0.0;
    std::array<std::int32_t, 3> further{};
    std::string source_path;   // up to its NUL
    std::string second_text;   // the current position's name
    std::int32_t changed = 0;  // result of the last load-transfer dialog
};
FieldBinding& field_binding();

// The window module's selection area: the twelve fields of the load-transfer dialog,
// then the dialog result and the binding number of the current field.
struct SelectionArea {
    std::int32_t selection = 0;
    std::int16_t unit = 0;
    std::int32_t support = 0, load = 0, component = 0;
    double factor = 0.0, value = 0.0;
    std::array<std::int32_t, 3> further{};
    std::string source_path;
    std::string second_text;
    std::int32_t result = 0;
    // The binding number of the current field is the window module's
    // field_binding_number().
    std::int32_t* caller_selection = nullptr;
    std::int32_t unit32 = 0;
};
SelectionArea& selection_area();

// Field entry (mode 1) and exit (mode 0) of cell (i, j, k); (si, sj, sk) is the cell
// whose binding Tab or "+" copies. 1 when a binding was copied.
int Loadmenu(int mode, int i, int j, int k, int si, int sj, int sk);
// Direction 1: the arguments into the selection area; 0: the area into the arguments
// (the source path keeps only what follows its last backslash).
void XchgLoadBinding(int direction, std::int32_t& selection, std::int16_t unit, std::int32_t& support,
                     std::int32_t& load, std::int32_t& component, double& factor, double& value,
                     std::array<std::int32_t, 3>& further, std::string& source_path, std::string& second_text,
                     std::int32_t& changed);
// The value text of a binding (64 characters, NUL after the text).
void Lwtext(std::int32_t selection, std::int16_t unit, std::int32_t support, std::int32_t load,
            std::int32_t component, double factor, double value, std::string_view source_path,
            std::array<char, 64>& text);
std::string Lwtext(std::int32_t selection, std::int16_t unit, std::int32_t support, std::int32_t load,
                   std::int32_t component, double factor, double value, std::string_view source_path);
// The modal binding dialog of a field; 0 (cancel) sets the selection word and the
// area's selection to 0.
void ShowLoadBindDialog(std::int32_t& selection);
ui::LResult LoadBindDlgProc(ui::Hwnd dialog, std::uint32_t message, ui::WParam wparam, ui::LParam lparam);
// Template 122 as the resource library holds it.
ui::DialogTemplate load_bind_template();
// Menu command 120: the load-transfer dialog on the selection area, the number through
// Lwfrei; 0 when cancelled, else EV_TRANSFER_POSITIVE or EV_TRANSFER_NEGATIVE.
int load_transfer_command();
// Connects ShowLoadBindDialog to the field editor and command 120 to the window module.
void connect_field_binding();

}  // namespace orv::mask
