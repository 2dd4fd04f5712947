// tunewright-cli's playlist forms over one tree of real encoded files: each command line against
// the playlist it must write, byte for byte; then its exit statuses and messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Encoder.h"
#include "ProgramRun.h"
#include "TagBytes.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using Arguments = std::vector<std::string>;

constexpr const char* kOtherAudio = "(.MP3, .m4a, .flac, .ogg, .opus, .wav)";
// -v's note of the same two files, which --modern would select.
constexpr const char* kModernNames =
    "tunewright-cli: 2 files have an audio name in another case or format: see --modern\n";

// Tags longer than an #EXTINF line takes: 300 ASCII characters, and 1 MiB of e-acute (ISO-8859-1).
const std::string kLongArtist(300, 'a');
const std::string kLongTitle(1 << 20, '\xe9');

// Two artists' albums of the same name, and a third whose album artist (TPE2) is the first's.
const struct {
    std::string path, artist, albumArtist, track;
} kHits[] = {
    {"hits/B/1.mp3", "Bob", "", "1"},    {"hits/A/2.mp3", "Ann", "", "2"},
    {"hits/C/1.mp3", "Zed", "Ann", "1"}, {"hits/A/1.mp3", "Ann", "", "1"},
    {"hits/B/2.mp3", "Bob", "", "2"},
};
// Ann's two albums (by folder), then Bob's.
const std::vector<std::string> kHitsOrder = {"hits/A/1.mp3", "hits/A/2.mp3", "hits/C/1.mp3",
                                             "hits/B/1.mp3", "hits/B/2.mp3"};

// The four kinds of MPEG audio lame writes.
enum class Encoding {
    ConstantWithInfo,     // constant bitrate, an Info frame first
    ConstantWithoutInfo,  // constant bitrate, no Info frame (-t)
    VariableWithXing,     // variable bitrate, a Xing frame first
    VariableWithoutXing,  // variable bitrate of sound that varies, no Xing frame (-t)
};

std::string encode(const TempDir& scratch, int seconds, Encoding encoding) {
    const std::string pcm = scratch.path("tone.raw"), mp3 = scratch.path("tone.mp3");
    scratch.file("tone.raw", encoding == Encoding::VariableWithoutXing
                                 ? variedSamples(seconds, 44100, 1)
                                 : sineSamples(seconds, 44100, {440}));
    Arguments command = {lameProgram(), "--quiet",         "-r", "-s", "44.1", "--bitwidth", "16",
                         "--signed",    "--little-endian", "-m", "m"};
    if (encoding == Encoding::VariableWithXing) {
        command.insert(command.end(), {"-V", "4"});
    } else if (encoding == Encoding::VariableWithoutXing) {
        command.insert(command.end(), {"-V", "2", "-t"});
    } else {
        command.insert(command.end(), {"-b", "128"});
        if (encoding == Encoding::ConstantWithoutInfo) command.push_back("-t");
    }
    command.insert(command.end(), {pcm, mp3});
    const ProgramOutcome outcome = runProgram(command);
    if (outcome.exitCode != 0) throw std::runtime_error("lame failed: " + outcome.err);
    return readFile(mp3);
}

std::string frame(std::string_view id, const std::string& value) {
    return frame3(id, text(0, value));
}

