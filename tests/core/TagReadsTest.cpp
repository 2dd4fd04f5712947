// A filtered run gives the same playlist, progress and summary whichever way it reads the tags:
// many in flight through io_uring, one at a time, or with parts of io_uring refused by the kernel.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EveryKindOfFile.h"
#include "PlaylistRun.h"
#include "SettingsBuilder.h"
#include "TagBytes.h"
#include "TagPrefetch.h"
#include "TempDir.h"
#include "UringRing.h"

namespace tunewright {
namespace {

using namespace test;

class RecordingProgress : public RunProgress {
  public:
    void fileVisited(int count) override {
        counts.push_back(count);
        if (onVisit) onVisit(count);
    }
    std::vector<int> counts;
    std::function<void(int)> onVisit;
};

// What a run gave, as text: the summary's outcome, the progress sequence and the playlist.
struct Outcome {
    std::string text;
    std::uint64_t fetchedAhead = 0;
    std::uint64_t fetchedFromDisk = 0;
};

// The tests each field set differently: files with the artist, files without a readable genre
// (unreadable tags count as none), files with any title.
std::vector<SearchSettings> searches() {
    return {settings({{TagField::Artist, "Equals", "queen"}}),
            settings({{TagField::Genre, "Equals", "None;Pop"}}),
            settings({{TagField::Title, "Equals", ""}, {TagField::Year, "Is Not", "19"}})};
}

// The library, then an empty root and a root that cannot be listed: the run's note on folders
// must come out the same.
std::vector<std::string> roots(const TempDir& tree) {
    return {tree.path("music"), "", tree.path("missing")};
}

// `threads`: as PlaylistRequest::tagThreads.
Outcome runOnce(const TempDir& tree, const SearchSettings& search, TagReads reads,
                RecordingProgress& progress, FolderReads folders = FolderReads::Ahead,
                unsigned threads = 0, const PlaylistShape& shape = {}) {
    const std::string out = tree.path("out.m3u");
    PlaylistRequest request{roots(tree), out, search, reads, folders};
    request.tagThreads = threads;
    request.shape = shape;
    const RunSummary s = runPlaylist(request, progress);
    std::ostringstream text;
    text << "visited " << s.filesVisited << ", selected " << s.filesSelected << ", written "
         << s.linesWritten << ", with line breaks " << s.pathsWithLineBreaks << ", unopenable "
         << s.filesUnopenable << ", unreadable " << s.tagsUnreadable << ", undecided "
         << s.filesUndecided << " " << s.undecidedPattern << ", folders unreadable "
         << s.foldersUnreadable << " " << s.firstUnreadableFolder << "\n"
         << completionMessage(s, out) << "\nprogress";
    for (int count : progress.counts) text << " " << count;
    text << "\nplaylist\n" << readFile(out);
    return {text.str(), s.tagsFetchedAhead, s.tagsFetchedFromDisk};
}

Outcome runOnce(const TempDir& tree, const SearchSettings& search, TagReads reads,
                FolderReads folders = FolderReads::Ahead, unsigned threads = 0,
                const PlaylistShape& shape = {}) {
    RecordingProgress progress;
    return runOnce(tree, search, reads, progress, folders, threads, shape);
}

// Every search, run one way; with the counts of fetched tags summed up. `cold`: the files' pages
// are dropped before each run.
Outcome runAll(const TempDir& tree, TagReads reads, bool cold = false,
               FolderReads folders = FolderReads::Ahead, unsigned threads = 0) {
    Outcome all;
    for (const SearchSettings& search : searches()) {
        if (cold) dropCachedPages(tree, "music");
        const Outcome one = runOnce(tree, search, reads, folders, threads);
        all.text += one.text + "\n";
        all.fetchedAhead += one.fetchedAhead;
        all.fetchedFromDisk += one.fetchedFromDisk;
    }
    return all;
}

// Every search run with tags in flight in a child process, after `restrict`.
Outcome runAllInChild(const TempDir& tree, const std::function<void()>& restrict, bool cold = false,
                      TagReads reads = TagReads::Ahead, unsigned threads = 0) {
    const std::string result = runInChild([&] {
        restrict();
        const Outcome outcome = runAll(tree, reads, cold, FolderReads::Ahead, threads);
        return std::to_string(outcome.fetchedAhead) + " " +
               std::to_string(outcome.fetchedFromDisk) + " " + outcome.text;
    });
    Outcome outcome;
    std::size_t end;
    outcome.fetchedAhead = std::stoull(result, &end);
    std::size_t more;
    outcome.fetchedFromDisk = std::stoull(result.substr(end), &more);
    outcome.text = result.substr(end + more + 1);
    return outcome;
}

bool kernelOffersIoUring() {
    return UringRing::open(8) != nullptr;
}

class TagReadsTest : public ::testing::Test {
  protected:
    // The library and its reading one file at a time are made once: every test reads the
    // library, none changes it.
    static void SetUpTestSuite() {
        tree_ = std::make_unique<TempDir>();
        makeEveryKindOfFile(*tree_, "music");
        oneAtATime_ = std::make_unique<Outcome>(
            runAll(*tree_, TagReads::OneAtATime, false, FolderReads::OneAtATime));
    }
    static void TearDownTestSuite() {
        oneAtATime_.reset();
        tree_.reset();
    }

