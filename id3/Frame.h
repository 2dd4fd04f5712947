// One frame of a tag as read: its header fields, its data and the value interpreted from it.
// ID3v1 fields become pseudo-frames ("v1title", ...) with only id, rawData and value set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "id3/TagValue.h"

namespace id3 {

// Which frames a reader keeps the data of. A reader asked only for values can leave out the data
// of frames that give none (pictures, private and other binary frames): it is passed over, not
// copied, and those frames are listed with their header fields and an empty rawData.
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
