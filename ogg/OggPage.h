// One Ogg page: a 27-byte header, little-endian,
//   "OggS", version (0), header type (1: continued packet, 2: first page, 4: last page),
//   granule position (64 bits), stream serial number (32), page sequence (32), CRC (32),
//   segment count (8),
// then the segment table (one length byte a segment) and the segments. A packet is the segments
// up to one shorter than 255 bytes, and may go on over the next pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteSource.h"

namespace ogg {

inline constexpr std::size_t kPageHeaderLength = 27;
// The longest page there is: the header, 255 table bytes, 255 segments of 255 bytes.
inline constexpr std::size_t kMaxPageLength = kPageHeaderLength + 255 + 255 * 255;

struct OggPage {
    std::uint8_t headerType = 0;
    std::int64_t granule = -1;  // -1: no packet ends on the page
    std::uint32_t serial = 0;
    std::vector<std::uint8_t> segments;  // the segment table
    std::string body;

    bool continuesPacket() const { return headerType & 0x01; }
};

// The page's CRC: polynomial 0x04C11DB7, initial value 0, not reflected, over the whole page with
// its CRC field taken as zero.
std::uint32_t pageChecksum(std::string_view page);

// Reads the page at the source's position. Throws FormatError for a page that is not one (no
// "OggS", another version, a checksum that does not match) or that runs past the end of the file.
OggPage readPage(id3::ByteSource& source);

// The last whole page of the stream `serial` in `tail` (the file's last bytes) whose checksum
// holds and on which a packet ends; absent when there is none.
std::optional<OggPage> lastPageIn(std::string_view tail, std::uint32_t serial);

}  // namespace ogg
