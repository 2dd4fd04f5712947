// What a run writes into: only playlists replaced, links followed by the kernel, FIFOs and devices
// written in place without waiting, descriptors the process has, and a folder that takes no new
// file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MpegFrames.h"
#include "PlaylistRun.h"
#include "PlaylistWriter.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using namespace test;

class CountingProgress : public RunProgress {
  public:
    void fileVisited(int) override { ++visits; }
    int visits = 0;
};

// Runs over `roots` into `output`; gives the status line, or the error's message.
std::string statusOf(const std::vector<std::string>& roots, const PlaylistTarget& output,
                     int* visits = nullptr) {
    CountingProgress progress;
    std::string status;
    try {
        status = completionMessage(runPlaylist({roots, output, {}}, progress), output);
    } catch (const RunError& e) {
        status = e.what();
    }
    if (visits) *visits = progress.visits;
    return status;
}

using namespace std::string_literals;

// Only the content counts, read through the kernel's open: a link to a song is refused like the
// song, and a name alone refuses nothing.
TEST(PlaylistTarget, OnlyAPlaylistIsReplaced) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string line = tree.path("music/a.mp3") + "\n";
    const std::size_t kMiB = 1024 * 1024;
    auto repeated = [](std::string_view text, std::size_t bytes) {
        std::string out;
        while (out.size() < bytes) out += text;
        return out;
    };
    const std::string script = "#!/bin/sh\n" + repeated("export PATH=\"$HOME/bin:$PATH\"\n", 200);
    const std::string installerText = repeated("echo Unpacking the archive below...\n", 5 * 1024);
    const std::string archive = "\x1F\x8B\x08\0\0\0\0\0\0\x03"s;
    // Layer I with a CRC starts FF FE, as a UTF-16 byte-order mark. Its samples, as noise that
    // holds no zero byte, are no UTF-16 text all the same.
    const MpegHeaderBits layerOne{.layer = 0b11, .protection = 0, .bitrate = 0b0010};
    std::string layerOneStream;
    for (std::uint32_t noise = 1; layerOneStream.size() < 64 * 1024;) {
        std::string samples(68, '\0');
        for (char& byte : samples) {
            noise = noise * 1103515245 + 12345;
            byte = static_cast<char>(std::max<std::uint32_t>(1, (noise >> 16) & 0xFF));
        }
        layerOneStream += mpegFrame(layerOne, 72, 4, samples);
    }
    const struct {
        const char* what;
        std::string name;                // in lists/
        std::optional<std::string> old;  // none: no file yet
        bool refused;
    } cases[] = {
        {"an empty file", "list.m3u", "", false},
        {"a playlist named like a song", "song.mp3", "/music/x.mp3\n", false},
        {"a name holding .mp3s", "best.mp3s.m3u", "/music/x.mp3\n", false},
        {"a new file named like a song", "song.flac", std::nullopt, false},
        {"letters that start a signature", "forms.m3u", "FORMS/song.mp3\nMAC stuff.mp3\n", false},
        {"extended M3U", "ext.m3u", "#EXTM3U\n#EXTINF:215,Queen - '39\n/music/39.mp3\n", false},
        {"relative Windows paths", "win.m3u", "Queen\\39.mp3\r\n", false},
        {"Latin-1 paths", "latin1.m3u", "/music/Beyonc\xe9/Halo.mp3\n", false},
        {"UTF-16 with a byte-order mark", "wide.m3u", "\xFF\xFE/\0m\0.\0m\0p\0\x33\0\n\0"s, false},
        {"extended M3U in UTF-16", "wide-ext.m3u", "\xFF\xFE#\0E\0X\0T\0M\0\x33\0U\0\n\0"s, false},
        {"extended M3U in big-endian UTF-16", "wide-be.m3u", "\xFE\xFF\0#\0E\0X\0T\0\n"s, false},
        {"two bytes that are not text, but no NUL", "short.m3u", "\x01\x02", false},
        {"30 MB of playlist", "large.m3u",
         repeated("/music/" + std::string(90, 'x') + ".mp3\n", 30'000'000), false},
        {"URLs, 2 MiB of them", "radio.m3u", repeated("http://radio.example/stream\n", 2 * kMiB),
         false},
        {"a shell script", "profile.sh", script, true},
        {"an installer: a script, then more than 4 KiB of text, then an archive", "setup.m3u",
         "#!/bin/sh\n" + installerText + archive, true},
        {"more than 4 KiB of text, then an archive", "blob.m3u", installerText + archive, true},
        {"a NUL byte in the first 4 KiB", "nul.m3u", std::string(4000, 'a') + '\0', true},
        {"a NUL byte past 4 KiB", "late.m3u", std::string(5000, 'a') + '\0', true},
        {"a NUL byte near the end of the first MiB", "later.m3u",
         "/music/x.mp3\n" + std::string(kMiB - 100, 'a') + '\0', true},
        {"more than 1 MiB without a line of a playlist", "words.m3u",
         repeated("lorem ipsum dolor sit amet\n", 2 * kMiB), true},
        {"UTF-16 holding U+0000", "wide0.m3u",
         "\xFF\xFE"
         "a\0\0\0"s,
         true},
        {"an MPEG Layer I stream, FF FE as UTF-16's mark", "list.m3u", layerOneStream, true},
        {"an ID3 tag", "list.m3u", "ID3\x03\0\0\0\0\0\x10"s, true},
        {"an MPEG frame", "list.m3u", "\xFF\xFB\x90\x64"s + std::string(400, '\x55'), true},
        {"FLAC", "list.m3u", "fLaC\0\0\0\x22"s, true},
        {"Ogg", "song.ogg", "OggS\0\x02"s, true},
        {"WAVE", "list.m3u", "RIFF\x24\0\0\0WAVEfmt "s, true},
        {"MP4", "song.m4a", "\0\0\0 ftypM4A "s, true},
        {"MIDI", "list.m3u", "MThd\0\0\0\x06"s, true},
    };
    for (const auto& c : cases) {
        const std::string out = tree.path("lists/" + c.name);
        fs::remove(out);
        if (c.old) tree.file("lists/" + c.name, *c.old);
        int visits = -1;
        const std::string status = statusOf({tree.path("music")}, out, &visits);
        if (c.refused) {
            EXPECT_EQ(status, "Cannot write " + out + ": it is not a playlist") << c.what;
            EXPECT_TRUE(readFile(out) == *c.old) << c.what << ": its bytes changed";
            EXPECT_EQ(visits, 0) << c.what;
        } else {
            EXPECT_EQ(status, "Wrote file to " + out) << c.what;
            EXPECT_EQ(readFile(out), line) << c.what;
        }
    }
    // A playlist's name that leads to a song.
    tree.file("music/song.flac", "fLaC\0\0\0\x22"s);
    tree.link("lists/link.m3u", "../music/song.flac");
    EXPECT_EQ(statusOf({tree.path("music")}, tree.path("lists/link.m3u")),
              "Cannot write " + tree.path("lists/link.m3u") + ": it is not a playlist");
    EXPECT_EQ(readFile(tree.path("music/song.flac")), "fLaC\0\0\0\x22"s);
}

