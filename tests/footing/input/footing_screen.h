// The footing input masks run in a main window on a fresh installed tree: the footing
// areas set up as for a new position, the load-transfer table released around each test.
#pragma once

#include "footing/input/fundih.h"

#include "masklib/screen/tree_screen_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/later.h"
#include "masklib/services/loadxfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orv::footing::testing {

// The areas as for a new position, no load-transfer table.
inline void new_position_areas() {
    fundih() = FUNDIH{};
    fdmlst() = FDMLST{};
    grfgeo() = GRFGEO{};
    Fdmtini();
    mask::Lwfree();
}

class FootingScreen : public mask::testing::TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        mask::set_screen_element_hooks({mask::draw_status_line, mask::draw_clock});
        set_tree_folders();
        new_position_areas();
    }
    void TearDown() override {
        mask::Lwfree();
        TreeScreen::TearDown();
    }
    static Array1<std::int32_t, 100>& w() { return fundih().IFDM1; }
    // A reference file of tests/footing/input/data.
    static std::string expected(const std::string& name) {
        return read(std::filesystem::path(ORV_SOURCE_DIR) / "tests/footing/input/data" / name);
    }
    // The first screen of a mask that `run` starts under the script it is given,
    // against the reference NAME.txt; dump_screens() must be on.
    void expect_first_screen(const std::string& name, const std::function<void(const std::string&)>& run) {
        SCOPED_TRACE(name);
        run("dump " + name + "\nkey Esc\n");
        EXPECT_EQ(dump(name), expected(name + ".txt"));
    }
};

// One input mask run in a main window under a script, with the help messages it shows
// (the message numbers) recorded.
class FootingMaskScreen : public FootingScreen {
protected:
    void SetUp() override {
        FootingScreen::SetUp();
        if (HasFatalFailure()) return;
        hooks_ = mask::later_hooks();
        mask::later_hooks().lmhelp = [this](int) { meldungen_.push_back(mask::mpull_area().help[1]); };
    }
    void TearDown() override {
        mask::later_hooks() = hooks_;
        FootingScreen::TearDown();
    }
    // The key code the mask left with (-1: it did not return).
    int run_mask(const std::string& script, const std::function<void(int&)>& mask) {
        int key = -1;
        meldungen_.clear();
        EXPECT_EQ(run_in_window("sokl1", "Fundament", script, [&] { mask(key); }), 0);
        return key;
    }
    std::vector<int> meldungen_;
    mask::LaterHooks hooks_;
};

}  // namespace orv::footing::testing
