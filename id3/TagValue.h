// The value of one tag frame: a decoded text, undecoded bytes, or a list of those.
// Absence is an empty std::optional<TagValue>.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace id3 {

// Text decoded from a frame's declared encoding, as Unicode code points.
struct Text {
    std::u32string codePoints;
    bool operator==(const Text&) const = default;
};

// Bytes kept as the frame holds them (ID3v1 fields, URL and comment frames, unknown encodings).
struct Bytes {
    std::string bytes;
    bool operator==(const Bytes&) const = default;
};

using TagString = std::variant<Text, Bytes>;
using TagList = std::vector<TagString>;
using TagValue = std::variant<Text, Bytes, TagList>;

// True for an empty text, an empty byte string or a list without elements.
bool isEmpty(const TagValue& value);

// The string as a sequence of code points: a text's own code points, or a byte string's bytes
// read as ISO-8859-1. A text is returned without copying; a byte string is widened into
// `scratch`, which the caller can reuse from one call to the next.
std::u32string_view codePoints(const TagString& s, std::u32string& scratch);
std::u32string_view codePoints(const Bytes& s, std::u32string& scratch);

// Replaces `strings` with the strings of `value` as code points: one for a text or a byte string,
// one per element of a list. Byte strings are widened into `widened`, whose buffers the caller
// reuses from one value to the next; the views last until `widened` is next changed.
void collectCodePoints(const TagValue& value, std::vector<std::u32string_view>& strings,
                       std::vector<std::u32string>& widened);

}  // namespace id3
