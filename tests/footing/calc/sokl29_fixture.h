// Load cases for the main moments built from one consistent pressure plane, as the
// stability pass writes them into FU1, a run of Sokl29 on them, and the moments of
// each side of a section line by quadrature.
#pragma once

#include "footing/calc/fu1.h"
#include "footing/calc/sokl29.h"
#include "footing/calc/wordstore.h"
#include "platform/io/units.h"

#include "calc_fixture.h"
#include "masklib/screen/screen_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace orv::footing::testing {

// Edges, plane and family of one load case. The plane is p = Z0 (1 - x/A - y/Y); its
// zero line y = E4 x + E5 meets the edges at (U5, U6) and (U7, U8) as the open-joint
// renumbering puts them (tension towards x = W and y = P).
struct Plane {
    float W = 1.3f, Q = -1.7f, P = 1.1f, L = -1.3f;
    float E3 = 0.3f, Z0 = 150.0f, A = 8.0f, Y = 6.0f;
    float K3 = 4.0f, M0 = 600.0f;

    double phi(double x, double y) const { return 1.0 - x / A - y / Y; }
    double p(double x, double y) const { return Z0 * phi(x, y); }

    // Family 1: zero line from (xt, P) to (xb, L); family 2: from (W, yr) to (Q, yl);
    // family 3: from (W - x1, P) to (W, P - x2).
    static Plane across_top_bottom(float xt, float xb) {
        Plane c;
        c.K3 = 1;
        c.set_line(xt, c.P, xb, c.L);
        return c;
    }
    static Plane across_right_left(float yr, float yl) {
        Plane c;
        c.K3 = 2;
        c.set_line(c.W, yr, c.Q, yl);
        return c;
    }
    static Plane corner(float x1, float x2) {
        Plane c;
        c.K3 = 3;
        c.set_line(c.W - x1, c.P, c.W, c.P - x2);
        return c;
    }
    // The plane through a zero line from (x1, y1) to (x2, y2), Z0 kept.
    void set_line(float x1, float y1, float x2, float y2) {
        U5 = x1; U6 = y1; U7 = x2; U8 = y2;
        const double e4 = (static_cast<double>(y1) - y2) / (static_cast<double>(x1) - x2);
        const double e5 = y1 - e4 * x1;
        Y = static_cast<float>(e5);
        A = static_cast<float>(-e5 / e4);
        line_set = true;
    }

    LoadCaseRecord record() const {
        LoadCaseRecord r;
        r.U1 = -E3 * P; r.U2 = -E3 * L; r.U3 = E3 * W; r.U4 = E3 * Q;
        r.U5 = U5; r.U6 = U6; r.U7 = U7; r.U8 = U8;
        r.E3 = E3;
        if (line_set) {
            r.E4 = (U6 - U8) / (U5 - U7);
            r.E5 = U6 - r.E4 * U5;
        } else {
            r.E4 = -Y / A;
            r.E5 = Y;
        }
        r.A = A; r.Y = Y; r.Z0 = Z0; r.K3 = K3; r.S9 = 0; r.M0 = M0;
        r.P = P; r.L = L; r.W = W; r.Q = Q;
        return r;
    }

    float U5 = 0, U6 = 0, U7 = 0, U8 = 0;
    bool line_set = false;
};

// Moments about the section line of direction 1 (y = E3 x) or 2 (x = -E3 y) of each
// side: (pressure clipped at zero - gamma over the compressed part) times the distance;
// also the pressure volume and the weight of each side.
struct SideMoments {
    double moment[2] = {0, 0}, volume[2] = {0, 0}, weight[2] = {0, 0};
};
inline SideMoments side_moments(const Plane& c, int direction, double gamma, int n = 500) {
    SideMoments s;
    const double t = std::atan(static_cast<double>(c.E3)), sn = std::sin(t), cs = std::cos(t);
    const double dx = (c.W - c.Q) / static_cast<double>(n), dy = (c.P - c.L) / static_cast<double>(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = c.Q + (i + 0.5) * dx, y = c.L + (j + 0.5) * dy;
            const double d = direction == 1 ? y * cs - x * sn : x * cs + y * sn;
            const int side = d >= 0 ? 0 : 1;
            const double p = c.p(x, y);
            if (p <= 0) continue;
            s.moment[side] += (p - gamma) * std::fabs(d) * dx * dy;
            s.volume[side] += p * dx * dy;
            s.weight[side] += gamma * dx * dy;
        }
    return s;
}

