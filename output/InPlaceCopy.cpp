#include "InPlaceCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "HeldSignals.h"
#include "WriteAll.h"

namespace tunewright {
namespace {

constexpr std::size_t kChunk = 256 * 1024;

// A file system that cannot reserve room says so with these; the copy then finds out whether
// there is room as it writes.
bool reservingUnsupported(int error) {
    return error == EOPNOTSUPP || error == ENOSYS;
}

bool syncUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Reads exactly `size` bytes at `offset`; 0 or an errno (EIO when the file is shorter).
int readAt(int fd, char* buffer, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, buffer, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        buffer += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

// Writes the first `length` bytes of `source` over `target` from its start and cuts it there.
// A stop asked for from the first byte to the cut is acted on once the file is whole again:
// the new playlist, read from a complete local file, so the wait is short.
int overwrite(int target, int source, std::uint64_t length) {
    const HeldSignals held;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, kChunk)));
    for (std::uint64_t done = 0; done < length;) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kChunk));
        if (const int error = readAt(source, buffer.data(), size, static_cast<off_t>(done)))
            return error;
        if (const int error = base::writeAll(target, {buffer.data(), size})) return error;
        done += size;
    }
    return ::ftruncate(target, static_cast<off_t>(length)) != 0 ? errno : 0;
}

}  // namespace

int copyOver(int target, int source, std::uint64_t length, bool& started) {
    // The old bytes stay as they are while room is reserved: the file keeps its size.
    if (length > 0 &&
        ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) != 0 &&
        !reservingUnsupported(errno))
        return errno;
    started = true;
    if (const int error = overwrite(target, source, length)) return error;
    if (::fsync(target) != 0 && !syncUnsupported(errno)) return errno;
    return 0;
}

}  // namespace tunewright
