#include "AudioLengthCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "AudioLength.h"
#include "BitrateSamples.h"

namespace tunewright::test {
namespace {

constexpr std::size_t kSizeBytes = 8;
// The longest lengths there are: every byte at the lowest bitrate, 8 kbit/s (1000 bytes a
// second), or the largest frame count of the longest frames (1152 samples) at the lowest
// sample rate, 8000 Hz.
constexpr double kLowestBytesPerSecond = 1000;
constexpr double kLongestFrameCountSeconds = 4294967295.0 * 1152 / 8000;
// A sampled length is at most one frame of 1152 samples at 8000 Hz (longer than any stream's)
// for every 12 bytes: no frame is shorter than 24 bytes, and each stretch taken holds at least
// two frames' starts, all but one of them a whole frame apart.
constexpr double kLeastSampledBytesPerFrame = 12;
constexpr double kLongestFrameSeconds = 1152.0 / 8000;

std::uint64_t audioBytesOf(std::string_view input) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < kSizeBytes && i < input.size(); ++i)
        value = value << 8 | static_cast<unsigned char>(input[i]);
    return value;
}

// The head again as the audio's stretches: each read at its offset from the first frame, wrapped
// round within the head, so that every stretch is bytes of the input.
class StretchesOfHead : public mpeg::StretchSource {
  public:
    StretchesOfHead(std::span<const std::byte> head, std::size_t from) : head_(head), from_(from) {}
    std::span<const std::span<const std::byte>> read(std::span<const std::uint64_t> offsets,
                                                     std::size_t bytes) override {
        stretches_.clear();
        for (const std::uint64_t offset : offsets) {
            const auto at = static_cast<std::size_t>((from_ + offset) % head_.size());
            stretches_.push_back(head_.subspan(at, std::min(bytes, head_.size() - at)));
        }
        return stretches_;
    }

  private:
    std::span<const std::byte> head_;
    std::size_t from_;
    std::vector<std::span<const std::byte>> stretches_;
};

// The length from frames sampled through the audio, where the head holds no frame count.
std::string checkSampledLength(std::span<const std::byte> head, std::uint64_t audioBytes) {
    const auto first = mpeg::frameWithoutCount(head);
    if (!first || audioBytes <= first->offset) return "";
    StretchesOfHead stretches(head, first->offset);
    const std::uint64_t fromFirst = audioBytes - first->offset;
    const auto sampled = mpeg::sampleVaryingBitrate(head, *first, fromFirst, stretches);
    if (!sampled) return "";
    if (sampled->synchronised > sampled->stretches) return "more stretches synchronised than read";
    const auto seconds = mpeg::variableBitrateSeconds(*sampled, first->header, fromFirst);
    if (!seconds) return "";
    if (!std::isfinite(*seconds) || *seconds <= 0)
        return "a sampled length that is not a positive number: " + std::to_string(*seconds);
    const double longest =
        static_cast<double>(fromFirst) / kLeastSampledBytesPerFrame * kLongestFrameSeconds;
    if (*seconds > longest * (1 + 1e-12))
        return "a sampled length longer than any audio of that size: " + std::to_string(*seconds);
    return "";
}

}  // namespace

std::string checkAudioLength(std::string_view input) {
    const std::uint64_t audioBytes = audioBytesOf(input);
    const std::string_view rest = input.substr(std::min(kSizeBytes, input.size()));
    const std::vector<std::byte> head(
        reinterpret_cast<const std::byte*>(rest.data()),
        reinterpret_cast<const std::byte*>(rest.data()) + rest.size());
    const std::optional<double> seconds = mpeg::lengthSeconds(head, audioBytes);
    const std::int64_t whole = mpeg::wholeSeconds(seconds);
    if (!seconds) return whole == -1 ? "" : "no length, but whole seconds other than -1";
    if (!std::isfinite(*seconds) || *seconds <= 0)
        return "a length that is not a positive number: " + std::to_string(*seconds);
    const double longest = std::max(static_cast<double>(audioBytes) / kLowestBytesPerSecond,
                                    kLongestFrameCountSeconds);
    if (*seconds > longest * (1 + 1e-12))
        return "a length longer than any audio of that size: " + std::to_string(*seconds);
    if (whole != -1 && std::abs(static_cast<double>(whole) - *seconds) > 0.5)
        return "whole seconds " + std::to_string(whole) + " for " + std::to_string(*seconds);
    return checkSampledLength(head, audioBytes);
}

}  // namespace tunewright::test
