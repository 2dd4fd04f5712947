// ID3v1 and ID3v1.1 tags in the last 128 bytes, read into pseudo-frames.
#include <gtest/gtest.h>

#include "Genres.h"
#include "Readings.h"
#include "TagBytes.h"

using namespace tunewright::test;

namespace {

// Feeds the reader 128-byte blocks built field by field and checks which pseudo-frames come out.
// The helper here fetches a value as bytes and keeps an absent frame apart from an empty one;
// std::get throws if a value is of another kind, so the tests that use it also pin the kind. The
// cases go from field order and trimming through the genre and track bytes to the conditions under
// which a tag is recognised at all.
std::optional<std::string> bytesValue(const id3::Reader& reader, std::string_view id) {
    const auto value = reader.getValue(id);
    if (!value) return std::nullopt;
    return std::get<id3::Bytes>(*value).bytes;
}

TEST(Id3v1, FieldsBecomePseudoFramesInOrder) {
    const auto reader = readStream(
        audio(500) + v1({"Silence", "piman", "Quod Libet Test Data", "2004", "Comment", 50}));
    ASSERT_TRUE(reader.header());
    EXPECT_EQ(reader.header()->majorVersion, 1);
    EXPECT_EQ(reader.header()->revision, 0);
    std::vector<std::string> ids;
    for (const auto& f : reader.allFrames()) ids.push_back(f.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"v1title", "v1performer", "v1album", "v1year",
                                             "v1comment", "v1genre"}));
    EXPECT_EQ(bytesValue(reader, "v1title"), "Silence");
    EXPECT_EQ(bytesValue(reader, "v1album"), "Quod Libet Test Data");
    EXPECT_EQ(bytesValue(reader, "v1genre"), "Darkwave");
    // rawData is the whole field, zero bytes included; for the genre the one byte.
    EXPECT_EQ(reader.getRawData("v1title"), "Silence" + std::string(23, '\0'));
    EXPECT_EQ(reader.getRawData("v1genre"), bytes({50}));
    // Pseudo-frames keep the other fields at their initial values.
    const id3::Frame& title = reader.allFrames()[0];
    // There is no frame header to take a size from, hence 0 although rawData holds 30 bytes.
    EXPECT_EQ(title.size, 0u);
    EXPECT_EQ(title.flags, 0);
}

struct FieldCase {
    const char* name;
    std::string title;                 // the 30 raw bytes (padded with zeros)
    std::optional<std::string> value;  // absent: no "v1title" frame
};

class V1Trimming : public testing::TestWithParam<FieldCase> {};

// The order of the two steps shows in SpacesBeforeZerosStay. The field ends in zeros, which are
// not blanks, so trimming removes just the two leading spaces; the cut at the first zero then
// leaves "Song  ". Cutting first would give "Song".
TEST_P(V1Trimming, BlanksGoFromTheEndsThenTheFieldEndsAtItsFirstZero) {
    const auto reader = readStream(v1({GetParam().title, "", "", "", "", 0}));
    EXPECT_EQ(bytesValue(reader, "v1title"), GetParam().value);
    // A field that comes out empty produces no frame, so its raw bytes cannot be fetched either.
    EXPECT_EQ(reader.getRawData("v1title").has_value(), GetParam().value.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Id3v1, V1Trimming,
    testing::Values(FieldCase{"SpacesBeforeZerosStay", "  Song  ", "Song  "},
                    FieldCase{"FullFieldTrimmed", "  Song" + std::string(24, ' '), "Song"},
                    FieldCase{"TabsAndNewlines", "\t\r\nSong\n\t" + std::string(21, ' '), "Song"},
                    FieldCase{"AllSpaces", std::string(30, ' '), std::nullopt},
                    FieldCase{"AllZeros", "", std::nullopt},
                    FieldCase{"TextAfterZeroDropped", std::string("Ab\0cd", 5), "Ab"},
                    FieldCase{"LeadingZero", std::string("\0Song", 5), std::nullopt},
                    FieldCase{"HighBytesKept", "Caf\xE9", "Caf\xE9"}),
    [](const auto& info) { return info.param.name; });

// Numbers from 148 up have no name and come out in parentheses, the way a genre reference is
// written in a text frame.
TEST(Id3v1, GenreByteNamesOrNumbers) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Blues"}, {17, "Rock"}, {147, "Synthpop"}, {148, "(148)"}, {255, "(255)"}};
    for (const auto& [genre, name] : cases) {
        const auto reader = readStream(v1({"", "", "", "", "", genre}));
        EXPECT_EQ(bytesValue(reader, "v1genre"), name) << genre;
        // Every other field is empty: the genre frame is the only one.
        EXPECT_EQ(reader.allFrames().size(), 1u);
    }
    // Indexes 0 to 147 are therefore valid, which makes 147 and 148 in the cases above the two
    // sides of the limit.
    EXPECT_EQ(id3::kGenres.size(), 148u);
    EXPECT_EQ(id3::kGenres[7], "Hip - Hop");
    EXPECT_EQ(id3::kGenres[133], "Negerpunk");
}