    void SetUp() override {
        // The library holds what it should: files that cannot be opened, unreadable tags, paths
        // with line breaks.
        EXPECT_EQ(oneAtATime.text.find(", unopenable 0,"), std::string::npos) << oneAtATime.text;
        EXPECT_EQ(oneAtATime.text.find(", unreadable 0,"), std::string::npos) << oneAtATime.text;
        EXPECT_NE(oneAtATime.text.find("line breaks 4"), std::string::npos) << oneAtATime.text;
        EXPECT_EQ(oneAtATime.fetchedAhead, 0u);
    }

    static std::unique_ptr<TempDir> tree_;
    static std::unique_ptr<Outcome> oneAtATime_;
    const TempDir& tree = *tree_;
    const Outcome& oneAtATime = *oneAtATime_;
};
std::unique_ptr<TempDir> TagReadsTest::tree_;
std::unique_ptr<Outcome> TagReadsTest::oneAtATime_;

TEST_F(TagReadsTest, AheadGivesWhatOneAtATimeGives) {
    const Outcome ahead = runAll(tree, TagReads::Ahead);
    EXPECT_EQ(ahead.text, oneAtATime.text);
    if (kernelOffersIoUring()) {
        EXPECT_GT(ahead.fetchedAhead, 0u);
    }
}

TEST_F(TagReadsTest, TagsReadOnThreadsGiveWhatOneAtATimeGives) {
    // The files handed out in batches to one, two or three threads, each with its own ring,
    // and taken back in walk order, read from the caches or as from the disk.
    if (!kernelOffersIoUring()) GTEST_SKIP() << "the kernel offers no io_uring";
    for (unsigned threads : {1u, 2u, 3u})
        for (TagReads reads : {TagReads::Ahead, TagReads::AheadFromDisk}) {
            const Outcome outcome = runAll(tree, reads, false, FolderReads::Ahead, threads);
            EXPECT_EQ(outcome.text, oneAtATime.text) << threads << " threads";
            EXPECT_GT(outcome.fetchedAhead, 0u) << threads << " threads";
            if (reads == TagReads::AheadFromDisk) {
                EXPECT_EQ(outcome.fetchedFromDisk, outcome.fetchedAhead);
            }
        }
}

TEST_F(TagReadsTest, ShapedRunsOnThreadsGiveWhatOneAtATimeGives) {
    // Each worker reads the files with a track reader of its own for the #EXTINF lines and the
    // album order, tests the tags where a search is set, and makes each kept file's entry; the
    // run's thread adds up what each file counted.
    if (!kernelOffersIoUring()) GTEST_SKIP() << "the kernel offers no io_uring";
    PlaylistShape shape;
    shape.extended = true;
    shape.order = PlaylistOrder::Album;
    std::vector<SearchSettings> all = searches();
    all.push_back({});
    const auto runs = [&](TagReads reads, unsigned threads) {
        std::string text;
        for (const SearchSettings& search : all)
            text += runOnce(tree, search, reads, FolderReads::Ahead, threads, shape).text + "\n";
        return text;
    };
    const std::string expected = runs(TagReads::OneAtATime, 1);
    EXPECT_NE(expected.find("#EXTINF:"), std::string::npos) << expected;
    for (unsigned threads : {1u, 2u, 3u})
        for (TagReads reads : {TagReads::Ahead, TagReads::AheadFromDisk})
            EXPECT_EQ(runs(reads, threads), expected) << threads << " threads";
}

TEST_F(TagReadsTest, FoldersListedAheadGiveWhatOneAtATimeGives) {
    EXPECT_EQ(runAll(tree, TagReads::OneAtATime, false, FolderReads::Ahead).text, oneAtATime.text);
    // Unfiltered, the walk is the whole run.
    const auto unfiltered = [&](FolderReads folders) {
        return runOnce(tree, SearchSettings{}, TagReads::Ahead, folders).text;
    };
    EXPECT_EQ(unfiltered(FolderReads::Ahead), unfiltered(FolderReads::OneAtATime));
}

TEST_F(TagReadsTest, EveryFileReadAsFromTheDiskGivesTheSame) {
    // Every first read waits for the disk, as on a cold cache: the rest of each tag and the last
    // 128 bytes come through the ring too, and the files end in any order.
    if (!kernelOffersIoUring()) GTEST_SKIP() << "the kernel offers no io_uring";
    const Outcome outcome = runAll(tree, TagReads::AheadFromDisk);
    EXPECT_EQ(outcome.text, oneAtATime.text);
    EXPECT_GT(outcome.fetchedFromDisk, 0u);
    EXPECT_EQ(outcome.fetchedFromDisk, outcome.fetchedAhead);
}

TEST_F(TagReadsTest, WithoutIoUringTheRunReadsOneAtATime) {
    // An old kernel, a seccomp profile, kernel.io_uring_disabled: no ring can be set up.
    for (int error : {ENOSYS, EPERM}) {
        const Outcome outcome = runAllInChild(tree, [&] {
            refuseCalls({{"io_uring_setup", error}});
        });
        EXPECT_EQ(outcome.text, oneAtATime.text);
        EXPECT_EQ(outcome.fetchedAhead, 0u);
    }
}

TEST_F(TagReadsTest, ARingTheKernelWillNotRunIsGivenUp) {
    // The ring is set up, but submitting to it fails: the files waiting for it are read in
    // their turn.
    const Outcome outcome = runAllInChild(tree, [] { refuseCalls({{"io_uring_enter", EPERM}}); });
    EXPECT_EQ(outcome.text, oneAtATime.text);
    EXPECT_EQ(outcome.fetchedAhead, 0u);
}

TEST_F(TagReadsTest, AProcessShortOfDescriptorsReadsEveryFileAlike) {
    // Room for a few files ahead only, which wait for the disk through the ring (where the file
    // system lets their pages go): the ones that cannot be opened ahead must still be readable
    // in their turn.
    if (!kernelOffersIoUring()) GTEST_SKIP() << "the kernel offers no io_uring";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' checks open descriptors of their own";
#endif
    for (unsigned threads : {1u, 3u}) {
        const Outcome outcome = runAllInChild(
            tree, [] { limitDescriptors(24); }, true, TagReads::AheadFromDisk, threads);
        EXPECT_EQ(outcome.text, oneAtATime.text) << threads << " threads";
    }
}

// The names of a directory's entries in listing order.
std::vector<std::string> listing(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

TEST(TagReads, AFileThatVanishesAfterListingIsUnreadableBothWays) {
    // More files before the last one listed than one ring fetches ahead, so that the first
    // file's turn comes while the last one is listed but not yet opened. (Threads fetch further
    // ahead, the run's thread one batch at a time: one ring only.)
    TempDir tree;
    const std::size_t files = TagPrefetch::kFilesAhead + 2;
    const auto makeFiles = [&] {
        for (std::size_t i = 0; i < files; ++i)
            tree.file("music/" + std::to_string(i) + ".mp3", "");
    };
    makeFiles();
    const std::vector<std::string> names = listing(tree.path("music"));
    ASSERT_EQ(names.size(), files);
    const std::string last = tree.path("music/" + names.back());
    const SearchSettings search = settings({{TagField::Genre, "Equals", "None"}});
    for (TagReads reads : {TagReads::OneAtATime, TagReads::Ahead}) {
        makeFiles();
        RecordingProgress progress;
        progress.onVisit = [&](int count) {
            if (count == 1) std::remove(last.c_str());
        };
        const Outcome outcome = runOnce(tree, search, reads, progress, FolderReads::Ahead, 1);
        const std::string n = std::to_string(files);
        EXPECT_NE(outcome.text.find("visited " + n + ", selected " + n + ", written " + n +
                                    ", with line breaks 0, unopenable 1, unreadable 0"),
                  std::string::npos)
            << outcome.text.substr(0, 300);
    }
}

TEST(TagReads, FilesOpenWhereTheWalkHeldTheLastDescriptors) {
    // Folders nested deeper than a small descriptor limit: the walk holds the folders above the
    // one it lists, and gives them back when a file cannot be opened for lack of descriptors.
    TempDir tree;
    std::string folder = "music";
    for (int level = 0; level < 40; ++level) {
        folder.append("/").append(std::to_string(level));
        tree.file(folder + "/song.mp3", tag(3, 0, frame3("TPE1", text(0, "Queen"))));
        tree.file(folder + "/other.mp3", tag(3, 0, frame3("TPE1", text(0, "Wings"))));
    }
    const SearchSettings search = settings({{TagField::Artist, "Equals", "Queen"}});
    const std::string expected =
        runOnce(tree, search, TagReads::OneAtATime, FolderReads::OneAtATime).text;
    ASSERT_NE(expected.find("visited 80, selected 80, written 40, with line breaks 0, "
                            "unopenable 0"),
              std::string::npos)
        << expected;
    for (TagReads tags : {TagReads::OneAtATime, TagReads::Ahead})
        for (FolderReads folders : {FolderReads::OneAtATime, FolderReads::Ahead}) {
            const std::string outcome = runInChild([&] {
                const auto open =
                    std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                  std::filesystem::directory_iterator());
                limitDescriptors(static_cast<unsigned>(open) + 12);
                return runOnce(tree, search, tags, folders).text;
            });
            EXPECT_EQ(outcome, expected) << (tags == TagReads::Ahead ? "tags ahead" : "")
                                         << (folders == FolderReads::Ahead ? " folders ahead" : "");
        }
}

TEST(TagReads, AWriteThatFailsWhileTagsAreInFlightEndsTheRunAtTheSameFile) {
    TempDir tree;
    // Enough long paths that pass to fill the playlist's buffer half-way through the walk.
    for (int i = 0; i < 400; ++i)
        tree.file("music/" + std::string(200, 'n') + std::to_string(i) + ".mp3",
                  tag(3, 0, frame3("TPE1", text(0, "Queen"))));
    const SearchSettings search = settings({{TagField::Artist, "Equals", "Queen"}});
    const auto attempt = [&](TagReads reads, unsigned threads = 0) -> std::string {
        RecordingProgress progress;
        PlaylistRequest request{{tree.path("music")}, "/dev/full", search, reads};
        request.tagThreads = threads;
        try {
            runPlaylist(request, progress);
            return "no error";
        } catch (const PlaylistWriteError& e) {
            return std::string(e.what()) + " after " + std::to_string(progress.counts.size());
        }
    };
    const std::string oneAtATime = attempt(TagReads::OneAtATime);
    EXPECT_NE(oneAtATime.find("No space left on device"), std::string::npos) << oneAtATime;
    EXPECT_EQ(oneAtATime.find("after 400"), std::string::npos) << oneAtATime;
    EXPECT_EQ(attempt(TagReads::Ahead), oneAtATime);
    EXPECT_EQ(attempt(TagReads::Ahead, 3), oneAtATime);
    if (kernelOffersIoUring()) {
        EXPECT_EQ(runInChild([&] {
                      refuseCalls({{"openat2", ENOSYS}, {"preadv2", ENOSYS}});
                      return attempt(TagReads::Ahead);
                  }),
                  oneAtATime);
    }
}

}  // namespace
}  // namespace tunewright
