// The audio's length of a WAV or AIFF file, from the chunks that describe it, as a walk of the
// chunks passes them:
//   WAV:  "fmt " holds, after the format tag (16 bits) and the channels (16 bits), the sample
//         rate and the bytes a second (32 bits each, little-endian); "data" holds the audio.
//   AIFF: "COMM" holds the channels (16 bits), the sample frames (32 bits), the sample size
//         (16 bits) and the sample rate (an 80-bit extended float), all big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace iff {

class ChunkLength {
  public:
    // The most of a chunk's first bytes the length is told from.
    static constexpr std::size_t kDescriptionBytes = 18;

    // `aiff`: the chunks are an AIFF file's, else a WAV file's.
    explicit ChunkLength(bool aiff) : aiff_(aiff) {}

    // Whether the walk is to read the first bytes of the chunk `id` for note().
    bool describes(std::string_view id) const { return id == (aiff_ ? "COMM" : "fmt "); }
    // A chunk passed: its id, the bytes its data holds (as far as the file holds them) and, for
    // a chunk that describes() the audio, its first bytes (up to kDescriptionBytes).
    void note(std::string_view id, std::uint64_t dataBytes, std::string_view firstBytes);
    // The length in seconds, where the chunks passed tell it.
    std::optional<double> seconds() const;

  private:
    bool aiff_;
    std::optional<std::uint32_t> wavBytesPerSecond_;
    std::optional<std::uint64_t> wavDataBytes_;
    std::optional<double> aiffSeconds_;
};

}  // namespace iff
