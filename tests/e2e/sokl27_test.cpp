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
    // The calculation of a sample from its start, chained on to the listing program.
    void calculate(const tree::FootingSample& s) {
        for (const char* f : {"e2ecalc.txt", "sokl3.txt", "F", "ARB3"}) fs::remove(m4k() / f);
        start_calculation_of(s.row, s.name);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(run("SOKL2", "tester", s.name), 0) << err(s.name);
        ASSERT_FALSE(report("sokl3.txt").empty()) << err(s.name);
    }
};

TEST_F(TwoAxisFooting, SamplesOfTheInstalledTree) {
    std::vector<tree::FootingSample> samples{tree::kFootingSamples[3]};
    samples.insert(samples.end(), std::begin(tree::kTwoAxisSamples), std::end(tree::kTwoAxisSamples));
    for (const tree::FootingSample& s : samples) {
        SCOPED_TRACE(s.name);
        calculate(s);
        ASSERT_FALSE(HasFatalFailure());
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
        EXPECT_NE(protocol.find("SOKL31"), std::string::npos) << s.name;
        EXPECT_EQ(protocol.find("UNZULAESSIG"), std::string::npos) << s.name;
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
        calculate(s);
        ASSERT_FALSE(HasFatalFailure());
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

// ERGV(k, word) as the protocol lists it at the end of the run.
double ergv(const std::string& protocol, int k, int word) {
    char label[40];
    std::snprintf(label, sizeof label, "Spalte %4d ERGV (1-4, x )", word);
    const std::size_t at = protocol.rfind(label);
    if (at == std::string::npos) return -1.0e30;
    std::istringstream row(protocol.substr(at + std::strlen(label), 44));
    double v[4] = {};
    row >> v[0] >> v[1] >> v[2] >> v[3];
    return v[k - 1];
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A footing too thin for punching (row 42): with the reinforcement raised to its limit
// the stress stays above the upper limit, so the punching check asks for new
// dimensions and the run control repeats the two-axis footing, whose start shows the
// dimension dialog. A height of 1.2 passes and is saved with the position; in a batch
// run the same position shows no dialog and is left not admissible.
TEST_F(TwoAxisFooting, PunchingAtItsLimitAsksForNewDimensions) {
    programs_ = ORV_E2E_REAL_PROGRAMS;
    const tree::FootingSample& s = tree::kPunchingLimitSample;
    const std::string position = read(data(s.row, 1));
    start_calculation_of(s.row, s.name);
    ASSERT_FALSE(HasFatalFailure());
    script("sokl2", "dump raise\ntype 1\nkey Enter\nkey PgDn\ndump dimensions\n"
                    "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\ntype 1.2\nkey Enter\nkey PgDn\n");
    ASSERT_EQ(run("SOKL2", "tester", "dialogs"), 0) << err("dialogs");
    EXPECT_EQ(err("dialogs").find("script is used up"), std::string::npos) << err("dialogs");
    const auto shown = [&](const std::string& name) {
        std::string t;
        for (const std::string& l : dump(name)) t += l + "\n";
        return t;
    };
    EXPECT_NE(shown("raise").find("Biegebewehrung erh\u00f6hen?"), std::string::npos) << shown("raise");
    const std::string dimensions = shown("dimensions");
    EXPECT_NE(dimensions.find("N E U E   A B M E S S U N G E N"), std::string::npos) << dimensions;
    EXPECT_NE(dimensions.find("Die Abmessungen reichen f\u00fcr den Durchstanznachweis nicht aus."), std::string::npos)
        << dimensions;
    std::string protocol = read(m4k() / "ARB3");
    EXPECT_EQ(occurrences(protocol, "NEUE ABMESSUNGEN"), 1u);
    EXPECT_EQ(ergv(protocol, 1, 63), 0.0);
    EXPECT_EQ(real_word(read(m4k() / "FU1"), 20), 0.0f);  // the second round's design cleared it
    golden("twoaxis_limit42.results", result_lines(protocol));
    ASSERT_FALSE(report("sokl3.txt").empty()) << err("dialogs");

    // Saved: the next calculation starts from the new height and asks nothing.
    EXPECT_NE(read(data(s.row, 1)), position);
    for (const char* f : {"e2ecalc.txt", "sokl3.txt", "ARB3"}) fs::remove(m4k() / f);
    start_calculation_of(s.row, s.name);
    ASSERT_FALSE(HasFatalFailure());
    script("sokl2", "");
    ASSERT_EQ(run("SOKL2", "tester", "again"), 0) << err("again");
    protocol = read(m4k() / "ARB3");
    EXPECT_NE(protocol.find("     Spalte   33 BV ( x )    1.20"), std::string::npos);
    EXPECT_EQ(occurrences(protocol, "NEUE ABMESSUNGEN"), 0u);
    ASSERT_FALSE(report("sokl3.txt").empty()) << err("again");

    // The batch run of the sample as installed.
    TearDown();
    SetUp();
    start_calculation_of(s.row, s.name);
    ASSERT_FALSE(HasFatalFailure());
    std::string one = s.name, other = "FUNDAMENT 33";
    one.resize(36, ' ');
    other.resize(36, ' ');
    write(m4k() / "stap", one + other);
    script("sokl2", "");
    ASSERT_EQ(run("SOKL2", "tester", "batch"), 0) << err("batch");
    protocol = read(m4k() / "ARB3");
    EXPECT_EQ(occurrences(protocol, "NEUE ABMESSUNGEN"), 1u);
    EXPECT_EQ(ergv(protocol, 1, 63), 2.0);
    EXPECT_EQ(real_word(read(m4k() / "FU1"), 20), 2.0f);
    EXPECT_EQ(read(data(s.row, 1)), position) << "nothing to save";
    golden("twoaxis_limit42_batch.results", result_lines(protocol));
}

}  // namespace
}  // namespace orv::mask::testing
