// Finding the first MPEG audio frame in the bytes that follow a file's tag.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "FrameHeader.h"

namespace mpeg {

struct FoundFrame {
    std::size_t offset = 0;  // where the frame's header begins
    FrameHeader header;
};

// The first usable frame header in `bytes` (padding or other bytes before it are passed over).
// Eleven set bits turn up by chance in any data, so a header is taken only when the header that
// follows its frame, if `bytes` holds it whole, is one of the same stream too.
std::optional<FoundFrame> findFirstFrame(std::span<const std::byte> bytes);

}  // namespace mpeg
