// Runs the reading of one input inside the window system, offscreen, as a program of
// the suite runs it: main window set up from the installed orvalis.ini and BCONF, and a
// script of a few Esc keys, so that the error boxes of one input are answered and any
// further wait for the user ends the run (exit code 3) instead of hanging. A message box
// takes its default button.
#pragma once

#include "fuzz_folder.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/screen.h"
#include "outside/kernutil.h"
#include "platform/ui/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

namespace orv::fuzz {

// A fresh drive with the installed window set-up files in place.
inline Drive& fresh_screen_drive() {
    Drive& d = Drive::get();
    d.fresh();
    d.copy_source("data/orvalis.ini", "WINDOWS/orvalis.ini");
    d.copy_source("data/BCONF", "ORVALIS/M4K/BCONF");
    return d;
}

// Runs body on the program thread after the main window's set-up. An exception that is
// no end of the program is a fault of the reader: the target stops on it.
inline int run_in_window(const std::function<void()>& body) {
    Drive& d = Drive::get();
    const std::string script = d.script();
    // Messages go nowhere: the reader's answer is what the target checks, and message
    // boxes in their thousands would only slow the run down.
    kernutil::set_message_sink([](kernutil::MessageKind, kernutil::WindowHandle, const std::string&) { return 1; });
    std::string name = "fuzz";
    char* argv[] = {name.data(), nullptr};
    ui::RunOptions o;
    o.program_name = name;
    o.script_path = script;
    return ui::run(1, argv, [&](int, char**) {
        try {
            mask::iniqwwin("Fuzz", "R.409");
            mask::Inimsk(0, 0, 0, 0, 0);
            body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fuzz: the reader threw: %s\n", e.what());
            std::abort();
        }
        return 0;
    }, o);
}

// The picture window over the whole text screen, set in BCONF as a mask's picture
// block sets it before the viewer shows a picture there. Program thread.
inline void picture_window_on_whole_screen() {
    int istat = 0;
    mask::Lbconf(istat, 25);
    mask::Lbcset(6, 1);
    mask::Lbcset(7, 24);
    mask::Lbcset(8, 80);
    mask::Lbcset(9, 1);
    mask::Sbconf(istat, 25);
}

}  // namespace orv::fuzz
