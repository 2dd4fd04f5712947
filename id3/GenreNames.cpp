/*
 * Maps a genre value to the names it is tested under. testedNames has collectCodePoints split the
 * value into strings and passes each through nameOf, which first decides whether the string is a
 * reference and only then has referencedNumber parse it. The constructor fills the table these
 * lookups read. Names come back as views, so the GenreNames object and the caller's text must
 * outlive them.
 */
#include "GenreNames.h"

#include <optional>
#include <type_traits>
#include <variant>

#include "Genres.h"

namespace id3 {
namespace {

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// White space as Unicode defines it.
bool isSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// "(", one or more digits, ")" at the start.
bool startsWithReference(std::u32string_view value) {
    if (value.size() < 3 || value[0] != U'(') return false;
    std::size_t i = 1;
    while (i < value.size() && isDigit(value[i])) ++i;
    // At least one digit is needed, so "()" fails. Only the start is tested: "(17)Rock" passes
    // here and referencedNumber turns it down.
    return i > 1 && i < value.size() && value[i] == U')';
}

// The number left when every parenthesis is removed and surrounding white space is ignored;
// absent when the rest is not a decimal number. Numbers past the table all read as its size.
std::optional<std::size_t> referencedNumber(std::u32string_view value, std::size_t tableSize) {
    // Parentheses never change the phase, so "(4)(9)" reads as 49, while white space after a digit
    // closes the number, so "(1 7)" is refused.
    enum { Leading, Digits, Trailing } phase = Leading;
    std::size_t n = 0;
    for (const char32_t c : value) {
        if (c == U'(' || c == U')') continue;
        if (isSpace(c) && phase != Digits) continue;
        if (isSpace(c)) {
            phase = Trailing;
        } else if (isDigit(c) && phase != Trailing) {
            phase = Digits;
            // Capping at every digit keeps n from overflowing however long the number is: with 148
            // entries, "(200)" goes 2, 20, 148, and further digits leave it there.
            n = std::min(n * 10 + (c - U'0'), tableSize);
        } else {
            return std::nullopt;
        }
    }
    if (phase == Leading) return std::nullopt;
    return n;
}

// Decimal digits alone, with surrounding white space ignored; `codePoint` reads one unit.
template <typename String, typename CodePoint>
bool isDigitsAlone(const String& value, CodePoint codePoint) {
    std::size_t first = 0;
    while (first < value.size() && isSpace(codePoint(value[first]))) ++first;
    std::size_t end = value.size();
    while (end > first && isSpace(codePoint(value[end - 1]))) --end;
    // An empty or all-blank value is not a number.
    if (first == end) return false;
    for (std::size_t i = first; i < end; ++i)
        if (!isDigit(codePoint(value[i]))) return false;
    return true;
}

}  // namespace

GenreNames::GenreNames() {
    // Each char is widened by itself, which is correct only while the table's names are ASCII.
    for (std::size_t i = 0; i < names_.size(); ++i)
        names_[i].assign(kGenres[i].begin(), kGenres[i].end());
}

bool GenreNames::isBareNumber(std::u32string_view value) {
    return isDigitsAlone(value, [](char32_t c) { return c; });
}

bool GenreNames::holdsBareNumber(const TagValue& value) {
    const auto isBare = [](const auto& s) {
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Text>)
            return isBareNumber(s.codePoints);
        else  // ISO-8859-1: each byte is its code point
            return isDigitsAlone(s.bytes,
                                 [](char c) { return char32_t(static_cast<unsigned char>(c)); });
    };
    if (const auto* list = std::get_if<TagList>(&value)) {
        for (const TagString& s : *list)
            if (std::visit(isBare, s)) return true;
        return false;
    }
    return std::visit(
        [&](const auto& s) {
            // Lists were handled above; this branch exists because std::visit must compile for
            // every alternative, and isBare takes single strings only.
            if constexpr (std::is_same_v<std::decay_t<decltype(s)>, TagList>)
                return false;
            else
                return isBare(s);
        },
        value);
}

std::u32string_view GenreNames::nameOf(std::u32string_view value, BareNumbers bare) const {
    const bool reference =
        startsWithReference(value) || (bare == BareNumbers::AsReferences && isBareNumber(value));
    if (!reference) return value;
    const std::optional<std::size_t> n = referencedNumber(value, names_.size());
    // A capped number equals the table size, so it ends here along with "(148)".
    if (!n || *n >= names_.size()) return kNone;
    return names_[*n];
}

void GenreNames::testedNames(const TagValue* value, std::vector<std::u32string_view>& names,
                             std::vector<std::u32string>& widened, BareNumbers bare) const {
    if (value)
        collectCodePoints(*value, names, widened);
    else
        names.clear();
    for (std::u32string_view& name : names) name = nameOf(name, bare);
    // Covers both a missing value and one that yields no strings; an empty string is an entry and
    // stays as it is.
    if (names.empty()) names.push_back(kNone);
}

}  // namespace id3
