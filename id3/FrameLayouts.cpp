#include "FrameLayouts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Errors.h"
#include "Integers.h"
#include "Interpret.h"

namespace id3 {
namespace {

constexpr std::string_view _validIdChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// For each byte value, whether _validIdChars holds it: ids are checked for every frame and for
// the padding that ends the tag.
constexpr std::array<bool, 256> kIsValidIdChar = [] {
    std::array<bool, 256> table{};
    for (const char c : _validIdChars) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// Frame header lengths: ID3v2.2 frames overview, 3.2; ID3v2.3 frame overview, 3.3; ID3v2.4
// frame overview, 4.
constexpr std::int64_t kRev2HeaderLength = 6;
constexpr std::int64_t kRev34HeaderLength = 10;

// ID3v2.3 frame header flags, 3.3.1.
constexpr int kRev3TagAlterPreserve = 0x8000;
constexpr int kRev3FileAlterPreserve = 0x4000;
constexpr int kRev3ReadOnly = 0x2000;
constexpr int kRev3Compressed = 0x0080;
constexpr int kRev3Encrypted = 0x0040;
constexpr int kRev3InGroup = 0x0020;

// ID3v2.4 frame status flags, 4.1.1.
constexpr int kRev4TagAlterPreserve = 0x4000;
constexpr int kRev4FileAlterPreserve = 0x2000;
constexpr int kRev4ReadOnly = 0x1000;
// ID3v2.4 frame format flags, 4.1.2.
constexpr int kRev4InGroup = 0x0040;
constexpr int kRev4Compressed = 0x0008;
constexpr int kRev4Encrypted = 0x0004;
constexpr int kRev4Unsynchronized = 0x0002;
constexpr int kRev4DataLengthIndicator = 0x0001;

// A field of `N` bytes of a frame header.
template <std::size_t N>
std::array<char, N> readField(TagStream& tag, std::string_view desc) {
    std::array<char, N> field;
    tag._readInto(field.data(), N, desc);
    return field;
}

std::string_view view(const auto& field) {
    return {field.data(), field.size()};
}

// Reads the frame id into the frame, or gives it back and returns false when it is not a valid
// id.
template <std::size_t N>
bool readId(TagStream& tag, Frame& frame, std::string_view desc) {
    const std::array<char, N> id = readField<N>(tag, desc);
    if (!_isValidId(view(id))) {
        tag._unreadBytes(N);
        return false;
    }
    frame.id.assign(view(id));
    return true;
}

std::uint8_t readByte(TagStream& tag, std::string_view desc) {
    return static_cast<std::uint8_t>(readField<1>(tag, desc)[0]);
}

// The frame header's size and 16-bit flags, the flags taken as a signed number.
void readSizeAndFlags(TagStream& tag, Frame& frame, bool syncsafe, std::string_view desc) {
    const std::array<char, 6> head = readField<6>(tag, desc);
    const std::string_view bytes = view(head);
    frame.size = syncsafe ? _getSyncSafeInt(bytes.substr(0, 4))
                          : static_cast<std::uint32_t>(_getInteger(bytes.substr(0, 4)));
    frame.flags = static_cast<std::int16_t>(_getInteger(bytes.substr(4, 2)));
}

// Reads the frame's data: its declared size less the flag fields already read. A size too
// small to hold those fields is a malformed frame, not a negative read. Data that is held is
// charged to the tag's limits before it is read (data that does not fit in the tag is a Long
// read, as for any frame): the data the reader interprets always, any other data only when every
// frame's data is wanted; otherwise that is passed over.
void readData(TagStream& tag, Frame& frame, std::int64_t fieldBytes, FrameData data,
              TagLimits& limits, std::string_view desc) {
    const std::int64_t length = static_cast<std::int64_t>(frame.size) - fieldBytes;
    if (length < 0) {
        throw Id3Error("Frame too small for its flag fields (" + frame.id + "): (" +
                       std::to_string(frame.size) + " < " + std::to_string(fieldBytes) + ")");
    }
    const bool held = data == FrameData::All || _isInterpreted(frame);
    if (held && length <= tag.bytesLeft())
        limits.chargeFrameData(frame.id, static_cast<std::size_t>(length));
    if (held) {
        tag._readBytes(static_cast<std::size_t>(length), desc, frame.rawData);
        return;
    }
    tag._skipBytes(static_cast<std::size_t>(length), desc);
    if (data == FrameData::AllValues) frame.passedOver = static_cast<std::uint32_t>(length);
}

}  // namespace

bool _isValidId(std::string_view id) {
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return kIsValidIdChar[static_cast<unsigned char>(c)]; });
}

