// Dialog procedures of the general library for the resource library's templates.
#include <cstdio>

#include "outside/kernutil.h"
#include "platform/ui/dialogs.h"
#include "platform/win/messages.h"

namespace orv::kernutil {

using namespace orv::win;

// Template 103. The caller passes its module number less 64.
std::intptr_t AboutOrvalisQuickWinDlg(WindowHandle dialog, std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            Center_Window(dialog);
            char text[40];
            std::snprintf(text, sizeof text, "Programm %03ld", static_cast<long>(lparam) + 64);
            ui::set_item_text(dialog, 1001, text);
            return 1;
        }
        case WM_COMMAND: {
            const int id = loword(wparam);
            if (id == IDOK || id == IDCANCEL) {
                ui::end_dialog(dialog, id);
                return 1;
            }
            return 0;
        }
        case WM_CLOSE:
            ui::end_dialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

}  // namespace orv::kernutil
