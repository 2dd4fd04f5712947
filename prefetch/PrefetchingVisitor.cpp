#include "PrefetchingVisitor.h"

#include "FrontSource.h"

namespace tunewright {

void PrefetchingVisitor::fileListed(const std::string& path, const SharedDirectory& directory) {
    if (!next_.selects(path)) {
        if (prefetch_.empty())
            next_.otherFileVisited();
        else
            ++othersAfter_.back();
        return;
    }
    if (prefetch_.full()) passOldest();
    prefetch_.add(path, directory);
    othersAfter_.push_back(0);
    while (!prefetch_.empty() && prefetch_.frontReady()) passOldest();
}

void PrefetchingVisitor::folderUnreadable(const std::string& path, int error) {
    next_.folderUnreadable(path, error);
}

void PrefetchingVisitor::newPlaylistListed(const std::string& path) {
    finish();  // the files before it, in their turn: it comes once a run
    next_.newPlaylistListed(path);
}

bool PrefetchingVisitor::giveBackDescriptors() {
    prefetch_.stopOpeningAhead();
    const bool closed = prefetch_.closeNow();
    if (prefetch_.empty()) return closed;
    finish();
    prefetch_.closeNow();
    return true;
}

void PrefetchingVisitor::finish() {
    while (!prefetch_.empty()) passOldest();
}

// Passes on the oldest selected file, waiting for its fetch, and the other files visited after it.
void PrefetchingVisitor::passOldest() {
    passFront(prefetch_, [this](const std::string& path, id3::ByteSource* source) {
        next_.selectedFileVisited(path, source);
    });
    for (std::uint64_t i = othersAfter_.front(); i > 0; --i) next_.otherFileVisited();
    othersAfter_.pop_front();
}

}  // namespace tunewright
