// The old playlist survives every run that does not complete: it is replaced only by a complete
// new one, and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PlaylistRun.h"
#include "PlaylistWriter.h"
#include "SettingsBuilder.h"
#include "StaleTemporaries.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using namespace test;

constexpr int kSongs = 1500;  // about 170 KB of playlist: more than one buffer of the writer
const std::string kOldPlaylist = "/music/old.mp3\n/music/other.mp3\n";

// A library large enough that the run writes before it ends, an old playlist of mode 0640 alone
// in its folder, and a folder for the temporary files that the run may not put beside it.
struct Library {
    Library() {
        tree.directory("music");
        for (int i = 0; i < kSongs; ++i)
            tree.file("music/" + std::to_string(i) + "-" + std::string(80, 'x') + ".mp3");
        tree.directory("lists");
        tree.directory("tmp");
        writeOldPlaylist();
    }
    void writeOldPlaylist() const {
        tree.file("lists/list.m3u", kOldPlaylist);
        chmod(playlist.c_str(), 0640);
    }

    // What a test checks after a failure: the old playlist's bytes and mode, and what was left
    // in its folder and in the temporary folder besides the names the output kind made, as
    // "same bytes, mode 640; leftovers: none".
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
        std::vector<std::string> leftovers;
        for (const char* folder : {"lists", "tmp"})
            for (const fs::directory_entry& entry : fs::directory_iterator(tree.path(folder))) {
                const std::string name = folder + ("/" + entry.path().filename().string());
                if (std::find(names.begin(), names.end(), name) == names.end())
                    leftovers.push_back(name);
            }
        std::sort(leftovers.begin(), leftovers.end());
        state << "; leftovers:";
        if (leftovers.empty()) state << " none";
        for (const std::string& name : leftovers) state << " " << name;
        return state.str();
    }

    TempDir tree;
    const std::string music = tree.path("music");
    const std::string playlist = tree.path("lists/list.m3u");
    std::vector<std::string> names = {"lists/list.m3u"};  // what the output kind made
};

const std::string kUntouched = "same bytes, mode 640; leftovers: none";

// The kinds of existing playlist that are written differently (see PlaylistFile.h). `setUp`
// runs in the child that runs the playlist, after anything mounted there.
struct OutputKind {
    const char* name;
    std::function<void(Library&)> setUp;
    std::vector<std::string> names;  // that setUp makes
    bool needsRoot = false;
};

const OutputKind kOutputKinds[] = {
    {"the user's own: renamed over", {}, {}},
    {"hard-linked: copied over",
     [](Library& library) {
         ASSERT_EQ(
             link(library.playlist.c_str(), library.tree.path("lists/other-name.m3u").c_str()), 0);
     },
     {"lists/other-name.m3u"}},
    {"reached through a link: copied over",
     [](Library& library) {
         fs::rename(library.playlist, library.tree.path("lists/real.m3u"));
         library.tree.link("lists/list.m3u", "real.m3u");
     },
     {"lists/real.m3u"}},
    {"in a folder that takes no new file: kept in $TMPDIR, copied over",
     [](Library& library) {
         setenv("TMPDIR", library.tree.path("tmp").c_str(), 1);
         chmod(library.tree.path("lists").c_str(), 0555);
         dropPermissionOverrides();
     },
     {}},
    {"another user's: copied over",
     [](Library& library) { ASSERT_EQ(chown(library.playlist.c_str(), 65534, 65534), 0); },
     {},
     true},
};

class NoProgress : public RunProgress {
  public:
    void fileVisited(int) override {}
};

class CountingProgress : public RunProgress {
  public:
    void fileVisited(int) override { ++visits; }
    int visits = 0;
};

// Calls a hook once, when the run meets its n-th file.
class HookAt : public RunProgress {
  public:
    HookAt(int n, std::function<void()> hook) : n_(n), hook_(std::move(hook)) {}
    void fileVisited(int count) override {
        if (count == n_ && hook_) hook_();
    }

