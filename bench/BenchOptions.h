// The command line of playlist_bench and playlist_bench_gui: the run request the "OK" handler
// would build from the main window, and whether to run it through that window.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "PlaylistRun.h"

namespace bench {

struct BenchOptions {
    tunewright::PlaylistRequest request;
    bool gui = false;
};

// A command line that cannot be run; the message says what is wrong with it.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads `--dirs TEXT --out PATH [--FIELD COMPARISON PATTERNS]... [--one-at-a-time | --gui]`,
// where FIELD is album, artist, title, year or genre. Throws UsageError.
BenchOptions parseBenchOptions(int argc, const char* const* argv);

// The exit status of a usage error.
inline constexpr int kUsageFailure = 2;

// parseBenchOptions for a program's main: on a usage error, prints it with the usage text and
// gives nothing.
std::optional<BenchOptions> parseOrExplain(int argc, const char* const* argv);

inline constexpr const char* kUsage =
    "usage: playlist_bench --dirs TEXT --out PATH\n"
    "                      [--album|--artist|--title|--year|--genre COMPARISON PATTERNS]...\n"
    "                      [--one-at-a-time | --gui]\n"
    "Runs one playlist generation as the main window's \"OK\" does and prints one JSON line:\n"
    "files visited, files selected, lines written, wall seconds, files per second, peak RSS.\n"
    "TEXT is the directories text (';' between directories), COMPARISON is e.g. Equals or\n"
    "\"Is Not\", PATTERNS the ';'-separated expressions. --one-at-a-time reads each tag in its\n"
    "turn instead of many at once through io_uring. --gui runs it in the real main window\n"
    "(needs an X display, e.g. xvfb-run).\n";

}  // namespace bench
