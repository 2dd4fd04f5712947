// FLAC's metadata read from hand-built blocks: the fields the run asks for and the length, and
// for each malformed kind the error and the offset where reading stopped.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FlacBytes.h"
#include "FlacTag.h"
#include "FormatError.h"
#include "StreamSource.h"
#include "TagBytes.h"
#include "TagValues.h"

namespace tunewright {
namespace {

using namespace test;
using namespace std::string_literals;

// Block type numbers of the FLAC format, held in the low seven bits of a block header's first
// byte; the high bit marks the last block.
constexpr int kPadding = 1;
constexpr int kPicture = 6;
constexpr int kComment = 4;

// The parse runs in the constructor, so malformed bytes throw from here. The stream and the source
// end with this function while the tag lives on, so the tag may be asked only for what it already
// holds.
flac::FlacTag read(const std::string& bytes) {
    std::istringstream stream(bytes);
    id3::StreamSource source(stream);
    return flac::FlacTag(source);
}

// Turns the pointer from findValue, null for a field that is not there, into an optional holding a
// copy, so that presence and value are compared in one EXPECT_EQ.
std::optional<id3::TagValue> valueOf(const flac::FlacTag& tag, std::string_view id) {
    const id3::TagValue* value = tag.findValue(id);
    return value ? std::optional<id3::TagValue>(*value) : std::nullopt;
}

// The two GENRE entries are to come back as one list in file order, and the year as the whole DATE
// text. COMMENT is an entry that must not be answered.
const std::string kFullComment = vorbisComment(
    "reference libFLAC 1.4.2",
    {"ALBUM=Homogenic", "ARTIST=Björk", "TITLE=Jóga", "DATE=1997-09-22", "GENRE=Electronic",
     "GENRE=17", "ALBUMARTIST=Björk", "DISCNUMBER=1", "TRACKNUMBER=2/10", "COMMENT=not asked for"});

TEST(FlacTag, AnswersTheFieldsTheRunAsksFor) {
    // The bytes after the last block make the file longer than its metadata, so audioStart cannot
    // come out right by giving the file's size.
    const flac::FlacTag tag = read(
        flacFile(streamInfo(44100, 44100 * 180) + block(kComment, kFullComment, true)) + "audio");
    const struct {
        std::string_view id;
        std::optional<id3::TagValue> value;
    } cases[] = {
        {"album", T(U"Homogenic")},
        {"performer", T(U"Björk")},
        {"title", T(U"Jóga")},
        {"year", T(U"1997-09-22")},
        {"genre", id3::TagList{T(U"Electronic"), T(U"17")}},
        {"track", T(U"2/10")},
        {"TPOS", T(U"1")},
        {"TPE2", T(U"Björk")},
        {"comment", std::nullopt},
        {"TALB", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(valueOf(tag, c.id), c.value) << c.id;
    EXPECT_TRUE(tag.hasComment());
    EXPECT_EQ(tag.seconds(), 180.0);
    // The marker, STREAMINFO with its header (4 + 34), then the comment block's header and body.
    EXPECT_EQ(tag.audioStart(), 4u + 38u + 4u + kFullComment.size());
}

// Lengths are samples over sample rate: 4000 samples at 8000 Hz give 0.5. A sample count of 0
// means unknown and must yield no length, not a length of zero. Where an ID3v2 tag stands in
// front, its artist, Wings, must not replace the one in the FLAC comment.
TEST(FlacTag, ReadsTheLayoutsFilesHave) {
    const std::string comment = block(kComment, vorbisComment("v", {"artist=Queen"}));
    const struct {
        const char* what;
        std::string bytes;
        std::optional<id3::TagValue> artist;
        std::optional<double> seconds;
    } cases[] = {
        {"names in any case",
         flacFile(streamInfo(48000, 96000) + comment + block(kPadding, "", true)), T(U"Queen"),
         2.0},
        {"blocks passed over",
         flacFile(streamInfo(8000, 4000) + block(kPicture, std::string(5000, 'p')) +
                  block(kPadding, std::string(100, '\0')) + comment + block(kPadding, "", true)),
         T(U"Queen"), 0.5},
        {"an ID3v2 tag in front",
         tag(3, 0, frame3("TPE1", text(0, "Wings"))) +
             flacFile(streamInfo(44100, 44100) + comment + block(kPadding, "", true)),
         T(U"Queen"), 1.0},
        {"STREAMINFO alone", flacFile(streamInfo(44100, 441, true)), std::nullopt, 0.01},
        {"samples unknown", flacFile(streamInfo(44100, 0, true)), std::nullopt, std::nullopt},
        {"empty values are none",
         flacFile(streamInfo(44100, 0) + block(kComment, vorbisComment("", {"ARTIST="}), true)),
         std::nullopt, std::nullopt},
        {"bad UTF-8 replaced",
         flacFile(streamInfo(44100, 0) +
                  block(kComment, vorbisComment("", {"ARTIST=a\xff"}), true)),
         T(U"a\uFFFD"), std::nullopt},
        {"a value holding '='",
         flacFile(streamInfo(44100, 0) + block(kComment, vorbisComment("", {"ARTIST=a=b"}), true)),
         T(U"a=b"), std::nullopt},
    };
    for (const auto& c : cases) {
        const flac::FlacTag tag = read(c.bytes);
        EXPECT_EQ(valueOf(tag, "performer"), c.artist) << c.what;
        EXPECT_EQ(tag.seconds(), c.seconds) << c.what;
    }
}

// Each offset counts the bytes consumed before the error, not the start of the faulty block. With
// STREAMINFO in front, the next block's header ends at 46: a block claiming 4096 bytes with 2
// there stops at 48, and a comment without '=' at 46 + 4 + 4 + 4 + 6 = 64, past the vendor length,
// the count, its own length and its text.
TEST(FlacTag, RefusesMalformedMetadataWithTheOffsetWhereItStopped) {
    const std::string info = streamInfo(44100, 44100);  // 38 bytes: 4 + 38 = 42 before the next
    // The rows for blocks past the end keep only the first byte of a made block, its type and last
    // flag, and write the three length bytes by hand, so that the header can claim more than
    // follows.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
        std::uint64_t offset;
    } cases[] = {
        {"no marker", "OggS" + std::string(100, '\0'), "FLAC: no \"fLaC\" marker", 4},
        {"empty file", "", "FLAC: no \"fLaC\" marker", 0},
        {"ID3v2 tag and no marker", tag(3, 0, frame3("TPE1", text(0, "x"))) + "RIFF",
         "FLAC: no \"fLaC\" marker", 26},
        {"cut block header", flacFile("\x80\x00"s),
         "FLAC: block header runs past the end of the file (4 bytes, 2 there)", 6},
        {"no last block", flacFile(info),
         "FLAC: block header runs past the end of the file (4 bytes, 0 there)", 42},
        {"STREAMINFO too short", flacFile(block(0, std::string(33, '\0'), true)),
         "FLAC: STREAMINFO of 33 bytes, not 34", 8},
        {"invalid type", flacFile(info + block(127, "", true)),
         "FLAC: metadata block of the invalid type 127", 46},
        {"block past the end",
         flacFile(info + block(kPicture, "", true).substr(0, 1) + "\x00\x10\x00"s + "xy"),
         "FLAC: metadata block of type 6 runs past the end of the file", 48},
        {"comment past the end",
         flacFile(info + block(kComment, "", true).substr(0, 1) + "\x00\x00\x20"s + "abc"),
         "FLAC: VORBIS_COMMENT runs past the end of the file (32 bytes, 3 there)", 49},
        {"vendor past the comment",
         flacFile(info + block(kComment, littleEndian32(100) + "vendor", true)),
         "Vorbis comment: vendor string runs past the comment (100 > 6)", 50},
        {"count past the comment",
         flacFile(info +
                  block(kComment, littleEndian32(0) + littleEndian32(0xFFFFFFFF) + "abcd", true)),
         "Vorbis comment: 4294967295 comments cannot fit in 4 bytes", 54},
        {"comment length past the comment",
         flacFile(info + block(kComment,
                               vorbisComment("", {}).substr(0, 4) + littleEndian32(1) +
                                   littleEndian32(9) + "A=b",
                               true)),
         "Vorbis comment: comment runs past the comment (9 > 3)", 58},
        {"comment without '='",
         flacFile(info + block(kComment, vorbisComment("", {"ARTIST"}), true)),
         "Vorbis comment: comment 1 has no '='", 64},
        {"cut count", flacFile(info + block(kComment, littleEndian32(0) + "\x01\x00"s, true)),
         "Vorbis comment: comment count runs past the comment (4 > 2)", 50},
    };
    for (const auto& c : cases) {
        try {
            // The tag is discarded, as only the throw matters. An exception of another type is not
            // caught here and ends the test as a failure.
            read(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const flac::FormatError& e) {
            EXPECT_EQ(e.what(), c.message + " at offset " + std::to_string(c.offset)) << c.what;
            EXPECT_EQ(e.offset(), c.offset) << c.what;
            // Compares the characters of the C string and not its address.
            EXPECT_STREQ(e.kind(), "FormatError");
        }
    }
}

// The message of the error reading `bytes` throws; empty when it throws none.
std::string errorOf(const std::string& bytes) {
    // Catches FormatError alone; another exception passes through and fails the calling test.
    try {
        read(bytes);
    } catch (const flac::FormatError& e) {
        return e.what();
    }
    return "";
}

// However many blocks a file claims, reading stops at the bound, and a kept block past the
// budget is refused before it is read.
TEST(FlacTag, StopsAtItsLimits) {
    std::string many;
    // The <= makes kMaxBlocks + 1 empty blocks of 4 bytes each. The expected offset 200004 is the
    // marker plus 50000 headers, so reading stops before the header of the block over the bound.
    for (std::size_t i = 0; i <= flac::kMaxBlocks; ++i) many += block(kPadding, "");
    EXPECT_EQ(errorOf(flacFile(many + block(kPadding, "", true))),
              "FLAC: more than 50000 metadata blocks at offset 200004");
    // The longest block there is, twice: the second passes the budget.
    const std::string longest = block(kComment, vorbisComment(std::string(0xFFFFFF - 8, 'x'), {}));
    // One such block holds 0xFFFFFF = 16777215 bytes, the vendor text plus 8 for its length and
    // the comment count, and fits the budget of 16777216 by one byte. The file has no STREAMINFO,
    // which raises no error by itself.
    EXPECT_EQ(errorOf(flacFile(longest + block(kPadding, "", true))), "");
    // The expected offset is 4 + 4 + 16777215 + 4 = 16777227, just past the second header, so none
    // of the second body has been read.
    EXPECT_EQ(errorOf(flacFile(longest + longest + block(kPadding, "", true))),
              "FLAC: metadata kept too long (33554430 > 16777216) at offset 16777227");
}

}  // namespace
}  // namespace tunewright
