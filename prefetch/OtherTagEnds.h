// Where the tag of a file that begins with no ID3v2 tag ends, for the formats --modern reads
// with readers of their own (FLAC, Ogg, MP4), each told by its own room from the first bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tunewright {

struct OtherTagEnd {
    std::uint64_t end;  // where a read that holds the tag ends, from the file's start
    // Whether the file's last 128 bytes are still worth fetching: an MP4 file named .mp4a or
    // .mp4p is read as an MP3 by a run without --modern, which looks for ID3v1 there.
    bool last128Read;
};

// Nothing for a file of none of these formats (an MP3 without ID3v2 begins with an MPEG frame),
// or where its first bytes do not tell.
std::optional<OtherTagEnd> otherTagEnd(std::string_view firstBytes);

}  // namespace tunewright
