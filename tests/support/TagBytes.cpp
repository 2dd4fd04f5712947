/*
 * Assembles tags from the inside out: text() makes a frame's data, a frame function puts id and
 * size before it, and tag() puts the header before the joined frames. Each layer measures the
 * string it is given, so data must be compressed, and a body unsynchronised, before it is wrapped.
 * header() takes its size as an argument instead and can announce one that does not match what
 * follows. The strings may hold zero bytes, so their length counts and not a terminator.
 */
#include "TagBytes.h"

#include <zlib.h>

#include <stdexcept>

#include "Utf8.h"

namespace tunewright::test {

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

std::string bigEndian(std::uint64_t value, int width) {
    std::string out(static_cast<std::size_t>(width), '\0');
    // Fills from the last byte backwards: 500 in 3 bytes is 00 01 F4. High bytes that do not fit
    // in `width` are dropped.
    for (int i = width - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
    return out;
}

std::string syncsafe(std::uint32_t value) {
    // 300 is 2 * 128 + 44, so it becomes 00 00 02 2C. Four times seven bits hold values below
    // 2^28; higher bits are lost.
    return bytes({static_cast<int>((value >> 21) & 0x7F), static_cast<int>((value >> 14) & 0x7F),
                  static_cast<int>((value >> 7) & 0x7F), static_cast<int>(value & 0x7F)});
}

std::string header(int major, int revision, int flags, std::uint32_t size) {
    return "ID3" + bytes({major, revision, flags}) + syncsafe(size);
}

std::string tag(int major, int flags, const std::string& body) {
    return header(major, 0, flags, static_cast<std::uint32_t>(body.size())) + body;
}

std::string frame2(std::string_view id, const std::string& data) {
    return std::string(id) + bigEndian(data.size(), 3) + data;
}

std::string frame3(std::string_view id, const std::string& data, int flags,
                   const std::string& fields) {
    return std::string(id) + bigEndian(fields.size() + data.size(), 4) + bigEndian(flags, 2) +
           fields + data;
}

std::string frame4(std::string_view id, const std::string& data, int flags,
                   const std::string& fields) {
    return std::string(id) + syncsafe(static_cast<std::uint32_t>(fields.size() + data.size())) +
           bigEndian(flags, 2) + fields + data;
}

std::string text(int encoding, const std::string& body) {
    return static_cast<char>(encoding) + body;
}

std::string utf16WithBom(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (const char32_t c : base::decodeUtf8Replacing(utf8)) {
        if (c < 0x10000) {
            unit(c);
        } else {
            // U+1F3B5 less 0x10000 is 0xF3B5; its top bits, 0x3C, give D83C and its low ten bits,
            // 0x3B5, give DFB5.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string v1(const V1Fields& f) {
    // Cuts or pads to an exact number of bytes, because ID3v1 finds its fields by position alone.
    const auto field = [](const std::string& s, std::size_t length) {
        std::string out = s.substr(0, length);
        out.resize(length, '\0');
        return out;
    };
    // Both forms of the comment take 30 bytes (28 + 2 with a track), so the block stays at 3 + 30
    // + 30 + 30 + 4 + 30 + 1 = 128.
    const std::string comment =
        f.track == 0 ? field(f.comment, 30) : field(f.comment, 28) + bytes({0, f.track});
    return "TAG" + field(f.title, 30) + field(f.artist, 30) + field(f.album, 30) +
           field(f.year, 4) + comment + static_cast<char>(f.genre);
}

std::string zlib(const std::string& data) {
    // compressBound gives the largest size the result can take; compress then stores the real
    // length in `size`, and the string is cut to it.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(size);
    return out;
}

std::string unsynchronise(const std::string& data) {
    std::string out;
    for (std::size_t i = 0; i < data.size(); ++i) {
        out += data[i];
        if (data[i] != '\xFF') continue;
        const bool last = i + 1 == data.size();
        // FF E0 becomes FF 00 E0, so no false MPEG sync remains. FF 00 becomes FF 00 00, or the
        // reader would take the data's own zero for stuffing. FF 41 stays as it is.
        if (last || data[i + 1] == '\0' || static_cast<unsigned char>(data[i + 1]) >= 0xE0)
            out += '\0';
    }
    return out;
}

std::string audio(std::size_t size) {
    std::string frame = "\xFF\xFB\x90\x64";
    // 144 * 128000 / 44100 is 417.96, and a frame without padding rounds that down to 417 bytes.
    frame.resize(kAudioFrameSize, '\0');
    std::string all;
    while (all.size() < size) all += frame;
    all.resize(size);
    return all;
}

}  // namespace tunewright::test
