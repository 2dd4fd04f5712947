// What a run hands on to the window, driven file by file with a clock of the test's own: the
// first file, then every file that comes 200 ms or more after the last one handed on, each with
// the counts after that file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "RunRelay.h"

namespace {

using namespace std::chrono_literals;

TEST(RunRelay, HandsOnTheFirstFileAndThenAFewTimesASecond) {
    RunRelay::Clock::time_point now;
    std::vector<RunSnapshot> posted;
    RunRelay relay([&](const RunSnapshot& s) { posted.push_back(s); }, [&] { return now; });
    struct File {
        std::chrono::milliseconds took;  // since the file before
        bool kept;
        int postedAfter;  // snapshots handed on after this file
    };
    // Files on a slow share and quick ones between them.
    const File files[] = {{0ms, true, 1},   {300ms, false, 2}, {150ms, true, 2}, {40ms, true, 2},
                          {10ms, false, 3}, {199ms, true, 3},  {1ms, false, 4},  {0ms, true, 4}};
    tunewright::RunSummary soFar;
    for (const File& file : files) {
        now += file.took;
        ++soFar.filesVisited;
        if (file.kept) ++soFar.linesWritten;
        soFar.filesListed = 100;
        relay.fileVisited(static_cast<int>(soFar.filesVisited));
        relay.fileReached("/music/" + std::to_string(soFar.filesVisited) + "/a.mp3");
        relay.countsUpdated(soFar);
        ASSERT_EQ(posted.size(), static_cast<std::size_t>(file.postedAfter))
            << "after file " << soFar.filesVisited;
        EXPECT_EQ(relay.last().counter, static_cast<int>(soFar.filesVisited));
        EXPECT_EQ(relay.last().filesKept, soFar.linesWritten);
    }
    // Each snapshot holds the counts after the file that handed it on.
    const std::vector<std::uint64_t> seen = {posted[0].filesSeen, posted[1].filesSeen,
                                             posted[2].filesSeen, posted[3].filesSeen};
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2, 5, 7}));
    const std::vector<std::uint64_t> kept = {posted[0].filesKept, posted[1].filesKept,
                                             posted[2].filesKept, posted[3].filesKept};
    EXPECT_EQ(kept, (std::vector<std::uint64_t>{1, 1, 3, 4}));
    // The folder of the last selected file before each, and the files listed.
    EXPECT_EQ(posted[2].folder, "/music/5");
    EXPECT_EQ(posted[3].folder, "/music/7");
    EXPECT_EQ(posted[3].filesListed, 100u);
}

}  // namespace
