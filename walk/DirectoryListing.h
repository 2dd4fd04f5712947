// One directory's entries, read straight from the kernel in large batches (getdents64) into a
// buffer that is reused from one directory to the next: unlike opendir, no allocation for each
// directory, and one fstat of it, for what its listing is checked against.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>

#include "FileVisitor.h"
#include "FolderOpen.h"

namespace tunewright {

// What the walk makes of an entry: a directory link met inside the tree is neither walked nor a
// file, so links cannot make the walk loop.
enum class EntryKind { File, Directory, LinkToDirectory };

class DirectoryListing {
  public:
    struct Entry {
        const char* name;
        ino_t inode;
        unsigned char type;  // DT_DIR, DT_LNK, DT_UNKNOWN, ...
    };

    DirectoryListing();

    // Starts listing the folder at `place`, ending the listing before; false, with errno set,
    // when it cannot be opened. A folder of the tree that is no longer the one its parent listed
    // (another folder, a link or a file now) gives kFolderReplaced.
    bool open(const FolderPlace& place);
    // The next entry, "." and ".." excluded; false at the end of the listing (or when reading it
    // failed, as readdir would end it).
    bool next(Entry& entry);
    // The directory being listed, open until close() or the next open() unless shared.
    const SharedDirectory& directory() const { return directory_; }
    void close() { directory_.reset(); }

    // The device and inode of the directory being listed.
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }
    // Once the listing has ended: whether its inode numbers are the ones stat gives, as its "."
    // entry tells. Where they are not, the subfolders' inodes cannot be checked.
    bool inodesHold() const { return dotInode_ == inode_; }

    // Tells an entry's kind from its listing type; stats only links and entries of unknown type,
    // relative to the directory being listed. An entry that vanished or whose link is broken is
    // not a directory, so it counts as a file.
    EntryKind kindOf(const Entry& entry) const;

  private:
    bool take(base::FileDescriptor opened, const ListedAs* listed);

    SharedDirectory directory_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    ino_t dotInode_ = 0;  // the "." entry's inode, once listed
    std::unique_ptr<char[]> buffer_;
    std::size_t next_ = 0;  // the next entry's offset in buffer_
    std::size_t end_ = 0;   // the end of the entries read
};

}  // namespace tunewright
