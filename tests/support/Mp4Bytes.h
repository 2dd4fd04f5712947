// MP4 boxes built from readable pieces, for the tests:
//   box("ftyp", "M4A ") + box("moov", mvhd(1000, 5000) + udta(item("\xA9nam", "Song")))
#pragma once

#include <cstdint>
#include <string>

namespace tunewright::test {

// A box: 32-bit size, type, body; `wide`: size 1 and a 64-bit size after the type.
std::string box(const std::string& type, const std::string& body, bool wide = false);
// mvhd (or mdhd, by `type`) of version 0 or 1 with this time scale and duration.
std::string timeHeader(const std::string& type, std::uint32_t scale, std::uint64_t duration,
                       int version = 0);
// An ilst item holding one "data" box: type indicator 1 (UTF-8) for text, 0 for the binary
// values of gnre, disk and trkn.
std::string item(const std::string& type, const std::string& value, std::uint32_t indicator = 1);
// disk and trkn's value: 2 bytes of padding, the number, the count, 2 more bytes.
std::string numberPair(std::uint16_t number, std::uint16_t count);
// udta/meta (a full box: version and flags first)/ilst around the items.
std::string udta(const std::string& items, bool fullMeta = true);

}  // namespace tunewright::test
