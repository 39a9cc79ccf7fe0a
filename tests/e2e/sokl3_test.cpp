// The footing listing program end to end on a fresh installed tree: a footing position
// calculated by the calculation program (doubles for its parts), then the listing
// program on the files the calculation left, started as the chain would start it. Then
// its early ends: each leaves no listing, no plan entry, no run parameters, no lock and
// no editor start.
#include "tests/e2e/session.h"

#include "footing/calc/footing_position.h"
#include "footing/input/fundih.h"

namespace orv::mask::testing {
namespace {

using footing::fdmlst;
using footing::fundih;
using footing::grfgeo;

constexpr int kRow = 2;
const std::string kName = "FUNDAMENT E2E";
const std::string kPlanWindows = "C:\\ORVALIS\\W1\\D1\\";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class FootingListing : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (HasFatalFailure()) return;
        footing::testing::fresh_footing_areas();
        footing::Fdmtini();
        // A centric single footing of two load cases of 400 and 300 kN, in m and kN.
        fundih().IFDM1[5] = 3;
        fundih().IFDM1[41] = 1;
        footing::Fdmfmt();
        fundih().IFDM1[31] = 2;
        footing::testing::centric_footing();
        fundih().IFDM1[21] = 1;
        fdmlst().tabelle(1)(11, 2) = 300.0f;
        calculate();
    }
    fs::path data(int code) const { return position_file(kRow, code); }
    fs::path lock() const { return position_lock(kRow); }
    std::string row() const { return plan_row_of(kRow); }

    // The tree as the calculation leaves it for the listing program.
    void calculate() {
        footing::testing::write_footing_position(plan(), kPlanWindows, kRow, kName);
        std::map<std::string, std::string> started;
        start_footing_calculation(kName, started);
        if (HasFatalFailure()) return;
        ASSERT_EQ(run("SOKL2", "tester", "calc"), 0) << err("calc");
        ASSERT_FALSE(report("sokl3.txt").empty()) << err("calc");
        ASSERT_TRUE(fs::exists(m4k() / "ARB10"));
        arbi_ = read(m4k() / "arbi");
        row_ = row();
        programs_ = ORV_LISTING_PROGRAMS;
    }
    int list(const std::string& tag) { return run("Sokl3", "tester", tag); }

    // Nothing of the run handed on: the listing empty, the position released.
    void expect_early_end(int code, const std::string& tag) {
        expect_released(code, tag, lock(), false);
        EXPECT_EQ(row(), row_);
        EXPECT_EQ(read(m4k() / "arbi"), arbi_);
        EXPECT_FALSE(fs::exists(m4k() / "kladd32.log"));
        EXPECT_FALSE(fs::exists(m4k() / "batchr.log"));
    }
    // The hand-over of a good run.
    void expect_handed_over(const std::string& tag) {
        const std::string r = row();
        std::string flags = row_.substr(0, 20);
        for (int k : {3, 10, 19}) flags[static_cast<std::size_t>(k - 1)] = '1';
        EXPECT_EQ(r.substr(0, 20), flags) << "flags 3, 10 and 19";
        // Word 1 is the picture counter from 0 on: the input listing's pictures 1-3 are
        // numbered from 101 on and leave it at the first; the plan takes the next free
        // code, counter + 101, and leaves the counter at that code - 100.
        const std::string listing = read(data(3));
        const std::string picture = "\\  25   0  11dat0002.";
        const std::size_t plan = listing.rfind(picture);
        ASSERT_NE(plan, std::string::npos) << listing;
        EXPECT_NE(listing.rfind("BEWEHRUNGSPLAN", plan), std::string::npos) << "the plan is the last picture";
        const int code = std::stoi(listing.substr(plan + picture.size(), 3));
        EXPECT_TRUE(fs::exists(data(code))) << code;
        EXPECT_EQ(r.substr(20, 5), pad(std::string(5 - std::to_string(code - 100).size(), ' ') +
                                           std::to_string(code - 100), 5))
            << listing;
        EXPECT_EQ(r.substr(25), row_.substr(25));
        const std::vector<std::string> arbi = lines_of(read(m4k() / "arbi"));
        ASSERT_EQ(arbi.size(), 20u) << tag;
        EXPECT_EQ(arbi[4], "    1");
        EXPECT_EQ(arbi[17], kPlanWindows);
        EXPECT_EQ(arbi[18], "BATCHR.EXE");
        EXPECT_FALSE(fs::exists(lock())) << err(tag);
    }

    std::string arbi_, row_;
};

