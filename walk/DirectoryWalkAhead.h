// The walk of ReferenceWalk with the directories opened and listed ahead of its position, many
// at once, by a bounded pool of threads (DirectoryListers): on a network share or a cold disk
// each listing waits for the disk or the server, and many waits overlap. The files are still
// passed on strictly in walk order, from the walk's own thread, with the same paths, the same
// directories reported unreadable at the same points, and the same answers as ReferenceWalk on a
// tree that does not change meanwhile. Its folders are opened as ReferenceWalk opens them: never
// through a link below the root, and only while still the folder their parent listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DirectoryListers.h"
#include "FileVisitor.h"

namespace tunewright {

class DirectoryWalkAhead : public TreeWalk {
  public:
    struct Window {
        unsigned threads;   // listings in flight at once
        unsigned listings;  // listings held ahead of the walk, nearest first
        // Whether folders are listed ahead from the start, or only once listings keep making
        // the walk wait (for the disk or a server): where every listing comes from the caches,
        // handing them to threads costs more than it gains.
        bool fromTheStart;
    };
    static constexpr Window kWindow{32, 64, false};

    explicit DirectoryWalkAhead(Window window = kWindow);
    ~DirectoryWalkAhead() override;
    DirectoryWalkAhead(const DirectoryWalkAhead&) = delete;
    DirectoryWalkAhead& operator=(const DirectoryWalkAhead&) = delete;

    bool walk(std::string_view root, FileVisitor& visitor) override;

    // Closes every directory the walk holds open, and holds none from here on: the walk goes on
    // one directory at a time, opening each by its path. For a process out of descriptors.
    void letGoOfDirectories() override;

  private:
    struct Folder;

    void enter(Folder& folder, FileVisitor& visitor);
    void waitUntilListed(Folder& folder, FileVisitor& visitor);
    void listNow(Folder& folder, FileVisitor& visitor);
    void listNowFromParentOrPath(Folder& folder, FileVisitor& visitor);
    // Whether the walk tells if its next own listing waits.
    bool tellsNextWait();
    void takeListings(DirectoryListers::Wait wait);
    void listed(Folder& folder, std::unique_ptr<ListedFolder> listing);
    void requestAhead();
    bool requestWithin(Folder& folder, unsigned& ahead);
    void request(Folder& folder);
    std::string pathOf(const Folder& folder) const;
    static ListedAs listedAsOf(const Folder& folder);
    const PlannedFile* planned() const { return planned_ ? &*planned_ : nullptr; }

    Window window_;
    std::string path_;                   // the directory being walked, then each file's path
    Folder* at_ = nullptr;               // the directory being walked
    unsigned inFlight_ = 0;              // listings requested and not taken yet
    unsigned held_ = 0;                  // listings requested or taken, not walked yet
    bool holdDirectories_ = true;        // false once the process ran out of descriptors
    bool listingAhead_ = false;          // from the start, or once listings waited
    std::uint8_t lastEightWaited_ = 0;   // a bit for each of the walk's own last listings told
    unsigned quietListings_ = 0;         // the last listings told in a row that did not wait
    unsigned untold_ = 0;                // listings since quiet, to tell one in so many
    std::uint64_t filesUnreported_ = 0;  // listed, not yet told to the visitor
    DirectoryListing listing_;           // for the directories the walk lists itself
    std::vector<DirectoryListers::Listed> taken_;
    std::unique_ptr<Folder> root_;
    std::unique_ptr<DirectoryListers> listers_;  // last: its threads end before the tree goes
};

}  // namespace tunewright