// What the walk asks of the writer: whether the run makes the playlist, and its name.
TEST(PlaylistTarget, TheWriterTellsWhetherItCreatesThePlaylist) {
    TempDir tree;
    tree.file("lists/old.m3u", "old\n");
    const struct {
        PlaylistTarget target;
        bool createsNewFile;
        std::string finalName;
    } cases[] = {
        {tree.path("lists/new.m3u"), true, "new.m3u"},
        {tree.path("lists/old.m3u"), false, "old.m3u"},
        {"/dev/null", false, "null"},
        {PlaylistTarget::standardOutput(), false, ""},
    };
    for (const auto& c : cases) {
        const PlaylistWriter writer(c.target);
        EXPECT_EQ(writer.createsNewFile(), c.createsNewFile) << c.target.name();
        EXPECT_EQ(writer.finalName(), c.finalName) << c.target.name();
    }
}

// The temporary file is named relative to its folder: a playlist path as long as the system
// allows takes the old playlist's place as a short one does.
TEST(PlaylistTarget, APathAsLongAsTheSystemAllowsIsReplaced) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string name = "/list.m3u";
    std::string relative = "long";
    while (tree.root().size() + 1 + relative.size() + name.size() < PATH_MAX - 1) {
        const std::size_t room =
            PATH_MAX - 1 - tree.root().size() - 1 - relative.size() - name.size() - 1;
        relative += '/';
        relative.append(std::min<std::size_t>(200, room), 'f');
    }
    tree.file(relative + name, "old\n");
    const std::string playlist = tree.path(relative + name);
    ASSERT_EQ(playlist.size(), PATH_MAX - 1u);

    EXPECT_EQ(statusOf({tree.path("music")}, playlist), "Wrote file to " + playlist);
    EXPECT_EQ(readFile(playlist), tree.path("music/a.mp3") + "\n");
}

