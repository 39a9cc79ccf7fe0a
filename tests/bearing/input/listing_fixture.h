// A listing step on a fresh installed tree: the older library at its start, the list
// file's state cleared, position 3 in the listing state.
#pragma once

#include "masklib/screen/tree_screen_fixture.h"
#include "bearing/oldlib/old_areas.h"

#include "bearing/input/listfile.h"
#include "masklib/services/areas.h"

namespace orv::bearing::testing {

class ListingTree : public mask::testing::TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        reset_old_library();
        list_file() = ListFile{};
        set_tree_folders();
        mask::compos().number = 3;
        mask::commal().run_state = 3;
    }
    void TearDown() override {
        reset_old_library();
        TreeScreen::TearDown();
    }
};

}  // namespace orv::bearing::testing
