// Big-endian integers read from a span of bytes, never past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace mpeg {

// The four bytes at `offset`, big-endian; nothing when they are not all within `bytes`.
inline std::optional<std::uint32_t> bigEndian32(std::span<const std::byte> bytes,
                                                std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | std::to_integer<std::uint32_t>(bytes[offset + i]);
    return value;
}

}  // namespace mpeg
