#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "DirectoryWalkAhead.h"
#include "EveryKindOfFile.h"
#include "FolderError.h"
#include "PathParts.h"
#include "ReferenceWalk.h"
#include "RootsWalk.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using test::TempDir;
using Paths = std::vector<std::string>;

// One directory the walk could not list: its path and the system's reason.
struct Unreadable {
    std::string path;
    int error;
    bool operator==(const Unreadable&) const = default;
};
using Unreadables = std::vector<Unreadable>;

void PrintTo(const Unreadable& u, std::ostream* out) {
    *out << u.path << " (" << std::strerror(u.error) << ")";
}

class RecordingVisitor : public FileVisitor {
  public:
    void fileListed(const std::string& path, const SharedDirectory& /*directory*/) override {
        paths.push_back(path);
        if (onVisit) onVisit(path);
    }
    void folderUnreadable(const std::string& path, int error) override {
        unreadable.push_back({path, error});
    }
    Paths paths;
    Unreadables unreadable;
    std::function<void(const std::string&)> onVisit;
};

// The walk one directory at a time, and the walk with directories listed ahead, in a window
// small enough that the trees here fill it.
std::unique_ptr<TreeWalk> newWalk(FolderReads reads,
                                  DirectoryWalkAhead::Window window = {3, 4, true}) {
    if (reads == FolderReads::OneAtATime) return std::make_unique<ReferenceWalk>();
    return std::make_unique<DirectoryWalkAhead>(window);
}

class EitherWalk : public testing::TestWithParam<FolderReads> {
  protected:
    Paths walkOf(std::string_view root) {
        RecordingVisitor visitor;
        newWalk(GetParam())->walk(root, visitor);
        return visitor.paths;
    }
};

INSTANTIATE_TEST_SUITE_P(DirectoryWalk, EitherWalk,
                         testing::Values(FolderReads::OneAtATime, FolderReads::Ahead),
                         [](const auto& info) {
                             return info.param == FolderReads::Ahead ? "Ahead" : "OneAtATime";
                         });

// The walk order written out recursively, on the listing order std::filesystem sees.
void referenceWalk(const std::string& directory, Paths& out) {
    Paths subdirectories;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string path = directory + "/" + entry.path().filename().string();
        if (!entry.is_directory())
            out.push_back(path);
        else if (!entry.is_symlink())
            subdirectories.push_back(path);
    }
    for (const std::string& sub : subdirectories) referenceWalk(sub, out);
}

TEST(AppendPathComponent, AddsOneSeparatorOnlyWhereNeeded) {
    const struct {
        std::string directory, name, joined;
    } cases[] = {
        {"/music", "a.mp3", "/music/a.mp3"},
        {"/music/", "a.mp3", "/music/a.mp3"},
        {"/", "a.mp3", "/a.mp3"},
        {"music", "a.mp3", "music/a.mp3"},
        {"music//", "a.mp3", "music//a.mp3"},
        {"", "a.mp3", "a.mp3"},
    };
    for (const auto& c : cases) {
        std::string path = c.directory;
        base::appendPathComponent(path, c.name);
        EXPECT_EQ(path, c.joined);
    }
}

TEST_P(EitherWalk, VisitsFilesBeforeSubdirectoriesDepthFirst) {
    TempDir tree;
    tree.file("a/b/deep.mp3");
    tree.file("a/b/c/deeper.mp3");
    tree.file("a/top.mp3");
    tree.file("a/second.txt");
    tree.file("a/x/y.mp3");
    tree.file("a/x/z/w/v.ogg");
    tree.directory("a/empty");
    tree.file("a/last.mp3");

    Paths expected;
    referenceWalk(tree.path("a"), expected);
    EXPECT_EQ(walkOf(tree.path("a")), expected);
    ASSERT_EQ(expected.size(), 7u);

    // Whatever the listing order, the three files of "a" come first.
    Paths firstThree(expected.begin(), expected.begin() + 3);
    std::sort(firstThree.begin(), firstThree.end());
    EXPECT_EQ(firstThree,
              (Paths{tree.path("a/last.mp3"), tree.path("a/second.txt"), tree.path("a/top.mp3")}));
}