// The tree every case runs over, from its folder "fixture", made once:
//   music/Alpha/Intro.mp3       Alpha, Queen, disc 1/2 track 1, 1975, 2 s, CBR + Info, padding
//   music/Alpha/Bridge.mp3      Alpha, Queen, disc 1/2 track 2, 1975, 1 s, CBR
//   music/Alpha/Finale.mp3      Alpha, Queen, disc 1 track 10/10, 1975, 3 s, VBR
//   music/Alpha/CD2/Encore.mp3  Alpha, Queen, disc 2/2 track 1, 1980, 1 s, CBR + Info
//   music/Beta/Jet.mp3          Beta, Wings, track 1, 1973 (ID3v2.4), 2 s, VBR
//   music/Beta/Bluebird.mp3     Beta, no artist, track 2, 1 s, CBR + Info, and an ID3v1 tag
//   music/loose/#1 hash.mp3     no tag, 1 s, CBR
//   music/loose/noise.mp3       no tag, no audio: its length cannot be told
//   music/loose/other.MP3, music/loose/other.flac: other audio names
//   broken/dead.mp3             a link to nothing: a selected file that cannot be opened
//   long/long.mp3               an artist of 300 characters and a title of 1 MiB, 1 s, CBR
//   varied/Varied.mp3           a title, 20 s of sound that varies, VBR without Xing
//   hits/{A,B,C}/...            three albums "Greatest Hits" (see kHitsOrder), tags only
//   odd/caf\xe9.mp3             a name that is not UTF-8
//   feed/a\n.mp3, feed/b.mp3    a name with a line feed before ".mp3", and one without
//   cd2                         a link to music/Alpha/CD2: ".." after it is music/Alpha
class CliShape : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (lameProgram().empty()) return;
        tree_ = std::make_unique<TempDir>();
        const TempDir& t = *tree_;
        using E = Encoding;
        const auto v3 = [](const std::string& frames, std::size_t padding = 0) {
            return tag(3, 0, frames + std::string(padding, '\0'));
        };
        const std::string alpha = frame("TALB", "Alpha") + frame("TPE1", "Queen");
        t.file("fixture/music/Alpha/Intro.mp3",
               v3(alpha + frame("TIT2", "Intro") + frame("TPOS", "1/2") + frame("TRCK", "1") +
                      frame("TYER", "1975"),
                  300) +
                   encode(t, 2, E::ConstantWithInfo));
        t.file("fixture/music/Alpha/Bridge.mp3",
               v3(alpha + frame("TIT2", "Bridge") + frame("TPOS", "1/2") + frame("TRCK", "2") +
                  frame("TYER", "1975")) +
                   encode(t, 1, E::ConstantWithoutInfo));
        t.file("fixture/music/Alpha/Finale.mp3",
               v3(alpha + frame("TIT2", "Finale") + frame("TPOS", "1") + frame("TRCK", "10/10") +
                  frame("TYER", "1975")) +
                   encode(t, 3, E::VariableWithXing));
        t.file("fixture/music/Alpha/CD2/Encore.mp3",
               v3(alpha + frame("TIT2", "Encore") + frame("TPOS", "2/2") + frame("TRCK", "1") +
                  frame("TYER", "1980")) +
                   encode(t, 1, E::ConstantWithInfo));
        t.file("fixture/music/Beta/Jet.mp3",
               tag(4, 0,
                   frame4("TALB", text(3, "Beta")) + frame4("TPE1", text(3, "Wings")) +
                       frame4("TIT2", text(3, "Jet")) + frame4("TRCK", text(3, "1")) +
                       frame4("TYER", text(3, "1973"))) +
                   encode(t, 2, E::VariableWithXing));
        t.file("fixture/music/Beta/Bluebird.mp3",
               v3(frame("TALB", "Beta") + frame("TIT2", "Bluebird") + frame("TRCK", "2")) +
                   encode(t, 1, E::ConstantWithInfo) +
                   v1({"Bluebird", "", "Beta", "", "", 255, 0}));
        t.file("fixture/music/loose/#1 hash.mp3", encode(t, 1, E::ConstantWithoutInfo));
        t.file("fixture/music/loose/noise.mp3", "not audio at all");
        t.file("fixture/music/loose/other.MP3", encode(t, 1, E::ConstantWithInfo));
        t.file("fixture/music/loose/other.flac");
        t.link("fixture/broken/dead.mp3", "nowhere.mp3");
        t.file("fixture/long/long.mp3", v3(frame("TPE1", kLongArtist) + frame("TIT2", kLongTitle)) +
                                            encode(t, 1, E::ConstantWithoutInfo));
        t.file("fixture/varied/Varied.mp3",
               v3(frame("TIT2", "Varied")) + encode(t, 20, E::VariableWithoutXing));
        for (const auto& [path, artist, albumArtist, track] : kHits) {
            const std::string byAlbum = albumArtist.empty() ? "" : frame("TPE2", albumArtist);
            t.file("fixture/" + path, v3(frame("TALB", "Greatest Hits") + frame("TPE1", artist) +
                                         byAlbum + frame("TRCK", track)));
        }
        t.file("fixture/odd/caf\xe9.mp3");
        t.file("fixture/feed/a\n.mp3");
        t.file("fixture/feed/b.mp3");
        t.link("fixture/cd2", "music/Alpha/CD2");
    }
    static void TearDownTestSuite() { tree_.reset(); }

    void SetUp() override {
        if (!tree_) GTEST_SKIP() << "lame is not installed";
    }

    // Runs tunewright-cli in the folder "fixture".
    static ProgramOutcome runCli(const Arguments& arguments) {
        Arguments command = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", tree_->path("fixture"),
                             TUNEWRIGHT_CLI};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runProgram(command);
    }
    static std::string fixture(const std::string& relative) {
        return tree_->path("fixture/" + relative);
    }
    static std::uint64_t sizeOf(const std::string& relative) {
        return std::filesystem::file_size(fixture(relative));
    }

    static std::unique_ptr<TempDir> tree_;
};
std::unique_ptr<TempDir> CliShape::tree_;

