// The Vorbis comment, as FLAC's VORBIS_COMMENT block and Ogg's comment headers (Vorbis, Opus,
// Ogg FLAC) hold it, all little-endian:
//   vendor length (32 bits), vendor string (UTF-8),
//   comment count (32 bits), then each comment: length (32 bits), "NAME=value" (UTF-8).
// Names are ASCII and compared without regard to case; a name may come several times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flac {

struct VorbisComment {
    std::string vendor;
    // Each comment's name in upper case and its value as it stands, in the order given.
    std::vector<std::pair<std::string, std::string>> fields;
};

// Reads a comment held whole in `bytes`, which start at `offset` in the file (for messages).
// Throws FormatError for a length that runs past the bytes, or a comment without '='. Bytes after
// the last comment (Vorbis's framing bit, Opus's padding) are left alone.
VorbisComment parseVorbisComment(std::string_view bytes, std::uint64_t offset);

}  // namespace flac
