// Load arrows and axes, read back from the plot records they leave in record mode.
#include "oldlib_fixture.h"

#include "bearing/oldlib/loads.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace orv::bearing::testing {
namespace {

struct Record {
    std::string tag;
    float x = 0, y = 0;
    int angle = 0;
    std::string text;  // of a "$TEXT " record
};

class Loads : public OldLibTree {
protected:
    std::vector<Record> draw(const std::function<void()>& body) {
        gracom& g = gracom_area();
        EXPECT_TRUE(io::open(8, "ARB2", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}).ok());
        g.record_switch = kRecordMode;
        g.list_unit = 8;
        body();
        io::close(8);
        std::vector<Record> out;
        std::istringstream in(read(m4k() / "ARB2"));
        for (std::string line; std::getline(in, line);) {
            Record r;
            r.tag = line.substr(0, 6);
            if (r.tag == "$MOVE " || r.tag == "$PLOT ") {
                io::read_internal(line, "(6X,2E15.8)", {r.x, r.y});
            } else if (r.tag == "$TEXT ") {
                std::int32_t c = 0, rw = 0, mode = 0, pen = 0, size = 0, angle = 0, n = 0;
                io::read_internal(line, "(6X,2F10.3,7I6)", {r.x, r.y, c, rw, mode, pen, size, angle, n});
                r.angle = angle;
                std::getline(in, line);
                r.text = line.substr(0, static_cast<std::size_t>(n));
            }
            out.push_back(r);
        }
        return out;
    }
    static std::vector<Record> of(const std::vector<Record>& all, const std::string& tag) {
        std::vector<Record> s;
        for (const Record& r : all)
            if (r.tag == tag) s.push_back(r);
        return s;
    }
    static std::vector<std::string> labels(const std::vector<Record>& all, int angle) {
        std::vector<std::string> s;
        for (const Record& r : of(all, "$TEXT "))
            if (r.angle == angle) s.push_back(r.text);
        return s;
    }
};

TEST_F(Loads, DistributedLoads) {
    Grascl(0, 100, 0, 100);
    // Shorter than four spacings: two arrows, one at each end, then envelope and base line.
    auto r = draw([] { Gralas(1, 10, 20, 13, 20, 5, 5, 0, 1, 1, 1); });
    auto moves = of(r, "$MOVE ");
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_FLOAT_EQ(moves[0].x, 10);
    EXPECT_FLOAT_EQ(moves[0].y, 25);  // tail: y + q factor
    EXPECT_FLOAT_EQ(moves[1].x, 13);
    EXPECT_EQ(labels(r, 1), std::vector<std::string>{"5.00"});  // equal ordinates: one centred label

    // From x1 towards larger x even when x2 < x1; different ordinates: two vertical labels.
    r = draw([] { Gralas(1, 30, 20, 20, 20, 4, 8, 0, 1, 1, 1); });
    moves = of(r, "$MOVE ");
    ASSERT_EQ(moves.size(), 7u);  // m = trunc(10 / 2 / 1) = 5
    EXPECT_FLOAT_EQ(moves[1].x, 32.5f);
    EXPECT_EQ(labels(r, 2), (std::vector<std::string>{"4.00", "8.00"}));

    // Horizontal loads always get both labels; a negative kind none.
    r = draw([] { Gralas(2, 50, 10, 50, 30, 3, 6, 0, 1, 1, 1); });
    EXPECT_EQ(labels(r, 0), (std::vector<std::string>{"3.00", "6.00"}));
    r = draw([] { Gralas(-2, 50, 10, 50, 30, 3, 6, 0, 1, 1, 1); });
    EXPECT_TRUE(of(r, "$TEXT ").empty());
    EXPECT_EQ(of(r, "$MOVE ").size(), 12u);

    // A label left of U1 or above the band is left out; the arrows are drawn anyway.
    r = draw([] { Gralas(1, -1, 20, -1, 20, 5, 5, 0, 1, 1, 1); });
    EXPECT_TRUE(of(r, "$TEXT ").empty());
    EXPECT_EQ(of(r, "$PLOT ").size(), 4u);
    r = draw([] { Gralas(1, 40, 96, 50, 96, 5, 5, 0, 1, 1, 1); });
    EXPECT_TRUE(of(r, "$TEXT ").empty());
}

