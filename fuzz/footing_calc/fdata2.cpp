// The DIN 1054 table file FDATA2 as the allowable soil pressure reads it (fun272 for a
// cohesive code, which reads all three blocks), from path slot 3 on a folder of its own.
#include "footing/calc/blocks.h"
#include "fuzz/common/quiet_folder.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (orv::fuzz::quiet_folder("fuzz_fdata2")) {
        orv::win::set_drive('C', std::filesystem::current_path().string());
        orv::io::Setpfd(3, 3, "C:\\");
        orv::footing::set_stop_hook([](std::string_view) {});
    }
    orv::fuzz::input_file("FDATA2", data, size);
    for (const float code : {1.2f, 5.2f}) {
        orv::footing::Rechenwerte BV;
        BV[10] = 1000;
        BV[110] = code;
        BV[111] = BV[112] = 1;
        BV[114] = 1.0f;
        BV[116] = 100;
        int status = 0;
        orv::footing::fun272(2, 2, 3, 3, 1, 1, BV, 0, status);
    }
    orv::io::close_all();
    return 0;
}
