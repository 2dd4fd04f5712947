#include "DirectoryWalkAhead.h"

#include <sys/resource.h>

#include <bit>
#include <cerrno>
#include <utility>

#include "PathParts.h"

namespace tunewright {
namespace {

bool outOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE;
}

// At most this many times the window's listings are held at once: a folder met ahead of others
// already listed, nearer to the walk, may still be listed beyond the window.
constexpr unsigned kMostHeldPerWindow = 4;
// Listing ahead starts once this many of the walk's own last eight listings had to wait. On a
// warm cache a listing waits now and then, even twice in a row (for the file system's journal,
// say), and starting the threads for that made such a run take up to half as long again; a cold
// disk or a share makes nearly every listing wait.
constexpr int kWaitsOfLastEightToListAhead = 4;
// Telling whether a listing waited costs two system calls, a tenth of a warm walk: once this many
// of the walk's own listings in a row did not wait, only one in kQuietTimedEvery is told, until
// one waits. A cold subtree met late is then noticed a few listings later.
constexpr unsigned kQuietListings = 64;
constexpr unsigned kQuietTimedEvery = 8;

}  // namespace

// One directory of the tree being walked, from the time its parent is listed until its subtree
// has been walked.
struct DirectoryWalkAhead::Folder {
    enum class State { Known, Listing, Listed };

    Folder* parent = nullptr;
    const char* name = nullptr;  // in the parent's listing, or the root as given
    ino_t inode = 0;             // in the parent's listing, 0 where not to be checked
    State state = State::Known;
    bool requested = false;  // counted in held_
    bool walked = false;     // its files passed on
    std::unique_ptr<ListedFolder> listing;
    std::vector<std::unique_ptr<Folder>> children;  // its subdirectories, once listed
    std::size_t nextChild = 0;                      // the next child the walk enters
    std::size_t unlisted = 0;    // children not listed yet, opened relative to this directory
    std::size_t pathLength = 0;  // once entered: its path is path_[0, this)
};

DirectoryWalkAhead::DirectoryWalkAhead(Window window)
    : window_(window), listingAhead_(window.fromTheStart) {}

DirectoryWalkAhead::~DirectoryWalkAhead() {
    listers_.reset();  // no thread lists for the tree once it goes
}

bool DirectoryWalkAhead::walk(std::string_view root, FileVisitor& visitor) {
    // A walk left by an exception may still have listings in flight, for folders of its tree.
    while (inFlight_ > 0) {
        taken_.clear();
        listers_->take(taken_, DirectoryListers::Wait::ForOne);
        inFlight_ -= static_cast<unsigned>(taken_.size());
    }
    taken_.clear();
    held_ = 0;
    holdDirectories_ = true;
    root_.reset();
    at_ = nullptr;
    if (root.empty()) return false;

    path_.assign(root);
    root_ = std::make_unique<Folder>();
    root_->name = path_.c_str();
    listNow(*root_, visitor);  // its name points at path_, which changes from here on
    root_->name = nullptr;
    root_->pathLength = path_.size();
    at_ = root_.get();
    enter(*root_, visitor);
    const bool rootListed = root_->listing->error == 0;
    // Depth first without recursion: the deepest folder with children left is walked next.
    Folder* folder = root_.get();
    for (;;) {
        if (folder->nextChild < folder->children.size()) {
            Folder& child = *folder->children[folder->nextChild++];
            path_.resize(folder->pathLength);
            base::appendPathComponent(path_, child.name);
            child.pathLength = path_.size();
            at_ = &child;
            enter(child, visitor);
            folder = &child;
            continue;
        }
        Folder* parent = folder->parent;
        if (!parent) break;
        parent->children[parent->nextChild - 1].reset();
        folder = at_ = parent;
    }
    root_.reset();
    at_ = nullptr;
    return rootListed;
}

