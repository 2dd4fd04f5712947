// tagdump --modern on FLAC files: the same JSON as for an ID3 tag, naming the format, and the
// errors of malformed metadata in the same form as the ID3 reader's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "FlacBytes.h"
#include "Mp4Bytes.h"
#include "OggBytes.h"
#include "TagBytes.h"
#include "TagJson.h"
#include "TempDir.h"

using namespace tunewright::test;
using Json = nlohmann::ordered_json;

namespace {

// Parsing the output back means that a dump which is not valid JSON throws and fails the test. The
// ordered JSON type keeps keys as they were written, which the checks on key order and on dump()
// strings rely on.
Json dumped(const std::string& path, bool modern) {
    std::ostringstream out;
    tagdump::writeFile(out, path, modern);
    return Json::parse(out.str());
}

// Follows one FLAC file through the whole dump: the key order, the frames, the labels, the genre
// and the length.
TEST(FlacDump, NamesTheFormatAndGivesTheFieldsTheRunReads) {
    TempDir dir;
    dir.file("song.FLAC",
             flacFile(streamInfo(48000, 48000 * 90) +
                      block(4,
                            vorbisComment("v", {"TITLE=Jóga", "ARTIST=Björk", "GENRE=17",
                                                "GENRE=Electronic", "DATE=1997"}),
                            true)));
    const Json j = dumped(dir.path("song.FLAC"), true);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    // The comparison is exact, so an added key such as "error", a missing one or a changed order
    // fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"path", "format", "version", "frames", "labels",
                                              "genre_as_tested", "seconds"}));
    EXPECT_EQ(j["format"], "FLAC");
    // The frames do not follow the file, which has TITLE before ARTIST, and the two GENRE fields
    // come out as one frame with a list. Comparing the dumped text checks the order of keys inside
    // each object too.
    EXPECT_EQ(
        j["frames"].dump(),
        R"([{"id":"ARTIST","value":{"text":"Björk"},"raw_len":null},)"
        R"({"id":"TITLE","value":{"text":"Jóga"},"raw_len":null},)"
        R"({"id":"DATE","value":{"text":"1997"},"raw_len":null},)"
        R"({"id":"GENRE","value":{"list":[{"text":"17"},{"text":"Electronic"}]},"raw_len":null}])");
    // Labels the file has no field for (album, track, comment) are present as null, not left out.
    EXPECT_EQ(
        j["labels"].dump(),
        R"({"album":null,"performer":{"text":"Björk"},"title":{"text":"Jóga"},"track":null,"year":{"text":"1997"},"genre":{"list":[{"text":"17"},{"text":"Electronic"}]},"comment":null})");
    // The bare "17" is looked up as a genre number and gives "Rock"; a name such as "Electronic"
    // stays as written.
    EXPECT_EQ(j["genre_as_tested"].dump(), R"(["Rock","Electronic"])");
    // 48000 * 90 samples at 48000 a second make 90 seconds.
    EXPECT_EQ(j["seconds"], 90);
}

// Each Ogg codec named as such, with the length from the last page.
TEST(FlacDump, NamesEachOggCodec) {
    TempDir dir;
    const std::string comment = vorbisComment("v", {"ALBUM=Arrival"});
    // One closing page serves all three files: its position 192000 is 4 seconds at 48000 a second.
    // Opus counts positions at that rate by definition, and the other two streams declare it.
    const std::string end = oggPage(4, 48000 * 4, 5, {"audio"});
    // In a Vorbis stream the comment packet ends with a framing bit, the "\x01" here; the Opus and
    // FLAC forms of the same comment have none.
    dir.file("a.ogg", oggPage(2, 0, 5, {vorbisIdentification(48000)}) +
                          oggPage(0, 0, 5, {"\x03vorbis" + comment + "\x01"}) + end);
    dir.file("b.opus",
             oggPage(2, 0, 5, {opusHead(0)}) + oggPage(0, 0, 5, {"OpusTags" + comment}) + end);
    dir.file("c.oga", oggPage(2, 0, 5, {flacMappingHead(48000)}) +
                          oggPage(0, 0, 5, {block(4, comment, true)}) + end);
    // Each codec must give the same album and length, so just the format name differs between the
    // cases; the file name after each check tells which one failed.
    for (const auto& [file, format] :
         {std::pair{"a.ogg", "Ogg Vorbis"}, std::pair{"b.opus", "Opus"},
          std::pair{"c.oga", "Ogg FLAC"}}) {
        const Json j = dumped(dir.path(file), true);
        EXPECT_EQ(j["format"], format) << file;
        EXPECT_EQ(j["labels"]["album"].dump(), R"({"text":"Arrival"})") << file;
        EXPECT_EQ(j["seconds"], 4) << file;
    }
}

