// The ID3 chunk of WAV and AIFF files: found past the chunks before it, absent, or a file that is
// neither; the tag in it read by the ID3 reader from there.
#include <gtest/gtest.h>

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

std::string littleEndian(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string riffChunk(const std::string& id, const std::string& data) {
    return id + littleEndian(data.size()) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
std::string aiffChunk(const std::string& id, const std::string& data) {
    return id + bigEndian(data.size(), 4) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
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
        ASSERT_EQ(iff::findId3Chunk(source), c.found) << c.what;
        if (!c.found) continue;
        const id3::Reader reader(source);
        ASSERT_NE(reader.findValue("performer"), nullptr) << c.what;
        EXPECT_EQ(*reader.findValue("performer"), id3::TagValue(T(U"Queen"))) << c.what;
    }
}

TEST(Id3Chunk, RefusesWhatIsNeitherWavNorAiff) {
    for (const std::string& bytes :
         {std::string("RIFF\4\0\0\0AVI ", 12), std::string("FORM\0\0\0\4ILBM", 12), kTag,
          std::string("RIFF\4\0", 6), std::string()}) {
        std::istringstream stream(bytes);
        id3::StreamSource source(stream);
        EXPECT_THROW(iff::findId3Chunk(source), flac::FormatError) << bytes;
    }
}

}  // namespace
}  // namespace tunewright
