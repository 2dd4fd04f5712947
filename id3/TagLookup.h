// What the filter asks of a file's tag, whatever its format: the value for a label ("album",
// "performer", "title", "year", "genre", "track") or for one of the frame ids a playlist's order
// asks for ("TPOS", "TPE2"). The ID3 reader answers it, and so do the readers of other formats,
// which map their own fields onto these names.
#pragma once

#include <string_view>

#include "TagValue.h"

namespace id3 {

class TagLookup {
  public:
    virtual ~TagLookup() = default;
    // The value, a pointer into the tag; nullptr when absent.
    virtual const TagValue* findValue(std::string_view id) const = 0;
};

}  // namespace id3