TEST_P(EitherWalk, KeepsTheRootAsGiven) {
    TempDir tree;
    tree.file("music/sub/song.mp3");
    EXPECT_EQ(walkOf(tree.path("music/")), Paths{tree.path("music/sub/song.mp3")});
    EXPECT_EQ(walkOf(tree.path("music//")), Paths{tree.path("music//sub/song.mp3")});

    const std::string relative = fs::relative(tree.path("music"), fs::current_path()).string();
    ASSERT_NE(relative.front(), '/');
    EXPECT_EQ(walkOf(relative), Paths{relative + "/sub/song.mp3"});
}

TEST_P(EitherWalk, RootsThatNameNoDirectoryContributeNothingAndAreReported) {
    TempDir tree;
    tree.file("song.mp3");
    tree.link("dangling", "missing");
    tree.link("loop", "loop");
    const struct {
        std::string root;
        Unreadables reported;
    } cases[] = {
        {"", {}},  // silent: nothing was asked for
        {tree.path("song.mp3"), {{tree.path("song.mp3"), ENOTDIR}}},
        {tree.path("song.mp3/"), {{tree.path("song.mp3/"), ENOTDIR}}},
        {tree.path("missing"), {{tree.path("missing"), ENOENT}}},
        {tree.path("dangling"), {{tree.path("dangling"), ENOENT}}},
        {tree.path("loop"), {{tree.path("loop"), ELOOP}}},
    };
    for (const auto& c : cases) {
        RecordingVisitor visitor;
        EXPECT_FALSE(newWalk(GetParam())->walk(c.root, visitor)) << c.root;
        EXPECT_EQ(visitor.paths, Paths{}) << c.root;
        EXPECT_EQ(visitor.unreadable, c.reported) << c.root;
    }
}

TEST_P(EitherWalk, EntersNoLinkToADirectoryInsideTheTree) {
    TempDir tree;
    tree.file("music/a.mp3");
    tree.file("elsewhere/b.mp3");
    tree.link("music/outside", tree.path("elsewhere"));
    tree.link("music/loop", "..");
    tree.link("music/self", "self");           // stat fails: too many levels of links
    tree.link("music/broken.mp3", "missing");  // not a directory, so a file
    tree.link("music/linked.mp3", "a.mp3");

    Paths paths = walkOf(tree.path("music"));
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (Paths{tree.path("music/a.mp3"), tree.path("music/broken.mp3"),
                            tree.path("music/linked.mp3"), tree.path("music/self")}));
}

TEST_P(EitherWalk, WalksARootThatIsALinkToADirectory) {
    TempDir tree;
    tree.file("elsewhere/b.mp3");
    tree.link("entry", tree.path("elsewhere"));
    EXPECT_EQ(walkOf(tree.path("entry")), Paths{tree.path("entry/b.mp3")});
}

// Records what a walk passes on, and whether each file opens relative to the directory it came
// with as it opens by its path.
class DetailedVisitor : public FileVisitor {
  public:
    void fileListed(const std::string& path, const SharedDirectory& directory) override {
        struct stat byPath, relative;
        const bool pathFound = lstat(path.c_str(), &byPath) == 0;
        const bool relativeFound =
            directory && fstatat(directory->get(), path.substr(path.rfind('/') + 1).c_str(),
                                 &relative, AT_SYMLINK_NOFOLLOW) == 0;
        log << path << (pathFound == relativeFound ? "" : " (not the same relative)") << "\n";
    }
    void folderUnreadable(const std::string& path, int error) override {
        log << "unreadable " << path << " " << error << "\n";
    }
    std::ostringstream log;
};

