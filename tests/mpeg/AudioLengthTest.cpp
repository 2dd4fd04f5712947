// The audio's length from hand-built frames: each way of telling it, where the frames are found,
// and the inputs that tell nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "AudioLength.h"
#include "MpegFrames.h"
#include "TagBytes.h"

using namespace tunewright::test;

namespace {

// Frame shapes used below, with their frame lengths worked out by hand from the standard's
// formulas (144 * bitrate / sample rate bytes, 72 * ... in MPEG-2/2.5 Layer III, 48 * ... in
// Layer I, rounded down, plus the padding slot).
const MpegHeaderBits kStereo{};                  // MPEG-1 Layer III 128 kbit/s 44100 Hz: 417 bytes
const MpegHeaderBits kPadded{.padding = 1};      // 418 bytes
const MpegHeaderBits kMono{.mode = 0b11};        // 417 bytes
const MpegHeaderBits kWithCrc{.protection = 0};  // 417 bytes, a CRC after the header
const MpegHeaderBits kMpeg2{.version = 0b10, .bitrate = 0b1000};  // 64 kbit/s 22050 Hz: 208
const MpegHeaderBits kMpeg2Mono{.version = 0b10, .bitrate = 0b1000, .mode = 0b11};  // 208
const MpegHeaderBits kMpeg25Mono{
    .version = 0b00, .bitrate = 0b0001, .sampleRate = 0b10, .mode = 0b11};  // 8 kbit/s 8000: 72
const MpegHeaderBits kShortFrame{
    .version = 0b00, .bitrate = 0b0001, .sampleRate = 0b01, .mode = 0b11};  // 8k 12000 Hz: 48
const MpegHeaderBits kLayerI{.layer = 0b11, .bitrate = 0b1100, .sampleRate = 0b01};   // 384k 48k
const MpegHeaderBits kLayerII{.layer = 0b10, .bitrate = 0b1010, .sampleRate = 0b01};  // 192k 48k

// Two frames of a shape: the second one's header confirms the first.
std::string twoFrames(const MpegHeaderBits& bits, std::size_t length) {
    return mpegFrame(bits, length) + mpegFrame(bits, length);
}

std::string zeros(std::size_t count) {
    return std::string(count, '\0');
}

struct LengthCase {
    const char* name;
    std::string head;
    std::uint64_t audioBytes;
    std::optional<double> seconds;
};

void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.name;
}

class LengthOf : public testing::TestWithParam<LengthCase> {};

TEST_P(LengthOf, Head) {
    const LengthCase& c = GetParam();
    // An exact-size copy, so that AddressSanitizer sees a read past the head's end.
    const std::vector<std::byte> head(
        reinterpret_cast<const std::byte*>(c.head.data()),
        reinterpret_cast<const std::byte*>(c.head.data()) + c.head.size());
    const std::optional<double> seconds = mpeg::lengthSeconds(head, c.audioBytes);
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << (seconds ? *seconds : -1.0);
    if (c.seconds) {
        EXPECT_NEAR(*seconds, *c.seconds, *c.seconds * 1e-12);
    }
}

constexpr auto kMaxBytes = std::numeric_limits<std::uint64_t>::max();

