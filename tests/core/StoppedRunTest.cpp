// A run asked to stop: it ends with RunStoppedError at the next file, keeps the old playlist
// byte for byte and leaves no temporary file, whichever steps the run had built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "PlaylistRun.h"
#include "SettingsBuilder.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using test::readFile;
using test::TempDir;

// Asks the run to stop once `stopAfter` files have been visited.
class StoppingProgress : public RunProgress {
  public:
    StoppingProgress(std::stop_source& source, int stopAfter)
        : source_(source), stopAfter_(stopAfter) {}
    void fileVisited(int count) override {
        visited = count;
        if (count >= stopAfter_) source_.request_stop();
    }
    int visited = 0;

  private:
    std::stop_source& source_;
    int stopAfter_;
};

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct StopCase {
    const char* name;
    int stopAfter;                           // 0: asked before the run starts
    bool tagTest;                            // a comparison set: the filter and the reads ahead
    bool shaped;                             // the lines held by the shaped playlist
    std::optional<std::string> oldPlaylist;  // absent: there was none
};

class StoppedRun : public testing::TestWithParam<StopCase> {};

TEST_P(StoppedRun, EndsWithTheErrorAndKeepsTheOldPlaylist) {
    const StopCase& c = GetParam();
    TempDir tree;
    for (int i = 0; i < 40; ++i) tree.file("music/" + std::to_string(i) + ".mp3");
    const std::string out = tree.path("lists/out.m3u");
    tree.directory("lists");
    if (c.oldPlaylist) tree.file("lists/out.m3u", *c.oldPlaylist);
    const std::vector<std::string> before = namesIn(tree.path("lists"));

    PlaylistRequest request{{tree.path("music")}, out, {}};
    if (c.tagTest) request.search = test::settings({{TagField::Artist, "Is Not", "nobody"}});
    if (c.shaped) request.shape.order = PlaylistOrder::Path;
    std::stop_source source;
    if (c.stopAfter == 0) source.request_stop();
    request.stop = source.get_token();
    StoppingProgress progress(source, c.stopAfter);

    try {
        (void)runPlaylist(request, progress);
        FAIL() << "the run completed";
    } catch (const RunStoppedError& e) {
        EXPECT_STREQ(e.what(), c.oldPlaylist ? "Stopped; the old playlist was kept"
                                             : "Stopped; no playlist was written");
    }
    EXPECT_EQ(progress.visited, c.stopAfter) << "the run went on after the stop";
    if (!c.oldPlaylist) {
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_EQ(namesIn(tree.path("lists")), before) << "a file was left or taken";
    if (c.oldPlaylist) {
        EXPECT_EQ(readFile(out), *c.oldPlaylist);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedRun,
    testing::Values(StopCase{"BeforeTheFirstFile", 0, false, false, "old\n"},
                    StopCase{"PlainList", 3, false, false, "old line\n"},
                    StopCase{"PlainListWithoutAnOldPlaylist", 3, false, false, std::nullopt},
                    StopCase{"TagTest", 5, true, false, "old line\n"},
                    StopCase{"Shaped", 7, false, true, "#EXTM3U\nold\n"},
                    StopCase{"ShapedWithTagTest", 39, true, true, ""}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(StoppedRun, APlaylistWrittenInPlaceIsToldIncomplete) {
    TempDir tree;
    for (int i = 0; i < 5; ++i) tree.file("music/" + std::to_string(i) + ".mp3");
    std::stop_source source;
    PlaylistRequest request{{tree.path("music")}, "/dev/null", {}};
    request.stop = source.get_token();
    StoppingProgress progress(source, 2);
    try {
        (void)runPlaylist(request, progress);
        FAIL() << "the run completed";
    } catch (const RunStoppedError& e) {
        EXPECT_STREQ(e.what(), "Stopped; the playlist is incomplete");
    }
}

TEST(StoppedRun, ATokenNeverAskedLetsTheRunComplete) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string out = tree.path("out.m3u");
    std::stop_source source;
    PlaylistRequest request{{tree.path("music")}, out, {}};
    request.stop = source.get_token();
    StoppingProgress progress(source, 2);
    const RunSummary summary = runPlaylist(request, progress);
    EXPECT_EQ(summary.linesWritten, 1u);
    EXPECT_EQ(readFile(out), tree.path("music/a.mp3") + "\n");
}

}  // namespace
}  // namespace tunewright
