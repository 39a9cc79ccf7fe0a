// Nilthp on arbitrary bytes as the analysis file "ARB1": every input is analysed or
// stopped with a message, never a crash or an access outside the work areas.
#include "frame/calc/nilthp.h"
#include "fuzz/frame_calc/quiet_folder.h"
#include "platform/io/units.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quiet_folder("fuzz_analysis_file");
    {
        std::ofstream out("ARB1", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!orv::io::open(55, "ARB8", {orv::io::Status::Replace, orv::io::Form::Unformatted, orv::io::Access::Direct, 80})
             .ok())
        return 0;
    orv::frame::arb_ne() = orv::frame::ArbNe{};
    orv::frame::arb_ne().arb8.satz = 4;
    orv::frame::arb_ne().kombinationen = 1;
    double mw = -1.0e10;
    int mk = 0, ms = 0, mn = 0;
    orv::frame::Nilthp(1, mw, mk, ms, mn);
    orv::io::close_all();
    return 0;
}
