// Runs the reading of one input as a program of the suite runs it, without a window:
// a damaged file that ends the program unwinds the reading, as the end of a real run
// does, and the target goes on with the next input. Messages go nowhere; an exception
// that is no end of the program is a fault of the reader and stops the target.
#pragma once

#include "fuzz_folder.h"

#include "masklib/services/chain.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

namespace orv::fuzz {

// Path slot `slot` := the folder (Windows form, with its final backslash).
inline void set_slot(int slot, const std::string& folder) {
    io::Setpfd(slot, static_cast<int>(folder.size()), folder);
}

// The plan folder C:\ORVALIS\W1\D1\ as path slot 2, with a plan file of one free row
// unless the input is the plan file.
inline void plan_folder(Drive& d, bool with_plan_file = true) {
    if (with_plan_file) d.put("ORVALIS/W1/D1/PLANN", std::string(400, ' '));
    set_slot(2, "C:\\ORVALIS\\W1\\D1\\");
}

struct ProgramEnded {
    int code;
};

// The exit code the program ended with, or -1 when the body returned. Readers of the
// outside libraries, which never end the program, use this too.
inline int run_reader(const std::function<void()>& body) {
    kernutil::set_message_sink([](kernutil::MessageKind, kernutil::WindowHandle, const std::string&) { return 1; });
    int code = -1;
    try {
        body();
    } catch (const ProgramEnded& e) {
        code = e.code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz: the reader threw: %s\n", e.what());
        std::abort();
    }
    io::close_all();
    return code;
}

// As run_reader for the readers of the mask library, which end the program on a
// damaged file.
inline int run_as_program(const std::function<void()>& body) {
    mask::set_program_end_hook([](int code) { throw ProgramEnded{code}; });
    return run_reader(body);
}

}  // namespace orv::fuzz
