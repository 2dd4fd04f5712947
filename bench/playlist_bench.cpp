// playlist_bench: a benchmark harness for the playlist generation run, not a user interface of
// the program. It builds the request the main window's "OK" handler builds, runs it through the
// same code with a progress sink that only counts, and prints one JSON line (BenchReport.h).
//
// --gui hands the same command line to playlist_bench_gui, built beside this program when the
// GUI is, which runs it through the real main window. Keeping wxWidgets out of this process
// keeps the toolkit's start-up and libraries out of the headless figures.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <variant>

#include "BenchOptions.h"
#include "BenchReport.h"
#include "PlaylistRun.h"
#include "TagFields.h"

namespace {

class CountingProgress : public tunewright::RunProgress {
  public:
    void fileVisited(int count) override { lastCount_ = count; }
    int lastCount() const { return lastCount_; }

  private:
    int lastCount_ = 0;
};

bench::BenchResult runHeadless(const tunewright::PlaylistRequest& request) {
    CountingProgress progress;
    const auto start = std::chrono::steady_clock::now();
    const tunewright::RunSummary summary = tunewright::runPlaylist(request, progress);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    bench::BenchResult result;
    result.mode = "headless";
    result.filesVisited = summary.filesVisited;
    result.filesSelected = summary.filesSelected;
    result.linesWritten = summary.linesWritten;
    result.wallSeconds = wall.count();
    result.counter = progress.lastCount();
    result.status = tunewright::completionMessage(summary, request.output);
    if (tunewright::anyComparisonSet(request.search)) {
        result.tagsFetchedAhead = summary.tagsFetchedAhead;
        result.tagsFetchedFromDisk = summary.tagsFetchedFromDisk;
    }
    return result;
}

// Replaces this process with playlist_bench_gui from this program's folder; returns only when
// that fails.
int execGuiBench(char** argv) {
#ifdef TUNEWRIGHT_BENCH_GUI
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path gui = self.parent_path() / "playlist_bench_gui";
    ::execv(gui.c_str(), argv);
    std::cerr << "playlist_bench: cannot start " << gui << ": " << std::strerror(errno) << "\n";
#else
    (void)argv;
    std::cerr << "playlist_bench: --gui needs a build with TUNEWRIGHT_GUI=ON\n";
#endif
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto read = bench::readBenchOptions(argc, argv);
    if (const auto* answered = std::get_if<tunewright::cli::ExitStatus>(&read))
        return answered->code;
    const bench::BenchOptions& options = std::get<bench::BenchOptions>(read);
    if (options.gui) return execGuiBench(argv);
    try {
        std::cout << bench::reportLine(runHeadless(options.request)) << std::endl;
    } catch (const tunewright::RunError& e) {
        std::cerr << "playlist_bench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