// Values after a label in the trace lines that contain it, one row per line.
inline std::vector<std::vector<double>> trace_rows(const std::string& ff, const std::string& label) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(ff);
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find(label);
        if (at == std::string::npos) continue;
        std::vector<double> v;
        const char* s = line.c_str() + at + label.size();
        for (;;) {
            char* end = nullptr;
            const double d = std::strtod(s, &end);
            if (end == s) break;
            v.push_back(d);
            s = end;
        }
        rows.push_back(v);
    }
    return rows;
}

// The case lines ("2930 FALL ", "8000 K3=1 FALL ", "7000 FALL A") in order.
inline std::vector<std::string> cases_run(const std::string& ff) {
    std::vector<std::string> out;
    std::istringstream in(ff);
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find("FALL");
        if (at == std::string::npos || line.find("SPRUNG") != std::string::npos) continue;
        std::string t = line.substr(0, line.find_last_not_of(' ') + 1);
        t.erase(0, t.find_first_not_of(' '));
        out.push_back(t);
    }
    return out;
}

class Sokl29Run : public CalcFolder {
protected:
    static constexpr float kD = 0.6f, kAufspa = 5.0f;  // gamma = 20 kN/m2
    static constexpr float kU = 0.4f, kV = 0.3f;

    // Sokl29 over the load cases; the FU2 words come back in fu2_, the trace in ff_.
    void run(const std::vector<Plane>& cases, int IK = 2, float N3 = -1.0f) {
        zero_file("FU1", 140);
        zero_file("FU2", 40);
        open_words(13, "FU1");
        PositionRecord p;
        p.N3 = N3 < 0 ? static_cast<float>(cases.size()) : N3;
        p.D = kD;
        p.U = kU;
        p.V = kV;
        set_word_pointer(13, kFu1PositionWord);
        ASSERT_TRUE(Fusch19(p, 13));
        for (std::size_t J = 1; J <= cases.size(); ++J) {
            set_word_pointer(13, fu1_load_case_word(static_cast<int>(J)));
            ASSERT_TRUE(Fusch21(cases[J - 1].record(), 13));
        }
        ASSERT_TRUE(L44fls());
        io::close(13);
        for (std::size_t J = 1; J <= cases.size(); ++J)
            for (int k = 1; k <= 4; ++k) {
                SU(static_cast<int>(J), k) = cases[J - 1].Z0 * 0.5f;
                LU(static_cast<int>(J), k) = 1.0f + 0.1f * k;
            }
        // On the program thread of an offscreen window: the progress window draws.
        mask::testing::run_program("SOKL2", "", [&] {
            mask::testing::set_up_main_window("SOKL2");
            Sokl29(SU, LU, IK, kAufspa);
        });
        fu1_ = read(m4k() / "FU1");
        fu2_ = read(m4k() / "FU2");
        ff_ = read(m4k() / "FF");
    }
    float fu2(int J, int k) const { return real_word(fu2_, fu2_load_case_word(J) + k - 1); }
    // Y2 before each reduction of the direction: the first value of its "EING" lines.
    std::vector<double> moments_before_red(int direction, int J = 0) const {
        std::vector<double> out;
        const std::string head = direction == 1 ? "FUSU3 EING" : "FUSU4 EING";
        std::istringstream in(J == 0 ? ff_ : load_case_trace(J));
        std::string line;
        while (std::getline(in, line)) {
            if (line.find(head) == std::string::npos) continue;
            const auto at = line.find("Y(2) ");
            out.push_back(std::strtod(line.c_str() + at + 5, nullptr));
        }
        return out;
    }

    // The case line each direction of load case J ran ("-" for none).
    std::vector<std::string> case_of_direction(int J, float K3) const {
        const std::string t = load_case_trace(J);
        const std::string cut = K3 == 4.0f ? "3140 U1" : "3334 K9";
        std::vector<std::string> out;
        std::size_t a = 0;
        for (int d = 0; d < 2; ++d) {
            std::size_t b = t.find(cut, a);
            if (b == std::string::npos) b = t.size();
            const auto cs = cases_run(t.substr(a, b - a));
            out.push_back(cs.empty() ? "-" : cs.back());
            a = std::min(t.size(), b + 1);
        }
        return out;
    }
    // The trace lines of load case J.
    std::string load_case_trace(int J) const {
        std::size_t from = 0;
        for (int k = 0; k < J; ++k) from = ff_.find("400 J U1", from + 1);
        const std::size_t to = ff_.find("400 J U1", from + 1);
        return from == std::string::npos ? std::string() : ff_.substr(from, to == std::string::npos ? to : to - from);
    }

    Array2<float, 4, 4> SU{}, LU{};
    std::string fu1_, fu2_, ff_;
};

}  // namespace orv::footing::testing
