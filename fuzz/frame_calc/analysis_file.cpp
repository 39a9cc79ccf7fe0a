// Nilthp on arbitrary bytes as the analysis file "ARB1": every input is analysed or
// stopped with a message, never a crash or an access outside the work areas.
#include "frame/calc/nilthp.h"
#include "frame/calc/stop.h"
#include "fuzz/common/quiet_folder.h"
#include "platform/io/units.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (orv::fuzz::quiet_folder("fuzz_analysis_file")) orv::frame::set_stop_hook([](std::string_view) {});
    orv::fuzz::input_file("ARB1", data, size);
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