// Constant bitrate: the audio from the first frame's start at the first frame's bitrate.
INSTANTIATE_TEST_SUITE_P(
    ConstantBitrate, LengthOf,
    testing::Values(
        LengthCase{"Mpeg1LayerIII", twoFrames(kStereo, 417), 160000, 10.0},
        LengthCase{"PaddedFrame", twoFrames(kPadded, 418), 16000, 1.0},
        LengthCase{"Mpeg2LayerIII", twoFrames(kMpeg2, 208), 8000, 1.0},
        LengthCase{"Mpeg25LayerIII", twoFrames(kMpeg25Mono, 72), 1000, 1.0},
        LengthCase{"Mpeg1LayerI", twoFrames(kLayerI, 384), 48000, 1.0},
        LengthCase{"Mpeg1LayerII", twoFrames(kLayerII, 576), 24000, 1.0},
        // The bytes before the frame are not audio.
        LengthCase{"AfterZeroPadding", zeros(100) + twoFrames(kStereo, 417), 16100, 1.0},
        // A header of its own at the head's end: nothing to check it against.
        LengthCase{"LoneHeader", mpegHeader(kStereo), 16000, 1.0},
        // The frame ends where the head does: the next header is not there to check.
        LengthCase{"NextHeaderCutOff", mpegFrame(kStereo, 417) + "\xFF\xFB", 16000, 1.0},
        // A sync by chance, whose next header would fall among the real frame's zero bytes.
        LengthCase{"FalseSyncPassedOver",
                   mpegHeader(kStereo) + std::string(50, 'x') + twoFrames(kStereo, 417), 16054,
                   1.0},
        // The first header's next one is of another sample rate: the next one is taken.
        LengthCase{"InconsistentNextHeader",
                   mpegFrame(kStereo, 417) + mpegHeader({.sampleRate = 0b01}), 16417, 1.0},
        LengthCase{"LargestAudio", twoFrames(kStereo, 417), kMaxBytes,
                   18446744073709551615.0 * 8 / 128000}),
    [](const auto& info) { return info.param.name; });

// Frame counts: frames * samples per frame / sample rate, whatever the audio's size.
INSTANTIATE_TEST_SUITE_P(
    FrameCount, LengthOf,
    testing::Values(
        LengthCase{"XingMpeg1Stereo", mpegFrame(kStereo, 417, 36, xingHeader("Xing", 0b1111, 1000)),
                   10, 1000 * 1152 / 44100.0},
        LengthCase{"InfoMpeg1Mono", mpegFrame(kMono, 417, 21, xingHeader("Info", 0b0001, 441)), 10,
                   441 * 1152 / 44100.0},
        LengthCase{"XingMpeg2Stereo", mpegFrame(kMpeg2, 208, 21, xingHeader("Xing", 0b0011, 2205)),
                   10, 2205 * 576 / 22050.0},
        LengthCase{"XingMpeg2Mono",
                   mpegFrame(kMpeg2Mono, 208, 13, xingHeader("Xing", 0b0001, 2205)), 10,
                   2205 * 576 / 22050.0},
        LengthCase{"XingMpeg25Mono",
                   mpegFrame(kMpeg25Mono, 72, 13, xingHeader("Xing", 0b0001, 1000)), 10,
                   1000 * 576 / 8000.0},
        LengthCase{"XingWithCrcNotCounted",
                   mpegFrame(kWithCrc, 417, 36, xingHeader("Xing", 0b0001, 1000)), 10,
                   1000 * 1152 / 44100.0},
        LengthCase{"XingWithCrcCounted",
                   mpegFrame(kWithCrc, 417, 38, xingHeader("Xing", 0b0001, 1000)), 10,
                   1000 * 1152 / 44100.0},
        LengthCase{"XingAfterPadding",
                   zeros(7) + mpegFrame(kStereo, 417, 36, xingHeader("Xing", 0b0001, 1000)), 10,
                   1000 * 1152 / 44100.0},
        LengthCase{"LargestXingCount",
                   mpegFrame(kStereo, 417, 36, xingHeader("Xing", 0b0001, 0xFFFFFFFF)), 10,
                   4294967295.0 * 1152 / 44100},
        LengthCase{"VbriMpeg1", mpegFrame(kStereo, 417, 36, vbriHeader(1000)), 10,
                   1000 * 1152 / 44100.0},
        // VBRI stands 32 bytes after the header whatever the side information's size.
        LengthCase{"VbriMpeg2Mono", mpegFrame(kMpeg2Mono, 208, 36, vbriHeader(2205)), 10,
                   2205 * 576 / 22050.0}),
    [](const auto& info) { return info.param.name; });

