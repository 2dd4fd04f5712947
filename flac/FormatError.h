// A malformed tag of a format other than ID3 (FLAC's metadata, a Vorbis comment, Ogg pages): the
// message says what was wrong, the offset where in the file reading stopped.
#pragma once

#include <cstdint>
#include <string>

#include "Errors.h"

namespace flac {

class FormatError : public id3::Error {
  public:
    FormatError(const std::string& what, std::uint64_t offset)
        : id3::Error(what + " at offset " + std::to_string(offset), offset) {}
    const char* kind() const noexcept override { return "FormatError"; }
};

}  // namespace flac
