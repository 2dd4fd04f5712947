/*
 * Reads directory entries in batches with getdents64, into one buffer that is reused from
 * directory to directory. open() must succeed before next() is called; next() hands out the
 * buffered records and asks the kernel for more once they are used up.
 */
#include "DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>

#include <utility>

namespace tunewright {
namespace {

// Entries read at once: a whole directory of a music library in one or two batches.
constexpr std::size_t kBufferSize = 32 * 1024;

}  // namespace

DirectoryListing::DirectoryListing()
    : buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

bool DirectoryListing::open(int at, const char* path) {
    // Drops records left from the directory before, which next() would otherwise hand out as
    // entries of this one.
    next_ = end_ = 0;
    directory_ =
        base::FileDescriptor(::openat(at, path, O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC));
    return static_cast<bool>(directory_);
}

base::FileDescriptor DirectoryListing::release() {
    next_ = end_ = 0;
    return std::move(directory_);
}

bool DirectoryListing::next(Entry& entry) {
    if (next_ == end_) {
        const ssize_t got = ::getdents64(directory_.get(), buffer_.get(), kBufferSize);
        if (got <= 0) return false;
        next_ = 0;
        end_ = static_cast<std::size_t>(got);
    }
    const auto* record = reinterpret_cast<const dirent64*>(buffer_.get() + next_);
    // Records vary in length with the name, so the step is d_reclen, not the size of dirent64.
    next_ += record->d_reclen;
    entry = {record->d_name, record->d_type};
    return true;
}

}  // namespace tunewright
