// Starts the calculation of a frame position without the frame input program, which
// lies outside the suite: it starts up as that program would (module R.418, PORTM2.EXE
// after its own entry of the program list), looks the position up in the plan and
// hands it to the library's calculation start, which chains to the calculation. With
// --bearing it starts up as the bearing-capacity input program instead (module R.427,
// bcap2.EXE after bcap1.EXE), for a bearing-capacity position.
//
//   orv_calc_start [--bearing] POSITION [MODE]   MODE 0, 1 or 2 as the start mask offers
//                                                them (default 2); run in the program
//                                                folder.
#include "masklib/screen/library.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/stapeiqw.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/plan.h"
#include "masklib/services/startup.h"
#include "platform/ui/runtime.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orv;
using namespace orv::mask;

struct Chain {
    const char* module;
    const char* own_program;
    const char* next_program;
    const char* what;
};
constexpr Chain kFrame{"R.418", "ORVCALC.EXE", "PORTM2.EXE", "frame"};
constexpr Chain kBearing{"R.427", "bcap1.EXE", "bcap2.EXE", "bearing-capacity"};

void refuse(const std::string& text) {
    std::fprintf(stderr, "orv_calc_start: %s\n", text.c_str());
    Endwin();
    end_program(2);
}

int run(int argc, char** argv) {
    const Chain& chain = argc >= 2 && std::string(argv[1]) == "--bearing" ? kBearing : kFrame;
    if (&chain == &kBearing) --argc, ++argv;
    const Chars<5> kModule(chain.module);
    connect_library({});
    Array1<Chars<12>, 5> programs;
    programs[1] = chain.own_program;
    programs[2] = chain.next_program;
    Array1<Chars<5>, 5> modules;
    modules[1] = kModule;
    Inialr(16, 10, 0, 0, 16, kModule, programs, "ORV_CALC_START", 7, "RECHNEN", "4.50a", "05.12.1994", modules, 0, 2);

    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]).find_first_not_of("012") != std::string::npos) ||
        (argc == 3 && std::string(argv[2]).size() != 1)) {
        refuse("usage: orv_calc_start [--bearing] POSITION [0|1|2]");
        return 0;
    }
    CalcStart start;
    start.name = Chars<16>(std::string(argv[1]));
    start.own = kModule;
    start.output = argc == 3 ? argv[2][0] - '0' : 2;

    COMMAL& m = commal();
    COMPOS& p = compos();
    plan_load(1);
    int count = 0, result = 0, row = 0, index = 0;
    Chars<5> code;
    Array1<Chars<5>, 5> search;
    search.fill(kModule);
    Possr(0, m.pages, 4, count, result, row, code, start.name, index, search);
    if (result != 0 || row <= 0) {
        refuse(std::string("no ") + chain.what + " position \"" + std::string(argv[1]) + "\" in the plan");
        return 0;
    }
    Chars<34> text34;
    Chars<16> row_name;
    Chars<5> row_code;
    if (Plrr(row, m.units.plan_search, p.flags, p.header, p.reals, p.text1, p.text2, text34, row_name, row_code) !=
        0) {
        refuse("the plan row of \"" + std::string(argv[1]) + "\" cannot be read");  // reported as well
        return 0;
    }
    if (p.flags(1) != '1') {
        refuse("the position \"" + std::string(argv[1]) + "\" has no " + chain.what + " input");
        return 0;
    }
    start.number = row;
    std::int32_t status = 0;
    if (!start_calculation(start, status)) refuse("the calculation was not started (status " + std::to_string(status) + ")");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return ui::run(argc, argv, run); }
