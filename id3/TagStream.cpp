#include "id3/TagStream.h"

#include <algorithm>
#include <cstring>

#include "id3/Errors.h"

namespace id3 {
namespace {

[[noreturn]] void throwShortRead(std::string_view desc, std::size_t got, std::size_t num) {
    throw Id3Error("Short read (" + std::string(desc) + "): (" + std::to_string(got) + " < " +
                   std::to_string(num) + ")");
}

}  // namespace

void TagStream::checkLongRead(std::size_t num, std::string_view desc) const {
    if (static_cast<std::int64_t>(num) > bytesLeft_) {
        throw Id3Error("Long read (" + std::string(desc) + "): (" + std::to_string(num) + " > " +
                       std::to_string(bytesLeft_) + ")");
    }
}

std::string TagStream::_readBytes(std::size_t num, std::string_view desc) {
    checkLongRead(num, desc);
    std::string data;
    const std::size_t got = source_.read(num, data);
    bytesLeft_ -= static_cast<std::int64_t>(num);
    if (got < num) throwShortRead(desc, got, num);
    if (unsynchronized_) unstuff(data, num, desc);
    return data;
}

void TagStream::_skipBytes(std::size_t num, std::string_view desc) {
    if (unsynchronized_) {
        _readBytes(num, desc);
        return;
    }
    checkLongRead(num, desc);
    const std::size_t got = source_.skip(num);
    bytesLeft_ -= static_cast<std::int64_t>(num);
    if (got < num) throwShortRead(desc, got, num);
}

// Removing the 00 of each FF 00 and appending a fetched byte, then searching on from the byte
// after the FF, comes down to one pass: copy the bytes down, and after an FF that is not the
// last byte of the result, skip a following 00 and charge it. Bytes are fetched when the pass
// runs past the ones already read; a fetch at the end of the data is a short read. The bytes
// between two FFs are copied as one block.
void TagStream::unstuff(std::string& data, std::size_t num, std::string_view desc) {
    std::size_t from = 0;
    std::size_t to = 0;
    // A fetch is only needed once a zero was removed, so `to` is behind `from` and the byte
    // before `from` is free: the fetched byte goes there, and `data` never grows.
    const auto ensure = [&] {
        if (from < data.size()) return;
        const int c = source_.get();
        if (c < 0) throwShortRead(desc, to, num);
        data[--from] = static_cast<char>(c);
    };
    while (to < num) {
        ensure();
        // Up to and including the next FF, within the bytes read and the bytes still wanted.
        const std::size_t available = std::min(data.size() - from, num - to);
        const void* ff = std::memchr(data.data() + from, 0xFF, available);
        const std::size_t block =
            ff ? static_cast<const char*>(ff) - (data.data() + from) + 1 : available;
        if (from != to) std::memmove(data.data() + to, data.data() + from, block);
        from += block;
        to += block;
        if (!ff || to == num) continue;
        ensure();
        if (data[from] == '\0') {
            ++from;
            --bytesLeft_;
        }
    }
    data.resize(num);
}

void TagStream::_unreadBytes(std::size_t num) {
    source_.unread(num);
    bytesLeft_ += static_cast<std::int64_t>(num);
}

}  // namespace id3
