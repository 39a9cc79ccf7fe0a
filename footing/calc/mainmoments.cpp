/*
 * Keeps one replaceable main-moment routine, starting with Sokl29, and forwards calls to it;
 * setting an empty one brings Sokl29 back.
 */
#include "footing/calc/mainmoments.h"

#include "footing/calc/sokl29.h"

#include <utility>

namespace orv::footing {
namespace {

MainMoments& current() {
    static MainMoments m = Sokl29;
    return m;
}

}  // namespace

void set_main_moments(MainMoments m) { current() = m ? std::move(m) : MainMoments(Sokl29); }

void main_moments(Array2<float, 4, 4>& SU, Array2<float, 4, 4>& LU, int IK, float AUFSPA) {
    current()(SU, LU, IK, AUFSPA);
}

}  // namespace orv::footing
