/*
 * Interprets the ten header bytes of an ID3v2 tag. _makeHeader only splits them into fields; the
 * major version then decides which frame reader applies and what the flag bits mean. tagExtent
 * works from the raw flags alone, so it can size a tag before anything else of it is read.
 */
#include "V2Header.h"

#include "Errors.h"
#include "ExtendedHeader.h"
#include "Integers.h"

namespace id3 {
namespace {

// ID3v2 header flags, 3.1 of ID3v2.2, ID3v2.3 and ID3v2.4.
constexpr int kUnsynchronisation = 0x80;
constexpr int kCompressionOrExtendedHeader = 0x40;  // version 2: compression; 3, 4: ext. header
constexpr int kExperimental = 0x20;
constexpr int kFooter = 0x10;
// The header, and the footer that repeats it at the tag's end, are ten bytes each.
constexpr std::uint64_t kHeaderLength = 10;

}  // namespace

std::optional<std::uint64_t> tagExtent(std::string_view firstTen) {
    if (firstTen.size() < kHeaderLength || !firstTen.starts_with("ID3")) return std::nullopt;
    const Header header = _makeHeader(firstTen);
    // The footer bit counts in version 4 alone. A size of 257 gives an extent of 267 bytes, or 277
    // with a footer.
    const bool footer = header.majorVersion == 4 && (header.flags & kFooter);
    return kHeaderLength + header.size + (footer ? kHeaderLength : 0);
}

// Indexes the bytes unchecked, so the caller must pass all ten; neither the "ID3" mark nor the
// version is judged here.
Header _makeHeader(std::string_view tenBytes) {
    Header header;
    header.majorVersion = static_cast<unsigned char>(tenBytes[3]);
    header.revision = static_cast<unsigned char>(tenBytes[4]);
    header.flags = static_cast<unsigned char>(tenBytes[5]);
    header.size = _getSyncSafeInt(tenBytes.substr(6, 4));
    return header;
}

FrameReader _chooseFrameReader(const Header& header) {
    switch (header.majorVersion) {
        case 2:
            return _readFrame_rev2;
        case 3:
            return _readFrame_rev3;
        case 4:
            return _readFrame_rev4;
        default:
            throw Id3Error("Unsupported major version: " + std::to_string(header.majorVersion));
    }
}

// Fields are only switched on, not cleared, so they must be off beforehand.
ExtHeaderReader _interpretFlags(Header& header) {
    const int version = header.majorVersion;
    ExtHeaderReader readExtHeader = _pass;
    if (header.flags & kUnsynchronisation) header.bUnsynchronized = true;
    if (header.flags & kCompressionOrExtendedHeader) {
        if (version == 2) header.bCompressed = true;
        if (version == 3) readExtHeader = _readExtHeader_rev3;
        if (version == 4) readExtHeader = _readExtHeader_rev4;
    }
    if (version >= 3 && (header.flags & kExperimental)) header.bExperimental = true;
    if (version == 4 && (header.flags & kFooter)) header.bFooter = true;
    return readExtHeader;
}

}  // namespace id3
