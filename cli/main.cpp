// tunewright-cli: the playlist run of the window, from a terminal, a script or cron.
//   tunewright-cli [OPTIONS] -o PLAYLIST DIRECTORY...
// Exit status: 0 written and everything read, 1 nothing written, 2 a usage error, 3 written but
// some folders or files could not be read.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <variant>

#include "CliOptions.h"
#include "PlaylistRun.h"
#include "ProgressLine.h"
#include "RunReport.h"

namespace {

using namespace tunewright;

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

// Runs the request. Silent on success but for warnings (and, with -v, what was written); a dry
// run prints its count on standard output.
int run(const cli::CliOptions& options) {
    std::optional<cli::ProgressLine> line;
    if (drawsProgress(options)) line.emplace(std::cerr, cli::terminalWidth(STDERR_FILENO));
    NoProgress noProgress;
    RunProgress& progress = line ? static_cast<RunProgress&>(*line) : noProgress;
    try {
        const RunSummary summary = runPlaylist(options.request, progress);
        if (line) line->clear();
        if (options.request.dryRun) std::cout << summary.linesWritten << " files" << std::endl;
        if (!options.quiet)
            for (const std::string& warning : cli::runWarnings(summary))
                std::cerr << warning << "\n";
        if (options.verbose)
            for (const std::string& said : cli::verboseReport(summary, options.request))
                std::cerr << said << "\n";
        return cli::completedStatus(summary);
    } catch (const RunError& error) {
        if (line) line->clear();
        std::cerr << cli::kMessagePrefix << error.what() << "\n";
        return cli::kNothingWrittenStatus;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::variant<cli::CliOptions, cli::ExitStatus> read = cli::readCliOptions(argc, argv);
    if (const auto* answered = std::get_if<cli::ExitStatus>(&read)) return answered->code;
    return run(std::get<cli::CliOptions>(read));
}
