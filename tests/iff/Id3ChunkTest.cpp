// The ID3 chunk of WAV and AIFF files: found past the chunks before it, absent, or a file that is
// neither; the tag in it read by the ID3 reader from there.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "FormatError.h"
#include "Id3Chunk.h"
#include "Reader.h"
#include "StreamSource.h"
#include "TagBytes.h"
#include "TagValues.h"

namespace tunewright {
namespace {

using namespace test;

// Puts the lowest byte first: 44100 (0xAC44) becomes 44 AC 00 00. The parameter has 32 bits, so a
// larger size passed in would lose its high part.
std::string littleEndian(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The size field counts the data alone, not the zero byte that pads odd data. "odd" gives a size
// of 3 in a chunk of 12 bytes, so a search that skips just the stated size lands one byte short of
// the next chunk.
std::string riffChunk(const std::string& id, const std::string& data) {
    return id + littleEndian(data.size()) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
std::string aiffChunk(const std::string& id, const std::string& data) {
    return id + bigEndian(data.size(), 4) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
// The outer size covers "WAVE" and the chunks but not the eight bytes up to its own end, hence the
// 4.
std::string wav(const std::string& chunks) {
    return "RIFF" + littleEndian(4 + chunks.size()) + "WAVE" + chunks;
}
std::string aiff(const std::string& chunks, const std::string& kind = "AIFF") {
    return "FORM" + bigEndian(4 + chunks.size(), 4) + kind + chunks;
}

const std::string kTag = tag(3, 0, frame3("TPE1", text(0, "Queen")));

TEST(Id3Chunk, FindsTheTagPastTheChunksBeforeIt) {
    const struct {
        const char* what;
        std::string bytes;
        bool found;
    } cases[] = {
        {"WAV, id3",
         wav(riffChunk("fmt ", std::string(16, 'f')) + riffChunk("data", "abc") +
             riffChunk("id3 ", kTag)),
         true},
        {"WAV, ID3", wav(riffChunk("data", std::string(5000, 'a')) + riffChunk("ID3 ", kTag)),
         true},
        {"WAV, odd chunk padded", wav(riffChunk("LIST", "odd") + riffChunk("id3 ", kTag)), true},
        {"WAV without a tag",
         wav(riffChunk("fmt ", std::string(16, 'f')) + riffChunk("data", "ab")), false},
        {"AIFF",
         aiff(aiffChunk("COMM", std::string(18, 'c')) + aiffChunk("SSND", "abcde") +
              aiffChunk("ID3 ", kTag)),
         true},
        {"AIFC", aiff(aiffChunk("ID3 ", kTag), "AIFC"), true},
        {"AIFF, lower case id3 is not its name", aiff(aiffChunk("id3 ", kTag)), false},
        {"a chunk cut short", wav(riffChunk("fmt ", "x").substr(0, 6)), false},
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.bytes);
        id3::StreamSource source(stream);
        // Besides answering, the call leaves the source where the Reader below starts, so the two
        // must share one source and keep this order.
        ASSERT_EQ(iff::findId3Chunk(source), c.found) << c.what;
        if (!c.found) continue;
        const id3::Reader reader(source);
        // Has to be an ASSERT: the next line dereferences the pointer.
        ASSERT_NE(reader.findValue("performer"), nullptr) << c.what;
        EXPECT_EQ(*reader.findValue("performer"), id3::TagValue(T(U"Queen"))) << c.what;
    }
}

TEST(Id3Chunk, RefusesWhatIsNeitherWavNorAiff) {
    // The explicit lengths keep the zero bytes, at which a conversion from a plain literal would
    // stop. A header cut at six bytes and an empty file must throw too, whereas a cut chunk inside
    // a real WAV only counts as no tag.
    for (const std::string& bytes :
         {std::string("RIFF\4\0\0\0AVI ", 12), std::string("FORM\0\0\0\4ILBM", 12), kTag,
          std::string("RIFF\4\0", 6), std::string()}) {
        std::istringstream stream(bytes);
        id3::StreamSource source(stream);
        EXPECT_THROW(iff::findId3Chunk(source), flac::FormatError) << bytes;
    }
}

// A sample rate as AIFF writes it: an 80-bit extended float, big-endian.
std::string extendedFloat(std::uint32_t rate) {
    // Looks for the highest set bit: 15 for 44100, 12 for 8000. A rate of 0 ends at 0 as well, but
    // with an empty mantissa.
    int exponent = 31;
    while (exponent > 0 && (rate >> exponent) == 0) --exponent;
    // The highest bit moves to bit 63, since this format stores its leading 1. For 44100 the shift
    // is 48, giving 0xAC44 and six zero bytes under the biased exponent 16398 (0x400E). Widening
    // comes first because a 32-bit value cannot be shifted that far.
    const std::uint64_t mantissa = std::uint64_t{rate} << (63 - exponent);
    return bigEndian(16383 + exponent, 2) + bigEndian(mantissa >> 32, 4) +
           bigEndian(mantissa & 0xFFFFFFFF, 4);
}

// fmt: PCM, 2 channels, 44100 Hz, `bytesPerSecond`, 4-byte frames, 16 bits.
std::string fmt(std::uint32_t bytesPerSecond) {
    return riffChunk("fmt ", std::string("\1\0\2\0", 4) + littleEndian(44100) +
                                 littleEndian(bytesPerSecond) + std::string("\4\0\x10\0", 4));
}

// COMM: 2 channels, `frames` sample frames, 16 bits, `rate` (an extended float's 10 bytes).
std::string comm(std::uint32_t frames, const std::string& rate) {
    // 2 + 4 + 2 + 10 makes 18 bytes, so no padding follows.
    return aiffChunk("COMM", bigEndian(2, 2) + bigEndian(frames, 4) + bigEndian(16, 2) + rate);
}

TEST(Id3Chunk, TellsTheLengthFromTheChunksBeforeTheTag) {
    // 44100 frames of 4 bytes are 176400 bytes a second, the rate most WAV cases pass to fmt.
    const std::string twoSeconds(2 * 176400, 'a');
    // Built by hand because riffChunk would write the true size. The header claims 352800 bytes
    // and 176400 follow; the expected 1.0 second counts the bytes present.
    const std::string cutData =
        "data" + littleEndian(twoSeconds.size()) + twoSeconds.substr(0, 176400);
    // An empty `seconds` means the chunks were read but tell no length, as when the search stops
    // at a tag standing before the data. The negative rate is 44100 with the sign bit set, 0x400E
    // turned into 0xC00E.
    const struct {
        const char* what;
        std::string bytes;
        std::optional<double> seconds;
    } cases[] = {
        {"WAV", wav(fmt(176400) + riffChunk("data", twoSeconds) + riffChunk("id3 ", kTag)), 2.0},
        {"WAV, data before fmt", wav(riffChunk("data", twoSeconds) + fmt(176400)), 2.0},
        {"WAV, data cut short", wav(fmt(176400) + cutData), 1.0},
        {"WAV, the tag before the data",
         wav(fmt(176400) + riffChunk("id3 ", kTag) + riffChunk("data", twoSeconds)), std::nullopt},
        {"WAV, no bytes a second", wav(fmt(0) + riffChunk("data", twoSeconds)), std::nullopt},
        {"WAV, fmt cut to 10 bytes",
         wav(riffChunk("fmt ", std::string(10, '\x7f')) + riffChunk("data", twoSeconds)),
         std::nullopt},
        {"WAV, a COMM chunk is not its own", wav(comm(88200, extendedFloat(44100))), std::nullopt},
        {"AIFF",
         aiff(comm(88200, extendedFloat(44100)) + aiffChunk("SSND", "ab") +
              aiffChunk("ID3 ", kTag)),
         2.0},
        {"AIFC at 8000 Hz", aiff(comm(12000, extendedFloat(8000)), "AIFC"), 1.5},
        {"AIFF, a rate of zero", aiff(comm(88200, std::string(10, '\0'))), std::nullopt},
        {"AIFF, a negative rate", aiff(comm(88200, "\xC0\x0E" + extendedFloat(44100).substr(2))),
         std::nullopt},
        {"AIFF, an infinite rate", aiff(comm(88200, "\x7F\xFF" + std::string(8, '\0'))),
         std::nullopt},
        {"AIFF, COMM cut short", aiff(aiffChunk("COMM", "\0\2\0")), std::nullopt},
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.bytes);
        id3::StreamSource source(stream);
        std::optional<iff::ChunkLength> length;
        // The result is ignored because several cases hold no ID3 chunk; the length must be filled
        // in either way.
        iff::findId3Chunk(source, &length);
        ASSERT_TRUE(length.has_value()) << c.what;
        // Exact comparison works since 1.0, 1.5 and 2.0 have exact binary forms: 12000 frames at
        // 8000 Hz are 1.5.
        EXPECT_EQ(length->seconds(), c.seconds) << c.what;
    }
}

}  // namespace
}  // namespace tunewright
