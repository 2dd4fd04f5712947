/*
 * Queues selected files while their bytes are fetched, then hands them to the next visitor in walk
 * order; finish() must follow the last file, or those still queued never reach it.
 */
#include "PrefetchingVisitor.h"

#include <fcntl.h>

#include "PrefetchedSource.h"

namespace tunewright {

void PrefetchingVisitor::fileVisited(const std::string& path) {
    fileListed(path, AT_FDCWD);
}

void PrefetchingVisitor::fileListed(const std::string& path, int directoryFd) {
    if (!next_.selects(path)) {
        // Keeps the order without queueing unselected files: A selected, two others, then B
        // selected leaves A with othersAfter 2.
        if (prefetch_.empty())
            next_.otherFileVisited();
        else
            ++prefetch_.back().othersAfter;
        return;
    }
    if (prefetch_.full()) passOldest();
    prefetch_.add(path, directoryFd);
    while (!prefetch_.empty() && prefetch_.frontReady()) passOldest();
}

void PrefetchingVisitor::directoryUnreadable(const std::string& path, int error) {
    // Not queued, so it can overtake files visited earlier.
    next_.directoryUnreadable(path, error);
}

void PrefetchingVisitor::finish() {
    while (!prefetch_.empty()) passOldest();
}

// Passes on the oldest selected file, waiting for its fetch, and the other files visited after it.
void PrefetchingVisitor::passOldest() {
    FetchedFile& file = prefetch_.front();
    if (file.opened()) {
        id3::PrefetchedSource source(file.path().c_str(), file.releaseDescriptor(), file.bytes(),
                                     file.last128());
        next_.selectedFileVisited(file.path(), &source);
    } else {
        next_.selectedFileVisited(file.path(), nullptr);
    }
    for (std::uint64_t i = file.othersAfter; i > 0; --i) next_.otherFileVisited();
    // Comes last because `file` refers to the queue's front entry.
    prefetch_.pop();
}

}  // namespace tunewright
