// Where the tag reader's bytes come from: a file opened by path (FileSource), a caller's stream
// (StreamSource), or a file's first bytes fetched ahead by the caller, read on from the open file
// past them (PrefetchedSource).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace id3 {

class ByteSource {
  public:
    virtual ~ByteSource() = default;

    // Appends up to `count` bytes to `out`; returns how many were appended (fewer only at the
    // end of the data). Never allocates more than the data really holds, plus one chunk.
    virtual std::size_t read(std::size_t count, std::string& out) = 0;
    // The same into `to`, which has room for `count` bytes: for the small fields of headers,
    // which need no string of their own.
    virtual std::size_t read(std::size_t count, char* to) {
        std::string bytes;
        const std::size_t got = read(count, bytes);
        bytes.copy(to, got);
        return got;
    }
    // Moves past up to `count` bytes without delivering them; returns how many (fewer only at
    // the end of the data).
    virtual std::size_t skip(std::size_t count) {
        std::string passedOver;
        return read(count, passedOver);
    }
    // The next byte (0-255), or -1 at the end of the data.
    virtual int get() = 0;
    // Moves back by `count` bytes; only bytes read before can be given back.
    virtual void unread(std::size_t count) = 0;
    // A read-ahead hint: about `count` bytes will be read next, so a source may fetch them at
    // once. It changes no result.
    virtual void hintReadAhead(std::size_t /*count*/) {}
    // Before the tag is read: about `count` bytes past those a read-ahead hint announces will be
    // read too (the first bytes of the audio), so a source may fetch them with the tag's last
    // bytes. It changes no result.
    virtual void readPastHints(std::size_t /*count*/) {}
    // How many bytes have been delivered (read, skipped or got, less those given back), counted
    // from where the source began.
    virtual std::uint64_t position() const = 0;
    // The last 128 bytes of the data, when it holds at least 128. Leaves position() as it is.
    virtual bool readLast128(std::array<char, 128>& out) = 0;
    // Copies up to `count` bytes of the file from `offset`, counted from the file's start (as
    // fileBytes() counts), into `to`, which has room for them; returns how many: fewer at the
    // file's end, 0 where the source cannot read at an offset or the read fails. Leaves
    // position() as it is. For the stretches of the audio sampled for its length.
    virtual std::size_t readAt(std::uint64_t /*offset*/, std::size_t /*count*/, char* /*to*/) {
        return 0;
    }
    // How many of the next bytes the source holds already, so that reading them costs no read
    // of the file.
    virtual std::size_t heldAhead() const { return 0; }
    // The size of the regular file the data comes from, the whole file (not counted from where
    // the source began); absent for anything else.
    virtual std::optional<std::uint64_t> fileBytes() { return std::nullopt; }
};

}  // namespace id3
