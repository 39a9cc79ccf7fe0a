// The footing input masks run in a main window on a fresh installed tree: the footing
// areas set up as for a new position, the load-transfer table released around each test.
#pragma once

#include "footing/input/fundih.h"

#include "masklib/screen/tree_screen_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/services/loadxfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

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

}  // namespace orv::footing::testing