  private:
    int n_;
    std::function<void()> hook_;
};

TEST(PlaylistSafety, AFailedRunLeavesTheOldPlaylistAsItWas) {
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
             mountSmallFileSystem(library.tree.path("lists"), 32 * 1024);
             library.writeOldPlaylist();  // the new file system hid the old one
         },
         {},
         {},
         {},
         "Error writing %: No space left on device; the old playlist was kept"},
        {"a write error",
         [](Library&) {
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
    for (const OutputKind& kind : kOutputKinds) {
        if (kind.needsRoot && geteuid() != 0) continue;
        for (const auto& c : cases) {
            Library library;
            library.names.insert(library.names.end(), kind.names.begin(), kind.names.end());
            auto inLibrary = [&](std::string text) {
                for (std::size_t at; (at = text.find('%')) != std::string::npos;)
                    text.replace(
                        at, 1,
                        text.compare(at, 2, "%:") == 0 ? library.playlist : library.tree.root());
                return text;
            };
            std::vector<std::string> roots;
            for (const std::string& root : c.roots) roots.push_back(inLibrary(root));
            if (c.roots.empty()) roots = {library.music};

            // The child checks the folder itself: a file system mounted there is its own.
            const ChildOutcome outcome = inChild([&] {
                if (c.provoke) c.provoke(library);
                if (kind.setUp) kind.setUp(library);
                HookAt progress(1000, c.atFile1000);
                std::string result;
                try {
                    runPlaylist({roots, library.playlist, c.search}, progress);
                    result = "no error";
                } catch (const RunError& e) {
                    result = e.what();
                }
                return result + "\n" + library.playlistState();
            });
            chmod(library.tree.path("lists").c_str(), 0755);
            EXPECT_EQ(outcome.report, inLibrary(c.message) + "\n" + kUntouched)
                << c.name << "; " << kind.name;
        }
    }
}

TEST(PlaylistSafety, ARunKilledMidWayLeavesTheOldPlaylistAsItWas) {
    for (const OutputKind& kind : kOutputKinds) {
        if (kind.needsRoot && geteuid() != 0) continue;
        for (const int signal : {SIGTERM, SIGKILL}) {
            Library library;
            library.names.insert(library.names.end(), kind.names.begin(), kind.names.end());
            int paused[2];
            ASSERT_EQ(pipe(paused), 0);
            // The run stops at its last file, after the writer has written most of the
            // playlist, says so, and waits to be killed.
            ChildProcess child([&] {
                if (kind.setUp) kind.setUp(library);
                HookAt progress(kSongs, [&] {
                    if (write(paused[1], "p", 1) == 1)
                        for (;;) pause();
                });
                runPlaylist({{library.music}, library.playlist, {}}, progress);
                return std::string("the run was not stopped");
            });
            close(paused[1]);
            char byte = 0;
            ASSERT_EQ(read(paused[0], &byte, 1), 1) << "the run did not reach its last file";
            close(paused[0]);
            kill(child.pid(), signal);
            EXPECT_EQ(child.wait().signal, signal);
            chmod(library.tree.path("lists").c_str(), 0755);
            EXPECT_EQ(library.playlistState(), kUntouched)
                << strsignal(signal) << "; " << kind.name;
        }
    }
}

TEST(PlaylistSafety, ACompleteRunKeepsTheOldPlaylistsMode) {
    for (const mode_t mode : {0640, 0604, 0600, 0666}) {
        Library library;
        chmod(library.playlist.c_str(), mode);
        NoProgress progress;
        runPlaylist({{library.music}, library.playlist, {}}, progress);
        struct stat info;
        ASSERT_EQ(stat(library.playlist.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        const std::string lines = readFile(library.playlist);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), kSongs);
    }
}

TEST(PlaylistSafety, ANewPlaylistGetsTheUmasksMode) {
    TempDir tree;
    tree.directory("music");
    const ChildOutcome outcome = inChild([&] {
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
        std::function<void(Library&, PlaylistWriter&)> fail;
        std::string state;
    } cases[] = {
        {"a writer dropped before its commit", [](Library&, PlaylistWriter&) {}, kUntouched},
        {"a write error",
         [](Library&, PlaylistWriter& writer) {
             signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{16 * 1024, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &limit);
             writer.commit();
         },
         kUntouched},
        {"a rename that fails: the playlist became a folder",
         [](Library& library, PlaylistWriter& writer) {
             fs::remove(library.playlist);
             fs::create_directory(library.playlist);
             writer.commit();
         },
         "a folder; leftovers: none"},
    };
    for (const Kind kind : {Kind::UnnamedWherePossible, Kind::Named}) {
        for (const auto& c : cases) {
            Library library;
            const ChildOutcome outcome = inChild([&] {
                try {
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
    PlaylistWriter writer(library.playlist, TemporaryFile::Kind::Named);
    std::vector<std::string> own, others;
    for (const fs::directory_entry& entry : fs::directory_iterator(library.tree.path("lists")))
        (writer.isOwnTemporary(entry.path().string()) ? own : others)
            .push_back(entry.path().filename().string());
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(own[0].starts_with(".tunewright-")) << own[0];
    EXPECT_EQ(others, std::vector<std::string>{"list.m3u"});
    writer.commit();
    EXPECT_EQ(library.playlistState(), "other bytes, mode 640; leftovers: none");
}

// Makes the tmpfs mounted on `folder` hold no more inodes than it holds now.
void useUpInodes(const std::string& folder) {
    struct statvfs info;
    if (statvfs(folder.c_str(), &info) != 0) throw std::runtime_error("statvfs failed");
    const std::string options = "nr_inodes=" + std::to_string(info.f_files - info.f_ffree);
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, options.c_str()) != 0)
        throw std::runtime_error(std::string("remount: ") + strerror(errno));
}

// No temporary file for lack of inodes or descriptors: the run ends before it writes anything,
// and never writes the old playlist in place instead.
TEST(PlaylistSafety, NoRoomForATemporaryFileEndsTheRunBeforeItWrites) {
    const struct {
        const char* name;
        bool oldPlaylist;
        std::string message;  // '%' for the playlist's path
    } outputs[] = {
        {"an old playlist", true, "Error writing %: %s; the old playlist was kept"},
        {"no playlist yet", false, "Error writing %: %s; no playlist was written"},
    };
    for (const auto& output : outputs) {
        Library library;
        const std::string playlist = library.tree.path("lists/new.m3u");
        const std::string& target = output.oldPlaylist ? library.playlist : playlist;
        auto expected = [&](const char* reason) {
            std::string text = output.message;
            text.replace(text.find("%s"), 2, reason);
            return text.replace(text.find('%'), 1, target);
        };
        // Out of inodes: a tmpfs over the playlist's folder that holds what it holds now.
        ChildOutcome outcome = inChild([&] {
            mountSmallFileSystem(library.tree.path("lists"), 1024 * 1024);
            library.writeOldPlaylist();
            useUpInodes(library.tree.path("lists"));
            CountingProgress progress;
            try {
                runPlaylist({{library.music}, target, {}}, progress);
                return std::string("no error");
            } catch (const RunError& e) {
                return e.what() + ("; visited " + std::to_string(progress.visits) + "\n") +
                       library.playlistState();
            }
        });
        EXPECT_EQ(outcome.report,
                  expected("No space left on device") + "; visited 0\n" + kUntouched)
            << output.name;
        // Out of descriptors, at each step of the opening: whatever step fails, nothing is
        // written, and one of them is the temporary file's.
        bool temporaryFailed = false;
        for (int spare = 0; spare < 5; ++spare) {
            outcome = inChild([&] {
                const int lowest = dup(0);
                close(lowest);
                limitDescriptors(static_cast<unsigned>(lowest + spare));
                NoProgress progress;
                try {
                    runPlaylist({{library.music}, target, {}}, progress);
                    return std::string("no error");
                } catch (const RunError& e) {
                    return std::string(e.what());
                }
            });
            temporaryFailed = temporaryFailed || outcome.report == expected("Too many open files");
            if (outcome.report == "no error") break;  // enough descriptors for the whole run
            EXPECT_EQ(library.playlistState(), kUntouched)
                << output.name << ", " << spare << " spare descriptors: " << outcome.report;
        }
        EXPECT_TRUE(temporaryFailed) << output.name;
    }
}

// The final copy over a file that cannot be renamed over: where the file system reserves room
// first, no room ends the run before the old bytes change; where it cannot, the copy fails
// part-way and says so.
TEST(PlaylistSafety, TheFinalCopyOverTheOldPlaylistFailsSafeWhereRoomCanBeReserved) {
    const struct {
        bool reserving;
        std::string report;  // '%' for the playlist's path
    } cases[] = {
        {true,
         "Error writing %: No space left on device; the old playlist was kept\n" + kUntouched},
        {false, "Error writing %: No space left on device; the playlist is incomplete"},
    };
    for (const auto& c : cases) {
        Library library;
        const ChildOutcome outcome = inChild([&] {
            // The playlist's folder is a full device that takes no new file; the playlist is
            // kept safe in $TMPDIR meanwhile.
            mountSmallFileSystem(library.tree.path("lists"), 32 * 1024);
            library.writeOldPlaylist();
            kOutputKinds[3].setUp(library);
            if (!c.reserving) refuseCalls({{"fallocate", EOPNOTSUPP}});
            NoProgress progress;
            try {
                runPlaylist({{library.music}, library.playlist, {}}, progress);
                return std::string("no error");
            } catch (const RunError& e) {
                const std::string state = library.playlistState();
                return e.what() + (state == kUntouched ? "\n" + state : std::string());
            }
        });
        std::string report = c.report;
        report.replace(report.find('%'), 1, library.playlist);
        EXPECT_EQ(outcome.report, report) << (c.reserving ? "reserving" : "not reserving");
    }
}

// A killed run's named temporary file is removed by the next run that writes into its folder;
// one that a live run holds, and files that only look alike, are not.
TEST(PlaylistSafety, TheNextRunRemovesTheTemporaryFileOfAKilledRun) {
    Library library;
    auto temporaries = [&] {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(library.tree.path("lists")))
            if (entry.path().filename().string().starts_with(".tunewright-"))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // A writer in a child that holds its temporary file until it is killed.
    auto writerUntilKilled = [&](const std::string& playlist) {
        int paused[2];
        if (pipe(paused) != 0) throw std::runtime_error("pipe");
        auto child = std::make_unique<ChildProcess>([&] {
            PlaylistWriter writer(playlist, TemporaryFile::Kind::Named);
            writer.writeLine("/music/x.mp3");
            if (write(paused[1], "p", 1) == 1)
                for (;;) pause();
            return std::string("not killed");
        });
        close(paused[1]);
        char byte = 0;
        const bool started = read(paused[0], &byte, 1) == 1;
        close(paused[0]);
        if (!started) throw std::runtime_error("the writer did not start");
        return child;
    };
    const auto killed = writerUntilKilled(library.playlist);
    const std::vector<std::string> killedRuns = temporaries();
    ASSERT_EQ(killedRuns.size(), 1u);
    const auto alive = writerUntilKilled(library.tree.path("lists/other.m3u"));
    kill(killed->pid(), SIGKILL);
    killed->wait();
    library.tree.file("lists/.tunewright-short");
    library.tree.link("lists/.tunewright-000000000000", "list.m3u");
    std::vector<std::string> expected = temporaries();
    ASSERT_EQ(expected.size(), 4u) << "the killed run's, the live one's, two look-alikes";
    expected.erase(std::find(expected.begin(), expected.end(), killedRuns[0]));

    NoProgress progress;
    runPlaylist({{library.music}, library.playlist, {}}, progress);
    EXPECT_EQ(temporaries(), expected);
}

}  // namespace
}  // namespace tunewright
