// Tag values as a playlist line needs them: one line of UTF-8 text, or a leading number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "TagValue.h"

namespace tunewright {

// The value as UTF-8 on one line: a byte string read as ISO-8859-1, the strings of a list
// joined by '/', and every control character (line breaks included) made a space. Empty when
// the value is absent (nullptr).
std::string tagText(const id3::TagValue* value);

// `text` (UTF-8) cut after its first `most` characters, with "…" in place of the rest; as it was
// when it has no more. An #EXTINF line stays bounded whatever a tag holds.
std::string cutAfterCharacters(std::string text, std::size_t most);

// The decimal number a value begins with, such as the 3 of a track "3/12" or a disc "1/2"
// (spaces before it allowed; the first string of a list); 0 when it begins with no digit or is
// absent. Numbers past 65535 count as 65535.
std::uint16_t leadingNumber(const id3::TagValue* value);

}  // namespace tunewright
