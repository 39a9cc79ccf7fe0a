// The reinforcement interface file as another program reads it.
#include "outside/rnfxchg.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<orv::rnfxchg::Record> records;
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A refused input is a normal outcome. Records are checked only after kRnfOk, and one longer
    // than kMaxRecordBytes, at four bytes a word, traps so that the fuzzer reports the input.
    if (orv::rnfxchg::parse_interface_file("arb19", bytes, records, error) == orv::rnfxchg::kRnfOk) {
        for (const orv::rnfxchg::Record& r : records)
            if (r.words.size() * 4 > static_cast<std::size_t>(orv::rnfxchg::kMaxRecordBytes)) __builtin_trap();
    }
    return 0;
}
