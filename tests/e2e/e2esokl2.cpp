// The calculation program with doubles for its calculation parts, for the end-to-end
// tests: what the doubles leave is steered by calculation values the test puts into
// the footing record (never a sample's):
//   BV(101) 1: KOE(5, 1) and KOE(5, 2) 0, so items 116 and 117 are left out
//   BV(102) 1: new dimensions (BV(27) := 3.25, NEUABM := 1)
// Every double writes its name into the protocol ARB3.
#include "footing/calc/calc.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"

#include <string>
#include <vector>

namespace {

using namespace orv::footing;

void results(int unit, RunControl& s, const char* name) {
    orv::io::write_list(unit, {std::string(name)});
    for (int i = 1; i <= 8; ++i) {
        s.BEWZRI[i] = 1.0f + i;
        s.BERZRI[i] = 0.125f * i;
        s.BEWYRI[i] = 2.0f + i;
        s.BERYRI[i] = 0.25f * i;
    }
    s.SCHUBB = 6.5f;
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 2; ++c) s.KOE(r, c) = 10.0f * r + c;
    if (s.BV[101] == 1.0f) s.KOE(5, 1) = s.KOE(5, 2) = 0.0f;
    for (int k = 1; k <= 4; ++k)
        for (int j = 1; j <= 100; ++j) s.ERGV(k, j) = static_cast<float>(k) + 0.01f * j;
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
                            s.BEWZRV = s.BEWZRI;
                            s.BEWYRV = s.BEWYRI;
                            s.BERZRV = s.BERZRI;
                            s.BERYRV = s.BERYRI;
                            s.Teilcode = "FUS1 ";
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
