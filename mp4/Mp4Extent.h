// How far a read from an MP4 file's start must go to hold its tag ("moov", which holds the
// items), told from the file's first bytes alone, so that the reads in flight can fetch the tag
// with the first page instead of leaving the reader a read of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mp4 {

// The end of "moov", counted from the file's start, when `firstBytes` begin with an "ftyp" box
// and hold the header of a top-level "moov" after it (a 32-bit or 64-bit size, as the reader
// reads it). Nothing otherwise: a "moov" after the audio ("mdat" first) is the reader's to
// find, as is one after boxes the bytes do not reach.
std::optional<std::uint64_t> tagExtent(std::string_view firstBytes);

}  // namespace mp4
