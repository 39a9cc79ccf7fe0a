// The footing chain end to end on a fresh installed tree: the input program, started
// with a script, opens a sample position, saves it and calculates it; the calculation
// program chains to the listing program, which hands the listing to the editor
// stand-in. Only the input program has a script, so a later program waiting for input
// would end with exit code 3 instead of passing.
#include "tests/e2e/session.h"

#include "outside/kernutil.h"
#include "outside/rnfxchg.h"

#include <cstdio>

namespace orv::mask::testing {
namespace {

const std::string kPlanWindows = "C:\\ORVALIS\\W1\\D1\\";

// The interface file as text: a line per record, words 1-4 of a data record as
// integers and the rest as reals (the results are REAL words).
std::string records_text(const std::string& bytes) {
    std::vector<rnfxchg::Record> records;
    std::string error;
    EXPECT_EQ(rnfxchg::parse_interface_file("dat.019", bytes, records, error), 0) << error;
    std::string t;
    for (const rnfxchg::Record& r : records) {
        t += std::to_string(r.kind) + " " + std::to_string(r.type) + " " + std::to_string(r.count) + ":";
        for (int k = 1; k <= r.count; ++k) {
            char w[32];
            if (r.kind == 3 && k > 4) std::snprintf(w, sizeof w, " %.6g", static_cast<double>(r.real(k)));
            else std::snprintf(w, sizeof w, " %d", r.integer(k));
            t += w;
        }
        t += "\n";
    }
    return t;
}

class FootingChain : public Session {
protected:
    fs::path data(int code) const { return plan() / data_name(row_, code); }
    std::string row() const { return plann_row(read(plan() / "PLANN"), row_); }

    // Open, finish (the save) and calculate; then the listing in the editor.
    void chain(int row) {
        row_ = row;
        const std::string name = "FUNDAMENT " + std::to_string(row);
        const std::string pick = "type 2\nkey Enter\ntype " + name + "\nkey Enter\nkey Enter\nkey Enter\nkey PgDn\nkey PgDn\n";
        const std::string finish = "type 6\nkey Enter\n";
        const std::string calculate = "type 3\nkey Enter\ntype " + name + "\nkey Enter\nkey Enter\n";
        script("sokl1", pick + finish + calculate);
        ASSERT_EQ(run("Sokl1", "tester", "chain"), 0) << err("chain");
        ASSERT_TRUE(wait_for(m4k() / "kladd32.log")) << err("chain");
    }
    int row_ = 0;

