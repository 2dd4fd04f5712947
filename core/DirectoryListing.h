// One directory's entries, read straight from the kernel in large batches (getdents64) into a
// buffer that is reused from one directory to the next: unlike opendir, no stat of the directory
// and no allocation for each one.
#pragma once

#include <cstddef>
#include <memory>

#include "FileDescriptor.h"

namespace tunewright {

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
    // The next entry, "." and ".." included; false at the end of the listing (or when reading it
    // failed, as readdir would end it).
    bool next(Entry& entry);
    // The directory being listed, open until close() or the next open().
    int fd() const { return directory_.get(); }
    void close() { directory_.close(); }
    // Ends the listing and hands the open directory over.
    base::FileDescriptor release();

  private:
    base::FileDescriptor directory_;
    std::unique_ptr<char[]> buffer_;
    std::size_t next_ = 0;  // the next entry's offset in buffer_
    std::size_t end_ = 0;   // the end of the entries read
};

}  // namespace tunewright
