// Sokl29 on records built from consistent pressure planes: the case each direction
// takes, its moments against the two sides of the section line, the reduction into
// YV and the FU2 words; the frame's edge cases and the bounded selection.
#include "sokl29_fixture.h"
#include "outside/kernutil.h"

#include <cstdio>
#include <cstdlib>

namespace orv::footing::testing {
namespace {

class Sokl29Records : public Sokl29Run {};

// Family 1: zero line from (a, P) to (b, L); 2: from (W, a) to (Q, b); 3: from (a, P)
// to (W, b); 4: the closed joint of the plane A = 9, Y = 7.
Plane make(int K3, float W, float Q, float P, float L, float E3, float a = 0, float b = 0) {
    Plane c;
    c.W = W; c.Q = Q; c.P = P; c.L = L; c.E3 = E3; c.A = 9; c.Y = 7; c.K3 = static_cast<float>(K3);
    if (K3 == 1) c.set_line(a, P, b, L);
    if (K3 == 2) c.set_line(W, a, Q, b);
    if (K3 == 3) c.set_line(a, P, W, b);
    return c;
}

struct CaseRow {
    Plane c;
    const char* case1;
    const char* case2;
    bool sides1, sides2;  // the direction's moments are those of the two sides
};

// One record per case the consistent records reach. Where a case's regions are not
// the two sides of its section line the flag is off (the figures go to the note).
const CaseRow kRows[] = {
    {make(4, 1.3f, -1.7f, 1.1f, -1.3f, 0.3f), "3100 FALL", "3282 FALL", true, true},
    {make(4, 1.3f, -1.7f, 1.1f, -1.3f, -2.0f), "3064 FALL", "3250 FALL", true, true},
    {make(4, 1.3f, -1.7f, 1.1f, -1.3f, 0.8f), "3002 FALL", "3282 FALL", true, true},
    {make(4, 0.5f, -1.7f, 0.4f, -1.3f, 2.0f), "3064 FALL", "3200 FALL", true, true},
    {make(4, 0.6f, -0.9f, 1.2f, -0.4f, -2.0f), "3064 FALL", "3000 FALL", true, true},
    {make(4, 1.3f, -1.7f, 0.6f, -1.8f, 0.8f), "2930 FALL", "3200 FALL", true, true},
    {make(4, 1.3f, -0.3f, 1.1f, -0.5f, -0.8f), "3151 FALL", "3350 FALL", false, true},
    {make(4, 0.6f, -0.9f, 1.2f, -0.4f, 0.8f), "3002 FALL", "3151 FALL", true, false},
    {make(4, 0.5f, -1.7f, 0.4f, -1.3f, -0.8f), "3202 FALL", "3282 FALL", true, true},
    {make(1, 0.5f, -1.7f, 0.4f, -1.3f, -0.3f, 0.4f, 0.41f), "8350 K3=1 FALL", "8410 K3=1 FALL", true, true},
    {make(1, 1.3f, -0.6f, 1.1f, -0.5f, 2.0f, 0.26f, 1.248f), "8012 K3=1 FALL", "8260 K3=1 FALL", true, true},
    {make(1, 0.6f, -0.9f, 1.2f, -0.4f, -0.8f, 0.48f, 0.492f), "8160 K3=1 FALL", "8012 K3=1 FALL", true, true},
    {make(1, 1.3f, -0.6f, 1.1f, -0.5f, -0.8f, 0.26f, 1.248f), "8260 K3=1 FALL", "8012 K3=1 FALL", true, true},
    {make(1, 0.6f, -0.9f, 1.2f, -0.4f, 0.8f, 0.48f, 0.594f), "8012 K3=1 FALL", "8260 K3=1 FALL", true, false},
    {make(1, 0.5f, -1.7f, 0.4f, -1.3f, 0.3f, 0.4f, 0.41f), "8096 K3=1 FALL", "8410 K3=1 FALL", true, true},
    {make(1, 1.3f, -1.7f, 0.6f, -1.8f, 0.8f, 0.9f, 1.1f), "8182 K3=1 FALL", "8350 K3=1 FALL", true, true},
    // E3 = 0: the first slope becomes 1e-9, the second -1e9 (family 1 from the first).
    {make(1, 1.3f, -1.7f, 1.1f, -1.3f, 0.0f, 0.5f, 0.9f), "8096 K3=1 FALL", "8410 K3=1 FALL", true, true},
    {make(2, 1.3f, -1.7f, 1.1f, -1.3f, 0.0f, 0.6f, 0.8f), "8820 K3=2 FALL", "8645 K3=2 FALL", true, true},
    // The second axis through the corner (W, L): case 8645's last trapezoid has no width.
    {make(2, 1.3f, -1.7f, 1.1f, -1.3f, 1.0f, 1.0f, -0.3f), "8580 K3=2 FALL", "8645 K3=2 FALL", true, true},
    {make(2, 0.5f, -1.7f, 0.4f, -1.3f, -2.0f, 0.32f, 0.328f), "8514 K3=2 FALL", "8820 K3=2 FALL", true, true},
    {make(2, 1.3f, -1.7f, 1.1f, -1.3f, 2.0f, 0.88f, 0.902f), "8580 K3=2 FALL", "8820 K3=2 FALL", true, true},
    {make(2, 1.3f, -0.6f, 1.1f, -0.5f, -0.8f, 0.88f, 0.902f), "8660 K3=2 FALL", "8580 K3=2 FALL", true, true},
    {make(2, 0.6f, -0.9f, 1.2f, -0.4f, 0.8f, 0.96f, 1.188f), "8710 K3=2 FALL", "8660 K3=2 FALL", true, true},
    {make(2, 1.3f, -0.6f, 1.1f, -0.5f, 0.3f, 0.22f, 0.748f), "8760 K3=2 FALL", "8645 K3=2 FALL", true, true},
    {make(3, 0.6f, -0.9f, 1.2f, -0.4f, 0.8f, 0.16f, 1.085f), "7000 FALL A", "7276 FALL Ca", true, true},
    {make(3, 1.3f, -0.6f, 1.1f, -0.5f, -0.8f, 1.05f, 0.995f), "7212 FALL C", "7360 FALL D", true, true},
    {make(3, 1.3f, -0.6f, 1.1f, -0.5f, -0.8f, 1.05f, 0.47f), "7276 FALL Ca", "7360 FALL D", true, true},
    {make(3, 1.3f, -1.7f, 1.1f, -1.3f, 0.3f, 0.675f, 0.1025f), "7844 FALL H", "7360 FALL D", true, true},
    {make(3, 1.3f, -0.6f, 1.1f, -0.5f, 2.0f, 0.3f, 0.47f), "7904 FALL I", "7212 FALL C", true, true},
    {make(3, 1.3f, -0.6f, 1.1f, -0.5f, -0.3f, 0.3f, 0.47f), "7068 FALL B", "7904 FALL I", false, true},
    {make(3, 1.3f, -0.6f, 1.1f, -0.5f, 5.0f, 0.3f, 0.1025f), "7360 FALL D", "7120 FALL Ba", false, false},
    {make(3, 1.3f, -1.7f, 1.1f, -1.3f, -0.8f, 1.05f, 0.1025f), "7454 FALL E", "7360 FALL D", false, true},
    {make(3, 1.266f, -0.404f, 0.702f, -1.224f, 1.571f, 1.127f, -0.498f), "7544 FALL F", "7120 FALL Ba", true, false},
    {make(3, 0.25f, -1.715f, 0.654f, -1.127f, -2.188f, 0.074f, -1.022f), "7798 FALL G", "7844 FALL H", true, true},
    {make(3, 0.8f, -1.688f, 0.359f, -1.07f, 1.713f, 0.594f, -0.703f), "7360 FALL D", "7798 FALL G", false, true},
    {make(3, 0.817f, -1.364f, 0.459f, -1.163f, 0.729f, -0.368f, -0.412f), "7844 FALL H", "7990 FALL J", true, true},
    {make(3, 0.804f, -1.217f, 0.814f, -1.499f, -1.584f, -1.026f, 0.332f), "7990 FALL J", "7844 FALL H", false, true},
    {make(3, 0.5f, -1.7f, 0.4f, -1.3f, 0.8f, 0.41f, 0.0675f), "7904 FALL I", "7454 FALL E", true, true},
    {make(3, 1.3f, -0.6f, 1.1f, -0.5f, 5.0f, 1.05f, 0.47f), "7360 FALL D", "7068 FALL B", false, true},
};

TEST_F(Sokl29Records, EachCaseAgainstTheSidesOfItsSectionLine) {
    constexpr std::size_t n = sizeof kRows / sizeof kRows[0];
    for (std::size_t i0 = 0; i0 < n; i0 += 4) {
        std::vector<Plane> group;
        for (std::size_t i = i0; i < std::min(n, i0 + 4); ++i) group.push_back(kRows[i].c);
        run(group);
        for (int J = 1; J <= static_cast<int>(group.size()); ++J) {
            const CaseRow& r = kRows[i0 + J - 1];
            const Plane& c = r.c;
            SCOPED_TRACE("row " + std::to_string(i0 + J));
            const auto cases = case_of_direction(J, c.K3);
            EXPECT_EQ(cases[0], r.case1);
            EXPECT_EQ(cases[1], r.case2);
            for (int d = 1; d <= 2; ++d) {
                const auto got = moments_before_red(d, J);
                ASSERT_FALSE(got.empty());
                const SideMoments s = side_moments(c, d, 20.0, 300);
                const double big = std::max(std::fabs(s.moment[0]), std::fabs(s.moment[1]));
                if (std::getenv("SOKL29_FIGURES")) {
                    double worst = 0;
                    for (double g : got) worst = std::max(worst, std::min(std::fabs(g - s.moment[0]), std::fabs(g - s.moment[1])) / big);
                    std::printf("row %zu d%d [%s] worst %.4f got", i0 + J, d, cases[d - 1].c_str(), worst);
                    for (double g : got) std::printf(" %.2f", g);
                    std::printf(" sides %.2f %.2f\n", s.moment[0], s.moment[1]);
                }
                if (d == 1 ? r.sides1 : r.sides2) {
                    for (double g : got)
                        EXPECT_LT(std::min(std::fabs(g - s.moment[0]), std::fabs(g - s.moment[1])), 1e-3 * big)
                            << "direction " << d << ": " << g << " against " << s.moment[0] << ", " << s.moment[1];
                    if (c.K3 == 4.0f) {
                        // The two moments are those of the two sides, and the sides carry
                        // the whole pressure body and the whole footing weight.
                        ASSERT_EQ(got.size(), 2u);
                        EXPECT_NEAR(got[0] + got[1], s.moment[0] + s.moment[1], 1e-3 * big);
                        const Plane whole = c;
                        const double area = (c.W - c.Q) * (c.P - c.L);
                        EXPECT_NEAR(s.weight[0] + s.weight[1], 20.0 * area, 1e-3 * 20.0 * area);
                        const double vol = c.Z0 * area * whole.phi((c.W + c.Q) / 2, (c.P + c.L) / 2);
                        EXPECT_NEAR(s.volume[0] + s.volume[1], vol, 1e-3 * vol);
                    }
                }
                // YV: the largest moment less width times M0 / 8 (IK = 2), never below 0.
                const float RW1 = std::fabs(c.E3) * kU;
                const float w = (kV >= RW1) == (d == 1) ? kV : kU;
                double yv = 0;
                for (double g : got) yv = std::max(yv, g - w * c.M0 / 8.0);
                EXPECT_NEAR(fu2(J, d), yv, 1e-3 * std::max(1.0, yv)) << "direction " << d;
            }
            const LoadCaseRecord rec = c.record();
            EXPECT_EQ(fu2(J, 3), rec.E3);
            EXPECT_EQ(fu2(J, 4), rec.E4);
            EXPECT_EQ(fu2(J, 6), rec.A);
            EXPECT_EQ(fu2(J, 8), rec.Z0);
            EXPECT_EQ(fu2(J, 9), rec.K3);
        }
        EXPECT_EQ(real_word(fu1_, kFu1StateWord), 1.0f);
    }
}

TEST_F(Sokl29Records, Case8182ReducesBothOfItsMoments) {
    const Plane c = make(1, 1.3f, -1.7f, 0.6f, -1.8f, 0.8f, 0.9f, 1.1f);
    run({c});
    ASSERT_EQ(case_of_direction(1, 1.0f)[0], "8182 K3=1 FALL");
    const auto got = moments_before_red(1);
    ASSERT_EQ(got.size(), 2u);
    // The larger side moment is that of the second part; it reaches YV(1).
    const SideMoments s = side_moments(c, 1, 20.0, 300);
    const double w = kV >= std::fabs(c.E3) * kU ? kV : kU;
    const double big = std::max(s.moment[0], s.moment[1]);
    EXPECT_NEAR(got[1], big, 1e-3 * big);
    EXPECT_NEAR(fu2(1, 1), big - w * c.M0 / 8.0, 1e-3 * big);
}

TEST_F(Sokl29Records, LoadShapeOfCaseGCarriesIntoDirectionTwo) {
    // Case G reduces with KMODE 3; case H of direction 2 names none before its first
    // reduction and takes that 3, then keeps it.
    run({make(3, 0.25f, -1.715f, 0.654f, -1.127f, -2.188f, 0.074f, -1.022f)}, 1);
    ASSERT_EQ(case_of_direction(1, 3.0f)[1], "7844 FALL H");
    const auto shapes = trace_rows(ff_, "FDMT3A IK X X0 LK QA QB ");
    ASSERT_EQ(shapes.size(), 3u);
    for (const auto& r : shapes) EXPECT_EQ(r.at(0), 3.0);
}

class Sokl29Frame : public Sokl29Run {
protected:
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(Sokl29Frame, NoLoadCaseStillMarksTheMomentsDone) {
    run({});
    EXPECT_EQ(real_word(fu1_, kFu1StateWord), 1.0f);
    EXPECT_EQ(fu2_, std::string(160, '\0'));
    EXPECT_NE(ff_.find("310 N3 B B0 G"), std::string::npos);
    EXPECT_EQ(ff_.find("400 J"), std::string::npos);
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(Sokl29Frame, FamilyOutsideOneToFourComputesNothing) {
    Plane a = make(4, 1.3f, -1.7f, 1.1f, -1.3f, 0.3f), b = a;
    a.K3 = 0;
    b.K3 = 7;
    run({a, b});
    for (int J = 1; J <= 2; ++J) {
        const LoadCaseRecord r = (J == 1 ? a : b).record();
        EXPECT_EQ(fu2(J, 1), 0.0f);
        EXPECT_EQ(fu2(J, 2), 0.0f);
        EXPECT_EQ(fu2(J, 3), r.E3);
        EXPECT_EQ(fu2(J, 5), r.E5);
        EXPECT_EQ(fu2(J, 7), r.Y);
        EXPECT_EQ(fu2(J, 9), r.K3);
    }
    EXPECT_EQ(ff_.find("FUSU"), std::string::npos);
}

TEST_F(Sokl29Frame, TraceIsWrittenAfreshOnEveryCall) {
    run({make(4, 1.3f, -1.7f, 1.1f, -1.3f, 0.3f)});
    ASSERT_NE(ff_.find("3100 FALL"), std::string::npos);
    run({});
    EXPECT_EQ(ff_.find("3100 FALL"), std::string::npos);
    EXPECT_NE(ff_.find("310 N3"), std::string::npos);
}

TEST_F(Sokl29Frame, DamagedCountOfLoadCasesEndsNamingTheFile) {
    std::vector<std::string> messages;
    kernutil::set_message_sink([&](kernutil::MessageKind, kernutil::WindowHandle, const std::string& t) {
        messages.push_back(t);
        return 1;
    });
    for (float n3 : {7.0f, std::nanf("")}) {
        exit_codes_.clear();
        messages.clear();
        run({make(4, 1.3f, -1.7f, 1.1f, -1.3f, 0.3f)}, 2, n3);
        ASSERT_EQ(exit_codes_.size(), 1u) << n3;
        bool named = false;
        for (auto& m : messages) named = named || m.find("Arbeitsdatei FU1") != std::string::npos;
        EXPECT_TRUE(named);
        EXPECT_NE(exit_codes_[0], 0);
        EXPECT_EQ(real_word(fu1_, kFu1StateWord), 0.0f);  // the moments are not done
        EXPECT_EQ(fu2_, std::string(160, '\0'));
    }
    kernutil::set_message_sink({});
}

TEST_F(Sokl29Frame, MissingWordFileEndsTheRunWritingNothing) {
    zero_file("FU2", 40);
    std::vector<std::string> messages;
    kernutil::set_message_sink([&](kernutil::MessageKind k, kernutil::WindowHandle, const std::string& t) {
        if (k == kernutil::MessageKind::OpenError) messages.push_back(t);
        return 1;
    });
    mask::testing::run_program("SOKL2", "", [&] {
        mask::testing::set_up_main_window("SOKL2");
        Sokl29(SU, LU, 2, kAufspa);
    });
    kernutil::set_message_sink({});
    bool named = false;
    for (auto& m : messages) named = named || m.find("FU1") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_FALSE(fs::exists(m4k() / "FU1"));
    EXPECT_EQ(read(m4k() / "FU2"), std::string(160, '\0'));
}

TEST_F(Sokl29Frame, SelectionThatFindsNoRowEndsAfterThreePasses) {
    // A column outside its footing (P and L below it, Q beyond it): family 1 finds no
    // row with either slope; a family-2 record whose slope is not a number none at all.
    Plane none1 = make(1, 1.3f, 0.5f, -0.2f, -1.3f, 0.1f, 0.8f, 1.0f);
    Plane none2 = make(2, 1.3f, -1.7f, 1.1f, -1.3f, std::nanf(""), 0.88f, 0.902f);
    // Direction 1 finds a case, direction 2 none: the third pass runs the case of
    // direction 1 as direction 2.
    Plane second = make(1, 1.3f, 0.5f, -0.2f, -1.3f, -0.1f, 0.8f, 1.0f);
    run({none1, none2, second});
    for (int J : {1, 2}) {
        SCOPED_TRACE(J);
        EXPECT_EQ(fu2(J, 9), -1.0f);
        EXPECT_EQ(fu2(J, 1), 0.0f);
        EXPECT_EQ(fu2(J, 2), 0.0f);
        EXPECT_NE(load_case_trace(J).find("KEIN FALL GEFUNDEN"), std::string::npos);
        EXPECT_EQ(count(load_case_trace(J), J == 1 ? "6630 U3 U4 M" : "6750 U3 U4 M"), 2);
    }
    const std::string t3 = load_case_trace(3);
    EXPECT_EQ(fu2(3, 9), 1.0f);
    EXPECT_EQ(count(t3, "6630 U3 U4 M"), 2);
    const auto cases = case_of_direction(3, 1.0f);
    EXPECT_EQ(cases[0], "8000 K3=1 FALL");
    EXPECT_EQ(cases[1], cases[0]);
    EXPECT_EQ(t3.find("KEIN FALL"), std::string::npos);
    EXPECT_FALSE(moments_before_red(2, 3).empty());
    EXPECT_EQ(real_word(fu1_, kFu1StateWord), 1.0f);
}

}  // namespace
}  // namespace orv::footing::testing
