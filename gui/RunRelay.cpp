#include "RunRelay.h"

#include <utility>

RunRelay::RunRelay(Post post, ClockReading now) : post_(std::move(post)), now_(std::move(now)) {}

void RunRelay::fileVisited(int counter) {
    last_.counter = counter;
}

// The counts are complete only once the file has been kept or not: the snapshot goes from here.
void RunRelay::countsUpdated(const tunewright::RunSummary& soFar) {
    last_.filesSeen = soFar.filesVisited;
    last_.filesKept = soFar.linesWritten;
    const Clock::time_point now = now_();
    if (lastPost_ && now - *lastPost_ < kInterval) return;
    lastPost_ = now;
    post_(last_);
}
