// The calculation on a fresh installed tree: texts open, the eight plot colours, plot
// records into a list file ARB2, the coefficient tables on the fourth channel.
#pragma once

#include "masklib/screen/tree_screen_fixture.h"
#include "bearing/oldlib/old_areas.h"

#include "bearing/calc/kernel.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orv::bearing::testing {

class CalcTree : public mask::testing::TreeScreen {
protected:
    static constexpr int kList = 8;
    static constexpr int kTables = 4;

    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        reset_old_library();
        set_tree_folders();
        bcapcm_area() = bcapcm{};
        bcapkr_area() = bcapkr{};
    }
    void TearDown() override {
        reset_old_library();
        bcapcm_area() = bcapcm{};
        bcapkr_area() = bcapkr{};
        TreeScreen::TearDown();
    }

    // body on the program thread; each box it shows takes one line of the script.
    void run(const std::function<void()>& body, const std::string& script = "") {
        const int code = run_in_window("bcap2", "bcap2", script, [&] {
            txtkorv& t = txtkorv_area();
            t.limit = 1300;
            Intxtn();
            gracom& g = gracom_area();
            g.colours = {15, 14, 10, 9, 15, 13, 14, 12};
            ASSERT_TRUE(io::open(kList, "ARB2", {io::Status::Replace, io::Form::Formatted}).ok());
            g.record_switch = kRecordMode;
            g.list_unit = kList;
            g.output_mode = 3;
            bcapcm_area().channels = {7, kList, 9, kTables};
            body();
            io::close(kList);
        });
        EXPECT_EQ(code, 0);
    }
    std::string list_file_text() const { return read(m4k() / "ARB2"); }

    // Level ground at 10 over one layer down to 0 (γ 19, γ' 11, c 0, φ 30); a strip
    // footing 2 wide with its base at 8 under a centric V = 1000; the DIN method, the
    // safety task.
    static void level_strip(bcapcm& b) {
        b.switches.fill(2);
        b.switches[4] = 1;
        b.switches[5] = 1;
        b.switches[6] = 2;
        b.layers = 1;
        b.points[0] = b.points[1] = 2;
        b.x[0][1] = b.x[1][1] = -20, b.x[0][2] = b.x[1][2] = 10;
        b.y[0][1] = b.y[0][2] = 10, b.y[1][1] = b.y[1][2] = 0;
        b.soil[1] = {19, 11, 0, 30};
        b.fu = {0, 8, 2, 8, 1, 0, 1000};
        b.pause = 2;
    }
};

}  // namespace orv::bearing::testing
