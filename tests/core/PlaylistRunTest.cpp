/*
 * Makes whole playlist runs over small temporary trees and checks the text written, the summary
 * returned and the progress reported. Plain cases go through a helper that sets no tag tests and
 * drops the progress; cases that study the progress, the settings or the ways of reading call
 * runPlaylist themselves. Playlists are compared byte for byte where the order is certain, and
 * sorted where it is up to the file system. Several cases run twice on one tree, because the
 * playlist left by the first run is then a file the second run can meet.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "PlaylistRun.h"
#include "SearchSettings.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using test::readFile;
using test::TempDir;

// Keeps the counter of each call in order: the length tells how many files were visited, the
// values show where the counter wraps.
class RecordingProgress : public RunProgress {
  public:
    void fileVisited(int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

using Roots = std::vector<std::string>;

RunSummary run(const Roots& roots, const std::string& output) {
    RecordingProgress progress;
    // The empty braces are settings without tag tests, so the path alone decides what is listed.
    return runPlaylist({roots, output, {}}, progress);
}

// The text of a playlist with these paths; the last line ends with a line feed too.
std::string linesOf(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += path + "\n";
    return text;
}

TEST(PlaylistRun, WritesSelectedPathsOneLineEachWithLineFeeds) {
    TempDir tree;
    tree.file("music/song.mp3");
    tree.file("music/song.MP3");
    tree.file("music/cover.jpg");
    const std::string out = tree.path("out.m3u");

    const RunSummary summary = run({tree.path("music")}, out);
    // The case of ".mp3" matters here: of three files visited, song.mp3 is written, while song.MP3
    // is left to the note at the end.
    EXPECT_EQ(readFile(out), tree.path("music/song.mp3") + "\n");
    EXPECT_EQ(summary.filesVisited, 3u);
    EXPECT_EQ(summary.filesSelected, 1u);
    EXPECT_EQ(summary.linesWritten, 1u);
    // 'song.MP3' is one --modern would select.
    EXPECT_EQ(completionMessage(summary, out),
              "Wrote file to " + out +
                  "; 1 file has an audio name in another case or format: see --modern");
}

TEST(PlaylistRun, AnEmptyResultTruncatesToAnEmptyFile) {
    TempDir tree;
    tree.file("music/cover.jpg");
    tree.file("out.m3u", "old content\n");
    // Finding nothing is no error, and the old lines must not survive it.
    run({tree.path("music")}, tree.path("out.m3u"));
    EXPECT_EQ(readFile(tree.path("out.m3u")), "");
}

TEST(PlaylistRun, WalksEveryEntryInOrderAsTyped) {
    TempDir tree;
    tree.file("a/one.mp3");
    tree.file("b/sub/two.mp3");
    const std::string out = tree.path("out.m3u");

    // The empty entry walks nothing; the overlapping entry writes its files again.
    run({tree.path("b"), "", tree.path("a/"), tree.path("b/sub")}, out);
    // "b" gives its file first, the empty entry gives nothing, "a/" gives a path with a single
    // slash, and "b/sub" gives the first file again. Entries are neither sorted nor freed of
    // duplicates.
    EXPECT_EQ(readFile(out), linesOf({tree.path("b/sub/two.mp3"), tree.path("a/one.mp3"),
                                      tree.path("b/sub/two.mp3")}));
}

TEST(PlaylistRun, ARootMayHoldASemicolon) {
    TempDir tree;
    // If the root were split at the semicolon, "a" would become a root of its own and a/two.mp3
    // would be listed.
    tree.file("a;b/one.mp3");
    tree.file("a/two.mp3");
    run({tree.path("a;b")}, tree.path("out.m3u"));
    EXPECT_EQ(readFile(tree.path("out.m3u")), tree.path("a;b/one.mp3") + "\n");
}

TEST(PlaylistRun, RelativeEntriesGiveRelativePaths) {
    TempDir tree;
    // The file itself is a picture: it is selected because the folder's name holds ".mp3", so the
    // test applies to the whole path.
    tree.file("music/live.mp3s/cover.jpg");
    // The path from the current folder to the tree; its lines must begin just as this root was
    // typed.
    const std::string relative = fs::relative(tree.path("music"), fs::current_path()).string();
    run({relative}, tree.path("out.m3u"));
    EXPECT_EQ(readFile(tree.path("out.m3u")), relative + "/live.mp3s/cover.jpg\n");
}

TEST(PlaylistRun, ListsThePlaylistItselfOnlyWhenItsPathIsSelected) {
    TempDir tree;
    tree.file("music/a.mp3");
    // This playlist lies in the folder being walked, but its path holds no ".mp3", so it does not
    // list itself.
    run({tree.path("music")}, tree.path("music/list.m3u"));
    EXPECT_EQ(readFile(tree.path("music/list.m3u")), tree.path("music/a.mp3") + "\n");

    // A folder name holding ".mp3" selects the playlist's path. The new playlist takes its place
    // only at the end, yet the first run lists it as if it existed from the start, after its
    // folder's other files; the next one meets the old one, just as it would any playlist.
    const std::string selected = tree.path("music/live.mp3s/list.m3u");
    tree.file("music/live.mp3s/b.mp3");
    run({tree.path("music")}, selected);
    const std::string firstRun = readFile(selected);
    EXPECT_EQ(firstRun,
              linesOf({tree.path("music/a.mp3"), tree.path("music/live.mp3s/b.mp3"), selected}));
    run({tree.path("music")}, selected);
    const std::string secondRun = readFile(selected);
    // The old playlist comes wherever the listing puts it among its folder's files.
    if (secondRun != firstRun) {
        EXPECT_EQ(secondRun, linesOf({tree.path("music/a.mp3"), selected,
                                      tree.path("music/live.mp3s/b.mp3")}));
    }
}

// The run's own new playlist, listed where a walk meets its folder, whichever way the folders and
// tags are read and however the folder is reached, is a file without a tag: the first run gives
// what the next ones give.
TEST(PlaylistRun, ListsItsOwnNewPlaylistAsAFileWithoutATag) {
    // Passes a file that has no genre, so a file without a tag is listed.
    const SearchSettings everyFile = [] {
        SearchSettings search;
        search.compGenre = "Equals";
        search.schGenre = "None";
        return search;
    }();
    // Needs an artist, so a file without a tag is left out.
    const SearchSettings queenOnly = [] {
        SearchSettings search;
        search.compArtist = "Equals";
        search.schArtist = "Queen";
        return search;
    }();
    const struct {
        const char* what;
        // `listedAs` is the path as the walk builds it, which can differ from the output as typed:
        // "sub/../out.m3u" is listed as "out.m3u" in the folder above.
        std::string root, output, listedAs;  // relative to the tree
        SearchSettings search;
        bool listed;
    } cases[] = {
        {"unfiltered", "lib/live.mp3s", "lib/live.mp3s/out.m3u", "lib/live.mp3s/out.m3u", {}, true},
        {"in a subfolder",
         "lib",
         "lib/live.mp3s/sub/out.m3u",
         "lib/live.mp3s/sub/out.m3u",
         {},
         true},
        {"named another way",
         "lib/live.mp3s/",
         "lib/live.mp3s/sub/../out.m3u",
         "lib/live.mp3s/out.m3u",
         {},
         true},
        {"passing the filter", "lib/live.mp3s", "lib/live.mp3s/out.m3u", "lib/live.mp3s/out.m3u",
         everyFile, true},
        {"failing the filter", "lib/live.mp3s", "lib/live.mp3s/out.m3u", "lib/live.mp3s/out.m3u",
         queenOnly, false},
        {"not selected", "lib", "lib/out.m3u", "lib/out.m3u", {}, false},
    };
    // Six cases with two ways of reading tags and two of reading folders make 24 combinations.
    // Each gets a tree of its own, since the first run must not find a playlist left by another.
    for (const auto& c : cases)
        for (const TagReads tags : {TagReads::Ahead, TagReads::OneAtATime})
            for (const FolderReads folders : {FolderReads::Ahead, FolderReads::OneAtATime}) {
                TempDir tree;
                tree.file("lib/live.mp3s/song.mp3");
                tree.file("lib/live.mp3s/sub/other.mp3");
                const std::string out = tree.path(c.output);
                // Puts the message, the counts and the lines into one text, so that comparing two
                // runs compares them together.
                const auto runOnce = [&] {
                    RecordingProgress progress;
                    const RunSummary summary =
                        runPlaylist({{tree.path(c.root)}, out, c.search, tags, folders}, progress);
                    std::ostringstream text;
                    text << completionMessage(summary, out) << "; visited " << summary.filesVisited
                         << ", selected " << summary.filesSelected << ", progress "
                         << progress.counts.size();
                    std::string lines = readFile(out);
                    return text.str() + "\n" + lines;
                };
                const std::string first = runOnce();
                const std::string ownLine = tree.path(c.listedAs) + "\n";
                // Searches for the path with its line feed, so that a longer path beginning the
                // same way does not count.
                EXPECT_EQ(first.find(ownLine) != std::string::npos, c.listed) << c.what << "\n"
                                                                              << first;
                // The new playlist is not yet in its place during the first run. Trying to open it
                // for its tag would add this note, which the second run would not have.
                EXPECT_EQ(first.find("could not open"), std::string::npos) << c.what << first;
                // This run finds the first one's playlist as an ordinary file. Equal counts
                // therefore mean that the first run counted its own playlist as visited, selected
                // and reported, just as if it had been there.
                const std::string second = runOnce();
                // The same lines, the old playlist among its folder's files where the listing
                // puts it.
                const auto sortedLines = [](const std::string& text) {
                    std::vector<std::string> lines;
                    std::istringstream in(text);
                    for (std::string line; std::getline(in, line);) lines.push_back(line);
                    std::sort(lines.begin(), lines.end());
                    return lines;
                };
                EXPECT_EQ(sortedLines(second), sortedLines(first)) << c.what;
            }
}

TEST(PlaylistRun, LeavesOutPathsThatCannotBeOneLine) {
    TempDir tree;
    tree.file("music/a.mp3\nb");
    tree.file("music/a\r.mp3");
    tree.file("music/a\n.mp3");  // selected but for its line feed: left out as such too
    tree.file("music/good.mp3");
    const std::string out = tree.path("out.m3u");

    const RunSummary summary = run({tree.path("music")}, out);
    EXPECT_EQ(readFile(out), tree.path("music/good.mp3") + "\n");
    // Paths with line breaks still count as selected: four selected, three left out, one line
    // written. A carriage return is enough to leave a path out, as a\r.mp3 shows.
    EXPECT_EQ(summary.filesSelected, 4u);
    EXPECT_EQ(summary.pathsWithLineBreaks, 3u);
    EXPECT_EQ(completionMessage(summary, out),
              "Wrote file to " + out + "; left out 3 paths holding a line break");
}

TEST(PlaylistRun, WritesNamesThatAreNotUtf8ByteForByte) {
    TempDir tree;
    // The byte E9 followed by a full stop is not valid UTF-8. The path must reach the playlist
    // unchanged, neither replaced nor refused.
    tree.file("music/caf\xe9.mp3");
    run({tree.path("music")}, tree.path("out.m3u"));
    EXPECT_EQ(readFile(tree.path("out.m3u")), tree.path("music/caf\xe9.mp3") + "\n");
}

TEST(PlaylistRun, ReportsAPlaylistThatCannotBeCreatedAndWalksNothing) {
    TempDir tree;
    tree.file("music/a.mp3");
    tree.directory("folder");
    // Three ways for the output to fail: its folder does not exist, it is a folder itself, or it
    // has no name at all. The message carries the system's reason after the path as typed.
    const struct {
        std::string output, message;
    } cases[] = {
        {tree.path("missing/out.m3u"),
         "Cannot write " + tree.path("missing/out.m3u") + ": No such file or directory"},
        {tree.path("folder"), "Cannot write " + tree.path("folder") + ": Is a directory"},
        {"", "Cannot write : No such file or directory"},
    };
    for (const auto& c : cases) {
        RecordingProgress progress;
        try {
            runPlaylist({{tree.path("music")}, c.output, {}}, progress);
            ADD_FAILURE() << "no error for '" << c.output << "'";
        } catch (const PlaylistCreateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // No file was visited, so the output is tried before the walk begins.
        EXPECT_TRUE(progress.counts.empty());
    }
}

TEST(PlaylistRun, ReportsAWriteThatFails) {
    TempDir tree;
    tree.file("music/a.mp3");
    try {
        // On Linux /dev/full can be opened, but writing to it fails for lack of space. The error
        // therefore comes after the start of the run, and is of another type than one for a
        // playlist that cannot be created.
        run({tree.path("music")}, "/dev/full");
        FAIL() << "no error";
    } catch (const PlaylistWriteError& e) {
        EXPECT_STREQ(
            e.what(),
            "Error writing /dev/full: No space left on device; the playlist is incomplete");
    }
}

// The progress a window shows: after every file, the files listed so far and those seen.
class ListingProgress : public RunProgress {
  public:
    void fileVisited(int) override {}
    void fileReached(const std::string& path) override { reached.push_back(path); }
    void countsUpdated(const RunSummary& soFar) override {
        // Checked in every report, not just at the end: a file has to be listed before it can be
        // seen, so the listed count may run ahead of the visited one but not fall behind.
        EXPECT_GE(soFar.filesListed, soFar.filesVisited) << "a file seen before it was listed";
        listed.push_back(soFar.filesListed);
    }
    std::vector<std::uint64_t> listed;
    std::vector<std::string> reached;
};

TEST(PlaylistRun, TellsTheFilesListedBeforeTheyAreSeenAndEachSelectedPath) {
    TempDir tree;
    tree.file("music/a.mp3");
    tree.file("music/cover.jpg");
    tree.file("music/x/b.mp3");
    tree.file("music/x/y/c.mp3");
    tree.file("music/x/y/d.txt");
    // Reading ahead may list more files before the first is seen, so the single values are not
    // compared, just their limits and their order.
    for (const FolderReads reads : {FolderReads::Ahead, FolderReads::OneAtATime}) {
        ListingProgress progress;
        PlaylistRequest request{{tree.path("music")}, tree.path("out.m3u"), {}};
        request.folderReads = reads;
        const RunSummary summary = runPlaylist(request, progress);
        EXPECT_EQ(summary.filesListed, 5u);
        // One report for each of the five files. It has to stop the test on failure, since back()
        // on an empty vector is undefined.
        ASSERT_EQ(progress.listed.size(), 5u);
        EXPECT_EQ(progress.listed.back(), 5u);
        // The count may stay the same between two reports, but must not go down.
        EXPECT_TRUE(std::is_sorted(progress.listed.begin(), progress.listed.end()));
        // Sorted because the order is the file system's. The picture and the text file are
        // visited, but their paths are not reported.
        std::sort(progress.reached.begin(), progress.reached.end());
        EXPECT_EQ(progress.reached,
                  (std::vector<std::string>{tree.path("music/a.mp3"), tree.path("music/x/b.mp3"),
                                            tree.path("music/x/y/c.mp3")}));
    }
}

TEST(PlaylistRun, CounterWrapsAtTheGaugeRangeAndWritesEveryLine) {
    TempDir tree;
    const std::string music = tree.path("music");
    fs::create_directory(music);
    // One file more than the wrap, so that the counter returns to 0 and then starts again at 1.
    const int files = kCounterWrap + 1;
    std::vector<std::string> expected;
    for (int i = 0; i < files; ++i) {
        expected.push_back(music + "/" + std::to_string(i) + ".mp3");
        // An empty file is enough, as no tag is tested.
        close(open(expected.back().c_str(), O_CREAT | O_WRONLY, 0644));
    }
    const std::string out = tree.path("out.m3u");

    RecordingProgress progress;
    const RunSummary summary = runPlaylist({{music}, out, {}}, progress);
    // Guards the indexes used below, which go up to the last element.
    ASSERT_EQ(progress.counts.size(), static_cast<std::size_t>(files));
    // The counter at index i belongs to file i + 1, so it runs from 1 to one below the wrap. The
    // assertion stops at the first wrong value rather than reporting thousands.
    for (int i = 0; i < kCounterWrap - 1; ++i) ASSERT_EQ(progress.counts[i], i + 1);
    EXPECT_EQ(progress.counts[kCounterWrap - 1], 0);  // the 50,000th file
    EXPECT_EQ(progress.counts[kCounterWrap], 1);
    // The summary's count does not wrap: it is one more than the progress counter's range.
    EXPECT_EQ(summary.linesWritten, static_cast<std::uint64_t>(files));

    // Every line, across many buffer flushes, in some order.
    std::vector<std::string> written;
    std::istringstream lines(readFile(out));
    for (std::string line; std::getline(lines, line);) written.push_back(line);
    // Both lists are sorted as text, with "10.mp3" before "2.mp3"; it matters only that the two
    // agree.
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);

    // The next run starts counting again.
    RecordingProgress again;
    // The first run ended at 1 after its wrap, so a counter that was kept would begin at 2 here.
    runPlaylist({{music}, out, {}}, again);
    EXPECT_EQ(again.counts.front(), 1);
}

}  // namespace
}  // namespace tunewright
