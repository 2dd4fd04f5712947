// One directory's entries, read straight from the kernel in large batches (getdents64) into a
// buffer that is reused from one directory to the next: unlike opendir, no stat of the directory
// and no allocation for each one.
#pragma once

#include <fcntl.h>

#include <cstddef>
#include <memory>

#include "FileVisitor.h"

namespace tunewright {

// What the walk makes of an entry: a directory link met inside the tree is neither walked nor a
// file, so links cannot make the walk loop.
enum class EntryKind { File, Directory, LinkToDirectory };

class DirectoryListing {
  public:
    struct Entry {
        const char* name;
        unsigned char type;  // DT_DIR, DT_LNK, DT_UNKNOWN, ...
    };

    DirectoryListing();

    // Starts listing the directory at `path`, relative to the open directory `at` (or AT_FDCWD),
    // ending the listing before; false, with errno set, when it cannot be opened.
    bool open(int at, const char* path);
    // The next entry, "." and ".." excluded; false at the end of the listing (or when reading it
    // failed, as readdir would end it).
    bool next(Entry& entry);
    // The directory being listed, open until close() or the next open() unless shared.
    const SharedDirectory& directory() const { return directory_; }
    void close() { directory_.reset(); }

    // Tells an entry's kind from its listing type; stats only links and entries of unknown type,
    // relative to the directory being listed. An entry that vanished or whose link is broken is
    // not a directory, so it counts as a file.
    EntryKind kindOf(const Entry& entry) const;

  private:
    SharedDirectory directory_;
    std::unique_ptr<char[]> buffer_;
    std::size_t next_ = 0;  // the next entry's offset in buffer_
    std::size_t end_ = 0;   // the end of the entries read
};

}  // namespace tunewright
