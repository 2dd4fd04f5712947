/*
 * Takes the first two packets of an Ogg file's first stream, tells the codec from one and parses
 * the tag from the other, then works out the length if asked. The constructor's order matters:
 * identification sets the codec that readComment goes by and the rate and pre-skip that readLength
 * needs, and the first page read fixes the serial by which later pages are chosen. The length
 * comes last because reading it moves the source on to the file's end.
 */
#include "OggTag.h"

#include <algorithm>

#include "FormatError.h"
#include "OggPage.h"
#include "VorbisComment.h"

namespace ogg {
namespace {

constexpr std::string_view kVorbisIdentification = "\x01vorbis";
constexpr std::string_view kVorbisComment = "\x03vorbis";
constexpr std::string_view kOpusHead = "OpusHead";
constexpr std::string_view kOpusTags = "OpusTags";
// Split in two because F is a hex digit, which would otherwise be read as part of the \x7F escape.
constexpr std::string_view kFlacMapping =
    "\x7F"
    "FLAC";
constexpr std::uint32_t kOpusRate = 48000;
// Ogg FLAC's first packet: 0x7F "FLAC", version (2 bytes), header count (2), "fLaC", then the
// STREAMINFO block with its 4-byte header.
constexpr std::size_t kFlacStreamInfoAt = 13 + 4;
constexpr int kFlacVorbisCommentType = 4;

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

unsigned byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

}  // namespace

OggTag::OggTag(id3::ByteSource& source, bool length) {
    std::uint64_t offset = source.position();
    readIdentification(nextPacket(source), offset);
    offset = source.position();
    readComment(nextPacket(source), offset);
    if (length) readLength(source);
}

std::string OggTag::nextPacket(id3::ByteSource& source) {
    while (ready_.empty()) {
        // Pages of other streams count too, since each of them costs a read.
        if (++pages_ > kMaxPages)
            throw flac::FormatError(
                "Ogg: no header in the first " + std::to_string(kMaxPages) + " pages",
                source.position());
        const OggPage page = readPage(source);
        if (!serial_) serial_ = page.serial;
        if (page.serial != *serial_) continue;  // another stream's
        if (!page.continuesPacket()) partial_.clear();
        std::size_t at = 0;
        // Lengths 255, 255 and 10 make one packet of 520 bytes; one of exactly 510 needs a closing
        // segment of 0. What is left after the last segment stays in `partial_` for the next page.
        for (const std::uint8_t segment : page.segments) {
            kept_ += segment;
            // `kept_` is never reset, so the limit holds for all packets together, and it is
            // tested before the bytes are appended.
            if (kept_ > kMaxPacketBytes)
                throw flac::FormatError("Ogg: header packets too long (more than " +
                                            std::to_string(kMaxPacketBytes) + " bytes)",
                                        source.position());
            partial_.append(page.body, at, segment);
            at += segment;
            if (segment < 255) {
                ready_.push_back(std::move(partial_));
                partial_.clear();
            }
        }
    }
    std::string packet = std::move(ready_.front());
    ready_.erase(ready_.begin());
    return packet;
}

void OggTag::readIdentification(const std::string& packet, std::uint64_t offset) {
    if (packet.starts_with(kVorbisIdentification) && packet.size() >= 16) {
        codec_ = Codec::Vorbis;
        sampleRate_ = littleEndian(packet, 12, 4);
    } else if (packet.starts_with(kOpusHead) && packet.size() >= 12) {
        codec_ = Codec::Opus;
        sampleRate_ = kOpusRate;
        preSkip_ = littleEndian(packet, 10, 2);
    } else if (packet.starts_with(kFlacMapping) && packet.size() >= kFlacStreamInfoAt + 18) {
        codec_ = Codec::Flac;
        const std::size_t at = kFlacStreamInfoAt + 10;  // STREAMINFO's sample rate
        // Twenty bits over two bytes and a half: 0x0A, 0xC4 and a high half of 4 give 40960 + 3136
        // + 4 = 44100.
        sampleRate_ = (byteAt(packet, at) << 12) | (byteAt(packet, at + 1) << 4) |
                      (byteAt(packet, at + 2) >> 4);
    } else {
        throw flac::FormatError("Ogg: the first packet is no Vorbis, Opus or FLAC header", offset);
    }
}

void OggTag::readComment(const std::string& packet, std::uint64_t offset) {
    std::string_view body = packet;
    const std::string_view expected = codec_ == Codec::Vorbis ? kVorbisComment
                                      : codec_ == Codec::Opus ? kOpusTags
                                                              : std::string_view();
    if (codec_ == Codec::Flac) {
        // The top bit only marks the last metadata block, so it is masked off.
        if (body.size() < 4 || (byteAt(body, 0) & 0x7F) != kFlacVorbisCommentType)
            throw flac::FormatError("Ogg FLAC: the second packet is no VORBIS_COMMENT block",
                                    offset);
        body.remove_prefix(4);
    } else {
        if (!body.starts_with(expected))
            throw flac::FormatError("Ogg: the second packet is no comment header", offset);
        body.remove_prefix(expected.size());
    }
    comment_ = flac::CommentTag(flac::parseVorbisComment(body, offset));
}

void OggTag::readLength(id3::ByteSource& source) {
    const std::optional<std::uint64_t> size = source.fileBytes();
    if (!size || *size <= source.position() || sampleRate_ == 0) return;
    // One longest page, 65307 bytes, is enough to hold the file's last page whole. With 1000000
    // bytes left, 934693 are skipped.
    const std::uint64_t tailLength =
        std::min<std::uint64_t>(*size - source.position(), kMaxPageLength);
    source.skip(static_cast<std::size_t>(*size - source.position() - tailLength));
    std::string tail;
    source.read(static_cast<std::size_t>(tailLength), tail);
    const std::optional<OggPage> last = lastPageIn(tail, *serial_);
    // A granule of 480312 with a pre-skip of 312 at 48000 gives 10 seconds; without a positive
    // count the length stays empty.
    if (!last || last->granule <= static_cast<std::int64_t>(preSkip_)) return;
    seconds_ = double(last->granule - preSkip_) / sampleRate_;
}

}  // namespace ogg
