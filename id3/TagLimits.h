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
    // The data the reader interprets in one tag: the data of its text, URL, comment, compressed
    // and "CDM" frames as they stand in the tag, and what they inflate to. A text is kept as
    // 32-bit code points, the form the tag filter matches: up to four bytes for each byte here.
    static constexpr std::size_t kMaxInterpretedData = 16 * 1024 * 1024;
    // A compressed frame may inflate to 64 times its compressed size, or to 64 KiB when that is
    // more, so that small frames of repetitive text are not refused; a whole tag to 1 MiB more
    // than 64 times its compressed bytes, so that a tag of many tiny frames cannot multiply the
    // per-frame minimum.
    static constexpr std::size_t kMaxInflateRatio = 64;
    static constexpr std::size_t kMinFrameInflated = 64 * 1024;
    static constexpr std::size_t kTagInflateAllowance = 1024 * 1024;

    // Counts one more frame; throws Id3Error "Too many frames (50001 > 50000)" past the limit.
    void countFrame();
    // Counts the pieces of one more list value; throws Id3Error "Too many pieces (n > 100000)"
    // when the tag's lists hold more in all.
    void countPieces(std::size_t pieces);
    // Charges the data of a frame the reader interprets, before it is read. Throws Id3Error
    // "Frame data too long (TIT2): (n > m)", m being what the tag may still interpret.
    void chargeFrameData(std::string_view frameId, std::size_t length);

    // The most the next compressed frame, of `compressedSize` bytes, may inflate to.
    std::size_t inflateLimitFor(std::size_t compressedSize);
    // Records what a frame did inflate to.
    void spendInflated(std::size_t inflatedSize);

  private:
    std::size_t frames_ = 0;
    std::size_t pieces_ = 0;
    std::size_t interpreted_ = 0;  // data of interpreted frames so far, read and inflated
    std::size_t compressed_ = 0;   // compressed bytes of the tag's frames so far
    std::size_t inflated_ = 0;     // what they inflated to
};

}  // namespace id3
