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

std::string describe(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

int openForReading(const std::filesystem::path& path) {
    // O_NONBLOCK: a FIFO named like an audio file must not hang the reader on open or read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw OpenError("Cannot open " + describe(path, errno));
    // Reading a tag touches only the start and the end of the file: keep the kernel from
    // reading ahead into the audio.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    return fd;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileSource::FileSource(const std::filesystem::path& path)
    : path_(path), fd_(openForReading(path)) {}

std::size_t FileSource::fill(std::size_t count) {
    std::size_t total = 0;
    while (total < count && !atEnd_) {
        const std::size_t old = buffer_.size();
        const std::size_t want = count - total;
        buffer_.resize(old + want);
        const ssize_t got = ::read(fd_.get(), buffer_.data() + old, want);
        if (got < 0 && errno == EINTR) {
            buffer_.resize(old);
            continue;
        }
        if (got < 0) {
            const int error = errno;
            buffer_.resize(old);
            if (error == EAGAIN) {  // an empty pipe: treat like the end of the data
                atEnd_ = true;
                break;
            }
            throw OpenError("Cannot read " + describe(path_, error));
        }
        buffer_.resize(old + static_cast<std::size_t>(got));
        if (got == 0) atEnd_ = true;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void FileSource::expect(std::size_t count) {
    // Fetch the tag in as few reads as possible, but allocate no more than the file backs.
    std::size_t wanted = std::min(count, kMaxPrefetch);
    std::size_t chunk = std::min(wanted, kFirstChunk);
    while (wanted > 0 && !atEnd_) {
        const std::size_t got = fill(std::min(chunk, wanted));
        wanted -= got;
        chunk = std::min(chunk * 2, wanted);
    }
}

std::size_t FileSource::read(std::size_t count, std::string& out) {
    const std::size_t buffered = buffer_.size() - pos_;
    if (buffered < count) {
        // Replacement bytes of un-stuffing, or a source without a hint: read in bounded chunks.
        std::size_t wanted = count - buffered;
        std::size_t chunk = std::min(wanted, kFirstChunk);
        while (wanted > 0 && !atEnd_) {
            const std::size_t got = fill(std::min(chunk, wanted));
            wanted -= got;
            chunk *= 2;
        }
    }
    const std::size_t n = std::min(count, buffer_.size() - pos_);
    out.append(buffer_, pos_, n);
    pos_ += n;
    return n;
}

int FileSource::get() {
    if (pos_ == buffer_.size() && fill(1) == 0) return -1;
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