TEST(Id3v1, Version11TrackNumber) {
    std::string comment = "A comment";
    // Filling up with zeros also sets index 28, which is byte 125 of the block, since the comment
    // starts at 3 + 30 + 30 + 30 + 4 = 97.
    comment.resize(30, '\0');
    comment[29] = 12;  // byte 126 of the block; byte 125 is 0
    const auto reader = readStream(v1({"T", "", "", "", comment, 1}));
    EXPECT_EQ(reader.header()->revision, 1);
    EXPECT_EQ(bytesValue(reader, "v1track"), "12");
    // Unlike the genre, whose raw data is the single byte of the block, the track has its decimal
    // digits as raw data.
    EXPECT_EQ(reader.getRawData("v1track"), "12");
    EXPECT_EQ(bytesValue(reader, "v1comment"), "A comment");
    EXPECT_EQ(reader.allFrames().back().id, "v1track");
}

TEST(Id3v1, LongCommentStopsAtTheZeroBeforeTheTrack) {
    std::string comment(28, 'c');
    comment += bytes({0, 7});
    const auto reader = readStream(v1({"", "", "", "", comment, 1}));
    // The cut at the first zero keeps the track byte 7 out of the comment.
    EXPECT_EQ(bytesValue(reader, "v1comment"), std::string(28, 'c'));
    EXPECT_EQ(bytesValue(reader, "v1track"), "7");
}

// A zero at byte 125 marks a track only if byte 126 is not zero; otherwise each short comment
// padded with zeros would gain a track 0.
TEST(Id3v1, NoTrackWhenBothLastCommentBytesAreZeroOrByte125IsNot) {
    const auto zeros = readStream(v1({"", "", "", "", "short", 1}));
    EXPECT_EQ(zeros.header()->revision, 0);
    EXPECT_FALSE(zeros.getValue("v1track"));
    const auto full = readStream(v1({"", "", "", "", std::string(30, 'c'), 1}));
    EXPECT_EQ(full.header()->revision, 0);
    EXPECT_FALSE(full.getValue("v1track"));
}

// The block starts at offset 0 here, the smallest input that can hold a tag.
TEST(Id3v1, Exactly128BytesIsATag) {
    const auto reader = readStream(v1({"Only", "", "", "", "", 0}));
    EXPECT_EQ(bytesValue(reader, "v1title"), "Only");
}

// Dropping the first letter leaves 127 bytes, and the appended x moves "TAG" to 129 bytes from the
// end. The marker counts only at exactly 128.
TEST(Id3v1, ShortOrUntaggedDataHasNoTag) {
    for (const std::string& data :
         {std::string("TAG") + std::string(100, 'x'), v1({"Title", "", "", "", "", 0}).substr(1),
          audio(127), audio(2000), v1({"Title", "", "", "", "", 0}) + "x"}) {
        const auto reader = readStream(data);
        EXPECT_FALSE(reader.header()) << data.size();
        EXPECT_TRUE(reader.allFrames().empty());
    }
}

// The version 2.3 tag has an album but no title, so a reader that filled gaps from the block at
// the end would be caught by the lookup of "title".
TEST(Id3v1, NotReadWhenTheDataStartsWithId3) {
    const auto reader = readStream(tag(3, 0, frame3("TALB", text(0, "V2"))) + audio(100) +
                                   v1({"V1 title", "", "", "", "", 0}));
    EXPECT_EQ(reader.header()->majorVersion, 3);
    EXPECT_FALSE(reader.getValue("v1title"));
    EXPECT_FALSE(reader.getValue("title"));
}

TEST(Id3v1, BrokenId3v2StartIsNotFollowedByV1) {
    // "ID3" with an unsupported version is an error even when an ID3v1 tag is at the end.
    EXPECT_THROW(readStream(header(9, 0, 0, 0) + audio(100) + v1({"T", "", "", "", "", 0})),
                 id3::Id3Error);
}

}  // namespace