// Visits the folder's files, once it is listed, or reports it unreadable.
void DirectoryWalkAhead::enter(Folder& folder, FileVisitor& visitor) {
    waitUntilListed(folder, visitor);
    if (folder.requested) {
        folder.requested = false;
        --held_;
    }
    if (filesUnreported_ > 0) visitor.filesListed(std::exchange(filesUnreported_, 0));
    const ListedFolder& listing = *folder.listing;
    if (listing.error != 0) {
        folder.walked = true;
        visitor.folderUnreadable(path_, listing.error);
        return;
    }
    requestAhead();
    const SharedDirectory none;
    const std::size_t directoryPathLength = path_.size();
    for (std::uint32_t name : listing.files) {
        path_.resize(directoryPathLength);
        base::appendPathComponent(path_, listing.name(name));
        visitor.fileListed(path_, holdDirectories_ ? listing.directory : none);
        if (listers_ && listers_->anyListed()) takeListings(DirectoryListers::Wait::No);
    }
    if (listing.plannedHere) {
        path_.resize(directoryPathLength);
        base::appendPathComponent(path_, planned_->name);
        visitor.newPlaylistListed(path_);
    }
    path_.resize(directoryPathLength);
    folder.walked = true;
    if (folder.unlisted == 0) folder.listing->directory.reset();
}

void DirectoryWalkAhead::waitUntilListed(Folder& folder, FileVisitor& visitor) {
    while (folder.state == Folder::State::Listing) takeListings(DirectoryListers::Wait::ForOne);
    if (folder.state == Folder::State::Known) listNow(folder, visitor);
}

// Lists the folder in the walk's own thread: relative to its parent where that is held open,
// else (or out of descriptors) by its path.
void DirectoryWalkAhead::listNow(Folder& folder, FileVisitor& visitor) {
    if (listingAhead_ || !tellsNextWait()) return listNowFromParentOrPath(folder, visitor);
    // A listing that had to wait put the thread to sleep: a voluntary context switch.
    rusage before, after;
    ::getrusage(RUSAGE_THREAD, &before);
    listNowFromParentOrPath(folder, visitor);
    ::getrusage(RUSAGE_THREAD, &after);
    const bool waited = after.ru_nvcsw != before.ru_nvcsw;
    quietListings_ = waited ? 0 : quietListings_ + 1;
    lastEightWaited_ = static_cast<std::uint8_t>(lastEightWaited_ << 1 | (waited ? 1 : 0));
    listingAhead_ = std::popcount(lastEightWaited_) >= kWaitsOfLastEightToListAhead;
}

bool DirectoryWalkAhead::tellsNextWait() {
    if (quietListings_ < kQuietListings) return true;
    return ++untold_ % kQuietTimedEvery == 0;
}

void DirectoryWalkAhead::listNowFromParentOrPath(Folder& folder, FileVisitor& visitor) {
    const Folder* parent = folder.parent;
    const ListedAs listedAs = parent ? listedAsOf(folder) : ListedAs{};
    const ListedAs* check = parent ? &listedAs : nullptr;
    if (parent && holdDirectories_ && parent->listing->directory) {
        std::unique_ptr<ListedFolder> listing = listFolder(
            listing_, {parent->listing->directory->get(), folder.name, 0, check}, true, planned());
        if (!outOfDescriptors(listing->error)) return listed(folder, std::move(listing));
        letGoOfDirectories();
    }
    const std::string path = parent ? pathOf(folder) : folder.name;
    const FolderPlace byPath{AT_FDCWD, path.c_str(), parent ? root_->pathLength : 0, check};
    std::unique_ptr<ListedFolder> listing =
        listFolder(listing_, byPath, holdDirectories_, planned());
    if (outOfDescriptors(listing->error) && visitor.giveBackDescriptors())
        listing = listFolder(listing_, byPath, holdDirectories_, planned());
    listed(folder, std::move(listing));
}

// What the folder's parent listed of it, for its open to check.
ListedAs DirectoryWalkAhead::listedAsOf(const Folder& folder) {
    return {folder.parent->listing->device, folder.inode};
}

