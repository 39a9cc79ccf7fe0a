// The footing position record: the input is ARB1 of the work folder, read with Fund_l
// from the unit the footing programs open it on.
#include "common/fuzz_program.h"

#include "footing/input/fundih.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // A work file of one record; a few records more are as good as many.
    if (size > 32 * 1024) return -1;
    fuzz::fresh_drive_with("ORVALIS/W1/ARB1", fuzz::bytes_of(data, size));
    fuzz::set_slot(4, "C:\\ORVALIS\\W1\\");
    footing::fundih() = footing::FUNDIH{};
    footing::fdmlst() = footing::FDMLST{};
    footing::grfgeo() = footing::GRFGEO{};
    fuzz::run_as_program([] {
        constexpr int unit = 10;
        int istat = 0;
        mask::Openan(unit, istat, 4, "ARB1", mask::kOld, mask::kUnformatted, mask::kSequential, 0, 4);
        if (footing::Fund_l(unit) != footing::kFundGelesen) fuzz::require_message_naming("ARB1");
        mask::Closan(unit, istat);
    });
    return 0;
}
