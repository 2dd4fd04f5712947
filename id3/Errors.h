// The errors the tag reader throws. Every one derives from id3::Error, so a caller that only
// wants to know "this file's tag could not be read" catches that one type.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace id3 {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;

    // The kind of failure, as tagdump prints it: "Id3Error", "open", "inflate" or "decode".
    virtual const char* kind() const noexcept = 0;
    // Where reading stopped: the bytes taken from the file (from a stream: from its position
    // when the reader began) before the error, counted as they stand in the data, stuffing
    // included. 0 for a file that could not be opened.
    std::uint64_t offset() const noexcept { return offset_; }

  protected:
    // For the readers of other formats, which know how far they read.
    Error(const std::string& what, std::uint64_t offset)
        : std::runtime_error(what), offset_(offset) {}

  private:
    friend class Reader;  // which knows how far it read
    std::uint64_t offset_ = 0;
};

// A malformed tag, for example "Long read (rev3data): (900 > 12)".
class Id3Error : public Error {
  public:
    using Error::Error;
    const char* kind() const noexcept override { return "Id3Error"; }
};

// A file that cannot be opened or read; the message names the path and the system's reason.
class FileAccessError : public Error {
  public:
    using Error::Error;
    const char* kind() const noexcept override { return "open"; }
};

// Compressed frame data that does not inflate, or would inflate past the reader's limits.
class InflateError : public Error {
  public:
    using Error::Error;
    const char* kind() const noexcept override { return "inflate"; }
};

// Frame text that is not well formed in its declared encoding; the message names the frame.
class DecodeError : public Error {
  public:
    using Error::Error;
    const char* kind() const noexcept override { return "decode"; }
};

}  // namespace id3
