#include "Id3v1.h"

#include <array>

#include "Genres.h"

namespace id3 {
namespace {

// Field layout of the 128 bytes: offset and length.
struct Field {
    std::string_view id;
    std::size_t offset;
    std::size_t length;
};

constexpr std::array<Field, 6> kFields = {{
    {"v1title", 3, 30},
    {"v1performer", 33, 30},
    {"v1album", 63, 30},
    {"v1year", 93, 4},
    {"v1comment", 97, 30},
    {"v1genre", 127, 1},
}};

// ID3v1.1 keeps a track number in the last comment byte when the byte before it is zero.
constexpr std::size_t kTrackMarker = 125;
constexpr std::size_t kTrack = 126;

constexpr std::string_view kBlanks = " \t\r\n";

// Blanks go from both ends first, then everything from the first zero byte on: spaces that
// stand before the zero bytes filling up a field therefore stay.
std::string_view fieldText(std::string_view field) {
    const auto first = field.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    field = field.substr(first, field.find_last_not_of(kBlanks) - first + 1);
    return field.substr(0, field.find('\0'));
}

std::string genreName(unsigned char number) {
    if (number < kGenres.size()) return std::string(kGenres[number]);
    std::string reference = "(";
    reference += std::to_string(number);
    reference += ')';
    return reference;
}

}  // namespace

void _addV1Frame(std::vector<Frame>& frames, std::string_view id, std::string_view rawData) {
    std::string value = id == "v1genre" ? genreName(static_cast<unsigned char>(rawData[0]))
                                        : std::string(fieldText(rawData));
    if (value.empty()) return;
    Frame& frame = frames.emplace_back();
    frame.id = id;
    frame.rawData = rawData;
    frame.value = Bytes{std::move(value)};
}

std::optional<Id3v1Tag> _readId3v1(ByteSource& source) {
    std::array<char, 128> bytes{};
    if (!source.readLast128(bytes)) return std::nullopt;
    const std::string_view tag(bytes.data(), bytes.size());
    if (!tag.starts_with("TAG")) return std::nullopt;

    Id3v1Tag result;
    result.header.majorVersion = 1;
    result.header.revision = 0;
    for (const Field& field : kFields)
        _addV1Frame(result.frames, field.id, tag.substr(field.offset, field.length));
    if (tag[kTrackMarker] == '\0' && tag[kTrack] != '\0') {
        result.header.revision = 1;
        _addV1Frame(result.frames, "v1track",
                    std::to_string(static_cast<unsigned char>(tag[kTrack])));
    }
    return result;
}

}  // namespace id3
