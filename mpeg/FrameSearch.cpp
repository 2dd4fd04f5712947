/*
 * Finds the first frame by trying each 0xFF byte as the start of a header and checking it against
 * the header expected where that frame ends.
 */
#include "FrameSearch.h"

#include "BigEndian.h"

namespace mpeg {
namespace {

std::optional<FrameHeader> headerAt(std::span<const std::byte> bytes, std::size_t offset) {
    const auto bits = bigEndian32(bytes, offset);
    return bits ? parseFrameHeader(*bits) : std::nullopt;
}

// Whether the header after this frame's end, when it is within `bytes`, continues the stream.
bool followedConsistently(std::span<const std::byte> bytes, std::size_t offset,
                          const FrameHeader& header) {
    const std::size_t next = offset + frameBytes(header);
    // Without four bytes there to check, the frame is accepted on its own header, so a lone or
    // cut-off frame is still found.
    if (!bigEndian32(bytes, next)) return true;
    const auto following = headerAt(bytes, next);
    return following && sameStream(header, *following);
}

}  // namespace

std::optional<FoundFrame> findFirstFrame(std::span<const std::byte> bytes) {
    constexpr std::byte kSyncByte{0xFF};
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        if (bytes[offset] != kSyncByte) continue;
        const auto header = headerAt(bytes, offset);
        // A rejected candidate moves the search on by one byte, not by its claimed length, which
        // could skip the real frame.
        if (header && followedConsistently(bytes, offset, *header))
            return FoundFrame{offset, *header};
    }
    return std::nullopt;
}

}  // namespace mpeg
