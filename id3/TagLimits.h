// What reading one tag may cost, and the checks that hold a tag to it. Every limit lies far
// above any real tag; they exist so that a hostile or broken tag cannot turn its bytes into a
// model many times their size. A tag past one of them cannot be read: Id3Error, or InflateError
// for compressed data.
#pragma once

#include <cstddef>
#include <string_view>

namespace id3 {

class TagLimits {
  public:
    // Frames in one tag. Each frame read costs a Frame record, some 150 bytes for as few as 6
    // bytes of tag: 50,000 of them take less than 16 MB even while their list grows. Real tags
    // hold tens of frames.
    static constexpr std::size_t kMaxFrames = 50'000;
    // Pieces of all the list values of one tag ("A", 0, "B" is two pieces), each of which costs
    // a string of its own for as little as one zero byte; real lists hold a handful.
    static constexpr std::size_t kMaxPieces = 100'000;
    // The data of one frame that the reader interprets (a text, URL, comment, compressed or "CDM"
    // frame), as the tag holds it or as it inflates. A text is kept as 32-bit code points, which
    // is the form the tag filter matches: up to four bytes for each byte here.
    static constexpr std::size_t kMaxFrameData = 16 * 1024 * 1024;
    // A compressed frame may inflate to 64 times its compressed size, or to 64 KiB when that is
    // more, so that small frames of repetitive text are not refused.
    static constexpr std::size_t kMaxInflateRatio = 64;
    static constexpr std::size_t kMinFrameInflated = 64 * 1024;
    // A whole tag may inflate to 1 MiB more than 64 times its compressed bytes, and never past
    // kMaxFrameData: a tag of many tiny frames cannot multiply the per-frame minimum.
    static constexpr std::size_t kTagInflateAllowance = 1024 * 1024;
    static constexpr std::size_t kMaxTagInflated = kMaxFrameData;

    // Counts one more frame; throws Id3Error "Too many frames (50001 > 50000)" past the limit.
    void countFrame();
    // Counts the pieces of one more list value; throws Id3Error "Too many pieces (n > 100000)"
    // when the tag's lists hold more in all.
    void countPieces(std::size_t pieces);
    // Throws Id3Error "Frame data too long (TIT2): (n > 16777216)" when the data of a frame that
    // the reader interprets is longer than kMaxFrameData.
    static void checkFrameData(std::string_view frameId, std::size_t length);

    // The most the next compressed frame, of `compressedSize` bytes, may inflate to.
    std::size_t inflateLimitFor(std::size_t compressedSize);
    // Records what a frame did inflate to.
    void spendInflated(std::size_t inflatedSize) { inflated_ += inflatedSize; }

  private:
    std::size_t frames_ = 0;
    std::size_t pieces_ = 0;
    std::size_t compressed_ = 0;  // compressed bytes of the tag's frames so far
    std::size_t inflated_ = 0;    // what they inflated to
};

}  // namespace id3
