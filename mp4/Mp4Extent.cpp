#include "Mp4Extent.h"

#include "Boxes.h"

namespace mp4 {
namespace {

constexpr std::size_t kHeaderLength = 8;
constexpr std::size_t kWideHeaderLength = 16;

}  // namespace

std::optional<std::uint64_t> tagExtent(std::string_view firstBytes) {
    if (firstBytes.size() < kHeaderLength || firstBytes.substr(4, 4) != "ftyp") return std::nullopt;
    std::uint64_t at = 0;
    while (at + kHeaderLength <= firstBytes.size()) {
        std::uint64_t size = bigEndian(firstBytes, at, 4);
        std::size_t header = kHeaderLength;
        if (size == 1) {
            if (at + kWideHeaderLength > firstBytes.size()) return std::nullopt;
            size = bigEndian(firstBytes, at + kHeaderLength, 8);
            header = kWideHeaderLength;
        }
        // A box to the file's end (size 0) or smaller than its header ends the walk here, as it
        // ends the reader's.
        if (size < header || size > UINT64_MAX - at) return std::nullopt;
        if (firstBytes.substr(at + 4, 4) == "moov") return at + size;
        at += size;
    }
    return std::nullopt;
}

}  // namespace mp4
