#include "id3/PrefetchedSource.h"

#include <algorithm>

namespace id3 {

PrefetchedSource::PrefetchedSource(const char* path, int fd, std::string_view prefix,
                                   const std::array<char, 128>* last128)
    : prefix_(prefix), file_(path, fd), last128_(last128) {}

std::size_t PrefetchedSource::fromPrefix(std::size_t count) {
    const std::size_t n = std::min(count, prefix_.size() - pos_);
    pos_ += n;
    return n;
}

std::size_t PrefetchedSource::read(std::size_t count, std::string& out) {
    const std::size_t start = pos_;
    const std::size_t n = fromPrefix(count);
    out.append(prefix_.data() + start, n);
    if (n == count) return n;
    const std::size_t more = file_.read(count - n, out);
    deliveredByFile_ += more;
    return n + more;
}

std::size_t PrefetchedSource::skip(std::size_t count) {
    const std::size_t n = fromPrefix(count);
    if (n == count) return n;
    const std::size_t more = file_.skip(count - n);
    deliveredByFile_ += more;
    return n + more;
}

int PrefetchedSource::get() {
    if (pos_ < prefix_.size()) return static_cast<unsigned char>(prefix_[pos_++]);
    const int c = file_.get();
    if (c >= 0) ++deliveredByFile_;
    return c;
}

void PrefetchedSource::unread(std::size_t count) {
    const std::size_t fromFile = std::min(count, deliveredByFile_);
    file_.unread(fromFile);
    deliveredByFile_ -= fromFile;
    pos_ -= std::min(count - fromFile, pos_);
}

void PrefetchedSource::expect(std::size_t count) {
    const std::size_t inPrefix = prefix_.size() - pos_;
    if (count > inPrefix) file_.expect(count - inPrefix);
}

bool PrefetchedSource::readLast128(std::array<char, 128>& out) {
    if (!last128_) return file_.readLast128(out);
    out = *last128_;
    return true;
}

}  // namespace id3
