// Bounded one-shot zlib inflation of compressed frame data.
#pragma once

#include <string>
#include <string_view>

#include "TagLimits.h"

namespace id3 {

// Inflates the zlib stream `compressed` of frame `frameId`. Throws InflateError when it is not a
// whole zlib stream, or when it would inflate past what is left of the tag's budget in `limits`.
// Bytes after the end of the stream are ignored.
std::string inflateFrame(std::string_view compressed, std::string_view frameId, TagLimits& limits);

}  // namespace id3
