#include "TagBytes.h"

namespace tunewright::test {
namespace {

std::string bigEndian32(std::size_t n, int bitsPerByte) {
    const unsigned mask = (1u << bitsPerByte) - 1;
    std::string bytes;
    for (int shift = 3 * bitsPerByte; shift >= 0; shift -= bitsPerByte)
        bytes += static_cast<char>((n >> shift) & mask);
    return bytes;
}

std::string field(std::string_view text, std::size_t length) {
    std::string bytes(text.substr(0, length));
    bytes.resize(length, '\0');
    return bytes;
}

}  // namespace

std::string frame23(std::string_view id, std::string_view data) {
    return std::string(id) + bigEndian32(data.size(), 8) + std::string(2, '\0') + std::string(data);
}

std::string textData(std::uint8_t encoding, std::string_view text) {
    return static_cast<char>(encoding) + std::string(text);
}

std::string tag23(std::string_view frames) {
    return "ID3" + std::string{3, 0, 0} + bigEndian32(frames.size(), 7) + std::string(frames);
}

std::string tag1(std::string_view title, std::string_view artist, std::string_view album,
                 std::string_view year, std::uint8_t genre) {
    return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
           field("", 30) + static_cast<char>(genre);
}

std::string audio() {
    return std::string(300, '\xAA');
}

}  // namespace tunewright::test
