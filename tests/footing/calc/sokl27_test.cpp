// The two-axis footing on a fresh installed tree, with the main moments replaced by a
// double that writes known FU2 moments: the stability pass (weights, eccentricities,
// corner pressures, kern and ellipse, second order, the records in FU1), the design
// pass (biaxial bending, distribution, the column ratio) and FDATA3.
#include "footing/calc/sokl27.h"

#include "footing/calc/fu1.h"
#include "footing/calc/mainmoments.h"
#include "footing/calc/mainmoments_double.h"
#include "footing/calc/twoaxis.h"
#include "footing/calc/wordstore.h"
#include "footing/kernel/materials.h"
#include "footing/kernel/punching.h"
#include "masklib/screen/tree_screen_fixture.h"
#include "masklib/services/openan.h"
#include "masklib/services/paths.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orv::footing {
namespace {

// What the double of the main moments saw and wrote.
struct Moments {
    int calls = 0, IK = 0;
    float AUFSPA = 0;
    PositionRecord position;
    std::vector<LoadCaseRecord> records;
    std::vector<float> xi, eta;  // written per load case
    int unfound = 0;        // K3 = -1 into FU2 for this load case
};

class TwoAxis : public mask::testing::TreeListScreen {
protected:
    static constexpr int kUnit = 42;
    void SetUp() override {
        TreeListScreen::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(load_installed_paths(), 0);
        set_tree_folders();
        reset_sokl27();
        reset_word_store();
        set_stop_hook([this](std::string_view text) { stops_.emplace_back(text); });
        batch(false);
        write(m4k() / "FU1", std::string(4 * 140, '\0'));
        write(m4k() / "FU2", std::string(4 * 40, '\0'));
        set_main_moments([this](Array2<float, 4, 4>&, Array2<float, 4, 4>&, int IK, float AUFSPA) {
            ++moments_.calls;
            moments_.IK = IK;
            moments_.AUFSPA = AUFSPA;
            testing::MainMomentsSeen seen = testing::write_main_moments(moments_.xi, moments_.eta, moments_.unfound);
            moments_.position = seen.position;
            moments_.records = seen.records;
        });
        // B 25, BSt 420; column 0.4 x 0.4 at the centre of a footing 2.0 x 2.0 x 0.6,
        // depths 0.55 and 0.53; one load case of 800 kN with Mz = 100 kNm; 300 allowed.
        auto& BV = s_.BV;
        BV[1] = 25, BV[2] = 3, BV[5] = 1, BV[7] = 1, BV[8] = 1;
        BV[9] = 0.4f, BV[39] = 0.4f, BV[10] = 800, BV[18] = 100;
        BV[27] = 2.0f, BV[28] = 2.0f, BV[29] = BV[31] = 1.0f, BV[30] = BV[32] = 1.0f;
        BV[33] = 0.6f, BV[34] = 0.55f, BV[35] = 0.53f, BV[37] = 300, BV[38] = 1.0f;
        moments_.xi = {100, 100, 100, 100};
        moments_.eta = {50, 50, 50, 50};
    }
    void TearDown() override {
        set_stop_hook({});
        set_main_moments({});
        reset_sokl27();
        TreeListScreen::TearDown();
    }
    // The batch list: one position (dialogs shown) or two (none).
    void batch(bool two) {
        std::string one = "POS1";
        one.resize(36, ' ');
        std::string other = two ? "POS2" : std::string(16, 'x');
        other.resize(36, ' ');
        write(m4k() / "stap", one + other);
    }
    std::string protocol() { return read(m4k() / "ARB3"); }
    // Sokl27 in a main window, fed by the script (dialogs only).
    int run(const std::string& script = "") {
        return run_in_window("sokl2", "Fundament", script, [&] {
            ASSERT_TRUE(io::open(kUnit, "C:\\ORVALIS\\M4K\\ARB3",
                                 {io::Status::Replace, io::Form::Formatted, io::Access::Sequential})
                            .ok());
            Sokl27(kUnit, s_);
            io::close(kUnit);
        });
    }
    void fresh() {
        TearDown();
        s_ = RunControl{};
        moments_ = Moments{};
        stops_.clear();
        SetUp();
    }
    float fu1_word(int w) {
        const std::string b = read(m4k() / "FU1");
        float f = 0;
        std::memcpy(&f, b.data() + 4 * (w - 1), 4);
        return f;
    }

    RunControl s_;
    Moments moments_;
    std::vector<std::string> stops_;
};

// Pressure of a record's plane at (x along BY, y along BZ), clipped at zero.
double record_pressure(const LoadCaseRecord& r, double x, double y) {
    return std::max(0.0, r.Z0 * (1.0 - x / r.A - y / r.Y));
}
// N and the first moments of the clipped plane over the record's outline.
struct Body {
    double N = 0, Sx = 0, Sy = 0;
};
Body integrate(const LoadCaseRecord& r) {
    Body b;
    const int n = 400;
    const double dx = (r.W - r.Q) / n, dy = (r.P - r.L) / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = r.Q + (i + 0.5) * dx, y = r.L + (j + 0.5) * dy;
            const double p = record_pressure(r, x, y) * dx * dy;
            b.N += p, b.Sx += p * x, b.Sy += p * y;
        }
    return b;
}

