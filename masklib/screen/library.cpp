/*
 * Hands the modules their callbacks in one pass: the program arguments come first, then the
 * connect and install calls, then the start-up hooks and the clock switch. The lambdas capture
 * nothing and run only when they are called, so they read the window state of that moment.
 */
#include "masklib/screen/library.h"

#include "masklib/screen/bindfield.h"
#include "masklib/screen/describe.h"
#include "masklib/screen/posss.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/viewer.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/chain.h"
#include "masklib/services/prjdialog.h"
#include "masklib/services/startup.h"
#include "outside/starter.h"

#include <string_view>

namespace orv::mask {

void connect_library(const std::vector<std::string>& program_arguments) {
    set_program_arguments(program_arguments);
    connect_pulldown();
    viewer::install_viewer();
    connect_message_box();
    kernutil::install_starters();
    install_project_dialog();
    connect_field_binding();
    connect_description_editor();
    connect_position_search();

    StartupHooks hooks;
    hooks.window_setup = [](const std::string& title, const Chars<5>& module) {
        // The view takes its length from the array, so the module name needs no terminating null.
        iniqwwin(title, std::string_view(module.c.data(), module.c.size()));
        // Read after iniqwwin, so the caller gets the value as it stands after that call.
        return static_cast<int>(orv_mqw().resolution);
    };
    hooks.text_screen_setup = [] { Inimsk(0); };
    hooks.status_line = [] { Eas(); };
    hooks.menu_item = [](int mode, int id) { Menitm(mode, id); };
    hooks.exit_routine = [] { Endwin(); };
    hooks.frame_window = [] { return static_cast<kernutil::WindowHandle>(orv_mqw().frame); };
    set_startup_hooks(std::move(hooks));

    set_clock_switch_hook([](int value) {
        // Lmgpma works on a local copy; whatever it might write there is dropped.
        std::int32_t v = value;
        Lmgpma(1, 5, v);
    });
}

}  // namespace orv::mask
