// The command line of tunewright-cli:
//   tunewright-cli [OPTIONS] -o PLAYLIST DIRECTORY...
#pragma once

#include <variant>

#include "ExitStatus.h"
#include "PlaylistRun.h"

namespace tunewright::cli {

struct CliOptions {
    // Each DIRECTORY is one root, exactly as given; "-o -" is standard output.
    PlaylistRequest request;
    bool quiet = false;    // no progress line and no warnings
    bool verbose = false;  // what was written, and the files with other audio names passed over
};

// Reads the command line. Gives the run it asks for, or, once its help, the version or a usage
// error has been printed, the status to exit with.
std::variant<CliOptions, ExitStatus> readCliOptions(int argc, const char* const* argv);

}  // namespace tunewright::cli
