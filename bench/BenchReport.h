// The one JSON line a playlist benchmark prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bench {

struct BenchResult {
    std::string mode;  // "headless" or "gui"
    std::uint64_t filesVisited = 0;
    std::uint64_t filesSelected = 0;
    std::uint64_t linesWritten = 0;
    double wallSeconds = 0;  // the run alone: from the request to the closed playlist
    int counter = 0;         // the run's file counter at its end, as the gauge last showed it
    std::string status;      // the status line after the run, where there is one
    // The headless run with tag tests: files whose tag bytes were fetched ahead of their turn,
    // and of these the ones that waited for io_uring.
    std::optional<std::uint64_t> tagsFetchedAhead;
    std::optional<std::uint64_t> tagsFetchedFromDisk;
};

// {"mode":..., "files_visited":..., "files_selected":..., "lines_written":...,
//  "wall_seconds":..., "files_per_second":..., "peak_rss_kb":..., "counter":...[, "status":...]
//  [, "tags_fetched_ahead":..., "tags_fetched_from_disk":...]}
// Files per second counts every file visited; peak RSS is this process's maximum resident set
// size so far.
std::string reportLine(const BenchResult& result);

}  // namespace bench
