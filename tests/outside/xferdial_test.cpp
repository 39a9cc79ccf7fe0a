/*
 * Runs a modal dialog from a script against a small plan built on disk and checks what it leaves
 * in the caller's fields. Each test gets a fresh temporary directory that stands in for drive C,
 * with a plan list and one transfer file in it. A helper writes the script, starts the user
 * interface loop and calls the dialog from inside it. The tests then compare the returned code and
 * the fields with what went in.
 */
#include "outside/xferdial.h"

#include "outside/xferbank.h"
#include "platform/io/pathtable.h"
#include "platform/ui/runtime.h"
#include "platform/win/filenames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace xb = orv::xferbank;
namespace xd = orv::xferdial;

const std::string kPlan = "C:\\ORVALIS\\W1\\D1\\";

// A plan whose position 3 "Stuetze 3" publishes one reaction; the dialog is answered by
// a script.
class LoadTransferDialog : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/xferdial-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        const fs::path plan = root / "ORVALIS" / "W1" / "D1";
        fs::create_directories(plan);
        // Must come before the transfer file is written: kPlan is a path on C:, and this mapping
        // is what leads it to the plan directory just created.
        orv::win::set_drive('C', root.string());
        const int slot = 2, length = static_cast<int>(kPlan.size());
        orv::io::Setpfd(slot, length, kPlan);
        std::string rows(1200, ' ');
        // Offset 800 is the start of position 3 when 1200 characters hold three rows of 400: (3 -
        // 1) * 400.
        rows.replace(800 + 345, 9, "Stuetze 3");
        rows.replace(800 + 361, 5, "R.409");
        // The temporary stream closes at the end of this statement, so the rows are on disk before
        // anything reads them.
        std::ofstream(plan / "PLANN", std::ios::binary) << rows;
        xb::TransferData d;
        d.supports = {"A1"};
        d.loads = {"G"};
        d.components = {{"N", 1}};
        d.reactions[{1, 1, 1}] = 30.0;
        ASSERT_EQ(xb::write_transfer_data(kPlan + "dat0003.017", d), 0);
    }
    void TearDown() override {
        // The path table outlives the fixture, so it is reset here or the slot set in SetUp would
        // still be there for the next test.
        orv::io::path_table() = orv::io::PathTable{};
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    struct Fields {
        // The indices 1, 1, 1 match the key of the one reaction stored in SetUp.
        std::int32_t selection = 0, support = 1, load = 1, component = 1;
        double factor = 1.0, value = 0.0;
        std::int32_t further[3] = {};
        char source[260] = {};
        char own[260] = {};
    };
    // The dialog on the fields under the script's answers; its result.
    int run_dialog(Fields& f, const std::string& answers) {
        const fs::path script = root / "script.txt";
        std::ofstream(script) << answers;
        static char name[] = "xferdial";
        char* argv[] = {name, nullptr};
        orv::ui::RunOptions o;
        o.program_name = "xferdial";
        o.script_path = script.string();
        // Stays -1 if the callback never runs, which matches neither the 1 nor the 0 the tests
        // expect.
        int result = -1;
        orv::ui::run(1, argv, [&](int, char**) {
            result = xd::DoModalLoadTransferDialog(&f.selection, 1, &f.support, &f.load, &f.component, &f.factor,
                                                   &f.value, &f.further[0], &f.further[1], &f.further[2], f.source,
                                                   f.own);
            return 0;
        }, o);
        return result;
    }

    fs::path root;
};

// OK reads the edits back: what was passed in must come out unrounded.
TEST_F(LoadTransferDialog, OkKeepsFactorAndValueExactly) {
    struct Case {
        std::int32_t selection;
        double factor, value;
    } cases[] = {
        {-1, 1.23456789, 1234.5},
        {-2, 0.35, -98765.4321},
        {1, 1.35, 0.0},
    };
    for (const Case& c : cases) {
        Fields f;
        f.selection = c.selection;
        f.factor = c.factor;
        f.value = c.value;
        std::strcpy(f.source, "dat0003");
        EXPECT_EQ(run_dialog(f, "answer 1\n"), 1) << c.selection;
        EXPECT_EQ(f.selection, c.selection);
        EXPECT_EQ(f.factor, c.factor);
        EXPECT_EQ(f.value, c.value);
    }
}

TEST_F(LoadTransferDialog, FactorThatIsNoNumberIsRefused) {
    Fields f;
    f.selection = -1;
    f.factor = std::numeric_limits<double>::quiet_NaN();
    f.value = 5.0;
    // The same answer gives 1 in the test above; here the factor that is not a number turns it
    // into 0.
    EXPECT_EQ(run_dialog(f, "answer 1\n"), 0);
    EXPECT_EQ(xd::last_error_text(), "Bitte eine Zahl eingeben");
    // NaN compares unequal even to itself, so an equality check could not show that the factor was
    // left alone.
    EXPECT_TRUE(std::isnan(f.factor));
    EXPECT_EQ(f.value, 5.0);
}

}  // namespace
