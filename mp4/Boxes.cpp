/*
 * Splits a buffer into MP4 boxes without copying: type and body are views into the caller's
 * buffer, which must outlive them. The offset passed along is the buffer's place in the file, so
 * that errors and nested boxes carry file positions.
 */
#include "Boxes.h"

#include <string>

#include "FormatError.h"

namespace mp4 {
namespace {

constexpr std::size_t kHeaderLength = 8;

}  // namespace

std::uint64_t bigEndian(std::string_view bytes, std::uint64_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

Box boxAt(std::string_view bytes, std::uint64_t offset, std::size_t& size) {
    if (bytes.size() < kHeaderLength)
        throw flac::FormatError("MP4: box header runs past its parent (" +
                                    std::to_string(bytes.size()) + " bytes left)",
                                offset);
    std::uint64_t claimed = bigEndian(bytes, 0, 4);
    std::size_t header = kHeaderLength;
    if (claimed == 1) {
        if (bytes.size() < 16)
            throw flac::FormatError("MP4: 64-bit box size runs past its parent", offset);
        claimed = bigEndian(bytes, 8, 8);
        header = 16;
    } else if (claimed == 0) {
        claimed = bytes.size();
    }
    // Guarantees a size of at least 8 that stays within the buffer. forEachBox depends on it: each
    // step moves forward and none removes more than is left.
    if (claimed < header || claimed > bytes.size())
        throw flac::FormatError("MP4: box '" + std::string(bytes.substr(4, 4)) + "' of " +
                                    std::to_string(claimed) + " bytes in " +
                                    std::to_string(bytes.size()),
                                offset);
    size = static_cast<std::size_t>(claimed);
    return {bytes.substr(4, 4), bytes.substr(header, size - header), offset + header};
}

std::optional<Box> childBox(std::string_view bytes, std::uint64_t offset, std::string_view type) {
    std::optional<Box> found;
    // The walk goes on after a match, so a malformed box further along still throws even when the
    // wanted one was found.
    forEachBox(bytes, offset, [&](const Box& box) {
        if (!found && box.type == type) found = box;
    });
    return found;
}

}  // namespace mp4
