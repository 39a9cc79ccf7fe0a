// The CRC-32 (IEEE) that the stand-ins' own file layouts carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv::outside {

// Over all bytes, the four at skip_at (where the sum itself is stored) counted as zero.
inline std::uint32_t crc32(std::string_view bytes, std::size_t skip_at) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = (i >= skip_at && i < skip_at + 4) ? 0 : static_cast<unsigned char>(bytes[i]);
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace orv::outside
