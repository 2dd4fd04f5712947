// The two integer layouts of ID3v2: plain big-endian and syncsafe (7 bits a byte).
#pragma once

#include <cstdint>
#include <string_view>

namespace id3 {

// b0 * 2^21 + b1 * 2^14 + b2 * 2^7 + b3 of exactly four bytes. The top bits are not masked off:
// a writer that put a plain integer here gets the sum as it stands.
inline std::uint32_t _getSyncSafeInt(std::string_view bytes) {
    const auto b = [&](int i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    return (b(0) << 21) + (b(1) << 14) + (b(2) << 7) + b(3);
}

// Any number of bytes (at most eight) as an unsigned big-endian integer.
inline std::uint64_t _getInteger(std::string_view bytes) {
    std::uint64_t value = 0;
    for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

}  // namespace id3
