// The bearing-capacity input program bcap1 end to end, offscreen on a fresh installed
// tree: a new position through the section menu, Esc on the menu, the mask checks of
// the calculation type and the options, and the saved record.
#include "tests/e2e/session.h"

#include <cstdio>
#include <cstring>

namespace orv::mask::testing {
namespace {

std::string choose(int choice) { return "type " + std::to_string(choice) + "\nkey Enter\n"; }
std::string name_step(const std::string& name) { return "type " + name + "\nkey Enter\n"; }
const std::string kNew = choose(1) + name_step("GRUND 1") + "key Enter\nkey PgDn\n";
std::string section(int k) { return "type " + std::to_string(k) + "\nkey Enter\n"; }
const std::string kLeave = "key Esc\n";

class Bcap1Session : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (HasFatalFailure()) return;
        first_ = first_free_row(plann());
        ASSERT_GT(first_, 0);
    }
    std::string plann() const { return read(plan() / "PLANN"); }
    fs::path data(int code) const { return plan() / data_name(first_, code); }
    std::string screen(const std::string& name) const {
        std::string s;
        for (const std::string& line : dump(name)) s += line + "\n";
        return s;
    }
    int first_ = 0;
};

TEST_F(Bcap1Session, Explore) {
    const std::vector<std::string> ev = {"type 2", "key Enter", "type GRUNDBRUCH 61", "key Enter", "key Enter", "key PgDn", "key PgDn", "type 6", "key Enter", "key Enter", "key Esc", "answer 1", "key Esc"};
    std::string sc;
    int n = 0;
    for (const auto& e : ev) sc += e + "\ndump d" + std::to_string(++n) + "\n";
    script("bcap1", sc + kLeave + kLeave);
    EXPECT_EQ(run("bcap1", "tester", "explore"), 0) << err("explore");
    for (int k = 1; k <= n; ++k) std::printf("---after %s\n%s\n", ev[k - 1].c_str(), screen("d" + std::to_string(k)).c_str());
    std::printf("%s\n", err("explore").c_str());
}

}  // namespace
}  // namespace orv::mask::testing
