// Portml on arbitrary bytes as the frame input file: every input is read or refused
// with a message, never a crash or an out-of-range access.
#include "frame/calc/portm.h"
#include "fuzz/frame_calc/quiet_folder.h"
#include "platform/io/units.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quiet_folder("fuzz_portml");
    {
        std::ofstream out("FRAME", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    orv::frame::reset_portm();
    if (orv::io::open(7, "FRAME", {orv::io::Status::Old, orv::io::Form::Unformatted}).ok()) {
        orv::frame::Portml(7);
        orv::io::close(7);
    }
    return 0;
}
