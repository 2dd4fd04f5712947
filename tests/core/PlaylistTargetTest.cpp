// What a run writes into: song names refused, links followed, FIFOs and devices written in place
// without waiting, standard output, and a folder that takes no new file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PlaylistRun.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using namespace test;

class CountingProgress : public RunProgress {
  public:
    // Counts the calls and ignores the number passed, so zero means that the run met no file at
    // all.
    void fileVisited(int) override { ++visits; }
    int visits = 0;
};

// Runs over `roots` into `output`; gives the status line, or the error's message.
std::string statusOf(const std::vector<std::string>& roots, const PlaylistTarget& output,
                     int* visits = nullptr) {
    CountingProgress progress;
    std::string status;
    try {
        // A string passed as the output becomes a PlaylistTarget, so a test can give a plain path
        // or standardOutput().
        status = completionMessage(runPlaylist({roots, output, {}}, progress), output);
    } catch (const RunError& e) {
        status = e.what();
    }
    // Set after a failure too, which lets a test see how far a refused run came.
    if (visits) *visits = progress.visits;
    return status;
}

TEST(PlaylistTarget, AnOutputNamedLikeASongIsRefusedBeforeAnythingIsWalked) {
    TempDir tree;
    tree.file("music/a.mp3");
    // The ending need not come last: "song.mp3.m3u" is refused as well, because ".mp3" stands
    // inside the file name.
    const struct {
        std::string name;
        bool refused;
    } cases[] = {
        {"x.mp3", true},
        {"song.mp3.m3u", true},
        {"clip.mp4a", true},
        {"clip.mp4p", true},
        {"Best.mp3 collection/list.m3u", false},  // only the file name counts
        {"x.MP3", false},                         // as case-sensitive as the run's path test
        {".mp3", false},                          // nothing before the dot
        {"list.m3u", false},
    };
    for (const auto& c : cases) {
        const std::string out = tree.path("lists/" + c.name);
        tree.file("lists/" + c.name, "old\n");
        // Starts at -1, so that a count that was never set cannot pass for the expected 0.
        int visits = -1;
        const std::string status = statusOf({tree.path("music")}, out, &visits);
        if (c.refused) {
            EXPECT_EQ(status, "Cannot write " + out + ": the name is that of an audio file");
            EXPECT_EQ(readFile(out), "old\n") << c.name;
            EXPECT_EQ(visits, 0) << c.name;
        } else {
            EXPECT_EQ(status, "Wrote file to " + out);
            EXPECT_EQ(readFile(out), tree.path("music/a.mp3") + "\n") << c.name;
        }
    }
}

// The temporary file is named relative to its folder: a playlist path as long as the system
// allows takes the old playlist's place as a short one does.
TEST(PlaylistTarget, APathAsLongAsTheSystemAllowsIsReplaced) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string name = "/list.m3u";
    std::string relative = "long";
    // PATH_MAX counts the closing NUL, so the longest path has PATH_MAX - 1 characters. Each round
    // adds a folder, whose names stop at 200 characters to stay below the usual limit of 255 for
    // one name.
    while (tree.root().size() + 1 + relative.size() + name.size() < PATH_MAX - 1) {
        // What is left for the next folder's name after its slash. With a PATH_MAX of 4096 and a
        // root of 20 characters the path starts at 34; twenty rounds of 201 bring it to 4054, then
        // room is 40 and the last round ends at 4095.
        const std::size_t room =
            PATH_MAX - 1 - tree.root().size() - 1 - relative.size() - name.size() - 1;
        relative += "/" + std::string(std::min<std::size_t>(200, room), 'f');
    }
    tree.file(relative + name, "old\n");
    const std::string playlist = tree.path(relative + name);
    // Guards the sum above: a shorter path would pass without testing the limit.
    ASSERT_EQ(playlist.size(), PATH_MAX - 1u);

    EXPECT_EQ(statusOf({tree.path("music")}, playlist), "Wrote file to " + playlist);
    EXPECT_EQ(readFile(playlist), tree.path("music/a.mp3") + "\n");
}

TEST(PlaylistTarget, ALinkedPlaylistKeepsItsLink) {
    TempDir tree;
    tree.file("music/a.mp3");
    tree.file("lists/real.m3u", "old\n");
    const std::string line = tree.path("music/a.mp3") + "\n";
    // The order matters: chain.m3u points to relative.m3u, the link that the first case leaves
    // behind. A relative target is resolved from the folder of its link, not from the working
    // directory.
    const struct {
        const char* link;
        const char* pointsTo;
        const char* written;  // the file that receives the playlist
    } cases[] = {
        {"lists/relative.m3u", "real.m3u", "lists/real.m3u"},
        {"lists/chain.m3u", "relative.m3u", "lists/real.m3u"},
        {"other/absolute.m3u", "%/lists/real.m3u", "lists/real.m3u"},
        {"lists/dangling.m3u", "new.m3u", "lists/new.m3u"},
        {"lists/up.m3u", "../lists/up-target.m3u", "lists/up-target.m3u"},
    };
    for (const auto& c : cases) {
        std::string target = c.pointsTo;
        // A link's text is stored as given, so the tree's folder must be filled in before the link
        // is made.
        if (target.starts_with('%')) target = tree.root() + target.substr(1);
        tree.link(c.link, target);
        // Leaves every link dangling before its run, so the bytes checked below can only come from
        // this run. Removing a file that does not exist is no error.
        fs::remove(tree.path(c.written));
        EXPECT_EQ(statusOf({tree.path("music")}, tree.path(c.link)),
                  "Wrote file to " + tree.path(c.link));
        // A rename onto the link's own path would have put a regular file in its place.
        EXPECT_TRUE(fs::is_symlink(tree.path(c.link))) << c.link;
        EXPECT_EQ(fs::read_symlink(tree.path(c.link)), target) << c.link;
        EXPECT_EQ(readFile(tree.path(c.written)), line) << c.link;
    }
}

