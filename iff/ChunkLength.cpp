/*
 * Gathers the numbers that give an audio length while chunks are passed one by one. note() keeps
 * what a WAV or AIFF chunk tells, and seconds() divides at the end, so the WAV chunks may come in
 * either order.
 */
#include "ChunkLength.h"

#include <cmath>

namespace iff {
namespace {

std::uint64_t littleEndianAt(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    // Starts at the last byte, the most significant one: 44 AC 00 00 gives AC44 in hexadecimal,
    // 44100.
    for (std::size_t i = count; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint64_t bigEndianAt(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// An 80-bit IEEE 754 extended float: sign and 15-bit exponent (biased by 16383), then a 64-bit
// mantissa with its integer bit explicit. Absent for a value that is not a finite positive rate.
std::optional<double> extendedFloat(std::string_view bytes) {
    const std::uint64_t signAndExponent = bigEndianAt(bytes, 0, 2);
    const std::uint64_t mantissa = bigEndianAt(bytes, 2, 8);
    const int exponent = static_cast<int>(signAndExponent & 0x7FFF);
    if ((signAndExponent & 0x8000) != 0 || exponent == 0x7FFF || mantissa == 0) return std::nullopt;
    // The mantissa counts as a 64-bit integer, hence the further 63. For 44100 the exponent is
    // 16398 and the mantissa AC44 followed by twelve zero digits, so it is scaled by 2 to the
    // power -48.
    return std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

}  // namespace

void ChunkLength::note(std::string_view id, std::uint64_t dataBytes, std::string_view firstBytes) {
    if (!aiff_ && id == "fmt " && firstBytes.size() >= 12) {
        wavBytesPerSecond_ = static_cast<std::uint32_t>(littleEndianAt(firstBytes, 8, 4));
    } else if (!aiff_ && id == "data") {
        wavDataBytes_ = dataBytes;
    } else if (aiff_ && id == "COMM" && firstBytes.size() >= kDescriptionBytes) {
        const std::uint64_t frames = bigEndianAt(firstBytes, 2, 4);
        const std::optional<double> rate = extendedFloat(firstBytes.substr(8, 10));
        if (rate && *rate >= 1.0) aiffSeconds_ = static_cast<double>(frames) / *rate;
    }
}

std::optional<double> ChunkLength::seconds() const {
    if (aiffSeconds_) return aiffSeconds_;
    // A rate of zero gives no length instead of a division by zero; 1764000 bytes at 176400 a
    // second give 10 seconds.
    if (wavBytesPerSecond_ && *wavBytesPerSecond_ > 0 && wavDataBytes_)
        return static_cast<double>(*wavDataBytes_) / *wavBytesPerSecond_;
    return std::nullopt;
}

}  // namespace iff
