// The run-time format interpreter and list-directed input: the first line of the input
// is the format, the rest the records of a formatted file, read through a unit with the
// format, then again list-directed, and the first record also as an internal file.
#include "common/fuzz_folder.h"

#include "platform/io/format.h"
#include "platform/io/units.h"

#include <array>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // Formats are short texts of the programs; records are lines of at most a few
    // hundred characters.
    if (size > 8192) return -1;
    std::string_view rest = fuzz::bytes_of(data, size);
    const std::string fmt(fuzz::split(rest, "\n"));
    if (fmt.size() > 256) return -1;
    fuzz::fresh_drive_with("ORVALIS/M4K/FUZZ.TXT", rest);

    std::int16_t h[2] = {};
    std::int32_t i[3] = {};
    float f[3] = {};
    double e[2] = {};
    std::array<char, 12> t{};
    std::string s;
    const std::initializer_list<io::InItem> items = {
        std::span<std::int16_t>(h), std::span<std::int32_t>(i), std::span<float>(f),
        std::span<double>(e), io::text(t.data(), t.size()), s};

    constexpr int unit = 10;
    if (!io::open(unit, "FUZZ.TXT", {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0}).ok()) std::abort();
    for (int k = 0; k < 32 && io::read(unit, fmt, items).ok(); ++k) {}
    io::rewind(unit);
    for (int k = 0; k < 32 && io::read_list(unit, items).ok(); ++k) {}
    io::close(unit);

    const std::string_view first = rest.substr(0, rest.find('\n'));
    io::read_internal(first, fmt, items);
    io::read_internal_list(first, items);
    return 0;
}
