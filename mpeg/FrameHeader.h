// One MPEG audio frame header: the four bytes that open every frame of MPEG-1, MPEG-2 and
// MPEG-2.5 audio, Layers I, II and III.
//
//   AAAAAAAA AAABBCCD EEEEFFGH IIJJKLMM
//   A  sync, eleven ones
//   B  version: 00 MPEG-2.5, 01 reserved, 10 MPEG-2, 11 MPEG-1
//   C  layer: 00 reserved, 01 Layer III, 10 Layer II, 11 Layer I
//   D  protection: 0 when a 16-bit CRC follows the header
//   E  bitrate index: 0 free format, 15 bad, else a table's entry
//   F  sample-rate index: 3 reserved, else a table's entry
//   G  padding: the frame is one slot longer (4 bytes in Layer I, 1 byte otherwise)
//   H  private   I  channel mode (11 mono)   J  mode extension
//   K  copyright   L  original   M  emphasis
#pragma once

#include <cstdint>
#include <optional>

namespace mpeg {

enum class Version { Mpeg1, Mpeg2, Mpeg25 };
enum class Layer { I, II, III };

struct FrameHeader {
    Version version = Version::Mpeg1;
    Layer layer = Layer::III;
    std::uint32_t bitrate = 0;     // bits per second
    std::uint32_t sampleRate = 0;  // samples per second
    bool padded = false;
    bool crcFollows = false;
    bool mono = false;
};

// The header whose four bytes, big-endian, are `bits`; nothing when it is not one whose length
// can be told: no sync, a reserved version, layer or sample rate, a free-format or bad bitrate.
std::optional<FrameHeader> parseFrameHeader(std::uint32_t bits);

// Samples (of each channel) in one frame: 384 in Layer I, 1152 in Layer II and in MPEG-1
// Layer III, 576 in MPEG-2 and MPEG-2.5 Layer III.
std::uint32_t samplesPerFrame(const FrameHeader& header);

// The frame's whole length in bytes, its header included.
std::uint32_t frameBytes(const FrameHeader& header);

// Bytes of Layer III side information after the header (and its CRC): MPEG-1 17 mono, else 32;
// MPEG-2 and MPEG-2.5 9 mono, else 17.
std::uint32_t sideInfoBytes(const FrameHeader& header);

// Whether two headers can belong to one stream: the same version, layer and sample rate (the
// bitrate may change from frame to frame).
bool sameStream(const FrameHeader& a, const FrameHeader& b);

}  // namespace mpeg
