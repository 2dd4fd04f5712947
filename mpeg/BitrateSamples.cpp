#include "BitrateSamples.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "BigEndian.h"

namespace mpeg {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::byte kSyncByte{0xFF};

std::optional<FrameHeader> headerAt(std::span<const std::byte> bytes, std::size_t offset) {
    const auto bits = bigEndian32(bytes, offset);
    return bits ? parseFrameHeader(*bits) : std::nullopt;
}

// The bytes of a stretch that are counted: those where a header can begin and be whole.
std::size_t countedBytes(std::span<const std::byte> stretch) {
    return stretch.size() < kHeaderBytes ? 0 : stretch.size() - kHeaderBytes + 1;
}

struct Chain {
    std::uint64_t frameStarts = 0;
    bool bitrateVaries = false;
};

// The frames from `start`, each where the one before ends, to the counted bytes' end; nothing
// when a header on the way is not one of the stream, or the chain holds a single frame.
std::optional<Chain> chainFrom(std::span<const std::byte> stretch, std::size_t start,
                               const FrameHeader& first) {
    Chain chain;
    for (std::size_t at = start; at < countedBytes(stretch);) {
        const auto header = headerAt(stretch, at);
        if (!header || !sameStream(*header, first)) return std::nullopt;
        ++chain.frameStarts;
        chain.bitrateVaries = chain.bitrateVaries || header->bitrate != first.bitrate;
        at += frameBytes(*header);
    }
    if (chain.frameStarts < 2) return std::nullopt;
    return chain;
}

// The chain from the first header of the stretch that starts one.
// The sync bytes are looked for with memchr: a stretch of silence or of a file's hole holds none,
// and a byte at a time through every stretch costs more than the reads.
std::optional<Chain> firstChain(std::span<const std::byte> stretch, const FrameHeader& first) {
    const std::size_t counted = countedBytes(stretch);
    for (std::size_t at = 0; at < counted; ++at) {
        const void* sync =
            std::memchr(stretch.data() + at, static_cast<int>(kSyncByte), counted - at);
        if (!sync) break;
        at = static_cast<std::size_t>(static_cast<const std::byte*>(sync) - stretch.data());
        if (const auto chain = chainFrom(stretch, at, first)) return chain;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::uint64_t> spreadOffsets(std::uint64_t audioBytes, std::size_t count,
                                         std::size_t stretchBytes) {
    std::vector<std::uint64_t> offsets;
    if (count == 0 || stretchBytes == 0) return offsets;
    const std::uint64_t spans = std::min<std::uint64_t>(count, audioBytes / stretchBytes);
    if (spans == 0) return offsets;
    const std::uint64_t spanBytes = audioBytes / spans;
    offsets.reserve(spans);
    for (std::uint64_t i = 0; i < spans; ++i)
        offsets.push_back(i * spanBytes + (spanBytes - stretchBytes) / 2);
    return offsets;
}

SampledFrames sampleFrames(std::span<const std::span<const std::byte>> stretches,
                           const FrameHeader& first) {
    SampledFrames sampled;
    sampled.stretches = stretches.size();
    for (const std::span<const std::byte> stretch : stretches) {
        const auto chain = firstChain(stretch, first);
        if (!chain) continue;
        ++sampled.synchronised;
        sampled.frameStarts += chain->frameStarts;
        sampled.countedBytes += countedBytes(stretch);
        sampled.bitrateVaries = sampled.bitrateVaries || chain->bitrateVaries;
    }
    return sampled;
}

std::optional<double> variableBitrateSeconds(const SampledFrames& sampled, const FrameHeader& first,
                                             std::uint64_t audioBytes) {
    if (!sampled.bitrateVaries || sampled.frameStarts == 0 ||
        2 * sampled.synchronised < sampled.stretches)
        return std::nullopt;
    const double bytesPerFrame =
        static_cast<double>(sampled.countedBytes) / static_cast<double>(sampled.frameStarts);
    const double frames = static_cast<double>(audioBytes) / bytesPerFrame;
    return frames * samplesPerFrame(first) / first.sampleRate;
}

std::optional<SampledFrames> sampleVaryingBitrate(std::span<const std::byte> head,
                                                  const FoundFrame& first, std::uint64_t audioBytes,
                                                  StretchSource& stretches) {
    if (first.offset > head.size()) return std::nullopt;
    const std::array<std::span<const std::byte>, 1> fromFirst{head.subspan(first.offset)};
    const auto readSpread = [&](std::size_t count, std::size_t bytes) {
        const std::vector<std::uint64_t> offsets = spreadOffsets(audioBytes, count, bytes);
        return sampleFrames(stretches.read(offsets, bytes), first.header);
    };
    if (!sampleFrames(fromFirst, first.header).bitrateVaries &&
        !readSpread(kProbeCount, kProbeBytes).bitrateVaries)
        return std::nullopt;
    return readSpread(kSampleCount, kSampleBytes);
}

}  // namespace mpeg
