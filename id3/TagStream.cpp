#include "TagStream.h"

#include <algorithm>
#include <cstring>

#include "Errors.h"

namespace id3 {
namespace {

// A read that passes unsynchronised bytes over takes them in pieces of this size.
constexpr std::size_t kSkipPiece = 64 * 1024;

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
    std::string data;
    _readBytes(num, desc, data);
    return data;
}

void TagStream::_readBytes(std::size_t num, std::string_view desc, std::string& out) {
    checkLongRead(num, desc);
    out.clear();
    if (unsynchronized_) {
        readUnsynchronised(num, desc, num, &out);
        return;
    }
    const std::size_t got = source_.read(num, out);
    bytesLeft_ -= static_cast<std::int64_t>(num);
    if (got < num) throwShortRead(desc, got, num);
}

void TagStream::_readInto(char* to, std::size_t num, std::string_view desc) {
    if (unsynchronized_) {
        _readBytes(num, desc).copy(to, num);
        return;
    }
    checkLongRead(num, desc);
    const std::size_t got = source_.read(num, to);
    bytesLeft_ -= static_cast<std::int64_t>(num);
    if (got < num) throwShortRead(desc, got, num);
}

void TagStream::_skipBytes(std::size_t num, std::string_view desc) {
    checkLongRead(num, desc);
    if (unsynchronized_) {
        readUnsynchronised(num, desc, kSkipPiece, nullptr);
        return;
    }
    const std::size_t got = source_.skip(num);
    bytesLeft_ -= static_cast<std::int64_t>(num);
    if (got < num) throwShortRead(desc, got, num);
}

// The read takes its own `num` bytes from the source, then, as long as it has delivered fewer
// than `num`, as many more as it still lacks: every byte taken is delivered or is a zero removed,
// so it never takes a byte that the read done byte by byte would not. Bytes are taken in pieces
// of at most `piece`; a read that passes its bytes over keeps no more than one piece.
void TagStream::readUnsynchronised(std::size_t num, std::string_view desc, std::size_t piece,
                                   std::string* out) {
    bytesLeft_ -= static_cast<std::int64_t>(num);
    std::string& buffer = out ? *out : passedOver_;
    std::size_t taken = 0;      // of the read's own bytes
    std::size_t delivered = 0;  // bytes of the result
    bool afterFF = false;
    while (delivered < num) {
        const bool own = taken < num;
        const std::size_t want = std::min(piece, own ? num - taken : num - delivered);
        if (!out) buffer.clear();
        const std::size_t start = buffer.size();
        const std::size_t got = source_.read(want, buffer);
        if (own) {
            taken += got;
            if (got < want) throwShortRead(desc, taken, num);
        } else if (got == 0) {
            throwShortRead(desc, delivered, num);
        }
        delivered += unstuff(buffer, start, afterFF, out != nullptr);
    }
}

// Copies the bytes down, and after an FF skips a following 00 and charges it; the bytes between
// two FFs move as one block. `afterFF` carries an FF that ended the previous piece over to this
// one: the read is not complete yet (the result never ends inside a piece), so its 00 goes too.
// Bytes passed over are only counted, not moved.
std::size_t TagStream::unstuff(std::string& buffer, std::size_t start, bool& afterFF, bool kept) {
    char* const base = buffer.data();
    const std::size_t end = buffer.size();
    std::size_t from = start;
    std::size_t to = start;
    const auto skipStuffedZero = [&] {
        if (base[from] != '\0') return;
        ++from;
        --bytesLeft_;
    };
    if (afterFF && from < end) skipStuffedZero();
    afterFF = false;
    while (from < end) {
        const void* ff = std::memchr(base + from, 0xFF, end - from);
        const std::size_t stop = ff ? static_cast<const char*>(ff) - base + 1 : end;
        if (from != to && kept) std::memmove(base + to, base + from, stop - from);
        to += stop - from;
        from = stop;
        if (!ff) break;
        if (from == end)
            afterFF = true;
        else
            skipStuffedZero();
    }
    if (kept) buffer.resize(to);
    return to - start;
}

void TagStream::_unreadBytes(std::size_t num) {
    source_.unread(num);
    bytesLeft_ += static_cast<std::int64_t>(num);
}

}  // namespace id3
