// The top-down walk of one directory tree on the file system's own (byte) paths, one directory
// at a time: the reference walk, which the tests compare the walk ahead (DirectoryWalkAhead) with.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DirectoryListing.h"
#include "FileVisitor.h"

namespace tunewright {

// Walks directory trees, reusing its buffers from one walk to the next.
//
// Each directory, the root first, is listed once. Its entries that are not directories
// (following links when telling) are its files, visited in listing order; then its
// subdirectories are walked in listing order, each completely. A link to a directory met inside
// the tree is neither a file nor entered, so links cannot make the walk loop; a root that is such
// a link is walked. A directory that cannot be listed contributes nothing and is reported to the
// visitor; an empty root contributes nothing and is not reported. Entry types come from the
// listing: only links and entries of unknown type cost a stat. A subdirectory is opened by its
// name in its parent, which stays open while its subdirectories are walked (the deepest levels
// and a process short of descriptors open by path instead), never through a link, and only while
// it is still the directory its parent listed: a directory replaced meanwhile is reported to the
// visitor (kFolderReplaced) and not walked.
class ReferenceWalk : public TreeWalk {
  public:
    bool walk(std::string_view root, FileVisitor& visitor) override;

    void letGoOfDirectories() override;

  private:
    // The subdirectories of one listed directory, still to be walked.
    struct PendingLevel {
        std::size_t directoryPathLength;  // the listed directory's path is path_[0, this)
        std::size_t namesBegin;           // offset in names_ of this level's first name
        std::size_t nextName;             // offset in names_ of the next name to walk
        std::size_t namesEnd;             // offset in names_ just after this level's names
        std::size_t inodesBegin;          // index in inodes_ of this level's first name's inode
        std::size_t nextInode;            // index in inodes_ of the next name's inode
        dev_t device;                     // the listed directory's
        // The listed directory, held open (but in the deepest trees) so that its subdirectories
        // are opened by name, without a lookup of the whole path each.
        SharedDirectory directory;
    };

    // Lists the directory at path_, opened from `place`.
    bool listDirectory(FileVisitor& visitor, const FolderPlace& place);
    // The directory at path_, opened by its path as `place` would be.
    FolderPlace byPath(const FolderPlace& place) const;

    DirectoryListing listing_;          // the directory being listed
    std::string path_;                  // the directory being listed, then each entry's path
    std::size_t rootLength_ = 0;        // the root's part of path_
    std::string names_;                 // pending subdirectory names, each ended by a NUL
    std::vector<ino_t> inodes_;         // their inodes as listed, 0 where not to be checked
    std::vector<PendingLevel> levels_;  // one per directory whose subdirectories are pending
    bool holdDirectories_ = true;       // false once the process ran out of descriptors
};

}  // namespace tunewright
