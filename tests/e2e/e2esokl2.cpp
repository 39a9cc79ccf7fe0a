// The calculation program with doubles for its calculation parts, for the end-to-end
// tests: what the doubles leave is steered by calculation values the test puts into
// the footing record (never a sample's):
//   BV(101) 1: KOE(5, 1) and KOE(5, 2) 0, so items 116 and 117 are left out
//   BV(102) 1: new dimensions (BV(27) := 3.25, NEUABM := 1)
// Every double writes its name into the protocol ARB3.
#include "footing/calc/calc.h"
#include "footing/calc/part_doubles.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"

#include <string>
#include <vector>

namespace {

using namespace orv::footing;

void results(int unit, RunControl& s, const char* name) {
    orv::io::write_list(unit, {std::string(name)});
    testing::fill_results(s);
    if (s.BV[101] == 1.0f) s.KOE(5, 1) = s.KOE(5, 2) = 0.0f;
    if (s.BV[102] == 1.0f) {
        s.BV[27] = 3.25f;
        s.NEUABM = 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    set_calc_parts({.Sokl21 =
                        [](int unit, RunControl& s) {
                            results(unit, s, "SOKL21");
                        },
                    .Sokl27 =
                        [](int unit, RunControl& s) {
                            results(unit, s, "SOKL27");
                            s.Teilcode = "FU31 ";
                        },
                    .Sokl31 =
                        [](int unit, RunControl& s) {
                            orv::io::write_list(unit, {std::string("SOKL31")});
                            s.Teilcode = "ENDE ";
                        }});
    return orv::ui::run(argc, argv, [](int n, char** v) { return Sokl2(std::vector<std::string>(v + 1, v + n)); });
}
