// The numbered-text files bcap.sqn and bcap.rnn, opened by Intxtn and read by Extkorv
// through its cache, with texts added behind it. The input is the count file, a line
// "--rnn--", then the text file.
#include "common/fuzz_program.h"

#include "bearing/oldlib/texts.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // 1300 texts of 80 bytes at most.
    if (size > 128 * 1024) return -1;
    std::string_view rest = fuzz::bytes_of(data, size);
    const std::string_view sqn = fuzz::split(rest, "\n--rnn--\n");
    fuzz::Drive& d = fuzz::Drive::get();
    d.fresh();
    d.put("ORVALIS/M4K/bcap.sqn", sqn);
    d.put("ORVALIS/M4K/bcap.rnn", rest);
    fuzz::run_as_program([] {
        bearing::txtkorv& t = bearing::txtkorv_area();
        t = bearing::txtkorv{};
        t.limit = 1300;
        t.capacity = 400;  // small, so that the cache empties now and then
        bearing::Intxtn();
        mask::Chars<80> text;
        int length = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (int n = -1; n <= std::min(t.count, 1300) + 2; ++n) {
                bearing::Extkorv(n, text, length);
                if (length < 0 || length > 80) std::abort();
            }
        std::vector<mask::Chars<80>> rows(4);
        for (int i = 1; i <= 3; ++i) {
            bearing::Extkorv(i, text, length);
            rows[static_cast<std::size_t>(i - 1)] = text;
        }
        int first = 0, last = 0;
        bearing::ADDTXT(rows, 1, 3, first, last);
        bearing::Extkorv(t.count + 2, text, length);
    });
    return 0;
}
