// The old playlist survives every run that does not complete: it is replaced only by a complete
// new one, and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PlaylistRun.h"
#include "PlaylistWriter.h"
#include "SettingsBuilder.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using namespace test;

// HookAt(1000) and the mode tests also rely on this count: below 1000 the hook at file 1000 would
// not run, and those failure cases would report "no error".
constexpr int kSongs = 1500;  // about 170 KB of playlist: more than one buffer of the writer
const std::string kOldPlaylist = "/music/old.mp3\n/music/other.mp3\n";

// A library large enough that the run writes before it ends, and an old playlist of mode 0640
// alone in its folder.
struct Library {
    Library() {
        tree.directory("music");
        // Each name holds 80 letters x, so 1500 lines come to more than 120 KB, well past the 16
        // KB and 32 KB limits that the failure cases set.
        for (int i = 0; i < kSongs; ++i)
            tree.file("music/" + std::to_string(i) + "-" + std::string(80, 'x') + ".mp3");
        tree.directory("lists");
        writeOldPlaylist();
    }
    // Also called by a child after it mounts a file system over the folder, so it must set up both
    // the bytes and the mode by itself.
    void writeOldPlaylist() const {
        tree.file("lists/list.m3u", kOldPlaylist);
        // Set outright, because a mode given at creation is cut by the umask. Under a usual umask
        // of 022 a new file would be 644, so a replacement that lost the old mode shows up.
        chmod(playlist.c_str(), 0640);
    }

    // What a test checks after a failure: the old playlist's bytes and mode, and the folder's
    // entries, as "same bytes, mode 640; entries: list.m3u".
    std::string playlistState() const {
        std::ostringstream state;
        struct stat info;
        if (stat(playlist.c_str(), &info) != 0)
            state << "no playlist";
        else if (S_ISDIR(info.st_mode))
            state << "a folder";
        else
            state << (readFile(playlist) == kOldPlaylist ? "same bytes" : "other bytes")
                  << ", mode " << std::oct << (info.st_mode & 07777);
        state << "; entries:";
        std::vector<std::string> names;
        // The iterator leaves out "." and ".." but not other dotfiles, so a leftover temporary
        // file appears in the report.
        for (const fs::directory_entry& entry : fs::directory_iterator(tree.path("lists")))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order; sorting lets the tests compare whole strings.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) state << " " << name;
        return state.str();
    }

    // Declared before the two paths, since members are initialised in the order of declaration and
    // both paths are made from the tree.
    TempDir tree;
    const std::string music = tree.path("music");
    const std::string playlist = tree.path("lists/list.m3u");
};

// Must match playlistState() letter for letter, together with the mode 0640 that
// writeOldPlaylist() sets.
const std::string kUntouched = "same bytes, mode 640; entries: list.m3u";

class NoProgress : public RunProgress {
  public:
    void fileVisited(int) override {}
};

// Calls a hook once, when the run meets its n-th file.
class HookAt : public RunProgress {
  public:
    HookAt(int n, std::function<void()> hook) : n_(n), hook_(std::move(hook)) {}
    // An empty hook is skipped. Whatever the hook throws leaves through this call into the run,
    // which is how the table below provokes exceptions in mid-run.
    void fileVisited(int count) override {
        if (count == n_ && hook_) hook_();
    }

  private:
    int n_;
    std::function<void()> hook_;
};

