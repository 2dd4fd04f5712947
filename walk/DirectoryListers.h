// A bounded pool of threads that open and list directories for a walk that reads them ahead of
// its position. The threads only list: which directory is listed when, and everything done with
// a listing, is decided by the walk's own thread. The pool's threads end with it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DirectoryListing.h"
#include "FileVisitor.h"

namespace tunewright {

// One directory, listed: its files and its subdirectories, each in listing order (links to
// directories left out), or the reason it could not be opened.
struct ListedFolder {
    // The directory, held open where asked, so that its entries are opened relative to it.
    SharedDirectory directory;
    int error = 0;                              // the open's errno; 0 when listed
    dev_t device = 0;                           // the directory's
    std::string names;                          // every name kept, each ended by a NUL
    std::vector<std::uint32_t> files;           // offsets in names
    std::vector<std::uint32_t> subdirectories;  // offsets in names
    // The subdirectories' inodes as listed, 0 where not to be checked (see ListedAs).
    std::vector<ino_t> subdirectoryInodes;
    bool plannedHere = false;  // the planned file is to be listed after the files

    const char* name(std::uint32_t offset) const { return names.data() + offset; }
};

// Opens the folder at `place` and lists it with `listing`; the result holds the directory open
// when `keepOpen`. `planned`: a file to list too, if this is its folder.
std::unique_ptr<ListedFolder> listFolder(DirectoryListing& listing, const FolderPlace& place,
                                         bool keepOpen, const PlannedFile* planned);

class DirectoryListers {
  public:
    // A subdirectory to list: `name` relative to `parent`, or its path where `parent` is null,
    // the root's part of it `rootLength` long; checked against `listed`. `id` comes back with
    // the listing.
    struct Request {
        const void* id;
        SharedDirectory parent;
        std::string name;
        std::size_t rootLength;
        ListedAs listed;
        bool keepOpen;
        const PlannedFile* planned;  // outlives the listing
    };
    struct Listed {
        const void* id;
        std::unique_ptr<ListedFolder> folder;
    };
    enum class Wait { No, ForOne };

    explicit DirectoryListers(unsigned threads);
    // Stops the threads once their current listing ends, and waits for them.
    ~DirectoryListers();
    DirectoryListers(const DirectoryListers&) = delete;
    DirectoryListers& operator=(const DirectoryListers&) = delete;

    void request(Request request);
    // Whether a listing has ended that was not taken yet; costs no lock.
    bool anyListed() const { return listedCount_.load(std::memory_order_acquire) > 0; }
    // Appends the listings that have ended to `out`, waiting for one first if asked.
    void take(std::vector<Listed>& out, Wait wait);

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable requested_;
    std::condition_variable listedSignal_;
    std::deque<Request> requests_;
    bool stopping_ = false;
    std::vector<Listed> listed_;
    std::atomic<std::size_t> listedCount_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace tunewright
