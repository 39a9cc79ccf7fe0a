// The run-parameter file arbi in the work folder (path slot 4), read by Pllir as the
// calculation and listing programs read it.
#include "common/fuzz_program.h"

#include "masklib/services/areas.h"
#include "masklib/services/handover.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // 20 lines of at most 80 characters; more is never read.
    if (size > 16 * 1024) return -1;
    fuzz::fresh_drive_with("ORVALIS/M4K/arbi", fuzz::bytes_of(data, size));
    fuzz::set_slot(4, "C:\\ORVALIS\\M4K\\");
    mask::reset_areas();
    fuzz::run_as_program([] {
        mask::Chars<16> name;
        std::int32_t number = 0, run_kind = 0, index = 0;
        mask::Chars<20> flags;
        Array1<std::int16_t, 15> header;
        Array1<float, 15> reals;
        mask::Chars<50> text1, text2, title;
        mask::Chars<34> text34;
        mask::Chars<14> datafile, name_code3, name_code2, base_name;
        mask::Chars<5> code, version;
        int len18 = 0, len19 = 0, len20 = 0;
        mask::Chars<80> text18, text19, text20;
        const int status = mask::Pllir(8, name, number, run_kind, flags, header, reals, text1, text2, text34, datafile, code, index,
                    version, title, name_code3, name_code2, base_name, len18, text18, len19, text19, len20, text20);
        if (status != 0 && status != mask::kPositionHeld) fuzz::require_message_naming("arbi");
    });
    return 0;
}
