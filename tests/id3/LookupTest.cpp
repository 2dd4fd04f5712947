// getValue by frame id and by label, with the label fall-through; getRawData.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "Labels.h"
#include "Readings.h"
#include "TagBytes.h"
#include "TagValues.h"

using namespace tunewright::test;

namespace {

// What getValue answers for each frame id or label; std::nullopt for no value.
using Answers = std::initializer_list<std::pair<std::string_view, std::optional<id3::TagValue>>>;

void expectAnswers(const id3::Reader& reader, Answers answers) {
    // The key is streamed so that a mismatch names it; the keys after it are still checked.
    for (const auto& [key, value] : answers) EXPECT_EQ(reader.getValue(key), value) << key;
}

TEST(Lookup, EmptyFrameValueAnswersItsIdButALabelPassesOverIt) {
    const auto reader =
        readStream(tag(3, 0, frame3("TALB", text(0, "")) + frame3("TOAL", text(0, "Original"))));
    // An id asks for one frame, so TALB's empty text is itself the answer; the label counts empty
    // text as nothing found and goes on to TOAL.
    expectAnswers(reader, {{"TALB", T(U"")}, {"album", T(U"Original")}});
}

TEST(Lookup, LabelTriesItsFramesInOrder) {
    // TOPE stands before TPE1 in the tag, yet performer must answer TPE1: the label's order of ids
    // decides, not the order of the frames. The COMM data starts with a NUL, so its length, 9, is
    // given; from the literal alone the string would be empty. Only Nice, after the encoding byte,
    // language and empty description, is answered.
    const auto reader = readStream(
        tag(3, 0,
            frame3("TOPE", text(0, "Original artist")) + frame3("TPE1", text(0, "Artist")) +
                frame3("TIT2", text(0, "")) + frame3("TRCK", text(0, "3/11")) +
                frame3("TCON", text(0, "(17)")) + frame3("COMM", std::string("\0eng\0Nice", 9))));
    expectAnswers(reader, {{"performer", T(U"Artist")},
                           {"title", std::nullopt},  // empty, and nothing else to fall to
                           {"track", T(U"3/11")},
                           {"genre", T(U"(17)")},
                           {"comment", B("Nice")},
                           {"album", std::nullopt},
                           {"year", std::nullopt}});
}

TEST(Lookup, EmptyTextIsPassedOverAndAListIsAnswered) {
    // TPE1 holds only NULs, so performer falls through to TOPE. There the leading NUL is dropped
    // but the empty string between a and b stays: five bytes give three entries.
    const auto reader = readStream(tag(3, 0,
                                       frame3("TPE1", text(0, std::string("\0\0", 2))) +
                                           frame3("TOPE", text(0, std::string("\0a\0\0b", 5)))));
    EXPECT_EQ(reader.getValue("performer"),
              id3::TagValue(id3::TagList{id3::Text{U"a"}, id3::Text{U""}, id3::Text{U"b"}}));
}

TEST(Lookup, Version22TagAnswersLabelsFromThreeLetterIds) {
    const auto reader =
        readStream(tag(2, 0,
                       frame2("TT2", text(0, "Title")) + frame2("TAL", text(0, "Album")) +
                           frame2("TYE", text(0, "1999"))));
    expectAnswers(reader, {{"title", T(U"Title")}, {"album", T(U"Album")}, {"year", T(U"1999")}});
}

TEST(Lookup, Version24YearOnlyInTdrcIsAbsent) {
    // Asking for TDRC as well shows that the frame was read, so the missing year comes from the
    // ids the label tries.
    const auto reader = readStream(tag(4, 0, frame4("TDRC", text(3, "2004-05-06"))));
    expectAnswers(reader, {{"year", std::nullopt}, {"TDRC", T(U"2004-05-06")}});
}

TEST(Lookup, Id3v1OnlyFileAnswersIdsAndLabels) {
    // The values come back as bytes, not text, as ID3v1 states no encoding. Genre 17 is answered
    // by its name, Rock, whereas a TCON text of (17) stays as written.
    const auto reader =
        readStream(std::string(300, 'x') + v1({"Title", "Artist", "Album", "2004", "Comment", 17}));
    expectAnswers(reader, {{"v1title", B("Title")},
                           {"title", B("Title")},
                           {"performer", B("Artist")},
                           {"album", B("Album")},
                           {"year", B("2004")},
                           {"genre", B("Rock")},
                           {"comment", B("Comment")},
                           {"track", std::nullopt}});
}

TEST(Lookup, FrameWithoutValueGivesAbsentButItsRawData) {
    // Encoding byte, nine characters of MIME type, NUL, picture type and the NUL of an empty
    // description make 13 bytes; the raw data keeps them in front of the image.
    const std::string picture = std::string("\0image/png\0\3\0", 13) + "PNGDATA";
    const auto reader = readStream(tag(3, 0, frame3("APIC", picture)));
    EXPECT_FALSE(reader.getValue("APIC"));
    EXPECT_EQ(reader.getRawData("APIC"), picture);
    EXPECT_FALSE(reader.getRawData("TIT2"));
    EXPECT_FALSE(reader.getValue("nonsense"));
}

TEST(Lookup, RawDataIsOfTheLastFrameWithTheId) {
    const auto reader = readStream(tag(3, 0, frame3("PRIV", "one") + frame3("PRIV", "two")));
    EXPECT_EQ(reader.getRawData("PRIV"), "two");
}

TEST(Lookup, ReaderWithoutTagAnswersNothing) {
    const auto reader = readStream("no tag here, just some bytes");
    // Walking the mapping table itself brings a label added there under this check too.
    for (const id3::LabelMapping& mapping : id3::_simpleDataMapping)
        EXPECT_FALSE(reader.getValue(mapping.label)) << mapping.label;
}

}  // namespace