std::string lines(const std::vector<std::string>& each) {
    std::string joined;
    for (const std::string& line : each) joined += line + "\n";
    return joined;
}

const std::vector<std::string> kPathOrder = {
    "music/Alpha/Bridge.mp3",  "music/Alpha/CD2/Encore.mp3", "music/Alpha/Finale.mp3",
    "music/Alpha/Intro.mp3",   "music/Beta/Bluebird.mp3",    "music/Beta/Jet.mp3",
    "music/loose/#1 hash.mp3", "music/loose/noise.mp3"};

// By album artist first: Bluebird has none, Queen before Wings.
const std::vector<std::string> kAlbumOrder = {
    "music/Beta/Bluebird.mp3", "music/Alpha/Intro.mp3",      "music/Alpha/Bridge.mp3",
    "music/Alpha/Finale.mp3",  "music/Alpha/CD2/Encore.mp3", "music/Beta/Jet.mp3",
    "music/loose/#1 hash.mp3", "music/loose/noise.mp3"};

TEST_F(CliShape, EachCommandLineWritesItsPlaylist) {
    const std::uint64_t firstTwo = sizeOf(kPathOrder[0]) + sizeOf(kPathOrder[1]);
    // The folder as the kernel names it, as a path made absolute against the working directory.
    const std::string beta = std::filesystem::canonical(fixture("music/Beta")).string();
    // U+00E9 255 times, then U+2026.
    std::string cutTitle;
    for (int i = 0; i < 255; ++i) cutTitle += "\xc3\xa9";
    cutTitle += "\xe2\x80\xa6";
    const struct {
        Arguments arguments;   // -o - and the roots are added unless `output` is given
        std::string output;    // the playlist to read, in "fixture"; empty: standard output
        std::string expected;  // the whole playlist
    } cases[] = {
        {{"--sort", "path"}, "", lines(kPathOrder)},
        // Album artist, album, folder, disc, then track by number (2 before 10); files without
        // an album last.
        {{"--sort", "album"}, "", lines(kAlbumOrder)},
        {{"--extended", "--sort", "album"},
         "",
         lines({"#EXTM3U", "#EXTINF:1,Bluebird", "music/Beta/Bluebird.mp3",
                "#EXTINF:2,Queen - Intro", "music/Alpha/Intro.mp3", "#EXTINF:1,Queen - Bridge",
                "music/Alpha/Bridge.mp3", "#EXTINF:3,Queen - Finale", "music/Alpha/Finale.mp3",
                "#EXTINF:1,Queen - Encore", "music/Alpha/CD2/Encore.mp3", "#EXTINF:2,Wings - Jet",
                "music/Beta/Jet.mp3", "#EXTINF:1,#1 hash", "music/loose/#1 hash.mp3",
                "#EXTINF:-1,noise", "music/loose/noise.mp3"})},
        // Any test passes (the window's rule), then every tested field.
        {{"--artist", "Queen", "--year", "197", "--sort", "path"},
         "",
         lines({"music/Alpha/Bridge.mp3", "music/Alpha/CD2/Encore.mp3", "music/Alpha/Finale.mp3",
                "music/Alpha/Intro.mp3", "music/Beta/Jet.mp3"})},
        {{"--all", "--artist", "Queen", "--year", "197", "--sort", "path"},
         "",
         lines({"music/Alpha/Bridge.mp3", "music/Alpha/Finale.mp3", "music/Alpha/Intro.mp3"})},
        {{"--all", "--artist", "Queen;Wings", "--not-title", "Jet;Finale", "--sort", "path"},
         "",
         lines({"music/Alpha/Bridge.mp3", "music/Alpha/CD2/Encore.mp3", "music/Alpha/Finale.mp3",
                "music/Alpha/Intro.mp3", "music/Beta/Jet.mp3"})},
        {{"--relative", "--sort", "path", "-o", "lists/p.m3u", "music"},
         "lists/p.m3u",
         lines({"../music/Alpha/Bridge.mp3", "../music/Alpha/CD2/Encore.mp3",
                "../music/Alpha/Finale.mp3", "../music/Alpha/Intro.mp3",
                "../music/Beta/Bluebird.mp3", "../music/Beta/Jet.mp3", "../music/loose/#1 hash.mp3",
                "../music/loose/noise.mp3"})},
        // Beside the files: a name that begins with '#' is not taken for a comment.
        {{"--relative", "--sort", "path", "-o", "music/loose/p.m3u", "./music/../music/loose"},
         "music/loose/p.m3u",
         lines({"./#1 hash.mp3", "noise.mp3"})},
        {{"--relative", "--sort", "path", "-o", "-", "music/Beta"},
         "",
         lines({"music/Beta/Bluebird.mp3", "music/Beta/Jet.mp3"})},
        // Each line names its file from the playlist's folder as the kernel finds them: through
        // a linked playlist folder, a ".." after a link in the playlist's path, and one in a
        // walked folder.
        {{"--relative", "--sort", "path", "-o", "cd2/p.m3u", "music/Beta"},
         "cd2/p.m3u",
         lines({"../../Beta/Bluebird.mp3", "../../Beta/Jet.mp3"})},
        {{"--relative", "--sort", "path", "-o", "cd2/../p.m3u", "music/Beta"},
         "music/Alpha/p.m3u",
         lines({"../Beta/Bluebird.mp3", "../Beta/Jet.mp3"})},
        {{"--relative", "--sort", "path", "-o", "lists/p.m3u", "cd2/.."},
         "lists/p.m3u",
         lines({"../music/Alpha/Bridge.mp3", "../music/Alpha/CD2/Encore.mp3",
                "../music/Alpha/Finale.mp3", "../music/Alpha/Intro.mp3"})},
        // The longest FROM of whole components wins.
        {{"--map", "music=/sdcard/Music", "--map", "music/Alpha=/sdcard/A", "--sort", "path"},
         "",
         lines({"/sdcard/A/Bridge.mp3", "/sdcard/A/CD2/Encore.mp3", "/sdcard/A/Finale.mp3",
                "/sdcard/A/Intro.mp3", "/sdcard/Music/Beta/Bluebird.mp3",
                "/sdcard/Music/Beta/Jet.mp3", "/sdcard/Music/loose/#1 hash.mp3",
                "/sdcard/Music/loose/noise.mp3"})},
        // Overlapping folders write their files twice, unless --unique.
        {{"--sort", "path", "-o", "-", "music/Beta", "music"},
         "",
         lines({"music/Alpha/Bridge.mp3", "music/Alpha/CD2/Encore.mp3", "music/Alpha/Finale.mp3",
                "music/Alpha/Intro.mp3", "music/Beta/Bluebird.mp3", "music/Beta/Bluebird.mp3",
                "music/Beta/Jet.mp3", "music/Beta/Jet.mp3", "music/loose/#1 hash.mp3",
                "music/loose/noise.mp3"})},
        {{"--unique", "--sort", "path", "-o", "-", "music/Beta", "music"}, "", lines(kPathOrder)},
        // One folder spelt three ways is one folder; the first spelling is written.
        {{"--unique", "--sort", "path", "-o", "-", "music/Beta", beta, "./music//Beta/"},
         "",
         lines({"music/Beta/Bluebird.mp3", "music/Beta/Jet.mp3"})},
        // FROM and TO are joined as whole components, whatever '/' ends them.
        {{"--map", "music/=/sdcard/Music", "--sort", "path", "-o", "-", "music/Beta"},
         "",
         lines({"/sdcard/Music/Beta/Bluebird.mp3", "/sdcard/Music/Beta/Jet.mp3"})},
        {{"--map", "music=/sdcard/Music/", "--sort", "path", "-o", "-", "music/Beta"},
         "",
         lines({"/sdcard/Music/Beta/Bluebird.mp3", "/sdcard/Music/Beta/Jet.mp3"})},
        // "/" is every absolute path, a relative walk's too (by its absolute form).
        {{"--map", "/=/mnt", "--sort", "path", "-o", "-", beta},
         "",
         lines({"/mnt" + beta + "/Bluebird.mp3", "/mnt" + beta + "/Jet.mp3"})},
        {{"--map", "/=/mnt/", "--sort", "path", "-o", "-", "music/Beta"},
         "",
         lines({"/mnt" + beta + "/Bluebird.mp3", "/mnt" + beta + "/Jet.mp3"})},
        // An empty TO: relative to the mapped folder, a leading '#' guarded.
        {{"--map", "music/loose=", "--sort", "path", "-o", "-", "music/loose"},
         "",
         lines({"./#1 hash.mp3", "noise.mp3"})},
        // FROM spelt otherwise than the walked folder: compared by their absolute forms.
        {{"--map", beta + "=/b", "--sort", "path", "-o", "-", "./music/Beta"},
         "",
         lines({"/b/Bluebird.mp3", "/b/Jet.mp3"})},
        {{"--map", "./music/../music/Beta/=/b", "--sort", "path", "-o", "-", "music/Beta"},
         "",
         lines({"/b/Bluebird.mp3", "/b/Jet.mp3"})},
        // An empty value glued with '=' is the empty pattern, never the next argument: any
        // artist at all.
        {{"--sort", "path", "-o", "-", "--artist=", "music/Beta", "music/Alpha"},
         "",
         lines({"music/Alpha/Bridge.mp3", "music/Alpha/CD2/Encore.mp3", "music/Alpha/Finale.mp3",
                "music/Alpha/Intro.mp3", "music/Beta/Jet.mp3"})},
        // The artist and the title are each cut after 255 characters.
        {{"--extended", "-o", "-", "long"},
         "",
         lines({"#EXTM3U", "#EXTINF:1," + std::string(255, 'a') + "\xe2\x80\xa6 - " + cutTitle,
                "long/long.mp3"})},
        // A variable bitrate without a Xing frame: its length from frames sampled through it,
        // not from its first frame's bitrate.
        {{"--extended", "-o", "-", "varied"},
         "",
         lines({"#EXTM3U", "#EXTINF:20,Varied", "varied/Varied.mp3"})},
        // Same-named albums of two artists do not interleave.
        {{"--sort", "album", "-o", "-", "hits"}, "", lines(kHitsOrder)},

        {{"--max-files", "3", "--sort", "album"},
         "",
         lines({kAlbumOrder[0], kAlbumOrder[1], kAlbumOrder[2]})},
        {{"--max-files", "0", "--extended"}, "", "#EXTM3U\n"},
        // A name that is not UTF-8 is noted only when its line is written.
        {{"--max-files", "0", "-o", "-", "odd"}, "", ""},
        // The longest start that fits: the third file is not skipped for a smaller one.
        {{"--max-size", std::to_string(firstTwo), "--sort", "path"},
         "",
         lines({kPathOrder[0], kPathOrder[1]})},
        {{"--max-size", std::to_string(firstTwo - 1), "--sort", "path"},
         "",
         lines({kPathOrder[0]})},
        {{"--max-size", "1K", "--sort", "path"}, "", ""},
        {{"--max-size", "1M", "--max-files", "2", "--sort", "album"},
         "",
         lines({kAlbumOrder[0], kAlbumOrder[1]})},
    };
    for (const auto& [arguments, output, expected] : cases) {
        Arguments command = arguments;
        if (output.empty() && std::find(command.begin(), command.end(), "-o") == command.end())
            command.insert(command.end(), {"-o", "-", "music"});
        std::filesystem::create_directories(fixture("lists"));
        const ProgramOutcome outcome = runCli(command);
        const std::string written = output.empty() ? outcome.out : readFile(fixture(output));
        EXPECT_EQ(written, expected) << ::testing::PrintToString(arguments);
        EXPECT_EQ(outcome.exitCode, 0) << ::testing::PrintToString(arguments) << outcome.err;
        EXPECT_EQ(outcome.err, "") << ::testing::PrintToString(arguments);
        if (!output.empty()) std::filesystem::remove(fixture(output));
    }
}

