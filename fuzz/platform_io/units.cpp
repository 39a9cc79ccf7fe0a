// Unformatted files through io::open and the reads: segmented sequential records and
// direct records. The first byte of the input picks a record length the programs use;
// the rest is the file.
#include "common/fuzz_folder.h"

#include "platform/io/units.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    if (size < 1 || size > 64 * 1024) return -1;
    static constexpr int kLengths[8] = {1, 28, 36, 52, 78, 80, 400, 4459};
    const int recl = kLengths[data[0] & 7];
    fuzz::fresh_drive_with("ORVALIS/M4K/FUZZ.DAT", fuzz::bytes_of(data + 1, size - 1));

    constexpr int unit = 11;
    std::string bytes;
    std::int32_t n = 0;
    float x = 0;
    double y = 0;
    std::string text(10, ' ');
    if (!io::open(unit, "FUZZ.DAT", {io::Status::Old, io::Form::Unformatted, io::Access::Sequential, 0}).ok()) std::abort();
    for (int k = 0; k < 64 && io::read_record(unit, bytes).ok(); ++k) {}
    io::rewind(unit);
    for (int k = 0; k < 64 && io::read_unf(unit, {n, x, text, y}).ok(); ++k) {}
    io::close(unit);

    if (!io::open(unit, "FUZZ.DAT", {io::Status::Old, io::Form::Unformatted, io::Access::Direct, recl}).ok()) std::abort();
    for (int rec = 1; rec <= 64 && io::read_record(unit, rec, bytes).ok(); ++rec) {}
    for (int rec = 1; rec <= 64 && io::read_unf(unit, rec, {n, x, y}).ok(); ++rec) {}
    io::close(unit);

    if (!io::open(unit, "FUZZ.DAT", {io::Status::Old, io::Form::Formatted, io::Access::Direct, recl}).ok()) std::abort();
    for (int rec = 1; rec <= 64 && io::read(unit, rec, "(I5,F10.3,A10)", {n, x, text}).ok(); ++rec) {}
    io::close(unit);
    return 0;
}
