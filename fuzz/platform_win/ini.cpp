// Private-profile files: the input is orvalis.ini in the Windows folder, read for the
// keys the programs ask for and then changed by one key, as the set-up does.
#include "common/fuzz_folder.h"

#include "platform/win/ini.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    if (size > 64 * 1024) return -1;
    fuzz::fresh_drive_with("WINDOWS/orvalis.ini", fuzz::bytes_of(data, size));
    const std::string ini = "orvalis.ini";
    win::profile_int("Graphic", "Res", 0, ini);
    win::profile_int("Graphic", "xpixels", 640, ini);
    win::profile_string("VGAFont", "Font_32", "Courier New", ini, 20);
    win::profile_string("pfade", "helpRoot", "", ini);
    win::profile_string("pfade", "helpViewer", "", ini, 256);
    // A key the file has just been given must read back.
    if (win::write_profile_string("Graphic", "Res", "3", ini) == 0 && win::profile_int("Graphic", "Res", 0, ini) != 3)
        std::abort();
    return 0;
}
