// Bounded one-shot zlib inflation of compressed frame data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace id3 {

// What one tag may inflate in all: shared by its frames, so that many compressed frames cannot
// add up past what a single one may not reach.
class InflateBudget {
  public:
    std::size_t remaining() const { return remaining_; }
    void spend(std::size_t bytes) { remaining_ -= bytes; }

  private:
    std::size_t remaining_ = 64 * 1024 * 1024;
};

// Inflates the zlib stream `compressed` of frame `frameId`. Throws InflateError when it is not a
// whole zlib stream, or when it would inflate past the frame's limit (the smaller of the tag's
// remaining budget and 64 times the compressed size, though at least 64 KiB). Bytes after the
// end of the stream are ignored.
std::string inflateFrame(std::string_view compressed, std::string_view frameId,
                         InflateBudget& budget);

}  // namespace id3
