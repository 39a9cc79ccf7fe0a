// Mask files: rdmsk with every block kind (texts, boxes, pictures, frame lines,
// pull-down lists, table frames) on the offscreen text screen. The input is the mask
// file; the masks it names (its first few headers) are read, the first also with its
// negative number, which shows coloured boxes as message boxes.
#include "common/fuzz_screen.h"

#include "masklib/screen/masks.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The numbers in the lines after the first few "#" lines: what a program would ask for.
std::vector<int> mask_numbers(std::string_view file) {
    std::vector<int> out;
    std::size_t at = 0;
    while (out.size() < 4 && at < file.size()) {
        const std::size_t end = file.find('\n', at);
        const std::string_view line = file.substr(at, end == std::string_view::npos ? end : end - at);
        at = end == std::string_view::npos ? file.size() : end + 1;
        if (line.empty() || line[0] != '#' || at >= file.size()) continue;
        const int n = std::atoi(std::string(file.substr(at, 5)).c_str());
        if (n != 0) out.push_back(n);
    }
    if (out.empty()) out.push_back(1);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // The largest installed mask file is some 60 KiB.
    if (size > 128 * 1024) return -1;
    const std::string_view file = fuzz::bytes_of(data, size);
    fuzz::Drive& d = fuzz::fresh_screen_drive();
    d.put("ORVALIS/M4K/FUZZ.MSK", file);
    const std::vector<int> numbers = mask_numbers(file);
    fuzz::run_in_window([&] {
        mask::rdmsk_area() = mask::RDMSK{};
        mask::rdpull_area() = mask::RDPULL{};
        mask::rdmsk("fuzz.msk    ", -numbers.front());
        for (int n : numbers) mask::rdmsk("fuzz.msk    ", n);
    });
    return 0;
}
