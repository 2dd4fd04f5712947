/*
 * Parses Ogg pages out of bytes and accepts one only when its checksum holds. Two paths share the
 * same parser: one reads forward from a source, fetching header, segment table and body in turn
 * because each tells the length of the next, and throws on failure; the other searches backward
 * through a block of bytes and passes over what does not parse.
 */
#include "OggPage.h"

#include <array>
#include <numeric>

#include "FormatError.h"

namespace ogg {
namespace {

constexpr std::string_view kCapture = "OggS";
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentCountAt = 26;

// Entry i is what eight shift steps make of byte i placed in the top bits, so pageChecksum can
// take a whole byte at a time; entry 1 is 0x04C11DB7.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}();

std::uint64_t littleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::size_t bodyLength(const std::vector<std::uint8_t>& segments) {
    // The initial value sets the type of the sum: in size_t, 255 segments of 255 give 65025, which
    // a byte could not hold.
    return std::accumulate(segments.begin(), segments.end(), std::size_t{0});
}

// The page whose header starts `bytes`, all of it there; absent when it is not one.
std::optional<OggPage> pageAt(std::string_view bytes) {
    if (bytes.size() < kPageHeaderLength || !bytes.starts_with(kCapture) || bytes[4] != 0)
        return std::nullopt;
    OggPage page;
    page.headerType = static_cast<std::uint8_t>(bytes[5]);
    page.granule = static_cast<std::int64_t>(littleEndian(bytes, 6, 8));
    page.serial = static_cast<std::uint32_t>(littleEndian(bytes, 14, 4));
    const std::size_t count = static_cast<unsigned char>(bytes[kSegmentCountAt]);
    if (bytes.size() < kPageHeaderLength + count) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        page.segments.push_back(static_cast<std::uint8_t>(bytes[kPageHeaderLength + i]));
    const std::size_t length = kPageHeaderLength + count + bodyLength(page.segments);
    if (bytes.size() < length) return std::nullopt;
    // Only the page's own bytes are summed, as `bytes` may run on past it.
    if (pageChecksum(bytes.substr(0, length)) != littleEndian(bytes, kChecksumAt, 4))
        return std::nullopt;
    page.body = bytes.substr(kPageHeaderLength + count, length - kPageHeaderLength - count);
    return page;
}

// Appends exactly `count` bytes to `into` or throws.
void readExactly(id3::ByteSource& source, std::size_t count, std::string& into) {
    if (source.read(count, into) < count)
        throw flac::FormatError("Ogg: page runs past the end of the file", source.position());
}

}  // namespace

std::uint32_t pageChecksum(std::string_view page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const auto byte =
            i >= kChecksumAt && i < kChecksumAt + 4 ? 0u : static_cast<unsigned char>(page[i]);
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

OggPage readPage(id3::ByteSource& source) {
    const std::uint64_t start = source.position();
    std::string bytes;
    readExactly(source, kPageHeaderLength, bytes);
    if (!bytes.starts_with(kCapture)) throw flac::FormatError("Ogg: no \"OggS\" page", start);
    if (bytes[4] != 0)
        throw flac::FormatError(
            "Ogg: page of version " + std::to_string(static_cast<unsigned char>(bytes[4])),
            start + 4);
    readExactly(source, static_cast<unsigned char>(bytes[kSegmentCountAt]), bytes);
    std::size_t length = 0;
    for (std::size_t i = kPageHeaderLength; i < bytes.size(); ++i)
        length += static_cast<unsigned char>(bytes[i]);
    readExactly(source, length, bytes);
    // `bytes` now has the magic, the version and exactly the length the table gives, so only the
    // checksum can still fail in pageAt.
    std::optional<OggPage> page = pageAt(bytes);
    if (!page) throw flac::FormatError("Ogg: page checksum does not match", start + kChecksumAt);
    return std::move(*page);
}

std::optional<OggPage> lastPageIn(std::string_view tail, std::uint32_t serial) {
    // Going back from the end meets the last page first. The letters can also stand inside a body,
    // which the checks in pageAt are there to reject. At 0 the search must stop, since at - 1
    // would wrap round to the largest value and start over from the end.
    for (std::size_t at = tail.rfind(kCapture); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : tail.rfind(kCapture, at - 1)) {
        std::optional<OggPage> page = pageAt(tail.substr(at));
        if (page && page->serial == serial && page->granule != -1) return page;
    }
    return std::nullopt;
}

}  // namespace ogg