// The kernel follows the link; the file it leads to is overwritten where it is (the same inode),
// or created where the link leads to no file yet.
TEST(PlaylistTarget, ALinkedPlaylistKeepsItsLink) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string line = tree.path("music/a.mp3") + "\n";
    const struct {
        const char* link;
        const char* pointsTo;
        const char* written;  // the file that receives the playlist
        bool exists;
    } cases[] = {
        {"lists/relative.m3u", "real.m3u", "lists/real.m3u", true},
        {"lists/chain.m3u", "relative.m3u", "lists/real.m3u", true},
        {"other/absolute.m3u", "%/lists/real.m3u", "lists/real.m3u", true},
        {"lists/dangling.m3u", "new.m3u", "lists/new.m3u", false},
        {"lists/up.m3u", "../lists/up-target.m3u", "lists/up-target.m3u", false},
    };
    for (const auto& c : cases) {
        std::string target = c.pointsTo;
        if (target.starts_with('%')) target = tree.root() + target.substr(1);
        tree.link(c.link, target);
        fs::remove(tree.path(c.written));
        struct stat before {};
        if (c.exists) {
            tree.file(c.written, "a longer old playlist\n" + std::string(200, 'x') + "\n");
            stat(tree.path(c.written).c_str(), &before);
        }
        EXPECT_EQ(statusOf({tree.path("music")}, tree.path(c.link)),
                  "Wrote file to " + tree.path(c.link));
        EXPECT_TRUE(fs::is_symlink(tree.path(c.link))) << c.link;
        EXPECT_EQ(fs::read_symlink(tree.path(c.link)), target) << c.link;
        EXPECT_EQ(readFile(tree.path(c.written)), line) << c.link;
        struct stat after {};
        stat(tree.path(c.written).c_str(), &after);
        if (c.exists) {
            EXPECT_EQ(after.st_ino, before.st_ino) << c.link;
        }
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
    EXPECT_FALSE(outcome.timedOut) << "the run waited for a reader";
    EXPECT_EQ(outcome.report, "Cannot write " + fifo + ": No such device or address");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(PlaylistTarget, AFifoWithAReaderReceivesTheWholePlaylist) {
    TempDir tree;
    for (int i = 0; i < 1000; ++i)  // more than a pipe holds: the run must wait for the reader
        tree.file("music/" + std::to_string(i) + std::string(100, 'x') + ".mp3");
    const std::string fifo = tree.path("list.m3u");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETFL, 0);
    ChildProcess child([&] {
        close(reader);
        return statusOf({tree.path("music")}, fifo);
    });
    // Until the run opens its end, a read would see the end of a FIFO that no one writes.
    pollfd readable{reader, POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 10000), 1);
    std::string received;
    char buffer[4096];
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
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    tree.link("null.m3u", "/dev/null");
    EXPECT_EQ(statusOf({tree.path("music")}, tree.path("null.m3u")),
              "Wrote file to " + tree.path("null.m3u"));
    EXPECT_TRUE(fs::is_symlink(tree.path("null.m3u")));
}

