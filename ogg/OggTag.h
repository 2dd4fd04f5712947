// The tag and length of an Ogg file: Vorbis, Opus or Ogg FLAC, told by the first packet of the
// first stream. The second packet holds the tag: Vorbis's comment header ("\x03vorbis", the
// Vorbis comment, a framing bit), "OpusTags" and the comment, or Ogg FLAC's VORBIS_COMMENT
// metadata block. The length is the last page's granule position over the sample rate (Opus:
// 48000 a second, less the pre-skip), from one read of the file's last bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ByteSource.h"
#include "CommentTag.h"

namespace ogg {

enum class Codec { Vorbis, Opus, Flac };

// What reading one file's headers may cost: the packets kept share an ID3 tag's budget, and the
// pages walked to find them are bounded.
inline constexpr std::size_t kMaxPacketBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxPages = 4096;

class OggTag : public id3::TagLookup {
  public:
    // Reads from the source's position, the file's start. `length`: also read the last page for
    // the length (a file's size must be known). Throws FormatError for pages or headers that are
    // malformed or past the limits, and the source's errors for a file that cannot be read.
    OggTag(id3::ByteSource& source, bool length);

    const id3::TagValue* findValue(std::string_view id) const override {
        return comment_.findValue(id);
    }
    Codec codec() const { return codec_; }
    const flac::CommentTag& comment() const { return comment_; }
    std::optional<double> seconds() const { return seconds_; }

  private:
    // Packets of the first stream, in order, over the pages.
    std::string nextPacket(id3::ByteSource& source);
    void readIdentification(const std::string& packet, std::uint64_t offset);
    void readComment(const std::string& packet, std::uint64_t offset);
    void readLength(id3::ByteSource& source);

    Codec codec_ = Codec::Vorbis;
    flac::CommentTag comment_;
    std::optional<double> seconds_;
    std::uint32_t sampleRate_ = 0;
    std::uint32_t preSkip_ = 0;
    // The page reading's state: the first stream's serial, and the packets of the page read last
    // that are not taken yet.
    std::optional<std::uint32_t> serial_;
    std::vector<std::string> ready_;
    std::string partial_;  // a packet that goes on over the next page
    std::size_t pages_ = 0;
    std::size_t kept_ = 0;
};

}  // namespace ogg
