// The 10-byte ID3v2 header: "ID3", major version, revision, flags, syncsafe tag size.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "FrameLayouts.h"
#include "Header.h"
#include "TagStream.h"

namespace id3 {

// Reads the extended header, if the tag has one, so that the frames follow.
using ExtHeaderReader = void (*)(TagStream&);

// How many bytes the ID3v2 tag that begins a file takes, header and footer included, told from
// the file's first ten bytes (fewer: no tag); nothing when they hold no ID3v2 header. The size is
// what the header claims, whatever the file holds.
std::optional<std::uint64_t> tagExtent(std::string_view firstTen);

// The header of the ten bytes that begin with "ID3".
Header _makeHeader(std::string_view tenBytes);

// The frame layout of the header's major version; throws Id3Error
// "Unsupported major version: %d" for a version other than 2, 3 or 4.
FrameReader _chooseFrameReader(const Header& header);

// Sets the header's flag fields and returns the reader of the extended header that the flags
// announce (one that reads nothing when there is none).
ExtHeaderReader _interpretFlags(Header& header);

}  // namespace id3