TEST_F(Loads, Moments) {
    Grascl(0, 100, 0, 100);
    for (float q : {5.0f, -5.0f}) {
        const auto r = draw([&] { Gralas(5, 50, 50, 0, 0, q, 0, 0, 2, 1, 1); });
        const auto moves = of(r, "$MOVE ");
        ASSERT_EQ(moves.size(), 3u);
        EXPECT_FLOAT_EQ(moves[1].x, 56.0f);        // the arc starts at x1 + R
        EXPECT_FLOAT_EQ(moves[2].x, q > 0 ? 56.0f : 44.0f);  // the head on the side of the sign
        EXPECT_EQ(of(r, "$PLOT ").size(), 1u + 36u + 3u);
        EXPECT_EQ(labels(r, 0), std::vector<std::string>{q > 0 ? "5.00" : "-5.00"});
    }
}

TEST_F(Loads, AValueTooWideKeepsTheAsterisks) {
    Grascl(0, 100, 0, 100);
    const auto r = draw([] { Gralas(1, 10, 20, 10, 20, 1.0e9f, 1.0e9f, 0, 1, 1e-8f, 1); });
    EXPECT_EQ(labels(r, 2), std::vector<std::string>{"**********"});
}

TEST_F(Loads, AxisSteps) {
    const struct {
        float from, to;
        std::vector<std::string> ticks;
    } cases[] = {
        {0, 7.5f, {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0"}},
        {0, 25, {"0.0", "4.0", "8.0", "12.0", "16.0", "20.0", "24.0"}},
        {0, 100, {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}},
        {3, 47, {"0.0", "10.0", "20.0", "30.0", "40.0"}},
    };
    for (const auto& c : cases) {
        Grascl(c.from, c.to, c.from, c.to);
        float x1 = c.from, x2 = c.to, y1 = c.from, y2 = c.to;
        const auto r = draw([&] { graaxe(1, x1, x2, y1, y2, 0, 0, 1); });
        EXPECT_EQ(labels(r, 2), c.ticks) << c.to;  // horizontal axis
        EXPECT_EQ(labels(r, 1), c.ticks) << c.to;  // vertical axis
    }
}

TEST_F(Loads, NegativeAndEmptyRanges) {
    Grascl(-12, -2, -12, -2);
    float x1 = -12, x2 = -2, y1 = -12, y2 = -2;
    auto r = draw([&] { graaxe(3, x1, x2, y1, y2, 0.5f, 0.5f, 1); });
    // Negative heights keep their ticks and lose their sign (kind 3 skips the lowest, the top one has no room).
    EXPECT_EQ(labels(r, 1), (std::vector<std::string>{"10.0", "8.0", "6.0", "4.0"}));
    r = draw([&] { graaxe(2, x1, x2, y1, y2, 0.5f, 0.5f, 1); });
    for (const Record& t : of(r, "$TEXT ")) EXPECT_GE(t.x, 0.5f) << t.text;  // x ticks start at 0 or above

    float e1 = 3, e2 = 3, f1 = 7, f2 = 7;
    draw([&] { graaxe(1, e1, e2, f1, f2, 0.1f, 0.1f, 1); });
    EXPECT_EQ(e2, 4.0f);
    EXPECT_EQ(f2, 8.0f);
    // Kind 1 returns the axis positions.
    EXPECT_LT(e1, 3.0f);
    EXPECT_LT(f1, 7.0f);
}

}  // namespace
}  // namespace orv::bearing::testing
