// The result scratch file bcap.tmp through its reader, for both tasks (the first byte
// picks the task, the rest is the file): a damaged file must be refused with its
// message, never overrun the data areas or pass for whole.
#include "common/fuzz_program.h"

#include "bearing/calc/kernel.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // A group is some 600 bytes.
    if (size < 1 || size > 16 * 1024) return -1;
    fuzz::Drive& d = fuzz::Drive::get();
    d.fresh();
    d.put("ORVALIS/M4K/bcap.tmp", fuzz::bytes_of(data + 1, size - 1));
    const bool design = data[0] % 2 == 1;
    fuzz::run_as_program([design] {
        bearing::bcapcm_area() = bearing::bcapcm{};
        bearing::bcapkr_area() = bearing::bcapkr{};
        bearing::ground_area() = bearing::ground_state{};
        bearing::bcapcm_area().switches[5] = design ? 2 : 1;
        bearing::bcapcm_area().channels = {7, 8, 9, 4};
        int shown = 0;
        kernutil::set_message_sink([&](kernutil::MessageKind, kernutil::WindowHandle, const std::string& text) {
            if (text.find("bcap.tmp") == std::string::npos) std::abort();
            ++shown;
            return 1;
        });
        io::open(9, "bcap.tmp", {io::Status::Old, io::Form::Unformatted, io::Access::Sequential, 0});
        const bool whole = bearing::read_scratch();
        // A refusal is always shown, once.
        if (whole ? shown != 0 : shown != 1) std::abort();
        io::close_all();
        kernutil::set_message_sink({});
    });
    return 0;
}
