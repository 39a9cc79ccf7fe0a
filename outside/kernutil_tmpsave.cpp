// The general library's dialog procedure of the temporary-save dialog (template 112 of
// the resource library): OK saves, Cancel and closing do not.
#include "outside/kernutil.h"
#include "platform/ui/dialogs.h"
#include "platform/win/messages.h"

namespace orv::kernutil {

using namespace orv::win;

std::intptr_t TemporarySpeichernDlg(WindowHandle dialog, std::uint32_t message, std::uintptr_t wparam,
                                    std::intptr_t /*lparam*/) {
    switch (message) {
        case WM_INITDIALOG:
            Center_Window(dialog);
            return 1;
        case WM_COMMAND: {
            const int id = loword(wparam);
            if (id == IDOK || id == IDCANCEL) {
                ui::end_dialog(dialog, id == IDOK ? 1 : 0);
                return 1;
            }
            return 0;
        }
        case WM_CLOSE:
            ui::end_dialog(dialog, 0);
            return 1;
        default:
            return 0;
    }
}

}  // namespace orv::kernutil
