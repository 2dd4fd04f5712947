#include "AudioLength.h"

#include <array>

namespace mpeg {
namespace {

// The fields of a 4-byte frame header that the length needs:
//   AAAAAAAA AAABBCCD EEEEFFGH IIJJKLMM
//   A sync, B version (0 2.5, 2 MPEG-2, 3 MPEG-1), C layer (1 III, 2 II, 3 I),
//   E bitrate index, F sample-rate index, I channel mode (3 mono).
struct FrameHeader {
    int version;  // 1, 2 or 25 (MPEG-2.5)
    int layer;    // 1, 2 or 3
    int kbps;
    int sampleRate;
    bool mono;
};

// kbit/s by bitrate index 1-14: MPEG-1 layers I, II, III, then MPEG-2/2.5 layer I and II/III.
constexpr std::array<std::array<int, 15>, 5> kBitrates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};

unsigned byteAt(std::span<const std::byte> bytes, std::size_t at) {
    return static_cast<unsigned>(bytes[at]);
}

std::uint32_t bigEndian32(std::span<const std::byte> bytes, std::size_t at) {
    return byteAt(bytes, at) << 24 | byteAt(bytes, at + 1) << 16 | byteAt(bytes, at + 2) << 8 |
           byteAt(bytes, at + 3);
}

std::optional<FrameHeader> frameHeaderAt(std::span<const std::byte> head, std::size_t at) {
    if (at + 4 > head.size()) return std::nullopt;
    const std::uint32_t h = bigEndian32(head, at);
    if ((h >> 21) != 0x7FF) return std::nullopt;
    const unsigned versionBits = (h >> 19) & 3, layerBits = (h >> 17) & 3;
    const unsigned bitrateIndex = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
        return std::nullopt;
    FrameHeader header{};
    header.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    header.layer = 4 - static_cast<int>(layerBits);
    const std::size_t table = header.version == 1 ? header.layer - 1 : header.layer == 1 ? 3 : 4;
    header.kbps = kBitrates[table][bitrateIndex];
    header.sampleRate = kMpeg1Rates[rateIndex] / (header.version == 1   ? 1
                                                  : header.version == 2 ? 2
                                                                        : 4);
    header.mono = ((h >> 6) & 3) == 3;
    return header;
}

int samplesPerFrame(const FrameHeader& header) {
    if (header.layer == 1) return 384;
    if (header.layer == 2 || header.version == 1) return 1152;
    return 576;
}

// A Xing or Info frame after the first frame's side information: "Xing"/"Info", 4 flag bytes,
// then, when flag 1 is set, the number of frames.
std::optional<std::uint32_t> xingFrames(std::span<const std::byte> head, std::size_t frame,
                                        const FrameHeader& header) {
    const std::size_t sideInfo =
        header.version == 1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17);
    const std::size_t at = frame + 4 + sideInfo;
    if (at + 12 > head.size()) return std::nullopt;
    const std::uint32_t tag = bigEndian32(head, at);
    if (tag != 0x58696E67 && tag != 0x496E666F) return std::nullopt;  // "Xing", "Info"
    if ((bigEndian32(head, at + 4) & 1) == 0) return std::nullopt;
    return bigEndian32(head, at + 8);
}

}  // namespace

std::optional<double> lengthSeconds(std::span<const std::byte> head, std::uint64_t audioBytes) {
    for (std::size_t at = 0; at + 4 <= head.size(); ++at) {
        const std::optional<FrameHeader> header = frameHeaderAt(head, at);
        if (!header) continue;
        if (const auto frames = xingFrames(head, at, *header); frames && *frames > 0)
            return static_cast<double>(*frames) * samplesPerFrame(*header) / header->sampleRate;
        if (audioBytes <= at) return std::nullopt;
        return static_cast<double>(audioBytes - at) * 8 / (header->kbps * 1000.0);
    }
    return std::nullopt;
}

}  // namespace mpeg
