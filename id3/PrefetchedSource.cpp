/*
 * Delivers a file as two stretches laid end to end: the caller's prefix, tracked by inPrefix_,
 * then a FileSource created on first need. Sequential calls use up the prefix before they touch
 * the file, and unread() goes back in reverse order, so the position is the sum of both counts.
 * readAt() stands apart and leaves inPrefix_ alone.
 */
#include "PrefetchedSource.h"

#include <algorithm>

namespace id3 {
namespace {

// Past the prefix, the file fetches at most this much ahead of a read, within the tag: a picture
// further on is passed over by moving the offset rather than read.
constexpr std::size_t kReadAhead = 64 * 1024;

}  // namespace

PrefetchedSource::PrefetchedSource(const char* path, base::FileDescriptor file,
                                   std::string_view prefix, const std::array<char, 128>* last128,
                                   std::optional<std::uint64_t> fileBytes)
    : path_(path),
      prefix_(prefix),
      file_(std::move(file)),
      last128_(last128),
      fileBytes_(fileBytes) {}

std::size_t PrefetchedSource::fromPrefix(std::size_t count) {
    const std::size_t n = std::min(count, prefix_.size() - inPrefix_);
    inPrefix_ += n;
    return n;
}

// Creating rest_ takes file_ over, so from then on releaseFile() has to get the descriptor from
// rest_.
FileSource& PrefetchedSource::rest() {
    if (!rest_) {
        rest_.emplace(path_, std::move(file_), prefix_.size());
        if (fileBytes_) rest_->knowFileBytes(*fileBytes_);
    }
    return *rest_;
}

FileSource& PrefetchedSource::restFor(std::size_t count) {
    FileSource& file = rest();
    // The test tagEnd_ > at keeps the unsigned subtraction from wrapping. With 500 bytes of tag
    // left the hint is 500; with 200,000 left it is 65,536.
    const std::uint64_t at = position();
    // A longer read fetches what it needs itself.
    if (tagEnd_ > at && count < kReadAhead)
        file.hintReadAhead(
            static_cast<std::size_t>(std::min<std::uint64_t>(tagEnd_ - at, kReadAhead)));
    return file;
}

std::uint64_t PrefetchedSource::position() const {
    return inPrefix_ + (rest_ ? rest_->position() : 0);
}

std::size_t PrefetchedSource::read(std::size_t count, std::string& out) {
    // fromPrefix() moves inPrefix_, so the start is saved first. With 10 prefix bytes left, a read
    // of 30 takes those 10 and asks the file for 20.
    const std::size_t start = inPrefix_;
    const std::size_t n = fromPrefix(count);
    out.append(prefix_.data() + start, n);
    if (n == count) return n;
    return n + restFor(count - n).read(count - n, out);
}

std::size_t PrefetchedSource::read(std::size_t count, char* to) {
    const std::size_t start = inPrefix_;
    const std::size_t n = fromPrefix(count);
    prefix_.copy(to, n, start);
    if (n == count) return n;
    return n + restFor(count - n).read(count - n, to + n);
}

std::size_t PrefetchedSource::skip(std::size_t count) {
    const std::size_t n = fromPrefix(count);
    if (n == count) return n;
    return n + rest().skip(count - n);
}

int PrefetchedSource::get() {
    if (inPrefix_ < prefix_.size()) return static_cast<unsigned char>(prefix_[inPrefix_++]);
    return restFor(1).get();
}

void PrefetchedSource::unread(std::size_t count) {
    // The bytes after the prefix are given back first, then those of the prefix.
    const auto fromFile =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, rest_ ? rest_->position() : 0));
    // Five bytes past a 100-byte prefix, unread(8) gives 5 back to the file and moves inPrefix_ to
    // 97.
    if (fromFile > 0) rest_->unread(fromFile);
    inPrefix_ -= std::min(count - fromFile, inPrefix_);
}

void PrefetchedSource::hintReadAhead(std::size_t count) {
    // Kept as an absolute position, so it still holds after further reads; pastHints_ counts only
    // if set before this call.
    tagEnd_ = position() + count + pastHints_;
}

bool PrefetchedSource::readLast128(std::array<char, 128>& out) {
    if (!last128_) return rest().readLast128(out);
    out = *last128_;
    return true;
}

std::size_t PrefetchedSource::readAt(std::uint64_t offset, std::size_t count, char* to) {
    // Compared by subtraction, so that a huge count cannot overflow a sum. A stretch running over
    // the prefix's end is not split.
    if (offset <= prefix_.size() && count <= prefix_.size() - offset)
        return prefix_.copy(to, count, static_cast<std::size_t>(offset));
    if (offset >= alsoAt_ && offset - alsoAt_ <= also_.size() &&
        count <= also_.size() - (offset - alsoAt_))
        return also_.copy(to, count, static_cast<std::size_t>(offset - alsoAt_));
    return rest().readAt(offset, count, to);
}

std::optional<std::uint64_t> PrefetchedSource::fileBytes() {
    if (fileBytes_) return fileBytes_;
    return rest().fileBytes();
}

}  // namespace id3

namespace id3 {

std::size_t PrefetchedSource::heldAhead() const {
    if (inPrefix_ < prefix_.size()) return prefix_.size() - inPrefix_;
    return rest_ ? rest_->heldAhead() : 0;
}

}  // namespace id3
