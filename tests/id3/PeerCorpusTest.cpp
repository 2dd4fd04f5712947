// Files written by other taggers (and broken ones their authors collected): every one is read
// without a crash and either yields a tag or one of the reader's errors, alike from a path and a
// stream and alike by a full and a lean reader; a few are checked against the values their
// manifest states. Built and registered only where the corpus folder exists
// (TUNEWRIGHT_PEER_CORPUS).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Reader.h"
#include "Readings.h"
#include "SameAnswers.h"

namespace {

using tunewright::test::outcomeOf;

const std::filesystem::path kCorpus = TUNEWRIGHT_PEER_CORPUS;

std::filesystem::path corpusFile(const std::string& name) {
    return kCorpus / name;
}

std::vector<std::filesystem::path> corpusFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
        const auto name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "MANIFEST.tsv" && name != "README.md")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A label's value as code points ("" for absent), a list joined with "|".
std::u32string label(const id3::Reader& reader, std::string_view name) {
    const auto value = reader.getValue(name);
    if (!value) return U"";
    std::u32string scratch;
    if (const auto* list = std::get_if<id3::TagList>(&*value)) {
        std::u32string joined;
        for (const auto& s : *list) joined += std::u32string(id3::codePoints(s, scratch)) + U"|";
        return joined;
    }
    const id3::TagString s = std::holds_alternative<id3::Text>(*value)
                                 ? id3::TagString(std::get<id3::Text>(*value))
                                 : id3::TagString(std::get<id3::Bytes>(*value));
    return std::u32string(id3::codePoints(s, scratch));
}

TEST(PeerCorpus, EveryFileGivesATagOrAReaderErrorAlikeFromPathAndStream) {
    ASSERT_TRUE(std::filesystem::is_directory(kCorpus))
        << "peer corpus not found at " << kCorpus
        << " (configure with -DTUNEWRIGHT_PEER_CORPUS=...)";
    const auto files = corpusFiles();
    ASSERT_GE(files.size(), 80u);
    for (const auto& path : files) {
        const std::string fromPath = outcomeOf([&] { return id3::Reader(path); });
        const std::string fromStream = outcomeOf([&] {
            std::ifstream stream(path, std::ios::binary);
            return id3::Reader(stream);
        });
        EXPECT_EQ(fromPath, fromStream) << path;
        EXPECT_EQ(fromPath.find("FileAccessError"), std::string::npos) << path;
    }
}

TEST(FrameData, PeerCorpusFilesAreAnsweredAsByAFullReader) {
    ASSERT_TRUE(std::filesystem::is_directory(kCorpus)) << kCorpus;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        tunewright::test::expectSameAnswers(
            tunewright::test::readPath(entry.path(), id3::FrameData::All),
            tunewright::test::readPath(entry.path(), id3::FrameData::ValuesOnly));
        ++files;
    }
    EXPECT_GT(files, 0);
}

struct Expected {
    const char* file;
    std::vector<std::pair<const char*, std::u32string>> labels;
};

class ManifestValues : public testing::TestWithParam<Expected> {};

TEST_P(ManifestValues, AreRead) {
    const id3::Reader reader(corpusFile(GetParam().file));
    for (const auto& [name, value] : GetParam().labels)
        EXPECT_EQ(label(reader, name), value) << name;
}

