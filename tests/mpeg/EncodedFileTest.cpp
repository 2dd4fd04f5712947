// The audio's length of files that a real encoder (LAME) made from a wave of known length (a
// sine, or sound that varies as music does): constant bitrate with and without its Info frame,
// variable bitrate with and without Xing, MPEG-1, MPEG-2 and MPEG-2.5, mono and stereo, with ID3
// tags around the audio. Skipped where `lame` is not installed (Debian: lame).
//
// LAME's frames hold more samples than the wave: its encoder delay before the audio and padding
// after it fill the first and last frames. Its Info/Xing frame records both (the LAME tag), so
// the frame count must give exactly the wave's length plus those. A file without that frame is
// told by its bitrate; LAME spreads its padding bytes so that the frames average the bitrate
// exactly, and the audio's bytes over the bitrate must come within two bytes' time of the same
// encode's frame count (well within one frame's time, and less than an ID3v1 tag's 128 bytes).
// A variable bitrate without Xing is told from frames sampled through the audio: within 2% of the
// length of its frames, counted by walking them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "AudioLength.h"
#include "BigEndian.h"
#include "BitrateSamples.h"
#include "Encoder.h"
#include "FrameSearch.h"
#include "ProgramRun.h"
#include "TagBytes.h"
#include "TempDir.h"

using namespace tunewright::test;

namespace {

constexpr int kWaveSeconds = 3;
constexpr std::uint32_t kWaveRate = 44100;

// The bytes between the ID3v2 tag at the start and the ID3v1 tag at the end.
struct Audio {
    std::string bytes;  // all of them
    std::string head;   // the first kHeadBytes of them
};

Audio audioOf(const std::string& file) {
    constexpr std::size_t kV2HeaderBytes = 10, kV1Bytes = 128;
    std::size_t leading = 0;
    if (file.starts_with("ID3") && file.size() >= kV2HeaderBytes) {
        // The tag's size after its header: four bytes of seven bits, big-endian.
        for (std::size_t i = 6; i < kV2HeaderBytes; ++i)
            leading = leading << 7 | (static_cast<unsigned char>(file[i]) & 0x7F);
        leading += kV2HeaderBytes;
    }
    const bool v1 = file.size() >= kV1Bytes && file.compare(file.size() - kV1Bytes, 3, "TAG") == 0;
    std::string bytes =
        file.substr(leading, mpeg::audioByteCount(file.size(), leading, v1 ? kV1Bytes : 0));
    std::string head = bytes.substr(0, mpeg::kHeadBytes);
    return {std::move(bytes), std::move(head)};
}

// Stretches of the audio, from the first frame at `from` on.
class StretchesOf : public mpeg::StretchSource {
  public:
    StretchesOf(const std::string& audio, std::size_t from) : audio_(audio), from_(from) {}
    std::span<const std::span<const std::byte>> read(std::span<const std::uint64_t> offsets,
                                                     std::size_t bytes) override {
        stretches_.clear();
        const std::span<const std::byte> audio = std::as_bytes(std::span(audio_));
        for (const std::uint64_t offset : offsets) {
            const std::size_t at = std::min<std::size_t>(from_ + offset, audio.size());
            stretches_.push_back(audio.subspan(at, std::min(bytes, audio.size() - at)));
        }
        return stretches_;
    }

