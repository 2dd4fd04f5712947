// The audio's length of files that a real encoder (LAME) made from a sine wave of known length:
// constant bitrate with and without its Info frame, variable bitrate with Xing, MPEG-1, MPEG-2
// and MPEG-2.5, mono and stereo, with ID3 tags around the audio. Skipped where `lame` is not
// installed (Debian: lame).
//
// LAME's frames hold more samples than the wave: its encoder delay before the audio and padding
// after it fill the first and last frames. Its Info/Xing frame records both (the LAME tag), so
// the frame count must give exactly the wave's length plus those. A file without that frame is
// told by its bitrate; LAME spreads its padding bytes so that the frames average the bitrate
// exactly, and the audio's bytes over the bitrate must come within two bytes' time of the same
// encode's frame count (well within one frame's time, and less than an ID3v1 tag's 128 bytes).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "AudioLength.h"
#include "Encoder.h"
#include "ProgramRun.h"
#include "TagBytes.h"
#include "TempDir.h"

using namespace tunewright::test;

namespace {

constexpr int kWaveSeconds = 3;
constexpr std::uint32_t kWaveRate = 44100;

// The bytes between the ID3v2 tag at the start and the ID3v1 tag at the end.
struct Audio {
    std::string head;  // the first kHeadBytes of it
    std::uint64_t bytes = 0;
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
    return {file.substr(leading, mpeg::kHeadBytes),
            mpeg::audioByteCount(file.size(), leading, v1 ? kV1Bytes : 0)};
}

std::optional<double> lengthOf(const Audio& audio) {
    return mpeg::lengthSeconds(std::as_bytes(std::span(audio.head)), audio.bytes);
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

struct EncodeCase {
    const char* name;
    std::vector<std::string> options;  // LAME's, for the encode with its Info/Xing frame
    bool withoutInfoFrame;             // the file checked is encoded with "-t" added
    std::uint32_t sampleRate;          // of the MP3
    std::uint32_t kbps;                // the constant bitrate, 0 for a variable one
};

void PrintTo(const EncodeCase& c, std::ostream* out) {
    *out << c.name;
}

class EncodedFile : public testing::TestWithParam<EncodeCase> {
  protected:
    void SetUp() override {
        lame_ = lameProgram();
        if (lame_.empty()) GTEST_SKIP() << "lame is not installed";
        dir_.file("sine.wav", sineWave(kWaveSeconds, kWaveRate, {440, 660}));
    }

    std::string encode(const std::vector<std::string>& options, const std::string& name) {
        std::vector<std::string> arguments{lame_, "--quiet"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(dir_.path("sine.wav"));
        arguments.push_back(dir_.path(name));
        const ProgramOutcome outcome = runProgram(arguments);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        return readFile(dir_.path(name));
    }

    std::string lame_;
    TempDir dir_;
};

TEST_P(EncodedFile, LengthIsTheEncodedSamples) {
    const EncodeCase& c = GetParam();
    const Audio withInfo = audioOf(encode(c.options, "with-info.mp3"));
    const double encodedSeconds =
        static_cast<double>(kWaveSeconds * c.sampleRate + lameDelayAndPadding(withInfo.head)) /
        c.sampleRate;

    std::vector<std::string> options = c.options;
    if (c.withoutInfoFrame) options.push_back("-t");
    const Audio checked = c.withoutInfoFrame ? audioOf(encode(options, "checked.mp3")) : withInfo;
    const std::optional<double> seconds = lengthOf(checked);

    ASSERT_TRUE(seconds);
    constexpr double kTwoBytes = 2 * 8;
    const double tolerance = c.withoutInfoFrame ? kTwoBytes / (c.kbps * 1000) : 1e-9;
    EXPECT_NEAR(*seconds, encodedSeconds, tolerance);
    EXPECT_EQ(mpeg::wholeSeconds(seconds), kWaveSeconds);
}

std::vector<std::string> tagged(std::vector<std::string> options) {
    for (const char* option :
         {"--add-id3v2", "--pad-id3v2-size", "1000", "--tt", "Sine", "--ta", "Tunewright"})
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
        EncodeCase{"VbrBetweenTags", tagged({"-V", "2"}), false, 44100, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
