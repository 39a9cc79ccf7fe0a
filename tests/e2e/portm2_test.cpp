// The frame calculation end to end on a fresh installed tree: the calculation start of
// the input test program for a frame sample (arbi, STAP and stapcom as it leaves them),
// the calculation program, and the start of the listing program PORTL3 (a recorder).
#include "tests/e2e/session.h"

#include "frame/calc/portm.h"
#include "frame/calc/profile.h"
#include "platform/io/units.h"

#include <cstdio>
#include <cstring>

namespace orv::mask::testing {
namespace {

std::int32_t word(const std::string& bytes, std::size_t at) {
    std::int32_t v = 0;
    if (bytes.size() >= at + 4) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

class FrameCalculation : public Session {
protected:
    fs::path data(int code) const { return position_file(row_, code); }
    fs::path lock() const { return position_lock(row_); }
    // The calculation start for the sample, its chain to the calculation and to the
    // listing program, whose report says the chain came through.
    std::map<std::string, std::string> calculate_sample(int row, const std::string& name, const std::string& tag) {
        row_ = row;
        saved_record_ = read(data(1));
        fs::remove(m4k() / "portl3.txt");
        EXPECT_EQ(run("orv_calc_start", "tester", tag, {name}), 0) << err(tag);
        // The chain ends at the listing program or at the calculation's early end.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (!fs::exists(m4k() / "portl3.txt") && err(tag).find("product manager signalled") == std::string::npos &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!fs::exists(m4k() / "portl3.txt")) return {};
        return report("portl3.txt");
    }
    int calculate(const std::string& tag) { return run("Portm2", "tester", tag); }
    // Unlocked, signalled, non-zero, no listing started.
    void expect_early_end(int code, const std::string& tag) {
        expect_released(code, tag, lock(), true);
        EXPECT_FALSE(fs::exists(m4k() / "portl3.txt"));
        EXPECT_EQ(read(data(1)), saved_record_);
    }

    int row_ = 13;
    std::string saved_record_;
};

// Error codes of the records of ARB8.
std::vector<int> errors(const std::string& arb8) {
    std::vector<int> v;
    for (std::size_t at = 0; at + 80 <= arb8.size(); at += 80)
        if (arb8.compare(at, 2, "ER") == 0) v.push_back(word(arb8, at + 2));
    return v;
}

// Every frame sample the run completes, each handed to the listing with its position
// still held.
TEST_F(FrameCalculation, SamplesAreCalculatedAndHandedToTheListing) {
    const struct {
        int row;
        const char* name;
        int combinations;
        bool golden;
    } samples[] = {{13, "TRAEGER 13", 1, true}, {14, "RAHMEN 14", 3, true}, {15, "TRAEGER 15", 1, true},
                   {16, "TRAEGER 16", 25, false}};
    for (const auto& c : samples) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> r = calculate_sample(c.row, c.name, c.name);
        ASSERT_FALSE(r.empty()) << err(c.name);
        EXPECT_EQ(r.at("called_step"), "1");
        EXPECT_EQ(r.at("number"), std::to_string(c.row));
        EXPECT_EQ(r.at("name"), pad(c.name, 16));
        EXPECT_TRUE(fs::exists(lock())) << "held for the listing";
        EXPECT_EQ(read(data(1)), saved_record_) << "the data file stays as it was";
        const std::string arb8 = read(m4k() / "ARB8");
        const std::string arb9 = read(m4k() / "arb9");
        EXPECT_EQ(word(arb8, 25), c.combinations);
        EXPECT_GE(word(arb8, 80 + 29), 1) << "a governing combination";
        EXPECT_EQ(arb9.size(), 80u) << "no joint check";
        // Every combination has its start and end record where the index says.
        const int index = 3;
        for (int k = 1; k <= c.combinations; ++k) {
            const int q = (k - 1) / 10, slot = 2 * (k - 10 * q) - 1;
            const std::size_t ix = static_cast<std::size_t>(index + q - 1) * 80;
            const int start = word(arb8, ix + 4 * static_cast<std::size_t>(slot - 1));
            const int end = word(arb8, ix + 4 * static_cast<std::size_t>(slot));
            ASSERT_GT(start, 0) << k;
            EXPECT_EQ(arb8.compare(static_cast<std::size_t>(start - 1) * 80, 27, "ANFANG DER KOMBINATION NR. "), 0);
            EXPECT_EQ(arb8.compare(static_cast<std::size_t>(end - 1) * 80, 25, "ENDE DER KOMBINATION NR. "), 0);
            EXPECT_EQ(word(arb8, static_cast<std::size_t>(end - 1) * 80 + 25), k);
        }
        if (c.row != 14) {
            EXPECT_TRUE(errors(arb8).empty()) << "elastic up to the final factor";
        }
        if (c.row == 13) {
            // Elastic up to the final factor 2.0: the fixed end's moment 3 P L / 16 (P =
            // 1.35 x 40 kN, L = 6 m) against Mpl = 628 cm3 x 24 kN/cm2 / 1.1 of the IPE300.
            double governing = 0;
            std::memcpy(&governing, arb8.data() + 80 + 33, 8);
            EXPECT_NEAR(governing, 2.0 * 3 * 54.0 * 6 / 16 / (628 * 24 / 1.1 / 100) - 1, 0.002);
        }
        if (c.golden) {
            const std::string base = "frame" + std::to_string(c.row);
            golden(base + ".ARB8", arb8);
            golden(base + ".arb9", arb9);
            golden(base + ".ARB1", read(m4k() / "ARB1"));
        }
    }
}

// The hall portal with its joint check: both eaves corners are checked in each of the
// three combinations (a portal corner needs no window), the feet with their supports
// are not; "INKNOT" and "inknot" name one file, which the check removes.
TEST_F(FrameCalculation, ThePortalIsCalculatedWithItsJointCheck) {
    const std::string values = read(plan() / "DAT0012.007"), transfer = read(plan() / "DAT0012.017");
    const std::map<std::string, std::string> r = calculate_sample(12, "RAHMEN ACHSE 3", "portal");
    ASSERT_FALSE(r.empty()) << err("portal");
    EXPECT_EQ(r.at("number"), "12");
    EXPECT_TRUE(fs::exists(lock())) << "held for the listing";
    const std::string arb8 = read(m4k() / "ARB8");
    const std::string arb9 = read(m4k() / "arb9");
    EXPECT_EQ(word(arb9, 25), 3);
    std::map<std::string, int> tags;
    for (std::size_t at = 0; at + 80 <= arb9.size(); at += 80) ++tags[arb9.substr(at, 2)];
    EXPECT_EQ(tags["AN"], 1 + 3) << "the count record and a start per combination";
    EXPECT_EQ(tags["EN"], 3);
    EXPECT_EQ(tags["QW"], 3 * 2) << "two sections per combination";
    EXPECT_EQ(tags["B1"], 3 * 2) << "one load case, two corners";
    EXPECT_EQ(tags["NS"], 3 * 2);
    EXPECT_FALSE(fs::exists(m4k() / "inknot"));
    EXPECT_FALSE(fs::exists(m4k() / "INKNOT"));
    golden("frame12.ARB8", arb8);
    golden("frame12.arb9", arb9);
    EXPECT_EQ(read(plan() / "DAT0012.007"), values);
    EXPECT_EQ(read(plan() / "DAT0012.017"), transfer);
}

// A joint whose three members all lie 45 degrees off the vertical and the horizontal,
// with two combinations, in place of the portal's data file: the main-member window
// takes member 1 by a click, the secondary-member window member 2 by its Alt key; the
// second combination takes the kept answers and opens no window (the script is used
// up by then, so a window would end the run).
TEST_F(FrameCalculation, AJointTheGeometryDoesNotTellAsksInItsWindows) {
    using namespace orv::frame;
    reset_portm();
    PORTM& g = portm();
    PORTM1& t = portm1();
    PORTM2& l = portm2();
    const float knoten[4][2] = {{0, 0}, {-3, 3}, {3, 3}, {3, -3}};
    for (int r = 1; r <= 4; ++r) {
        t.kn(r, 1) = t.kn(r, 3) = static_cast<std::int16_t>(r);
        t.kw(r, 1) = t.kw(r, 4) = knoten[r - 1][0];
        t.kw(r, 2) = t.kw(r, 5) = knoten[r - 1][1];
        t.la(r, 1) = 1;
    }
    for (int m = 1; m <= 3; ++m) {
        const std::int16_t row[7] = {static_cast<std::int16_t>(m), 1, static_cast<std::int16_t>(m + 1), 1,
                                     static_cast<std::int16_t>(m), 0, 1};
        for (int j = 1; j <= 7; ++j) t.st(m, j) = row[j - 1];
        t.la(m, 2) = t.la(m, 4) = static_cast<std::int16_t>(m + 1);
        l.gel(1, m) = static_cast<std::int16_t>(m);
    }
    g.qnr[1] = 1;
    l.qmat[1] = 1;
    l.qtyp[1] = "P";
    l.qname[1] = "HEA 240";
    l.kl(1, 1) = l.kl(3, 1) = 1;
    l.klwert[1] = 50.0f;
    l.klrich[1] = "ZK";
    l.kllf[1] = 1;
    l.lfnr[1] = 1;
    l.lfname[1] = "Last";
    l.lftyp[1] = "G ";
    l.lff1[1] = l.lff2[1] = 1.0f;
    for (int c = 1; c <= 2; ++c) {
        l.kocode[c] = "K1";
        l.komaske[c] = 1;
    }
    l.mname[1] = " Stahl    ";
    l.mguete[1] = "   St 37   ";
    l.me[1] = 210000.0f;
    l.mfy[1] = 24.0f;
    l.m3[1] = 0.95f;
    const std::pair<int, int> gv[] = {{10, 1}, {25, 1}, {33, 4}, {34, 4}, {36, 3}, {37, 3}, {39, 3},
                                      {42, 1}, {55, 1}, {56, 2}, {82, 1}, {97, 1}, {120, 1}};
    for (const auto& [k, v] : gv) g.gv[k] = v;
    g.gr[1] = 210000.0f;
    g.gr[3] = 1.0f;
    g.gr[4] = 0.5f;
    g.gr[5] = 1.0f;
    g.gr[8] = 1.1f;
    g.gr[17] = 24.0f;
    g.gr[18] = 0.95f;
    g.stahl = " Stahl 37 ";
    ASSERT_EQ(Fqlesen(), 0);
    io::close(25);
    ASSERT_GT(l.qw(5, 1), 0.0f) << "HEA 240 from the library";
    ASSERT_TRUE(io::open(40, "C:\\ORVALIS\\W1\\D1\\dat0012.001", {io::Status::Replace, io::Form::Unformatted}).ok());
    ASSERT_EQ(Portms(40), 0);
    ASSERT_TRUE(io::close(40).ok());
    reset_portm();

    script("portm2", "dump haupt\nclick 20 12\nkey Enter\ndump neben\nkey Alt+1\nkey Enter\n");
    const std::map<std::string, std::string> r = calculate_sample(12, "RAHMEN ACHSE 3", "windows");
    ASSERT_FALSE(r.empty()) << err("windows") << read(m4k() / "ARB1");
    EXPECT_EQ(err("windows").find("script"), std::string::npos) << err("windows");
    const std::string arb9 = read(m4k() / "arb9");
    golden("joint.arb9", arb9);
    // Both combinations: member 1 the main member, member 2 the secondary one.
    int ns = 0;
    for (std::size_t at = 0; at + 80 <= arb9.size(); at += 80) {
        if (arb9.compare(at, 2, "NS") != 0) continue;
        ++ns;
        EXPECT_EQ(word(arb9, at + 2), 6);
        EXPECT_EQ(word(arb9, at + 10), 1);
        EXPECT_EQ(word(arb9, at + 18), 2);
        EXPECT_EQ(word(arb9, at + 26), 3);
    }
    EXPECT_EQ(ns, 2);
    for (const char* d : {"haupt", "neben"}) {
        const std::string dump = read(screens() / (std::string(d) + ".txt"));
        golden(std::string("joint_") + d + ".txt", dump);
    }
}

// After a complete run, with the run parameters it had: each failure ends the run.
TEST_F(FrameCalculation, FailuresEndTheRunUnlocked) {
    ASSERT_FALSE(calculate_sample(13, "TRAEGER 13", "start").empty()) << err("start");
    fs::remove(m4k() / "portl3.txt");

    fs::create_directory(m4k() / "ARB8.tmp");
    fs::remove(m4k() / "ARB8");
    fs::rename(m4k() / "ARB8.tmp", m4k() / "ARB8");
    const int folder = calculate("folder");
    EXPECT_NE(err("folder").find("ARB8"), std::string::npos) << err("folder");
    expect_early_end(folder, "folder");
    fs::remove(m4k() / "ARB8");

    fs::remove(m4k() / "ARB8");
    fs::remove(m4k() / "arb9");
    fs::remove(data(1));
    saved_record_ = "";
    const int missing = calculate("missing");
    EXPECT_NE(err("missing").find("dat0013.001"), std::string::npos) << err("missing");
    expect_early_end(missing, "missing");
    EXPECT_FALSE(fs::exists(m4k() / "ARB8"));
    EXPECT_FALSE(fs::exists(m4k() / "arb9"));
}

}  // namespace
}  // namespace orv::mask::testing
