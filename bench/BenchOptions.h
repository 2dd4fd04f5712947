// The command line of playlist_bench and playlist_bench_gui: the run request the "OK" handler
// would build from the main window, and whether to run it through that window. The tag tests
// are tunewright-cli's options (TagTestOptions), read by the same code.
#pragma once

#include <string>
#include <variant>

#include "ExitStatus.h"
#include "PlaylistRun.h"

namespace bench {

struct BenchOptions {
    std::string directoriesText;          // as typed into the main window
    tunewright::PlaylistRequest request;  // its roots cut from directoriesText
    bool gui = false;
};

// Reads `--dirs TEXT --out PATH [--FIELD PATTERNS | --not-FIELD PATTERNS]...
// [--one-at-a-time | --folders-one-at-a-time | --gui]`, where FIELD is a tag field's key (album,
// artist, ...). Gives the options, or, once the help or a usage error has been printed, the status
// to exit with.
std::variant<BenchOptions, tunewright::cli::ExitStatus> readBenchOptions(int argc,
                                                                         const char* const* argv);

}  // namespace bench
