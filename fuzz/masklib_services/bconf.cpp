// The configuration file BCONF in the program folder, as the main window's set-up
// (Inimsk), Lbconf and the metafile viewer read it.
#include "common/fuzz_screen.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/viewer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // 35 lines of 80 characters; more is never read.
    if (size > 16 * 1024) return -1;
    fuzz::Drive& d = fuzz::fresh_screen_drive();
    d.put("ORVALIS/M4K/BCONF", fuzz::bytes_of(data, size));
    fuzz::run_in_window([] {
        int istat = 0;
        mask::Lbconf(istat, 25);
        std::int32_t v = 0;
        for (int n = 1; n <= mask::kBconfValues; ++n) mask::Lbcget(n, v);
        mask::viewer::LoadViewConf();
    });
    return 0;
}
