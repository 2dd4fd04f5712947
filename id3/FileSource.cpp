#include "FileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Errors.h"
#include "TagFileReads.h"

namespace id3 {
namespace {

// The first fill of the window; later fills double it. A tag of up to this size is read in one
// go, and a tag size that the file does not back never costs more memory than this chunk and
// twice the bytes that are really there.
constexpr std::size_t kFirstChunk = 256 * 1024;
// The window holds at most kTagWindow: about that much of the tag is read at once, right after
// the header, and again each time the window runs dry. A read larger than it holds goes straight
// to its destination.
// Delivered bytes the window keeps, so that a frame id read and found invalid can be given back,
// and the most it holds ahead of them.
constexpr std::size_t kKeptBehind = 16;
constexpr std::size_t kMostAhead = kTagWindow - kKeptBehind;
// A stretch of a regular file at least this long, passed over beyond what the window holds, is
// not read: one lseek costs less than copying it.
constexpr std::size_t kSeekOver = 16 * 1024;

std::string describe(const char* path, int error) {
    return std::string(path) + ": " + std::strerror(error);
}

int openForReading(const char* path) {
    int fd = ::open(path, kTagOpenFlags);
    if (fd < 0) throw FileAccessError("Cannot open " + describe(path, errno));
    // Reading a tag touches only the start and the end of the file: keep the kernel from
    // reading ahead into the audio.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    return fd;
}

// The size of a regular file; absent for anything else.
std::optional<std::uint64_t> regularFileSize(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

FileSource::FileSource(const char* path) : path_(path), fd_(openForReading(path)) {}

FileSource::FileSource(const char* path, base::FileDescriptor file, std::uint64_t start)
    : path_(path), fd_(std::move(file)), start_(start) {}

std::size_t FileSource::readInto(char* to, std::size_t count) {
    std::size_t total = 0;
    while (total < count && !atEnd_) {
        const ssize_t got = ::read(fd_.get(), to + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN)
            throw FileAccessError("Cannot read " + describe(path_, errno));
        if (got <= 0) atEnd_ = true;  // the end, or an empty pipe, which counts as the end
        if (got > 0) total += static_cast<std::size_t>(got);
    }
    return total;
}

std::uint64_t FileSource::fileSize() {
    const std::optional<std::uint64_t> size = fileBytes();
    return size && *size > start_ ? *size - start_ : 0;
}

std::optional<std::uint64_t> FileSource::fileBytes() {
    if (!fileBytes_) fileBytes_ = regularFileSize(fd_.get());
    return *fileBytes_;
}

std::uint64_t FileSource::bytesAhead() {
    const std::uint64_t read = pos_ + held();
    return fileSize() > read ? fileSize() - read : 0;
}

std::uint64_t FileSource::mayHold(std::size_t count) {
    if (count <= held() + kFirstChunk) return count;
    return std::min<std::uint64_t>(count, held() + bytesAhead());
}

void FileSource::reserveMore(std::size_t count) {
    if (capacity_ - end_ >= count) return;
    const std::size_t capacity = std::max(end_ + count, std::min(2 * capacity_, kTagWindow));
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(buffer_.get(), end_, larger.get());
    buffer_ = std::move(larger);
    capacity_ = capacity;
}

void FileSource::fillInGrowingChunks(std::size_t wanted) {
    // Past one chunk, what the file's size says is there is read at once; the chunks take
    // whatever else comes.
    if (const auto backed =
            wanted <= kFirstChunk
                ? 0
                : static_cast<std::size_t>(std::min<std::uint64_t>(wanted, bytesAhead()))) {
        reserveMore(backed);
        const std::size_t got = readInto(buffer_.get() + end_, backed);
        end_ += got;
        wanted -= got;
    }
    for (std::size_t chunk = std::min(wanted, kFirstChunk); wanted > 0 && !atEnd_; chunk *= 2) {
        const std::size_t n = std::min(chunk, wanted);
        reserveMore(n);
        const std::size_t got = readInto(buffer_.get() + end_, n);
        end_ += got;
        wanted -= got;
    }
}

void FileSource::compact() {
    const std::size_t keep = std::min(begin_, kKeptBehind);
    if (begin_ == keep) return;
    std::copy(buffer_.get() + begin_ - keep, buffer_.get() + end_, buffer_.get());
    end_ -= begin_ - keep;
    begin_ = keep;
}

void FileSource::refill(std::size_t want) {
    if (held() >= want || atEnd_) return;
    compact();
    const std::uint64_t readTo = pos_ + held();
    const std::uint64_t hinted = aheadTo_ > readTo ? aheadTo_ - readTo : 0;
    const std::size_t room = kTagWindow - end_;
    fillInGrowingChunks(
        std::max<std::size_t>(want - held(), std::min<std::uint64_t>(hinted, room)));
}

std::size_t FileSource::deliver(std::size_t count, std::string* out) {
    const std::size_t n = std::min(count, held());
    if (out) out->append(buffer_.get() + begin_, n);
    begin_ += n;
    pos_ += n;
    return n;
}

std::size_t FileSource::readDirect(std::size_t count, std::string& out) {
    const std::size_t old = out.size();
    std::size_t got = 0;
    while (got < count && !atEnd_) {
        std::size_t room = out.capacity() - out.size();
        if (room == 0) room = std::max(kFirstChunk, got);  // more than the size said: grow
        room = std::min(room, count - got);
        out.resize(old + got + room);
        got += readInto(out.data() + old + got, room);
    }
    out.resize(old + got);
    pos_ += got;
    begin_ = end_ = 0;  // the window no longer holds the bytes just before pos_
    return got;
}

std::size_t FileSource::read(std::size_t count, std::string& out) {
    // Room for the bytes the file has, at once, so that the result is not moved as it grows.
    out.reserve(out.size() + static_cast<std::size_t>(mayHold(count)));
    std::size_t done = deliver(count, &out);
    if (done < count && count - done > kMostAhead) return done + readDirect(count - done, out);
    while (done < count && !atEnd_) {
        refill(count - done);
        done += deliver(count - done, &out);
    }
    return done;
}

std::size_t FileSource::read(std::size_t count, char* to) {
    std::size_t done = 0;
    while (done < count) {
        refill(std::min(count - done, kMostAhead));
        const std::size_t n = std::min(count - done, held());
        if (n == 0) break;
        std::copy_n(buffer_.get() + begin_, n, to + done);
        begin_ += n;
        pos_ += n;
        done += n;
    }
    return done;
}

std::size_t FileSource::skip(std::size_t count) {
    std::size_t done = deliver(count, nullptr);
    if (count - done >= kSeekOver) done += seekOver(count - done);
    while (done < count && !atEnd_) {
        refill(std::min(count - done, kMostAhead));
        done += deliver(count - done, nullptr);
    }
    return done;
}

std::size_t FileSource::seekOver(std::size_t count) {
    if (fileSize() == 0) return 0;  // not a regular file: read on
    const auto moved = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytesAhead()));
    // Where the offset cannot move, the bytes are read instead.
    if (::lseek(fd_.get(), static_cast<off_t>(start_ + pos_ + moved), SEEK_SET) < 0) return 0;
    pos_ += moved;
    begin_ = end_ = 0;  // the window no longer holds the bytes just before pos_
    return moved;
}

int FileSource::get() {
    refill(1);
    if (held() == 0) return -1;
    ++pos_;
    return static_cast<unsigned char>(buffer_[begin_++]);
}

void FileSource::unread(std::size_t count) {
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, pos_));
    if (count <= begin_) {
        begin_ -= count;
        pos_ -= count;
        return;
    }
    // No longer in the window: move the file back and start the window afresh.
    if (::lseek(fd_.get(), static_cast<off_t>(start_ + pos_ - count), SEEK_SET) < 0)
        throw FileAccessError("Cannot read " + describe(path_, errno));
    pos_ -= count;
    begin_ = end_ = 0;
    atEnd_ = false;
}

void FileSource::hintReadAhead(std::size_t count) {
    aheadTo_ = std::max(aheadTo_, pos_ + count + pastHints_);
    refill(std::min(count, kMostAhead));
}

bool FileSource::readLast128(std::array<char, 128>& out) {
    const std::optional<std::uint64_t> size = fileBytes();
    if (!size || *size < 128) return false;
    const ssize_t got = ::pread(fd_.get(), out.data(), out.size(), static_cast<off_t>(*size - 128));
    return got == static_cast<ssize_t>(out.size());
}

std::size_t FileSource::readAt(std::uint64_t offset, std::size_t count, char* to) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n =
            ::pread(fd_.get(), to + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace id3
