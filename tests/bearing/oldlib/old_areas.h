// The areas of the older library back to their state at program start.
#pragma once

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/services/metafile.h"

namespace orv::bearing::testing {

inline void reset_old_library() {
    set_stop_routine({});
    txtkorv_area() = txtkorv{};
    wincom_area() = wincom{};
    gracom_area() = gracom{};
    mask::metcom_area() = mask::metcom{};
}

}  // namespace orv::bearing::testing
