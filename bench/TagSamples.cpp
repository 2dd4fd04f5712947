#include "TagSamples.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace bench {
namespace {

// One MPEG-1 Layer III frame header, 128 kbit/s, 44.1 kHz, then silence: 417 bytes.
std::string audio(std::size_t frames) {
    std::string one = "\xFF\xFB\x90\x64";
    one.resize(417, '\0');
    std::string all;
    for (std::size_t i = 0; i < frames; ++i) all += one;
    return all;
}

std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string syncsafe(std::uint32_t value) {
    return {static_cast<char>((value >> 21) & 0x7F), static_cast<char>((value >> 14) & 0x7F),
            static_cast<char>((value >> 7) & 0x7F), static_cast<char>(value & 0x7F)};
}

std::string tagOf(int major, int flags, const std::string& body) {
    return std::string("ID3") + static_cast<char>(major) + '\0' + static_cast<char>(flags) +
           syncsafe(static_cast<std::uint32_t>(body.size())) + body;
}

std::string frameV23(std::string_view id, const std::string& data) {
    return std::string(id) + bigEndian(static_cast<std::uint32_t>(data.size())) + '\0' + '\0' +
           data;
}

// With the frame's unsynchronisation flag; `data` is already unsynchronised.
std::string unsynchronisedFrameV24(std::string_view id, const std::string& data) {
    return std::string(id) + syncsafe(static_cast<std::uint32_t>(data.size())) + '\0' + '\x02' +
           data;
}

std::string latin1(const std::string& text) {
    return '\0' + text;
}

// UTF-16 with a little-endian byte-order mark; `text` holds only ASCII here.
std::string utf16(std::string_view text) {
    std::string data = "\x01\xFF\xFE";
    for (const char c : text) {
        data += c;
        data += '\0';
    }
    return data;
}

std::string utf8(const std::string& text) {
    return '\x03' + text;
}

// A JPEG-like picture of `size` bytes: the markers, and bytes that run through every value.
std::string pictureData(std::size_t size) {
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    for (std::size_t i = jpeg.size(); i + 2 < size; ++i)
        jpeg += static_cast<char>((i * 131) & 0xFF);
    jpeg += "\xFF\xD9";
    return std::string("\0image/jpeg\0\x03\0", 14) + jpeg;
}

// Inserts a zero after every FF followed by 00 or by E0 or more, and after a closing FF.
std::string unsynchronise(const std::string& data) {
    std::string out;
    for (std::size_t i = 0; i < data.size(); ++i) {
        out += data[i];
        if (data[i] != '\xFF') continue;
        const bool last = i + 1 == data.size();
        if (last || data[i + 1] == '\0' || static_cast<unsigned char>(data[i + 1]) >= 0xE0)
            out += '\0';
    }
    return out;
}

std::string textFramesV23() {
    return frameV23("TIT2", latin1("Bohemian Rhapsody")) + frameV23("TPE1", latin1("Queen")) +
           frameV23("TALB", latin1("A Night at the Opera")) + frameV23("TYER", latin1("1975")) +
           frameV23("TCON", latin1("(17)")) + frameV23("TRCK", latin1("11/12")) +
           frameV23("TPE2", latin1("Queen")) + frameV23("TCOM", utf16("Freddie Mercury"));
}

constexpr std::size_t kPadding = 1024;

}  // namespace

std::string typicalV23Tag() {
    return tagOf(3, 0, textFramesV23() + std::string(kPadding, '\0')) + audio(3);
}

std::string v23TagWithPicture() {
    const std::string picture = frameV23("APIC", pictureData(40 * 1024));
    return tagOf(3, 0, textFramesV23() + picture + std::string(kPadding, '\0')) + audio(3);
}

std::string unsynchronisedV24Tag() {
    std::string body;
    for (const auto& [id, text] : {std::pair{"TIT2", "Bohemian Rhapsody"},
                                   {"TPE1", "Queen"},
                                   {"TALB", "A Night at the Opera"},
                                   {"TDRC", "1975"},
                                   {"TCON", "Rock"},
                                   {"TRCK", "11/12"},
                                   {"TPE2", "Queen"},
                                   {"TCOM", "Freddie Mercury"}})
        body += unsynchronisedFrameV24(id, unsynchronise(utf8(text)));
    const std::string plainPicture = pictureData(20 * 1024);
    const std::string picture = unsynchronise(plainPicture);
    body += unsynchronisedFrameV24("APIC", picture);
    // A reader that un-stuffs the whole tag reads past the picture by the zeros inserted into
    // it: the padding holds at least that many bytes.
    body += std::string(picture.size() - plainPicture.size() + kPadding, '\0');
    return tagOf(4, 0x80, body) + audio(3);
}

std::string id3v1File() {
    auto field = [](std::string text, std::size_t length) {
        text.resize(length, '\0');
        return text;
    };
    const std::string tag = "TAG" + field("Bohemian Rhapsody", 30) + field("Queen", 30) +
                            field("A Night at the Opera", 30) + "1975" + field("", 28) + '\0' +
                            '\x0B' + '\x11';
    return audio(10) + tag;
}

}  // namespace bench
