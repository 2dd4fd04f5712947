// Frames sampled through the audio: where the stretches lie, how each is synchronised to its
// frames, the length from their bytes a frame, and stretches that tell nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioLength.h"
#include "BigEndian.h"
#include "BitrateSamples.h"
#include "MpegFrames.h"

using namespace tunewright::test;

namespace {

// MPEG-1 Layer III at 44100 Hz: 128 kbit/s frames are 417 bytes long, 160 kbit/s ones 522.
const MpegHeaderBits k128{};
const MpegHeaderBits k160{.bitrate = 0b1010};
const MpegHeaderBits kMpeg2{.version = 0b10, .bitrate = 0b1000};  // 64 kbit/s 22050 Hz: 208
constexpr double kSecondsPerFrame = 1152 / 44100.0;

mpeg::FrameHeader headerOf(const MpegHeaderBits& bits) {
    const std::string four = mpegHeader(bits);
    const auto header =
        mpeg::parseFrameHeader(*mpeg::bigEndian32(std::as_bytes(std::span(four)), 0));
    if (!header) throw std::logic_error("headerOf: not a frame header");
    return *header;
}

std::span<const std::byte> bytesOf(const std::string& text) {
    return std::as_bytes(std::span(text));
}

// 100 bytes of the frame before, then 128 and 160 kbit/s frames in turn, the fifth cut short:
// 2178 bytes, of which 2175 are counted, with frames beginning at 100, 517, 1039, 1456 and 1978.
const std::string kVaried = std::string(100, '\0') + mpegFrame(k128, 417) + mpegFrame(k160, 522) +
                            mpegFrame(k128, 417) + mpegFrame(k160, 522) +
                            mpegFrame(k128, 417).substr(0, 200);
constexpr double kVariedBytesPerFrame = 2175 / 5.0;

std::string constantFrames(std::size_t count) {
    std::string frames;
    for (std::size_t i = 0; i < count; ++i) frames += mpegFrame(k128, 417);
    return frames;
}

TEST(SpreadOffsets, AreTheMiddlesOfEqualSpans) {
    struct Case {
        std::uint64_t audioBytes;
        std::size_t count, stretchBytes;
        std::vector<std::uint64_t> offsets;
    };
    for (const Case& c : {
             Case{16000, 2, 4000, {2000, 10000}},
             Case{40000, 4, 4000, {3000, 13000, 23000, 33000}},
             // Room for two stretches only: two spans of 5000 bytes.
             Case{10000, 8, 4096, {452, 5452}},
             Case{4096, 2, 4096, {0}},
             Case{4095, 2, 4096, {}},
             Case{0, 8, 4096, {}},
             Case{16000, 0, 4000, {}},
             Case{16000, 2, 0, {}},
         })
        EXPECT_EQ(mpeg::spreadOffsets(c.audioBytes, c.count, c.stretchBytes), c.offsets)
            << c.audioBytes << " bytes, " << c.count << " x " << c.stretchBytes;
}

TEST(SpreadOffsets, StayWithinTheLargestAudio) {
    constexpr auto kMaxBytes = std::numeric_limits<std::uint64_t>::max();
    const std::vector<std::uint64_t> offsets =
        mpeg::spreadOffsets(kMaxBytes, mpeg::kSampleCount, mpeg::kSampleBytes);
    ASSERT_EQ(offsets.size(), mpeg::kSampleCount);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_LE(offsets[i], kMaxBytes - mpeg::kSampleBytes);
        if (i > 0) {
            EXPECT_GT(offsets[i], offsets[i - 1] + mpeg::kSampleBytes);
        }
    }
}

TEST(SampleFrames, CountsTheFramesBeginningInEachStretch) {
    const std::vector<std::span<const std::byte>> stretches{bytesOf(kVaried), bytesOf(kVaried)};
    const mpeg::SampledFrames sampled = mpeg::sampleFrames(stretches, headerOf(k128));
    EXPECT_EQ(sampled.stretches, 2u);
    EXPECT_EQ(sampled.synchronised, 2u);
    EXPECT_EQ(sampled.frameStarts, 10u);
    EXPECT_EQ(sampled.countedBytes, 2 * 2175u);
    EXPECT_TRUE(sampled.bitrateVaries);

    const std::optional<double> seconds =
        mpeg::variableBitrateSeconds(sampled, headerOf(k128), 1000 * 435);
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 1000 * 435 / kVariedBytesPerFrame * kSecondsPerFrame, 1e-9);
}

TEST(SampleFrames, AConstantBitrateGivesNoLength) {
    const std::string frames = constantFrames(10);
    const std::vector<std::span<const std::byte>> stretches{bytesOf(frames)};
    const mpeg::SampledFrames sampled = mpeg::sampleFrames(stretches, headerOf(k128));
    EXPECT_EQ(sampled.synchronised, 1u);
    EXPECT_FALSE(sampled.bitrateVaries);
    EXPECT_FALSE(mpeg::variableBitrateSeconds(sampled, headerOf(k128), 1000000));
}

