// The coefficient tables trbwt.seq (block starts) and trbwt.rnd (factors) through the
// coefficient-table method of Sb4100. The input is trbwt.seq, a line "--rnd--", then
// trbwt.rnd.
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
    // The installed factors are some 55 KiB.
    if (size > 128 * 1024) return -1;
    std::string_view rest = fuzz::bytes_of(data, size);
    const std::string_view seq = fuzz::split(rest, "\n--rnd--\n");
    fuzz::Drive& d = fuzz::fresh_screen_drive();
    d.put("ORVALIS/M4K/trbwt.seq", seq);
    d.put("ORVALIS/M4K/trbwt.rnd", rest);
    fuzz::set_slot(4, "C:\\ORVALIS\\M4K\\");
    mask::reset_areas();
    fuzz::run_in_window([] {
        bearing::txtkorv_area() = bearing::txtkorv{};
        bearing::wincom_area() = bearing::wincom{};
        bearing::gracom_area() = bearing::gracom{};
        bearing::bcapkr_area() = bearing::bcapkr{};
        // Angles (radians) in several blocks and rows; the brackets carry over.
        const float cases[][4] = {{0, 0, 0, 0.5f}, {0.05f, 0.1f, 0.15f, 0.6f}, {0.3f, 0.55f, 0.6f, 0.68f}};
        for (const auto& c : cases) {
            bearing::bcapcm_area() = bearing::bcapcm{};
            bearing::bcapcm_area().switches[6] = 3;
            bearing::bcapcm_area().channels = {7, 8, 9, 4};
            bearing::bcapkr& k = bearing::bcapkr_area();
            k.alpha = c[0], k.beta = c[1], k.delta = c[2], k.phi = c[3];
            bearing::Sb4100();
        }
        io::close_all();
    });
    return 0;
}
