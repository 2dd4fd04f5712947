// tunewright-cli writes the playlist the window's run writes: the same bytes for every kind of
// tag test, for roots given one per argument, and on standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlaylistRun.h"
#include "ProgramRun.h"
#include "SemicolonList.h"
#include "SettingsBuilder.h"
#include "TagBytes.h"
#include "TempDir.h"

namespace tunewright {
namespace {

using namespace test;
using namespace std::string_literals;
using Arguments = std::vector<std::string>;

// Runs the same search twice, once through the program and once through runPlaylist in the test's
// own process, and expects equal bytes. The fixture builds a small music library in a temporary
// folder; corePlaylist produces the expected text, and runCli starts the program and checks its
// exit status. The tests go through the tag options, then the roots, standard output, -q and the
// warning for a folder that is missing. runPlaylist needs a progress object, and the one here
// ignores what it is told.
class NoProgress : public RunProgress {
  public:
    void fileVisited(int) override {}
};

// A library whose files answer each field's tests differently.
class CliPlaylist : public ::testing::Test {
  protected:
    CliPlaylist() {
        // In ID3, (17) is a reference to the genre Rock, so the test for Rock finds this file
        // besides wings.mp3, whose genre is spelled out.
        tree.file(
            "music/queen.mp3",
            tag(3, 0,
                frame3("TALB", text(0, "A Night at the Opera")) + frame3("TPE1", text(0, "Queen")) +
                    frame3("TIT2", text(0, "Bohemian Rhapsody")) + frame3("TYER", text(0, "1975")) +
                    frame3("TCON", text(0, "(17)"))) +
                audio(300));
        // The artist is UTF-16 with a byte order mark. The s suffix keeps the zero bytes, at which
        // a plain literal would be cut off.
        tree.file("music/wings.mp3",
                  tag(3, 0,
                      frame3("TALB", text(0, "Band on the Run")) +
                          frame3("TPE1", text(1, "\xFF\xFEW\0i\0n\0g\0s\0"s)) +
                          frame3("TIT2", text(0, "Jet")) + frame3("TYER", text(0, "1973")) +
                          frame3("TCON", text(0, "Rock"))) +
                      audio(300));
        // Carries no year, so the year test and its negation both pass it over.
        tree.file("music/abba.mp3",
                  tag(4, 0,
                      frame4("TALB", text(3, "Waterloo")) + frame4("TPE1", text(3, "ABBA")) +
                          frame4("TIT2", text(3, "Waterloo")) + frame4("TCON", text(3, "Pop"))) +
                      audio(300));
        tree.file("music/v1/queen-v1.mp3",
                  audio(300) + v1({"Bicycle Race", "QUEEN", "Jazz", "1978", "", 13}));
        tree.file("music/untagged.mp3", audio(300));
        tree.file("music/notes.txt", "not a song");
        tree.file(
            "music/sub/deeper/late.mp4a",
            tag(3, 0, frame3("TPE1", text(0, "Queensryche")) + frame3("TYER", text(0, "1988"))));
    }

    // The playlist the core writes for the roots and tests, as the window would run it.
    std::string corePlaylist(const std::vector<std::string>& roots, const SearchSettings& search) {
        NoProgress progress;
        // Lies beside the music folder, not in it, and has another name than cliOut, so neither
        // run overwrites or walks over the other's playlist.
        const std::string path = tree.path("core.m3u");
        runPlaylist({roots, path, search}, progress);
        return readFile(path);
    }

    // Runs tunewright-cli with the arguments; expects it to exit with `status` (0: it wrote
    // the playlist and read everything).
    ProgramOutcome runCli(const Arguments& arguments, int status = 0) {
        Arguments command = {TUNEWRIGHT_CLI};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const ProgramOutcome outcome = runProgram(command);
        // An EXPECT, so a wrong status is reported with the program's error output and the caller
        // still gets the outcome.
        EXPECT_EQ(outcome.exitCode, status) << outcome.err;
        return outcome;
    }

