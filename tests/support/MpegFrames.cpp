/*
 * Builds MPEG audio frames: a header packed from its bit fields, padded with zeros to the frame's
 * length, with an optional Xing/Info or VBRI header laid over the zeros.
 */
#include "MpegFrames.h"

#include <stdexcept>

#include "TagBytes.h"

namespace tunewright::test {

std::string mpegHeader(const MpegHeaderBits& bits) {
    // Each field is masked to its width, so an oversized value cannot spill into its neighbour.
    // With the defaults, mode 0b11 turns the last byte from 00 into C0.
    const std::uint32_t value = (bits.sync & 0x7FF) << 21 | (bits.version & 0b11) << 19 |
                                (bits.layer & 0b11) << 17 | (bits.protection & 1) << 16 |
                                (bits.bitrate & 0b1111) << 12 | (bits.sampleRate & 0b11) << 10 |
                                (bits.padding & 1) << 9 | (bits.mode & 0b11) << 6;
    return bigEndian(value, 4);
}

std::string mpegFrame(const MpegHeaderBits& bits, std::size_t length, std::size_t at,
                      std::string_view placed) {
    std::string frame = mpegHeader(bits);
    // `at > length` is tested before `length - at`, which would otherwise wrap around. A 12-byte
    // Info header at 21 in a 417-byte frame ends at 33 and fits.
    if (length < frame.size() ||
        (!placed.empty() && (at < frame.size() || at > length || placed.size() > length - at)))
        throw std::invalid_argument("mpegFrame: the pieces do not fit the frame's length");
    frame.resize(length, '\0');
    frame.replace(at, placed.size(), placed);
    return frame;
}

std::string xingHeader(std::string_view magic, std::uint32_t flags, std::uint32_t frames) {
    std::string header = std::string(magic) + bigEndian(flags, 4);
    // Without the flag, `frames` is ignored; other flags are written, but no fields follow for
    // them.
    if (flags & kXingFrames) header += bigEndian(frames, 4);
    return header;
}

std::string vbriHeader(std::uint32_t frames) {
    // version 1, delay, quality, bytes, frames, then entries, scale, entry size, frames per entry
    return "VBRI" + bigEndian(1, 2) + bigEndian(0x0480, 2) + bigEndian(75, 2) +
           bigEndian(100000, 4) + bigEndian(frames, 4) + bigEndian(0, 2) + bigEndian(1, 2) +
           bigEndian(2, 2) + bigEndian(1, 2);
}

}  // namespace tunewright::test