// Standard output and the names of descriptors the process has are written through those
// descriptors: a file the shell opened for appending is appended to, not replaced, and a pipe
// receives the playlist.
TEST(PlaylistTarget, DescriptorsTheProcessHasAreWrittenThroughThem) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string line = tree.path("music/a.mp3") + "\n";
    const std::string file = tree.path("out.m3u");
    const PlaylistTarget standardOutput = PlaylistTarget::standardOutput();
    auto appendingAs = [&](int fd) {
        return [&file, fd] {
            std::ofstream(file) << "before\n";
            dup2(open(file.c_str(), O_WRONLY | O_APPEND), fd);
        };
    };
    const struct {
        const char* name;
        PlaylistTarget target;
        std::function<void()> setUp;  // makes the child's descriptors what the case needs
        std::string status;           // '%' for the target's name
        std::string written;          // what lands in `file`
    } cases[] = {
        {"a file", standardOutput,
         [&] { dup2(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO); },
         "Wrote file to %", line},
        {"a file opened for appending", standardOutput, appendingAs(STDOUT_FILENO),
         "Wrote file to %", "before\n" + line},
        {"closed", standardOutput, [] { close(STDOUT_FILENO); },
         "Cannot write %: Bad file descriptor", ""},
        {"open for reading only", standardOutput,
         [&] { dup2(open(file.c_str(), O_RDONLY | O_CREAT, 0644), 1); },
         "Cannot write %: Bad file descriptor", ""},
        {"a full device", standardOutput, [] { dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); },
         "Error writing %: No space left on device; the playlist is incomplete", ""},
        {"/dev/stdout, appending", "/dev/stdout", appendingAs(STDOUT_FILENO), "Wrote file to %",
         "before\n" + line},
        {"/dev/stderr, appending", "/dev/stderr", appendingAs(STDERR_FILENO), "Wrote file to %",
         "before\n" + line},
        {"/dev/fd/N, appending", "/dev/fd/7", appendingAs(7), "Wrote file to %", "before\n" + line},
        {"/proc/self/fd/N, appending", "/proc/self/fd/7", appendingAs(7), "Wrote file to %",
         "before\n" + line},
        {"/dev/fd/N, closed", "/dev/fd/9", [] { close(9); }, "Cannot write %: Bad file descriptor",
         ""},
    };
    for (const auto& c : cases) {
        fs::remove(file);
        const ChildOutcome outcome = inChild([&] {
            c.setUp();
            return statusOf({tree.path("music")}, c.target);
        });
        std::string status = c.status;
        status.replace(status.find('%'), 1, c.target.name());
        EXPECT_EQ(outcome.report, status) << c.name;
        EXPECT_EQ(fs::exists(file) ? readFile(file) : "", c.written) << c.name;
    }
    EXPECT_EQ(PlaylistTarget("-").name(), "-") << "\"-\" names a file";
    EXPECT_FALSE(PlaylistTarget("-").inheritedDescriptor());
    EXPECT_FALSE(PlaylistTarget("/dev/fd/1x").inheritedDescriptor());
    EXPECT_FALSE(PlaylistTarget("/dev/fd/").inheritedDescriptor());

    // Into a pipe, which has no name to open anew.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const ChildOutcome outcome = inChild([&] {
        dup2(pipeFds[1], STDOUT_FILENO);
        return statusOf({tree.path("music")}, "/dev/stdout");
    });
    close(pipeFds[1]);
    std::string received(4096, '\0');
    received.resize(static_cast<std::size_t>(
        std::max<ssize_t>(0, read(pipeFds[0], received.data(), received.size()))));
    close(pipeFds[0]);
    EXPECT_EQ(outcome.report, "Wrote file to /dev/stdout");
    EXPECT_EQ(received, line);
}