TEST(DirectoryWalkAhead, PassesOnWhatTheWalkOneAtATimePassesOn) {
    TempDir tree;
    test::makeEveryKindOfFile(tree, "music");
    const std::vector<std::string> roots = {tree.path("music"), tree.path("missing"),
                                            tree.path("music/folders/"), "",
                                            tree.path("music/v23.mp3")};
    const auto walkAll = [&](TreeWalk& walk) {
        DetailedVisitor visitor;
        for (const std::string& root : roots) visitor.log << walk.walk(root, visitor) << "\n";
        return visitor.log.str();
    };
    ReferenceWalk oneAtATime;
    const std::string expected = walkAll(oneAtATime);
    ASSERT_GT(std::count(expected.begin(), expected.end(), '\n'), 800) << expected;
    for (const DirectoryWalkAhead::Window window :
         {DirectoryWalkAhead::Window{1, 1, true}, DirectoryWalkAhead::Window{2, 3, true},
          DirectoryWalkAhead::Window{8, 5, true}, DirectoryWalkAhead::kWindow,
          DirectoryWalkAhead::Window{32, 64, true}}) {
        DirectoryWalkAhead ahead(window);
        EXPECT_EQ(walkAll(ahead), expected) << window.threads << " " << window.listings;
    }
}

TEST(DirectoryWalk, SurvivesEntriesThatVanishDuringTheWalk) {
    TempDir tree;
    tree.file("music/a.mp3");
    tree.file("music/sub/gone.mp3");
    tree.file("music/sub/deeper/gone.mp3");
    tree.file("music/kept/b.mp3");

    RecordingVisitor visitor;
    visitor.onVisit = [&](const std::string& path) {
        if (path == tree.path("music/a.mp3")) fs::remove_all(tree.path("music/sub"));
    };
    EXPECT_TRUE(ReferenceWalk().walk(tree.path("music"), visitor));
    EXPECT_EQ(visitor.paths, (Paths{tree.path("music/a.mp3"), tree.path("music/kept/b.mp3")}));
    // The subfolder was in the listing, so its loss is reported; its own subfolder was never met.
    EXPECT_EQ(visitor.unreadable, (Unreadables{{tree.path("music/sub"), ENOENT}}));
}

TEST_P(EitherWalk, ReportsASubfolderWithoutReadPermission) {
    TempDir tree;
    tree.file("music/a.mp3");
    tree.file("music/locked/b.mp3");
    tree.file("music/open/c.mp3");
    ASSERT_EQ(chmod(tree.path("music/locked").c_str(), 0), 0);
    // In a child that, even as root, is held to the folder's permissions.
    const test::ChildOutcome outcome = test::inChild([&] {
        test::dropPermissionOverrides();
        RecordingVisitor visitor;
        newWalk(GetParam())->walk(tree.path("music"), visitor);
        std::sort(visitor.paths.begin(), visitor.paths.end());
        std::ostringstream report;
        for (const std::string& path : visitor.paths) report << path << "\n";
        for (const Unreadable& u : visitor.unreadable) PrintTo(u, &report);
        return report.str();
    });
    chmod(tree.path("music/locked").c_str(), 0755);
    EXPECT_EQ(outcome.report, tree.path("music/a.mp3") + "\n" + tree.path("music/open/c.mp3") +
                                  "\n" + tree.path("music/locked") + " (Permission denied)");
}

TEST_P(EitherWalk, WalksDeepTrees) {
    // Built with relative calls so no path ever gets long on the way down.
    TempDir tree;
    const int depth = 1500;
    std::string expected = tree.root();
    int fd = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
        const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        expected += "/d";
    }
    close(openat(fd, "bottom.mp3", O_CREAT | O_WRONLY, 0644));
    close(fd);
    EXPECT_EQ(walkOf(tree.root()), Paths{expected + "/bottom.mp3"});
}

