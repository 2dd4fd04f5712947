// What reading one tag may cost, and the checks that hold a tag to it. Every limit lies far
// above any real tag; they exist so that a hostile or broken tag cannot turn its bytes into a
// model many times their size. A tag past one of them cannot be read: Id3Error, or InflateError
// for compressed data. Frame data that is passed over, not kept, costs nothing and is not
// counted.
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
    // The frame data one tag may bring into memory: the data of its text, URL, comment,
    // compressed and "CDM" frames as they stand in the tag, what those inflate to, and, when
    // every frame's data is kept (FrameData::All), the data of every other frame too. A text is
    // kept as 32-bit code points, the form the tag filter matches: up to four bytes for each byte
    // here. A compressed frame may inflate to whatever is left of it, however small its
    // compressed bytes: the cost of a tag is bounded by this sum, not by its size in the file.
    static constexpr std::size_t kMaxFrameData = 16 * 1024 * 1024;

    // Counts one more frame; throws Id3Error "Too many frames (50001 > 50000)" past the limit.
    void countFrame();
    // Counts the pieces of one more list value; throws Id3Error "Too many pieces (n > 100000)"
    // when the tag's lists hold more in all.
    void countPieces(std::size_t pieces);
    // Charges the data of a frame that is kept, before it is read. Throws Id3Error
    // "Frame data too long (TIT2): (n > m)", m being what is left of kMaxFrameData.
    void chargeFrameData(std::string_view frameId, std::size_t length);

    // The most the next compressed frame may inflate to: what is left of kMaxFrameData.
    std::size_t inflateLimit() const { return kMaxFrameData - charged_; }
    // Records what a frame did inflate to.
    void spendInflated(std::size_t inflatedSize);

  private:
    std::size_t frames_ = 0;
    std::size_t pieces_ = 0;
    std::size_t charged_ = 0;  // frame data kept so far, read and inflated
};

}  // namespace id3
