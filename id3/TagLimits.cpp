#include "id3/TagLimits.h"

#include <algorithm>
#include <string>

#include "id3/Errors.h"

namespace id3 {
namespace {

[[noreturn]] void tooMany(const char* what, std::size_t count, std::size_t limit) {
    throw Id3Error(std::string("Too many ") + what + " (" + std::to_string(count) + " > " +
                   std::to_string(limit) + ")");
}

}  // namespace

void TagLimits::countFrame() {
    if (++frames_ > kMaxFrames) tooMany("frames", frames_, kMaxFrames);
}

void TagLimits::countPieces(std::size_t pieces) {
    pieces_ += pieces;
    if (pieces_ > kMaxPieces) tooMany("pieces", pieces_, kMaxPieces);
}

void TagLimits::checkFrameData(std::string_view frameId, std::size_t length) {
    if (length > kMaxFrameData) {
        throw Id3Error("Frame data too long (" + std::string(frameId) + "): (" +
                       std::to_string(length) + " > " + std::to_string(kMaxFrameData) + ")");
    }
}

std::size_t TagLimits::inflateLimitFor(std::size_t compressedSize) {
    compressed_ += compressedSize;
    const std::size_t tagLimit =
        std::min(kMaxTagInflated, kTagInflateAllowance + kMaxInflateRatio * compressed_);
    const std::size_t frameLimit = std::max(kMinFrameInflated, kMaxInflateRatio * compressedSize);
    return std::min(frameLimit, tagLimit - std::min(tagLimit, inflated_));
}

}  // namespace id3
