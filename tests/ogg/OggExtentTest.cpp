// Where an Ogg file's comment header ends, told from the first page alone, as the reads in
// flight see it: the page it ends on, or one longest page past the pages held.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FlacBytes.h"
#include "OggBytes.h"
#include "OggExtent.h"
#include "OggPage.h"
#include "TagBytes.h"

namespace tunewright {
namespace {

using namespace test;

constexpr std::size_t kFirstPage = 4096;

std::optional<std::uint64_t> extentOf(const std::string& file) {
    return ogg::tagExtent(std::string_view(file).substr(0, kFirstPage));
}

const std::string kComment = "\x03vorbis" + vorbisComment("v", {"ARTIST=Queen"}) + "\x01";
const std::string kSetup = "\x05vorbis" + std::string(3000, 's');
const std::string kIdentification = oggPage(2, 0, 7, {vorbisIdentification(44100)});
const std::string kAudioPage = oggPage(0, 44100, 7, {std::string(4000, 'a')});

TEST(OggExtent, EndsWithThePageWhereTheCommentEnds) {
    const std::string commentAndSetup = kIdentification + oggPage(0, 0, 7, {kComment, kSetup});
    const std::string opus = oggPage(2, 0, 7, {opusHead(312)}) +
                             oggPage(0, 0, 7, {"OpusTags" + vorbisComment("v", {"ARTIST=Queen"})});
    // 1020 bytes of the comment on one page, the rest on the next.
    const std::string longComment =
        "\x03vorbis" + vorbisComment("v", {"ARTIST=Queen", "X=" + std::string(1500, 'x')}) + "\x01";
    const std::string overTwoPages = kIdentification +
                                     oggPage(0, -1, 7, {longComment.substr(0, 1020)}, true) +
                                     oggPage(1, 0, 7, {longComment.substr(1020), kSetup});
    // Another stream's page, with two packets of its own, between the first stream's two.
    const std::string otherStreamBetween = kIdentification +
                                           oggPage(2, 0, 9, {opusHead(0), "OpusTags"}) +
                                           oggPage(0, 0, 7, {kComment});
    const struct {
        const char* layout;
        std::string file;
        std::uint64_t end;
    } cases[] = {
        {"Vorbis: comment and setup on the second page", commentAndSetup + kAudioPage,
         commentAndSetup.size()},
        {"Opus", opus + kAudioPage, opus.size()},
        {"a comment over two pages", overTwoPages + kAudioPage, overTwoPages.size()},
        {"another stream's page between", otherStreamBetween + kAudioPage,
         otherStreamBetween.size()},
    };
    for (const auto& c : cases) EXPECT_EQ(extentOf(c.file), c.end) << c.layout;
}

TEST(OggExtent, ReachesOneLongestPagePastAPacketThatGoesOn) {
    // The second page's table is held and ends with a 255: the comment goes on past it.
    const std::string secondPage = oggPage(0, -1, 7, {std::string(255 * 20, 'c')}, true);
    const std::string file = kIdentification + secondPage + oggPage(1, 0, 7, {"rest"});
    EXPECT_EQ(extentOf(file), kIdentification.size() + secondPage.size() + ogg::kMaxPageLength);
    // The second page's table itself is past the bytes held.
    const std::string cut = file.substr(0, kIdentification.size() + 30);
    EXPECT_EQ(ogg::tagExtent(cut), kIdentification.size() + ogg::kMaxPageLength);
}

TEST(OggExtent, TellsNothingOfBytesThatAreNoOggPage) {
    for (const std::string& bytes :
         {audio(5000), flacFile(streamInfo(44100, 1, true)), std::string("OggS"), std::string()})
        EXPECT_EQ(extentOf(bytes), std::nullopt) << bytes.substr(0, 8);
}

}  // namespace
}  // namespace tunewright
