/*
 * Builds ID3v2.3 tags whose size or reading cost grows with the numbers passed in: many frames,
 * many zero-separated pieces, large pictures, or compressed data that inflates far beyond its
 * stored size. Each function composes its frames with frame3() and lets tag() add the header.
 * Where a large or odd frame is the subject, the short kArtist frame stands before it, and in some
 * tags a "TIT2" follows.
 */
#include "StressTags.h"

#include <algorithm>

#include "TagBytes.h"

namespace tunewright::test {
namespace {

const std::string kArtist = frame3("TPE1", text(0, "Q"));

// Zeros go between the pieces and not after the last: 3 pieces give 'a', 0, 'a', 0, 'a', which is
// 5 bytes, and 0 pieces give an empty string.
std::string alternating(std::size_t pieces) {
    std::string body;
    body.reserve(2 * pieces);
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i > 0) body += '\0';
        body += 'a';
    }
    return body;
}

// ID3v2.3 frame flag: compressed, with the inflated size as a 4-byte field.
constexpr int kCompressed = 0x0080;

}  // namespace

std::string manyFramesTag(std::size_t frames) {
    const std::string one = frame3("ZZZZ", "z");
    std::string body = kArtist;
    body.reserve(body.size() + frames * one.size());
    for (std::size_t i = 0; i < frames; ++i) body += one;
    return tag(3, 0, body);
}

std::string manyPiecesTag(std::size_t pieces) {
    return tag(3, 0, frame3("TPE1", text(0, alternating(pieces))));
}

std::string compressedPiecesTag(std::size_t pieces) {
    const std::string data = text(0, alternating(pieces));
    std::string packed = zlib(data);
    // For 1000 pieces the data is 2000 bytes, so the minimum is 2000 / 64 + 1 = 32 bytes, and 32 *
    // 64 = 2048 covers the text. Taking the larger size avoids cutting the zlib stream itself.
    packed.resize(std::max(packed.size(), data.size() / 64 + 1), 'j');
    return tag(3, 0, frame3("TPE1", packed, kCompressed, bigEndian(data.size(), 4)));
}

std::string duplicateIdsTag(std::size_t frames) {
    std::string body;
    for (std::size_t i = 1; i <= frames; ++i)
        body += frame3("TPE1", text(0, "Artist " + std::to_string(i)));
    return tag(3, 0, body);
}

std::string zerosInUrlTag(std::size_t zeros) {
    std::string data(zeros + 2, '\0');
    data.front() = 'a';
    data.back() = 'b';
    return tag(3, 0, kArtist + frame3("WXXX", data));
}

std::string unsynchronisedTag(std::size_t pictureBytes) {
    const std::string body = kArtist + frame3("APIC", std::string(pictureBytes, '\xFF')) +
                             frame3("TIT2", text(0, "After"));
    // Stuffing comes after the frames are built, so frame sizes count the original bytes while the
    // tag's size counts the stuffed ones. The header flag 0x80 tells the reader to undo it.
    return tag(3, 0x80, unsynchronise(body));
}

std::string pictureTag(std::size_t pictureBytes) {
    return tag(3, 0,
               kArtist + frame3("APIC", std::string(pictureBytes, 'p')) +
                   frame3("TIT2", text(0, "After")));
}

std::string compressedTextTag(std::size_t textBytes, std::size_t compressedBytes) {
    const std::string data = text(0, std::string(textBytes, 'a'));
    std::string packed = zlib(data);
    // The stream is padded but not shortened, since a cut would leave it incomplete.
    if (packed.size() < compressedBytes) packed.resize(compressedBytes, 'j');
    return tag(3, 0, kArtist + frame3("TIT2", packed, kCompressed, bigEndian(data.size(), 4)));
}

}  // namespace tunewright::test