TEST_F(TwoAxis, OneLoadCaseInsideTheKernWorkedByHand) {
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    ASSERT_EQ(moments_.calls, 1);
    const auto& E = s_.ERGV;
    // GF = 2 * 2 * 0.6 * 25; N = 800 + 60; ey = -100 / 860.
    EXPECT_FLOAT_EQ(E(1, 1), 60.0f);
    EXPECT_FLOAT_EQ(E(1, 2), 860.0f);
    EXPECT_FLOAT_EQ(s_.total_loads[1], 860.0f);
    EXPECT_FLOAT_EQ(E(1, 4), -100.0f);
    EXPECT_FLOAT_EQ(E(1, 6), 0.116f);
    EXPECT_FLOAT_EQ(E(1, 8), 0.058f);
    EXPECT_EQ(E(1, 87), 1.0f);
    EXPECT_EQ(E(1, 89), 1.0f);
    EXPECT_EQ(E(1, 19), 4.0f);
    EXPECT_EQ(E(1, 26), 4.0f);
    // sigma = 860 / (2.00001 * (2 - 2 * 0.11628 + 0.00001))
    EXPECT_FLOAT_EQ(E(1, 17), 243.29f);
    EXPECT_FLOAT_EQ(E(1, 18), 300.0f);
    EXPECT_EQ(E(1, 64), 0.0f);

    // Position record: FDATA3 of B 25 / BSt 420 (R = 10 betaR, S = 420 / 17.5).
    const PositionRecord& p = moments_.position;
    BetonWerte b{};
    kernel::BetonTabelle(3, b);
    const float expect[19] = {1, 2, 2, 0.55f, 0.53f, 0.6f, 0.85f * 0.55f, 0.85f * 0.53f, 0.4f, 0.4f, 0, 0, 175,
                              b.tau012 / 1000, b.tau02 / 1000, 24, static_cast<float>(kernel::StahlAlpha(10)),
                              0.54f, 25};
    const float* got = &p.N3;
    for (int i = 0; i < 19; ++i) EXPECT_FLOAT_EQ(got[i], expect[i]) << "word " << 21 + i;
    EXPECT_FLOAT_EQ(fu1_word(40), 1.0f);
    EXPECT_FLOAT_EQ(fu1_word(41), 0.0f);
    EXPECT_FLOAT_EQ(fu1_word(42), 0.54f);
    EXPECT_EQ(moments_.AUFSPA, 0.0f);

    // Record: the plane of the kern formula, F1 = 215 and W2 = 75, least at (W, P).
    const LoadCaseRecord& r = moments_.records[0];
    EXPECT_EQ(r.K3, 4.0f);
    EXPECT_FLOAT_EQ(r.M0, 800.0f);
    const double xs[4] = {r.W, r.Q, r.Q, r.W}, ys[4] = {r.L, r.L, r.P, r.P};
    double lowest = 1e9;
    for (int i = 0; i < 4; ++i) lowest = std::min(lowest, record_pressure(r, xs[i], ys[i]));
    EXPECT_NEAR(record_pressure(r, r.W, r.P), 140.0, 1e-3);
    EXPECT_NEAR(lowest, 140.0, 1e-3);
    EXPECT_NEAR(record_pressure(r, r.Q, r.L), 290.0, 1e-3);

    // Design with M_xi = 100, M_eta = 50 along the sides (E3 = 0): per metre 50 and 25,
    // exchanged (o = 2), v = 0.5 between bands 4 and 3: c1 = 1, c2 = 0.5.
    const float e = 1.52f / (0.54f * 0.54f * 175.0f * 100.0f);
    const float kz = 0.98f - 0.99f * (75.0f * e / 2.0f);
    EXPECT_FLOAT_EQ(E(1, 32), 100.0f);
    EXPECT_FLOAT_EQ(E(1, 31), 50.0f);
    const float jv1 = 0.5f * 50.0f * 2.0f / (0.55f * kz * 24.0f), jv2 = 50.0f * 2.0f / (0.53f * kz * 24.0f);
    EXPECT_NEAR(E(1, 36), jv1, 1e-4f * jv1);
    EXPECT_NEAR(E(1, 35), jv2, 1e-4f * jv2);
    EXPECT_EQ(E(1, 41), 1.0f);
    EXPECT_EQ(E(1, 42), 1.0f);

    // Eighths of both directions (K3 = 4): 1.405 .. 0.595 of M / 2 from the middle out,
    // adding up to M.
    const float f[4] = {0.595f, 0.865f, 1.135f, 1.405f};
    float sumZ = 0, sumY = 0;
    for (int i = 1; i <= 8; ++i) {
        const float k = f[i <= 4 ? i - 1 : 8 - i];
        EXPECT_NEAR(s_.BEWZRI[i], k * jv2 / 2.0f, 1e-4f) << i;
        EXPECT_NEAR(s_.BEWYRI[i], k * jv1 / 2.0f, 1e-4f) << i;
        EXPECT_FLOAT_EQ(s_.BERZRI[i], 0.25f);
        sumZ += s_.BEWZRI[i] * s_.BERZRI[i];
        sumY += s_.BEWYRI[i] * s_.BERYRI[i];
    }
    EXPECT_NEAR(sumZ, jv2, 1e-4f);
    EXPECT_NEAR(sumY, jv1, 1e-4f);
    // Layout codes: K = 0.54 + 1.13 * 0.4, c = K/2 on both sides.
    const float c = (0.54f + 1.13f * 0.4f) / 2.0f;
    const auto code = [&](float M) { return (1.54f - 1.08f * c / 2.0f) * c * M / 2.0f / c / 0.54f / 100.0f + 10.0f; };
    EXPECT_NEAR(fu1_word(27), code(jv2), 1e-5f);
    EXPECT_NEAR(fu1_word(28), code(jv1), 1e-5f);
    EXPECT_NEAR(fu1_word(50), 2 * c, 1e-6f);
    EXPECT_NEAR(fu1_word(51), 2 * c, 1e-6f);
    EXPECT_EQ(fu1_word(20), 0.0f);
    EXPECT_EQ(s_.SCHUBB, 0.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FU31 ");
    EXPECT_EQ(s_.SW1, 1);
    EXPECT_EQ(s_.SW2, 0);
    const std::string text = protocol();
    for (const char* line : {"    LASTFALL   1        -   GESAMTLAST", "    FUNDAMENTGEWICHT   KN      60.00",
                             "    GESAMTLAST         KN     860.00", "    HAUPTMOMENTE M XSI KNM    100.00",
                             "    BEWEHRUNGSVERTEILUNG PARALLEL Z", "    BEW.PRO F.ACHTEL CM2/M "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_TRUE(std::filesystem::exists(m4k() / "F"));
}

// Symmetric load cases on a centric column move its axis by 0.00011 m each, as long as
// the offset stays within the tolerance of a centric column (REAL arithmetic).
TEST_F(TwoAxis, SymmetricLoadCasesMoveTheColumnAxis) {
    auto& BV = s_.BV;
    BV[8] = 3, BV[18] = 0, BV[11] = BV[12] = 800;
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    EXPECT_EQ(moments_.position.D2, -0.00011f - 0.00011f);
    // Load case 3 sees the moved axis: Mz = -800 (-0.00022), no longer symmetric.
    EXPECT_FLOAT_EQ(s_.ERGV(3, 4), -(800.0f * 0.00022f));
    EXPECT_EQ(s_.ERGV(1, 4), 0.0f);
}

// The values after `label` on each line of the trace F that carries it, one row per line.
std::vector<std::vector<double>> trace_values(const std::string& trace, const std::string& label) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(label);
        if (at == std::string::npos) continue;
        std::istringstream values(line.substr(at + label.size()));
        std::vector<double> row;
        for (double v; values >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// A centric column with ez beyond a sixth of B0 is moved off its axis by 1e-5 for
// that load case only: the next one starts on the axis again.
TEST_F(TwoAxis, ColumnOnItsAxisMovedForOneLoadCase) {
    auto& BV = s_.BV;
    BV[8] = 2, BV[18] = 0, BV[22] = 400;  // ez = 400 / 860 = 0.465 > 2 / 6
    BV[11] = 800, BV[23] = 100;          // ez = 0.116
    batch(true);
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    const auto rows = trace_values(read(m4k() / "F"), "2815 D1 D2 IKD2 ");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 3u);
    ASSERT_EQ(rows[1].size(), 3u);
    EXPECT_NEAR(rows[0][1], 1e-5, 1e-9);
    EXPECT_EQ(rows[0][2], 1.0);
    EXPECT_EQ(rows[1][1], 0.0);
    EXPECT_EQ(rows[1][2], 0.0);
    EXPECT_EQ(moments_.position.D2, 0.0f);
}

// A column offset of exactly 0.01 (REAL) takes the offset into ey through the column
// load less the extra vertical force, and E2 is ey itself; 0.02 does not. Only a half
// side of 0.02 gives 0.01 exactly: from sides and distances of two decimals the
// difference misses 0.01 in the last bits.
TEST_F(TwoAxis, ColumnOffsetOfOneCentimetre) {
    for (const float side : {0.04f, 0.06f}) {
        SCOPED_TRACE(side);
        fresh();
        auto& BV = s_.BV;
        BV[28] = side, BV[30] = 0.01f, BV[63] = 50;
        batch(true);
        run();
        const std::string trace = read(m4k() / "F");
        const auto m0 = trace_values(trace, "1112 M0 W A Y ");
        const auto d = trace_values(trace, "2815 D1 D2 IKD2 ");
        const auto e = trace_values(trace, "2815 Mz My N ey ez ");
        const auto e12 = trace_values(trace, "2822 E1 E2 E3 ");
        ASSERT_FALSE(m0.empty() || d.empty() || e.empty() || e12.empty()) << trace;
        const double M0 = m0[0][0], Mz = e[0][0], N = e[0][2], ey = e[0][3], D2 = d[0][1];
        if (side == 0.04f) {
            EXPECT_FLOAT_EQ(static_cast<float>(D2), 0.01f);
            EXPECT_NEAR(ey, -((M0 - 50.0) * 0.01 + Mz) / N, 1e-5);
            EXPECT_NEAR(e12[0][1], ey, 1e-6);
        } else {
            EXPECT_NEAR(ey, -Mz / N, 1e-6);
            EXPECT_NEAR(e12[0][1], ey - D2, 1e-5);
        }
    }
}

// Resultant checks on a square 3 x 3 under N = 800 (column load 665 + 135): the kern
// boundary at ey = 0.5, the ellipse at 1/9, in a batch run (no dialogs).
TEST_F(TwoAxis, ResultantChecks) {
    const struct {
        const char* name;
        float bv44, Mz;
        float e87, e89;
        int sw3;
        const char* teil;
        const char* line;
    } cases[] = {
        {"permanent load on the kern boundary", 1, 400, 1, 1, 1, "FU31 ", nullptr},
        {"total load on the kern boundary", 0, 400, 2, 1, 1, "FU31 ", nullptr},
        {"permanent load outside the kern", 1, 480, 2, 0, 0, "FU9  ", "    RESULTIERENDE AUSSERHALB DEM KERN - UNZULAESSIG  !!"},
        {"outside the ellipse", 0, 1020, 3, 0, 0, "FU9  ", "    RESULTIERENDE AUSSERHALB DER ELLIPSE - UNZULAESSIG  !!"},
        {"on the ellipse", 0, 800.0f / 3.0f * 3.0f, 3, 0, 0, "FU9  ", "AUSSERHALB DER ELLIPSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        batch(true);
        auto& BV = s_.BV;
        BV[27] = BV[28] = 3.0f, BV[29] = BV[31] = BV[30] = BV[32] = 1.5f, BV[37] = 400;
        BV[10] = 665, BV[18] = c.Mz, BV[44] = c.bv44;
        run();
        EXPECT_TRUE(stops_.empty());
        EXPECT_EQ(s_.ERGV(1, 87), c.e87);
        EXPECT_EQ(s_.ERGV(1, 89), c.e89);
        EXPECT_EQ(s_.SW3, c.sw3);
        EXPECT_EQ(s_.Teilcode.view(), c.teil);
        EXPECT_EQ(moments_.calls, c.sw3);
        if (c.line) {
            EXPECT_NE(protocol().find(c.line), std::string::npos);
        }
        // The boundary lists no open joint.
        if (c.sw3 == 1) {
            EXPECT_EQ(s_.ERGV(1, 19), 4.0f);
        }
    }
}

// Just inside and just outside the kern the corner pressures of the kern formula and of
// the open-joint solver agree; outside, the clipped plane of the record carries N at the
// resultant.
TEST_F(TwoAxis, CornerPressuresAcrossTheKernBoundary) {
    const float B = 3.0f, B0 = 2.0f, N = 800.0f;
    const struct {
        float ey, ez;
    } loads[] = {{0.3465f, 0.1f}, {0.3535f, 0.1f}, {0.6f, 0.2f}, {0.2f, 0.45f}};
    auto& BV = s_.BV;
    BV[28] = B, BV[27] = B0, BV[30] = BV[32] = 1.5f, BV[29] = BV[31] = 1.0f, BV[37] = 1000, BV[8] = 4;
    for (int J = 1; J <= 4; ++J) {
        BV[9 + J] = N - 90.0f;  // GF = 3 * 2 * 0.6 * 25
        BV[17 + J] = loads[J - 1].ey * N;
        BV[21 + J] = loads[J - 1].ez * N;
    }
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    ASSERT_EQ(moments_.records.size(), 4u);
    const auto corners = [](const LoadCaseRecord& r) {
        std::array<double, 4> p{};
        const double xs[4] = {r.W, r.Q, r.Q, r.W}, ys[4] = {r.L, r.L, r.P, r.P};
        for (int i = 0; i < 4; ++i) p[i] = r.Z0 * (1.0 - xs[i] / r.A - ys[i] / r.Y);
        return p;
    };
    const auto in = corners(moments_.records[0]), out = corners(moments_.records[1]);
    const double top = *std::max_element(in.begin(), in.end());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(in[i], out[i], 0.02 * top) << "corner " << i + 1;
    EXPECT_EQ(s_.ERGV(1, 87), 1.0f);
    EXPECT_EQ(s_.ERGV(2, 87), 2.0f);
    for (int J = 2; J <= 4; ++J) {
        SCOPED_TRACE(J);
        const LoadCaseRecord& r = moments_.records[J - 1];
        const Body b = integrate(r);
        EXPECT_NEAR(b.N, N, 0.02 * N);
        EXPECT_NEAR(std::fabs(b.Sx / b.N), loads[J - 1].ey, 0.01 * B);
        EXPECT_NEAR(std::fabs(b.Sy / b.N), loads[J - 1].ez, 0.01 * B0);
        // The least corner is corner 4, at (W, P), in tension.
        const auto p = corners(r);
        EXPECT_LE(p[3], 0.0);
        for (int i = 0; i < 3; ++i) EXPECT_GE(p[i], p[3]);
        if (r.K3 < 4.0f) {
            EXPECT_NEAR(r.E5, r.Y, 1e-3 * std::fabs(r.Y));
            EXPECT_NEAR(r.E4, -r.Y / r.A, 1e-3 * std::fabs(r.Y / r.A));
        }
        EXPECT_EQ(s_.ERGV(J, 19), r.K3);
    }
}

// A second-order pass back inside the kern: the record and ERGV(J,26) carry no open
// joint, the first-order listing keeps its class in ERGV(J,19).
TEST_F(TwoAxis, SecondOrderBackIntoTheKernRecordsNoOpenJoint) {
    auto& BV = s_.BV;
    BV[27] = BV[28] = 3.0f, BV[29] = BV[31] = BV[30] = BV[32] = 1.5f, BV[37] = 1000;
    BV[10] = 665, BV[18] = 600, BV[51] = -400;  // ey = -0.75, then -0.25
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    const auto& E = s_.ERGV;
    EXPECT_EQ(E(1, 87), 2.0f);
    EXPECT_EQ(E(1, 88), 1.0f);
    EXPECT_EQ(E(1, 64), 1.0f);
    EXPECT_FLOAT_EQ(E(1, 9), -200.0f);
    EXPECT_FLOAT_EQ(E(1, 12), 0.25f);
    EXPECT_GE(E(1, 19), 1.0f);
    EXPECT_LE(E(1, 19), 2.0f);
    EXPECT_EQ(E(1, 26), 4.0f);
    ASSERT_EQ(moments_.records.size(), 1u);
    const LoadCaseRecord& r = moments_.records[0];
    EXPECT_EQ(r.K3, 4.0f);
    // The record's plane is the second-order one: 800/9 -+ 200 / (3 * 9 / 6).
    const double hi = 800.0 / 9 + 200.0 / 4.5, lo = 800.0 / 9 - 200.0 / 4.5;
    EXPECT_NEAR(record_pressure(r, r.W, r.P), lo, 1e-2);
    EXPECT_NEAR(record_pressure(r, r.Q, r.L), hi, 1e-2);
}

// The column ratio BV(9)/BV(39) decides between the punching check and the stop for a
// wall-like column; 0.2 and 5 go on.
TEST_F(TwoAxis, ColumnRatioLimits) {
    ASSERT_EQ(0.4f / 0.08f, 5.0f);
    ASSERT_EQ(0.4f / 2.0f, 0.2f);
    for (const float c : {0.079f, 0.08f, 2.0f, 2.01f}) {
        SCOPED_TRACE(c);
        fresh();
        s_.BV[39] = c;  // BV(9) = 0.4
        s_.BV[27] = s_.BV[28] = 5.0f, s_.BV[29] = s_.BV[31] = s_.BV[30] = s_.BV[32] = 2.5f;
        run();
        ASSERT_TRUE(stops_.empty());
        const float T = 0.4f / c;
        const bool on = 0.2f <= T && T <= 5.0f;
        EXPECT_EQ(s_.Teilcode.view(), on ? "FU31 " : "FU9  ");
        EXPECT_EQ(s_.ERGV(2, 63), on ? 0.0f : 1.0f);
        EXPECT_EQ(s_.SW2, 0);
        EXPECT_EQ(protocol().find("WANDSCHEIBE ERFORDERLICH") != std::string::npos, !on);
    }
}

// A load case whose main moments were not found (K3 = -1 in FU2) is not designed: its
// reinforcement repeats the load case before, its slots 41 and 42 are 0, SW1 = 0.
TEST_F(TwoAxis, LoadCaseWithoutMainMomentsIsNotDesigned) {
    auto& BV = s_.BV;
    BV[8] = 2, BV[11] = 800, BV[19] = 100;
    moments_.xi = {100, 300};
    moments_.eta = {50, 200};
    moments_.unfound = 2;
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    const auto& E = s_.ERGV;
    EXPECT_EQ(E(2, 41), 0.0f);
    EXPECT_EQ(E(2, 42), 0.0f);
    EXPECT_EQ(E(2, 35), E(1, 35));
    EXPECT_EQ(E(2, 36), E(1, 36));
    EXPECT_FLOAT_EQ(E(2, 32), 300.0f);
    EXPECT_EQ(s_.SW1, 0);
    EXPECT_EQ(s_.Teilcode.view(), "FU31 ");
    EXPECT_NE(protocol().find("KEINE HAUPTMOMENTE IM LASTFALL"), std::string::npos);
}

// Both main moments 0 design nothing, and carry no NaN into the results.
TEST_F(TwoAxis, NoMainMomentsNoReinforcement) {
    moments_.xi = {0};
    moments_.eta = {0};
    run();
    ASSERT_TRUE(stops_.empty()) << stops_[0];
    EXPECT_EQ(s_.ERGV(1, 35), 0.0f);
    EXPECT_EQ(s_.ERGV(1, 36), 0.0f);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(s_.BEWZRI[i], 0.0f);
    EXPECT_EQ(s_.Teilcode.view(), "FU31 ");
}

// FDATA3 of the tree: B 15 at lines 1-3, BSt 220 at lines 16-17; a damaged file stops
// the run with its name and line, and leaves the values as they were.
TEST_F(TwoAxis, Fdata3) {
    Rechenwerte BV;
    BV[1] = 15, BV[2] = 1;
    Fdata3 f;
    ASSERT_TRUE(read_fdata3(BV, f));
    BetonWerte b{};
    kernel::BetonTabelle(2, b);
    EXPECT_FLOAT_EQ(f.R, 105.0f);
    EXPECT_FLOAT_EQ(f.B3, b.tau012 / 1000.0f);
    EXPECT_FLOAT_EQ(f.B4, b.tau02 / 1000.0f);
    EXPECT_FLOAT_EQ(f.S, 220.0f / 17.5f);
    EXPECT_FLOAT_EQ(f.B2, static_cast<float>(kernel::StahlAlpha(9)));
    BV[1] = 55, BV[2] = 4;
    ASSERT_TRUE(read_fdata3(BV, f));
    EXPECT_FLOAT_EQ(f.R, 300.0f);
    EXPECT_FLOAT_EQ(f.S, 500.0f / 17.5f);
    EXPECT_TRUE(stops_.empty());

    std::string lines;
    for (int i = 1; i <= 19; ++i) lines += "      1.000000 \n";
    const struct {
        std::string file;
        const char* message;
    } damaged[] = {
        {lines, "FDATA3: Zeile 22 fehlt"},
        {lines + "  1.0\n  2.0\n    keine Zahl \n  4.0\n", "FDATA3: Zeile 22 enthaelt keine Zahl"},
    };
    for (const auto& d : damaged) {
        write(m4k() / "FDATA3", d.file);
        stops_.clear();
        Fdata3 g{1, 2, 3, 4, 5};
        EXPECT_FALSE(read_fdata3(BV, g));
        ASSERT_EQ(stops_.size(), 1u);
        EXPECT_EQ(stops_[0].rfind(d.message, 0), 0u) << stops_[0];
        EXPECT_EQ(g.R, 1.0f);
        EXPECT_FALSE(io::is_open(kFdata3Unit));
    }
    // A missing file ends the run at its OPEN (the open routine reports it and chains
    // to the end); under the replaced end the reader still refuses, naming the file.
    std::filesystem::remove(m4k() / "FDATA3");
    stops_.clear();
    Fdata3 g;
    EXPECT_FALSE(read_fdata3(BV, g));
    ASSERT_FALSE(ends_.empty());
    EXPECT_EQ(ends_.back().substr(0, 4), "ENDE");
    ASSERT_FALSE(stops_.empty());
    EXPECT_EQ(stops_.back().rfind("FDATA3: ", 0), 0u);
}

// The dialogs of a run with one position, scripted: the soil-pressure question, the
// instability dialog and the dimension dialog with the heading of its state.
TEST_F(TwoAxis, Dialogs) {
    const std::string new_by = "key Down\nkey Down\ntype 6.0\nkey Enter\nkey PgDn\nkey Enter\n";
    const struct {
        const char* name;
        float Mz, allowed, state_word;
        bool none_counted;
        std::string script;
        const char* heading;  // in the first dump
        const char* teil;
        int sw1, sw2, sw3, sw4, neuabm;
        float by;
        bool chained;
    } cases[] = {
        {"soil: go on", 100, 200, 0, false, "dump d\ntype 1\nkey Enter\nkey Enter\n",
         "B O D E N P R E S S U N G", "FU31 ", 1, 0, 1, 0, 0, 2, false},
        {"soil: new dimensions, cancelled", 100, 200, 0, false,
         "type 0\nkey Enter\nkey Enter\ndump d\nkey Esc\nanswer 2\n",
         "Die zul\u00e4ssige Bodenpressung ist \u00fcberschritten.", "FU9  ", 1, 1, 1, 0, 0, 2, false},
        {"unstable: new dimensions", 1275, 1000, 0, false, "dump d\n" + new_by, "S T A N D S I C H E R H E I T",
         "FU31 ", 1, 0, 1, 1, 1, 6, false},
        {"unstable: Esc goes on, then Esc and Cancel", 1275, 1000, 0, false, "key Esc\nkey Esc\nanswer 2\n",
         nullptr, "FU9  ", 1, 1, 0, 1, 0, 3, false},
        {"unstable: Esc, then Esc and OK", 1275, 1000, 0, false, "key Esc\nkey Esc\nanswer 1\n", nullptr, "     ",
         1, 1, 0, 1, 0, 3, true},
        {"no position counted: the dimension dialog only", 1275, 1000, 0, true,
         "dump d\nkey Esc\nanswer 2\n", "Abmessungen von St\u00fctze und Fundament", "FU9  ", 1, 1, 0, 1, 0, 3, false},
        {"dimensions taken stay when a later dialog is cancelled", 1275, 50, 0, false,
         new_by + "type 0\nkey Enter\nkey Enter\nkey Down\nkey Down\ntype 7.0\nkey Enter\nkey Esc\nanswer 2\n",
         nullptr, "FU9  ", 1, 1, 1, 0, 1, 6, false},
        {"punching asked for new dimensions", 100, 1000, 2, false, "dump d\nkey Esc\nanswer 2\n",
         "Die Abmessungen reichen f\u00fcr den Durchstanznachweis nicht aus.", "FU9  ", 1, 0, 1, 1, 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        auto& BV = s_.BV;
        if (c.Mz > 1000) {  // ey = 1.275 on 3 x 3: outside the ellipse
            BV[27] = BV[28] = 3.0f, BV[29] = BV[31] = BV[30] = BV[32] = 1.5f, BV[10] = 665;
            BV[18] = c.Mz * 800.0f / 1000.0f;
        }
        BV[37] = c.allowed;
        if (c.none_counted) write(m4k() / "stap", std::string(36, 'x'));
        if (c.state_word != 0) {
            std::string fu1(4 * 140, '\0');
            std::memcpy(fu1.data() + 4 * 19, &c.state_word, 4);
            write(m4k() / "FU1", fu1);
        }
        mask::compos().number = 17;
        kernutil::set_user_name_for_tests("tester");
        kernutil::LockPosition(17, "tester", io::slot_path(2));
        run(c.script);
        EXPECT_TRUE(stops_.empty());
        EXPECT_EQ(s_.Teilcode.view(), c.teil);
        EXPECT_EQ(s_.SW1, c.sw1);
        EXPECT_EQ(s_.SW2, c.sw2);
        EXPECT_EQ(s_.SW3, c.sw3);
        EXPECT_EQ(s_.SW4, c.sw4);
        EXPECT_EQ(s_.NEUABM, c.neuabm);
        EXPECT_FLOAT_EQ(BV[28], c.by);
        if (c.heading) {
            const std::string d = dump("d");
            EXPECT_NE(d.find(c.heading), std::string::npos) << d;
            if (c.none_counted) {
                EXPECT_EQ(d.find("S T A N D"), std::string::npos) << d;
            }
        }
        const auto requests = kernutil::recorded_requests();
        EXPECT_EQ(!requests.empty() && requests[0].text.substr(0, 10) == "batchr.exe", c.chained);
        EXPECT_EQ(std::filesystem::exists(plan() / kernutil::lock_file_name(17)), !c.chained);
    }
}

// The bending design failing (a reduced moment above 0.193) leads to the dimension
// dialog of state 2; cancelled, the bending flag is cleared.
TEST_F(TwoAxis, BendingFailureAsksForNewDimensions) {
    moments_.xi = {5000};
    run("dump d\nkey Esc\nanswer 2\n");
    EXPECT_NE(dump("d").find("Die Abmessungen reichen f\u00fcr die Biegebemessung nicht aus."), std::string::npos)
        << dump("d");
    EXPECT_EQ(s_.ERGV(1, 41), 0.0f);
    EXPECT_EQ(s_.SW1, 0);
    EXPECT_EQ(s_.Teilcode.view(), "FU9  ");
    EXPECT_NE(protocol().find("    BEZ.MOMENT > .193 IM LASTFALL:  1"), std::string::npos);
}

// A moment-share strip that cannot be designed fails the bending design of the load
// case like a reduced moment above 0.193, and so does an impact face that cannot be
// designed: both lead to the dimension dialog of state 2.
TEST_F(TwoAxis, MomentShareFlagsFailTheBending) {
    const struct {
        const char* name;
        float depth, impact_moment, e41;
        const char* line;
    } cases[] = {
        {"normal load", 0.12f, 0, 0, "    BEZ.MOMENT > .193 IM LASTFALL:  1"},
        {"impact load", 0.53f, 3000, 1, "ANPRALLAST (SICHERHEIT = 1.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        auto& BV = s_.BV;
        BV[5] = 5, BV[34] = BV[35] = c.depth, BV[18] = 400, BV[22] = 300, BV[37] = 2000;
        if (c.impact_moment > 0) BV[26] = 1, BV[36] = 100, BV[64] = c.impact_moment;
        moments_.xi = {1};
        moments_.eta = {1};
        run("dump d\nkey Esc\nanswer 2\n");
        ASSERT_TRUE(stops_.empty()) << stops_[0];
        EXPECT_EQ(s_.ERGV(1, 41), c.e41);
        EXPECT_EQ(s_.ERGV(1, 42), c.e41);
        EXPECT_NE(dump("d").find("Biegebemessung"), std::string::npos) << dump("d");
        EXPECT_EQ(s_.SW1, 0);
        EXPECT_EQ(s_.Teilcode.view(), "FU9  ");
        const std::string p = protocol();
        EXPECT_NE(p.find(c.line), std::string::npos) << p;
        if (c.impact_moment > 0) {
            EXPECT_NE(p.find(">0.192  UNZULAESSIG !!"), std::string::npos) << p;
        }
    }
}

TEST(Fun270, BandsAndExchanges) {
    const float G = 0.55f, H = 0.5f, S = 24.0f;
    // The angle whose degrees are 45 exactly in the routine's single precision.
    float e45 = 1.0f;
    while (std::fabs(std::atan(e45) * 180.0f / 3.14159f) > 45.0f) e45 = std::nextafter(e45, 0.0f);
    while (std::fabs(std::atan(e45) * 180.0f / 3.14159f) < 45.0f) e45 = std::nextafter(e45, 2.0f);
    ASSERT_EQ(std::fabs(std::atan(e45) * 180.0f / 3.14159f), 45.0f);
    const struct {
        const char* name;
        float hv3, hv4, hv6, hv7, E1, E2, E3;
        float c1, c2;       // coefficients expected
        bool exchanged;     // JV(1), JV(2) exchanged in the end
        bool widths_turned; // b = HV(3), q = HV(4)/HV(3)
        float h1;           // depth of the c1 layer
        float K1;
    } cases[] = {
        {"v = 1", 2, 3, 10, 10, 0.01f, 0.01f, 0, 1, 1, false, false, H, 0},
        {"v = 0.5 at 0 degrees", 2, 3, 5, 10, 0.01f, 0.01f, 0, 1, 0.5f, false, false, H, 0},
        {"v below 0.2 at 0 degrees", 2, 3, 0.5f, 10, 0.01f, 0.01f, 0, 1, 0.2f, false, false, H, 0},
        {"eta moment 0", 2, 3, 10, 0, 0.01f, 0, 0, 1, 0.2f, true, true, H, 0},
        {"xi moment larger", 2, 3, 20, 10, 0.01f, 0.01f, 0, 1, 0.5f, true, true, H, 0},
        {"45 degrees", 2, 3, 10, 10, 0.01f, 0.01f, e45, 1, 1, false, false, G, 0},
        {"0.193 accepted", 2, 3, 10, 10, 0.193f, 0.193f, 0, 1, 1, false, false, H, 0},
        {"above 0.193", 2, 3, 10, 10, 0.1931f, 0.01f, 0, 1, 1, false, false, H, 1},
        {"opposite signs", 2, 3, -5, 10, 0.01f, 0.01f, 0, 1, 1, false, false, H, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Array1<float, 10> HV{};
        HV[3] = c.hv3, HV[4] = c.hv4, HV[6] = c.hv6, HV[7] = c.hv7;
        Array1<float, 4> JV{};
        float K1 = 0;
        Fun270(HV, JV, c.E1, c.E2, c.E3, K1, 3.14159f, G, H, S);
        EXPECT_EQ(K1, c.K1);
        const float kz = 0.98f - 0.99f * (c.E1 + c.E2) / 2.0f;
        const float m = std::max(c.hv6, c.hv7);
        const float b = c.widths_turned ? c.hv3 : c.hv4, q = c.widths_turned ? c.hv4 / c.hv3 : c.hv3 / c.hv4;
        const float h2 = c.h1 == G ? H : G;
        float j1 = c.c1 * m / (c.h1 * kz * S) * b, j2 = c.c2 * m / (h2 * kz * S) * b * q;
        if (c.exchanged) std::swap(j1, j2);
        EXPECT_NEAR(JV[1], j1, 1e-5f * j1);
        EXPECT_NEAR(JV[2], j2, 1e-5f * j2);
    }
    // Above 45 degrees the two layers change places.
    Array1<float, 10> HV{};
    HV[3] = HV[4] = 2, HV[6] = 5, HV[7] = 10;
    Array1<float, 4> low{}, high{};
    float K1 = 0;
    Fun270(HV, low, 0.01f, 0.01f, std::tan(30.0f * 3.14159f / 180.0f), K1, 3.14159f, G, H, S);
    HV[6] = 5, HV[7] = 10;
    Fun270(HV, high, 0.01f, 0.01f, std::tan(60.0f * 3.14159f / 180.0f), K1, 3.14159f, G, H, S);
    EXPECT_NEAR(high[1], low[2] * G / H, 1e-3f * high[1]);
    EXPECT_NEAR(high[2], low[1] * H / G, 1e-3f * high[2]);
}

TEST(OutlineCrossings, MainAxisThroughACornerCountsItOnce) {
    float h1 = 0, h2 = 0;
    // Offset column: the diagonal of slope 1 runs through the corners (-0.5,-0.5) and
    // (1.5, 1.5).
    EXPECT_EQ(outline_crossings(std::atan(1.0f), 1.5f, -0.5f, 1.5f, -0.5f, h1, h2), 2);
    EXPECT_NEAR(std::fabs(h1) + std::fabs(h2), 2.0f * std::sqrt(2.0f), 1e-5f);
    // Along a side: the width of the footing.
    EXPECT_EQ(outline_crossings(0.0f, 1.0f, -1.0f, 1.2f, -1.8f, h1, h2), 2);
    EXPECT_NEAR(std::fabs(h1) + std::fabs(h2), 3.0f, 1e-6f);
}

TEST(Distribution, ZonesAndEighths) {
    const float G = 0.5f, H = 0.5f, M = 40.0f;
    // Eighths add up to M; a wide column spreads M evenly.
    for (const float F1 : {0.4f, 1.0f}) {
        const Distribution d = distribute(false, 1.5f, 1.5f, M, 1.0f, F1, 1.5f * F1, G, H, 99);
        float sum = 0;
        for (int i = 1; i <= 8; ++i) sum += d.w[i] * d.d[i];
        EXPECT_NEAR(sum, M, 1e-4f);
        if (F1 == 1.0f) {
            for (int i = 1; i <= 8; ++i) EXPECT_FLOAT_EQ(d.d[i], M / 3.0f);
        }
        EXPECT_FLOAT_EQ(d.central, 1.0f);
    }
    // Column zone: edge strips at 0.1 M per eighth of the width on top of M.
    {
        const Distribution d = distribute(true, 2.0f, 2.0f, M, 1.0f, 0.4f, 0.6f, G, H, 99);
        const float w[8] = {1.4f, 0, 0.1f, 0.5f, 0.5f, 0.1f, 0, 1.4f};
        for (int i = 1; i <= 8; ++i) EXPECT_NEAR(d.w[i], w[i - 1], 1e-6f) << i;
        EXPECT_FLOAT_EQ(d.d[1], 0.1f * M / 0.5f);
        EXPECT_FLOAT_EQ(d.d[4], M / 1.2f);
        EXPECT_NEAR(d.code, M / 1.2f / 0.5f / 100.0f + 20.0f, 1e-5f);
        EXPECT_FLOAT_EQ(d.central, 1.0f);
    }
    // K/2 beyond the edge on one side: that whole side is column zone.
    {
        const Distribution d = distribute(true, 0.4f, 2.0f, M, 1.0f, 0.4f, 0.6f, G, H, 99);
        EXPECT_FLOAT_EQ(d.w[4], 0.4f);
        EXPECT_EQ(d.w[1] + d.w[2] + d.w[3], 0.0f);
        EXPECT_FLOAT_EQ(d.w[8], 1.4f);
    }
    // The decision: an offset of exactly 0.01 is centric; then the open joint decides.
    EXPECT_FALSE(column_zone(true, 0.0f, 0.01f, 4, 4));
    EXPECT_TRUE(column_zone(true, 0.0f, 0.0101f, 4, 4));
    EXPECT_FALSE(column_zone(false, 0.0f, 0.02f, 4, 4));
    EXPECT_TRUE(column_zone(true, 0, 0, 1, 4));
    EXPECT_FALSE(column_zone(false, 0, 0, 1, 4));
    EXPECT_TRUE(column_zone(false, 0, 0, 4, 2));
    EXPECT_TRUE(column_zone(true, 0, 0, 3, 4));
    EXPECT_TRUE(column_zone(false, 0, 0, 4, 3));
}

}  // namespace
}  // namespace orv::footing
