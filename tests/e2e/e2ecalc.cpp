// Stands for the calculation program of the input test program's chain: the program
// list names it second, so the calculation start chains to it. It keeps the hand-over
// files as it found them (before its own start-up can touch them), starts as a called
// step and writes what it was handed into e2ecalc.txt of its work folder, whole, once
// it is done, so that a test can wait for that file.
#include "masklib/screen/library.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/startup.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// The same program stands in as the listing program SOKL3 of the footing chain: it
// then writes sokl3.txt and keeps nothing.
#ifndef E2E_REPORT
#define E2E_REPORT "e2ecalc"
#define E2E_KEEPS_FILES 1
#endif

namespace {

using namespace orv;
using namespace orv::mask;

int run(int argc, char** argv) {
    // The work folder is the current folder: stapcom, arbi and STAP lie there.
    for (const char* name : {"stapcom", "arbi", "STAP"}) {
        if (!E2E_KEEPS_FILES) break;
        std::error_code ec;
        std::filesystem::copy_file(name, std::string("e2ecalc.") + name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    connect_library(std::vector<std::string>(argv + 1, argv + argc));

    Array1<Chars<12>, 5> programs;
    Array1<Chars<5>, 5> modules;
    Inialr(16, 10, 0, 0, 16, "R.491", programs, "E2ECALC", 7, "RECHNEN", "     ", "01.03.1996", modules, 2, 2);

    const COMMAL& m = commal();
    const COMPOS& p = compos();
    std::ostringstream out;
    out << "args=" << argc - 1 << "\n";
    out << "called_step=" << orv_pos().called_step << "\n";
    out << "run_state=" << m.run_state << "\n";
    out << "number=" << p.number << "\n";
    out << "name=" << p.name.str() << "\n";
    out << "writer=" << m.writer.str() << "\n";
    out << "pid=" << ::getpid() << "\n";

    const std::string report = out.str();
    set_program_end_hook([report](int code) {
        {
            std::ofstream f(E2E_REPORT ".tmp", std::ios::binary | std::ios::trunc);
            f << report << "exit=" << code << "\n";
        }
        std::rename(E2E_REPORT ".tmp", E2E_REPORT ".txt");
        io::close_all();
        ui::exit_program(code);
    });
    end_program(0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return ui::run(argc, argv, run); }
