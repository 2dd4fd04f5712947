/*
 * Keeps running totals for one tag and throws Id3Error when a count passes its limit; inflated
 * bytes draw on the same total as stored data.
 */
#include "TagLimits.h"

#include <string>

#include "Errors.h"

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

void TagLimits::chargeFrameData(std::string_view frameId, std::size_t length) {
    const std::size_t left = kMaxFrameData - charged_;
    // Compared with what is left, so a huge length cannot wrap the sum.
    if (length > left) {
        throw Id3Error("Frame data too long (" + std::string(frameId) + "): (" +
                       std::to_string(length) + " > " + std::to_string(left) + ")");
    }
    charged_ += length;
}

void TagLimits::spendInflated(std::size_t inflatedSize) {
    // Relies on the caller having kept to inflateLimit(); past it, the subtractions from
    // kMaxFrameData would wrap.
    charged_ += inflatedSize;
}

}  // namespace id3
