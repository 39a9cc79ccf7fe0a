// The work file ARB1 through Datinp: any count, switch or record length of the file; a
// damaged file must stop with its message, never overrun the data area.
#include "common/fuzz_program.h"

#include "bearing/input/record.h"
#include "bearing/oldlib/texts.h"
#include "platform/io/units.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // A full position is some 3 KiB.
    if (size > 64 * 1024) return -1;
    fuzz::Drive& d = fuzz::Drive::get();
    d.fresh();
    d.put("ORVALIS/M4K/ARB1", fuzz::bytes_of(data, size));
    fuzz::run_as_program([] {
        bearing::bcapcm_area() = bearing::bcapcm{};
        bearing::set_stop_routine([](std::string_view text) {
            if (text.find("ARB1") == std::string_view::npos) std::abort();
        });
        io::open(7, "ARB1", {io::Status::Old, io::Form::Unformatted, io::Access::Sequential, 0});
        int status = 0;
        bearing::Datinp(7, status);
        io::close_all();
        bearing::set_stop_routine({});
    });
    return 0;
}