  private:
    const std::string& audio_;
    std::size_t from_;
    std::vector<std::span<const std::byte>> stretches_;
};

// The length as the playlist tells it: from the head, and from frames sampled through the audio
// where the head holds no frame count.
std::optional<double> lengthOf(const Audio& audio) {
    const std::span<const std::byte> head = std::as_bytes(std::span(audio.head));
    if (const auto first = mpeg::frameWithoutCount(head)) {
        StretchesOf stretches(audio.bytes, first->offset);
        const std::uint64_t fromFirst = audio.bytes.size() - first->offset;
        if (const auto sampled = mpeg::sampleVaryingBitrate(head, *first, fromFirst, stretches))
            if (const auto seconds =
                    mpeg::variableBitrateSeconds(*sampled, first->header, fromFirst))
                return seconds;
    }
    return mpeg::lengthSeconds(head, audio.bytes.size());
}

// The samples LAME added to the wave: its encoder delay and padding, 12 bits each, 0x8D bytes
// after the start of the Xing/Info header, in the LAME tag that begins 0x78 bytes after it.
int lameDelayAndPadding(const std::string& head) {
    std::size_t at = head.find("Info");
    if (at == std::string::npos) at = head.find("Xing");
    constexpr std::size_t kLameTag = 0x78, kDelayAndPadding = 0x8D, kEnd = kDelayAndPadding + 3;
    if (at == std::string::npos || at + kEnd > head.size() ||
        head.compare(at + kLameTag, 4, "LAME") != 0) {
        ADD_FAILURE() << "no LAME tag in the encoder's first frame";
        return 0;
    }
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(head[at + kDelayAndPadding + i]);
    };
    const int delay = byte(0) << 4 | byte(1) >> 4;
    const int padding = (byte(1) & 0x0F) << 8 | byte(2);
    return delay + padding;
}

enum class Wave {
    Sine,    // kWaveSeconds of two sines, one a channel
    Varied,  // variedWave, stereo: frames of a variable bitrate vary in size
};

struct EncodeCase {
    const char* name;
    std::vector<std::string> options;  // LAME's, for the encode with its Info/Xing frame
    bool withoutInfoFrame;             // the file checked is encoded with "-t" added
    std::uint32_t sampleRate;          // of the MP3
    std::uint32_t kbps;                // the constant bitrate, 0 for a variable one
    Wave wave = Wave::Sine;
    int seconds = kWaveSeconds;
};

void PrintTo(const EncodeCase& c, std::ostream* out) {
    *out << c.name;
}

class EncodedFile : public testing::TestWithParam<EncodeCase> {
  protected:
    void SetUp() override {
        lame_ = lameProgram();
        if (lame_.empty()) GTEST_SKIP() << "lame is not installed";
        const EncodeCase& c = GetParam();
        dir_.file("wave.wav", c.wave == Wave::Sine ? sineWave(c.seconds, kWaveRate, {440, 660})
                                                   : variedWave(c.seconds, kWaveRate, 2));
    }

