/*
 * Repeats write on the bytes still left until none remain or an error ends the loop.
 */
#include "WriteAll.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace base {
namespace {

// Blocks without a time limit. A hang-up or error on fd also ends the wait, and the next write
// then reports it.
void waitUntilWritable(int fd) {
    pollfd writable{fd, POLLOUT, 0};
    while (::poll(&writable, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

int writeAll(int fd, std::string_view bytes, const std::function<void(std::size_t)>& written) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            if (written) written(static_cast<std::size_t>(n));
        } else if (n == 0) {
            return EIO;
        } else if (errno == EAGAIN) {
            waitUntilWritable(fd);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

}  // namespace base