// Takes the listings the threads have ended, then asks for more.
void DirectoryWalkAhead::takeListings(DirectoryListers::Wait wait) {
    taken_.clear();
    listers_->take(taken_, wait);
    for (DirectoryListers::Listed& done : taken_) {
        Folder& folder = *static_cast<Folder*>(const_cast<void*>(done.id));
        --inFlight_;
        if (outOfDescriptors(done.folder->error)) {
            // Listed again by the walk itself, in its turn, by its path.
            folder.state = Folder::State::Known;
            folder.requested = false;
            --held_;
            letGoOfDirectories();
            continue;
        }
        listed(folder, std::move(done.folder));
    }
    taken_.clear();
    requestAhead();
}

void DirectoryWalkAhead::listed(Folder& folder, std::unique_ptr<ListedFolder> listing) {
    folder.listing = std::move(listing);
    folder.state = Folder::State::Listed;
    filesUnreported_ += folder.listing->files.size();
    if (Folder* parent = folder.parent) {
        // The parent's directory was held open for this one: let it go with the last.
        if (--parent->unlisted == 0 && parent->walked) parent->listing->directory.reset();
    }
    folder.children.reserve(folder.listing->subdirectories.size());
    const ListedFolder& listedFolder = *folder.listing;
    for (std::size_t i = 0; i < listedFolder.subdirectories.size(); ++i) {
        auto child = std::make_unique<Folder>();
        child->parent = &folder;
        child->name = listedFolder.name(listedFolder.subdirectories[i]);
        child->inode = listedFolder.subdirectoryInodes[i];
        folder.children.push_back(std::move(child));
    }
    folder.unlisted = folder.children.size();
}

// Asks the threads for the folders nearest ahead of the walk, in walk order, that are not listed
// yet: while threads are free, and while fewer than the window's listings lie between the walk
// and the folder.
void DirectoryWalkAhead::requestAhead() {
    if (!listingAhead_ || !holdDirectories_ || !at_) return;
    unsigned ahead = 0;
    for (Folder* folder = at_; folder; folder = folder->parent) {
        for (std::size_t i = folder->nextChild; i < folder->children.size(); ++i)
            if (!requestWithin(*folder->children[i], ahead)) return;
    }
}

// Requests the folder, or the folders of its subtree, as requestAhead does; false once no more
// can be requested.
bool DirectoryWalkAhead::requestWithin(Folder& folder, unsigned& ahead) {
    if (inFlight_ >= window_.threads || ahead >= window_.listings) return false;
    ++ahead;
    switch (folder.state) {
        case Folder::State::Known:
            if (held_ >= kMostHeldPerWindow * window_.listings) return false;
            request(folder);
            return true;
        case Folder::State::Listing:
            return true;
        case Folder::State::Listed:
            for (const std::unique_ptr<Folder>& child : folder.children)
                if (!requestWithin(*child, ahead)) return false;
            return true;
    }
    return true;
}

void DirectoryWalkAhead::request(Folder& folder) {
    const SharedDirectory& parent = folder.parent->listing->directory;
    // The threads start with the first listing asked of them.
    if (!listers_) listers_ = std::make_unique<DirectoryListers>(window_.threads);
    listers_->request({&folder, parent, parent ? std::string(folder.name) : pathOf(folder),
                       root_->pathLength, listedAsOf(folder), holdDirectories_, planned()});
    folder.state = Folder::State::Listing;
    folder.requested = true;
    ++inFlight_;
    ++held_;
}

// The folder's path, from the root as given.
std::string DirectoryWalkAhead::pathOf(const Folder& folder) const {
    std::vector<const char*> names;
    const Folder* f = &folder;
    for (; f->parent; f = f->parent) names.push_back(f->name);
    std::string path = path_.substr(0, f->pathLength);
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        base::appendPathComponent(path, *name);
    return path;
}

void DirectoryWalkAhead::letGoOfDirectories() {
    holdDirectories_ = false;
    std::vector<Folder*> folders;
    if (root_) folders.push_back(root_.get());
    while (!folders.empty()) {
        Folder* folder = folders.back();
        folders.pop_back();
        if (folder->listing) folder->listing->directory.reset();
        for (const std::unique_ptr<Folder>& child : folder->children)
            if (child) folders.push_back(child.get());
    }
}

}  // namespace tunewright
