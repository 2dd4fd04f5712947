/*
 * Finds the "moov" box of an MP4 file and takes from it the duration and the tag items. The
 * constructor walks the top-level boxes, skipping the others, and loads "moov" whole; readMoov
 * then descends through nested views of that buffer. The buffer ends with the constructor, so
 * whatever is kept is copied or decoded into values_ and seconds_. findValue afterwards answers
 * from values_ alone, by way of the table of item names.
 */
#include "Mp4Tag.h"

#include <array>

#include "Boxes.h"
#include "FormatError.h"
#include "Utf8.h"

namespace mp4 {
namespace {

// Ties a box type in the file to the name it is looked up by. The order of the table matters:
// readItems stores the values in it, and findValue searches in it.
struct ItemName {
    std::string_view box;    // the item's box type in ilst
    std::string_view asked;  // the label or ID3 frame id the run asks for
};

// Every item read; "gnre" and "©gen" both give the genre, the one first in the file kept.
inline constexpr std::array<ItemName, 9> kItems = {{
    {"\xA9"
     "alb",
     "album"},
    {"\xA9"
     "ART",
     "performer"},
    {"\xA9"
     "nam",
     "title"},
    {"\xA9"
     "day",
     "year"},
    {"\xA9"
     "gen",
     "genre"},
    {"gnre", "genre"},
    {"aART", "TPE2"},
    {"disk", "TPOS"},
    {"trkn", "track"},
}};

constexpr std::uint32_t kUtf8Type = 1;

// mvhd and mdhd: version (1 byte) and flags (3), then version 0: creation and modification
// times (4 bytes each), time scale (4), duration (4); version 1: the times and the duration in 8.
std::optional<double> durationOf(std::string_view header) {
    if (header.empty()) return std::nullopt;
    const bool wide = header[0] == 1;
    // The time scale follows version, flags and two times: 4 + 4 + 4 = 12, or 4 + 8 + 8 = 20 with
    // wide times. A header must therefore hold 20 bytes, or 32 when wide.
    const std::size_t scaleAt = wide ? 20 : 12;
    const std::size_t width = wide ? 8 : 4;
    if (header.size() < scaleAt + 4 + width) return std::nullopt;
    const std::uint64_t scale = bigEndian(header, scaleAt, 4);
    const std::uint64_t duration = bigEndian(header, scaleAt + 4, width);
    // Zero and all-ones values give no duration, which also keeps the division below from a zero
    // scale. A duration of 215500 at a scale of 1000 gives 215.5 seconds.
    if (scale == 0 || duration == 0 || (wide && duration == UINT64_MAX)) return std::nullopt;
    if (!wide && duration == UINT32_MAX) return std::nullopt;  // unknown
    return double(duration) / double(scale);
}

// Widens char by char without decoding, so it suits ASCII only; here it is given digits and
// parentheses.
id3::Text asciiText(const std::string& text) {
    return id3::Text{std::u32string(text.begin(), text.end())};
}

// A "data" box: type indicator (4 bytes), locale (4), the value.
std::optional<id3::TagValue> itemValue(std::string_view item, std::string_view body,
                                       std::uint64_t offset) {
    const std::optional<Box> data = childBox(body, offset, "data");
    if (!data || data->body.size() < 8) return std::nullopt;
    const std::uint32_t type = static_cast<std::uint32_t>(bigEndian(data->body, 0, 4));
    const std::string_view value = data->body.substr(8);
    // The numeric items are recognised by box type, before the type indicator is looked at. A
    // stored 18 becomes "(17)", the form of a reference to a genre by number; a stored 0 means no
    // genre, and refusing it keeps the subtraction from wrapping.
    if (item == "gnre") {  // an ID3v1 genre number, counted from 1
        if (value.size() < 2 || bigEndian(value, 0, 2) == 0) return std::nullopt;
        std::string reference = "(";
        reference += std::to_string(bigEndian(value, 0, 2) - 1);
        reference += ')';
        return asciiText(reference);
    }
    // The bytes 00 00 00 03 00 0C give "3": the count after the number is not kept, and a number
    // of 0 is treated as absent.
    if (item == "disk" || item == "trkn") {  // 2 bytes of padding, the number, the count
        if (value.size() < 4 || bigEndian(value, 2, 2) == 0) return std::nullopt;
        return asciiText(std::to_string(bigEndian(value, 2, 2)));
    }
    if (type != kUtf8Type || value.empty()) return std::nullopt;
    return id3::Text{base::decodeUtf8Replacing(value)};
}

// Reads exactly `count` bytes or throws.
void readExactly(id3::ByteSource& source, std::size_t count, std::string& into) {
    const std::uint64_t start = source.position();
    if (source.read(count, into) < count)
        throw flac::FormatError("MP4: box runs past the end of the file", start + into.size());
}

}  // namespace

Mp4Tag::Mp4Tag(id3::ByteSource& source) {
    for (std::size_t boxes = 1;; ++boxes) {
        if (boxes > kMaxTopLevelBoxes)
            throw flac::FormatError(
                "MP4: no \"moov\" in the first " + std::to_string(kMaxTopLevelBoxes) + " boxes",
                source.position());
        const std::uint64_t start = source.position();
        std::string header;
        if (source.read(8, header) < 8)
            throw flac::FormatError("MP4: no \"moov\" box", start + header.size());
        std::uint64_t size = bigEndian(header, 0, 4);
        if (size == 1) {
            readExactly(source, 8, header);
            size = bigEndian(header, 8, 8);
        }
        // A size of 0 means the box reaches to the end of the file, so no further box can follow
        // it.
        const bool toTheEnd = size == 0;
        // Comes before the subtraction below, which would wrap to a huge body size if the claimed
        // size were smaller than the header.
        if (!toTheEnd && size < header.size())
            throw flac::FormatError("MP4: box of " + std::to_string(size) + " bytes", start);
        const std::uint64_t bodySize = toTheEnd ? 0 : size - header.size();
        if (std::string_view(header).substr(4, 4) == "moov") {
            // The claimed size is tested before the body is read, so it cannot make the program
            // load more than kMaxMoovBytes.
            if (toTheEnd || bodySize > kMaxMoovBytes)
                throw flac::FormatError("MP4: \"moov\" too long (" + std::to_string(bodySize) +
                                            " > " + std::to_string(kMaxMoovBytes) + ")",
                                        source.position());
            const std::uint64_t bodyStart = source.position();
            std::string moov;
            readExactly(source, static_cast<std::size_t>(bodySize), moov);
            readMoov(moov, bodyStart);
            return;
        }
        if (toTheEnd || source.skip(bodySize) < bodySize)
            throw flac::FormatError("MP4: no \"moov\" box", source.position());
    }
}

void Mp4Tag::readMoov(std::string_view moov, std::uint64_t offset) {
    // The movie header has precedence; only when it gives no usable duration is the media header
    // of the first track asked.
    if (const std::optional<Box> mvhd = childBox(moov, offset, "mvhd"))
        seconds_ = durationOf(mvhd->body);
    if (!seconds_)
        if (const std::optional<Box> trak = childBox(moov, offset, "trak"))
            if (const std::optional<Box> mdia = childBox(trak->body, trak->offset, "mdia"))
                if (const std::optional<Box> mdhd = childBox(mdia->body, mdia->offset, "mdhd"))
                    seconds_ = durationOf(mdhd->body);
    const std::optional<Box> udta = childBox(moov, offset, "udta");
    if (!udta) return;
    std::optional<Box> meta = childBox(udta->body, udta->offset, "meta");
    if (!meta) return;
    // meta is a full box: version and flags before its children (a zero word in practice).
    std::string_view children = meta->body;
    std::uint64_t at = meta->offset;
    // Where the children follow directly, the first word is the size of a box and normally not
    // zero. So 00 00 00 00 is taken for version and flags and passed over, and the file position
    // moves with it.
    if (children.size() >= 4 && bigEndian(children, 0, 4) == 0) {
        children.remove_prefix(4);
        at += 4;
    }
    if (const std::optional<Box> ilst = childBox(children, at, "ilst"))
        readItems(ilst->body, ilst->offset);
}

// Works in two passes: the first collects the usable values in file order, the second stores them
// in table order.
void Mp4Tag::readItems(std::string_view ilst, std::uint64_t offset) {
    std::vector<std::pair<std::string_view, id3::TagValue>> found;
    forEachBox(ilst, offset, [&](const Box& item) {
        // An item without a usable value is not recorded, so a later box of the same type can
        // still supply one.
        for (const ItemName& name : kItems)
            if (item.type == name.box)
                if (std::optional<id3::TagValue> value =
                        itemValue(name.box, item.body, item.offset))
                    found.emplace_back(name.box, std::move(*value));
    });
    for (const ItemName& name : kItems)
        for (auto& [box, value] : found)
            if (box == name.box) {
                // Moving is possible because each box type stands in the table once, so no other
                // row takes the same entry. The break keeps the first value of a type and drops
                // repeats.
                values_.emplace_back(std::string(box), std::move(value));
                break;
            }
}

// Several rows may ask for the same name; the first of them that has a value answers. The pointer
// leads into values_, so it must not be used after the tag is gone.
const id3::TagValue* Mp4Tag::findValue(std::string_view id) const {
    for (const ItemName& name : kItems)
        if (name.asked == id)
            for (const auto& [box, value] : values_)
                if (box == name.box) return &value;
    return nullptr;
}

}  // namespace mp4