// A frame-count header that cannot be used: the length falls back to the bitrate.
INSTANTIATE_TEST_SUITE_P(
    UnusableFrameCount, LengthOf,
    testing::Values(
        LengthCase{"XingWithoutFramesFlag",
                   mpegFrame(kStereo, 417, 36, xingHeader("Xing", 0b1110, 0)), 16000, 1.0},
        LengthCase{"XingWithZeroFrames", mpegFrame(kStereo, 417, 36, xingHeader("Xing", 0b0001, 0)),
                   16000, 1.0},
        LengthCase{"VbriWithZeroFrames", mpegFrame(kStereo, 417, 36, vbriHeader(0)), 16000, 1.0},
        // Stereo's place in a mono frame.
        LengthCase{"XingAtStereoPlaceOfMonoFrame",
                   mpegFrame(kMono, 417, 36, xingHeader("Xing", 0b0001, 1000)), 16000, 1.0},
        // Two bytes on is a CRC's room, and this frame has no CRC.
        LengthCase{"XingAfterCrcRoomWithoutCrc",
                   mpegFrame(kStereo, 417, 38, xingHeader("Xing", 0b0001, 1000)), 16000, 1.0},
        LengthCase{"XingMagicMisspelt",
                   mpegFrame(kStereo, 417, 36, xingHeader("Xinf", 0b0001, 1000)), 16000, 1.0},
        // The head ends inside the count.
        LengthCase{"XingCutByHeadEnd",
                   mpegFrame(kStereo, 417, 36, xingHeader("Xing", 0b0001, 1000)).substr(0, 46),
                   16000, 1.0},
        // Layer III is where these headers live.
        LengthCase{"XingInLayerII", mpegFrame(kLayerII, 576, 36, xingHeader("Xing", 1, 1000)),
                   24000, 1.0},
        // The frame ends inside the VBRI header: its count would be read from the next frame.
        LengthCase{"VbriPastFrameEnd",
                   mpegFrame(kShortFrame, 48, 36, vbriHeader(9).substr(0, 12)) +
                       twoFrames(kShortFrame, 48),
                   1000, 1.0}),
    [](const auto& info) { return info.param.name; });

// Nothing to tell the length by.
INSTANTIATE_TEST_SUITE_P(
    NoLength, LengthOf,
    testing::Values(
        LengthCase{"EmptyHead", "", 16000, std::nullopt},
        LengthCase{"ZeroBytes", zeros(4096), 16000, std::nullopt},
        LengthCase{"ThreeBytesOfHeader", mpegHeader(kStereo).substr(0, 3), 16000, std::nullopt},
        LengthCase{"TenSyncBits", twoFrames({.sync = 0b111'1111'1110}, 417), 16000, std::nullopt},
        LengthCase{"ReservedVersion", twoFrames({.version = 0b01}, 417), 16000, std::nullopt},
        LengthCase{"ReservedLayer", twoFrames({.layer = 0b00}, 417), 16000, std::nullopt},
        LengthCase{"FreeFormatBitrate", twoFrames({.bitrate = 0b0000}, 417), 16000, std::nullopt},
        LengthCase{"BadBitrate", twoFrames({.bitrate = 0b1111}, 417), 16000, std::nullopt},
        LengthCase{"ReservedSampleRate", twoFrames({.sampleRate = 0b11}, 417), 16000, std::nullopt},
        // The next header is of another version, and then the head ends.
        LengthCase{"EveryHeaderContradicted",
                   mpegFrame(kStereo, 417) + mpegHeader(kMpeg2) + zeros(300), 16000, std::nullopt},
        LengthCase{"NoAudioAfterTheFrameStart", zeros(100) + twoFrames(kStereo, 417), 100,
                   std::nullopt},
        LengthCase{"NoAudioAtAll", twoFrames(kStereo, 417), 0, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
