/*
 * Flattens a tag value, which is a list of strings, a text or a byte string, into UTF-8 or into a
 * small number. Both readers go through the same code point conversion, so the encoding a tag was
 * stored in does not matter to them. Cutting is a separate step on the finished UTF-8.
 */
#include "TagText.h"

#include <algorithm>
#include <variant>

#include "Utf8.h"

namespace tunewright {
namespace {

void appendString(std::string& out, const id3::TagString& s) {
    std::u32string scratch;
    for (char32_t c : id3::codePoints(s, scratch))
        base::appendUtf8(out, c < 0x20 || c == 0x7F ? U' ' : c);  // control characters as spaces
}

}  // namespace

std::string tagText(const id3::TagValue* value) {
    std::string text;
    if (!value) return text;
    if (const auto* list = std::get_if<id3::TagList>(value)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Empty strings keep their separator: "A", "" and "B" give "A//B".
            if (i > 0) text += '/';
            appendString(text, (*list)[i]);
        }
    } else if (const auto* t = std::get_if<id3::Text>(value)) {
        appendString(text, *t);
    } else {
        // std::get throws if the value holds another type, so a new kind of TagValue needs its own
        // branch here and in leadingNumber.
        appendString(text, std::get<id3::Bytes>(*value));
    }
    return text;
}

std::string cutAfterCharacters(std::string text, std::size_t most) {
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < most; ++characters) {
        const std::size_t length = base::utf8SequenceLength(text, at);
        at += length > 0 ? length : 1;  // a stray byte counts as one character
    }
    // Exactly `most` characters are no reason to cut: with 3, "abc" stays and "abcd" becomes "abc"
    // and the ellipsis.
    if (at >= text.size()) return text;
    text.resize(at);
    text += "\xE2\x80\xA6";  // U+2026, the ellipsis
    return text;
}

std::uint16_t leadingNumber(const id3::TagValue* value) {
    if (!value) return 0;
    id3::TagString first;
    if (const auto* list = std::get_if<id3::TagList>(value)) {
        if (list->empty()) return 0;
        first = list->front();
    } else if (const auto* t = std::get_if<id3::Text>(value)) {
        first = *t;
    } else {
        first = std::get<id3::Bytes>(*value);
    }
    std::u32string scratch;
    const std::u32string_view digits = id3::codePoints(first, scratch);
    std::size_t at = 0;
    while (at < digits.size() && digits[at] == U' ') ++at;
    std::uint32_t number = 0;
    // Clamping at each digit keeps the sum at 655359 or less, so a long run of digits cannot wrap;
    // "70000" ends as 65535.
    for (; at < digits.size() && digits[at] >= U'0' && digits[at] <= U'9'; ++at)
        number = std::min<std::uint32_t>(number * 10 + (digits[at] - U'0'), 0xFFFF);
    return static_cast<std::uint16_t>(number);
}

}  // namespace tunewright
