// The kernel data area of the bearing-capacity calculation and the routines of one
// iteration: case set-up and segment lines, the failure body with its averaged soil
// values, the bearing-capacity factors by the DIN method and the bearing pressure.
//
// Stop convention: a routine that finds the calculation impossible shows its numbered
// texts, closes the picture without waiting, sets the pause option to 0 and the error
// flag of bcapcm to 1, and returns; every routine returns at once while the flag is set.
#pragma once

#include "bearing/input/record.h"
#include "platform/base/array1.h"

#include <functional>

namespace orv::bearing {

inline constexpr int kSpiralPoints = 20;

struct bcapkr {
    int case_word = 0;
    int iteration = 0;
    int saved_method = 0;
    Array1<float, 4> saved_fu;            // the input's base corners xl, yl, xr, yr
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // working base corners
    float b = 0, b_prev = 0;               // b' and the previous iteration's
    float pi = 3.1415927f;

    // Segment lines: slope and intercept of segment j (from point j - 1 to j).
    Array1<Array1<float, kMaxPoints>, 21, 0> m, c;
    Array1<float, kMaxWaterPoints + 1> wm, wc;
    Array1<float, kMaxLoadRows + 1> lm, lc;

    float H = 0, V = 0;    // working loads
    float Hf = 0, Vf = 0;  // failure (check) or design load
    float Hr = 0, Vr = 0;
    float eta = 0;
    float sigma = 0, sigma_prev = 0;
    float Nc = 0, Nd = 0, Nb = 0;
    float nuc = 1, nud = 1, nub = 1;
    float kc = 1, kd = 1, kb = 1;
    float lc_ = 1, ld = 1, lb = 1;  // ground-slope factors λc, λd, λb
    float xc = 1, xd = 1, xb = 1;   // base-inclination factors ξc, ξd, ξb

    // Brackets (lower, upper, degrees) of α, β, δ, φ and the corner values, indexed
    // (α, β, δ, φ) each 1 lower, 2 upper.
    Array1<float, 4> lo, hi;
    float cNb[2][2][2][2] = {}, cNc[2][2][2][2] = {}, cNd[2][2][2][2] = {};
    bool brackets_loaded = false;
    bool have[2][2][2][2] = {};  // the coefficient tables hold the corner
    int n_alpha = 1, n_beta = 1, n_delta = 1;

    // Failure body.
    float phi = 0, phi_prev = 0;  // radians
    float gamma = 0, coh = 0;
    float A = 0, a_len = 1;  // A', a'
    float delta = 0, delta_c = 0, alpha = 0;
    float vartheta = 0;  // wedge angle of the table method
    float wa = 0, wb = 0, wc_ = 0;
    float xt = 0, yt = 0;
    float theta = 0;
    int spiral = 0;
    Array1<float, kSpiralPoints> sx, sy;
    float R = 0, xe = 0, ye = 0, beta = 0;
    float depth = 0;
    float q = 0;
    Array1<float, kMaxLayers> area_above, area_below, slip;
    int deviation = 0;
    int passes = 0;
    // Lower left corner of the drawing range; the wedge tip must lie right of and above it.
    float corner_x = 0, corner_y = 0;
    // Slope case of the DIN method (found before the iteration).
    int slope_index = 0;
    float slope_x = 0, slope_beta = 0;
    // Design relaxation.
    float relax = 2;
    int last_sign = 0;
    // 1: the iteration limit ended the case of record group 1 (the first case) or 2
    // (the comparison case), so that the listing says so under its width.
    Array1<std::int32_t, 2> unsettled;
    // The comparison case's results as the listing reads them back: σ, Vf, η or b'.
    float cmp_sigma = 0, cmp_Vf = 0, cmp_eta = 0, cmp_b = 0;
};
bcapkr& bcapkr_area();

// The stop: texts first..last, then end_calculation.
void calc_stop(int first, int last);
// After the stop's message: picture closed without waiting, pause option 0, error flag 1.
void end_calculation();
bool stopped();

void Sb500();
void Sb1000();
// The system picture (footing drawing mode as Ppfund takes it).
void Sb1900(int mode);
void Sb1500();
void Sb1700();
void Sb1800();

void Sb2000();
void Sb2300();
void Sb2400();
void Sb2500();
void Sb2600(float& a, float& b, float& c);
void Sb3400(float a, float b);
void Sb3700();
void Sb3800();
void Sb2800(const Array1<float, 4>& tx, const Array1<float, 4>& ty);
void Sb2900(float x, float y, float area, float length);
void Sb4000();
void Getsch(float x, float y, int& layer);

void Sb4100();
void Sb5700(int& n_alpha, int& n_beta, int& n_delta);
void Sb4700(int iteration);
void Sb6500();
void Sb6600();
float Fnr(float x, float x0, float x1, float y0, float y1);
void Linebe(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3, float x, float y,
            float& z);

// Failure-body pictures, in plot colour 7.
void Sb3300();
void Sb3630();
void Sb3750();

}  // namespace orv::bearing

namespace orv::bearing {
// The two table methods of Sb4100 (tables.cpp).
void table_method();
void coefficient_method();
}  // namespace orv::bearing

namespace orv::bearing {

inline constexpr int kMaxReplacementPoints = 40;
using Replacement = Array1<float, kMaxReplacementPoints>;

// The replacement polyline the driver keeps between iterations, polyline 0 as gokneu
// found it, and polyline 0 as the slope case changed it (for the scratch file).
struct ground_state {
    int n = 0;
    Replacement x, y;
    int saved_n = 0;
    Array1<float, kMaxPoints> saved_x, saved_y;
    int slope_n = 0;
    Array1<float, kMaxPoints> slope_x, slope_y;
    float d = 0;
};
ground_state& ground_area();

void Ersgok(int mode, int& n, Replacement& x, Replacement& y);
void gokneu(int& n, Replacement& x, Replacement& y);
void Gokalt();
// target 99 or more: into x, y (at most 40 points); else into layer polyline target.
void Neupkt(int target, int& n, Replacement& x, Replacement& y, float xn, float yn);
void Sb7000(float x0, float y0, float slope, float xa, float ya, float xb, float yb, float& xi, float& yi,
            int& found);
void Sb7100(float x0, float y0, float slope, int& start, int& end, const Array1<float, kMaxPoints>& X,
            const Array1<float, kMaxPoints>& Y, float& xi, float& yi, int& found);
void Dinber();

// The whole calculation of the position read: one or two cases of iterations, each
// case's results into bcap.tmp.
void Bcaprk();
// The pressure and safety-factor or width step of each iteration (Sb4700); a test may
// put a step of its own in its place. Empty restores Sb4700.
void set_pressure_step(std::function<void(int iteration)> step);
// The results of the case just ended into bcap.tmp; the input's footing edges back.
void Sb4900();

// The result listing behind the input listing in ARB2, then ARB2 into the listing and
// the plan entry. A bcap.tmp that cannot be read back whole is shown with its name and
// I/O status and sets the error flag: nothing is listed or entered then.
void Genout();
void Otragf();
void Osiche();
void Ogleit();
void Pgleia();
// Reads the record group and the comparison record of bcap.tmp, open on the third
// channel, into the data areas; false (shown, naming the file) on a short or damaged
// file.
bool read_scratch();
// The plan entry of the position with file flag 3 ("calculated"), with the picture
// count as its first integer when asked; non-zero (reported) when it did not reach the
// plan file.
int enter_in_plan(bool with_pictures);

}  // namespace orv::bearing