TEST(PlaylistSafety, AFailedRunLeavesTheOldPlaylistAsItWas) {
    // An empty function means that nothing is done at that point, so each case names only the one
    // thing that goes wrong.
    const struct {
        const char* name;
        std::function<void(Library&)> provoke;  // in the child, before the run
        std::function<void()> atFile1000;       // in the run
        std::vector<std::string> roots;         // '%' for the library's folder; {} for music
        SearchSettings search;
        std::string message;  // '%' for the old playlist's path
    } cases[] = {
        {"a full device",
         [](Library& library) {
             // 32 KB holds the small old playlist but not the new one, so the device fills up
             // during the run.
             mountSmallFileSystem(library.tree.path("lists"), 32 * 1024);
             library.writeOldPlaylist();  // the new file system hid the old one
         },
         {},
         {},
         {},
         "Error writing %: No space left on device; the old playlist was kept"},
        {"a write error",
         [](Library&) {
             // By default this signal ends the process when a file outgrows its limit. Ignored, it
             // lets the write fail with EFBIG, whose text is "File too large".
             signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{16 * 1024, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         {},
         {},
         {},
         "Error writing %: File too large; the old playlist was kept"},
        {"an allocation failure",
         {},
         [] { throw std::bad_alloc(); },
         {},
         {},
         "Error writing %: out of memory; the old playlist was kept"},
        {"an exception of no known kind",
         {},
         [] { throw 42; },
         {},
         {},
         "Error writing %: an unknown error; the old playlist was kept"},
        {"every root unlistable",
         {},
         {},
         {"", "%/Beatels", "%/lists/list.m3u"},
         {},
         "Cannot read %/Beatels: No such file or directory"},
        {"an invalid pattern",
         {},
         {},
         {},
         settings({{TagField::Artist, "Equals", "a("}}),
         "Invalid Artist pattern 'a(': missing closing parenthesis at offset 2"},
    };
    for (const auto& c : cases) {
        Library library;
        // "%:" becomes the playlist's path and any other '%' the library's folder: "Error writing
        // %: File too large" names the playlist, "%/Beatels" a path in the folder.
        auto inLibrary = [&](std::string text) {
            // Each search starts again from the beginning, so the loop ends only if the inserted
            // paths hold no '%' themselves.
            for (std::size_t at; (at = text.find('%')) != std::string::npos;)
                text.replace(
                    at, 1, text.compare(at, 2, "%:") == 0 ? library.playlist : library.tree.root());
            return text;
        };
        std::vector<std::string> roots;
        for (const std::string& root : c.roots) roots.push_back(inLibrary(root));
        if (c.roots.empty()) roots = {library.music};

        // The child checks the folder itself: a file system mounted there is its own.
        const ChildOutcome outcome = inChild([&] {
            if (c.provoke) c.provoke(library);
            // By file 1000 over 80 KB of lines have been handed out, so the thrown exceptions meet
            // a run that is well under way.
            HookAt progress(1000, c.atFile1000);
            std::string result;
            try {
                runPlaylist({roots, library.playlist, c.search}, progress);
                result = "no error";
            } catch (const RunError& e) {
                // Only RunError is caught, so the cases that throw bad_alloc or 42 match their
                // message only if the run turns both into a RunError.
                result = e.what();
            }
            // Looked at after the run has returned or thrown, when its own clean-up is over.
            return result + "\n" + library.playlistState();
        });
        EXPECT_EQ(outcome.report, inLibrary(c.message) + "\n" + kUntouched) << c.name;
    }
}

TEST(PlaylistSafety, ARunKilledMidWayLeavesTheOldPlaylistAsItWas) {
    // SIGKILL cannot be caught, so no handler or destructor can tidy up; the folder must already
    // be in order at the moment of the kill.
    for (const int signal : {SIGTERM, SIGKILL}) {
        Library library;
        int paused[2];
        ASSERT_EQ(pipe(paused), 0);
        // The run stops at its last file, after the writer has written most of the playlist,
        // says so, and waits to be killed.
        ChildProcess child([&] {
            // The count equals kSongs at the last file, so the hook stops the run before it can
            // complete.
            HookAt progress(kSongs, [&] {
                // The byte tells the parent that the run has come this far. pause() returns after
                // a handled signal, hence the loop around it.
                if (write(paused[1], "p", 1) == 1)
                    for (;;) pause();
            });
            runPlaylist({{library.music}, library.playlist, {}}, progress);
            return std::string("the run was not stopped");
        });
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // below return 0 instead of waiting forever.
        close(paused[1]);
        char byte = 0;
        ASSERT_EQ(read(paused[0], &byte, 1), 1) << "the run did not reach its last file";
        close(paused[0]);
        kill(child.pid(), signal);
        // Proves that the signal ended the child, and that the run did not finish first and return
        // its text.
        EXPECT_EQ(child.wait().signal, signal);
        EXPECT_EQ(library.playlistState(), kUntouched) << strsignal(signal);
    }
}

TEST(PlaylistSafety, ACompleteRunKeepsTheOldPlaylistsMode) {
    // Under a umask of 022, creation alone would turn 0666 into 0644 and 0604 would come out only
    // if asked for, so the old mode has to be copied on purpose.
    for (const mode_t mode : {0640, 0604, 0600, 0666}) {
        Library library;
        chmod(library.playlist.c_str(), mode);
        NoProgress progress;
        runPlaylist({{library.music}, library.playlist, {}}, progress);
        struct stat info;
        ASSERT_EQ(stat(library.playlist.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        const std::string lines = readFile(library.playlist);
        // The old playlist has two lines, so this count also shows that the new one really took
        // its place.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), kSongs);
    }
}

TEST(PlaylistSafety, ANewPlaylistGetsTheUmasksMode) {
    TempDir tree;
    tree.directory("music");
    const ChildOutcome outcome = inChild([&] {
        // The umask belongs to the whole process, so it is changed in a child. 0666 without the
        // bits of 027 leaves 0640.
        umask(027);
        NoProgress progress;
        runPlaylist({{tree.path("music")}, tree.path("new.m3u"), {}}, progress);
        struct stat info;
        stat(tree.path("new.m3u").c_str(), &info);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%o", info.st_mode & 07777);
        return std::string(mode);
    });
    EXPECT_EQ(outcome.report, "640");
}

TEST(PlaylistSafety, ACompleteRunKeepsTheOldPlaylistsOwnerWhereItMay) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give the new playlist another owner";
    Library library;
    // Root runs the test, so a new file would belong to user 0 unless the old owner is carried
    // over.
    ASSERT_EQ(chown(library.playlist.c_str(), 65534, 65534), 0);
    NoProgress progress;
    runPlaylist({{library.music}, library.playlist, {}}, progress);
    struct stat info;
    ASSERT_EQ(stat(library.playlist.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

// The named temporary files that serve where the file system has no unnamed ones.
TEST(PlaylistSafety, TemporaryFilesOfEitherKindAreGoneAfterEveryHandledFailure) {
    using Kind = TemporaryFile::Kind;
    const struct {
        const char* name;
        // Runs after all lines have been handed to the writer and before the writer is destroyed.
        std::function<void(Library&, PlaylistWriter&)> fail;
        std::string state;
    } cases[] = {
        {"a writer dropped before its commit", [](Library&, PlaylistWriter&) {}, kUntouched},
        {"a write error",
         [](Library&, PlaylistWriter& writer) {
             // The limit is set after the lines are handed over, so it is commit() that must meet
             // it.
             signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{16 * 1024, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
             writer.commit();
         },
         kUntouched},
        {"a rename that fails: the playlist became a folder",
         [](Library& library, PlaylistWriter& writer) {
             // A file cannot be renamed over a folder, so the failure comes at the very last step,
             // with the new playlist already written.
             fs::remove(library.playlist);
             fs::create_directory(library.playlist);
             writer.commit();
         },
         "a folder; entries: list.m3u"},
    };
    for (const Kind kind : {Kind::UnnamedWherePossible, Kind::Named}) {
        for (const auto& c : cases) {
            Library library;
            const ChildOutcome outcome = inChild([&] {
                try {
                    // The writer lives inside the try block: its destructor has run by the time
                    // playlistState() looks at the folder, whether or not fail() threw.
                    PlaylistWriter writer(library.playlist, kind);
                    for (int i = 0; i < kSongs; ++i) writer.writeLine(library.music + "/x.mp3");
                    c.fail(library, writer);
                } catch (const PlaylistWriteError&) {
                }
                return library.playlistState();
            });
            EXPECT_EQ(outcome.report, c.state)
                << c.name << (kind == Kind::Named ? ", named" : ", unnamed");
        }
    }
}

TEST(PlaylistSafety, AWalkMeetsANamedTemporaryFileAsTheWritersOwn) {
    Library library;
    // Unlike an unnamed file, this one has an entry in the folder while the writer is open, and a
    // walk through that folder comes across it.
    PlaylistWriter writer(library.playlist, TemporaryFile::Kind::Named);
    std::vector<std::string> own, others;
    for (const fs::directory_entry& entry : fs::directory_iterator(library.tree.path("lists")))
        (writer.isOwnTemporary(entry.path().string()) ? own : others)
            .push_back(entry.path().filename().string());
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(own[0].starts_with(".tunewright-")) << own[0];
    EXPECT_EQ(others, std::vector<std::string>{"list.m3u"});
    // No line was written, so the commit puts an empty playlist in place: other bytes, but the old
    // mode, and the temporary entry is gone.
    writer.commit();
    EXPECT_EQ(library.playlistState(), "other bytes, mode 640; entries: list.m3u");
}

}  // namespace
}  // namespace tunewright
