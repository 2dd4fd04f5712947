// Where the ID3 tag of a WAV or AIFF file sits: in a chunk of its own.
//   WAV:  "RIFF", size (32 bits, little-endian), "WAVE", then chunks: id (4 bytes), size (32 bits,
//         little-endian), data, a pad byte after data of odd length; the tag's chunk is "id3 " or
//         "ID3 ".
//   AIFF: "FORM", size (32 bits, big-endian), "AIFF" or "AIFC", then chunks laid out the same
//         with big-endian sizes; the tag's chunk is "ID3 ".
// The chunks before it are passed over, not read.
#pragma once

#include <optional>

#include "ByteSource.h"
#include "ChunkLength.h"

namespace iff {

inline constexpr std::size_t kMaxChunks = 10'000;

// Moves the source from the file's start to the first byte of the ID3 chunk's data; false when
// the file has no such chunk. Throws FormatError for a file that is neither WAV nor AIFF, a chunk
// that runs past the end of the file, or more chunks than kMaxChunks. `length`, where given, is
// made for the file's form and notes the chunks passed, which tell the audio's length where they
// come before the tag.
bool findId3Chunk(id3::ByteSource& source, std::optional<ChunkLength>* length = nullptr);

}  // namespace iff
