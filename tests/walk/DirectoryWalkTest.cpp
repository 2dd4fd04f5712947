#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DirectoryWalkAhead.h"
#include "EveryKindOfFile.h"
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

}  // namespace
}  // namespace tunewright