bool _readFrame_rev2(TagStream& tag, FrameData data, TagLimits& limits, Frame& frame) {
    if (tag.bytesLeft() < kRev2HeaderLength) return false;
    if (!readId<3>(tag, frame, "rev2id")) return false;
    frame.size = static_cast<std::uint32_t>(_getInteger(view(readField<3>(tag, "rev2len"))));
    readData(tag, frame, 0, data, limits, "rev2data");
    return true;
}

bool _readFrame_rev3(TagStream& tag, FrameData data, TagLimits& limits, Frame& frame) {
    if (tag.bytesLeft() < kRev34HeaderLength) return false;
    if (!readId<4>(tag, frame, "rev3id")) return false;
    readSizeAndFlags(tag, frame, false, "rev3head");
    const int flags = frame.flags;
    std::int64_t fieldBytes = 0;
    frame.bTagAlterPreserve = flags & kRev3TagAlterPreserve;
    frame.bFileAlterPreserve = flags & kRev3FileAlterPreserve;
    frame.bReadOnly = flags & kRev3ReadOnly;
    if (flags & kRev3Compressed) {
        frame.bCompressed = true;
        frame.decompressedSize = _getInteger(view(readField<4>(tag, "decompsize")));
        fieldBytes += 4;
    }
    if (flags & kRev3Encrypted) {
        frame.bEncrypted = true;
        frame.encryptionMethod = readByte(tag, "encrmethod");
        fieldBytes += 1;
    }
    if (flags & kRev3InGroup) {
        frame.bInGroup = true;
        frame.groupid = readByte(tag, "groupid");
        fieldBytes += 1;
    }
    readData(tag, frame, fieldBytes, data, limits, "rev3data");
    return true;
}

bool _readFrame_rev4(TagStream& tag, FrameData data, TagLimits& limits, Frame& frame) {
    if (tag.bytesLeft() < kRev34HeaderLength) return false;
    if (!readId<4>(tag, frame, "rev4id")) return false;
    readSizeAndFlags(tag, frame, true, "rev4head");
    const int flags = frame.flags;
    std::int64_t fieldBytes = 0;
    frame.bTagAlterPreserve = flags & kRev4TagAlterPreserve;
    frame.bFileAlterPreserve = flags & kRev4FileAlterPreserve;
    frame.bReadOnly = flags & kRev4ReadOnly;
    if (flags & kRev4InGroup) {
        frame.bInGroup = true;
        frame.groupid = readByte(tag, "groupid");
        fieldBytes += 1;
    }
    frame.bCompressed = flags & kRev4Compressed;
    if (flags & kRev4Encrypted) {
        frame.bEncrypted = true;
        frame.encryptionMethod = readByte(tag, "encrmethod");
        fieldBytes += 1;
    }
    if (flags & kRev4Unsynchronized) frame.bUnsynchronized = true;
    if (flags & kRev4DataLengthIndicator) {
        frame.datalen = _getSyncSafeInt(view(readField<4>(tag, "datalen")));
        fieldBytes += 4;
    }
    readData(tag, frame, fieldBytes, data, limits, "rev4data");
    return true;
}

}  // namespace id3
