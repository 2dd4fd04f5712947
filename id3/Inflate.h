// Bounded one-shot zlib inflation of compressed frame data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace id3 {

// What one tag may inflate in all, shared by its frames: many small frames that each stay
// within their own limit must not add up to more than the tag's bytes can justify.
class InflateBudget {
  public:
    // The most the next frame, of `compressedSize` bytes, may inflate to.
    std::size_t limitFor(std::size_t compressedSize);
    // Records what a frame did inflate to.
    void spend(std::size_t inflatedSize) { inflated_ += inflatedSize; }

  private:
    std::size_t compressed_ = 0;  // compressed bytes of the tag's frames so far
    std::size_t inflated_ = 0;    // what they inflated to
};

// Inflates the zlib stream `compressed` of frame `frameId`. Throws InflateError when it is not a
// whole zlib stream, or when it would inflate past the budget's limit for it. Bytes after the
// end of the stream are ignored.
std::string inflateFrame(std::string_view compressed, std::string_view frameId,
                         InflateBudget& budget);

}  // namespace id3
