// The frame chain end to end on a fresh installed tree: the calculation start of a
// frame sample, the calculation program, which chains to the listing program PORTL3,
// and the editor or batch stand-in it hands the listing to. Then the listing program's
// early ends on the files the calculation left: no plan entry, no run parameters, no
// lock and no hand-over.
#include "tests/e2e/session.h"

#include "frame/calc/portm.h"

#include <cstdio>

namespace orv::mask::testing {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class FrameChain : public Session {
protected:
    fs::path data(int code) const { return plan() / data_name(row_, code); }
    fs::path lock() const {
        char name[16];
        std::snprintf(name, sizeof name, "pos%04d.lck", row_);
        return plan() / name;
    }
    std::string row() const { return plann_row(read(plan() / "PLANN"), row_); }
    // The stand-in's record the listing's hand-over leaves: the editor's or, in a
    // batch run, the batch program's.
    std::string handed_over() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (std::chrono::steady_clock::now() < until) {
            for (const char* log : {"kladd32.log", "batchr.log"})
                if (fs::exists(m4k() / log) && wait_for(m4k() / log)) return log;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }
    // The listing settings of the frame input in the position's data file: every
    // combination with displacements, reactions and member forces, in m, cm and kN.
    void list_settings(int n) {
        const std::string name = "C:\\ORVALIS\\W1\\D1\\" + data_name(n, 1);
        frame::reset_portm();
        ASSERT_TRUE(io::open(30, name, {io::Status::Old, io::Form::Unformatted}).ok());
        ASSERT_EQ(frame::Portml(30), 0);
        io::close(30);
        frame::PORTM& g = frame::portm();
        for (const auto& [k, v] : std::vector<std::pair<int, int>>{
                 {7, 3}, {8, 1}, {9, 1}, {89, 2}, {98, 1}, {99, 1}, {100, 1}})
            g.gv[k] = v;
        for (int k : {6, 7, 39}) g.gr[k] = 1.0f;
        ASSERT_TRUE(io::open(30, name, {io::Status::Replace, io::Form::Unformatted}).ok());
        ASSERT_EQ(frame::Portms(30), 0);
        ASSERT_TRUE(io::close(30).ok());
        frame::reset_portm();
    }
    void chain(int n, const std::string& name) {
        row_ = n;
        list_settings(n);
        fs::remove(m4k() / "kladd32.log");
        fs::remove(m4k() / "batchr.log");
        ASSERT_EQ(run("orv_calc_start", "tester", name, {name}), 0) << err(name);
        ASSERT_NE(handed_over(), "") << err(name);
    }
    void expect_listed(const std::string& tag) {
        const std::string listing = read(data(3));
        EXPECT_NE(listing.find("\\  26   0"), std::string::npos) << tag << ": the input listing";
        EXPECT_NE(listing.find("KNOTENKOORDINATEN"), std::string::npos) << tag;
        const std::string r = row();
        EXPECT_EQ(r[2], '1') << "flag 3";
        EXPECT_EQ(r[7], '1') << "flag 8";
        const std::vector<std::string> arbi = lines_of(read(m4k() / "arbi"));
        ASSERT_GE(arbi.size(), 19u) << tag;
        EXPECT_EQ(arbi[18], "BATCHR.EXE");
        EXPECT_FALSE(fs::exists(lock())) << err(tag);
    }
    // Nothing handed on, the position released.
    void expect_early_end(int code, const std::string& tag, const std::string& named) {
        EXPECT_NE(code, 0) << err(tag);
        EXPECT_NE(err(tag).find(named), std::string::npos) << err(tag);
        EXPECT_FALSE(fs::exists(lock())) << err(tag);
        EXPECT_EQ(row(), row_after_);
        EXPECT_EQ(read(m4k() / "arbi"), arbi_);
        EXPECT_EQ(read(data(3)), "") << "no listing without its results";
        EXPECT_FALSE(fs::exists(m4k() / "kladd32.log"));
        EXPECT_FALSE(fs::exists(m4k() / "batchr.log"));
    }

