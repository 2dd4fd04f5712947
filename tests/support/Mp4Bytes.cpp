/*
 * Builds MP4 boxes from the inside out: a box's size counts its body, so the body must be finished
 * before it is wrapped.
 */
#include "Mp4Bytes.h"

#include "TagBytes.h"

namespace tunewright::test {

// The size includes the header, 8 bytes or 16 when wide: "ftyp" around "M4A " says 12. `type` must
// be four bytes long for that to hold.
std::string box(const std::string& type, const std::string& body, bool wide) {
    if (wide) return bigEndian(1, 4) + type + bigEndian(16 + body.size(), 8) + body;
    return bigEndian(8 + body.size(), 4) + type + body;
}

std::string timeHeader(const std::string& type, std::uint32_t scale, std::uint64_t duration,
                       int version) {
    // Version 1 widens both times and the duration to 8 bytes; the time scale stays at 4.
    const int width = version == 1 ? 8 : 4;
    std::string body = bigEndian(static_cast<std::uint64_t>(version) << 24, 4);
    body += bigEndian(0, width) + bigEndian(0, width) + bigEndian(scale, 4) +
            bigEndian(duration, width) + std::string(80, '\0');
    return box(type, body);
}

std::string item(const std::string& type, const std::string& value, std::uint32_t indicator) {
    // "Song" makes a data box of 8 + 4 + 4 + 4 = 20 bytes, inside an item of 28.
    return box(type, box("data", bigEndian(indicator, 4) + bigEndian(0, 4) + value));
}

std::string numberPair(std::uint16_t number, std::uint16_t count) {
    return bigEndian(0, 2) + bigEndian(number, 2) + bigEndian(count, 2) + bigEndian(0, 2);
}

std::string udta(const std::string& items, bool fullMeta) {
    const std::string ilst = box("ilst", items);
    return box("udta", box("meta", (fullMeta ? bigEndian(0, 4) : std::string()) +
                                       box("hdlr", std::string(25, '\0')) + ilst));
}

}  // namespace tunewright::test