TEST(FlacDump, NamesMp4AndItsItems) {
    TempDir dir;
    // The genre item holds the two bytes 00 12, hence the explicit length 2. MP4 counts genres
    // from one, so 18 there is ID3's 17. The name "\xA9" "alb" is split in two because the 'a'
    // would otherwise be read as a further hex digit of the escape.
    dir.file("a.m4a",
             box("ftyp", "M4A ") + box("moov", timeHeader("mvhd", 100, 250) +
                                                   udta(item("gnre", std::string("\0\x12", 2), 0) +
                                                        item("\xA9"
                                                             "alb",
                                                             "Arrival"))));
    const Json j = dumped(dir.path("a.m4a"), true);
    EXPECT_EQ(j["format"], "MP4");
    // The name's byte A9 comes out as the character U+00A9, and the genre in ID3's reference form
    // "(17)". The album is listed first although the file stores it second.
    EXPECT_EQ(j["frames"].dump(),
              "[{\"id\":\"\u00a9alb\",\"value\":{\"text\":\"Arrival\"},\"raw_len\":null},"
              "{\"id\":\"gnre\",\"value\":{\"text\":\"(17)\"},\"raw_len\":null}]");
    EXPECT_EQ(j["genre_as_tested"].dump(), R"(["Rock"])");
    // A duration of 250 at 100 units a second is 2.5 seconds.
    EXPECT_EQ(j["seconds"], 2.5);
}

// An ID3 tag, in an MP3 file or a WAV file's chunk, keeps its form; under the switch its bare
// genre number is tested as the reference it stands for, as the run tests it.
TEST(FlacDump, NamesBareGenreNumbersOfId3TagsAsTheModernRunTestsThem) {
    TempDir dir;
    // Version 2.4 separates several values in one frame with a zero byte; the length 6 (2 + 1 + 3)
    // keeps that zero and what follows it.
    const std::string id3 = tag(4, 0, frame4("TCON", text(3, std::string("17\0Pop", 6))));
    dir.file("a.mp3", id3 + audio(300));
    // A RIFF chunk's size counts its content without the padding byte that an odd length requires.
    // This tag is 10 + 10 + 7 = 27 bytes, so one zero follows it.
    const std::string chunk = "id3 " + littleEndian32(static_cast<std::uint32_t>(id3.size())) +
                              id3 + std::string(id3.size() % 2, '\0');
    // The outer size covers the 4 bytes of "WAVE" and the whole chunk: 4 + 36 = 40.
    dir.file("b.wav", "RIFF" + littleEndian32(static_cast<std::uint32_t>(4 + chunk.size())) +
                          "WAVE" + chunk);
    for (const char* file : {"a.mp3", "b.wav"}) {
        const Json modern = dumped(dir.path(file), true);
        EXPECT_FALSE(modern.contains("format")) << file;
        EXPECT_EQ(modern["genre_as_tested"].dump(), R"(["Rock","Pop"])") << file;
    }
    // Without the switch the bare number is tested as the text "17".
    EXPECT_EQ(dumped(dir.path("a.mp3"), false)["genre_as_tested"].dump(), R"(["17","Pop"])");
}

TEST(FlacDump, ReadsAsID3WithoutTheSwitchAndGivesErrorsInTheirForm) {
    TempDir dir;
    dir.file("plain.flac", flacFile(streamInfo(44100, 0, true)));
    // A STREAMINFO block has 34 bytes by definition, so 33 makes it malformed.
    dir.file("broken.flac", flacFile(block(0, std::string(33, '\0'), true)));
    // Without --modern, as before: the ID3 reader, which finds no tag.
    EXPECT_EQ(dumped(dir.path("plain.flac"), false)["version"], nullptr);
    EXPECT_FALSE(dumped(dir.path("plain.flac"), false).contains("format"));
    // A sample count of 0 means unknown in FLAC, so the length is null and not 0.
    EXPECT_EQ(dumped(dir.path("plain.flac"), true)["seconds"], nullptr);
    // Offset 8 is where the block's content starts: 4 bytes of "fLaC" and 4 of block header come
    // before it.
    EXPECT_EQ(
        dumped(dir.path("broken.flac"), true)["error"].dump(),
        R"({"kind":"FormatError","message":"FLAC: STREAMINFO of 33 bytes, not 34 at offset 8","offset":8})");
}

}  // namespace
