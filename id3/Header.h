// The header of a tag: ID3v2 (major version 2, 3 or 4) or ID3v1 (major version 1).
#pragma once

#include <cstdint>
#include <optional>

namespace id3 {

struct Header {
    int majorVersion = 0;    // 2, 3 or 4 for ID3v2.x; 1 for ID3v1
    int revision = 0;        // the revision byte; for ID3v1, 1 when the tag holds a track number
    int flags = 0;           // the flag byte of an ID3v2 header
    std::uint32_t size = 0;  // the tag size the header states (excluding the header)
    bool bUnsynchronized = false;
    bool bExperimental = false;       // versions 3 and 4, recorded only
    bool bFooter = false;             // version 4, recorded only
    std::optional<bool> bCompressed;  // version 2 only, recorded only
};

}  // namespace id3
