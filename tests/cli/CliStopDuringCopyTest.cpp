// A stop signal sent to tunewright-cli while it copies a complete playlist over an old one that
// is written in place (hard-linked, here) leaves a whole playlist, and the program dies of that
// signal once the copy is done, as a shell reports it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;

constexpr int kSongs = 4000;
constexpr int kRunsEach = 4;

// Waits until the first byte of the file at `path` is `first`, woken by each change of the file;
// false when nothing changed for a long while (the run never started its copy).
bool waitForFirstByte(const std::string& path, char first) {
    const int watch = inotify_init1(IN_CLOEXEC);
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool seen = false;
    if (watch >= 0 && file >= 0 && inotify_add_watch(watch, path.c_str(), IN_MODIFY) >= 0) {
        char events[4096];
        pollfd changed{watch, POLLIN, 0};
        while (!seen && poll(&changed, 1, 60000) == 1 && read(watch, events, sizeof events) > 0) {
            char byte = 0;
            seen = pread(file, &byte, 1, 0) == 1 && byte == first;
        }
    }
    if (file >= 0) close(file);
    if (watch >= 0) close(watch);
    return seen;
}

TEST(CliStopDuringCopy, APlaylistCopiedInPlaceIsWholeAfterAStopAtItsFirstByte) {
    TempDir tree;
    for (int i = 0; i < kSongs; ++i) tree.file("music/" + std::to_string(i) + ".mp3");
    // Long lines, so that the copy takes a while: some megabytes.
    const std::string mapping = tree.path("music") + "=/" + std::string(3000, 'm');
    const std::string playlist = tree.path("lists/list.m3u");
    auto command = [&](const std::string& output) {
        return std::vector<std::string>{TUNEWRIGHT_CLI, "-q",   "--map",           mapping,
                                        "-o",           output, tree.path("music")};
    };
    ASSERT_EQ(runProgram(command(tree.path("new.m3u"))).exitCode, 0);
    const std::string newPlaylist = readFile(tree.path("new.m3u"));
    const std::string oldPlaylist = "#EXTM3U\n" + std::string(100, 'o') + ".mp3\n";

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (int run = 0; run < kRunsEach; ++run) {
            const std::string what =
                std::string(strsignal(signal)) + ", run " + std::to_string(run);
            tree.file("lists/list.m3u", oldPlaylist);
            unlink(tree.path("lists/second-name.m3u").c_str());
            ASSERT_EQ(link(playlist.c_str(), tree.path("lists/second-name.m3u").c_str()), 0);
            RunningProgram program(command(playlist));
            const bool copying = waitForFirstByte(playlist, '/');
            if (copying) kill(program.pid(), signal);
            const ProgramOutcome outcome = program.wait();
            ASSERT_TRUE(copying) << what << ": the copy was not seen: " << outcome.err;
            const std::string left = readFile(playlist);
            EXPECT_TRUE(left == newPlaylist || left == oldPlaylist)
                << what << ": cut at " << left.size() << " of " << newPlaylist.size() << " bytes";
            EXPECT_EQ(outcome.signal, signal) << what << ", exit code " << outcome.exitCode;
        }
    }
}

}  // namespace
}  // namespace tunewright
