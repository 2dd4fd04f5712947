// tunewright-cli's exit status and messages: usage errors, failed runs, help and version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"
#include "Version.h"

namespace tunewright {
namespace {

using namespace test;
using Arguments = std::vector<std::string>;

// Puts the program in front of the arguments, as a command line has it. The outcome carries the
// exit status and both output streams, which the tests mostly compare whole.
ProgramOutcome runCli(const Arguments& arguments) {
    Arguments command = {TUNEWRIGHT_CLI};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command);
}

// Expected both after a usage error and within the help, so a change to the program's usage line
// has to be made here too.
constexpr const char* kUsageLine = "Usage: tunewright-cli [OPTIONS] -o PLAYLIST DIRECTORY...\n";

TEST(CliExit, UsageErrorsGiveTwoWithAShortHintAndWriteNothing) {
    TempDir tree;
    // With a real song in the folder, the usage error is the one thing that can keep the playlist
    // from being written.
    tree.file("music/song.mp3");
    const std::string music = tree.path("music");
    const std::string out = tree.path("out.m3u");
    // A field has one place, shared by its test and the negated one, so --genre with --not-genre
    // is refused like --artist twice. The spellings "--not-year 19" and "--not-year=20" count as
    // the same option.
    const struct {
        Arguments arguments;
        std::string problem;  // the first line on standard error
    } cases[] = {
        {{music}, "--output is required"},
        {{"-o", out}, "DIRECTORY is required"},
        {{"-o", out, "--bogus", music}, "The following argument was not expected: --bogus"},
        {{"-o", out, music, "--artist"}, "--artist: 1 required PATTERNS missing"},
        {{"--artist", "a", "--artist", "b", "-o", out, music},
         "--artist given twice; at most one test per field"},
        {{"--not-year", "19", "-o", out, "--not-year=20", music},
         "--not-year given twice; at most one test per field"},
        {{"--genre", "Rock", "--not-genre", "Pop", "-o", out, music},
         "--genre and --not-genre given together; at most one test per field"},
    };
    for (const auto& [arguments, problem] : cases) {
        const ProgramOutcome outcome = runCli(arguments);
        EXPECT_EQ(outcome.exitCode, 2) << problem;
        EXPECT_EQ(outcome.err, "tunewright-cli: " + problem + "\n" + kUsageLine +
                                   "Run 'tunewright-cli --help' for the options.\n");
        EXPECT_EQ(outcome.out, "");
        // All cases share this path, so a file left by one would make the later ones fail as well.
        EXPECT_FALSE(std::filesystem::exists(out)) << problem;
    }
}

TEST(CliExit, AnInvalidPatternGivesOneAndLeavesThePlaylistAsItWas) {
    TempDir tree;
    tree.file("music/song.mp3");
    const std::string previous = "/music/old.mp3\n";
    // Stands for the playlist of an earlier run. Finding it unchanged shows that the patterns are
    // checked before the output is opened for writing.
    tree.file("out.m3u", previous);
    // The message names the faulty piece, not the whole list, and counts the offset within it: 2
    // is the end of "a(", while in "Queen;a(" the same place would be 8.
    const struct {
        std::string artistPattern;
        std::string message;
    } cases[] = {
        {"Queen;a(",
         "tunewright-cli: Invalid Artist pattern 'a(': missing closing parenthesis at offset 2\n"},
        // "Beyoncé" typed in an ISO-8859-1 terminal.
        {"Queen;Beyonc\xe9",
         "tunewright-cli: Invalid Artist pattern 'Beyonc\\xe9': not valid UTF-8\n"},
    };
    for (const auto& c : cases)
        for (const bool quiet : {false, true}) {
            Arguments arguments = {"--title",         "x",  "--not-artist",
                                   c.artistPattern,   "-o", tree.path("out.m3u"),
                                   tree.path("music")};
            if (quiet) arguments.insert(arguments.begin(), "--quiet");
            const ProgramOutcome outcome = runCli(arguments);
            EXPECT_EQ(outcome.exitCode, 1);
            // The window's status line, which --quiet does not silence.
            EXPECT_EQ(outcome.err, c.message);
            EXPECT_EQ(readFile(tree.path("out.m3u")), previous);
        }
}

TEST(CliExit, APlaylistThatCannotBeWrittenGivesOne) {
    TempDir tree;
    tree.file("music/song.mp3");
    // A regular file where the output path needs a folder, which makes opening "a-file/x.m3u" fail
    // with "Not a directory".
    tree.file("a-file");
    // The first two outputs fail when they are opened, hence "Cannot write". /dev/full opens well
    // and refuses the bytes, so its message is about writing and warns that the playlist is
    // incomplete.
    const struct {
        std::string output;
        std::string message;  // all of standard error
    } cases[] = {
        {tree.path("a-file/x.m3u"),
         "Cannot write " + tree.path("a-file/x.m3u") + ": Not a directory"},
        {tree.path("missing/x.m3u"),
         "Cannot write " + tree.path("missing/x.m3u") + ": No such file or directory"},
        {"/dev/full",
         "Error writing /dev/full: No space left on device; the playlist is incomplete"},
    };
    for (const auto& [output, message] : cases) {
        const ProgramOutcome outcome = runCli({"-o", output, tree.path("music")});
        EXPECT_EQ(outcome.exitCode, 1) << output;
        EXPECT_EQ(outcome.err, "tunewright-cli: " + message + "\n");
        EXPECT_EQ(outcome.err.find("Wrote file to"), std::string::npos);
    }
}

TEST(CliExit, HelpShowsEachKindOfTestAndVersionTheProjects) {
    const ProgramOutcome help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The help is searched for a few parts and not compared whole, so its other text may change
    // freely.
    EXPECT_NE(help.out.find(kUsageLine), std::string::npos);
    for (const char* example : {"tunewright-cli -o all.m3u ", "--artist 'Queen;Wings' -o",
                                "--not-genre Rock -o", "--artist Queen --year 197 -o - "})
        EXPECT_NE(help.out.find(example), std::string::npos) << example;
    // Help that was asked for is a success and goes to standard output; after a usage error the
    // same usage line goes to standard error.
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(runCli({"-h"}).out, help.out);

    const ProgramOutcome version = runCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("tunewright-cli ") + kVersion + "\n");
}

}  // namespace
}  // namespace tunewright
