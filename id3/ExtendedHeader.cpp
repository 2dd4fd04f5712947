#include "ExtendedHeader.h"

#include "Errors.h"
#include "Integers.h"

namespace id3 {
namespace {

// The extended header's size field: ID3v2.3 extended header, 3.2; ID3v2.4 extended header, 3.2.
constexpr std::uint32_t kSizeFieldLength = 4;

}  // namespace

void _readExtHeader_rev3(TagStream& tag) {
    const auto size = _getInteger(tag._readBytes(kSizeFieldLength, "rev3ehlen"));
    tag._readBytes(size, "rev3ehdata");
}

void _readExtHeader_rev4(TagStream& tag) {
    const std::uint32_t size = _getSyncSafeInt(tag._readBytes(kSizeFieldLength, "rev4ehlen"));
    if (size < kSizeFieldLength) {
        throw Id3Error("Extended header too small (rev4ehlen): (" + std::to_string(size) + " < 4)");
    }
    tag._readBytes(size - kSizeFieldLength, "rev4ehdata");
}

}  // namespace id3
