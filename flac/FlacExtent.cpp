#include "FlacExtent.h"

#include "V2Header.h"

namespace flac {
namespace {

constexpr std::string_view kMarker = "fLaC";
// Block header: last-block flag (1 bit), type (7 bits), length (24 bits, big-endian).
constexpr std::uint64_t kBlockHeaderLength = 4;
constexpr int kStreamInfo = 0;
constexpr int kVorbisComment = 4;

// The blocks whose bodies the reader reads; the others it passes over.
bool isRead(int type) {
    return type == kStreamInfo || type == kVorbisComment;
}

unsigned byteAt(std::string_view bytes, std::uint64_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

// Where "fLaC" begins: at the start, or after the ID3v2 tag that begins the bytes.
std::optional<std::uint64_t> markerAt(std::string_view bytes) {
    std::uint64_t at = 0;
    if (bytes.starts_with("ID3")) {
        const std::optional<std::uint64_t> id3End = id3::tagExtent(bytes);
        if (!id3End) return std::nullopt;
        at = *id3End;
    }
    if (at + kMarker.size() > bytes.size() || bytes.substr(at, kMarker.size()) != kMarker)
        return std::nullopt;
    return at;
}

}  // namespace

std::optional<std::uint64_t> tagExtent(std::string_view firstBytes) {
    const std::optional<std::uint64_t> marker = markerAt(firstBytes);
    if (!marker) return std::nullopt;
    std::uint64_t at = *marker + kMarker.size();
    std::optional<std::uint64_t> lastShown;  // the end of the last block whose header is held
    while (at + kBlockHeaderLength <= firstBytes.size()) {
        const bool last = (byteAt(firstBytes, at) & 0x80) != 0;
        const int type = static_cast<int>(byteAt(firstBytes, at) & 0x7F);
        const std::uint64_t length = (std::uint64_t(byteAt(firstBytes, at + 1)) << 16) |
                                     (byteAt(firstBytes, at + 2) << 8) | byteAt(firstBytes, at + 3);
        if (length >= kSoughtOver && !isRead(type)) return at + kBlockHeaderLength;
        at += kBlockHeaderLength + length;
        if (last) return at;
        lastShown = at;
    }
    if (!lastShown) return std::nullopt;
    return *lastShown + kNextBlocksGuess;
}

}  // namespace flac
