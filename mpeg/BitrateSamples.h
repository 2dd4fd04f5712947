// Stretches of bytes read at spread offsets through MPEG audio, and what their frames say: whether
// the bitrate changes from frame to frame, and, where it does, the audio's length from the bytes
// a frame takes on average. Audio without a Xing/Info or VBRI frame tells its length only by its
// frames; the first frame's bitrate gives a variable-bitrate stream's length far wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FrameHeader.h"
#include "FrameSearch.h"

namespace mpeg {

// A constant bitrate is told from the head and one short stretch in the middle of the audio (a
// read costs about as much as the rest of a file's work, so a file of constant bitrate gets one);
// a bitrate that varies is measured over sixteen longer stretches. Each holds two frames at the
// highest bitrate (1441 bytes at 320 kbit/s and 32 kHz); the longer ones span about half a
// second of audio or more, so that one loud or quiet note weighs little. Fewer or shorter
// stretches missed the length of LAME's -V 2 by up to 4% on sound that varies note by note
// (docs/performance.md).
inline constexpr std::size_t kProbeCount = 1;
inline constexpr std::size_t kProbeBytes = 4096;
inline constexpr std::size_t kSampleCount = 16;
inline constexpr std::size_t kSampleBytes = 16 * 1024;

// Where each of `count` stretches of `stretchBytes` begins, counted from the audio's first frame,
// for `audioBytes` of audio from there: one in the middle of each of `count` equal spans. Audio
// too short for that many is read in fewer stretches side by side; none when it holds less than
// one stretch.
std::vector<std::uint64_t> spreadOffsets(std::uint64_t audioBytes, std::size_t count,
                                         std::size_t stretchBytes);

// What the frames of the stretches showed.
struct SampledFrames {
    std::size_t stretches = 0;      // stretches given
    std::size_t synchronised = 0;   // of them, those whose frames could be followed
    std::uint64_t frameStarts = 0;  // frames beginning within the counted bytes
    std::uint64_t countedBytes = 0;
    bool bitrateVaries = false;  // a frame's bitrate differs from the first frame's
};

// The frames of each stretch, of the stream that `first` (the audio's first frame) opens. A
// stretch is taken from the first header in it that starts a chain of frames of that stream,
// each header where the one before says its frame ends, on to the stretch's end, and at least
// two of them; a stretch without one (garbage, another stream, cut short) is passed over. All of
// a taken stretch's bytes but the last three are counted (a header that begins there is whole
// in it) with the frames that begin in them, the bytes before the chain's start included: those
// belong to the frame that began before the stretch.
SampledFrames sampleFrames(std::span<const std::span<const std::byte>> stretches,
                           const FrameHeader& first);

// The length of `audioBytes` of audio (from its first frame) from the stretches' bytes a frame,
// when they show a variable bitrate; nothing when they show a constant one, when fewer than half
// of them could be followed, or when they hold no frame.
std::optional<double> variableBitrateSeconds(const SampledFrames& sampled, const FrameHeader& first,
                                             std::uint64_t audioBytes);

// Where the stretches come from: the caller's file, read at offsets counted from the audio's first
// frame. A stretch may come back shorter than asked (at the file's end) or empty (a read that
// failed).
class StretchSource {
  public:
    virtual ~StretchSource() = default;
    // The stretches of `bytes` at each of `offsets`, in that order; valid until the next call.
    virtual std::span<const std::span<const std::byte>> read(std::span<const std::uint64_t> offsets,
                                                             std::size_t bytes) = 0;
};

// For audio without a frame count, whose `first` frame is in `head` (the audio's first bytes),
// `audioBytes` long from that frame: the frames of kSampleCount long stretches, when the head or
// kProbeCount short stretches show a bitrate that varies; nothing when they show a constant one.
std::optional<SampledFrames> sampleVaryingBitrate(std::span<const std::byte> head,
                                                  const FoundFrame& first, std::uint64_t audioBytes,
                                                  StretchSource& stretches);

}  // namespace mpeg
