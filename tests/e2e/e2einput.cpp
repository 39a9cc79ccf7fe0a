// An input program of the test chain, with the footing input program's calling order:
// the start-up, the data-file code list before every call of the position main mask (or
// of the modify mode when a position name is on the command line), and the run state
// acted on. Its whole input is one number on a mask of its own, kept as the input
// record arb1 (one REAL); it saves at the end of the input by calling the position save
// itself. Run state 5 writes a small listing and chains to the listing step. The
// calculation start chains to the second entry of its program list, E2ECALC.EXE.
#include "masklib/screen/describe.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/library.h"
#include "masklib/screen/posmask.h"
#include "masklib/screen/posss.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/openan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"

#include <cstdio>
#include <string>
#include <vector>

// The same program stands in as the footing input program (e2efund) for the
// calculation's end-to-end tests: its own name and module code then come from the build.
#ifndef E2E_SELF
#define E2E_SELF "E2EINPUT"
#define E2E_MODULE "R.490"
#endif

namespace {

using namespace orv;
using namespace orv::mask;

constexpr int kWorkUnit = 30;

// Label and field of the input mask.
constexpr int kRow = 10;
constexpr int kLabelColumn = 10;
constexpr int kFieldColumn = 32;

void fail(const std::string& what) {
    std::fprintf(stderr, "e2einput: %s\n", what.c_str());
    Endwin();
    end_program(1);
}

bool read_input(float& value) {
    int istat = 0;
    Openan(kWorkUnit, istat, 4, "arb1", kUnknown, kUnformatted, kSequential, 0, 4);
    const io::IoResult r = io::read_unf(kWorkUnit, {value});
    io::close(kWorkUnit);
    return r.ok();
}

bool write_input(float value) {
    int istat = 0;
    Openan(kWorkUnit, istat, 4, "arb1", kUnknown, kUnformatted, kSequential, 0, 4);
    const bool ok = io::write_unf(kWorkUnit, {value}).ok();
    return io::close(kWorkUnit).ok() && ok;
}

// The input of run states 1 and 3; leaves the field's result in the key-code word.
// arb1 holds the value shown before the field waits, so that a save request from the
// field saves what the screen shows.
void input() {
    COMMAL& m = commal();
    float value = 0.0f;
    if (m.run_state == 3 && !read_input(value)) {
        fail("arb1 cannot be read");
        return;
    }
    if (!write_input(value)) {
        fail("arb1 cannot be written");
        return;
    }
    orv_mqw().input_mask = 1;
    Eas();
    Lmprin(1, 2, kLabelColumn, kRow, 20, "Testwert [kN]      :", 3);
    float alternative = 0.0f, taken = value;
    int key = 0;
    Numein(kFieldColumn, kRow, 8, "F8.2", value, alternative, key, 2, taken, -99999.0f, 99999.0f);
    m.key_code = key;
    if (key == 2 || key == 3 || key == 5) return;
    if (!write_input(taken)) fail("arb1 cannot be written");
}

// The input listing in the position's data file of code 3, then the listing step.
void listing() {
    const COMPOS& p = compos();
    float value = 0.0f;
    if (!read_input(value)) {
        fail("arb1 cannot be read");
        return;
    }
    std::string name;
    Posnsr(p.number, 3, name);
    int istat = 0;
    Openan(kWorkUnit, istat, 14, name, kUnknown, kFormatted, kSequential, 0, 2);
    bool ok = io::write(kWorkUnit, "(A)", {std::string("EINGABELISTE ") + p.name.str()}).ok();
    ok = io::write(kWorkUnit, "(A,F10.2)", {std::string("Testwert ="), value}).ok() && ok;
    ok = io::close(kWorkUnit).ok() && ok;
    if (!ok) {
        fail("the listing cannot be written");
        return;
    }
    Endwin();
    Chaist("AUSG.EXE");
}

int run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    connect_library(args);
    connect_position_search();
    connect_description_editor();

    Array1<Chars<12>, 5> programs;
    programs[1] = E2E_SELF ".EXE";
    programs[2] = "E2ECALC.EXE";
    Array1<Chars<5>, 5> modules;
    modules.fill(Chars<5>(E2E_MODULE));
    Inialr(16, 10, 0, 0, 16, E2E_MODULE, programs, E2E_SELF, 7, "RECHNEN", "1.00a", "01.03.1996", modules, 0, 2);

    COMMAL& m = commal();
    // One argument: the position to edit at once.
    Chars<16> name;
    const bool direct = args.size() == 1;
    if (direct && !position_argument(args[0], name)) {
        stop_program();
        return 0;
    }
    m.key_code = 0;
    for (;;) {
        PositionFiles& files = position_files();
        files.count = 3;
        files.codes[1] = 16;
        files.codes[2] = 17;
        files.codes[3] = 19;
        if (direct) {
            m.run_state = 3;
            Modifi(name);
        } else {
            Mask();
        }
        switch (m.run_state) {
            case 1:
            case 3: {
                input();
                const int key = m.key_code;
                const bool save = m.run_state == 1 ? key != 2 && key != 3 && key != 5 : key != 3 && key != 5;
                if (!save) break;
                orv_mqw().hook_flag = 0;
                int status = 0;
                Pabspr(status);
                if (m.run_state == 3 && direct && status == 0) {
                    Endwin();
                    Chaist(" ");
                    return 0;
                }
                break;
            }
            case 5:
                listing();
                return 0;
            default:
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return ui::run(argc, argv, run); }