    std::string encode(const std::vector<std::string>& options, const std::string& name) {
        std::vector<std::string> arguments{lame_, "--quiet"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(dir_.path("wave.wav"));
        arguments.push_back(dir_.path(name));
        const ProgramOutcome outcome = runProgram(arguments);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        return readFile(dir_.path(name));
    }

    std::string lame_;
    TempDir dir_;
};

// The length of the audio's frames, walked one after another from the first to the audio's end.
double walkedSeconds(const Audio& audio) {
    const std::span<const std::byte> bytes = std::as_bytes(std::span(audio.bytes));
    const auto first = mpeg::findFirstFrame(std::as_bytes(std::span(audio.head)));
    if (!first) {
        ADD_FAILURE() << "no frame in the encoder's audio";
        return 0;
    }
    std::uint64_t frames = 0;
    std::size_t at = first->offset;
    for (auto bits = mpeg::bigEndian32(bytes, at); bits; bits = mpeg::bigEndian32(bytes, at)) {
        const auto header = mpeg::parseFrameHeader(*bits);
        if (!header) break;
        ++frames;
        at += mpeg::frameBytes(*header);
    }
    EXPECT_EQ(at, bytes.size()) << "the frames end before the audio does";
    return static_cast<double>(frames) * mpeg::samplesPerFrame(first->header) /
           first->header.sampleRate;
}

TEST_P(EncodedFile, LengthIsTheEncodedSamples) {
    const EncodeCase& c = GetParam();
    std::vector<std::string> options = c.options;
    if (c.withoutInfoFrame) options.push_back("-t");
    if (c.withoutInfoFrame && c.kbps == 0) {
        // A variable bitrate without Xing: its sampled length against its frames, walked.
        const Audio checked = audioOf(encode(options, "checked.mp3"));
        const double walked = walkedSeconds(checked);
        EXPECT_NEAR(walked, c.seconds, 0.2);  // the wave, with the encoder's delay and padding
        const std::optional<double> seconds = lengthOf(checked);
        ASSERT_TRUE(seconds);
        constexpr double kSampledShare = 0.02;
        EXPECT_NEAR(*seconds, walked, walked * kSampledShare);
        return;
    }

    const Audio withInfo = audioOf(encode(c.options, "with-info.mp3"));
    const double encodedSeconds =
        static_cast<double>(c.seconds * c.sampleRate + lameDelayAndPadding(withInfo.head)) /
        c.sampleRate;
    const Audio checked = c.withoutInfoFrame ? audioOf(encode(options, "checked.mp3")) : withInfo;
    const std::optional<double> seconds = lengthOf(checked);

    ASSERT_TRUE(seconds);
    constexpr double kTwoBytes = 2 * 8;
    const double tolerance = c.withoutInfoFrame ? kTwoBytes / (c.kbps * 1000) : 1e-9;
    EXPECT_NEAR(*seconds, encodedSeconds, tolerance);
    EXPECT_EQ(mpeg::wholeSeconds(seconds), c.seconds);
}

std::vector<std::string> tagged(std::vector<std::string> options, const char* padding = "1000") {
    for (const char* option :
         {"--add-id3v2", "--pad-id3v2-size", padding, "--tt", "Sine", "--ta", "Tunewright"})
        options.push_back(option);
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Lame, EncodedFile,
    testing::Values(
        EncodeCase{"CbrWithInfo", {"-b", "128"}, false, 44100, 128},
        EncodeCase{"CbrWithoutInfo", {"-b", "128"}, true, 44100, 128},
        EncodeCase{"CbrWithCrc", {"-b", "128", "-p"}, false, 44100, 128},
        EncodeCase{"VbrWithXing", {"-V", "2"}, false, 44100, 0},
        EncodeCase{"MonoVbrWithXing", {"-V", "2", "-m", "m"}, false, 44100, 0},
        EncodeCase{"Mpeg2CbrWithInfo", {"--resample", "22.05", "-b", "64"}, false, 22050, 64},
        EncodeCase{"Mpeg2CbrWithoutInfo", {"--resample", "22.05", "-b", "64"}, true, 22050, 64},
        EncodeCase{
            "Mpeg2MonoVbrWithXing", {"--resample", "22.05", "-V", "5", "-m", "m"}, false, 22050, 0},
        EncodeCase{"Mpeg25MonoVbrWithXing",
                   {"--resample", "11.025", "-V", "5", "-m", "m"},
                   false,
                   11025,
                   0},
        // An ID3v1 tag counted as audio would add 32 ms at 32 kbit/s.
        EncodeCase{"Mpeg25CbrBetweenTags", tagged({"--resample", "11.025", "-b", "32"}), true,
                   11025, 32},
        EncodeCase{"VbrBetweenTags", tagged({"-V", "2"}), false, 44100, 0},
        // Without a Xing frame the length of a variable bitrate is sampled.
        EncodeCase{"VbrWithoutXing", {"-V", "2"}, true, 44100, 0, Wave::Varied, 60},
        EncodeCase{"LongVbrWithoutXing", {"-V", "2"}, true, 44100, 0, Wave::Varied, 200},
        EncodeCase{"LowVbrWithoutXing", {"-V", "6", "--nohist"}, true, 44100, 0, Wave::Varied, 60},
        EncodeCase{
            "MonoLowestVbrWithoutXing", {"-V", "9", "-m", "m"}, true, 44100, 0, Wave::Varied, 60},
        EncodeCase{"Mpeg2MonoVbrWithoutXing",
                   {"--resample", "22.05", "-V", "5", "-m", "m"},
                   true,
                   22050,
                   0,
                   Wave::Varied,
                   60},
        EncodeCase{"Mpeg25MonoVbrWithoutXing",
                   {"--resample", "11.025", "-V", "5", "-m", "m"},
                   true,
                   11025,
                   0,
                   Wave::Varied,
                   200},
        EncodeCase{"VbrWithoutXingAfterPaddedTag", tagged({"-V", "2"}, "300"), true, 44100, 0,
                   Wave::Varied, 60},
        // The length from the first frame's bitrate holds for a constant one throughout.
        EncodeCase{
            "CbrWithoutInfoOfVariedSound", {"-b", "192"}, true, 44100, 192, Wave::Varied, 60}),
    [](const auto& info) { return info.param.name; });

}  // namespace
