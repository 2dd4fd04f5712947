// The names --modern selects, and the count of files a run without it passes over that it would
// have selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioPath.h"
#include "OtherAudioNames.h"

namespace tunewright {
namespace {

struct NameCase {
    std::string path;
    bool modern;  // isModernAudioPath
};

const std::vector<NameCase> kNameCases = {
    {"/music/song.mp3", true},
    {"/music/SONG.MP3", true},
    {"/music/song.Mp3", true},
    {"a.m4a", true},
    {"a.M4B", true},
    {"a.mp4a", true},
    {"a.mp4p", true},
    {"a.aac", true},
    {"a.FLAC", true},
    {"a.ogg", true},
    {"a.Oga", true},
    {"a.opus", true},
    {"a.wav", true},
    {"a.aiff", true},
    {"a.AIF", true},
    {"/music/song.mp3.part", false},  // ".mp3" further on is not the name's ending
    {"/music/notes.mp3.txt", false},
    {"/music/live.mp3s/cover.jpg", false},  // only the last component counts
    {"/music/album.flac/cover.jpg", false},
    {"/music/.mp3", false},  // nothing before the ending
    {".flac", false},
    {"x.mp4", false},
    {"x.mp3 ", false},
    {"x.aiff.", false},
    {"", false},
    {"/", false},
    {"x\n.mp3", true},  // selected, then left out for its line break
    {"caf\xe9.OPUS", true},
    {"song", false},
};

TEST(ModernAudioPath, SelectsByTheNamesEnding) {
    for (const auto& [path, modern] : kNameCases)
        EXPECT_EQ(isModernAudioPath(path), modern) << "path '" << path << "'";
}

// Every name the window's rule selects by its ending is one --modern selects too.
TEST(ModernAudioPath, KeepsEveryEndingTodaysRuleSelects) {
    for (const char* name : {"a.mp3", "a.mp4a", "a.mp4p"}) {
        EXPECT_TRUE(isAudioPath(name)) << name;
        EXPECT_TRUE(isModernAudioPath(name)) << name;
    }
}

class Listed : public FileVisitor {
  public:
    void fileListed(const std::string& path, const SharedDirectory&) override {
        paths.push_back(path);
    }
    std::vector<std::string> paths;
};

// Counts over one listing: each file is handed on, whatever is counted.
struct CountCase {
    bool modern;
    std::uint64_t passedOver;
    std::uint64_t modernNames;
};

TEST(OtherAudioNames, CountsNamesTheRunPassesOver) {
    const std::vector<std::string> files = {
        "/m/a.mp3",       // selected either way
        "/m/b.MP3",       // another case: a name of both tables
        "/m/c.flac",      // another format of both tables
        "/m/d.aiff",      // only --modern's
        "/m/e.mp3.part",  // selected today, not by --modern
        "/m/f.txt",       // neither
        "/m/x\n.mp3",     // selected but for its line feed: not passed over
    };
    for (const auto& [modern, passedOver, modernNames] : {
             CountCase{false, 2, 3},
             CountCase{true, 0, 0},
         }) {
        Listed next;
        OtherAudioNames counter(next, modern);
        for (const std::string& file : files) counter.fileListed(file, nullptr);
        EXPECT_EQ(next.paths, files) << "modern " << modern;
        EXPECT_EQ(counter.passedOver(), passedOver) << "modern " << modern;
        EXPECT_EQ(counter.modernNames(), modernNames) << "modern " << modern;
    }
}

}  // namespace
}  // namespace tunewright
