// The two-axis footing end to end on the samples of the installed tree: the calculation
// start of the input test program, the calculation program with the two-axis footing as
// built (doubles for the main moments and the punching check), and the listing
// program's start. The stability and design passes leave FU1, the protocol ARB3, the
// trace F and the result store, each compared with its golden copy.
#include "tests/e2e/session.h"

#include "samples/generator/rows.h"

#include <cstring>

namespace orv::mask::testing {
namespace {

const fs::path kData = fs::path(ORV_SOURCE_DIR) / "tests" / "e2e" / "data";

float real_word(const std::string& bytes, int w) {
    float f = 0.0f;
    if (bytes.size() >= static_cast<std::size_t>(4 * w)) std::memcpy(&f, bytes.data() + 4 * (w - 1), 4);
    return f;
}

class TwoAxisFooting : public Session {
protected:
    fs::path data(int row, int code) const { return plan() / data_name(row, code); }
    void start_calculation_of(int row, const std::string& name) {
        script("e2efund", "type 3\nkey Enter\ntype " + name + "\nkey Enter\nkey Enter\n");
        ASSERT_EQ(run("e2efund", "tester", "start"), 0) << err("start");
        const std::map<std::string, std::string> r = report("e2ecalc.txt");
        ASSERT_FALSE(r.empty()) << err("start");
        for (const char* file : {"arbi", "stapcom", "STAP"}) {
            fs::remove(m4k() / file);
            fs::copy_file(m4k() / (std::string("e2ecalc.") + file), m4k() / file);
        }
        (void)row;
    }
    void golden(const std::string& name, const std::string& bytes) {
        if (std::getenv("ORV_UPDATE_GOLDEN")) write(kData / name, bytes);
        EXPECT_EQ(bytes, read(kData / name)) << name;
    }
};

TEST_F(TwoAxisFooting, SamplesOfTheInstalledTree) {
    std::vector<tree::FootingSample> samples{tree::kFootingSamples[3]};
    samples.insert(samples.end(), std::begin(tree::kTwoAxisSamples), std::end(tree::kTwoAxisSamples));
    for (const tree::FootingSample& s : samples) {
        const std::string name = s.name;
        SCOPED_TRACE(name);
        for (const char* f : {"e2ecalc.txt", "sokl3.txt", "F", "ARB3"}) fs::remove(m4k() / f);
        start_calculation_of(s.row, name);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(run("SOKL2", "tester", name), 0) << err(name);
        ASSERT_FALSE(report("sokl3.txt").empty()) << err(name);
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
        const std::string protocol = read(m4k() / "ARB3");
        EXPECT_NE(protocol.find("SOKL31"), std::string::npos) << name;
        EXPECT_EQ(protocol.find("UNZULAESSIG"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace orv::mask::testing
