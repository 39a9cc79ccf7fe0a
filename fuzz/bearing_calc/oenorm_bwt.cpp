// The coefficient table oenorm.bwt through the table method of Sb4100 at a few angles:
// a damaged table must stop the calculation, never overrun or divide silently.
#include "common/fuzz_program.h"
#include "common/fuzz_screen.h"

#include "bearing/calc/kernel.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/services/areas.h"
#include "platform/io/units.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // 140 rows of 36 bytes and the count.
    if (size > 16 * 1024) return -1;
    fuzz::Drive& d = fuzz::fresh_screen_drive();
    d.put("ORVALIS/M4K/oenorm.bwt", fuzz::bytes_of(data, size));
    fuzz::set_slot(4, "C:\\ORVALIS\\M4K\\");
    mask::reset_areas();
    fuzz::run_in_window([] {
        bearing::txtkorv_area() = bearing::txtkorv{};
        bearing::wincom_area() = bearing::wincom{};
        bearing::gracom_area() = bearing::gracom{};
        for (const float phi : {0.0f, 0.2f, 0.55f, 0.8f}) {
            bearing::bcapcm_area() = bearing::bcapcm{};
            bearing::bcapkr_area() = bearing::bcapkr{};
            bearing::bcapcm_area().switches[6] = 1;
            bearing::bcapcm_area().channels = {7, 8, 9, 4};
            bearing::bcapkr_area().phi = phi;
            bearing::bcapkr_area().delta = phi / 3;
            bearing::Sb4100();
        }
        io::close_all();
    });
    return 0;
}
