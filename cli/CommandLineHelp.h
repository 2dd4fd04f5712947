// What a command line parsed with CLI11 answers instead of running: its help, its version, or a
// usage error with a short hint. Shared by tunewright-cli and playlist_bench.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "ExitStatus.h"

namespace tunewright::cli {

// Gives `app` the usage line `usage`, the program's name and arguments written out
// ("tunewright-cli [OPTIONS] -o PLAYLIST DIRECTORY..."), for its help page and its usage errors.
// (CLI11's own leaves out required options.)
void setUsageLine(CLI::App& app, const std::string& usage);

// Answers what app.parse(), or a check of the values it read, threw: --help and --version print
// on standard output and give 0; any other error prints "<program>: <what is wrong>", the usage
// line and where to find more on standard error, and gives kUsageErrorStatus.
ExitStatus answer(const CLI::App& app, const CLI::ParseError& error);

}  // namespace tunewright::cli
