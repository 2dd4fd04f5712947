#include "Id3Fixture.h"

namespace {

// 28-bit sizes of the tag header: four bytes of seven bits each.
std::string syncsafe(std::size_t size) {
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i, size >>= 7) bytes[i] = static_cast<char>(size & 0x7f);
    return bytes;
}

std::string bigEndian32(std::size_t size) {
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i, size >>= 8) bytes[i] = static_cast<char>(size & 0xff);
    return bytes;
}

// ID3v2.3 frame: id, plain 32-bit size, two flag bytes, then encoding 0 and the text.
std::string textFrame(const std::string& id, const std::string& text) {
    const std::string data = std::string(1, '\0') + text;
    return id + bigEndian32(data.size()) + std::string(2, '\0') + data;
}

const std::string kAudio = "\xff\xfb\x90\x00" + std::string(60, '\0');

}  // namespace

std::string taggedMp3(const std::vector<std::pair<std::string, std::string>>& textFrames) {
    std::string frames;
    for (const auto& [id, text] : textFrames) frames += textFrame(id, text);
    return "ID3" + std::string{3, 0, 0} + syncsafe(frames.size()) + frames + kAudio;
}

std::string untaggedMp3() {
    return kAudio;
}
