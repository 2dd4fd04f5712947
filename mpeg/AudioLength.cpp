#include "AudioLength.h"

#include <algorithm>
#include <cmath>

#include "FrameSearch.h"
#include "VbrHeaders.h"

namespace mpeg {
namespace {

constexpr double kBitsPerByte = 8;
// Lengths from 2^53 seconds on (285 million years) are nonsense; below, every whole second is
// exact in a double and far within std::int64_t.
constexpr double kLongestWholeSeconds = 9007199254740992.0;

double framesSeconds(std::uint32_t frames, const FrameHeader& header) {
    return static_cast<double>(frames) * samplesPerFrame(header) / header.sampleRate;
}

// The first frame and the rest of the audio from there at its bitrate: constant bitrate.
std::optional<double> constantBitrateSeconds(std::uint64_t audioBytes, const FoundFrame& first) {
    if (audioBytes <= first.offset) return std::nullopt;
    return static_cast<double>(audioBytes - first.offset) * kBitsPerByte / first.header.bitrate;
}

// The first frame's bytes within the head.
std::span<const std::byte> frameIn(std::span<const std::byte> head, const FoundFrame& found) {
    const std::span<const std::byte> rest = head.subspan(found.offset);
    return rest.first(std::min<std::size_t>(rest.size(), frameBytes(found.header)));
}

}  // namespace

std::optional<double> lengthSeconds(std::span<const std::byte> head, std::uint64_t audioBytes) {
    const auto first = findFirstFrame(head);
    if (!first) return std::nullopt;
    if (const auto frames = vbrFrameCount(frameIn(head, *first), first->header))
        return framesSeconds(*frames, first->header);
    return constantBitrateSeconds(audioBytes, *first);
}

std::optional<FoundFrame> frameWithoutCount(std::span<const std::byte> head) {
    const auto first = findFirstFrame(head);
    if (!first || vbrFrameCount(frameIn(head, *first), first->header)) return std::nullopt;
    return first;
}

std::uint64_t audioByteCount(std::uint64_t fileBytes, std::uint64_t leadingTagBytes,
                             std::uint64_t trailingTagBytes) {
    if (leadingTagBytes > fileBytes) return 0;
    const std::uint64_t afterTag = fileBytes - leadingTagBytes;
    return trailingTagBytes > afterTag ? 0 : afterTag - trailingTagBytes;
}

std::int64_t wholeSeconds(std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds >= kLongestWholeSeconds)
        return -1;
    return static_cast<std::int64_t>(std::llround(*seconds));
}

}  // namespace mpeg