TEST(SampleFrames, AStreamWhoseFirstFrameIsLargerVaries) {
    // The first frame at 160 kbit/s, the stretch's all at 128: the bitrate is not constant.
    const std::string frames = constantFrames(10);
    const std::vector<std::span<const std::byte>> stretches{bytesOf(frames)};
    EXPECT_TRUE(mpeg::sampleFrames(stretches, headerOf(k160)).bitrateVaries);
}

// Stretches that cannot be synchronised to frames of the stream, each passed over, never read
// past its end, never looped on.
struct HostileCase {
    const char* name;
    std::string stretch;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileStretch : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileStretch, IsPassedOver) {
    const HostileCase& c = GetParam();
    // An exact-size copy, so that AddressSanitizer sees a read past the stretch's end.
    const std::vector<std::byte> bytes(bytesOf(c.stretch).begin(), bytesOf(c.stretch).end());
    const std::vector<std::span<const std::byte>> stretches{bytes};
    const mpeg::SampledFrames sampled = mpeg::sampleFrames(stretches, headerOf(k128));
    EXPECT_EQ(sampled.synchronised, 0u);
    EXPECT_EQ(sampled.frameStarts, 0u);
    EXPECT_FALSE(mpeg::variableBitrateSeconds(sampled, headerOf(k128), 1000000));
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, HostileStretch,
    testing::Values(
        HostileCase{"Empty", ""}, HostileCase{"ThreeBytesOfHeader", mpegHeader(k128).substr(0, 3)},
        HostileCase{"AllSyncBytes", std::string(4096, '\xFF')},
        HostileCase{"AllZeros", std::string(4096, '\0')},
        // Truncated: one frame, cut before the next header.
        HostileCase{"OneFrameCutShort", mpegFrame(k128, 417) + "\xFF\xFB"},
        HostileCase{"HeaderThenGarbage", mpegHeader(k128) + std::string(4092, 'x')},
        HostileCase{"HeaderThenSyncBytes", mpegHeader(k128) + std::string(4092, '\xFF')},
        // Frames that follow one another, of another version than the first frame's.
        HostileCase{"AnotherStream",
                    mpegFrame(kMpeg2, 208) + mpegFrame(kMpeg2, 208) + mpegFrame(kMpeg2, 208)},
        // Frames that run into garbage before the stretch's end.
        HostileCase{"ChainRunsIntoGarbage", constantFrames(3) + std::string(1000, 'x')}),
    [](const auto& info) { return info.param.name; });

TEST(SampleFrames, TakesTheChainAfterAFalseSync) {
    // A header by chance, whose next header would fall among the real frames' zero bytes.
    const std::string stretch =
        mpegHeader(k160) + std::string(50, 'x') + mpegFrame(k128, 417) + kVaried.substr(100);
    const std::vector<std::span<const std::byte>> stretches{bytesOf(stretch)};
    const mpeg::SampledFrames sampled = mpeg::sampleFrames(stretches, headerOf(k128));
    EXPECT_EQ(sampled.synchronised, 1u);
    EXPECT_EQ(sampled.frameStarts, 6u);  // at 54, 471, 888, 1410, 1827 and 2349
    EXPECT_EQ(sampled.countedBytes, stretch.size() - 3);
}

TEST(SampleFrames, TooFewSynchronisedStretchesGiveNoLength) {
    const std::string garbage(4096, 'x');
    const auto secondsOf = [&](std::size_t good, std::size_t bad) {
        std::vector<std::span<const std::byte>> stretches(good, bytesOf(kVaried));
        stretches.insert(stretches.end(), bad, bytesOf(garbage));
        return mpeg::variableBitrateSeconds(mpeg::sampleFrames(stretches, headerOf(k128)),
                                            headerOf(k128), 1000 * 435);
    };
    EXPECT_FALSE(secondsOf(1, 3));
    EXPECT_FALSE(secondsOf(0, 0));
    // Half is enough; the garbage's bytes are not counted.
    const std::optional<double> seconds = secondsOf(2, 2);
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 1000 * kSecondsPerFrame, 1e-9);
}

TEST(FrameWithoutCount, IsTheFirstFrameOfALengthByBitrate) {
    const std::string constant = std::string(7, '\0') + constantFrames(2);
    const auto found = mpeg::frameWithoutCount(bytesOf(constant));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->offset, 7u);
    EXPECT_EQ(found->header.bitrate, 128000u);

    const std::string xing = mpegFrame(k128, 417, 36, xingHeader("Xing", kXingFrames, 1000));
    EXPECT_FALSE(mpeg::frameWithoutCount(bytesOf(xing)));
    EXPECT_FALSE(mpeg::frameWithoutCount(bytesOf(std::string(4096, '\0'))));
}

}  // namespace
