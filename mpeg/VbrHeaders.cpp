/*
 * Looks into a Layer III frame for the frame count an encoder left there, trying Xing or Info
 * first and VBRI when that gives no count. Offsets count from the first byte of the frame's
 * header. Failed reads, missing magics and zero counts all travel as an empty optional, so each
 * step can hand its result straight to the next.
 */
#include "VbrHeaders.h"

#include "BigEndian.h"

namespace mpeg {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kCrcBytes = 2;

constexpr std::uint32_t kXingMagic = 0x58696E67;  // "Xing"
constexpr std::uint32_t kInfoMagic = 0x496E666F;  // "Info"
constexpr std::uint32_t kXingFramesFlag = 1;
constexpr std::size_t kXingFlagsOffset = 4;
constexpr std::size_t kXingFramesOffset = 8;

constexpr std::uint32_t kVbriMagic = 0x56425249;  // "VBRI"
// 4 + 32 = 36, so the count is read at 36 + 14 = 50, whatever the side information's length.
constexpr std::size_t kVbriPosition = kHeaderBytes + 32;
constexpr std::size_t kVbriFramesOffset = 14;

std::optional<std::uint32_t> nonZero(std::optional<std::uint32_t> count) {
    return count && *count != 0 ? count : std::nullopt;
}

std::optional<std::uint32_t> xingFrameCountAt(std::span<const std::byte> frame,
                                              std::size_t position) {
    const auto magic = bigEndian32(frame, position);
    // An empty `magic` differs from both constants, so a failed read ends here too.
    if (magic != kXingMagic && magic != kInfoMagic) return std::nullopt;
    const auto flags = bigEndian32(frame, position + kXingFlagsOffset);
    if (!flags || (*flags & kXingFramesFlag) == 0) return std::nullopt;
    return nonZero(bigEndian32(frame, position + kXingFramesOffset));
}

// LAME writes the header right after the side information even when a CRC follows the frame
// header; where the CRC is counted in, it is two bytes further on.
std::optional<std::uint32_t> xingFrameCount(std::span<const std::byte> frame,
                                            const FrameHeader& header) {
    // With 32 bytes of side information this is 36, and the second try below looks at 38.
    const std::size_t position = kHeaderBytes + sideInfoBytes(header);
    if (const auto count = xingFrameCountAt(frame, position)) return count;
    if (!header.crcFollows) return std::nullopt;
    return xingFrameCountAt(frame, position + kCrcBytes);
}

std::optional<std::uint32_t> vbriFrameCount(std::span<const std::byte> frame) {
    if (bigEndian32(frame, kVbriPosition) != kVbriMagic) return std::nullopt;
    return nonZero(bigEndian32(frame, kVbriPosition + kVbriFramesOffset));
}

}  // namespace

std::optional<std::uint32_t> vbrFrameCount(std::span<const std::byte> frame,
                                           const FrameHeader& header) {
    if (header.layer != Layer::III) return std::nullopt;
    if (const auto count = xingFrameCount(frame, header)) return count;
    return vbriFrameCount(frame);
}

}  // namespace mpeg
