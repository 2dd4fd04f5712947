#include "id3/PrefetchedSource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace id3 {
namespace {

// Past the prefix, the file fetches at most this much ahead of a read, within the tag.
constexpr std::size_t kReadAhead = 64 * 1024;
// A stretch to pass over at least this long is not read but skipped by moving the offset.
constexpr std::size_t kSeekOver = 16 * 1024;

}  // namespace

PrefetchedSource::PrefetchedSource(const char* path, int fd, std::string_view prefix,
                                   const std::array<char, 128>* last128)
    : prefix_(prefix), fd_(fd), file_(path, fd), last128_(last128) {}

std::size_t PrefetchedSource::fromPrefix(std::size_t count) {
    const std::size_t n = pos_ < prefix_.size() ? std::min(count, prefix_.size() - pos_) : 0;
    pos_ += n;
    return n;
}

void PrefetchedSource::readAheadFor(std::size_t count) {
    fileHasRead_ = true;
    // A longer read fetches what it needs itself.
    if (tagEnd_ > pos_ && count < kReadAhead)
        file_.expect(static_cast<std::size_t>(std::min<std::uint64_t>(tagEnd_ - pos_, kReadAhead)));
}

std::size_t PrefetchedSource::read(std::size_t count, std::string& out) {
    const std::size_t start = pos_;
    const std::size_t n = fromPrefix(count);
    out.append(prefix_.data() + start, n);
    if (n == count) return n;
    readAheadFor(count - n);
    const std::size_t more = file_.read(count - n, out);
    pos_ += more;
    fileConsumed_ += more;
    return n + more;
}

std::size_t PrefetchedSource::skip(std::size_t count) {
    const std::size_t n = fromPrefix(count);
    if (n == count) return n;
    std::optional<std::size_t> more;
    if (count - n >= kSeekOver) more = seekOver(count - n);
    if (!more) {
        fileHasRead_ = true;
        more = file_.skip(count - n);
    }
    pos_ += *more;
    fileConsumed_ += *more;
    return n + *more;
}

std::optional<std::size_t> PrefetchedSource::seekOver(std::size_t count) {
    if (!size_) {
        struct stat info {};
        size_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : 0;
    }
    if (*size_ == 0) return std::nullopt;
    // Until the file source reads, the offset is where the prefix and the stretches passed over
    // end; after, what it read ahead and did not deliver yet is passed over first.
    const off_t offset = fileHasRead_ ? ::lseek(fd_, 0, SEEK_CUR)
                                      : static_cast<off_t>(prefix_.size() + fileConsumed_);
    if (offset < 0) return std::nullopt;
    const std::size_t buffered = static_cast<std::size_t>(offset) - prefix_.size() - fileConsumed_;
    const std::size_t passed = buffered > 0 ? file_.skip(std::min(count, buffered)) : 0;
    const std::size_t there = *size_ > static_cast<std::uint64_t>(offset) ? *size_ - offset : 0;
    const std::size_t moved = std::min(count - passed, there);
    if (::lseek(fd_, static_cast<off_t>(moved), SEEK_CUR) < 0)
        return passed + file_.skip(count - passed);
    return passed + moved;
}

int PrefetchedSource::get() {
    if (pos_ < prefix_.size()) return static_cast<unsigned char>(prefix_[pos_++]);
    fileHasRead_ = true;
    const int c = file_.get();
    if (c >= 0) {
        ++pos_;
        ++fileConsumed_;
    }
    return c;
}

void PrefetchedSource::unread(std::size_t count) {
    // Bytes read after the prefix are given back to the file; the reader gives back only bytes
    // it has just read, never across a stretch it passed over.
    const std::size_t fromFile = std::min<std::uint64_t>(count, fileConsumed_);
    file_.unread(fromFile);
    fileConsumed_ -= fromFile;
    pos_ -= std::min(count, pos_);
}

void PrefetchedSource::expect(std::size_t count) {
    tagEnd_ = pos_ + count;
}

bool PrefetchedSource::readLast128(std::array<char, 128>& out) {
    if (!last128_) return file_.readLast128(out);
    out = *last128_;
    return true;
}

}  // namespace id3
