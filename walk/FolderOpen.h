// How the walk opens a folder: the root as given, a folder met inside the tree never through a
// link. Anyone who can write in the tree can put a link in place of a folder between its parent's
// listing and its open; followed, it would lead a run (as root, from cron, say) out of the tree.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>

#include "FileDescriptor.h"

namespace tunewright {

// What a folder's listing said of one of its subfolders, for the subfolder's open to check: the
// device the folder is on and the entry's inode. The inode is 0 where the listing's inode numbers
// are not the ones stat gives (some FUSE file systems make them up): nothing is compared then.
struct ListedAs {
    dev_t device;
    ino_t inode;
};

// Where a folder is opened from. The root is opened by its path as given, links and all. A folder
// met inside the tree is opened by its name in its open parent or, where the parent is not held
// open, by its whole path; either way never through a link below the root. DirectoryListing then
// checks that it is still the folder the parent listed.
struct FolderPlace {
    int parent = AT_FDCWD;             // the open parent, or AT_FDCWD to open by path
    const char* name = nullptr;        // the name in the parent, or the whole path
    std::size_t rootLength = 0;        // by path: where the root's part of the path ends
    const ListedAs* listed = nullptr;  // what the parent listed; null for the root
};

// Opens the folder at `place` for listing; with errno set where it cannot. A folder of the tree
// that is now a link fails with ELOOP or ENOTDIR, as one that is now a file.
base::FileDescriptor openFolder(const FolderPlace& place);

}  // namespace tunewright
