#include "BenchReport.h"

#include <sys/resource.h>

#include <nlohmann/json.hpp>

namespace bench {
namespace {

// The maximum resident set size of this process so far, in KiB (Linux reports KiB).
long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

std::string reportLine(const BenchResult& result) {
    nlohmann::ordered_json line;
    line["mode"] = result.mode;
    line["files_visited"] = result.filesVisited;
    line["files_selected"] = result.filesSelected;
    line["lines_written"] = result.linesWritten;
    line["wall_seconds"] = result.wallSeconds;
    line["files_per_second"] = result.wallSeconds > 0
                                   ? static_cast<double>(result.filesVisited) / result.wallSeconds
                                   : 0.0;
    line["peak_rss_kb"] = peakRssKiB();
    line["counter"] = result.counter;
    if (!result.status.empty()) line["status"] = result.status;
    if (result.tagsFetchedAhead) line["tags_fetched_ahead"] = *result.tagsFetchedAhead;
    if (result.tagsFetchedFromDisk) line["tags_fetched_from_disk"] = *result.tagsFetchedFromDisk;
    // Paths need not be UTF-8: bytes that are not become U+FFFD rather than an exception.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace bench
