// tunewright-cli: the playlist run of the window, from a terminal, a script or cron.
//   tunewright-cli [OPTIONS] -o PLAYLIST DIRECTORY...
// Exit status: 0 when the playlist was written, 1 when the run failed, 2 on a usage error.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <variant>

#include "CliOptions.h"
#include "PlaylistRun.h"
#include "ProgressLine.h"

namespace {

using namespace tunewright;

constexpr int kRunFailedStatus = 1;

// For quiet runs and for a standard error that is not a terminal (cron, a pipe, a file).
class NoProgress : public RunProgress {
  public:
    void fileVisited(int) override {}
};

// The progress line is for someone watching a terminal, and is not drawn over a playlist that
// goes to that terminal too.
bool drawsProgress(const cli::CliOptions& options) {
    if (options.quiet || !::isatty(STDERR_FILENO)) return false;
    return !(options.request.output.isStandardOutput() && ::isatty(STDOUT_FILENO));
}

// Runs the request; the final status or the run's error goes to standard error, as the
// window's status line shows it.
int run(const cli::CliOptions& options) {
    std::optional<cli::ProgressLine> line;
    if (drawsProgress(options)) line.emplace(std::cerr, cli::terminalWidth(STDERR_FILENO));
    NoProgress noProgress;
    RunProgress& progress = line ? static_cast<RunProgress&>(*line) : noProgress;
    try {
        const RunSummary summary = runPlaylist(options.request, progress);
        if (line) line->clear();
        if (!options.quiet) std::cerr << completionMessage(summary, options.request.output) << "\n";
        return 0;
    } catch (const RunError& error) {
        if (line) line->clear();
        std::cerr << error.what() << "\n";
        return kRunFailedStatus;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::variant<cli::CliOptions, cli::ExitStatus> read = cli::readCliOptions(argc, argv);
    if (const auto* answered = std::get_if<cli::ExitStatus>(&read)) return answered->code;
    return run(std::get<cli::CliOptions>(read));
}
