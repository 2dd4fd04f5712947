#include "TagSamples.h"

#include <string_view>
#include <utility>

#include "TagBytes.h"

namespace bench {
namespace {

using namespace tunewright::test;

// A few MPEG audio frames after the tag.
std::string audioFrames(std::size_t count) {
    return audio(count * kAudioFrameSize);
}

std::string latin1(const std::string& s) {
    return text(0, s);
}

// UTF-16 with a little-endian byte-order mark; `s` holds only ASCII here.
std::string utf16(std::string_view s) {
    std::string units = "\xFF\xFE";
    for (const char c : s) {
        units += c;
        units += '\0';
    }
    return text(1, units);
}

// A JPEG-like picture of `size` bytes: the markers, and bytes that run through every value.
std::string pictureData(std::size_t size) {
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    for (std::size_t i = jpeg.size(); i + 2 < size; ++i)
        jpeg += static_cast<char>((i * 131) & 0xFF);
    jpeg += "\xFF\xD9";
    return std::string("\0image/jpeg\0\x03\0", 14) + jpeg;
}

std::string textFramesV23() {
    return frame3("TIT2", latin1("Bohemian Rhapsody")) + frame3("TPE1", latin1("Queen")) +
           frame3("TALB", latin1("A Night at the Opera")) + frame3("TYER", latin1("1975")) +
           frame3("TCON", latin1("(17)")) + frame3("TRCK", latin1("11/12")) +
           frame3("TPE2", latin1("Queen")) + frame3("TCOM", utf16("Freddie Mercury"));
}

// ID3v2.4 frame with its unsynchronisation flag (4.1.2); `data` is already unsynchronised.
std::string unsynchronisedFrameV24(std::string_view id, const std::string& data) {
    constexpr int kUnsynchronisedFrame = 0x0002;
    return frame4(id, data, kUnsynchronisedFrame);
}

constexpr std::size_t kPadding = 1024;

}  // namespace

std::string typicalV23Tag() {
    return tag(3, 0, textFramesV23() + std::string(kPadding, '\0')) + audioFrames(3);
}

std::string v23TagWithPicture() {
    const std::string picture = frame3("APIC", pictureData(40 * 1024));
    return tag(3, 0, textFramesV23() + picture + std::string(kPadding, '\0')) + audioFrames(3);
}

std::string unsynchronisedV24Tag() {
    std::string body;
    for (const auto& [id, value] : {std::pair{"TIT2", "Bohemian Rhapsody"},
                                    {"TPE1", "Queen"},
                                    {"TALB", "A Night at the Opera"},
                                    {"TDRC", "1975"},
                                    {"TCON", "Rock"},
                                    {"TRCK", "11/12"},
                                    {"TPE2", "Queen"},
                                    {"TCOM", "Freddie Mercury"}})
        body += unsynchronisedFrameV24(id, unsynchronise(text(3, value)));
    const std::string plainPicture = pictureData(20 * 1024);
    const std::string picture = unsynchronise(plainPicture);
    body += unsynchronisedFrameV24("APIC", picture);
    // A reader that un-stuffs the whole tag reads past the picture by the zeros inserted into
    // it: the padding holds at least that many bytes.
    body += std::string(picture.size() - plainPicture.size() + kPadding, '\0');
    constexpr int kUnsynchronisedTag = 0x80;
    return tag(4, kUnsynchronisedTag, body) + audioFrames(3);
}

std::string id3v1File() {
    return audioFrames(10) +
           v1({"Bohemian Rhapsody", "Queen", "A Night at the Opera", "1975", "", 17, 11});
}

}  // namespace bench
