// The coefficient tables of the installed tree through the table method and the
// coefficient-table method, against values worked by hand from DIN 4017's formulas
// (tests/bearing/calc/data/hand.py); damaged and missing tables.
#include "calc_fixture.h"

#include "bearing/calc/factors.h"
#include "outside/kernutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::bearing {
namespace {

constexpr float kPi = 3.1415927f;
float rad(float degrees) { return degrees * kPi / 180.0f; }

// Angles go in and factors come out through the shared areas bcapcm and bcapkr. What one Sb4100
// call leaves there, the loaded brackets included, is still there for the next call of the same
// test.
class Tables : public testing::CalcTree {
protected:
    // The angles in degrees; the method switch as given.
    static void angles(int method, float alpha, float beta, float delta, float phi) {
        // Method 1 works from oenorm.bwt, method 3 from trbwt.seq and trbwt.rnd.
        bcapcm_area().switches[6] = method;
        bcapkr& k = bcapkr_area();
        k.alpha = rad(alpha), k.beta = rad(beta), k.delta = rad(delta), k.phi = rad(phi);
    }
    static void expect_factors(double nc, double nd, double nb, double tolerance) {
        const bcapkr& k = bcapkr_area();
        EXPECT_EQ(bcapcm_area().error, 0);
        EXPECT_NEAR(k.Nc, nc, tolerance);
        EXPECT_NEAR(k.Nd, nd, tolerance);
        EXPECT_NEAR(k.Nb, nb, tolerance);
    }
};

TEST_F(Tables, GeneratedValuesAgainstTheFormulas) {
    // oenorm.bwt row (30, 5): N times κ(5°), to the format's one decimal.
    const std::string bwt = read(m4k() / "oenorm.bwt");
    // The first line is the number of rows, five columns wide; each row then holds φ, δ, Nc, Nd
    // and Nb.
    EXPECT_EQ(bwt.substr(0, 6), "  138\n");
    EXPECT_NE(bwt.find("   30.0    5.0   24.6   15.2    7.6\n"), std::string::npos);
    EXPECT_NE(bwt.find("    0.0    0.0    5.0    1.0    0.0\n"), std::string::npos);
    // trbwt: block (α 5, β 10) is record (2 - 1) * 8 + 3 of trbwt.seq; its row φ = 20
    // is the fifth; δ = 5 its second record: 2·Nb, Nd, Nc.
    run([] {
        ASSERT_TRUE(io::open(4, "trbwt.seq", {io::Status::Old, io::Form::Formatted}).ok());
        std::int32_t start = 0;
        // Each read overwrites start, so after eleven lines it holds the eleventh entry, the
        // record at which the wanted block begins.
        for (int i = 1; i <= 11; ++i) io::read(4, "(I10)", {start});
        io::close(4);
        // A record is three floats of four bytes, hence the length of 12.
        ASSERT_TRUE(io::open(4, "trbwt.rnd", {io::Status::Old, io::Form::Unformatted, io::Access::Direct, 12}).ok());
        // Rows φ = 10, 12.5, 15, 17.5 hold 3, 4, 4, 5 records, each with a zero record.
        float v[3] = {};
        // The four rows before φ = 20 take 3+1, 4+1, 4+1 and 5+1 records, 20 in all. So start + 20
        // is the row's record for δ = 0, and one more gives δ = 5.
        ASSERT_TRUE(io::read_unf(4, start + 4 + 5 + 5 + 6 + 1, {v[0], v[1], v[2]}).ok());
        io::close(4);
        // The first value is stored doubled: 1.58158 stands for an Nb of 0.79079.
        EXPECT_NEAR(v[0], 1.58158, 1e-4);
        EXPECT_NEAR(v[1], 3.37418, 1e-4);
        EXPECT_NEAR(v[2], 9.33361, 1e-4);
    });
}

TEST_F(Tables, TheTableMethodAgreesWithDinAtAGridPoint) {
    run([] {
        // φ equal to a row is raised by 10^-6 and interpolated towards the next row.
        bcapcm_area().switches[6] = 1;
        bcapkr& k = bcapkr_area();
        k.phi = 30.0f * 3.1415925f / 180.0f;
        k.delta = 0;
        Sb4100();
        const Terms3 din = din_factors(rad(30));
        // The table is rounded to one decimal, which alone can put a value 0.05 away from the
        // formula; the tolerance leaves just a little more than that.
        expect_factors(din.c, din.d, din.b, 0.051);
        EXPECT_EQ(k.lo[4], 30.0f);
        EXPECT_EQ(k.hi[4], 32.5f);
    });
}

TEST_F(Tables, TheCoefficientMethodAgreesWithDinAtAGridPoint) {
    run([] {
        angles(3, 0, 0, 0, 30);
        Sb4100();
        // The records of trbwt.rnd hold floats not cut to one decimal, so the tolerance can be far
        // tighter than for method 1.
        const Terms3 din = din_factors(rad(30));
        expect_factors(din.c, din.d, din.b, 2e-3);
    });
}

TEST_F(Tables, PointsInsideACell) {
    run([] {
        // Both angles lie two fifths into their cell: δ 7 between 5 and 10, φ 31 between 30 and
        // 32.5.
        angles(1, 0, 0, 7, 31);
        Sb4100();
        expect_factors(24.7840, 15.9760, 8.1600, 1e-3);
        angles(3, 2, 3, 7, 31);
        Sb4100();
        expect_factors(22.0529, 13.7179, 6.6650, 2e-3);
        EXPECT_EQ(bcapkr_area().lo[2], 0.0f);
        EXPECT_EQ(bcapkr_area().hi[2], 5.0f);
    });
}

// LH is the corner with the lower φ and the upper δ. The three corners that are left fix a plane,
// and the factors are read from it.
TEST_F(Tables, TheTableMethodTakesThePlaneWhenLhIsMissing) {
    run([] {
        // φ 10 holds inclinations up to 20, so (10, 25) is missing.
        angles(1, 0, 0, 22, 11);
        Sb4100();
        expect_factors(-0.0200, 1.0000, 0.1000, 1e-3);
    });
}

// The records of a row run over δ in steps of 5, up to the first step not below φ: 3 records for φ
// = 10, 4 for 12.5, 5 for 17.5. By that rule φ = 0 has one record and φ = 40 has nine, for δ 0 to
// 40.
TEST_F(Tables, TheSkipRuleAndTheRowsOfOneAndOfNineRecords) {
    run([] {
        angles(3, 0, 0, 12, 11);  // (δ 15, φ 10) has no record
        Sb4100();
        expect_factors(3.4714, 1.6670, 0.1606, 2e-3);
        angles(3, 0, 0, 37, 39);
        Sb4100();
        expect_factors(6.2742, 6.1176, 0.8126, 2e-3);
        angles(3, 0, 0, 0, 1);
        Sb4100();
        // Nb is only 0.00439 here, so the tolerance of the cases above would hardly test it.
        expect_factors(5.3055, 1.1007, 0.00439, 1e-4);
    });
}

TEST_F(Tables, LoadedBracketsAreReused) {
    run([&] {
        angles(3, 2, 3, 7, 31);
        Sb4100();
        const float first = bcapkr_area().Nd;
        // Block starts all 1 would give other factors, were they read again.
        std::string seq;
        // Eight starts for each of eight α steps make 64 lines. They stay readable and within
        // range, so reading them raises no error and shows only in the factors.
        for (int i = 0; i < 64; ++i) seq += "         1\n";
        write(m4k() / "trbwt.seq", seq);
        // All four angles move but stay in their brackets, 30 to 32.5 for φ and 5 to 10 for δ. The
        // factors must change by interpolation alone, without the files.
        angles(3, 2.5f, 3.5f, 7.5f, 31.5f);
        Sb4100();
        EXPECT_EQ(bcapcm_area().error, 0);
        EXPECT_NE(bcapkr_area().Nd, first);
        angles(3, 2, 3, 7, 31);
        Sb4100();
        // Exact equality is meant: the same angles on the same loaded values repeat the same
        // arithmetic.
        EXPECT_EQ(bcapkr_area().Nd, first);
        // Out of the brackets: read again, now with the damaged starts.
        angles(3, 2, 3, 12, 31);
        // δ = 12 leaves the bracket 5 to 10, which forces a new read.
        Sb4100();
        EXPECT_EQ(bcapcm_area().error, 0);
        const float moved = bcapkr_area().Nd;
        angles(3, 2, 3, 12, 31);
        // Clearing the flag forces a read of the damaged starts. Getting the same Nd again shows
        // that the call before had read them too.
        bcapkr_area().brackets_loaded = false;
        Sb4100();
        EXPECT_EQ(bcapkr_area().Nd, moved);
    });
}

// The stops show their texts; each box takes one key.
TEST_F(Tables, Stops) {
    struct Case {
        const char* what;
        int method;
        float alpha, beta, delta, phi;
        const char* text;
    };
    // An angle on a grid step counts as the lower end of its bracket, so α = 35 asks for a block
    // above it and δ = 40 for records at 45. The pair (45, 40) names δ first.
    const Case cases[] = {
        {"method 1, φ beyond the rows: HL and HH missing", 1, 0, 0, 5, 50, "fehlen Werte"},
        {"method 3, α = 35 has no upper block", 3, 35, 0, 5, 30, "fehlt der Abschnitt"},
        {"method 3, β just under φ: the block of β 10 starts at φ 10", 3, 0, 9.9f, 0, 9.95f, "fehlen Werte"},
        {"method 3, δ = 40: the skip takes (45, 40), which no row holds", 3, 0, 0, 40, 39, "fehlen Werte"},
    };
    dump_screens();
    for (const Case& c : cases) {
        // Clears the error flag and the loaded brackets of the case before, so that each case has
        // to look up its own values.
        bcapcm_area() = bcapcm{};
        bcapkr_area() = bcapkr{};
        run(
            [&] {
                angles(c.method, c.alpha, c.beta, c.delta, c.phi);
                Sb4100();
                EXPECT_EQ(bcapcm_area().error, 1) << c.what;
                EXPECT_EQ(bcapcm_area().pause, 0) << c.what;
            },
            "dump box\nkey Enter\n");
        EXPECT_NE(dump("box").find(c.text), std::string::npos) << c.what;
    }
}

TEST_F(Tables, AllThreeCornersMissingAddsText289) {
    // The single row, φ 10 with δ 20, is no corner of the cell around φ 15 and δ 15. Two boxes
    // follow one another, so the key script dumps and confirms twice.
    write(m4k() / "oenorm.bwt", "    1\n   10.0   20.0    1.0    2.0    3.0\n");
    dump_screens();
    run(
        [] {
            angles(1, 0, 0, 15, 15);
            Sb4100();
            EXPECT_EQ(bcapcm_area().error, 1);
        },
        "dump first\nkey Enter\ndump second\nkey Enter\n");
    EXPECT_NE(dump("first").find("In der Beiwerttabelle fehlen Werte"), std::string::npos);
    EXPECT_NE(dump("second").find("Keiner der drei Tabellenwerte ist vorhanden."), std::string::npos);
}

TEST_F(Tables, DamagedTablesStopWithTheFileName) {
    struct Case {
        const char* file;
        std::string content;
        int method;
    };
    // In turn: a count of 141 with no rows, a count of zero, three rows announced and one given, a
    // digit that does not read, a single block start, and a record file of 30 bytes, which is two
    // and a half records.
    const Case cases[] = {
        {"oenorm.bwt", "  141\n", 1},
        {"oenorm.bwt", "    0\n", 1},
        {"oenorm.bwt", "    3\n   10.0    0.0    1.0    2.0    3.0\n", 1},
        {"oenorm.bwt", "    1\n   1x.0    0.0    1.0    2.0    3.0\n", 1},
        {"trbwt.seq", "         1\n", 3},
        {"trbwt.rnd", std::string(30, '\0'), 3},
    };
    for (const Case& c : cases) {
        bcapcm_area() = bcapcm{};
        bcapkr_area() = bcapkr{};
        const std::string kept = read(m4k() / c.file);
        write(m4k() / c.file, c.content);
        std::vector<std::string> messages;
        run([&] {
            // The sink collects the message in place of a box, so no key script is needed; it is
            // taken out again before the run ends.
            kernutil::set_message_sink([&](kernutil::MessageKind, kernutil::WindowHandle, const std::string& m) {
                messages.push_back(m);
                return 1;
            });
            angles(c.method, 0, 0, 5, 30);
            Sb4100();
            EXPECT_EQ(bcapcm_area().error, 1) << c.file << " " << c.content;
            kernutil::set_message_sink({});
        });
        // Put back before the assertion below, which would leave the test at once on a failure.
        write(m4k() / c.file, kept);
        ASSERT_EQ(messages.size(), 1u) << c.file << " " << c.content;
        EXPECT_NE(messages[0].find(c.file), std::string::npos) << c.file << ": " << messages[0];
    }
}

}  // namespace
}  // namespace orv::bearing

namespace orv::bearing {
namespace {

TEST_F(Tables, AMissingTableEndsTheRunAndIsNotCreated) {
    for (const char* file : {"oenorm.bwt", "trbwt.rnd"}) {
        bcapcm_area() = bcapcm{};
        bcapkr_area() = bcapkr{};
        const std::string kept = read(m4k() / file);
        std::filesystem::remove(m4k() / file);
        run([&] {
            // The first letter of the file name picks the method that reads it: oenorm.bwt goes
            // with 1, trbwt.rnd with 3.
            angles(file[0] == 'o' ? 1 : 3, 0, 0, 5, 30);
            Sb4100();
            EXPECT_EQ(bcapcm_area().error, 1) << file;
        });
        // An open that creates what it does not find would leave an empty table behind for the
        // next run.
        EXPECT_FALSE(std::filesystem::exists(m4k() / file)) << file;
        write(m4k() / file, kept);
    }
}

}  // namespace
}  // namespace orv::bearing
