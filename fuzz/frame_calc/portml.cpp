// Portml on arbitrary bytes as the frame input file: every input is read or refused
// with a message, never a crash or an out-of-range access.
#include "frame/calc/portm.h"
#include "frame/calc/stop.h"
#include "fuzz/common/quiet_folder.h"
#include "platform/io/units.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (orv::fuzz::quiet_folder("fuzz_portml")) orv::frame::set_stop_hook([](std::string_view) {});
    orv::fuzz::input_file("FRAME", data, size);
    orv::frame::reset_portm();
    if (orv::io::open(7, "FRAME", {orv::io::Status::Old, orv::io::Form::Unformatted}).ok()) {
        orv::frame::Portml(7);
        orv::io::close(7);
    }
    return 0;
}
