// The hand-over record stapcom in the program folder (path slot 1), read by Lstapcom
// from the unit the start-up opens it on.
#include "common/fuzz_program.h"

#include "masklib/services/handover.h"

#include <array>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // 43 lines of at most 80 characters; more is never read.
    if (size > 16 * 1024) return -1;
    fuzz::fresh_drive_with("ORVALIS/M4K/stapcom", fuzz::bytes_of(data, size));
    fuzz::set_slot(1, "C:\\ORVALIS\\M4K\\");
    fuzz::run_as_program([] {
        constexpr int unit = 9;
        int istat = 0;
        mask::Openan(unit, istat, 7, "stapcom", mask::kOld, mask::kFormatted, mask::kSequential, 0, 1);
        std::int32_t first = 0, run_state = 0, a = 0, b = 0, number = 0, first_listing = 0, g = 0, h = 0, i = 0,
                     digit = 0;
        std::array<std::int32_t, 20> words{};
        std::array<std::int32_t, 4> s3_s6{};
        mask::Chars<16> name;
        mask::Chars<50> text_37, text_36;
        mask::Chars<14> datafile;
        mask::Chars<12> writer;
        mask::Chars<80> text_38, text_39;
        float real_31 = 0, real_32 = 0, real_33 = 0;
        const int status = mask::Lstapcom(first, words, run_state, a, b, number, first_listing, g, h, i, name, text_37, text_36,
                       datafile, writer, real_31, real_32, real_33, s3_s6, text_38, text_39, digit, unit);
        if (status != 0) fuzz::require_message_naming("stapcom");
    });
    return 0;
}
