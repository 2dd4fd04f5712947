#include "id3/FileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "id3/Errors.h"

namespace id3 {
namespace {

// The first fill of the buffer; later fills double it. A tag of up to this size is read in one
// go, and a tag size that the file does not back never costs more memory than this chunk and
// twice the bytes that are really there.
constexpr std::size_t kFirstChunk = 256 * 1024;
// Up to this much of the tag is read at once, right after the header; a larger tag (or a header
// that claims one) is read on as its frames need it.
constexpr std::size_t kMaxPrefetch = 4 * 1024 * 1024;

std::string describe(const char* path, int error) {
    return std::string(path) + ": " + std::strerror(error);
}

int openForReading(const char* path) {
    // O_NONBLOCK: a FIFO named like an audio file must not hang the reader on open or read.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileAccessError("Cannot open " + describe(path, errno));
    // Reading a tag touches only the start and the end of the file: keep the kernel from
    // reading ahead into the audio.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    return fd;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileSource::FileSource(const char* path) : path_(path), fd_(openForReading(path)) {}

void FileSource::reserveMore(std::size_t count) {
    if (capacity_ - size_ >= count) return;
    const std::size_t capacity = std::max(size_ + count, 2 * capacity_);
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(buffer_.get(), size_, larger.get());
    buffer_ = std::move(larger);
    capacity_ = capacity;
}

std::size_t FileSource::readOnce(std::size_t count) {
    reserveMore(count);
    ssize_t got;
    do {
        got = ::read(fd_.get(), buffer_.get() + size_, count);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        const int error = errno;
        if (error != EAGAIN) throw FileAccessError("Cannot read " + describe(path_, error));
        got = 0;  // an empty pipe: treat like the end of the data
    }
    if (got == 0) atEnd_ = true;
    size_ += static_cast<std::size_t>(got);
    return static_cast<std::size_t>(got);
}

std::size_t FileSource::fill(std::size_t count) {
    std::size_t total = 0;
    while (total < count && !atEnd_) total += readOnce(count - total);
    return total;
}

void FileSource::fillInGrowingChunks(std::size_t wanted) {
    for (std::size_t chunk = std::min(wanted, kFirstChunk); wanted > 0 && !atEnd_; chunk *= 2)
        wanted -= fill(std::min(chunk, wanted));
}

void FileSource::hintReadAhead(std::size_t count) {
    // Fetch the tag in as few reads as possible, but allocate no more than the file backs.
    const std::size_t target = std::min(count, kMaxPrefetch);
    const std::size_t buffered = size_ - pos_;
    if (buffered < target) fillInGrowingChunks(target - buffered);
}

std::size_t FileSource::buffer(std::size_t count) {
    // Replacement bytes of un-stuffing, or a source without a hint: read in bounded chunks.
    const std::size_t buffered = size_ - pos_;
    if (buffered < count) fillInGrowingChunks(count - buffered);
    return std::min(count, size_ - pos_);
}

std::size_t FileSource::read(std::size_t count, std::string& out) {
    const std::size_t n = buffer(count);
    out.append(buffer_.get() + pos_, n);
    pos_ += n;
    return n;
}

std::size_t FileSource::skip(std::size_t count) {
    const std::size_t n = buffer(count);
    pos_ += n;
    return n;
}

int FileSource::get() {
    if (pos_ == size_ && fill(1) == 0) return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
}

void FileSource::unread(std::size_t count) {
    pos_ -= std::min(count, pos_);
}

bool FileSource::readLast128(std::array<char, 128>& out) {
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0 || info.st_size < 128) return false;
    const ssize_t got = ::pread(fd_.get(), out.data(), out.size(), info.st_size - 128);
    return got == static_cast<ssize_t>(out.size());
}

}  // namespace id3
