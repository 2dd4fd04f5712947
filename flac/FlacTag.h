// The tag and length of a FLAC file, read from its metadata blocks over the reader's byte
// sources (id3/ByteSource.h), so that bytes fetched ahead serve it as they serve the ID3 reader:
//   "fLaC", then blocks, each after a 4-byte header: last-block flag (1 bit), type (7 bits),
//   length (24 bits, big-endian). STREAMINFO (type 0, 34 bytes) tells the length,
//   VORBIS_COMMENT (type 4) holds the tag; every other block is passed over unread.
// An ID3v2 tag in front of "fLaC", as some taggers leave one, is passed over.
#pragma once

#include <cstdint>
#include <optional>

#include "ByteSource.h"
#include "CommentTag.h"

namespace flac {

// What reading one file's metadata may cost: the same budget as an ID3 tag's kept data
// (id3::TagLimits::kMaxFrameData) for the blocks kept, and a bound on the blocks walked.
inline constexpr std::size_t kMaxKeptBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxBlocks = 50'000;

class FlacTag : public id3::TagLookup {
  public:
    // Reads the metadata from the source's position, the file's start. Throws FormatError for a
    // file that is not FLAC or whose metadata is malformed or past the limits above, and the
    // source's own errors (FileAccessError) for a file that cannot be read.
    explicit FlacTag(id3::ByteSource& source);

    const id3::TagValue* findValue(std::string_view id) const override {
        return comment_.findValue(id);
    }
    const CommentTag& comment() const { return comment_; }
    // Whether the file holds a VORBIS_COMMENT block.
    bool hasComment() const { return hasComment_; }
    // Total samples over the sample rate, from STREAMINFO; absent when either is 0 (unknown).
    std::optional<double> seconds() const { return seconds_; }
    // Where the audio frames start: after the last metadata block.
    std::uint64_t audioStart() const { return audioStart_; }

  private:
    void passOverId3v2(id3::ByteSource& source);
    void readBlocks(id3::ByteSource& source);
    void readStreamInfo(const std::string& block, std::uint64_t offset);

    CommentTag comment_;
    bool hasComment_ = false;
    std::optional<double> seconds_;
    std::uint64_t audioStart_ = 0;
};

}  // namespace flac
