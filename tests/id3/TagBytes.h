// Readable pieces of tag bytes for the reader's tests: headers, frames, padding, ID3v1 blocks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "id3/Reader.h"

namespace tagbytes {

// Bytes given as numbers: bytes({0xFF, 0x00, 0xE0}).
std::string bytes(std::initializer_list<int> values);
// `value` as `width` big-endian bytes.
std::string bigEndian(std::uint64_t value, int width);
// `value` as four syncsafe bytes (seven bits a byte).
std::string syncsafe(std::uint32_t value);

// The 10-byte ID3v2 header with the size given as a syncsafe number.
std::string header(int major, int revision, int flags, std::uint32_t size);
// A whole tag: the header with the body's size, then the body.
std::string tag(int major, int flags, const std::string& body);

// ID3v2.2 frame: 3-byte id, 3-byte size, data.
std::string frame2(std::string_view id, const std::string& data);
// ID3v2.3 frame: 4-byte id, 4-byte size (of fields and data), flags, flag fields, data.
std::string frame3(std::string_view id, const std::string& data, int flags = 0,
                   const std::string& fields = "");
// ID3v2.4 frame: as version 3, with a syncsafe size.
std::string frame4(std::string_view id, const std::string& data, int flags = 0,
                   const std::string& fields = "");
// A text frame's data: the encoding byte, then the text bytes.
std::string text(int encoding, const std::string& body);

// The 128-byte ID3v1 block; fields are padded with zero bytes to their length.
struct V1Fields {
    std::string title, artist, album, year, comment;
    int genre = 255;
};
std::string v1(const V1Fields& fields);

// `data` compressed as one zlib stream.
std::string zlib(const std::string& data);

// Reads `data` through a stream.
id3::Reader readStream(const std::string& data);

// The message of the error that reading `data` throws, or "(no error)".
std::string errorOf(const std::string& data);

// A file in the test's temporary folder, removed again when the object goes away.
class TempFile {
  public:
    explicit TempFile(const std::string& data);
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace tagbytes
