// Ogg Vorbis, Opus and Ogg FLAC tags from hand-built pages: the fields, the length from the last
// page, packets over pages and other streams' pages; and for each malformed kind the error and
// the offset where reading stopped.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "FileSource.h"
#include "FlacBytes.h"
#include "FormatError.h"
#include "OggBytes.h"
#include "OggTag.h"
#include "StreamSource.h"
#include "TagValues.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using namespace std::string_literals;

// Two GENRE fields, to be read as a list in their order. The "17" must stay text and not turn into
// a genre's name.
const std::string kComment = vorbisComment("v", {"ARTIST=Björk", "GENRE=17", "GENRE=Pop"});
// The stream under test; the pages of other streams carry serial 99.
constexpr std::uint32_t kSerial = 0x1234;

// The file's tag read from a file, its length too.
ogg::OggTag readFile(const std::string& bytes) {
    // Locals are destroyed in reverse, so the source goes before the directory that holds its
    // file. Both are gone when the caller looks at the tag, which therefore has to hold its own
    // values.
    TempDir dir;
    dir.file("x.ogg", bytes);
    id3::FileSource source(dir.path("x.ogg").c_str());
    return ogg::OggTag(source, true);
}

// Two pages of audio, of which only the last carries the granule that tells the length; a reader
// that took the first one's 1000 would give a wrong time. The 254 bytes fit one entry of the
// page's table, below the 255 that would mean the packet goes on.
std::string audioPages(std::int64_t lastGranule) {
    return oggPage(0, 1000, kSerial, {std::string(3000, 'a').substr(0, 254)}) +
           oggPage(4, lastGranule, kSerial, {"end"});
}

TEST(OggTag, ReadsEachCodecsTagAndLength) {
    // In the case over two pages the cut is at 510 bytes, twice 255, so the first page's table
    // ends with a 255 and the packet goes on. That page's granule is -1 because no packet ends on
    // it, and the next page has flag 1 as a continuation.
    const struct {
        const char* what;
        std::string bytes;
        ogg::Codec codec;
        // The last granule over the rate, for Opus less the pre-skip: (96312 - 312) / 48000 = 2.
        // Other streams must not count: serial 99 ends at 480000, which would make 10 s instead of
        // 1. The bad checksum comes from changing byte 28, the first after 27 bytes of header and
        // one table entry, so the length falls back to the page before, 48000 / 48000 = 1. Without
        // audio pages there is no length, rather than a length of 0.
        std::optional<double> seconds;
    } cases[] = {
        {"Vorbis",
         oggPage(2, 0, kSerial, {vorbisIdentification(44100)}) +
             oggPage(0, 0, kSerial, {"\x03vorbis" + kComment + "\x01", "setup"}) +
             audioPages(44100 * 3),
         ogg::Codec::Vorbis, 3.0},
        {"Opus, less the pre-skip",
         oggPage(2, 0, kSerial, {opusHead(312)}) + oggPage(0, 0, kSerial, {"OpusTags" + kComment}) +
             audioPages(48000 * 2 + 312),
         ogg::Codec::Opus, 2.0},
        {"Ogg FLAC",
         oggPage(2, 0, kSerial, {flacMappingHead(48000)}) +
             oggPage(0, 0, kSerial, {block(4, kComment, true)}) + audioPages(96000),
         ogg::Codec::Flac, 2.0},
        {"a comment over two pages",
         oggPage(2, 0, kSerial, {vorbisIdentification(8000)}) +
             oggPage(0, -1, kSerial,
                     {("\x03vorbis" + kComment + "\x01" + std::string(600, 'p')).substr(0, 510)},
                     true) +
             oggPage(1, 0, kSerial,
                     {("\x03vorbis" + kComment + "\x01" + std::string(600, 'p')).substr(510)}) +
             audioPages(8000),
         ogg::Codec::Vorbis, 1.0},
        {"another stream's pages between",
         oggPage(2, 0, kSerial, {opusHead(0)}) + oggPage(2, 0, 99, {"other"}) +
             oggPage(0, 0, 99, {"more"}) + oggPage(0, 0, kSerial, {"OpusTags" + kComment}) +
             audioPages(48000) + oggPage(4, 480000, 99, {"other's end"}),
         ogg::Codec::Opus, 1.0},
        {"no audio pages",
         oggPage(2, 0, kSerial, {opusHead(0)}) + oggPage(4, 0, kSerial, {"OpusTags" + kComment}),
         ogg::Codec::Opus, std::nullopt},
        {"a last page with a bad checksum is passed over",
         oggPage(2, 0, kSerial, {opusHead(0)}) + oggPage(0, 0, kSerial, {"OpusTags" + kComment}) +
             oggPage(0, 48000, kSerial, {"audio"}) +
             oggPage(4, 96000, kSerial, {"end"}).replace(28, 1, "X"),
         ogg::Codec::Opus, 1.0},
    };
    for (const auto& c : cases) {
        const ogg::OggTag tag = readFile(c.bytes);
        EXPECT_EQ(tag.codec(), c.codec) << c.what;
        // Compared exactly, since the granules are chosen to divide into whole seconds.
        EXPECT_EQ(tag.seconds(), c.seconds) << c.what;
        ASSERT_NE(tag.findValue("performer"), nullptr) << c.what;
        EXPECT_EQ(*tag.findValue("performer"), id3::TagValue(T(U"Björk"))) << c.what;
        EXPECT_EQ(*tag.findValue("genre"), id3::TagValue(id3::TagList{T(U"17"), T(U"Pop")}))
            << c.what;
    }
}