    // The listing with its control records, the pictures it names and the interface
    // records, each golden; answers the listing and the code of the last picture.
    std::string listing_golden(const std::string& base, int& plan_code) {
        const std::string listing = read(data(3));
        golden(base + ".003", listing);
        const std::string picture = "\\  25   0  11";
        plan_code = 0;
        for (std::size_t at = listing.find(picture); at != std::string::npos; at = listing.find(picture, at + 1)) {
            const std::string file = listing.substr(at + picture.size(), 11);
            golden(base + "." + file.substr(8), read(plan() / file));
            plan_code = std::atoi(file.substr(8).c_str());
        }
        EXPECT_NE(listing.rfind("BEWEHRUNGSPLAN"), std::string::npos) << "the plan is the last picture";
        golden(base + ".019", records_text(read(data(19))));
        return listing;
    }
};

// The centric single footing (row 21) and the one-axis socket footing (row 22), each
// of one load case, and the one-axis single footing of two load cases (row 41).
TEST_F(FootingChain, SamplesRunFromInputToListingAndPlan) {
    for (const int sample : {21, 22, 41}) {
        SCOPED_TRACE(sample);
        if (sample != 21) {
            TearDown();  // a fresh tree for each
            SetUp();
        }
        chain(sample);
        if (HasFatalFailure()) return;
        const std::string base = "chain" + std::to_string(sample);
        EXPECT_EQ(err("chain").find("script is used up"), std::string::npos) << err("chain");
        const std::string log = read(m4k() / "kladd32.log");
        EXPECT_NE(log.find("/s FUNDAMENT /prj C:\\ORVALIS\\W1 /pos FUNDAMENT " + std::to_string(sample)),
                  std::string::npos) << log;
        EXPECT_NE(log.find(data_name(row_, 3)), std::string::npos) << log;

        int plan_code = 0;
        const std::string listing = listing_golden(base, plan_code);
        if (sample == 22) {
            // The one-axis socket footing by hand: 2.8 x 2.4 x 0.7 m, a socket of 1.2 x 1.2 m
            // standing 0.5 m above it, N = 900 kN, Hx = 25 kN, My = 140 kNm; the design
            // moment a quarter of the socket (0.3 m) off the axis.
            for (const char* zeile : {
                     // 2.8 x 2.4 x 0.7 x 25 = 117.6; 1.2 x 1.2 x 0.5 x 25 = 18.0
                     " Fundamentgewicht [kN]   117.600   K\x94" "chergewicht    [kN]    18.000\n",
                     " Vertikallast     [kN]  1035.600 ",  // 900 + 117.6 + 18
                     // e = (140 - 25 x 1.2) / 1035.6 = 0.10622, against b / 6 = 0.467; e / b = 0.038
                     " vorh. Ausmitte   [m]     -0.106 ", " Ausmitte/Breite          -0.038 ",
                     " zul. Ausmitte    [m]      0.467 ",
                     // b' = 2.8 - 2 e = 2.5876; 1035.6 / (2.5876 x 2.4) = 166.76
                     " Restbreite       [m]      2.588 ", " max. Bodenpr. kN/m2      166.76 ",
                     // (900 + 18) / 6.72 +- 110 / (2.4 x 2.8^2 / 6) = 136.61 +- 35.08
                     " Pressung links kN/m2     171.68 ", " Pressung rechts kN/m2    101.53 ",
                     " Moment Mitte     [kNm]  110.000 ",
                     // 2.4 (171.68 x 1.1^2 / 2 - 25.05 x 1.1^3 / 6) = 235.95; (918) (2.4 - 1.2) / 8
                     " Bemessungsmoment [kNm]   235.95   Bemessungsmoment [kNm]   137.70\n",
                     // The regions sum to the required reinforcement of each direction.
                     " erf. Bewehrung cm2        15.84   erf. Bewehrung cm2         9.36\n",
                     " Summe     15.838                                  9.363 ",
                 })
                EXPECT_NE(listing.find(zeile), std::string::npos) << zeile;
        }
        if (sample == 41) {
            // Two load cases by hand: 2.6 x 2.2 x 0.8 m; permanent N = 900 kN, My = 80 kNm;
            // total N = 1200 kN, Hx = 20 kN, My = 150 kNm.
            for (const char* zeile : {
                     " Vertikallast ges. [kN]      1014.40   1314.40\n",  // + 2.6 x 2.2 x 0.8 x 25 = 114.4
                     // 80 / 1014.4 = 0.0789; (150 - 20 x 0.8) / 1314.4 = 0.1019; b / 6, b / 3
                     " vorh. Ausmitte    [m]        -0.079    -0.102\n",
                     " zul. Ausmitte     [m]         0.433     0.867\n",
                     " Restbreite        [m]         2.442     2.396\n",  // 2.6 - 2 e
                     " max. Bodenpressung kN/m2     188.80    249.34\n",  // V / (b' x 2.2)
                     // the permanent case's moment too, though it skips the total-load check
                     " Moment Mitte      [kNm]      80.000   134.000\n",
                     // 900 / 5.72 +- 80 / 2.4787; 1200 / 5.72 +- 134 / 2.4787
                     " Pressung links kN/m2         189.62    263.85\n",
                     " Pressung rechts kN/m2        125.07    155.73\n",
                     // 2.2 (263.85 x 1.2^2 / 2 - 41.585 x 1.2^3 / 6), 0.1 m off the axis
                     " Bemessungsmoment  [kNm]      284.62    391.59\n",
                     " Summe     22.827 ",  // the regions of the governing case: 22.83 required
                 })
                EXPECT_NE(listing.find(zeile), std::string::npos) << zeile;
        }

        // The plan entry byte for byte but for the date of the change, which is the
        // position file's; the sample keeps the date it was made.
        std::string r = row();
        const std::string date = kernutil::modify_date(kPlanWindows + data_name(row_, 1));
        ASSERT_EQ(date.size(), 25u);
        EXPECT_EQ(r.substr(220, 25), date);
        r.replace(220, 25, std::string(25, '#'));
        golden(base + ".PLANN", r);
        EXPECT_EQ(r.substr(2, 1) + r.substr(9, 1) + r.substr(18, 1), "111") << "flags 3, 10, 19";
        EXPECT_EQ(std::atoi(r.substr(20, 5).c_str()), plan_code - 100) << "the picture counter";

        const std::vector<std::string> arbi = [&] {
            std::vector<std::string> l;
            std::istringstream in(read(m4k() / "arbi"));
            for (std::string s; std::getline(in, s);) l.push_back(s);
            return l;
        }();
        ASSERT_EQ(arbi.size(), 20u);
        EXPECT_EQ(arbi[4], "    1");
        EXPECT_EQ(arbi[17], kPlanWindows);
        EXPECT_EQ(arbi[18], "BATCHR.EXE");
        EXPECT_FALSE(fs::exists(plan() / ("pos" + data_name(row_, 1).substr(3, 4) + ".lck")));
    }
}

// A two-axis footing of four load cases (row 33), from the input to the listing.
TEST_F(FootingChain, TwoAxisSampleRunsFromInputToListing) {
    chain(33);
    if (HasFatalFailure()) return;
    EXPECT_EQ(err("chain").find("script is used up"), std::string::npos) << err("chain");
    int plan_code = 0;
    const std::string listing = listing_golden("chain33", plan_code);
    EXPECT_GT(plan_code, 100);
    EXPECT_EQ(std::atoi(row().substr(20, 5).c_str()), plan_code - 100) << "the picture counter";
}

}  // namespace
}  // namespace orv::mask::testing