    // Must stay ahead of music and cliOut, which are initialised from it in order of declaration.
    TempDir tree;
    const std::string music = tree.path("music");
    const std::string cliOut = tree.path("cli.m3u");
};

TEST_F(CliPlaylist, EveryKindOfTestWritesTheWindowsPlaylist) {
    using enum TagField;
    // The counts show the rules. Values match the start of a field, whatever the case:
    // "queen;wings" finds Queen, QUEEN, Queensryche and Wings, so 4. Two options widen the search:
    // Queen finds 3 files and the year 1973 adds wings.mp3, again 4. A negated test passes over
    // files without the field, so --not-album Waterloo leaves 3 of 6; genre differs, as the two
    // files without one pass --not-genre Rock. The = form ties -x, which begins with a dash, to
    // its option.
    const struct {
        Arguments options;
        SearchSettings search;
        int lines;  // how many files pass, so that the fixture is seen to tell the cases apart
    } cases[] = {
        {{}, {}, 6},
        {{"--album", "a night"}, settings({{Album, "Equals", "a night"}}), 1},
        {{"--not-album", "Waterloo"}, settings({{Album, "Is Not", "Waterloo"}}), 3},
        {{"--artist", "queen;wings"}, settings({{Artist, "Equals", "queen;wings"}}), 4},
        {{"--not-artist", "Q"}, settings({{Artist, "Is Not", "Q"}}), 2},
        {{"--title", "Bo"}, settings({{Title, "Equals", "Bo"}}), 1},
        {{"--not-title", "Jet"}, settings({{Title, "Is Not", "Jet"}}), 3},
        {{"--year", "197"}, settings({{Year, "Equals", "197"}}), 3},
        {{"--not-year", "197"}, settings({{Year, "Is Not", "197"}}), 1},
        {{"--genre", "Rock"}, settings({{Genre, "Equals", "Rock"}}), 2},
        {{"--not-genre", "Rock"}, settings({{Genre, "Is Not", "Rock"}}), 4},
        {{"--genre=none"}, settings({{Genre, "Equals", "none"}}), 2},
        {{"--genre", ""}, settings({{Genre, "Equals", ""}}), 6},
        {{"--not-artist=-x"}, settings({{Artist, "Is Not", "-x"}}), 5},
        {{"--artist", "Queen", "--year", "1973"},
         settings({{Artist, "Equals", "Queen"}, {Year, "Equals", "1973"}}),
         4},
    };
    for (const auto& [options, search, lines] : cases) {
        Arguments arguments = options;
        arguments.insert(arguments.end(), {"-o", cliOut, music});
        const ProgramOutcome outcome = runCli(arguments);
        const std::string written = readFile(cliOut);
        const std::string expected = corePlaylist({music}, search);
        EXPECT_EQ(written, expected) << ::testing::PrintToString(options);
        // Two playlists that are wrong in the same way would pass the comparison above; this
        // count, fixed by hand, catches them.
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), lines)
            << ::testing::PrintToString(options);
        // Silent on success.
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.exitCode, 0);
    }
}

// Works on a copy, so the caller's list keeps its empty roots for the core's run.
std::vector<std::string> nonEmpty(std::vector<std::string> roots) {
    std::erase(roots, "");
    return roots;
}

TEST_F(CliPlaylist, RootsGivenOneByOneWalkAsTheWindowsText) {
    tree.file("a;b/x.mp3");
    // If the program cut "a;b" at the semicolon, it would walk this folder and list y.mp3 instead
    // of x.mp3.
    tree.file("a/y.mp3");
    // The window's directories text cuts at ';'; the command line gives each root as it is.
    const std::string text = music + "/v1;" + music + ";;" + music + "/sub/";
    // v1 and sub lie inside music and are named again, one before it and one after it with a
    // trailing slash, so both runs must treat repeated folders alike.
    std::vector<std::string> roots;
    for (std::string_view root : cutAtSemicolons(text)) roots.emplace_back(root);
    const struct {
        Arguments directories;
        std::vector<std::string> coreRoots;
    } cases[] = {
        // An empty root walks nothing in the window; on the command line it is a usage error.
        {nonEmpty(roots), roots},
        {{tree.path("a;b")}, {tree.path("a;b")}},
    };
    for (const auto& [directories, coreRoots] : cases) {
        Arguments arguments = {"-o", cliOut, "--"};
        arguments.insert(arguments.end(), directories.begin(), directories.end());
        runCli(arguments);
        EXPECT_EQ(readFile(cliOut), corePlaylist(coreRoots, {}));
    }
    // cliOut still holds the playlist of the last case, so the "a;b" case must stay last in the
    // table.
    EXPECT_EQ(readFile(cliOut), tree.path("a;b/x.mp3") + "\n");
}

TEST_F(CliPlaylist, WritesToStandardOutputAndNothingElseThere) {
    // With - as the output the playlist goes to standard output, and the exact comparison leaves
    // no room for a status line among its entries.
    const ProgramOutcome outcome = runCli({"-o", "-", "--artist", "queen", music});
    EXPECT_EQ(outcome.out,
              corePlaylist({music}, settings({{TagField::Artist, "Equals", "queen"}})));
    EXPECT_EQ(outcome.err, "");
}

TEST_F(CliPlaylist, QuietPrintsNoWarnings) {
    // Status 3 reports the missing folder even under -q, which silences the warning alone: the
    // songs of the readable folder are still written.
    const ProgramOutcome outcome = runCli({"-q", "-o", cliOut, music, tree.path("missing")}, 3);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(readFile(cliOut), corePlaylist({music}, {}));
}

TEST_F(CliPlaylist, PrintsTheWindowsNotesAsWarnings) {
    const std::string missing = tree.path("missing");
    const ProgramOutcome outcome = runCli({"-o", cliOut, music, missing}, 3);
    EXPECT_EQ(outcome.err, "tunewright-cli: could not read 1 folder: " + missing +
                               " (No such file or directory)\n");
}

}  // namespace
}  // namespace tunewright