TEST(OggTag, RefusesMalformedPagesAndHeadersWithTheOffsetWhereItStopped) {
    const std::string ident = oggPage(2, 0, kSerial, {vorbisIdentification(44100)});
    std::string badVersion = ident;
    // Byte 4 follows "OggS". The checksum is not made anew, so this case also needs the version to
    // be checked before the checksum.
    badVersion[4] = 1;
    std::string badChecksum = ident;
    // Flips one bit of the packet, past the 28 bytes of header and table, so that the page is well
    // formed but for its checksum. The error points at the checksum field, byte 22, not at the
    // changed byte.
    badChecksum[30] ^= 1;
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
        // Counted from the file's start. A cut page gives the place where the bytes ran out, such
        // as 40, and a wrong packet the start of its page: 0 for the first, ident.size() or 79 for
        // the second. For the malformed comment it is the second page's start plus the 4 bytes of
        // the vendor length, which claims 50 bytes where 1 is left.
        std::uint64_t offset;
    } cases[] = {
        {"no page", "fLaC" + std::string(40, '\0'), "Ogg: no \"OggS\" page", 0},
        {"version", badVersion, "Ogg: page of version 1", 4},
        {"checksum", badChecksum, "Ogg: page checksum does not match", 22},
        {"cut page", ident.substr(0, 40), "Ogg: page runs past the end of the file", 40},
        {"empty file", "", "Ogg: page runs past the end of the file", 0},
        {"unknown codec", oggPage(2, 0, kSerial, {"\x01speex"}),
         "Ogg: the first packet is no Vorbis, Opus or FLAC header", 0},
        {"no comment header", ident + oggPage(0, 0, kSerial, {"\x05vorbis"}),
         "Ogg: the second packet is no comment header", ident.size()},
        {"no second packet", ident, "Ogg: page runs past the end of the file", ident.size()},
        {"Ogg FLAC without a comment block",
         oggPage(2, 0, kSerial, {flacMappingHead(44100)}) + oggPage(0, 0, kSerial, {block(6, "")}),
         "Ogg FLAC: the second packet is no VORBIS_COMMENT block", 79},
        {"malformed comment",
         ident + oggPage(0, 0, kSerial, {"\x03vorbis" + littleEndian32(50) + "v"}),
         "Vorbis comment: vendor string runs past the comment (50 > 1)", ident.size() + 4},
    };
    for (const auto& c : cases) {
        try {
            std::istringstream stream(c.bytes);
            id3::StreamSource source(stream);
            // No length is asked for here, as these cases concern the headers.
            ogg::OggTag tag(source, false);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const flac::FormatError& e) {
            // The offset is both in the message's text and in offset(), and the two must agree.
            EXPECT_EQ(e.what(), c.message + " at offset " + std::to_string(c.offset)) << c.what;
            EXPECT_EQ(e.offset(), c.offset) << c.what;
        }
    }
}

// A stream of empty pages never reaches its headers: reading stops at the bound.
TEST(OggTag, StopsAtItsLimits) {
    std::string pages = oggPage(2, 0, kSerial, {opusHead(0)});
    // Each page is valid and of the right stream but holds no packet, so the comment header never
    // comes. With the first page there are kMaxPages + 1 of them.
    for (std::size_t i = 0; i < ogg::kMaxPages; ++i) pages += oggPage(0, -1, kSerial, {});
    std::istringstream stream(pages);
    id3::StreamSource source(stream);
    EXPECT_THROW(ogg::OggTag(source, false), flac::FormatError);
}

}  // namespace
}  // namespace tunewright
