// MPEG audio frames built from readable pieces, for the tests of the audio's length and the
// fuzzer's seeds: a header's fields as they stand in its bits, a frame of a given length, and
// the Xing/Info and VBRI headers that encoders put into a stream's first frame.
//   mpegFrame({.mode = 0b11}, 417, 21, xingHeader("Info", kXingFrames, 441))
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tunewright::test {

// A frame header's fields, each as its bits stand (mpeg/FrameHeader.h draws the layout). The
// defaults give MPEG-1 Layer III, 128 kbit/s, 44100 Hz, stereo, no CRC: FF FB 90 00, whose
// frames are 417 bytes long (418 padded).
struct MpegHeaderBits {
    unsigned sync = 0b111'1111'1111;
    unsigned version = 0b11;  // 00 MPEG-2.5, 01 reserved, 10 MPEG-2, 11 MPEG-1
    unsigned layer = 0b01;    // 00 reserved, 01 III, 10 II, 11 I
    unsigned protection = 1;  // 0: a CRC follows
    unsigned bitrate = 0b1001;
    unsigned sampleRate = 0b00;
    unsigned padding = 0;
    unsigned mode = 0b00;  // 11 mono
};

// The four header bytes.
std::string mpegHeader(const MpegHeaderBits& bits);

// A frame `length` bytes long: the header, zero bytes, and `placed` at byte `at` of the frame.
std::string mpegFrame(const MpegHeaderBits& bits, std::size_t length, std::size_t at = 0,
                      std::string_view placed = {});

// The Xing/Info header: `magic` ("Xing" or "Info"), the flags, and the frame count when the
// flags hold kXingFrames.
inline constexpr std::uint32_t kXingFrames = 1;
std::string xingHeader(std::string_view magic, std::uint32_t flags, std::uint32_t frames);

// The VBRI header up to its frame count, and an empty table of contents's description.
std::string vbriHeader(std::uint32_t frames);

}  // namespace tunewright::test
