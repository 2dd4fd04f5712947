// Small ID3 tags built from readable pieces, for files the filter reads in the tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tunewright::test {

// An ID3v2.3 frame: four-character id, 32-bit big-endian size, two flag bytes, data.
std::string frame23(std::string_view id, std::string_view data);
// A text frame's data: the encoding byte (0 ISO-8859-1, 1 UTF-16, 3 UTF-8), then the text.
std::string textData(std::uint8_t encoding, std::string_view text);
// An ID3v2.3 tag around the frames: "ID3", version 3.0, no flags, syncsafe size.
std::string tag23(std::string_view frames);
// The 128-byte ID3v1 tag: "TAG", title, artist, album (30 bytes each), year (4), comment (30),
// genre byte; fields padded with zero bytes.
std::string tag1(std::string_view title, std::string_view artist, std::string_view album,
                 std::string_view year, std::uint8_t genre);
// Some bytes standing for the audio after or before a tag.
std::string audio();

}  // namespace tunewright::test
