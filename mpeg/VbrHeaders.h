// The frame counts that variable-bitrate encoders write into a stream's first frame, where a
// Layer III frame's audio data would begin. That frame holds no audio of its own.
//
// Xing or Info (Xing's encoder, LAME; LAME writes "Info" for constant bitrate), after the
// header and the side information (FrameHeader.h), or two bytes later when a CRC follows the
// header and the writer counted it:
//   "Xing" or "Info"  4 bytes
//   flags             4 bytes big-endian: 1 frames, 2 bytes, 4 table of contents, 8 quality
//   frames            4 bytes big-endian, present when flag 1 is set
//   ...               bytes, table of contents and quality as the flags say
//
// VBRI (Fraunhofer's encoder), always 32 bytes after the header:
//   "VBRI" 4, version 2, delay 2, quality 2, bytes 4 (all big-endian)
//   frames            4 bytes big-endian
//   ...               the table of contents and its description
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "FrameHeader.h"

namespace mpeg {

// The number of audio frames that the Xing/Info or else the VBRI header of `frame` gives;
// nothing when the frame (a Layer III frame, cut at its end or where the bytes at hand end)
// holds neither, its count is left out, or the count is 0.
std::optional<std::uint32_t> vbrFrameCount(std::span<const std::byte> frame,
                                           const FrameHeader& header);

}  // namespace mpeg
