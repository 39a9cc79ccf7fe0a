// The calculation ground surface and the replacement ground surface: level ground,
// ground falling away at 20 and 40 degrees over φ = 30, the slope detection, the
// intersections and the limits of the two polylines.
#include "calc_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orv::bearing {
namespace {


class Ground : public testing::CalcTree {
protected:
    void SetUp() override {
        CalcTree::SetUp();
        if (HasFatalFailure()) return;
        ground_area() = ground_state{};
        level(bcapcm_area());
    }

    // The level strip by the table method, its base at the ground level, its layer
    // down to -10 and out to -30.
    static void level(bcapcm& b) {
        level_strip(b);
        b.switches[6] = 1;
        b.x[0][1] = b.x[1][1] = -30;
        b.y[1][1] = b.y[1][2] = -10;
        b.fu[2] = b.fu[4] = 10;
    }
    // Level at 10 right of -8, falling away at `degrees` down to the left to -9, level
    // again further out; the failure body leaves the ground on the slope.
    static void falling(bcapcm& b, float degrees) {
        const float h = 10 - std::tan(degrees * 3.14159265f / 180);
        b.points[0] = 4;
        const float xs[] = {-30, -9, -8, 10}, ys[] = {h, h, 10, 10};
        for (int j = 1; j <= 4; ++j) b.x[0][j] = xs[j - 1], b.y[0][j] = ys[j - 1];
    }

    void with_set_up(const std::function<void()>& body, const std::string& script = "") {
        run(
            [&] {
                Sb500();
                Sb1500();
                bcapkr_area().corner_x = bcapkr_area().corner_y = -1e6f;
                body();
            },
            script);
    }
    // A new replacement polyline (mode 1), which must not stop.
    static std::vector<std::pair<float, float>> replaced() {
        int n = 0;
        Replacement x, y;
        Ersgok(1, n, x, y);
        EXPECT_EQ(bcapcm_area().error, 0);
        std::vector<std::pair<float, float>> r;
        for (int i = 1; i <= n; ++i) r.emplace_back(x[i], y[i]);
        return r;
    }
    static std::vector<std::pair<float, float>> surface() {
        const bcapcm& b = bcapcm_area();
        std::vector<std::pair<float, float>> s;
        for (int i = 1; i <= b.work_points; ++i) s.emplace_back(b.gx[i], b.gy[i]);
        return s;
    }
    static void expect_points(const std::vector<std::pair<float, float>>& got,
                              const std::vector<std::pair<float, float>>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-4) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-4) << i;
        }
    }
};

TEST_F(Ground, LevelGroundIsLoweredByTheEmbedment) {
    bcapcm_area().fu[2] = bcapcm_area().fu[4] = 8;
    with_set_up([] {
        const auto r = replaced();
        EXPECT_FLOAT_EQ(bcapcm_area().ground_left, 10);
        EXPECT_FLOAT_EQ(ground_area().d, 2);
        ASSERT_EQ(r.size(), 2u);
        expect_points(surface(), {{-30, 8}, {0, 8}});
    });
}

TEST_F(Ground, TwentyDegreesOverThirtyStayAsTheyAre) {
    falling(bcapcm_area(), 20);
    with_set_up([] {
        const auto r = replaced();
        const bcapcm& b = bcapcm_area();
        ASSERT_EQ(r.size(), 4u);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(r[i - 1].first, b.x[0][i]);
            EXPECT_EQ(r[i - 1].second, b.y[0][i]);
        }
        const float h = b.y[0][1];
        expect_points(surface(), {{-30, h}, {-9, h}, {-8, 10}, {0, 10}});
    });
}

TEST_F(Ground, FortyDegreesOverThirtyGiveAReplacementLine) {
    falling(bcapcm_area(), 40);
    with_set_up([] {
        const auto r = replaced();
        const float xe = bcapkr_area().xe;
        ASSERT_GT(xe, -9.0f);
        ASSERT_LT(xe, -8.0f);
        // From the slope's point at the exit x at 30 degrees up to the ground at 10.
        const float t40 = 0.83909963f, h = 10 - t40;
        const float ye = h + t40 * (xe + 9);
        const float meet = xe + (10 - ye) / 0.57735027f;
        expect_points(r, {{-30, h}, {-9, h}, {xe, ye}, {meet, 10}, {10, 10}});
        expect_points(surface(), {{-30, h}, {-9, h}, {xe, ye}, {meet, 10}, {0, 10}});
    });
}

