// The command line of playlist_bench and playlist_bench_gui: the run request the "OK" handler
// would build from the main window, and whether to run it through that window.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "PlaylistRun.h"

namespace bench {

struct BenchOptions {
    std::string directoriesText;          // as typed into the main window
    tunewright::PlaylistRequest request;  // its roots cut from directoriesText
    bool gui = false;
};

// A command line that cannot be run; the message says what is wrong with it.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads `--dirs TEXT --out PATH [--FIELD COMPARISON PATTERNS]... [--one-at-a-time | --gui]`,
// where FIELD is a tag field's key (album, artist, ...). Throws UsageError.
BenchOptions parseBenchOptions(int argc, const char* const* argv);

// The exit status of a usage error.
inline constexpr int kUsageFailure = 2;

// parseBenchOptions for a program's main: on a usage error, prints it with the usage text and
// gives nothing.
std::optional<BenchOptions> parseOrExplain(int argc, const char* const* argv);

// The usage text printed with a usage error.
std::string usage();

}  // namespace bench
