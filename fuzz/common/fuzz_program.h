// Runs the reading of one input as a program of the suite runs it, without a window:
// a damaged file that ends the program unwinds the reading, as the end of a real run
// does, and the target goes on with the next input. Messages are kept for the target to
// check; an exception that is no end of the program is a fault of the reader and stops
// the target.
#pragma once

#include "fuzz_folder.h"

#include "masklib/services/chain.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The messages of the input read last.
inline std::vector<std::string>& messages() {
    static std::vector<std::string> m;
    return m;
}

// A failure must be told with the file's name: a silent one stops the target.
inline void require_naming(const std::string& text, std::string_view file) {
    auto lower = [](std::string_view s) {
        std::string l(s);
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
        return l;
    };
    if (lower(text).find(lower(file)) != std::string::npos) return;
    std::fprintf(stderr, "fuzz: a failure without the name %.*s: \"%s\"\n", static_cast<int>(file.size()),
                 file.data(), text.c_str());
    std::abort();
}
inline void require_message_naming(std::string_view file) {
    std::string all;
    for (const std::string& m : messages()) all += m + "\n";
    require_naming(all, file);
}

// The exit code the program ended with, or -1 when the body returned. Readers of the
// outside libraries, which never end the program, use this too.
inline int run_reader(const std::function<void()>& body) {
    messages().clear();
    kernutil::set_message_sink([](kernutil::MessageKind, kernutil::WindowHandle, const std::string& text) {
        messages().push_back(text);
        return 1;
    });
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
