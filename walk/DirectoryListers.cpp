/*
 * Lists folders, on the caller's thread through listFolder or on a pool's threads. A request goes
 * into a queue, a worker lists it outside the lock, and the result waits in a second list until
 * take empties it. One mutex guards both lists and the stop flag. Results come in the order
 * listings end, so the id tells them apart.
 */
#include "DirectoryListers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tunewright {

std::unique_ptr<ListedFolder> listFolder(DirectoryListing& listing, const FolderPlace& place,
                                         bool keepOpen, const PlannedFile* planned) {
    auto folder = std::make_unique<ListedFolder>();
    if (!listing.open(place)) {
        folder->error = errno;
        return folder;
    }
    folder->device = listing.device();
    folder->plannedHere = planned && planned->isIn(listing.device(), listing.inode());
    for (DirectoryListing::Entry entry; listing.next(entry);) {
        // An entry that already has the planned name, whatever its kind, clears the flag, so the
        // file is not reported twice.
        if (folder->plannedHere && planned->name == entry.name) folder->plannedHere = false;
        const EntryKind kind = listing.kindOf(entry);
        if (kind == EntryKind::LinkToDirectory) continue;
        // Offsets stay valid when names reallocates as it grows; pointers would not. After "a.mp3"
        // at 0, the next name starts at 6, past the NUL.
        const auto offset = static_cast<std::uint32_t>(folder->names.size());
        folder->names.append(entry.name, std::strlen(entry.name) + 1);
        if (kind == EntryKind::File) {
            folder->files.push_back(offset);
        } else {
            folder->subdirectories.push_back(offset);
            folder->subdirectoryInodes.push_back(entry.inode);
        }
    }
    // Decided only after the loop, since the "." entry may come anywhere in the listing; 0 turns
    // the check off.
    if (!listing.inodesHold())
        std::fill(folder->subdirectoryInodes.begin(), folder->subdirectoryInodes.end(), 0);
    if (keepOpen) folder->directory = listing.directory();
    listing.close();
    return folder;
}

DirectoryListers::DirectoryListers(unsigned threads) {
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

DirectoryListers::~DirectoryListers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    requested_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void DirectoryListers::request(Request request) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    requested_.notify_one();
}

void DirectoryListers::take(std::vector<Listed>& out, Wait wait) {
    std::unique_lock lock(mutex_);
    // Without a request still to be answered, this wait would never end.
    if (wait == Wait::ForOne) listedSignal_.wait(lock, [&] { return !listed_.empty(); });
    for (Listed& listed : listed_) out.push_back(std::move(listed));
    listed_.clear();
    listedCount_.store(0, std::memory_order_release);
}

void DirectoryListers::work() {
    DirectoryListing listing;
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            requested_.wait(lock, [&] { return !requests_.empty() || stopping_; });
            // Tested before the queue, so requests still waiting at destruction are dropped
            // unlisted.
            if (stopping_) return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        const FolderPlace place{request.parent ? request.parent->get() : AT_FDCWD,
                                request.name.c_str(), request.parent ? 0 : request.rootLength,
                                &request.listed};
        Listed listed{request.id, listFolder(listing, place, request.keepOpen, request.planned)};
        // Let go before the result is published, so this thread no longer keeps the parent open
        // once the listing can be taken.
        request.parent.reset();
        {
            std::lock_guard lock(mutex_);
            listed_.push_back(std::move(listed));
            listedCount_.store(listed_.size(), std::memory_order_release);
        }
        listedSignal_.notify_one();
    }
}

}  // namespace tunewright