TEST_F(CliShape, AShuffleIsFixedByItsSeedAndHoldsEveryFile) {
    const auto shuffled = [](const std::string& seed) {
        return runCli({"--shuffle", "--seed", seed, "-o", "-", "music"}).out;
    };
    const std::string once = shuffled("7");
    EXPECT_EQ(shuffled("7"), once);
    // The same files.
    std::vector<std::string> got;
    for (std::size_t at = 0; at < once.size();) {
        const std::size_t end = once.find('\n', at);
        got.push_back(once.substr(at, end - at));
        at = end + 1;
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, kPathOrder);
    // Of the other seeds, some give another order (8 files have 40320 orders).
    int others = 0;
    for (const char* seed : {"1", "2", "3", "4"}) others += shuffled(seed) != once;
    EXPECT_GE(others, 3);
    // Walking the tree twice over does not change the order of the files it holds once.
    EXPECT_EQ(runCli({"--shuffle", "--seed", "7", "--unique", "-o", "-", "music", "music"}).out,
              once);
}

TEST_F(CliShape, ExitStatusesAndMessages) {
    const struct {
        Arguments arguments;
        int status;
        std::string err;  // all of standard error; "..." ends a prefix
        std::string out;
    } cases[] = {
        {{"-o", "out.m3u", "music"}, 0, "", ""},
        {{"-v", "--sort", "path", "-o", "out.m3u", "music"},
         0,
         "tunewright-cli: Wrote 8 files to out.m3u\ntunewright-cli: passed over 2 files with other "
         "audio names " +
             std::string(kOtherAudio) + "\n" + kModernNames,
         ""},
        {{"-v", "-o", "-", "music/Beta"},
         0,
         "tunewright-cli: Wrote 2 files to standard output\ntunewright-cli: passed over 0 files "
         "with other audio names " +
             std::string(kOtherAudio) + "\n",
         "..."},
        {{"-n", "--max-files", "5", "-o", "out.m3u", "music"}, 0, "", "5 files\n"},
        {{"--dry-run", "-v", "--artist", "Wings", "-o", "out.m3u", "music"},
         0,
         "tunewright-cli: passed over 2 files with other audio names " + std::string(kOtherAudio) +
             "\n" + kModernNames,
         "1 files\n"},
        {{"-o", "out.m3u", "music", "missing"},
         3,
         "tunewright-cli: could not read 1 folder: missing (No such file or directory)\n",
         ""},
        {{"--extended", "-o", "out.m3u", "broken"},
         3,
         "tunewright-cli: could not open 1 file\n",
         ""},
        {{"-q", "-o", "out.m3u", "music", "missing"}, 3, "", ""},
        {{"-o", "out.m3u", "missing"},
         1,
         "tunewright-cli: Cannot read missing: No such file or directory\n",
         ""},
        {{"-o", "out.m3u", "--artist", "(", "music"},
         1,
         "tunewright-cli: Invalid Artist pattern '(': missing closing parenthesis at offset 1\n",
         ""},
        {{"-o", "out.m3u", "music", ""}, 2, "tunewright-cli: a DIRECTORY is empty ...", ""},
        {{"--relative", "--map", "a=b", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --relative excludes --map\n...",
         ""},
        {{"--map", "=b", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --map takes FROM=TO ...",
         ""},
        {{"--max-size", "7X", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --max-size takes bytes, or a number with K, M or G, not '7X'\n...",
         ""},
        {{"--max-files", "-1", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --max-files takes a whole number, not '-1'\n...",
         ""},
        {{"--sort", "name", "-o", "out.m3u", "music"}, 2, "tunewright-cli: --sort: name ...", ""},
        {{"--shuffle", "--sort", "path", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --sort excludes --shuffle\n...",
         ""},
        {{"--seed", "3", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --seed requires --shuffle\n...",
         ""},
        {{"-q", "-v", "-o", "out.m3u", "music"}, 2, "tunewright-cli: --quiet excludes ...", ""},
        // Empty and repeated values are usage errors that name the option.
        {{"--max-files", "", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --max-files takes a whole number, not ''\n...",
         ""},
        {{"--max-size=", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --max-size takes bytes, or a number with K, M or G, not ''\n...",
         ""},
        {{"--shuffle", "--seed", "", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --seed takes a whole number, not ''\n...",
         ""},
        {{"--shuffle", "--shuffle", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --shuffle given more than once\n...",
         ""},
        {{"-o", "", "music"}, 2, "tunewright-cli: -o: PLAYLIST is empty ...", ""},
        {{"music"}, 2, "tunewright-cli: --output is required\n...", ""},
        // A dry run needs no playlist.
        {{"-n", "music"}, 0, "", "8 files\n"},
        {{"--map", "music=/x\ty", "-o", "out.m3u", "music"},
         2,
         "tunewright-cli: --map: TO may not hold a control character, as '\\x09' ...",
         ""},
        // A glued empty pattern does not take -n for its value: a dry run of the files with a
        // title.
        {{"--title=", "-n", "-o", "out.m3u", "music"}, 0, "", "6 files\n"},
        // "mus" is not a whole component of "music".
        {{"--map", "mus=/x", "--map", "music/Beta=/b", "-o", "out.m3u", "music"},
         0,
         "tunewright-cli: --map mus=/x matched no line\n",
         ""},
        {{"-o", "out.m3u", "odd"}, 0, "tunewright-cli: 1 path is not valid UTF-8\n", ""},
        // A line feed before ".mp3" leaves the file out, counted once, as such.
        {{"-v", "-o", "out.m3u", "feed"},
         0,
         "tunewright-cli: left out 1 path holding a line break\ntunewright-cli: Wrote 1 files to "
         "out.m3u\ntunewright-cli: passed over 0 files with other audio names " +
             std::string(kOtherAudio) + "\n",
         ""},
    };
    const std::string previous = "old playlist\n";
    for (const auto& [arguments, status, err, out] : cases) {
        const std::string label = ::testing::PrintToString(arguments);
        tree_->file("fixture/out.m3u", previous);
        const ProgramOutcome outcome = runCli(arguments);
        EXPECT_EQ(outcome.exitCode, status) << label << outcome.err;
        if (err.ends_with("..."))
            EXPECT_TRUE(outcome.err.starts_with(err.substr(0, err.size() - 3)))
                << label << outcome.err;
        else
            EXPECT_EQ(outcome.err, err) << label;
        if (out != "...") {
            EXPECT_EQ(outcome.out, out) << label;
        }
        // Written after a run that completed (0 or 3), else as it was.
        const bool written = status == 0 || status == 3;
        const bool toFile =
            std::find(arguments.begin(), arguments.end(), "out.m3u") != arguments.end();
        const bool dryRun =
            std::find(arguments.begin(), arguments.end(), "-n") != arguments.end() ||
            std::find(arguments.begin(), arguments.end(), "--dry-run") != arguments.end();
        if (toFile) {
            EXPECT_EQ(readFile(fixture("out.m3u")) == previous, !written || dryRun) << label;
        }
    }
}

TEST_F(CliShape, ADryRunCreatesNoPlaylist) {
    const ProgramOutcome outcome = runCli({"-n", "--extended", "-o", "new.m3u", "music"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, "8 files\n");
    EXPECT_FALSE(std::filesystem::exists(fixture("new.m3u")));
}

}  // namespace
}  // namespace tunewright
