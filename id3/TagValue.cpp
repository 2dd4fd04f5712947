/*
 * Turns the alternatives of a tag value into views of code points. A text is viewed where it
 * stands, while bytes are first widened into a buffer the caller owns, so a view lasts only as
 * long as the value or buffer behind it. When a list is collected, each byte-string element gets a
 * buffer of its own, so that no element overwrites another's view.
 */
#include "TagValue.h"

namespace id3 {

// A list that holds only empty strings is not empty here, since just its element count is asked.
bool isEmpty(const TagValue& value) {
    return std::visit(
        [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Text>)
                return v.codePoints.empty();
            else if constexpr (std::is_same_v<V, Bytes>)
                return v.bytes.empty();
            else
                return v.empty();
        },
        value);
}

std::u32string_view codePoints(const TagString& s, std::u32string& scratch) {
    if (const auto* text = std::get_if<Text>(&s)) return text->codePoints;
    return codePoints(std::get<Bytes>(s), scratch);
}

std::u32string_view codePoints(const Bytes& s, std::u32string& scratch) {
    scratch.resize(s.bytes.size());
    // Going through unsigned char keeps byte E9 at U+00E9 where char is signed.
    for (std::size_t i = 0; i < s.bytes.size(); ++i)
        scratch[i] = static_cast<unsigned char>(s.bytes[i]);
    return scratch;
}

void collectCodePoints(const TagValue& value, std::vector<std::u32string_view>& strings,
                       std::vector<std::u32string>& widened) {
    strings.clear();
    if (const auto* list = std::get_if<TagList>(&value)) {
        // Sized first: views into the buffers must not move while the list is collected.
        if (widened.size() < list->size()) widened.resize(list->size());
        for (std::size_t i = 0; i < list->size(); ++i)
            strings.push_back(codePoints((*list)[i], widened[i]));
    } else if (const auto* text = std::get_if<Text>(&value)) {
        strings.push_back(text->codePoints);
    } else {
        if (widened.empty()) widened.resize(1);
        strings.push_back(codePoints(std::get<Bytes>(value), widened[0]));
    }
}

}  // namespace id3
