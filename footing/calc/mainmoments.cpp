#include "footing/calc/mainmoments.h"

#include "masklib/services/early_end.h"

#include <utility>

namespace orv::footing {
namespace {

// Until the main-moment procedure is part of this build, a two-axis run that reaches it
// ends here rather than design from moments nobody computed.
void not_built(Array2<float, 4, 4>&, Array2<float, 4, 4>&, int, float) {
    mask::early_end("  Der Berechnungsteil SOKL29 fehlt in diesem Programm !  ", true);
}

MainMoments& current() {
    static MainMoments m = not_built;
    return m;
}

}  // namespace

void set_main_moments(MainMoments m) { current() = m ? std::move(m) : MainMoments(not_built); }

void main_moments(Array2<float, 4, 4>& SU, Array2<float, 4, 4>& LU, int IK, float AUFSPA) {
    current()(SU, LU, IK, AUFSPA);
}

}  // namespace orv::footing
