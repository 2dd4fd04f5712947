// tunewright-cli knows its standard output by the file it holds, not by how its name is spelled:
// a log the shell opened for appending keeps its bytes, and a pipe receives the playlist,
// whichever name of descriptor 1 the command line gives. Standard input is never written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace tunewright {
namespace {

using namespace test;

TEST(CliStandardStreams, EveryNameOfStandardOutputIsWrittenThroughIt) {
    TempDir tree;
    tree.file("music/a.mp3");
    tree.directory("tmp");
    const std::string line = tree.path("music/a.mp3") + "\n";
    const std::string log = tree.path("log.txt");
    const std::string kLogBefore = "03:00 started\n";
    const struct {
        const char* output;
        int exitCode;  // 0: written through descriptor 1; 2: a usage error
    } spellings[] = {
        {"//dev/stdout", 0}, {"/dev/./stdout", 0},          {"/dev/../dev/stdout", 0},
        {"/dev/fd//1", 0},   {"/proc/thread-self/fd/1", 0}, {"/dev/stdin", 2},
    };
    for (const auto& [output, exitCode] : spellings) {
        for (const bool intoPipe : {false, true}) {
            const std::string what = std::string(output) + (intoPipe ? ", a pipe" : ", a log");
            tree.file("log.txt", kLogBefore);
            ProgramStreams streams;
            const int appending = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            ASSERT_GE(appending, 0);
            if (!intoPipe) streams.output = appending;
            RunningProgram program({"/usr/bin/env", "TMPDIR=" + tree.path("tmp"), TUNEWRIGHT_CLI,
                                    "-q", "-o", output, tree.path("music")},
                                   streams);
            close(appending);
            const ProgramOutcome outcome = program.wait();
            EXPECT_EQ(outcome.exitCode, exitCode) << what << ": " << outcome.err;
            const std::string written = exitCode == 0 ? line : "";
            EXPECT_EQ(readFile(log), kLogBefore + (intoPipe ? "" : written)) << what;
            EXPECT_EQ(outcome.out, intoPipe ? written : "") << what;
            const std::string refusal =
                "tunewright-cli: --output " + std::string(output) + " is the standard input";
            EXPECT_EQ(outcome.err.starts_with(refusal), exitCode == 2)
                << what << ": " << outcome.err;
            EXPECT_TRUE(fs::is_empty(tree.path("tmp"))) << what;
        }
    }
}

}  // namespace
}  // namespace tunewright