TEST(PlaylistTarget, AFifoWithoutAReaderFailsAtOnce) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string fifo = tree.path("list.m3u");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // In a child, so that a run that blocks cannot hang the tests.
    const ChildOutcome outcome = ChildProcess([&] {
                                     return statusOf({tree.path("music")}, fifo);
                                 }).wait(std::chrono::seconds(10));
    // Checked apart from the report, so that a blocked run is told from one that failed with
    // another message.
    EXPECT_FALSE(outcome.timedOut) << "the run waited for a reader";
    // This is the text of ENXIO, which a non-blocking open for writing gives when a FIFO has no
    // reader.
    EXPECT_EQ(outcome.report, "Cannot write " + fifo + ": No such device or address");
    // The FIFO must not have been swapped for a regular file by the failed run.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(PlaylistTarget, AFifoWithAReaderReceivesTheWholePlaylist) {
    TempDir tree;
    for (int i = 0; i < 1000; ++i)  // more than a pipe holds: the run must wait for the reader
        tree.file("music/" + std::to_string(i) + std::string(100, 'x') + ".mp3");
    const std::string fifo = tree.path("list.m3u");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A blocking open would wait here for a writer, and the child that writes has not been started
    // yet.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Clears O_NONBLOCK again, so the reads below wait for data instead of failing while the pipe
    // is empty.
    fcntl(reader, F_SETFL, 0);
    ChildProcess child([&] {
        // The child inherits this descriptor. Closed here, it leaves the parent as the only
        // reader, so the run does not count as a reader of its own FIFO.
        close(reader);
        return statusOf({tree.path("music")}, fifo);
    });
    // Until the run opens its end, a read would see the end of a FIFO that no one writes.
    pollfd readable{reader, POLLIN, 0};
    // Waits at most ten seconds; a run that never opens the FIFO fails the test instead of hanging
    // it.
    ASSERT_EQ(poll(&readable, 1, 10000), 1);
    std::string received;
    char buffer[4096];
    // Ends when read() returns 0, once the run has closed its end and the pipe is empty.
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    close(reader);
    const ChildOutcome outcome = child.wait(std::chrono::seconds(10));
    EXPECT_EQ(outcome.report, "Wrote file to " + fifo);
    EXPECT_EQ(std::count(received.begin(), received.end(), '\n'), 1000);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(PlaylistTarget, DevicesAreWrittenInPlace) {
    TempDir tree;
    tree.file("music/a.mp3");
    EXPECT_EQ(statusOf({tree.path("music")}, "/dev/null"), "Wrote file to /dev/null");
    // Run as root, a rename could replace the device itself with a regular file; this shows that
    // it is still a device.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    tree.link("null.m3u", "/dev/null");
    EXPECT_EQ(statusOf({tree.path("music")}, tree.path("null.m3u")),
              "Wrote file to " + tree.path("null.m3u"));
    // The path goes through a link here, and both the link and the device behind it have to stay.
    EXPECT_TRUE(fs::is_symlink(tree.path("null.m3u")));
}

TEST(PlaylistTarget, StandardOutput) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string line = tree.path("music/a.mp3") + "\n";
    const std::string file = tree.path("out.m3u");
    const struct {
        const char* name;
        // Runs in the child, because descriptor 1 of the parent carries the output of the tests.
        std::function<void()> setUp;  // makes the child's descriptor 1 what the case needs
        std::string status;
        std::string written;  // what lands in `file`
    } cases[] = {
        {"a file",
         [&] { dup2(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO); },
         "Wrote file to standard output", line},
        {"a file opened for appending",
         [&] {
             // The bytes already there must survive: the run may neither truncate the file nor
             // write from its start.
             tree.file("out.m3u", "before\n");
             dup2(open(file.c_str(), O_WRONLY | O_APPEND), STDOUT_FILENO);
         },
         "Wrote file to standard output", "before\n" + line},
        {"closed", [] { close(STDOUT_FILENO); },
         "Cannot write standard output: Bad file descriptor", ""},
        {"open for reading only", [&] { dup2(open(file.c_str(), O_RDONLY | O_CREAT, 0644), 1); },
         "Cannot write standard output: Bad file descriptor", ""},
        {"a full device", [] { dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); },
         "Error writing standard output: No space left on device; the playlist is incomplete", ""},
    };
    for (const auto& c : cases) {
        // Clears what the case before left, so a case that writes nothing cannot inherit its
        // bytes.
        fs::remove(file);
        const ChildOutcome outcome = inChild([&] {
            c.setUp();
            return statusOf({tree.path("music")}, PlaylistTarget::standardOutput());
        });
        EXPECT_EQ(outcome.report, c.status) << c.name;
        // A missing file counts as empty, since some cases never create it.
        EXPECT_EQ(fs::exists(file) ? readFile(file) : "", c.written) << c.name;
    }
    EXPECT_EQ(PlaylistTarget("-").name(), "-") << "\"-\" names a file";
}