TEST_P(EitherWalk, ListsEveryFolderWhenShortOfDescriptors) {
    // The walk holds the folders above the one it lists open; a process with no descriptors to
    // spare must still list every folder.
    TempDir tree;
    std::string folder = "music";
    for (int i = 0; i < 12; ++i) {
        tree.file(folder + "/song.mp3");
        tree.file(folder + "/side/other.mp3");
        folder += "/deeper";
    }
    const Paths all = walkOf(tree.path("music"));
    ASSERT_EQ(all.size(), 24u);
    const test::ChildOutcome outcome = test::inChild([&] {
        const auto open =
            std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
        test::limitDescriptors(static_cast<unsigned>(open) + 2);
        RecordingVisitor visitor;
        newWalk(GetParam())->walk(tree.path("music"), visitor);
        std::ostringstream report;
        for (const std::string& path : visitor.paths) report << path << "\n";
        for (const Unreadable& u : visitor.unreadable) PrintTo(u, &report);
        return report.str();
    });
    std::string expected;
    for (const std::string& path : all) expected += path + "\n";
    EXPECT_EQ(outcome.report, expected);
}

TEST_P(EitherWalk, PassesNamesThatAreNotUtf8ByteForByte) {
    TempDir tree;
    tree.file("music/caf\xe9.mp3");
    tree.file("music/\xff\xfe/x.mp3");
    Paths paths = walkOf(tree.path("music"));
    EXPECT_EQ(paths, (Paths{tree.path("music/caf\xe9.mp3"), tree.path("music/\xff\xfe/x.mp3")}));
}

// The walk that lists each folder as it enters it, never ahead: what a visitor does to the tree
// while a folder's files are passed on happens before that folder's subfolders are opened.
std::unique_ptr<TreeWalk> newWalkListingInTurn(FolderReads reads) {
    return newWalk(reads, {2, 4, false});
}

