// The two-axis footing end to end on the samples of the installed tree: the calculation
// start of the input test program, the calculation program with the two-axis footing as
// built (doubles for the main moments and the punching check), and the listing
// program's start. The stability and design passes leave FU1, the protocol ARB3, the
// trace F and the result store, each compared with its golden copy.
#include "tests/e2e/session.h"

#include "samples/generator/rows.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace orv::mask::testing {
namespace {

const fs::path kData = fs::path(ORV_SOURCE_DIR) / "tests" / "e2e" / "data";

float real_word(const std::string& bytes, int w) {
    float f = 0.0f;
    if (bytes.size() >= static_cast<std::size_t>(4 * w)) std::memcpy(&f, bytes.data() + 4 * (w - 1), 4);
    return f;
}

class TwoAxisFooting : public Session {
protected:
    fs::path data(int row, int code) const { return plan() / data_name(row, code); }
    void start_calculation_of(int row, const std::string& name) {
        script("e2efund", "type 3\nkey Enter\ntype " + name + "\nkey Enter\nkey Enter\n");
        ASSERT_EQ(run("e2efund", "tester", "start"), 0) << err("start");
        const std::map<std::string, std::string> r = report("e2ecalc.txt");
        ASSERT_FALSE(r.empty()) << err("start");
        for (const char* file : {"arbi", "stapcom", "STAP"}) {
            fs::remove(m4k() / file);
            fs::copy_file(m4k() / (std::string("e2ecalc.") + file), m4k() / file);
        }
        (void)row;
    }
    void golden(const std::string& name, const std::string& bytes) {
        if (std::getenv("ORV_UPDATE_GOLDEN")) write(kData / name, bytes);
        EXPECT_EQ(bytes, read(kData / name)) << name;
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

// The lines of the protocol that carry the results: the general results of the
// two-axis footing (ERGV words 31-49) and of its punching check (52-63), and the
// reinforcement with its region widths (items 111 and 112).
std::string result_lines(const std::string& protocol) {
    std::string t;
    std::istringstream in(protocol);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("Spalte ");
        if (at != std::string::npos && line.find("ERGV (1-4") != std::string::npos) {
            const int word = std::atoi(line.c_str() + at + 7);
            if ((word >= 31 && word <= 49) || (word >= 52 && word <= 63)) t += line + "\n";
        } else if (line.find("BEWZRI(I)") != std::string::npos || line.find("BEWYRI(I)") != std::string::npos) {
            t += line + "\n";
        }
    }
    return t;
}

// FU2 as text: per load case the main moments, the plane and the joint class.
std::string fu2_text(const std::string& fu2, int load_cases) {
    std::string t;
    for (int J = 1; J <= load_cases; ++J) {
        for (int k = 0; k < 9; ++k) {
            char w[24];
            std::snprintf(w, sizeof w, " %.6g", static_cast<double>(real_word(fu2, 9 * (J - 1) + 1 + k)));
            t += w;
        }
        t += "\n";
    }
    return t;
}

// The same samples through the calculation program with every part of its own.
TEST_F(TwoAxisFooting, SamplesThroughEveryPart) {
    programs_ = ORV_E2E_REAL_PROGRAMS;
    for (const tree::FootingSample& s : tree::kTwoAxisSamples) {
        const std::string name = s.name;
        SCOPED_TRACE(name);
        for (const char* f : {"e2ecalc.txt", "sokl3.txt", "F", "ARB3"}) fs::remove(m4k() / f);
        start_calculation_of(s.row, name);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(run("SOKL2", "tester", name), 0) << err(name);
        ASSERT_FALSE(report("sokl3.txt").empty()) << err(name);
        const std::string tag = "twoaxis_real" + std::to_string(s.row);
        const std::string fu1 = read(m4k() / "FU1");
        ASSERT_EQ(fu1.size(), 560u);
        const int load_cases = static_cast<int>(real_word(fu1, 21));
        EXPECT_GE(real_word(fu1, 40), 1.0f) << "the punching factor, as the input lets it leave";
        const std::string protocol = read(m4k() / "ARB3");
        golden(tag + ".FU2", fu2_text(read(m4k() / "FU2"), load_cases));
        golden(tag + ".results", result_lines(protocol));
        EXPECT_EQ(read(m4k() / "ARB10"), read(data(s.row, 10)));
        EXPECT_EQ(protocol.find("UNZULAESSIG"), std::string::npos) << name;
        if (s.row == 38) {
            // Centric, 2.4 x 2.4 x 0.6 under a 0.4 x 0.4 column with N = 800: each main
            // moment is that of half the net pressure about the axis less the column
            // load spread over its width, N (B - c) / 8; the punching force is N less
            // the net pressure on the cone base of dst + 2 hm = 0.452 + 2 x 0.545.
            const std::string fu2 = read(m4k() / "FU2");
            EXPECT_NEAR(real_word(fu2, 1), 800.0 * 2.0 / 8.0, 0.01);
            EXPECT_NEAR(real_word(fu2, 2), 800.0 * 2.0 / 8.0, 0.01);
            const double cone = 3.14159265 / 4.0 * (0.452 + 2.0 * 0.545) * (0.452 + 2.0 * 0.545);
            const std::size_t at = protocol.find("Spalte   52 ERGV (1-4, x )");
            ASSERT_NE(at, std::string::npos);
            std::istringstream row(protocol.substr(at + 27, 44));
            double dr = 0, u = 0, force = 0;
            row >> dr >> u >> force;
            EXPECT_NEAR(force, 800.0 * (1.0 - cone / (2.4 * 2.4)), 1.0);
            EXPECT_NEAR(u, 3.14159 * dr, 0.02);  // dr as stored, to the centimetre
        }
    }
}

}  // namespace
}  // namespace orv::mask::testing
