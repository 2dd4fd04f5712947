/*
 * Gathers playlist lines in a 64 KiB buffer and writes it out when the next line would not fit. An
 * fd_ of -1 marks the file as closed, and writeLine must not be called after that. The destructor
 * closes the descriptor without flushing, so a complete playlist needs close().
 */
#include "PlaylistWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "RunErrors.h"

namespace tunewright {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

PlaylistWriter::PlaylistWriter(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw PlaylistCreateError("Cannot write " + path_ + ": " + std::strerror(errno));
    buffer_.resize(kBufferSize);
}

PlaylistWriter::~PlaylistWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void PlaylistWriter::writeLine(std::string_view path) {
    // The extra byte is the line feed. With 65530 bytes buffered, a 10-byte path needs 65541 of
    // 65536, so the buffer is flushed first; a line longer than the whole buffer enlarges it.
    if (buffered_ + path.size() + 1 > buffer_.size()) {
        flush();
        if (path.size() + 1 > buffer_.size()) buffer_.resize(path.size() + 1);
    }
    std::memcpy(buffer_.data() + buffered_, path.data(), path.size());
    buffered_ += path.size();
    buffer_[buffered_++] = '\n';
}

void PlaylistWriter::close() {
    if (fd_ < 0) return;
    flush();
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close the same descriptor again if
    // this throws.
    fd_ = -1;
    if (::close(fd) != 0) throwWriteError(errno);
}

void PlaylistWriter::flush() {
    const char* data = buffer_.data();
    std::size_t left = buffered_;
    // One write may take only part of the data, so the loop goes on from where it stopped.
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            throwWriteError(errno);
        }
        // Without this, a write that takes nothing would repeat forever.
        if (written == 0) throwWriteError(EIO);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    buffered_ = 0;
}

void PlaylistWriter::throwWriteError(int error) {
    throw PlaylistWriteError("Error writing " + path_ + ": " + std::strerror(error) +
                             "; the playlist is incomplete");
}

}  // namespace tunewright
