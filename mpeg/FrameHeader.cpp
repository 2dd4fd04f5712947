/*
 * Decodes a frame header, given as one 32-bit number, and derives from the result the frame's
 * sample count, byte length and side information size. The parser refuses codes without a usable
 * table entry, so a header it returns has a bitrate and a sample rate above zero. The length
 * calculation relies on that and divides by the sample rate unchecked; a default-constructed
 * FrameHeader, whose rate is 0, must not reach it. Nothing is kept between calls: the functions
 * share only constant tables.
 */
#include "FrameHeader.h"

#include <array>

namespace mpeg {
namespace {

// Field positions in the header's 32 bits (see FrameHeader.h).
constexpr std::uint32_t kSyncMask = 0xFFE00000;
constexpr int kVersionShift = 19;
constexpr int kLayerShift = 17;
constexpr int kProtectionShift = 16;
constexpr int kBitrateShift = 12;
constexpr int kSampleRateShift = 10;
constexpr int kPaddingShift = 9;
constexpr int kChannelModeShift = 6;
constexpr std::uint32_t kMonoMode = 0b11;

constexpr std::uint32_t kFreeFormatBitrate = 0;
constexpr std::uint32_t kBadBitrate = 15;
constexpr std::uint32_t kReservedSampleRate = 3;

// Kilobits per second by bitrate index 0 to 14 (index 0, free format, has no entry of use).
using BitrateRow = std::array<std::uint16_t, 15>;
constexpr BitrateRow kMpeg1LayerI = {0,   32,  64,  96,  128, 160, 192, 224,
                                     256, 288, 320, 352, 384, 416, 448};
constexpr BitrateRow kMpeg1LayerII = {0,   32,  48,  56,  64,  80,  96, 112,
                                      128, 160, 192, 224, 256, 320, 384};
constexpr BitrateRow kMpeg1LayerIII = {0,   32,  40,  48,  56,  64,  80, 96,
                                       112, 128, 160, 192, 224, 256, 320};
// MPEG-2 and MPEG-2.5 share their rows; Layers II and III share one.
constexpr BitrateRow kMpeg2LayerI = {0,   32,  48,  56,  64,  80,  96, 112,
                                     128, 144, 160, 176, 192, 224, 256};
constexpr BitrateRow kMpeg2LayerIIandIII = {0,  8,  16, 24,  32,  40,  48, 56,
                                            64, 80, 96, 112, 128, 144, 160};

// Samples per second by sample-rate index 0 to 2.
using SampleRateRow = std::array<std::uint32_t, 3>;
constexpr SampleRateRow kMpeg1SampleRates = {44100, 48000, 32000};
constexpr SampleRateRow kMpeg2SampleRates = {22050, 24000, 16000};
constexpr SampleRateRow kMpeg25SampleRates = {11025, 12000, 8000};

constexpr std::uint32_t kLayerISamples = 384;
constexpr std::uint32_t kLongFrameSamples = 1152;
constexpr std::uint32_t kShortFrameSamples = 576;

// Layer III side information, by version and mono or not.
constexpr std::uint32_t kMpeg1MonoSideInfoBytes = 17;
constexpr std::uint32_t kMpeg1SideInfoBytes = 32;
constexpr std::uint32_t kMpeg2MonoSideInfoBytes = 9;
constexpr std::uint32_t kMpeg2SideInfoBytes = 17;

constexpr std::uint32_t kLayerISlotBytes = 4;
constexpr std::uint32_t kBitsPerByte = 8;

// Shifts before masking, so `mask` is given for the lowest bits: for 0xFFFB9064, a shift of 12 and
// the mask 0b1111 give 9.
constexpr std::uint32_t field(std::uint32_t bits, int shift, std::uint32_t mask) {
    return (bits >> shift) & mask;
}

std::optional<Version> versionOf(std::uint32_t code) {
    switch (code) {
        case 0b00:
            return Version::Mpeg25;
        case 0b10:
            return Version::Mpeg2;
        case 0b11:
            return Version::Mpeg1;
        default:
            return std::nullopt;
    }
}

// The codes run against the layer numbers, so a cast could not replace the switch.
std::optional<Layer> layerOf(std::uint32_t code) {
    switch (code) {
        case 0b01:
            return Layer::III;
        case 0b10:
            return Layer::II;
        case 0b11:
            return Layer::I;
        default:
            return std::nullopt;
    }
}

const BitrateRow& bitrateRow(Version version, Layer layer) {
    if (version == Version::Mpeg1) {
        if (layer == Layer::I) return kMpeg1LayerI;
        return layer == Layer::II ? kMpeg1LayerII : kMpeg1LayerIII;
    }
    return layer == Layer::I ? kMpeg2LayerI : kMpeg2LayerIIandIII;
}

const SampleRateRow& sampleRateRow(Version version) {
    switch (version) {
        case Version::Mpeg1:
            return kMpeg1SampleRates;
        case Version::Mpeg2:
            return kMpeg2SampleRates;
        case Version::Mpeg25:
            break;
    }
    return kMpeg25SampleRates;
}

}  // namespace

std::optional<FrameHeader> parseFrameHeader(std::uint32_t bits) {
    if ((bits & kSyncMask) != kSyncMask) return std::nullopt;
    const auto version = versionOf(field(bits, kVersionShift, 0b11));
    const auto layer = layerOf(field(bits, kLayerShift, 0b11));
    const std::uint32_t bitrateIndex = field(bits, kBitrateShift, 0b1111);
    const std::uint32_t sampleRateIndex = field(bits, kSampleRateShift, 0b11);
    // This check must stay ahead of the lookups below: a bitrate index of 15 or a sample-rate
    // index of 3 would read past the end of its row, and a bitrate index of 0 would give a bitrate
    // of 0.
    if (!version || !layer || bitrateIndex == kFreeFormatBitrate || bitrateIndex == kBadBitrate ||
        sampleRateIndex == kReservedSampleRate)
        return std::nullopt;
    FrameHeader header;
    header.version = *version;
    header.layer = *layer;
    // The rows hold thousands of bits per second. 0xFFFB9064 is MPEG-1 Layer III with bitrate
    // index 9 and sample-rate index 0: 128 becomes 128000, at 44100 samples per second.
    header.bitrate = std::uint32_t{bitrateRow(*version, *layer)[bitrateIndex]} * 1000;
    header.sampleRate = sampleRateRow(*version)[sampleRateIndex];
    header.padded = field(bits, kPaddingShift, 1) != 0;
    header.crcFollows = field(bits, kProtectionShift, 1) == 0;
    header.mono = field(bits, kChannelModeShift, 0b11) == kMonoMode;
    return header;
}

// Layer II keeps 1152 samples in every version; only Layer III halves its frame outside MPEG-1.
std::uint32_t samplesPerFrame(const FrameHeader& header) {
    if (header.layer == Layer::I) return kLayerISamples;
    if (header.layer == Layer::III && header.version != Version::Mpeg1) return kShortFrameSamples;
    return kLongFrameSamples;
}

std::uint32_t frameBytes(const FrameHeader& header) {
    // Layer I counts in slots of four bytes: 12 slots of 32 bits for every 384 samples.
    if (header.layer == Layer::I)
        return (kLayerISamples / kBitsPerByte / kLayerISlotBytes * header.bitrate /
                    header.sampleRate +
                (header.padded ? 1 : 0)) *
               kLayerISlotBytes;
    // Multiplying by the bitrate before dividing keeps the precision, and the largest product, 144
    // * 384000, fits well in 32 bits. At 128000 bit/s and 44100 Hz, 1152 samples give 417 bytes,
    // or 418 when padded.
    return samplesPerFrame(header) / kBitsPerByte * header.bitrate / header.sampleRate +
           (header.padded ? 1 : 0);
}

// The layer is not checked here, so the result has a meaning only for a Layer III header.
std::uint32_t sideInfoBytes(const FrameHeader& header) {
    if (header.version == Version::Mpeg1)
        return header.mono ? kMpeg1MonoSideInfoBytes : kMpeg1SideInfoBytes;
    return header.mono ? kMpeg2MonoSideInfoBytes : kMpeg2SideInfoBytes;
}

// Channel mode, padding and CRC may differ as well as the bitrate.
bool sameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

}  // namespace mpeg
