#include "StreamSource.h"

#include <algorithm>

namespace id3 {
namespace {

// Reads grow the output by at most this much at a time, so a size the stream does not back
// never turns into a large allocation.
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

StreamSource::StreamSource(std::istream& stream)
    : stream_(stream), savedExceptions_(stream.exceptions()) {
    // The reader reports short data itself; the stream must not throw its own errors instead.
    stream_.exceptions(std::ios_base::goodbit);
}

StreamSource::~StreamSource() {
    // Restoring a mask whose state bit is set would throw: clear end-of-data first.
    stream_.clear(stream_.rdstate() & ~(std::ios_base::eofbit | std::ios_base::failbit));
    try {
        stream_.exceptions(savedExceptions_);
    } catch (const std::ios_base::failure&) {
        // The stream was already bad before; the caller's mask is restored all the same.
    }
}

std::size_t StreamSource::read(std::size_t count, std::string& out) {
    std::size_t total = 0;
    while (total < count && stream_) {
        const std::size_t want = std::min(count - total, kChunk);
        const std::size_t old = out.size();
        out.resize(old + want);
        stream_.read(out.data() + old, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(stream_.gcount());
        out.resize(old + got);
        total += got;
    }
    position_ += total;
    return total;
}

std::size_t StreamSource::skip(std::size_t count) {
    stream_.ignore(static_cast<std::streamsize>(count));
    const auto got = static_cast<std::size_t>(stream_.gcount());
    position_ += got;
    return got;
}

int StreamSource::get() {
    const auto c = stream_.get();
    if (c == std::istream::traits_type::eof()) return -1;
    ++position_;
    return c;
}

void StreamSource::unread(std::size_t count) {
    stream_.clear(stream_.rdstate() & ~std::ios_base::eofbit);
    stream_.seekg(-static_cast<std::streamoff>(count), std::ios_base::cur);
    position_ -= std::min<std::uint64_t>(count, position_);
}

// position() counts what was delivered from where reading began; this look at the end is not.
bool StreamSource::readLast128(std::array<char, 128>& out) {
    stream_.clear(stream_.rdstate() & ~(std::ios_base::eofbit | std::ios_base::failbit));
    if (!stream_.seekg(0, std::ios_base::end)) return false;
    const std::streamoff end = stream_.tellg();
    if (end < 128) return false;
    if (!stream_.seekg(end - 128)) return false;
    stream_.read(out.data(), static_cast<std::streamsize>(out.size()));
    return stream_.gcount() == static_cast<std::streamsize>(out.size());
}

}  // namespace id3
