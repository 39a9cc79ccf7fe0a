// The design-value file FDATA3 as the two-axis footing reads it (every concrete class
// and steel code), from path slot 3 on a folder of its own.
#include "footing/calc/blocks.h"
#include "footing/calc/sokl27.h"
#include "fuzz/common/quiet_folder.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (orv::fuzz::quiet_folder("fuzz_fdata3")) {
        orv::win::set_drive('C', std::filesystem::current_path().string());
        orv::io::Setpfd(3, 3, "C:\\");
        orv::footing::set_stop_hook([](std::string_view) {});
    }
    orv::fuzz::input_file("FDATA3", data, size);
    for (const float concrete : {15.0f, 55.0f})
        for (const float steel : {1.0f, 4.0f}) {
            orv::footing::Rechenwerte BV;
            BV[1] = concrete;
            BV[2] = steel;
            orv::footing::Fdata3 f;
            orv::footing::read_fdata3(BV, f);
        }
    orv::io::close_all();
    return 0;
}