TEST_F(Ground, TheReplacementLineTurnsAtALayerBoundary) {
    bcapcm& b = bcapcm_area();
    falling(b, 40);
    // The upper layer (φ 30) starts on the slope at -8.2 and runs level from there; under
    // the slope's midpoint lies the lower one (φ 31).
    const float t40 = 0.83909963f, h = 10 - t40, top = h + 0.8f * t40;
    b.layers = 2;
    b.points[1] = 4, b.points[2] = 2;
    const float xs[] = {-30, -9, -8.2f, 10}, ys[] = {h, h, top, top};
    for (int j = 1; j <= 4; ++j) b.x[1][j] = xs[j - 1], b.y[1][j] = ys[j - 1];
    b.x[2][1] = -30, b.x[2][2] = 10, b.y[2][1] = b.y[2][2] = -10;
    b.soil[1] = {19, 11, 0, 30};
    b.soil[2] = {19, 11, 0, 31};
    with_set_up([=] {
        const auto r = replaced();
        const float xe = bcapkr_area().xe;
        ASSERT_GT(xe, -9.0f);
        ASSERT_LT(xe, -8.2f);
        const float ye = h + t40 * (xe + 9);
        const float x1 = xe + (top - ye) / 0.60086062f;
        const float x2 = x1 + (10 - top) / 0.57735027f;
        expect_points(r, {{-30, h}, {-9, h}, {xe, ye}, {x1, top}, {x2, 10}, {10, 10}});
    });
}

TEST_F(Ground, TheComparisonCaseMakesTheGroundLevel) {
    bcapcm& b = bcapcm_area();
    falling(b, 20);
    b.switches[6] = 2;
    b.fu[2] = b.fu[4] = 9;
    with_set_up([] {
        int n = 0;
        Replacement x, y;
        bcapkr_area().case_word = 2;
        Ersgok(0, n, x, y);
        gokneu(n, x, y);
        ASSERT_EQ(bcapcm_area().error, 0);
        for (int i = 1; i <= bcapcm_area().points[0]; ++i) EXPECT_FLOAT_EQ(bcapcm_area().y[0][i], 10) << i;
        for (auto [px, py] : surface()) EXPECT_FLOAT_EQ(py, 9);
        Gokalt();
        EXPECT_LT(bcapcm_area().y[0][1], 10);
        EXPECT_NEAR(bcapkr_area().m[0][3], std::tan(20 * 3.14159265f / 180), 1e-5);
    });
}

// Level ground, then a rise to the footing, both inside the failure body: the DIN
// method gives way to the coefficient tables, with the notice.
TEST_F(Ground, ABrokenSlopeChangesToTheCoefficientTables) {
    bcapcm& b = bcapcm_area();
    b.switches[6] = 2;
    b.soil[1][4] = 35;
    b.fu[2] = b.fu[4] = 8;
    b.points[0] = 4;
    const float xs[] = {-30, -8, -3, 10}, ys[] = {7, 7, 10, 10};
    for (int j = 1; j <= 4; ++j) b.x[0][j] = xs[j - 1], b.y[0][j] = ys[j - 1];
    dump_screens();
    with_set_up(
        [] {
            replaced();
            EXPECT_EQ(bcapcm_area().switches[6], 3);
            EXPECT_EQ(bcapkr_area().saved_method, 2);
        },
        "dump box\nkey Enter\n");
    EXPECT_NE(dump("box").find("teils waagerecht"), std::string::npos) << dump("box");
}

