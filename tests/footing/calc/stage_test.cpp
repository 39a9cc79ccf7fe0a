// The punching check of the construction stage and its listing.
#include "footing/calc/blocks.h"

#include "protocol_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::footing {
namespace {

// Column 0.4 x 0.4 on 0.40 m left under the socket, 500 kN, B 25.
Rechenwerte Bauzustand() {
    Rechenwerte BV;
    BV[1] = 25;
    BV[9] = 0.4f;
    BV[39] = 0.4f;
    // BV 34 and 35 hold the same 0.65, and BV 56 takes off 0.25, which gives the 0.40 m named
    // above; raising BV 56 to 0.65 leaves no depth.
    BV[34] = 0.65f;
    BV[35] = 0.65f;
    BV[48] = 500;
    BV[56] = 0.25f;
    return BV;
}

// Each field starts at -1, a value that no test here expects, so an output that FU212 leaves
// unwritten fails its comparison.
struct Stufe {
    float result = -1, tauR = -1, tauLow = -1, tauUp = -1, dr = -1, u = -1;
};

// The defaults describe a section with both directions counted and no extra bars. tau2 = 1.8 and
// the factor 1.3 are fixed in the call, so a test that needs another tau2 must call FU212 itself.
Stufe Pruefe(const Rechenwerte& BV, float AsY, float AsZ, float w1 = 1, float w2 = 1, float A1 = 0, float A3 = 0,
             float sigma = 24.0f, float tau1 = 0.5f) {
    Stufe s;
    FU212(BV, tau1, 1.8f, 1.3f, sigma, s.result, AsY, AsZ, A1, 0, w1, A3, 0, w2, s.tauR, s.tauLow, s.tauUp, s.dr, s.u);
    return s;
}

// tau_low = 1.3 sqrt(mu) 1.3 0.5 and tau_up = 0.45 sqrt(mu) 1.3 1.8 for the ratio mu.
double Unten(double mu) { return 1.3 * std::sqrt(mu) * 1.3 * 0.5; }
// The constants repeat what Pruefe passes: 1.3 and 1.8 here, 1.3 and tau1 = 0.5 in Unten. With
// another tau1 or tau2 the two helpers no longer apply. For mu = 0.25 they give 0.5265 and 0.4225.
double Oben(double mu) { return 0.45 * std::sqrt(mu) * 1.3 * 1.8; }

TEST(Bauzustand, SectionStressAndLimits) {
    const Rechenwerte BV = Bauzustand();
    // d_st = 1.13 * 0.4, dr = 0.852, u = 3.14159 dr, tauR = 500 / u / 0.4 / 1000.
    const Stufe s = Pruefe(BV, 10, 10);
    EXPECT_NEAR(s.dr, 0.852, 1e-5);
    EXPECT_NEAR(s.u, 2.676635, 1e-5);
    EXPECT_NEAR(s.tauR, 0.467004, 1e-5);
    // 10 cm2/m over 0.40 m: 0.25 %.
    EXPECT_NEAR(s.tauLow, Unten(0.25), 1e-5);
    EXPECT_NEAR(s.tauUp, Oben(0.25), 1e-5);
    // tauR = 0.467 lies between the limits 0.4225 and 0.5265, which is result 1; at or below the
    // lower limit it is 0, above the upper one 2.
    EXPECT_EQ(s.result, 1.0f);

    struct Fall {
        const char* name;
        float AsY, AsZ, w1, w2, A1, A3, sigma;
        double mu;
    };
    // mu is the mean of both directions in percent, over 40 cm of depth. A direction switched off
    // still counts in the divisor: 20 / 40 = 0.5 for y and 0 for z give 0.25. Extra bars are
    // spread over their width: 10 + 8 / 2 = 14 cm2/m. The 200 cm2/m cases reach 5 %, so that the
    // upper bound decides.
    const Fall faelle[] = {
        {"below 0.2 % counts as 0.2 %", 4, 4, 1, 1, 0, 0, 24.0f, 0.2},
        {"z switched off", 20, 20, 1, 0, 0, 0, 24.0f, 0.25},
        {"bars over the width added", 10, 10, 2, 1, 8, 0, 24.0f, (14.0 / 40 + 10.0 / 40) / 2},
        {"y adds nothing without a width", 20, 20, 0, 1, 8, 0, 24.0f, 0.25},
        {"25 B / (sigma 17.5) bounds BSt 500 at 1.25 %", 200, 200, 1, 1, 0, 0, 28.571428f, 1.25},
        {"the bound for BSt 220 is cut to 1.5 %", 200, 200, 1, 1, 0, 0, 12.571428f, 1.5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Stufe t = Pruefe(BV, f.AsY, f.AsZ, f.w1, f.w2, f.A1, f.A3, f.sigma);
        EXPECT_NEAR(t.tauLow, Unten(f.mu), 1e-5);
        EXPECT_NEAR(t.tauUp, Oben(f.mu), 1e-5);
    }
}

TEST(Bauzustand, ResultAtTheLimits) {
    const Rechenwerte BV = Bauzustand();
    // A tau1 whose lower limit equals tauR exactly: no shear reinforcement yet.
    float tau1 = 0.467004f / (1.3f * 0.5f * 1.3f);
    Stufe s = Pruefe(BV, 10, 10, 1, 1, 0, 0, 24.0f, tau1);
    // The start value comes from a rounded decimal, so tau1 moves by one float at a time until
    // both stresses agree to the last bit. Rounding might step over equality; the count of 64 then
    // ends the search and the assertion below reports it.
    for (int n = 0; n < 64 && s.tauLow != s.tauR; ++n) {
        tau1 = std::nextafter(tau1, s.tauLow < s.tauR ? 1.0f : 0.0f);
        s = Pruefe(BV, 10, 10, 1, 1, 0, 0, 24.0f, tau1);
    }
    ASSERT_EQ(s.tauLow, s.tauR);
    EXPECT_EQ(s.result, 0.0f);
    // Neighbouring values of tau1 can round to the same lower limit, so one step down may not be
    // enough; the loop goes on until the limit is really below tauR.
    while (s.tauLow >= s.tauR) {
        tau1 = std::nextafter(tau1, 0.0f);
        s = Pruefe(BV, 10, 10, 1, 1, 0, 0, 24.0f, tau1);
    }
    EXPECT_EQ(s.result, 1.0f);
    // tau2 = 1.0 at 0.2 %: tau_up = 0.45 sqrt(0.2) 1.3 = 0.2616, below tauR.
    Stufe t;
    // 4 cm2/m is 0.1 % and is raised to 0.2 %. The lower limit is then 0.378, above the upper one
    // of 0.262, and tauR = 0.467 exceeds both, so the upper limit must decide.
    FU212(BV, 0.5f, 1.0f, 1.3f, 24.0f, t.result, 4, 4, 0, 0, 1, 0, 0, 1, t.tauR, t.tauLow, t.tauUp, t.dr, t.u);
    EXPECT_NEAR(t.tauUp, 0.45 * std::sqrt(0.2) * 1.3, 1e-5);
    EXPECT_EQ(t.result, 2.0f);
}

TEST(Bauzustand, LongColumnAndNoDepthLeft) {
    // 0.4 x 1.0 either way round: the long side counts as 0.6.
    for (const auto& [y, z] : {std::pair{1.0f, 0.4f}, std::pair{0.4f, 1.0f}}) {
        Rechenwerte BV = Bauzustand();
        BV[39] = y;
        BV[9] = z;
        const Stufe s = Pruefe(BV, 10, 10);
        // The long side counts up to 1.5 times the short one, 0.6 for 0.4, and swapping the sides
        // must not change dr: 1.13 * 0.4899 + 0.4 = 0.9536.
        EXPECT_NEAR(s.dr, 1.13 * std::sqrt(0.4 * 0.6) + 0.4, 1e-5) << y << " x " << z;
    }
    Rechenwerte BV = Bauzustand();
    // 0.65 - 0.65 leaves zero depth, by which tauR would be divided. The result must be 2 and tauR
    // must stay a finite number that can be listed.
    BV[56] = 0.65f;
    const Stufe s = Pruefe(BV, 10, 10);
    EXPECT_EQ(s.result, 2.0f);
    EXPECT_TRUE(std::isfinite(s.tauR));
}

class BauzustandListe : public testing::Protocol {};

TEST_F(BauzustandListe, LinesAndWarningFromFlagOne) {
    // The 99.0 appears nowhere in the expected lines, nor does the -5.0 of the second call. The
    // last argument controls the warning: 0.99 is still below the threshold, 1.0 reaches it.
    fun214(kUnit, 0.467f, 0.4225f, 99.0f, 0.852f, 2.6766f, 0.99f);
    const std::vector<std::string> ohne = lines();
    const std::vector<std::string> erwartet = {
        "         ",
        "    DURCHSTANZNACHWEIS F. LF. BAUZUSTAND  (F. LASTFLAECHE = STUETZENFLAECHE)",
        "         ",
        "    MASSGEB.-DURCHM. DR M       0.85     MASSGEB.-UMFANG     M       2.68",
        "    SCHUBSPAN TAU R MN/M2       0.47     UNT. GRENZE TAU MN/M2       0.42",
    };
    EXPECT_EQ(ohne, erwartet);
    // Replace empties the listing before the second call; otherwise the lines of the first would
    // stand in front of the expected ones.
    ASSERT_TRUE(io::open(kUnit, "C:\\ARB3", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential}).ok());
    fun214(kUnit, 0.467f, 0.4225f, -5.0f, 0.852f, 2.6766f, 1.0f);
    std::vector<std::string> mit = erwartet;
    mit.push_back("    DIE BAUTEILABMESSUNGEN REICHEN FUER DURCHSTANZEN IM BAUZUSTAND NICHT AUS");
    mit.push_back("    ES WIRD NICHT MIT SCHUBBEWEHRUNG GEARBEITET");
    EXPECT_EQ(lines(), mit);
}

}  // namespace
}  // namespace orv::footing
