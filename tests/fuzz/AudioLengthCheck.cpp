#include "AudioLengthCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "AudioLength.h"

namespace tunewright::test {
namespace {

constexpr std::size_t kSizeBytes = 8;
// The longest lengths there are: every byte at the lowest bitrate, 8 kbit/s (1000 bytes a
// second), or the largest frame count of the longest frames (1152 samples) at the lowest
// sample rate, 8000 Hz.
constexpr double kLowestBytesPerSecond = 1000;
constexpr double kLongestFrameCountSeconds = 4294967295.0 * 1152 / 8000;

std::uint64_t audioBytesOf(std::string_view input) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < kSizeBytes && i < input.size(); ++i)
        value = value << 8 | static_cast<unsigned char>(input[i]);
    return value;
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
    return "";
}

}  // namespace tunewright::test
