// Tag bytes built from readable pieces: headers, frames, padding, ID3v1 blocks, audio. Shared by
// the tests and the benchmarks, so a case says what it exercises:
//   tag(3, 0, frame3("TPE1", text(0, "Queen")) + frame3("TYER", text(0, "1975"))) + audio(300)
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tunewright::test {

// Bytes given as numbers: bytes({0xFF, 0x00, 0xE0}).
std::string bytes(std::initializer_list<int> values);
// `value` as `width` big-endian bytes.
std::string bigEndian(std::uint64_t value, int width);
// `value` as four syncsafe bytes (seven bits a byte).
std::string syncsafe(std::uint32_t value);

// The 10-byte ID3v2 header with the size given as a syncsafe number.
std::string header(int major, int revision, int flags, std::uint32_t size);
// A whole tag: the header (revision 0) with the body's size, then the body.
std::string tag(int major, int flags, const std::string& body);

// ID3v2.2 frame: 3-byte id, 3-byte size, data.
std::string frame2(std::string_view id, const std::string& data);
// ID3v2.3 frame: 4-byte id, 4-byte size (of fields and data), flags, flag fields, data.
std::string frame3(std::string_view id, const std::string& data, int flags = 0,
                   const std::string& fields = "");
// ID3v2.4 frame: as version 3, with a syncsafe size.
std::string frame4(std::string_view id, const std::string& data, int flags = 0,
                   const std::string& fields = "");
// A text frame's data: the encoding byte (0 ISO-8859-1, 1 UTF-16, 2 UTF-16BE, 3 UTF-8), then
// the text bytes.
std::string text(int encoding, const std::string& body);
// UTF-8 text as UTF-16 little-endian with its byte order mark, as ID3's encoding 1 holds it
// (characters past U+FFFF as surrogate pairs).
std::string utf16WithBom(const std::string& utf8);

// The 128-byte ID3v1 block; fields are padded with zero bytes to their length. A track number
// makes it ID3v1.1: the comment keeps 28 bytes, a zero byte and the track follow.
struct V1Fields {
    std::string title, artist, album, year, comment;
    int genre = 255;
    int track = 0;
};
std::string v1(const V1Fields& fields);

// `data` compressed as one zlib stream.
std::string zlib(const std::string& data);
// `data` unsynchronised: a zero after every FF that is followed by 00 or by E0 or more, and
// after a closing FF.
std::string unsynchronise(const std::string& data);

// `size` bytes standing for the audio after or before a tag: MPEG-1 Layer III frames (128
// kbit/s, 44.1 kHz, 417 bytes each) of silence, the last one cut to fit.
std::string audio(std::size_t size);
inline constexpr std::size_t kAudioFrameSize = 417;

}  // namespace tunewright::test
