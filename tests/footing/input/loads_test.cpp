// Input mask 2 (load cases) and the load detail mask, run in a main window on a fresh
// installed tree with its FDMT_EIN.MSK, fed by scripts; their helpers by tables.
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/loads.h"

#include "masklib/screen/tree_screen_fixture.h"

#include "masklib/screen/bindfield.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/loadxfer.h"
#include "outside/xferbank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace orv::footing {
namespace {

using namespace orv::mask;
using mask::testing::TreeScreen;
namespace fs = std::filesystem;
namespace xb = orv::xferbank;

constexpr const char* kForward = "key PgDn\n";

// Cells of mask 2: the load-case switch k and the eccentricity button e on row 23, the
// name and value fields of load case k.
std::string schalter(int k) { return "click " + std::to_string((k - 1) * 9 + 3) + " 23\n"; }
std::string ausmitte(int e) { return "click " + std::to_string(82 - 10 * (4 - e)) + " 23\n"; }
int zeile(int k) { return 3 * k + 5; }
std::string detailknopf(int k) { return "click 77 " + std::to_string(zeile(k) + 1) + "\n"; }

class Lasten : public TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        set_screen_element_hooks({draw_status_line, draw_clock});
        set_tree_folders();
        fundih() = FUNDIH{};
        fdmlst() = FDMLST{};
        grfgeo() = GRFGEO{};
        Fdmtini();
        Lwfree();
        Lwinit(0, 5, 11, 7);
        hooks_ = later_hooks();
        later_hooks().lmhelp = [this](int) { meldungen_.push_back(mpull_area().help[1]); };
    }
    void TearDown() override {
        later_hooks() = hooks_;
        Lwfree();
        TreeScreen::TearDown();
    }
    static Array1<std::int32_t, 100>& w() { return fundih().IFDM1; }
    static float& T(int j, int i, int k) { return fdmlst().tabelle(j)(i, k); }

    // Mask 2 under the script; the key code it left with (-1: it did not return).
    int maske2(const std::string& script) {
        int key = -1;
        meldungen_.clear();
        EXPECT_EQ(run_in_window("sokl1", "Fundament", script, [&] { Fdm_m2(key); }), 0);
        return key;
    }
    static std::string expected(const std::string& name) {
        return read(fs::path(ORV_SOURCE_DIR) / "tests/footing/input/data" / name);
    }

    std::vector<int> meldungen_;
    LaterHooks hooks_;
};

TEST_F(Lasten, Probe) {
    dump_screens();
    EXPECT_EQ(maske2("dump probe\ntype LF G\nkey Enter\ntype 850\nkey Enter\n" + std::string(kForward)), 1);
    std::printf("%s\n", dump("probe").c_str());
    EXPECT_EQ(T(1, 11, 1), 850.0f);
}

}  // namespace
}  // namespace orv::footing
