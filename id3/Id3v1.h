// The ID3v1 and ID3v1.1 tag in the last 128 bytes of a file, read into pseudo-frames
// ("v1title", "v1performer", ...) whose values are the fields' undecoded bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteSource.h"
#include "Frame.h"
#include "Header.h"

namespace id3 {

struct Id3v1Tag {
    Header header;              // majorVersion 1; revision 1 when a track number is present
    std::vector<Frame> frames;  // in the order the fields are read
};

// The ID3v1 tag at the end of the source, or absent when there is none.
std::optional<Id3v1Tag> _readId3v1(ByteSource& source);

// Adds the pseudo-frame for one field, unless the field's value comes out empty.
void _addV1Frame(std::vector<Frame>& frames, std::string_view id, std::string_view rawData);

}  // namespace id3
