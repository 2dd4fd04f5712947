#include "RunRelay.h"

#include <utility>

#include "PathParts.h"

RunRelay::RunRelay(Post post, ClockReading now) : post_(std::move(post)), now_(std::move(now)) {}

void RunRelay::fileVisited(int counter) {
    last_.counter = counter;
}

void RunRelay::fileReached(const std::string& path) {
    lastPath_.assign(path);  // into the capacity it has: no allocation on most files
}

// The counts are complete only once the file has been kept or not: the snapshot goes from here.
void RunRelay::countsUpdated(const tunewright::RunSummary& soFar) {
    last_.filesSeen = soFar.filesVisited;
    last_.filesKept = soFar.linesWritten;
    last_.filesListed = soFar.filesListed;
    const Clock::time_point now = now_();
    if (lastPost_ && now - *lastPost_ < kInterval) return;
    lastPost_ = now;
    if (!lastPath_.empty()) last_.folder = base::folderOf(lastPath_);
    post_(last_);
}
