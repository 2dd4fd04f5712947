// Opens and reads that take only what the kernel has cached, for the files a run fetches ahead:
// where the disk (or a network share) would be needed they fail at once with -EAGAIN, and the
// caller hands the work to the ring (UringRing) instead.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace tunewright {

// Opens `name`, relative to the open directory `directoryFd` (or AT_FDCWD), with the flags the
// tag reader opens with (id3::kTagOpenFlags), from the kernel's caches only (openat2 with
// RESOLVE_CACHED). A descriptor, or -errno: -EAGAIN where the lookup would need the disk; -ENOSYS
// or -EINVAL where the kernel offers no such open.
int openCached(int directoryFd, const char* name);

// Reads without waiting for the disk (preadv2 with RWF_NOWAIT), at `offset`, or at the file's own
// offset for -1. A count, or -errno.
ssize_t readCached(int fd, char* buffer, std::size_t length, off_t offset);

// Whether a result of the two calls above means that the ring must do the work: the data is not
// cached (-EAGAIN), the file cannot tell (-EOPNOTSUPP) or the call is refused (-ENOSYS).
bool needsTheRing(ssize_t result);

}  // namespace tunewright
