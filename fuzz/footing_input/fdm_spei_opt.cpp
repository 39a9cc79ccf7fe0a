// The options file FDM_SPEI.OPT as a new position reads it (Fdmtini), in a folder of its
// own as the current folder.
#include "footing/input/fundih.h"
#include "fuzz/common/quiet_folder.h"
#include "platform/win/filenames.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (orv::fuzz::quiet_folder("fuzz_fdm_spei_opt"))
        orv::win::set_drive('C', std::filesystem::current_path().string());
    orv::fuzz::input_file("FDM_SPEI.OPT", data, size);
    orv::footing::Fdmtini();
    return 0;
}
