// The extended header of ID3v2.3 and ID3v2.4 tags: read only to be skipped.
#pragma once

#include "TagStream.h"

namespace id3 {

// For tags without an extended header.
inline void _pass(TagStream&) {}

// ID3v2.3: a plain 4-byte size that excludes itself, then that many bytes.
void _readExtHeader_rev3(TagStream& tag);

// ID3v2.4: a syncsafe 4-byte size that includes itself, then the rest. A size below 4 throws
// Id3Error, since the size field alone takes 4 bytes.
void _readExtHeader_rev4(TagStream& tag);

}  // namespace id3