// Each case in a child held to the permissions, even as root.
TEST(PlaylistTarget, PermissionsDecideBetweenReplacingWritingInPlaceAndRefusing) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string line = tree.path("music/a.mp3") + "\n";
    const std::string playlist = tree.path("lists/list.m3u");
    // Replacing needs a writable folder, writing in place a writable playlist. The last case could
    // be replaced by a rename, as its folder allows it, yet a write-protected playlist is refused.
    // The second shows that the old bytes stay until a root can be read.
    const struct {
        const char* name;
        std::vector<std::string> roots;
        mode_t folderMode, playlistMode;
        std::string status;  // '%' for the playlist's path
        std::string left;    // the playlist's bytes afterwards
    } cases[] = {
        {"a folder that takes no new file: in place",
         {tree.path("music")},
         0555,
         0644,
         "Wrote file to %",
         line},
        {"in place, by a run that can read no root",
         {tree.path("Beatels")},
         0555,
         0644,
         "Cannot read " + tree.path("Beatels") + ": No such file or directory",
         "old\n"},
        {"a playlist that is not writable, in such a folder",
         {tree.path("music")},
         0555,
         0444,
         "Cannot write %: Permission denied",
         "old\n"},
        {"a playlist that is not writable, in a writable folder",
         {tree.path("music")},
         0755,
         0444,
         "Cannot write %: Permission denied",
         "old\n"},
    };
    for (const auto& c : cases) {
        fs::remove(playlist);  // the last case may have left it write-protected
        tree.file("lists/list.m3u", "old\n");
        chmod(playlist.c_str(), c.playlistMode);
        // The folder's mode comes last: with 0555 already set, an ordinary user could no longer
        // create the playlist in it.
        chmod(tree.path("lists").c_str(), c.folderMode);
        const ChildOutcome outcome = inChild([&] {
            // Root passes over permission bits, so without this the modes set above would decide
            // nothing when the tests run as root.
            dropPermissionOverrides();
            return statusOf(c.roots, playlist);
        });
        // Opened again so that the next round can remove and create files in the folder, even for
        // an ordinary user.
        chmod(tree.path("lists").c_str(), 0755);
        std::string status = c.status;
        // The case that cannot read its root has no '%' in its message, so the replacement depends
        // on finding one.
        if (const auto at = status.find('%'); at != std::string::npos)
            status.replace(at, 1, playlist);
        EXPECT_EQ(outcome.report, status) << c.name;
        EXPECT_EQ(readFile(playlist), c.left) << c.name;
        // Only the playlist may be in the folder, so a leftover temporary file would make this 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(tree.path("lists")), {}), 1) << c.name;
    }
    // A new playlist in a folder that takes no new file cannot be written at all.
    chmod(tree.path("lists").c_str(), 0555);
    const ChildOutcome outcome = inChild([&] {
        dropPermissionOverrides();
        return statusOf({tree.path("music")}, tree.path("lists/new.m3u"));
    });
    // Restored before the checks, so the tree can be removed at the end of the test.
    chmod(tree.path("lists").c_str(), 0755);
    EXPECT_EQ(outcome.report, "Cannot write " + tree.path("lists/new.m3u") + ": Permission denied");
}

TEST(PlaylistTarget, AnotherUsersPlaylistIsWrittenInPlaceAndKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
    TempDir tree;
    tree.file("music/a.mp3");
    tree.file("lists/list.m3u", "old\n");
    const std::string playlist = tree.path("lists/list.m3u");
    // The other user has to pass through this folder to reach the music and the playlist.
    chmod(tree.root().c_str(), 0755);
    // Anyone may create files here, so a replacement would be possible, but the new file would
    // belong to user 65534. The playlist's own mode 0666 allows writing in place instead.
    chmod(tree.path("lists").c_str(), 0777);
    chmod(playlist.c_str(), 0666);
    const ChildOutcome outcome = inChild([&] {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. Setting the real, effective and saved ids leaves no way back to root.
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            return std::string("cannot become nobody");
        return statusOf({tree.path("music")}, playlist);
    });
    EXPECT_EQ(outcome.report, "Wrote file to " + playlist);
    EXPECT_EQ(readFile(playlist), tree.path("music/a.mp3") + "\n");
    struct stat info;
    ASSERT_EQ(stat(playlist.c_str(), &info), 0);
    // Root created the playlist, and owner 0 shows that its file was kept and only its bytes
    // changed.
    EXPECT_EQ(info.st_uid, 0u);
}

}  // namespace
}  // namespace tunewright
