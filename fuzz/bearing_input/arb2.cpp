// The list file ARB2 through its driver Ausdru, with its pictures replayed into
// listing files of the position; a read failure must be told naming ARB2.
#include "common/fuzz_program.h"
#include "common/fuzz_screen.h"

#include "bearing/input/listfile.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/services/areas.h"
#include "masklib/services/metafile.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // The listings of the programs stay below some hundred KiB.
    if (size > 256 * 1024) return -1;
    fuzz::Drive& d = fuzz::fresh_screen_drive();
    d.put("ORVALIS/M4K/ARB2", fuzz::bytes_of(data, size));
    fuzz::plan_folder(d);
    fuzz::set_slot(4, "C:\\ORVALIS\\M4K\\");
    mask::reset_areas();
    mask::compos().number = 1;
    mask::commal().run_state = 3;
    fuzz::run_in_window([] {
        bearing::txtkorv_area() = bearing::txtkorv{};
        bearing::wincom_area() = bearing::wincom{};
        bearing::gracom& g = bearing::gracom_area();
        g = bearing::gracom{};
        mask::metcom_area() = mask::metcom{};
        g.screen_width = 800;
        g.screen_height = 600;
        g.output_mode = 3;
        bearing::keep_work_units();
        const int unit = bearing::list_unit();
        g.list_unit = unit;
        int istat = 0;
        mask::Openan(unit, istat, 4, "ARB2", mask::kOld, mask::kFormatted, mask::kSequential, 0, 4);
        io::open(12, "LISTE", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0});
        mask::set_current_listing_unit(12);
        bearing::Ausdru(2);
        io::close_all();
    });
    return 0;
}
