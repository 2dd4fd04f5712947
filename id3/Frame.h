// One frame of a tag as read: its header fields, its data and the value interpreted from it.
// ID3v1 fields become pseudo-frames ("v1title", ...) with only id, rawData and value set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TagValue.h"

namespace id3 {

// What a reader keeps of the frames it reads. All: every frame with its data and value.
// ValuesOnly, for the tag filter: the value of the last frame of each id that the filter's labels
// try (kFilterLabels, or those of them the reader is given), without its data. Every other frame
// is read and checked all the same (as its value would be made), so that it fails the tag just as
// in a full read, and then dropped; the data of a frame that gives no value (pictures, private
// and other binary frames) is passed over, not copied. Those labels answer exactly as from a
// full read.
enum class FrameData { All, ValuesOnly };

struct Frame {
    std::string id;
    std::uint32_t size = 0;  // the size the frame header declares
    int flags = 0;           // the 16-bit flag field as a signed number; 0 for ID3v2.2
    std::string rawData;     // the data after the flag fields (inflated, when compressed)

    bool bTagAlterPreserve = false;
    bool bFileAlterPreserve = false;
    bool bReadOnly = false;
    bool bCompressed = false;
    bool bEncrypted = false;
    bool bInGroup = false;

    std::optional<std::uint32_t> decompressedSize;  // ID3v2.3 compressed frames; not used
    std::optional<std::uint8_t> encryptionMethod;   // encrypted frames; not used
    std::optional<std::uint8_t> groupid;            // grouped frames; not used
    std::optional<bool> bUnsynchronized;            // ID3v2.4 only; recorded, not applied
    std::optional<std::uint32_t> datalen;           // ID3v2.4 data-length indicator; not used

    std::optional<TagValue> value;
};

}  // namespace id3
