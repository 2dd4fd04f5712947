// One frame of a tag as read: its header fields, its data and the value interpreted from it.
// ID3v1 fields become pseudo-frames ("v1title", ...) with only id, rawData and value set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TagValue.h"

namespace id3 {

// What a reader keeps of the frames it reads.
// All: every frame with its data and value. The data of every frame counts against the tag's
// budget (TagLimits::kMaxFrameData), so a tag whose pictures are past it cannot be read this way,
// though the other two read it.
// AllValues, for tagdump: every frame with its value, and the data of the frames the reader
// interprets; the data of any other frame (pictures, private and other binary frames) is passed
// over, not held, and only its length kept (passedOver).
// ValuesOnly, for the tag filter: the value of the last frame of each id that the filter's labels
// try (kFilterLabels, or those of them the reader is given), without its data. Every other frame
// is read and checked all the same (as its value would be made), so that it fails the tag just as
// AllValues does, and then dropped; the data of a frame that gives no value is passed over, not
// copied. Those labels answer exactly as from a full read.
enum class FrameData { All, AllValues, ValuesOnly };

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
    // FrameData::AllValues: the length of the data passed over, for a frame that gives no value;
    // its rawData is then empty.
    std::optional<std::uint32_t> passedOver;

    std::optional<TagValue> value;
};

}  // namespace id3