// Puts `replacement` in the place of `folder`: a link to `target`, a file, or the folder `target`.
enum class Replacement { LinkOut, File, OtherFolder };
void replaceFolder(const std::string& folder, Replacement replacement, const std::string& target) {
    fs::remove_all(folder);
    switch (replacement) {
        case Replacement::LinkOut:
            fs::create_directory_symlink(target, folder);
            break;
        case Replacement::File:
            close(open(folder.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            break;
        case Replacement::OtherFolder:
            fs::rename(target, folder);
            break;
    }
}

TEST_P(EitherWalk, ReportsAndSkipsAFolderReplacedAfterItsParentWasListed) {
    // While a file of `listedIn` is passed on, `replaced` (listed as a folder, not yet opened)
    // gives way to a link out of the tree, a file, or a folder from outside. The walk holds its
    // folders open and opens by name, or has let them go and opens by path (as the deepest levels
    // do), or opens by path on a kernel without openat2.
    enum class Open { ByName, ByPath, ByPathWithoutOpenat2 };
    const struct {
        Replacement replacement;
        const char* listedIn;  // the file whose turn replaces the folder
        const char* replaced;
        Open open;
    } cases[] = {
        {Replacement::LinkOut, "music/a.mp3", "music/sub", Open::ByName},
        {Replacement::File, "music/a.mp3", "music/sub", Open::ByName},
        {Replacement::OtherFolder, "music/a.mp3", "music/sub", Open::ByName},
        {Replacement::LinkOut, "music/a.mp3", "music/sub", Open::ByPath},
        {Replacement::OtherFolder, "music/a.mp3", "music/sub", Open::ByPath},
        {Replacement::LinkOut, "music/a.mp3", "music/sub", Open::ByPathWithoutOpenat2},
        // A folder above the one opened next turns into a link: no name of the path may be one.
        {Replacement::LinkOut, "music/sub/b.mp3", "music/sub", Open::ByPath},
        {Replacement::LinkOut, "music/sub/b.mp3", "music/sub", Open::ByPathWithoutOpenat2},
    };
    for (const auto& c : cases) {
        TempDir tree;
        tree.file("music/a.mp3");
        tree.file("music/sub/b.mp3");
        tree.file("music/sub/deeper/c.mp3");
        tree.file("music/zz/d.mp3");
        tree.file("secret/deeper/private.mp3");
        tree.file("secret/private.mp3");
        const std::string report = test::runInChild([&] {
            if (c.open == Open::ByPathWithoutOpenat2) test::refuseCalls({{"openat2", ENOSYS}});
            const std::unique_ptr<TreeWalk> walk = newWalkListingInTurn(GetParam());
            RecordingVisitor visitor;
            visitor.onVisit = [&](const std::string& path) {
                if (path != tree.path(c.listedIn)) return;
                if (c.open != Open::ByName) walk->letGoOfDirectories();
                replaceFolder(tree.path(c.replaced), c.replacement, tree.path("secret"));
            };
            walk->walk(tree.path("music"), visitor);
            std::sort(visitor.paths.begin(), visitor.paths.end());
            std::ostringstream out;
            for (const std::string& path : visitor.paths) out << path << "\n";
            for (const Unreadable& u : visitor.unreadable) PrintTo(u, &out);
            return out.str();
        });
        const bool replacedFirst = std::string(c.listedIn) == "music/a.mp3";
        const std::string replacedFolder = replacedFirst ? "music/sub" : "music/sub/deeper";
        const std::string expected = tree.path("music/a.mp3") + "\n" +
                                     (replacedFirst ? "" : tree.path("music/sub/b.mp3") + "\n") +
                                     tree.path("music/zz/d.mp3") + "\n" +
                                     tree.path(replacedFolder) + " (" +
                                     std::strerror(kFolderReplaced) + ")";
        EXPECT_EQ(report, expected) << "case " << &c - cases;
    }
}

TEST_P(EitherWalk, NeverListsWhatALinkSwappedInForAFolderLeadsTo) {
    // One thread keeps exchanging a folder of the tree with a link to a folder outside it while
    // the walks run: whichever the listing saw, the walk must never enter the link. The files
    // passed on between the listing and the opens leave the swaps time to fall in between.
    TempDir tree;
    for (int i = 0; i < 100; ++i) tree.file("music/" + std::to_string(i) + ".mp3");
    tree.file("music/sub/b.mp3");
    tree.file("music/sub/deeper/c.mp3");
    tree.file("secret/private.mp3");
    tree.file("secret/deeper/private.mp3");
    tree.link("music/swap", tree.path("secret"));
    const std::string sub = tree.path("music/sub");
    const std::string swap = tree.path("music/swap");

    std::atomic<bool> stop = false;
    int swapError = 0;
    long swaps = 0;
    std::thread swapper([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            if (renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) != 0) {
                swapError = errno;
                return;
            }
            ++swaps;
        }
    });
    Paths leaked;
    const std::unique_ptr<TreeWalk> walk = newWalk(GetParam());
    for (int i = 0; i < 3000 && leaked.empty(); ++i) {
        RecordingVisitor visitor;
        walk->walk(tree.path("music"), visitor);
        for (const std::string& path : visitor.paths)
            if (path.ends_with("private.mp3")) leaked.push_back(path);
    }
    stop = true;
    swapper.join();
    ASSERT_EQ(swapError, 0) << std::strerror(swapError);
    ASSERT_GT(swaps, 0);
    EXPECT_EQ(leaked, Paths{});
}

TEST_P(EitherWalk, WalksAMountPointInsideTheTree) {
    // A mount point's entry in its parent gives the inode of the folder it covers, not that of
    // the mounted root: the walk enters it all the same.
    TempDir tree;
    tree.file("music/a.mp3");
    tree.directory("music/mounted");
    const std::string report = test::runInChild([&] {
        test::mountSmallFileSystem(tree.path("music/mounted"), 1 << 20);
        close(open(tree.path("music/mounted/b.mp3").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        fs::create_directories(tree.path("music/mounted/inner"));
        close(open(tree.path("music/mounted/inner/c.mp3").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC,
                   0644));
        RecordingVisitor visitor;
        newWalk(GetParam())->walk(tree.path("music"), visitor);
        std::sort(visitor.paths.begin(), visitor.paths.end());
        std::ostringstream out;
        for (const std::string& path : visitor.paths) out << path << "\n";
        for (const Unreadable& u : visitor.unreadable) PrintTo(u, &out);
        return out.str();
    });
    EXPECT_EQ(report, tree.path("music/a.mp3") + "\n" + tree.path("music/mounted/b.mp3") + "\n" +
                          tree.path("music/mounted/inner/c.mp3") + "\n");
}

}  // namespace
}  // namespace tunewright
