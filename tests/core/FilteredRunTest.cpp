// Runs with tag tests set, over small trees of tagged files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "PlaylistRun.h"
#include "SampleLibrary.h"
#include "SettingsBuilder.h"
#include "TagBytes.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// Counts the calls and ignores the number passed, so that a test can tell whether the walk has
// begun.
class CountingProgress : public RunProgress {
  public:
    void fileVisited(int) override { ++visits; }
    int visits = 0;
};

// How a run reads the tags: in its turn or ahead, and on how many threads.
struct Reads {
    TagReads tags;
    unsigned threads;
    // Becomes the end of the test's name, where GoogleTest takes letters, digits and underscores.
    const char* name;
};

// The sample library; each test runs with the tags read each way.
class FilteredRun : public ::testing::TestWithParam<Reads> {
  protected:
    FilteredRun() { writeSampleLibrary(tree, "music"); }

    PlaylistRequest request(const SearchSettings& search) const {
        PlaylistRequest request{{tree.path("music")}, out, search, GetParam().tags};
        request.tagThreads = GetParam().threads;
        return request;
    }

    // The lines of the playlist, sorted: these tests care which files pass, not the walk order.
    Lines runWith(const SearchSettings& search, RunSummary* summary = nullptr) {
        CountingProgress progress;
        const RunSummary s = runPlaylist(request(search), progress);
        if (summary) *summary = s;
        Lines lines;
        std::istringstream text(readFile(out));
        // Cuts the temporary folder's path off each line, so that the expected names hold wherever
        // the tree lies.
        for (std::string line; std::getline(text, line);)
            lines.push_back(line.substr(tree.path("music/").size()));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    TempDir tree;
    // Built from `tree`, so it has to be declared after it. The playlist lies beside music/ and is
    // not met by the walk.
    const std::string out = tree.path("out.m3u");
};

TEST_P(FilteredRun, WritesOnlyFilesWhoseTagsPass) {
    const SearchSettings search = settings({{TagField::Artist, "Equals", "queen"}});
    RunSummary summary;
    EXPECT_EQ(runWith(search, &summary), (Lines{"both.mp3", "queen.mp3", "v1/queen-v1.mp3"}));
    // Of nine files visited, eight are selected by name and three pass the artist test. The two
    // unreadable tags are counted in the summary but are not mentioned in the message; the link
    // that cannot be opened is.
    EXPECT_EQ(summary.filesVisited, 9u);
    EXPECT_EQ(summary.filesSelected, 8u);
    EXPECT_EQ(summary.linesWritten, 3u);
    EXPECT_EQ(summary.tagsUnreadable, 2u);
    EXPECT_EQ(summary.filesUnopenable, 1u);  // the link to nothing
    EXPECT_EQ(completionMessage(summary, out), "Wrote file to " + out + "; could not open 1 file");
}

TEST_P(FilteredRun, CombinesFieldsAndComparisons) {
    using enum TagField;
    // Refuses the list "Abba", "Queen", as each pattern matches one of its strings.
    EXPECT_EQ(runWith(settings({{Artist, "Is Not", "Queen;Abba"}})),
              (Lines{"queen.mp3", "v1/queen-v1.mp3", "wings.mp3"}));
    EXPECT_EQ(runWith(settings({{Artist, "Is Not", "Q"}})), (Lines{"wings.mp3"}));
    // A second field widens the result: "Is Not Q" alone gives wings.mp3, and the year test adds
    // the two Queen files. A file is written as soon as one of the fields passes.
    EXPECT_EQ(runWith(settings({{Artist, "Is Not", "Q"}, {Year, "Equals", "197"}})),
              (Lines{"queen.mp3", "v1/queen-v1.mp3", "wings.mp3"}));
}

TEST_P(FilteredRun, TakesUnreadableTagsAsNoTag) {
    // ID3v1 genre 13 is "Pop".
    const SearchSettings search = settings({{TagField::Genre, "Equals", "None;Pop"}});
    // "None" passes files without a genre, and a file whose tag cannot be read or that cannot be
    // opened counts as one. So seven of the eight selected files are listed, and queen.mp3 is the
    // one left out.
    EXPECT_EQ(runWith(search), (Lines{"bad/dangling.mp3", "bad/not-utf8.mp3", "bad/short.mp3",
                                      "both.mp3", "untagged.mp3", "v1/queen-v1.mp3", "wings.mp3"}));
}

// Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
// here. The run has to return all the same and list the pipe as a file without a tag.
TEST_P(FilteredRun, ReadsAPipeWithoutWaitingForAWriter) {
    ASSERT_EQ(mkfifo(tree.path("music/bad/pipe.mp3").c_str(), 0644), 0);
    const Lines lines = runWith(settings({{TagField::Genre, "Equals", "None"}}));
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "bad/pipe.mp3") != lines.end());
}

