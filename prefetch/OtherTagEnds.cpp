/*
 * Asks the FLAC, Ogg and MP4 parsers in turn; the first extent found decides the result.
 */
#include "OtherTagEnds.h"

#include "FlacExtent.h"
#include "Mp4Extent.h"
#include "OggExtent.h"

namespace tunewright {

std::optional<OtherTagEnd> otherTagEnd(std::string_view firstBytes) {
    if (const std::optional<std::uint64_t> end = flac::tagExtent(firstBytes))
        return OtherTagEnd{*end, false};
    if (const std::optional<std::uint64_t> end = ogg::tagExtent(firstBytes))
        return OtherTagEnd{*end, false};
    // The true flag makes TagPrefetch go on to the file's size and last 128 bytes.
    if (const std::optional<std::uint64_t> end = mp4::tagExtent(firstBytes))
        return OtherTagEnd{*end, true};
    return std::nullopt;
}

}  // namespace tunewright