    int row_ = 13;
    std::string arbi_, row_after_;
};

TEST_F(FrameChain, SamplesAreCalculatedListedAndHandedOver) {
    const struct {
        int row;
        const char* name;
    } samples[] = {{13, "TRAEGER 13"}, {14, "RAHMEN 14"}, {15, "TRAEGER 15"}, {16, "TRAEGER 16"}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        chain(s.row, s.name);
        expect_listed(s.name);
        const std::string listing = read(data(3));
        EXPECT_NE(listing.find("\\  23   2"), std::string::npos) << "a result listing";
        EXPECT_NE(listing.find("KOMBINATION NR."), std::string::npos);
        EXPECT_EQ(listing.substr(listing.size() - 15), "\\   2   0   1 \n");
    }
}

// The samples with the listing settings they carry, sample 12 with its joint check:
// the listing and its pictures byte for byte.
TEST_F(FrameChain, GoldenListingsAndPicturesOfTheSamples) {
    const struct {
        int row;
        const char* name;
    } samples[] = {{12, "RAHMEN ACHSE 3"}, {13, "TRAEGER 13"}, {14, "RAHMEN 14"}, {15, "TRAEGER 15"}, {16, "TRAEGER 16"}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        row_ = s.row;
        fs::remove(m4k() / "kladd32.log");
        fs::remove(m4k() / "batchr.log");
        ASSERT_EQ(run("orv_calc_start", "tester", s.name, {s.name}), 0) << err(s.name);
        ASSERT_NE(handed_over(), "") << err(s.name);
        expect_listed(s.name);
        std::string got = read(data(3));
        int bilder = 0;
        for (int code = 101; code <= 120; ++code) {
            if (!fs::exists(data(code))) continue;
            ++bilder;
            const std::string bild = read(data(code));
            EXPECT_EQ(bild.rfind("ANFANG METAFILE\n", 0), 0u) << data_name(row_, code);
            for (const char* kein : {"nan", "NaN", "Inf"})
                EXPECT_EQ(bild.find(kein), std::string::npos) << data_name(row_, code);
            got += "== " + data_name(row_, code) + "\n" + bild;
        }
        EXPECT_GE(bilder, 3) << "system, load and hinge pictures";
        const fs::path f = fs::path(ORV_SOURCE_DIR) / "tests/e2e/data" / ("portl3_" + std::to_string(s.row) + ".golden");
        if (std::getenv("ORV_UPDATE_GOLDEN")) write(f, got);
        EXPECT_EQ(got, read(f));
    }
}

TEST_F(FrameChain, ResultFilesThatCannotBeListed) {
    chain(13, "TRAEGER 13");
    fs::remove(m4k() / "kladd32.log");
    fs::remove(m4k() / "batchr.log");
    const std::string arb8 = read(m4k() / "ARB8");
    row_ = 13;
    // The listing program on its own, as the chain started it.
    const auto listing_of = [&](const std::string& tag) {
        write(data(3), "eine fruehere Liste\n");
        return run("PORTL3", "tester", tag);
    };
    ASSERT_EQ(listing_of("again"), 0) << err("again");
    ASSERT_NE(handed_over(), "");
    EXPECT_EQ(read(data(3)).find("eine fruehere Liste"), std::string::npos);
    expect_listed("again");
    fs::remove(m4k() / "kladd32.log");
    fs::remove(m4k() / "batchr.log");
    // The early ends keep the row and the run parameters as the good run left them (its
    // pictures took the next numbered files, so the counter in arbi moved on).
    row_after_ = row();
    arbi_ = read(m4k() / "arbi");
    struct Fall {
        const char* tag;
        std::function<void()> machen;
        const char* named;
    };
    const Fall faelle[] = {
        {"missing", [&] { fs::remove(m4k() / "ARB8"); }, "ARB8"},
        {"short", [&] { write(m4k() / "ARB8", arb8.substr(0, arb8.size() - 160)); }, "ARB8"},
        // The work copy is refused by the frame reader, which names it.
        {"damaged input", [&] { write(data(1), std::string(40, 'x')); }, "ARB1"},
    };
    const std::string record = read(data(1));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tag);
        write(m4k() / "ARB8", arb8);
        write(data(1), record);
        f.machen();
        const int code = listing_of(f.tag);
        expect_early_end(code, f.tag, f.named);
    }
}

}  // namespace
}  // namespace orv::mask::testing
