/*
 * Sweeps a grid of footings, slopes and zero lines through Sokl29 and prints how far its moments
 * stray from the quadrature side moments. Each batch goes through run, whose trace and FU2 words
 * then supply the case and the moments of each direction. Results gather in one map keyed by
 * family, direction, moment count and case line; deviations are printed, not asserted.
 */
#include "sokl29_fixture.h"

#include <cstdio>
#include <array>
#include <map>

namespace orv::footing::testing {
namespace {

class Sokl29Sweep : public Sokl29Run {};

struct Stat { int n = 0; double worst = 0; std::string example; };

// The figures of the physics comparison over a grid of consistent records: every case
// reached per direction with its worst deviation from the side moments (slow: run by
// hand with --gtest_also_run_disabled_tests).
TEST_F(Sokl29Sweep, DISABLED_CasesAgainstTheSideMoments) {
    std::vector<Plane> planes;
    for (auto [W, Q, P, L] : {std::array{1.3f, -1.7f, 1.1f, -1.3f}, std::array{0.5f, -1.7f, 0.4f, -1.3f},
                              std::array{1.3f, -0.6f, 1.1f, -0.5f}, std::array{0.6f, -0.9f, 1.2f, -0.4f}})
        for (float e3 : {0.3f, 0.8f, 2.0f, 5.0f, -0.3f, -0.8f, -2.0f, -5.0f}) {
            Plane c; c.W = W; c.Q = Q; c.P = P; c.L = L; c.E3 = e3; c.A = 9; c.Y = 7;
            planes.push_back(c);
            for (float f : {0.2f, 0.5f, 0.8f}) for (float g : {0.1f, 0.6f, 0.95f}) {
                // family 1: top at xt, bottom at xb >= xt, both > 0 (compressed origin)
                Plane a = c; float xt = f * W, xb = xt + g * (W - xt);
                // With W = 1.3, f = 0.2 and g = 0.95, xt is 0.26 and xb 1.248. The gap keeps
                // set_line from dividing by xt - xb = 0.
                if (xb > xt + 1e-3f) { a.K3 = 1; a.set_line(xt, P, xb, L); planes.push_back(a); }
                Plane b = c; float yr = f * P, yl = yr + g * (P - yr);
                if (yl > yr + 1e-3f) { b.K3 = 2; b.set_line(W, yr, Q, yl); planes.push_back(b); }
                // Both ends stay above 0.05 because f and g are below 1: P = 1.1 with g = 0.6
                // gives 0.47.
                Plane d = c; d.K3 = 3; d.set_line(W - f * (W - 0.05f), P, W, P - g * (P - 0.05f)); planes.push_back(d);
            }
        }
    std::map<std::string, Stat> st;
    int unmarked = 0, marked = 0;
    // Four at a time, since SU and LU hold four load cases.
    for (std::size_t i0 = 0; i0 < planes.size(); i0 += 4) {
      std::vector<Plane> group(planes.begin() + i0, planes.begin() + std::min(planes.size(), i0 + 4));
      run(group);
      for (int J = 1; J <= int(group.size()); ++J) {
        const Plane& c = group[J - 1];
        const std::string lt = load_case_trace(J);
        std::vector<std::string> per_dir;
        { std::size_t a = 0; for (int d = 0; d < 2; ++d) { std::size_t b = lt.find(c.K3 == 4 ? "3140 U1" : "3334 K9", a); if (b == std::string::npos) b = lt.size();
            // The last case line counts, as a repeated selection can log several; b + 1 steps past
            // the marker to direction 2.
            auto cs0 = cases_run(lt.substr(a, b - a)); per_dir.push_back(cs0.empty() ? "-" : cs0.back()); a = std::min(lt.size(), b + 1); } }
        // Word 9 is -1 when no case was found, so there are no moments to compare.
        if (fu2(J, 9) == -1.0f) { ++marked; continue; }
        ++unmarked;
        for (int dir = 1; dir <= 2; ++dir) {
            const auto s = side_moments(c, dir, 20.0, 200);
            const auto got = moments_before_red(dir, J);
            const double big = std::max(std::fabs(s.moment[0]), std::fabs(s.moment[1]));
            double worst = 0;
            // The trace does not say which side a moment belongs to, so the nearer one counts: 41
            // against sides 100 and 40 gives 0.01.
            for (double g : got) worst = std::max(worst, std::min(std::fabs(g - s.moment[0]), std::fabs(g - s.moment[1])) / big);
            std::string key = "K" + std::to_string(int(c.K3)) + " d" + std::to_string(dir) + " n" + std::to_string(got.size()) + ":";
            key += " [" + per_dir[dir - 1] + "]";
            auto& e = st[key];
            ++e.n;
            // With >= even a deviation of 0 leaves an example.
            if (worst >= e.worst) {
                e.worst = worst;
                char buf[300];
                std::snprintf(buf, sizeof buf, "W%g Q%g P%g L%g E3 %g U5 %g U6 %g U7 %g U8 %g got %s sides %.2f %.2f",
                              c.W, c.Q, c.P, c.L, c.E3, c.U5, c.U6, c.U7, c.U8,
                              [&] { std::string t; for (double g : got) t += std::to_string(g) + " "; return t; }().c_str(),
                              s.moment[0], s.moment[1]);
                e.example = buf;
            }
        }
      }
    }
    std::printf("marked %d unmarked %d\n", marked, unmarked);
    for (auto& [k, e] : st) std::printf("%-60s n=%3d worst=%.4f  %s\n", k.c_str(), e.n, e.worst, e.example.c_str());
}

}  // namespace
}  // namespace orv::footing::testing