TEST_F(FootingListing, ListsSavesAndHandsToTheEditor) {
    write(data(3), "eine fruehere Liste\n");
    ASSERT_EQ(list("list"), 0) << err("list");
    ASSERT_TRUE(wait_for(m4k() / "kladd32.log")) << err("list");
    EXPECT_NE(read(m4k() / "kladd32.log").find("dat0002.003"), std::string::npos) << read(m4k() / "kladd32.log");
    const std::string listing = read(data(3));
    EXPECT_EQ(listing.find("eine fruehere Liste"), std::string::npos);
    EXPECT_NE(listing.find("\\  26   0"), std::string::npos) << "the input listing";
    EXPECT_NE(listing.find("\\  23   2"), std::string::npos) << "the result listing";
    EXPECT_NE(listing.find(" Vertikallast ges. [kN]"), std::string::npos) << listing;
    EXPECT_EQ(listing.substr(listing.size() - 15), "\\   2   0   1 \n") << listing;
    // The whole listing, and the pictures it names.
    golden("centric.003", listing);
    for (std::size_t at = listing.find("\\  25   0  11"); at != std::string::npos;
         at = listing.find("\\  25   0  11", at + 1)) {
        const std::string name = listing.substr(at + 13, 11);
        golden("centric." + name.substr(8), read(plan() / name));
    }
    ASSERT_TRUE(fs::exists(m4k() / "arb19"));
    EXPECT_EQ(read(data(19)), read(m4k() / "arb19"));
    expect_handed_over("list");
}

TEST_F(FootingListing, ABatchRunHandsToTheBatchProgram) {
    std::vector<std::string> stapcom = lines_of(read(m4k() / "stapcom"));
    ASSERT_GT(stapcom.size(), 4u);
    stapcom[3] = pad("2", 14);  // word 3, the output mode
    std::string text;
    for (const std::string& l : stapcom) text += l + "\n";
    write(m4k() / "stapcom", text);
    ASSERT_EQ(list("batch"), 0) << err("batch");
    ASSERT_TRUE(wait_for(m4k() / "batchr.log")) << err("batch");
    EXPECT_NE(read(m4k() / "batchr.log").find("BATCHR"), std::string::npos);
    EXPECT_FALSE(fs::exists(m4k() / "kladd32.log"));
    expect_handed_over("batch");
}

TEST_F(FootingListing, AnInputRecordThatCannotBeListed) {
    const struct {
        const char* what;
        bool missing;
    } cases[] = {{"missing", true}, {"refused", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(data(3), "eine fruehere Liste\n");
        write(data(19), "altes arb19");
        if (c.missing) fs::remove(data(1));
        else write(data(1), "kein Fundament");
        expect_early_end(list(c.what), c.what);
        if (c.missing) EXPECT_NE(err(c.what).find("dat0002.001"), std::string::npos) << err(c.what);
        else EXPECT_NE(err(c.what).find("arb1"), std::string::npos) << err(c.what);
        EXPECT_EQ(read(data(3)), "");
        EXPECT_EQ(read(data(19)), "altes arb19");
    }
}

TEST_F(FootingListing, MissingOrEmptyResultStore) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        if (empty) write(m4k() / "ARB10", "");
        else fs::remove(m4k() / "ARB10");
        expect_early_end(list("store"), "store");
        EXPECT_NE(err("store").find("ARB10"), std::string::npos) << err("store");
    }
}

TEST_F(FootingListing, AResultRecordTheInterfaceLibraryRefuses) {
    write(data(19), "altes arb19");
    // The stand-in fails its eighth data record: the socket stirrups, step 14.
    write(m4k() / "rnfxchg.tst", "BS03 8\n");
    expect_early_end(list("refused"), "refused");
    const std::string e = err("refused");
    EXPECT_NE(e.find(" SCHCREAT - Fehler: 9914"), std::string::npos) << e;
    EXPECT_NE(e.find("product manager signalled"), std::string::npos) << e;
    EXPECT_EQ(read(data(19)), "altes arb19");
}

TEST_F(FootingListing, AnInterfaceFileThatCannotBeSaved) {
    // A folder in its place: the copy fails for any user.
    fs::remove(data(19));
    fs::create_directory(data(19));
    ASSERT_EQ(list("save"), 0) << err("save");
    ASSERT_TRUE(wait_for(m4k() / "kladd32.log")) << err("save");
    EXPECT_NE(err("save").find("dat0002.019"), std::string::npos) << err("save");
    expect_handed_over("save");
}

}  // namespace
}  // namespace orv::mask::testing
