// The areas of the older library back to their state at program start.
#pragma once

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/services/metafile.h"

namespace orv::bearing::testing {

// Intxtn with the input program's limit, as bcap1 opens its texts at start.
inline void open_input_texts() {
    txtkorv& t = txtkorv_area();
    t.letters = "bcap";
    t.limit = 1400;
    Intxtn();
    gracom_area().clear_slot = 9;
}

inline void reset_old_library() {
    set_stop_routine({});
    txtkorv_area() = txtkorv{};
    wincom_area() = wincom{};
    gracom_area() = gracom{};
    mask::metcom_area() = mask::metcom{};
}

}  // namespace orv::bearing::testing
