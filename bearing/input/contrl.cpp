// The plausibility check of a whole input before ARB1 is written.
#include "bearing/input/bcap1.h"
#include "bearing/input/masks.h"

#include "bearing/input/record.h"
#include "bearing/oldlib/kvmask.h"
#include "bearing/oldlib/window.h"

#include <algorithm>
#include <vector>

namespace orv::bearing {

namespace {

// Sections of the menu that hold the values a check points to.
enum Section { kLayers = 1, kSoil = 2, kWater = 3, kLoads = 4, kFoundation = 5, kMethod = 6, kOptions = 7 };

// Every point of 21 polylines of 30 points: the crossing test sees every x.
constexpr std::size_t kDistinctX = 21 * kMaxPoints;
// Serves as the shift for points of equal x and as the height by which boundaries may overlap
// before they count as crossing.
constexpr float kSeparation = 0.001f;
// Takes the place of a friction angle of 0.
constexpr float kLeastFriction = 0.0001f;
constexpr float kMostFriction = 89.9f;

// The counts are clamped because the checks go on after a wrong count was reported; loops and
// indices then stay inside the arrays.
int polylines(const bcapcm& b) { return std::clamp<int>(b.layers, 0, 20); }
int points(const bcapcm& b, int i) { return std::clamp<int>(b.points[i], 0, kMaxPoints); }

// Height of polyline i at x: the last segment holding x; a vertical step gives its end
// point's height; 0 where no segment holds x.
float height(const bcapcm& b, int i, float x) {
    // Later segments overwrite h. Between (0, 10) and (5, 20), x = 2 gives 10 + 2 * 2 = 14.
    float h = 0.0f;
    for (int j = 2; j <= points(b, i); ++j) {
        const float x1 = b.x[i][j - 1], x2 = b.x[i][j];
        if (x < x1 || x > x2) continue;
        h = x2 == x1 ? b.y[i][j] : b.y[i][j - 1] + (b.y[i][j] - b.y[i][j - 1]) / (x2 - x1) * (x - x1);
    }
    return h;
}

// Changes the input itself, so the shifted values are what gets written: two points at x = 5
// become 5 and 5.001. Running it again leaves them alone, as they are no longer equal.
void separate_boundary_points(bcapcm& b, int i) {
    for (int j = 2; j <= points(b, i); ++j)
        if (b.x[i][j - 1] == b.x[i][j]) b.x[i][j] += kSeparation;
}

void separate_water_points(bcapcm& b) {
    const int n = std::clamp<int>(b.water_points, 0, kMaxWaterPoints);
    for (int k = 2; k <= n; ++k)
        if (b.wx[k - 1] == b.wx[k]) b.wx[k] += kSeparation;
}

void lift_zero_friction(bcapcm& b, int i) {
    if (b.soil[i][4] == 0.0f) b.soil[i][4] = kLeastFriction;
}

// Reports a fault and decides how the checking goes on. Callers combine it as "condition and not
// fault", so a true result moves on to the next check and a false one ends run_checks.
class Check {
public:
    // false: the checking ends.
    bool fault(int first, int last, int number, int section) {
        wincom& w = wincom_area();
        Winclr(0, 4);
        // A negative number means a message without one; 0 is a real number, that of the top
        // polyline.
        if (number >= 0) Winern(first, last, number);
        else Winerr(first, last);
        // Read after the message is shown. Mode 2 goes on without opening masks, mode 3 ends the
        // checking, and otherwise the section with the wrong value is opened for correction.
        if (w.check_mode == 2) {
            skipped_ = true;
            return true;
        }
        if (w.check_mode == 3) {
            ended_ = true;
            return false;
        }
        open_section(section);
        // Esc in the mask ends the checking without setting a flag, so Contrl shows no closing
        // message.
        if (kvmask_area().key == 3) return false;
        w.check_mode = 1;
        return true;
    }
    bool ended_early() const { return ended_ || skipped_; }

private:
    bool skipped_ = false;
    bool ended_ = false;
};

// Checks in the order of the menu sections, from the layers to the options. The three flags tell
// Contrl which corrections were completed, since a return can happen at any fault.
bool run_checks(Check& c, bcapcm& b, bool& separated, bool& lifted, bool& water_separated) {
    const int n = polylines(b);
    const float x0 = points(b, 0) >= 1 ? b.x[0][1] : 0.0f;
    const float xe = points(b, 0) >= 1 ? b.x[0][points(b, 0)] : 0.0f;

    if ((b.layers < 1 || b.layers > 20) && !c.fault(142, 143, -1, kLayers)) return false;
    for (int i = 0; i <= n; ++i)
        if ((b.points[i] < 2 || b.points[i] > kMaxPoints) && !c.fault(144, 146, i, kLayers)) return false;
    for (int i = 1; i <= n; ++i) {
        const int np = points(b, i);
        if (np < 1) continue;
        // Compared exactly, and before the points are separated: an end point moved by 0.001 would
        // no longer equal xe.
        if ((b.x[i][1] != x0 || b.x[i][np] != xe) && !c.fault(147, 148, i, kLayers)) return false;
    }
    for (int i = 0; i <= n; ++i) {
        separate_boundary_points(b, i);
        // Collects over all points, so a polyline is reported once however many points are out of
        // order.
        bool wrong = false;
        for (int j = 2; j <= points(b, i); ++j) wrong = wrong || b.x[i][j - 1] > b.x[i][j];
        if (wrong && !c.fault(149, 150, i, kLayers)) return false;
    }
    separated = true;

    // Boundaries are straight between their points, so the gap between two of them is extreme at a
    // point of one or the other. Testing the x of every point therefore finds each crossing.
    std::vector<float> xs;
    if (points(b, 0) >= 1) xs.push_back(x0);
    for (int i = 0; i <= n; ++i)
        for (int j = 1; j <= points(b, i); ++j)
            if (std::find(xs.begin(), xs.end(), b.x[i][j]) == xs.end() && xs.size() < kDistinctX)
                xs.push_back(b.x[i][j]);
    for (int i = 1; i <= n; ++i) {
        // A layer is reported once, at the first x where its boundaries cross.
        const bool crossed = std::any_of(xs.begin(), xs.end(), [&](float x) {
            return height(b, i, x) - kSeparation > height(b, i - 1, x);
        });
        if (crossed && !c.fault(151, 153, i, kLayers)) return false;
    }
    // The x of 0.01 inside the left end lies beyond a step at x0, which the separation has spread
    // only to x0 + 0.001.
    for (int i = 1; i <= n; ++i)
        if (height(b, i - 1, x0 + 0.01f) < height(b, i, x0 + 0.01f) && !c.fault(154, 155, i, kLayers)) return false;

    for (int i = 1; i <= n; ++i) {
        const auto& s = b.soil[i];
        if ((s[1] < 0.0f || s[2] < 0.0f || s[3] < 0.0f) && !c.fault(156, 157, i, kSoil)) return false;
        // Stands before the range test; s refers to the same row, so the test sees the lifted
        // value, and only negative or too steep angles are reported.
        lift_zero_friction(b, i);
        if ((s[4] < 0.0f || s[4] > kMostFriction) && !c.fault(158, 158, i, kSoil)) return false;
    }
    lifted = true;

    if (b.switches[1] == 1) {
        // The raw count is tested and reported, while the loops use the clamped m.
        const int np = b.water_points;
        if ((np < 2 || np > kMaxWaterPoints) && !c.fault(159, 160, -1, kWater)) return false;
        const int m = std::clamp<int>(np, 0, kMaxWaterPoints);
        if (m >= 1 && (b.wx[1] != x0 || b.wx[m] != xe) && !c.fault(161, 162, -1, kWater)) return false;
        // After the test of the ends, which a shifted last point would fail, and before the test
        // of the order.
        separate_water_points(b);
        water_separated = true;
        for (int k = 2; k <= m; ++k)
            if (b.wx[k - 1] > b.wx[k] && !c.fault(163, 164, -1, kWater)) return false;
        // Water may not lie below the lowest polyline, number n.
        for (int k = 1; k <= m; ++k)
            if (b.wy[k] < height(b, n, b.wx[k]) && !c.fault(165, 166, -1, kWater)) return false;
    }
    // Also set when water is switched off, as there is nothing left to correct then.
    water_separated = true;

    if (b.switches[3] == 1) {
        const int rows = std::clamp<int>(b.load_rows, 0, kMaxLoadRows);
        for (int r = 1; r <= rows; ++r) {
            if ((b.load[r][1] < x0 || b.load[r][2] > xe) && !c.fault(167, 167, -1, kLoads)) return false;
            // Written as a negated comparison so that equal ends and a NaN are faults as well.
            if (!(b.load[r][2] > b.load[r][1]) && !c.fault(168, 169, -1, kLoads)) return false;
        }
    }

    // fu[1] and fu[2] are x and height of the left end, fu[3] and fu[4] those of the right end.
    // fu[5] is an x that must lie strictly between the two.
    const auto& fu = b.fu;
    if (b.switches[4] == 2 && !(b.length > 0.0f) && !c.fault(170, 170, -1, kFoundation)) return false;
    if ((fu[1] < x0 || fu[3] > xe) && !c.fault(171, 171, -1, kFoundation)) return false;
    if (!(fu[1] < fu[3]) && !c.fault(172, 173, -1, kFoundation)) return false;
    if ((fu[2] > ground_height_at(fu[1]) || fu[4] > ground_height_at(fu[3])) && !c.fault(174, 174, -1, kFoundation))
        return false;
    if (!(fu[5] > fu[1] && fu[5] < fu[3]) && !c.fault(175, 175, -1, kFoundation)) return false;
    if ((fu[6] < 0.0f || !(fu[7] > 0.0f)) && !c.fault(176, 177, -1, kFoundation)) return false;

    if (level_flag() == 1 && b.switches[6] == 1 && !c.fault(76, 77, -1, kMethod)) return false;
    // Switch 5 at 2 is the design case, which needs a safety above 0.
    if (b.switches[5] == 2 && !(b.safety > 0.0f) && !c.fault(178, 178, -1, kMethod)) return false;
    if (b.options[7] != 1 && b.options[8] != 1 && b.options[9] != 1 && !c.fault(190, 191, -1, kOptions)) return false;
    return true;
}

}  // namespace

void Contrl() {
    bcapcm& b = bcapcm_area();
    wincom& w = wincom_area();
    w.check_mode = 1;
    Check c;
    bool separated = false, lifted = false, water_separated = false;
    // The result is not needed: whether the checking finished or broke off, the corrections below
    // have to be completed.
    run_checks(c, b, separated, lifted, water_separated);
    // The corrections the checking did not reach: a vertical segment or a friction angle
    // of 0 must never reach the calculation, which divides by both.
    if (!separated)
        for (int i = 0; i <= polylines(b); ++i) separate_boundary_points(b, i);
    if (!lifted)
        for (int i = 1; i <= polylines(b); ++i) lift_zero_friction(b, i);
    if (!water_separated && b.switches[1] == 1) separate_water_points(b);
    if (c.ended_early()) {
        // The closing message is shown in mode 0, and then the mode the checking ended with is put
        // back for the code that follows.
        const std::int32_t mode = w.check_mode;
        w.check_mode = 0;
        Winerr(271, 273);
        w.check_mode = mode;
    }
}

}  // namespace orv::bearing