TEST_F(Ground, Intersections) {
    float xi = 0, yi = 0;
    int found = -1;
    Sb7000(0, 0, 1, 0, 2, 4, 2, xi, yi, found);
    EXPECT_EQ(found, 1);
    EXPECT_FLOAT_EQ(xi, 2); EXPECT_FLOAT_EQ(yi, 2);
    Sb7000(0, 0, 1, 3, 2, 4, 2, xi, yi, found);
    EXPECT_EQ(found, 0);
    Sb7000(0, 0, 1, 0, 1, 4, 5, xi, yi, found);
    EXPECT_EQ(found, 2);
    Sb7000(0, 0, 0.5f, 3, -1, 3, 4, xi, yi, found);
    EXPECT_EQ(found, 1);
    EXPECT_FLOAT_EQ(xi, 3); EXPECT_FLOAT_EQ(yi, 1.5f);
    // Downwards by index from 3: the segment from point 2 to 1.
    Array1<float, kMaxPoints> X, Y;
    X[1] = -10, Y[1] = 5, X[2] = -5, Y[2] = 5, X[3] = 0, Y[3] = 0;
    int start = 3, end = 1;
    Sb7100(0, 6, 0.125f, start, end, X, Y, xi, yi, found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(start, 2); EXPECT_EQ(end, 1);
    EXPECT_FLOAT_EQ(xi, -8); EXPECT_FLOAT_EQ(yi, 5);
}

TEST_F(Ground, NeupktInsertsOrReplaces) {
    with_set_up([] {
        Replacement x, y;
        int n = 3;
        x[1] = 0, x[2] = 2, x[3] = 4, y[1] = y[2] = y[3] = 1;
        Neupkt(99, n, x, y, 2, 7);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(y[2], 7);
        Neupkt(99, n, x, y, 3, 5);
        ASSERT_EQ(n, 4);
        EXPECT_EQ(x[3], 3); EXPECT_EQ(y[3], 5); EXPECT_EQ(x[4], 4);
        int none = 0;
        Neupkt(0, none, x, y, 5, 9);
        EXPECT_EQ(bcapcm_area().points[0], 3);
        EXPECT_EQ(bcapcm_area().x[0][2], 5); EXPECT_EQ(bcapcm_area().y[0][2], 9);
    });
}

TEST_F(Ground, Stops) {
    struct Case {
        const char* text;
        std::function<void()> body;
    };
    const std::vector<Case> cases{
        {"Die Einbindetiefe ist größer als 2 b'",
         [] {
             bcapcm_area().switches[6] = 2;
             bcapkr_area().y1 = 5;
             int n = 0;
             Replacement x, y;
             Ersgok(0, n, x, y);
         }},
        {"Das Gelände ist steiler als der Reibungswinkel",
         [] {
             falling(bcapcm_area(), 40);
             bcapcm_area().switches[6] = 2;
             Sb1500();
             int n = 0;
             Replacement x, y;
             Ersgok(1, n, x, y);
         }},
        {"Die Ersatzoberfläche hätte mehr als 40",
         [] {
             int n = kMaxReplacementPoints;
             Replacement x, y;
             for (int i = 1; i <= n; ++i) x[i] = static_cast<float>(i);
             Neupkt(99, n, x, y, 1.5f, 0);
             EXPECT_EQ(n, kMaxReplacementPoints);
         }},
        {"Die Geländeoberfläche hätte mehr als 31",
         [] {
             int n = 35;
             Replacement x, y;
             for (int i = 1; i <= n; ++i) x[i] = -40 + static_cast<float>(i), y[i] = 10;
             Ersgok(-1, n, x, y);
         }},
        {"Ein Polygonzug hat mehr als 30",
         [] {
             bcapcm& b = bcapcm_area();
             b.points[1] = kMaxPoints;
             for (int i = 1; i <= kMaxPoints; ++i) b.x[1][i] = static_cast<float>(i);
             int none = 0;
             Replacement x, y;
             Neupkt(1, none, x, y, 1.5f, 0);
             EXPECT_EQ(b.points[1], kMaxPoints);
         }},
    };
    for (const Case& c : cases) {
        bcapcm_area() = bcapcm{};
        bcapkr_area() = bcapkr{};
        level(bcapcm_area());
        dump_screens();
        with_set_up(c.body, "dump box\nkey Enter\n");
        EXPECT_EQ(bcapcm_area().error, 1) << c.text;
        EXPECT_NE(dump("box").find(c.text), std::string::npos) << c.text << "\n" << dump("box");
    }
}

// Ground that falls towards the footing inside the failure body (it rises away from
// the footing) has no replacement: a plateau at 12 falling straight to the footing's
// corner, so that the body stays below the ground and reaches the replacement.
TEST_F(Ground, GroundRisingAwayFromTheFootingStops) {
    bcapcm& b = bcapcm_area();
    b.points[0] = 4;
    const float xs[] = {-30, -6, 0, 10}, ys[] = {12, 12, 10, 10};
    for (int j = 1; j <= 4; ++j) b.x[0][j] = xs[j - 1], b.y[0][j] = ys[j - 1];
    dump_screens();
    with_set_up(
        [] {
            int n = 0;
            Replacement x, y;
            Ersgok(1, n, x, y);
        },
        "dump box\nkey Enter\n");
    EXPECT_EQ(bcapcm_area().error, 1);
    EXPECT_NE(dump("box").find("Das Gelände steigt im Bruchkörper"), std::string::npos) << dump("box");
}

}  // namespace
}  // namespace orv::bearing
