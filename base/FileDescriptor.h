// Sole ownership of an open file descriptor: closed when the owner goes. The tag reader's files,
// the run's files read ahead and the playlist's files are all held by one.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace base {

class FileDescriptor {
  public:
    FileDescriptor() = default;
    // Takes `fd` over; a negative value (a failed open) holds nothing.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int get() const { return fd_; }
    // Gives up ownership without closing: the caller closes the descriptor returned.
    [[nodiscard]] int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now and gives close()'s errno, or 0: where the last write error of a file shows.
    int close() {
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

  private:
    int fd_ = -1;
};

}  // namespace base
