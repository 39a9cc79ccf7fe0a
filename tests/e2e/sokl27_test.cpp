// The two-axis footing end to end on the samples of the installed tree: the calculation
// start of the input test program, the calculation program with the two-axis footing as
// built (doubles for the main moments and the punching check), and the listing
// program's start. The stability and design passes leave FU1, the protocol ARB3, the
// trace F and the result store, each compared with its golden copy.
#include "tests/e2e/session.h"

#include "samples/generator/rows.h"

#include <cmath>
#include <cstring>

namespace orv::mask::testing {
namespace {

float real_word(const std::string& bytes, int w) {
    float f = 0.0f;
    if (bytes.size() >= static_cast<std::size_t>(4 * w)) std::memcpy(&f, bytes.data() + 4 * (w - 1), 4);
    return f;
}

class TwoAxisFooting : public Session {
protected:
    fs::path data(int row, int code) const { return plan() / data_name(row, code); }
    void start_calculation_of(int row, const std::string& name) {
        std::map<std::string, std::string> started;
        start_footing_calculation(name, started);
        (void)row;
    }
};

TEST_F(TwoAxisFooting, SamplesOfTheInstalledTree) {
    std::vector<tree::FootingSample> samples{tree::kFootingSamples[3]};
    samples.insert(samples.end(), std::begin(tree::kTwoAxisSamples), std::end(tree::kTwoAxisSamples));
    for (const tree::FootingSample& s : samples) {
        const std::string name = s.name;
        SCOPED_TRACE(name);
        for (const char* f : {"e2ecalc.txt", "sokl3.txt", "F", "ARB3"}) fs::remove(m4k() / f);
        start_calculation_of(s.row, name);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(run("SOKL2", "tester", name), 0) << err(name);
        ASSERT_FALSE(report("sokl3.txt").empty()) << err(name);
        const std::string store = read(data(s.row, 10));
        EXPECT_EQ(read(m4k() / "ARB10"), store);
        const std::string tag = "twoaxis" + std::to_string(s.row);
        golden(tag + ".ARB10", store);
        const std::string fu1 = read(m4k() / "FU1");
        ASSERT_EQ(fu1.size(), 560u);
        golden(tag + ".FU1", fu1);
        golden(tag + ".FU2", read(m4k() / "FU2"));
        golden(tag + ".ARB3", read(m4k() / "ARB3"));
        golden(tag + ".F", read(m4k() / "F"));
        EXPECT_EQ(real_word(fu1, 20), 0.0f);
        // Each load-case record: its plane has the least pressure at (W, P), and an
        // open joint's zero line is that plane's.
        for (int J = 1; J <= static_cast<int>(real_word(fu1, 21)); ++J) {
            SCOPED_TRACE(J);
            const auto w = [&](int k) { return static_cast<double>(real_word(fu1, 44 + 21 * (J - 1) + k - 1)); };
            const double E4 = w(10), E5 = w(11), A = w(12), Y = w(13), Z0 = w(14), K3 = w(15);
            const double P = w(18), L = w(19), W = w(20), Q = w(21);
            const auto p = [&](double x, double y) { return Z0 * (1.0 - x / A - y / Y); };
            const double least = p(W, P);
            for (const double c : {p(W, L), p(Q, L), p(Q, P)}) EXPECT_GE(c, least - 1e-3 * std::fabs(c));
            if (K3 < 4.0) {
                EXPECT_LE(least, 0.0);
                EXPECT_NEAR(E5, Y, 1e-3 * std::fabs(Y));
                EXPECT_NEAR(E4, -Y / A, 1e-3 * std::fabs(Y / A));
            }
        }
        const std::string protocol = read(m4k() / "ARB3");
        EXPECT_NE(protocol.find("SOKL31"), std::string::npos) << name;
        EXPECT_EQ(protocol.find("UNZULAESSIG"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace orv::mask::testing
