// The errors the tag reader throws. Every one derives from id3::Error, so a caller that only
// wants to know "this file's tag could not be read" catches that one type.
#pragma once

#include <stdexcept>
#include <string>

namespace id3 {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A malformed tag, for example "Long read (rev3data): (900 > 12)".
class Id3Error : public Error {
  public:
    using Error::Error;
};

// A file that cannot be opened or read; the message names the path and the system's reason.
class FileAccessError : public Error {
  public:
    using Error::Error;
};

// Compressed frame data that does not inflate, or would inflate past the reader's limits.
class InflateError : public Error {
  public:
    using Error::Error;
};

// Frame text that is not well formed in its declared encoding; the message names the frame.
class DecodeError : public Error {
  public:
    using Error::Error;
};

}  // namespace id3
