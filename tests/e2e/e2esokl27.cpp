// The calculation program with the two-axis footing as built and doubles for what it
// calls on: the main moments (M_xi = 100 J, M_eta = 60 J kNm for load case J, written
// into FU2 as the FU1/FU2 layout says) and the punching check, which writes its name
// into the protocol ARB3 and ends the two-axis loop.
#include "footing/calc/calc.h"
#include "footing/calc/mainmoments.h"
#include "footing/calc/mainmoments_double.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace orv::footing;
    set_main_moments([](orv::Array2<float, 4, 4>&, orv::Array2<float, 4, 4>&, int, float) {
        testing::write_main_moments({100, 200, 300, 400}, {60, 120, 180, 240});
    });
    set_calc_parts({.Sokl31 = [](int unit, RunControl& s) {
        orv::io::write_list(unit, {std::string("SOKL31")});
        s.Teilcode = "ENDE ";
    }});
    return orv::ui::run(argc, argv, [](int n, char** v) { return Sokl2(std::vector<std::string>(v + 1, v + n)); });
}
