/*
 * Makes the two cache-only calls, folds their errors into negative results, and sorts out which of
 * those the ring must take over.
 */
#include "CachedIo.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "TagFileReads.h"

namespace tunewright {

int openCached(int directoryFd, const char* name) {
    open_how how{};
    how.flags = id3::kTagOpenFlags;
    how.resolve = RESOLVE_CACHED;
    const long fd = ::syscall(SYS_openat2, directoryFd, name, &how, sizeof how);
    return fd >= 0 ? static_cast<int>(fd) : -errno;
}

ssize_t readCached(int fd, char* buffer, std::size_t length, off_t offset) {
    iovec part{buffer, length};
    ssize_t got;
    // Only an interruption by a signal is retried; 0, the end of the file, is returned as a count.
    do {
        got = ::preadv2(fd, &part, 1, offset, RWF_NOWAIT);
    } while (got < 0 && errno == EINTR);
    return got >= 0 ? got : -errno;
}

// Other errors, such as -ENOENT, give false: they are final.
bool needsTheRing(ssize_t result) {
    return result == -EAGAIN || result == -EOPNOTSUPP || result == -ENOSYS;
}

}  // namespace tunewright
