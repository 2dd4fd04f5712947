// The counted reads of an ID3v2 tag: every read is charged to bytesLeft, the bytes of the tag
// not yet consumed, and undoes the tag's unsynchronisation when the header says so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ByteSource.h"

namespace id3 {

class TagStream {
  public:
    TagStream(ByteSource& source, std::int64_t size, bool unsynchronized)
        : source_(source), bytesLeft_(size), unsynchronized_(unsynchronized) {}

    // Reads `num` bytes of the tag. Throws Id3Error "Long read (desc): (num > bytesLeft)" when
    // the tag has fewer bytes left, and "Short read (desc): (got < num)" when the data ends.
    // With unsynchronisation, every FF 00 within the bytes read becomes FF, and one more byte
    // is fetched (and charged) in place of each 00 removed; the bytes are fetched in bulk, never
    // one by one.
    std::string _readBytes(std::size_t num, std::string_view desc);
    // The same into `out`, replacing what it held but keeping its room.
    void _readBytes(std::size_t num, std::string_view desc, std::string& out);
    // The same into `to`, which has room for `num` bytes: for the small fields of headers.
    void _readInto(char* to, std::size_t num, std::string_view desc);
    // Consumes `num` bytes of the tag as _readBytes does, with the same errors and charges,
    // without keeping them. Un-stuffing needs the bytes, so with unsynchronisation they are read,
    // a piece at a time.
    void _skipBytes(std::size_t num, std::string_view desc);
    // Gives back the last `num` bytes read.
    void _unreadBytes(std::size_t num);

    std::int64_t bytesLeft() const { return bytesLeft_; }

  private:
    void checkLongRead(std::size_t num, std::string_view desc) const;
    // A read of `num` bytes with the stuffing undone, appended to `out`, or passed over when
    // `out` is null; charges the read and each zero removed.
    void readUnsynchronised(std::size_t num, std::string_view desc, std::size_t piece,
                            std::string* out);
    // Undoes the stuffing in the bytes of `buffer` from `start` on, in place where they are
    // `kept`; returns how many remain.
    std::size_t unstuff(std::string& buffer, std::size_t start, bool& afterFF, bool kept);

    ByteSource& source_;
    std::int64_t bytesLeft_;
    bool unsynchronized_;
    std::string passedOver_;  // one piece of unsynchronised bytes passed over, reused
};

}  // namespace id3