TEST_P(FilteredRun, RefusesAnInvalidPatternBeforeTouchingThePlaylist) {
    const std::string previous = "/music/old.mp3\n/music/other.mp3\n";
    tree.file("out.m3u", previous);
    // One pattern of the four words is broken, the second one of the second field. The error has
    // to name that field and 'a(' alone, not the whole list; offset 2 is the end of its two
    // characters.
    const SearchSettings search =
        settings({{TagField::Album, "Equals", "x"}, {TagField::Artist, "Is Not", "Queen;a("}});
    CountingProgress progress;
    try {
        runPlaylist(request(search), progress);
        FAIL() << "no error";
    } catch (const InvalidPatternError& e) {
        EXPECT_STREQ(e.what(),
                     "Invalid Artist pattern 'a(': missing closing parenthesis at offset 2");
    }
    // The patterns are checked before the output is touched and before the walk: the old playlist
    // keeps its text and no file is visited.
    EXPECT_EQ(readFile(out), previous);
    EXPECT_EQ(progress.visits, 0);
}

TEST_P(FilteredRun, LeavesOutAndReportsFilesAPatternCannotDecide) {
    // No 'x' follows the 3000 letters, so a matcher that backtracks tries the many ways to split
    // them between the two nested repeats, until it reaches its limit.
    tree.file("music/long.mp3", tag(3, 0, frame3("TPE1", text(0, std::string(3000, 'a')))));
    const SearchSettings search = settings({{TagField::Artist, "Equals", "(a+)+x;wings"}});
    RunSummary summary;
    // The undecided file is left out and does not end the run: wings.mp3 still passes by the
    // second pattern of the same list.
    EXPECT_EQ(runWith(search, &summary), (Lines{"wings.mp3"}));
    EXPECT_EQ(summary.filesUndecided, 1u);
    EXPECT_EQ(completionMessage(summary, out),
              "Wrote file to " + out +
                  "; could not open 1 file; left out 1 file: Artist pattern '(a+)+x' was too "
                  "complex to match");
}

// Records the counts the run reports after each file.
class CountsProgress : public RunProgress {
  public:
    struct Counts {
        std::uint64_t visited, selected, written;
        // Lets the last report be compared with the summary as a whole.
        bool operator==(const Counts&) const = default;
    };
    void fileVisited(int) override {}
    void countsUpdated(const RunSummary& soFar) override {
        counts.push_back({soFar.filesVisited, soFar.filesSelected, soFar.linesWritten});
    }
    std::vector<Counts> counts;
};

TEST_P(FilteredRun, ReportsTheCountsAfterEachFileIsDecided) {
    CountsProgress progress;
    const SearchSettings search = settings({{TagField::Artist, "Equals", "queen"}});
    const RunSummary summary = runPlaylist(request(search), progress);
    // One report for each visited file. The loop below would pass without checking anything if
    // there were none.
    ASSERT_EQ(progress.counts.size(), summary.filesVisited);
    // Each report follows one more file, which was selected or not and written or not.
    CountsProgress::Counts before{0, 0, 0};
    for (const CountsProgress::Counts& now : progress.counts) {
        EXPECT_EQ(now.visited, before.visited + 1);
        // The counts are unsigned, so one that went down would wrap to a huge difference and fail
        // this bound as well.
        EXPECT_LE(now.selected - before.selected, 1u);
        // A line can be added just in the step that selects its file: if the selected count stays
        // the same, so must the written one.
        EXPECT_LE(now.written - before.written, now.selected - before.selected);
        before = now;
    }
    // `before` now holds the last report, which has to agree with the summary the run returns.
    EXPECT_EQ(before, (CountsProgress::Counts{summary.filesVisited, summary.filesSelected,
                                              summary.linesWritten}));
    EXPECT_EQ(before.written, 3u);
}

// Each test above runs three times, once for each way of reading, so the results must not depend
// on threads or on reading ahead. The last argument takes the name of the case from its Reads
// value.
INSTANTIATE_TEST_SUITE_P(TagReads, FilteredRun,
                         ::testing::Values(Reads{TagReads::Ahead, 1, "Ahead"},
                                           Reads{TagReads::Ahead, 3, "AheadOnThreeThreads"},
                                           Reads{TagReads::OneAtATime, 1, "OneAtATime"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tunewright
