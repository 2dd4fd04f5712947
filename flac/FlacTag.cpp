/*
 * Walks a FLAC file's metadata from front to back, keeping its length and its comment. The source
 * is only read or skipped forwards, so each step must leave it exactly where the next begins:
 * first past the marker, then past each block in turn. When the walk ends, the position reached is
 * the start of the audio. Anything malformed or cut short on the way ends it with a FormatError.
 */
#include "FlacTag.h"

#include <string>

#include "FormatError.h"
#include "V2Header.h"
#include "VorbisComment.h"

namespace flac {
namespace {

constexpr std::string_view kMarker = "fLaC";
constexpr std::size_t kId3HeaderLength = 10;
constexpr std::size_t kBlockHeaderLength = 4;
constexpr int kStreamInfo = 0;
constexpr int kVorbisComment = 4;
constexpr int kInvalidType = 127;
constexpr std::size_t kStreamInfoLength = 34;

unsigned byteAt(const std::string& bytes, std::size_t i) {
    // Where char is signed, a byte of 0x80 or more would otherwise widen to a negative number and
    // spoil the shifts and masks.
    return static_cast<unsigned char>(bytes[i]);
}

struct BlockHeader {
    bool last;
    int type;
    std::uint32_t length;
};

// Needs four bytes. For example 84 00 00 28 (hex) is the last block, type 4, with a body of 40
// bytes.
BlockHeader blockHeader(const std::string& bytes) {
    return {(byteAt(bytes, 0) & 0x80) != 0, static_cast<int>(byteAt(bytes, 0) & 0x7F),
            (std::uint32_t(byteAt(bytes, 1)) << 16) | (byteAt(bytes, 2) << 8) | byteAt(bytes, 3)};
}

// Reads exactly `count` bytes or throws: `what` names them in the message.
std::string readExactly(id3::ByteSource& source, std::size_t count, const std::string& what) {
    std::string bytes;
    // Taken before the read, so that the error can give the offset where the bytes ran out.
    const std::uint64_t start = source.position();
    if (source.read(count, bytes) < count)
        throw FormatError("FLAC: " + what + " runs past the end of the file (" +
                              std::to_string(count) + " bytes, " + std::to_string(bytes.size()) +
                              " there)",
                          start + bytes.size());
    return bytes;
}

}  // namespace

FlacTag::FlacTag(id3::ByteSource& source) {
    passOverId3v2(source);
    readBlocks(source);
}

void FlacTag::passOverId3v2(id3::ByteSource& source) {
    std::string start;
    source.read(kMarker.size(), start);
    if (start == kMarker) return;
    if (start.starts_with("ID3")) {
        // The four bytes already read begin the ten-byte header, so six more complete it.
        source.read(kId3HeaderLength - start.size(), start);
        const std::optional<std::uint64_t> extent = id3::tagExtent(start);
        // The extent counts from the tag's first byte: of 2058 bytes, ten are already read and
        // 2048 are skipped, which puts the marker next.
        if (extent && source.skip(*extent - start.size()) == *extent - start.size()) {
            start.clear();
            source.read(kMarker.size(), start);
            if (start == kMarker) return;
        }
    }
    throw FormatError("FLAC: no \"fLaC\" marker", source.position());
}

void FlacTag::readBlocks(id3::ByteSource& source) {
    std::size_t kept = 0;
    for (std::size_t blocks = 1;; ++blocks) {
        // Otherwise only the last-block flag ends the loop normally; this bounds a long chain of
        // tiny or empty blocks.
        if (blocks > kMaxBlocks)
            throw FormatError("FLAC: more than " + std::to_string(kMaxBlocks) + " metadata blocks",
                              source.position());
        const BlockHeader header =
            blockHeader(readExactly(source, kBlockHeaderLength, "block header"));
        const std::uint64_t bodyStart = source.position();
        if (header.type == kInvalidType)
            throw FormatError("FLAC: metadata block of the invalid type 127", bodyStart);
        if (header.type == kStreamInfo || header.type == kVorbisComment) {
            // Summed over the blocks and tested before the body is read. A 24-bit length alone
            // stays just under the limit, but two bodies of 10 MiB exceed it at the second.
            kept += header.length;
            if (kept > kMaxKeptBytes)
                throw FormatError("FLAC: metadata kept too long (" + std::to_string(kept) + " > " +
                                      std::to_string(kMaxKeptBytes) + ")",
                                  bodyStart);
            const std::string body =
                readExactly(source, header.length,
                            header.type == kStreamInfo ? "STREAMINFO" : "VORBIS_COMMENT");
            if (header.type == kStreamInfo) {
                readStreamInfo(body, bodyStart);
            } else {
                // A further comment block replaces the values of an earlier one.
                comment_ = CommentTag(parseVorbisComment(body, bodyStart));
                hasComment_ = true;
            }
        } else if (source.skip(header.length) < header.length) {
            throw FormatError("FLAC: metadata block of type " + std::to_string(header.type) +
                                  " runs past the end of the file",
                              source.position());
        }
        // Tested only after the body is consumed, so that the position is then the end of the last
        // block.
        if (header.last) break;
    }
    audioStart_ = source.position();
}

// STREAMINFO: minimum and maximum block size (16 bits each), minimum and maximum frame size
// (24 bits each), sample rate (20 bits), channels less one (3), bits per sample less one (5),
// total samples (36), MD5 (128).
void FlacTag::readStreamInfo(const std::string& block, std::uint64_t offset) {
    // The fixed indices below, up to 17, rely on this check.
    if (block.size() != kStreamInfoLength)
        throw FormatError("FLAC: STREAMINFO of " + std::to_string(block.size()) + " bytes, not " +
                              std::to_string(kStreamInfoLength),
                          offset);
    // The 20 bits are bytes 10 and 11 and the high half of byte 12: 0A C4 4x (hex) gives 0xAC44,
    // 44100 Hz.
    const std::uint32_t sampleRate =
        (byteAt(block, 10) << 12) | (byteAt(block, 11) << 4) | (byteAt(block, 12) >> 4);
    // The low half of byte 13 holds the top 4 of the 36 bits, hence the 64-bit type; 441000
    // samples at 44100 Hz make 10 seconds.
    std::uint64_t samples = byteAt(block, 13) & 0x0F;
    for (std::size_t i = 14; i < 18; ++i) samples = (samples << 8) | byteAt(block, i);
    if (sampleRate > 0 && samples > 0) seconds_ = double(samples) / sampleRate;
}

}  // namespace flac
