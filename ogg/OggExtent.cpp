/*
 * Walks the Ogg pages from the file's start by their headers and segment tables alone, counting
 * the packets that end in the first page's stream. A page's body may lie beyond the bytes given,
 * since only its length is summed.
 */
#include "OggExtent.h"

#include "OggPage.h"

namespace ogg {
namespace {

constexpr std::string_view kCapture = "OggS";
constexpr std::size_t kSerialAt = 14;
constexpr std::size_t kSegmentCountAt = 26;
// The identification header and the comment header.
constexpr int kPacketsToTag = 2;

std::uint32_t serialAt(std::string_view bytes, std::uint64_t page) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[page + kSerialAt + i]);
    return value;
}

}  // namespace

std::optional<std::uint64_t> tagExtent(std::string_view firstBytes) {
    if (!firstBytes.starts_with(kCapture) || firstBytes.size() < kPageHeaderLength)
        return std::nullopt;
    const std::uint32_t stream = serialAt(firstBytes, 0);
    int packetsEnded = 0;
    std::uint64_t at = 0;  // the page being looked at
    while (at + kPageHeaderLength <= firstBytes.size() &&
           firstBytes.substr(at, kCapture.size()) == kCapture) {
        const std::size_t segments = static_cast<unsigned char>(firstBytes[at + kSegmentCountAt]);
        const std::uint64_t table = at + kPageHeaderLength;
        // `at` still marks this page's start, so the longest page added below covers it whole.
        if (table + segments > firstBytes.size()) break;
        const bool ownStream = serialAt(firstBytes, at) == stream;
        std::uint64_t body = 0;
        bool tagEnds = false;
        for (std::size_t i = 0; i < segments; ++i) {
            const unsigned length = static_cast<unsigned char>(firstBytes[table + i]);
            body += length;
            // A length of 255 means the packet goes on. The loop runs on after the second packet's
            // end because `body` must count the whole page: lengths 255, 10 and 40 give 305.
            if (length < 255 && ownStream && ++packetsEnded == kPacketsToTag) tagEnds = true;
        }
        at = table + segments + body;
        if (tagEnds) return at;
    }
    return at + kMaxPageLength;
}

}  // namespace ogg
