// tunewright-cli over the encoded library, files written by flac, oggenc, opusenc, ffmpeg and
// lame: the playlists each filter gives with --modern, and without it the window's, which sees
// only the names that hold ".mp3" and reads them as it always has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EncodedLibrary.h"
#include "PlaylistNames.h"
#include "ProgramRun.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using Arguments = std::vector<std::string>;
using Names = std::vector<std::string>;

// The names of `expected` that were made: a track whose encoder is not installed is in no
// playlist.
Names madeOf(const Names& expected, const std::vector<EncodedTrack>& made) {
    Names names;
    for (const std::string& name : expected)
        if (std::any_of(made.begin(), made.end(),
                        [&](const EncodedTrack& track) { return track.name == name; }))
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CliEncodedLibrary, FiltersGiveTheExpectedPlaylistsWithAndWithoutModern) {
    TempDir tree;
    const std::vector<EncodedTrack> made = writeEncodedLibrary(tree, "music");
    if (made.empty())
        GTEST_SKIP() << "no encoder installed (Debian: flac, vorbis-tools, opus-tools, ffmpeg, "
                        "lame)";
    const std::string music = tree.path("music");
    const std::string out = tree.path("out.m3u");
    const Names everything = {"Bachelorette.opus", "HUNTER.MP3",     "KICKSTART.WAV",
                              "Svefn.aiff",        "Teardrop.Opus",  "ace.mp3",
                              "arrival.m4a",       "joga.flac",      "overkill.ogg",
                              "races.opus",        "selmasongs.mp3", "sour-times.oga"};
    // The window's column: only the names holding ".mp3" in that case, ID3 read as ever (the
    // year from TYER alone, a bare genre number as text, ASCII's letter case).
    const Names mp3s = {"ace.mp3", "selmasongs.mp3"};
    const struct {
        Arguments options;
        Names window, modern;
    } cases[] = {
        {{}, mp3s, everything},
        {{"--artist", "BJÖRK"},
         {},
         {"Bachelorette.opus", "HUNTER.MP3", "joga.flac", "selmasongs.mp3"}},
        // The second artist of an ID3v2.4 list.
        {{"--artist", "thom"}, {"selmasongs.mp3"}, {"selmasongs.mp3"}},
        {{"--artist", "MOTÖRHEAD"}, {}, {"ace.mp3", "overkill.ogg"}},
        {{"--artist", "motörhead"}, {"ace.mp3"}, {"ace.mp3", "overkill.ogg"}},
        {{"--artist", "mötley crüe"}, {}, {"KICKSTART.WAV"}},
        {{"--title", "JÓGA"}, {}, {"joga.flac"}},
        {{"--title", "i've seen"}, {"selmasongs.mp3"}, {"selmasongs.mp3"}},
        {{"--album", "a day at"}, {}, {"races.opus"}},
        // The year: TYER's, else the first four digits of DATE, ©day, TDRC.
        {{"--year", "1977"}, {}, {"races.opus"}},
        {{"--year", "19[78]"},
         {"ace.mp3"},
         {"KICKSTART.WAV", "ace.mp3", "arrival.m4a", "overkill.ogg", "races.opus"}},
        {{"--year", "2000$"}, {}, {"selmasongs.mp3"}},
        // Genres one by one: "17" and "(17)" are Rock, several GENRE comments and an ID3v2.4
        // list each tested.
        {{"--genre", "rock"}, {}, {"HUNTER.MP3", "KICKSTART.WAV", "overkill.ogg", "races.opus"}},
        {{"--genre", "electronic"},
         {"selmasongs.mp3"},
         {"Bachelorette.opus", "joga.flac", "selmasongs.mp3"}},
        {{"--genre", "trip-hop"}, {}, {"Teardrop.Opus", "joga.flac", "sour-times.oga"}},
        {{"--not-genre", "rock"},
         mp3s,
         {"Bachelorette.opus", "Svefn.aiff", "Teardrop.Opus", "ace.mp3", "arrival.m4a", "joga.flac",
          "selmasongs.mp3", "sour-times.oga"}},
        {{"--all", "--artist", "SIGUR RÓS", "--album", "ÁGÆTIS"}, {}, {"Svefn.aiff"}},
        {{"--all", "--artist", "abba", "--year", "1976"}, {}, {"arrival.m4a"}},
        {{"--all", "--album", "homogenic", "--not-title", "hunter"},
         {},
         {"Bachelorette.opus", "joga.flac"}},
    };
    for (const auto& c : cases)
        for (const bool modern : {false, true}) {
            Arguments arguments = {TUNEWRIGHT_CLI};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            if (modern) arguments.push_back("--modern");
            arguments.insert(arguments.end(), {"-o", out, music});
            const ProgramOutcome outcome = runProgram(arguments);
            const std::string shown = ::testing::PrintToString(arguments);
            EXPECT_EQ(outcome.exitCode, 0) << shown << outcome.err;
            EXPECT_EQ(outcome.err, "") << shown;
            EXPECT_EQ(namesIn(readFile(out), music), madeOf(modern ? c.modern : c.window, made))
                << shown;
        }
}

}  // namespace
}  // namespace tunewright