INSTANTIATE_TEST_SUITE_P(
    PeerCorpus, ManifestValues,
    testing::Values(
        Expected{"mutagen/silence-44-s-v1.mp3",
                 {{"title", U"Silence"},
                  {"performer", U"piman"},
                  {"album", U"Quod Libet Test Data"},
                  {"year", U"2004"},
                  {"track", U"2"},
                  {"genre", U"Darkwave"}}},
        Expected{"mutagen/id3v23_unsynch.id3",
                 {{"performer", U"Nina Simone"}, {"title", U"My babe just cares for me"}}},
        Expected{"mutagen/id3v24_extended_header.id3", {{"title", U"One Second of Silence"}}},
        Expected{"mutagen/id3v22-test.mp3",
                 {{"track", U"3/11"},
                  {"performer", U"Anais Mitchell"},
                  {"album", U"Hymns for the Exiled"}}},
        // An ID3v2 tag hides the ID3v1 tag: the album that only ID3v1 has is not found.
        Expected{"mutagen/id3v1v2-combined.mp3",
                 {{"performer", U"Anais Mitchell"}, {"track", U"3/11"}, {"album", U""}}},
        // Two TPE1 frames: the label answers from the later one.
        Expected{"mutagen/silence-44-s.mp3", {{"performer", U"jzig"}, {"title", U"Silence"}}},
        Expected{
            "taglib/extended-header.mp3",
            {{"title", U"Druids"}, {"performer", U"Excelsis"}, {"album", U"Vo Chrieger U Drache"}}},
        Expected{"taglib/ape-id3v1.mp3", {{"title", U"Title"}}},
        Expected{"taglib/mac-399-tagged.ape", {{"title", std::u32string(30, U'x')}}},
        Expected{"taglib/rare_frames.mp3", {{"genre", U"13"}}},
        Expected{"taglib/w000.mp3", {{"W000", U"lukas.lalinsky@example.com____"}}},
        Expected{"rust-id3/id3v1.id3",
                 {{"title", U"Title"},
                  {"performer", U"Artist"},
                  {"album", U"Album"},
                  {"year", U"2017"},
                  {"comment", U"Comment"},
                  {"track", U"1"},
                  {"genre", U"Trance"}}},
        Expected{"rust-id3/id3v22.id3",
                 {{"title", U"Henry Frottey INTRO"},
                  {"genre", U"H\u00F6rbuch & Gesprochene Inhalte"},
                  {"year", U"2015"}}},
        Expected{"rust-id3/id3v24_ext.id3",
                 {{"title", U"Title"},
                  {"performer", U"Artist"},
                  {"album", U"Album"},
                  {"genre", U"Genre"},
                  {"track", U"02"}}},
        Expected{"rust-id3/github-issue-73.id3", {{"track", U"9"}}},
        Expected{"rust-id3/multi-tags.mp3",
                 {{"performer", U"First/Secondary"}, {"genre", U"Pop/Trip-Hop"}}},
        Expected{"taglib/tagged.tta", {{"title", U"TestTitle"}}},
        // Files without a tag at the start or the end.
        Expected{"taglib/garbage.mp3", {{"title", U""}}},
        Expected{"mutagen/emptyfile.mp3", {{"title", U""}}}),
    [](const auto& info) {
        std::string name = std::filesystem::path(info.param.file).stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The error's class, where reading stopped, and its message.
struct ExpectedError {
    const char* file;
    std::string outcome;
};

class ManifestErrors : public testing::TestWithParam<ExpectedError> {};

TEST_P(ManifestErrors, AreReported) {
    EXPECT_EQ(outcomeOf([&] { return id3::Reader(corpusFile(GetParam().file)); }),
              GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    PeerCorpus, ManifestErrors,
    testing::Values(
        ExpectedError{"mutagen/almostempty.mpc", "Id3Error@10: Unsupported major version: 32"},
        ExpectedError{"taglib-history/id3v2-invalid-version.mp3",
                      "Id3Error@10: Unsupported major version: 255"},
        // The extended-header flag is set but no extended header follows.
        ExpectedError{"mutagen/issue_21.id3",
                      "Id3Error@14: Long read (rev4ehdata): (177367598 > 242)"},
        // Data-length indicator flag on a frame of size 1: its four bytes are read first.
        ExpectedError{"taglib/broken-tenc.id3",
                      "Id3Error@24: Frame too small for its flag fields (TENC): (1 < 4)"},
        // The tag's declared size runs 1024 bytes past the end of the file (4088 bytes).
        ExpectedError{"taglib/compressed_id3_frame.mp3",
                      "Id3Error@4088: Short read (rev4id): (0 < 4)"},
        // Frame unsynchronisation is recorded, not undone: the stuffed UTF-16 has an odd length.
        ExpectedError{"taglib/unsynch24.id3",
                      "DecodeError@28: Frame TIT2: UTF-16 text of odd length (7 bytes)"}),
    [](const auto& info) {
        std::string name = std::filesystem::path(info.param.file).stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
