// The length of MPEG audio (layers I to III) from its first bytes and its size, without reading
// the rest of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace mpeg {

inline constexpr std::size_t kHeadBytes = 4096;  // bytes after the ID3v2 tag to read

// head: the first bytes of the audio (up to kHeadBytes); audioBytes: file size less the
// ID3v2 tag and a trailing ID3v1 tag. nullopt when the length cannot be told.
std::optional<double> lengthSeconds(std::span<const std::byte> head, std::uint64_t audioBytes);

}  // namespace mpeg
