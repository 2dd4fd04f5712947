// Where a FLAC file's metadata a read needs ends, told from the first page alone, as the reads
// in flight see it: each layout of blocks and the end its headers give.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FlacBytes.h"
#include "FlacExtent.h"
#include "TagBytes.h"

namespace tunewright {
namespace {

using namespace test;

constexpr int kPadding = 1;
constexpr int kComment = 4;
constexpr int kPicture = 6;
// What the reads in flight hold of a file before they know more.
constexpr std::size_t kFirstPage = 4096;

std::optional<std::uint64_t> extentOf(const std::string& file) {
    return flac::tagExtent(std::string_view(file).substr(0, kFirstPage));
}

const std::string kInfo = streamInfo(44100, 441000);
const std::string kComment300 =
    vorbisComment("v", {"ARTIST=Queen", "TITLE=" + std::string(280, 'x')});

TEST(FlacExtent, EndsWhereTheHeadersSayTheTagEnds) {
    const std::string commentLast = flacFile(kInfo + block(kComment, kComment300, true));
    const std::string bigComment =
        vorbisComment("v", {"ARTIST=Queen", "LYRICS=" + std::string(20000, 'l')});
    const std::string bigCommentThenPadding = flacFile(
        kInfo + block(kComment, bigComment) + block(kPadding, std::string(8000, '\0'), true));
    const std::string pictureFirst = flacFile(kInfo + block(kPicture, std::string(200000, 'p')) +
                                              block(kComment, kComment300, true));
    const std::string pictureAfter =
        flacFile(kInfo + block(kComment, kComment300) + block(kPicture, std::string(200000, 'p')) +
                 block(kPadding, std::string(8192, '\0'), true));
    const std::string smallPictureFirst = flacFile(
        kInfo + block(kPicture, std::string(10000, 'p')) + block(kComment, kComment300, true));
    const std::string withId3 = tag(3, 0, frame3("TPE1", text(0, "Queen"))) + commentLast;
    const struct {
        const char* layout;
        std::string file;
        std::uint64_t end;
    } cases[] = {
        // The last block's header is held: the metadata's end.
        {"STREAMINFO, comment (last)", commentLast + audio(9000), commentLast.size()},
        {"STREAMINFO (last) alone", flacFile(streamInfo(44100, 441000, true)) + audio(9000),
         4 + 4 + 34},
        // The last block's header lies past the bytes: past the last block shown, a guess that
        // holds a padding block, or a comment and a padding block.
        {"STREAMINFO, 20 KB comment, padding (last)", bigCommentThenPadding + audio(9000),
         4 + 38 + 4 + bigComment.size() + flac::kNextBlocksGuess},
        // A picture the reader seeks over is not fetched: the fetch ends at its header.
        {"STREAMINFO, 200 KB picture, comment (last)", pictureFirst + audio(9000), 4 + 38 + 4},
        {"STREAMINFO, comment, 200 KB picture, padding (last)", pictureAfter + audio(9000),
         4 + 38 + 4 + kComment300.size() + 4},
        // A long comment is read, and fetched.
        {"STREAMINFO, 20 KB comment (last)", flacFile(kInfo + block(kComment, bigComment, true)),
         4 + 38 + 4 + bigComment.size()},
        // A short block passed over is read, and fetched with the blocks around it.
        {"STREAMINFO, 10 KB picture, comment (last)", smallPictureFirst + audio(9000),
         4 + 38 + 4 + 10000 + flac::kNextBlocksGuess},
        // An ID3v2 tag in front moves everything by its size.
        {"ID3v2, STREAMINFO, comment (last)", withId3 + audio(9000), withId3.size()},
    };
    for (const auto& c : cases) EXPECT_EQ(extentOf(c.file), c.end) << c.layout;
}

TEST(FlacExtent, TellsNothingOfBytesThatAreNoFlacMetadata) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"MPEG audio", audio(5000)},
        {"an MP3's ID3v2 tag", tag(3, 0, frame3("TPE1", text(0, "Queen"))) + audio(5000)},
        {"another marker", "fLaX" + kInfo},
        {"the marker alone", "fLaC"},
        {"a block header cut short", "fLaC\x80\x00"},
        {"an ID3v2 tag longer than the bytes", tag(3, 0, std::string(9000, '\0')) + "fLaC" + kInfo},
        {"nothing", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(extentOf(c.bytes), std::nullopt) << c.what;
}

}  // namespace
}  // namespace tunewright