// What /dev holds, to see that a run made nothing there.
std::vector<std::string> namesInDev() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev"))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Descriptors 0, 1 and 2 are known by the file they hold, whatever a name's spelling: a name of
// standard output's file is written through descriptor 1, so that a log the shell opened for
// appending keeps its bytes; a name of standard input's file is refused. A regular file that
// only /dev or /proc leads to, and a new file there, are refused: no temporary file goes there.
TEST(PlaylistTarget, TheStandardDescriptorsAreKnownByTheirFileNotByTheirName) {
    TempDir tree;
    tree.file("music/a.mp3");
    tree.directory("tmp");
    const std::string line = tree.path("music/a.mp3") + "\n";
    const std::string log = tree.path("log.txt");
    const std::string kLogBefore = "started\n";
    const std::string kSystemFolderRefusal =
        ": under /dev, /proc or /sys only a device or a FIFO is written; name the file itself, "
        "or use standard output";
    enum class Outcome { Appended, StandardInput, SystemFolder };
    const struct {
        const char* output;
        Outcome outcome;
    } spellings[] = {
        {"//dev/stdout", Outcome::Appended},
        {"/dev/./stdout", Outcome::Appended},
        {"/dev/../dev/stdout", Outcome::Appended},
        {"/dev/fd//1", Outcome::Appended},
        {"/proc/thread-self/fd/1", Outcome::Appended},
        {"/proc/self/fd/./2", Outcome::Appended},  // standard error is the same file
        {"%log", Outcome::Appended},               // the log's own name
        {"/dev/stdin", Outcome::StandardInput},
        {"/dev/./stdin", Outcome::StandardInput},
        {"/proc/thread-self/fd/0", Outcome::StandardInput},
        // Another file, held open for appending as descriptor 57, above those the test
        // harness holds.
        {"/proc/thread-self/fd/57", Outcome::SystemFolder},
        {"/dev/fd//57", Outcome::SystemFolder},
        {"//dev/tunewright-new.m3u", Outcome::SystemFolder},
    };
    for (const auto& [spelling, expected] : spellings) {
        for (const bool intoPipe : {false, true}) {
            const std::string output =
                std::string_view(spelling) == "%log" ? log : std::string(spelling);
            if (intoPipe && output == log) continue;
            const std::string what = output + (intoPipe ? ", into a pipe" : ", into a log");
            tree.file("log.txt", kLogBefore);
            tree.file("input.txt", "input\n");
            tree.file("held.txt", "held\n");
            int pipeFds[2];
            ASSERT_EQ(pipe(pipeFds), 0);
            const std::vector<std::string> devBefore = namesInDev();
            const ChildOutcome outcome = inChild([&] {
                setenv("TMPDIR", tree.path("tmp").c_str(), 1);
                const int out =
                    intoPipe ? pipeFds[1] : open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                const int in = open(tree.path("input.txt").c_str(), O_RDONLY | O_CLOEXEC);
                const int appending =
                    open(tree.path("held.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                if (dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0 ||
                    dup2(in, STDIN_FILENO) < 0 || dup2(appending, 57) < 0)
                    return std::string("cannot set up the descriptors");
                close(pipeFds[0]);
                return statusOf({tree.path("music")}, output);
            });
            close(pipeFds[1]);
            std::string received(4096, '\0');
            received.resize(static_cast<std::size_t>(
                std::max<ssize_t>(0, read(pipeFds[0], received.data(), received.size()))));
            close(pipeFds[0]);

            const std::string written = expected == Outcome::Appended ? line : "";
            switch (expected) {
                case Outcome::Appended:
                    EXPECT_EQ(outcome.report, "Wrote file to " + output) << what;
                    break;
                case Outcome::StandardInput:
                    EXPECT_EQ(outcome.report,
                              "Cannot write " + output + ": it is the standard input")
                        << what;
                    break;
                case Outcome::SystemFolder:
                    EXPECT_EQ(outcome.report, "Cannot write " + output + kSystemFolderRefusal)
                        << what;
                    break;
            }
            EXPECT_EQ(readFile(log), kLogBefore + (intoPipe ? "" : written)) << what;
            EXPECT_EQ(received, intoPipe ? written : "") << what;
            EXPECT_EQ(readFile(tree.path("input.txt")), "input\n") << what;
            EXPECT_EQ(readFile(tree.path("held.txt")), "held\n") << what;
            EXPECT_TRUE(fs::is_empty(tree.path("tmp"))) << what;
            EXPECT_EQ(namesInDev(), devBefore) << what;
        }
    }
}

// Each case in a child held to the permissions, even as root.
TEST(PlaylistTarget, PermissionsDecideBetweenReplacingCopyingOverAndRefusing) {
    TempDir tree;
    tree.file("music/a.mp3");
    const std::string line = tree.path("music/a.mp3") + "\n";
    const std::string playlist = tree.path("lists/list.m3u");
    const struct {
        const char* name;
        std::vector<std::string> roots;
        mode_t folderMode, playlistMode;
        std::string status;  // '%' for the playlist's path
        std::string left;    // the playlist's bytes afterwards
    } cases[] = {
        {"a folder that takes no new file: kept in $TMPDIR, copied over",
         {tree.path("music")},
         0555,
         0644,
         "Wrote file to %",
         line},
        {"copied over, by a run that can read no root",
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
        chmod(tree.path("lists").c_str(), c.folderMode);
        tree.directory("tmp");
        const ChildOutcome outcome = inChild([&] {
            setenv("TMPDIR", tree.path("tmp").c_str(), 1);
            dropPermissionOverrides();
            return statusOf(c.roots, playlist);
        });
        chmod(tree.path("lists").c_str(), 0755);
        EXPECT_TRUE(fs::is_empty(tree.path("tmp"))) << c.name;
        std::string status = c.status;
        if (const auto at = status.find('%'); at != std::string::npos)
            status.replace(at, 1, playlist);
        EXPECT_EQ(outcome.report, status) << c.name;
        EXPECT_EQ(readFile(playlist), c.left) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(tree.path("lists")), {}), 1) << c.name;
    }
    // A new playlist in a folder that takes no new file cannot be written at all.
    chmod(tree.path("lists").c_str(), 0555);
    const ChildOutcome outcome = inChild([&] {
        dropPermissionOverrides();
        return statusOf({tree.path("music")}, tree.path("lists/new.m3u"));
    });
    chmod(tree.path("lists").c_str(), 0755);
    EXPECT_EQ(outcome.report, "Cannot write " + tree.path("lists/new.m3u") + ": Permission denied");
}

TEST(PlaylistTarget, AnotherUsersPlaylistIsCopiedOverAndKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
    TempDir tree;
    tree.file("music/a.mp3");
    tree.file("lists/list.m3u", "old\n");
    const std::string playlist = tree.path("lists/list.m3u");
    chmod(tree.root().c_str(), 0755);
    chmod(tree.path("lists").c_str(), 0777);
    chmod(playlist.c_str(), 0666);
    const ChildOutcome outcome = inChild([&] {
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            return std::string("cannot become nobody");
        return statusOf({tree.path("music")}, playlist);
    });
    EXPECT_EQ(outcome.report, "Wrote file to " + playlist);
    EXPECT_EQ(readFile(playlist), tree.path("music/a.mp3") + "\n");
    struct stat info;
    ASSERT_EQ(stat(playlist.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
}

}  // namespace
}  // namespace tunewright
