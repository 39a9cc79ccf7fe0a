// The calculation driver: the cases and the iterations of one position.
#include "bearing/calc/kernel.h"

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/window.h"
#include "masklib/services/openan.h"

#include <cmath>

namespace orv::bearing {

namespace {

constexpr int kIterationLimit = 20;

// The step that takes the place of Sb4700; while it is empty, run_case calls Sb4700. As a
// function-local static it is constructed at the first call.
std::function<void(int)>& pressure_step() {
    static std::function<void(int)> step;
    return step;
}

// One case's iterations; false when a routine stopped the calculation.
bool run_case() {
    bcapcm& b = bcapcm_area();
    bcapkr& k = bcapkr_area();
    ground_state& g = ground_area();
    Sb500();
    Sb1500();
    Sb1700();
    Sb1800();
    if (stopped()) return false;
    k.iteration = 0;
    // Cases 0 and 1 share group 1, because Dinber can turn case 0 into case 1 during the
    // iterations.
    const int group = k.case_word == 2 ? 2 : 1;
    k.unsettled[group] = 0;
    for (;;) {
        if (k.case_word == 0 || k.case_word == 1) {
            Sb1900(0);
            if (stopped()) return false;
        }
        // Case 0 works out the replacement ground anew from the current width; case 2 starts from
        // a plain copy of the ground.
        Ersgok(k.case_word == 0 ? 1 : k.case_word == 2 ? 0 : -1, g.n, g.x, g.y);
        Dinber();
        if (stopped()) return false;
        if (k.case_word == 1 || k.case_word == 2) {
            Graclo(0, 0);
            Sb1900(0);
            if (stopped()) return false;
        }
        gokneu(g.n, g.x, g.y);
        if (stopped()) return false;
        Sb2000();
        if (stopped()) return false;
        Sb4100();
        if (stopped()) return false;
        if (pressure_step())
            pressure_step()(k.iteration);
        else
            Sb4700(k.iteration);
        if (stopped()) return false;
        // Puts back the ground that gokneu changed, since the next iteration must start from the
        // real one.
        Gokalt();
        ++k.iteration;
        Anzeig(3, 2, 0, 6, 1, k.iteration, 0.0f);
        const bool design = b.switches[5] == 2;
        // The count has just been raised, so the 21st iteration is the last; the group is then
        // marked as unsettled.
        if (k.iteration > kIterationLimit) {
            Winerr(85, 86);
            Graclo(0, 0);
            b.pause = 0;
            k.unsettled[group] = 1;
            break;
        }
        Anzeig(4, 2, 0, 6, 3, 0, design ? k.b : k.eta);
        // Without a design one iteration is enough. A design ends when the width has moved by at
        // most 1/400, which is 0.005 for b = 2.
        if (!design || std::fabs(k.b_prev - k.b) <= k.b / 400) break;
        // Back to 0, so that Dinber decides again with the new width.
        if (k.case_word == 1) k.case_word = 0;
    }
    return true;
}

}  // namespace

void set_pressure_step(std::function<void(int)> step) { pressure_step() = std::move(step); }

void Bcaprk() {
    bcapcm& b = bcapcm_area();
    bcapkr& k = bcapkr_area();
    gracom& gr = gracom_area();
    int istat = 0;
    mask::Openan(b.channels[3], istat, 8, "bcap.tmp", mask::kUnknown, mask::kUnformatted, mask::kSequential, 0, 4);
    Anzeig(2, 2, 0, 282, 287, 0, 0.0f);
    b.error = 0;
    k.case_word = 0;
    ground_area() = ground_state{};
    Sb1000();
    for (;;) {
        if (!run_case()) return;
        Sb4900();
        if (stopped()) return;
        // The three drawing routines use colour 7; it takes the value of colour 8 for the final
        // body and is put back afterwards.
        const int colour = gr.colours[7];
        gr.colours[7] = gr.colours[8];
        Sb3300();
        Sb3630();
        Sb3750();
        gr.colours[7] = colour;
        ++k.case_word;
        Graclo(b.pause, 0);
        // Case 1 becomes 2 and runs once more with level ground. Case 0 becomes 1 and case 2
        // becomes 3, and both end the loop.
        if (k.case_word != 2) break;
    }
    // The close has named the file if it did not reach the disk; nothing may be listed.
    mask::Closan(b.channels[3], istat);
    if (istat != 0) b.error = 1;
}

}  // namespace orv::bearing
