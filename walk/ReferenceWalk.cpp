#include "ReferenceWalk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "PathParts.h"

namespace tunewright {
namespace {

// Directories held open at once, the deepest level's parents: deeper trees open their
// directories by path, so that no tree takes more descriptors than these.
constexpr std::size_t kOpenLevels = 32;

}  // namespace

bool ReferenceWalk::walk(std::string_view root, FileVisitor& visitor) {
    levels_.clear();
    names_.clear();
    inodes_.clear();
    holdDirectories_ = true;
    if (root.empty()) return false;
    path_.assign(root);
    rootLength_ = path_.size();
    const bool rootListed = listDirectory(visitor, {AT_FDCWD, path_.c_str()});
    // Depth first without recursion: the innermost level with names left is walked next.
    while (!levels_.empty()) {
        PendingLevel& level = levels_.back();
        if (level.nextName == level.namesEnd) {
            names_.resize(level.namesBegin);
            inodes_.resize(level.inodesBegin);
            levels_.pop_back();
            continue;
        }
        const char* name = names_.data() + level.nextName;
        const std::size_t nameLength = std::strlen(name);
        level.nextName += nameLength + 1;
        const ListedAs listed{level.device, inodes_[level.nextInode++]};
        path_.resize(level.directoryPathLength);
        base::appendPathComponent(path_, std::string_view(name, nameLength));
        // May add a level, which moves `level`: nothing of it is used after this.
        if (level.directory)
            listDirectory(visitor, {level.directory->get(), name, 0, &listed});
        else
            listDirectory(visitor, {AT_FDCWD, path_.c_str(), rootLength_, &listed});
    }
    return rootListed;
}

// Visits the directory's files and adds a level for its subdirectories. Returns false, having
// told the visitor, when the directory cannot be listed.
bool ReferenceWalk::listDirectory(FileVisitor& visitor, const FolderPlace& place) {
    const auto outOfDescriptors = [] { return errno == EMFILE || errno == ENFILE; };
    bool opened = listing_.open(place);
    if (!opened && place.parent != AT_FDCWD && outOfDescriptors()) {
        // Out of descriptors: hold no directory open from here on, and open this one by path.
        letGoOfDirectories();
        opened = listing_.open(byPath(place));
    }
    if (!opened && outOfDescriptors() && visitor.giveBackDescriptors())
        opened = listing_.open(byPath(place));
    if (!opened) {
        visitor.folderUnreadable(path_, errno);
        return false;
    }
    const std::size_t directoryPathLength = path_.size();
    const std::size_t namesBegin = names_.size();
    const std::size_t inodesBegin = inodes_.size();
    bool plannedHere = planned_ && planned_->isIn(listing_.device(), listing_.inode());
    for (DirectoryListing::Entry entry; listing_.next(entry);) {
        if (plannedHere && planned_->name == entry.name) plannedHere = false;
        switch (listing_.kindOf(entry)) {
            case EntryKind::File:
                path_.resize(directoryPathLength);
                base::appendPathComponent(path_, entry.name);
                visitor.filesListed(1);
                visitor.fileListed(path_, holdDirectories_ ? listing_.directory() : nullptr);
                break;
            case EntryKind::Directory:
                names_.append(entry.name, std::strlen(entry.name) + 1);
                inodes_.push_back(entry.inode);
                break;
            case EntryKind::LinkToDirectory:
                break;
        }
    }
    if (plannedHere) {
        path_.resize(directoryPathLength);
        base::appendPathComponent(path_, planned_->name);
        visitor.newPlaylistListed(path_);
    }
    path_.resize(directoryPathLength);
    if (!listing_.inodesHold()) std::fill(inodes_.begin() + inodesBegin, inodes_.end(), 0);
    if (names_.size() > namesBegin) {
        levels_.push_back(
            {directoryPathLength, namesBegin, namesBegin, names_.size(), inodesBegin, inodesBegin,
             listing_.device(),
             holdDirectories_ && levels_.size() < kOpenLevels ? listing_.directory() : nullptr});
    }
    listing_.close();
    return true;
}

FolderPlace ReferenceWalk::byPath(const FolderPlace& place) const {
    return {AT_FDCWD, path_.c_str(), place.listed ? rootLength_ : 0, place.listed};
}

void ReferenceWalk::letGoOfDirectories() {
    holdDirectories_ = false;
    for (PendingLevel& level : levels_) level.directory.reset();
}

}  // namespace tunewright
