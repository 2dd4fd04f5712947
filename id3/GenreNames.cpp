#include "GenreNames.h"

#include <optional>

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
    return i > 1 && i < value.size() && value[i] == U')';
}

// The number left when every parenthesis is removed and surrounding white space is ignored;
// absent when the rest is not a decimal number. Numbers past the table all read as its size.
std::optional<std::size_t> referencedNumber(std::u32string_view value, std::size_t tableSize) {
    enum { Leading, Digits, Trailing } phase = Leading;
    std::size_t n = 0;
    for (const char32_t c : value) {
        if (c == U'(' || c == U')') continue;
        if (isSpace(c) && phase != Digits) continue;
        if (isSpace(c)) {
            phase = Trailing;
        } else if (isDigit(c) && phase != Trailing) {
            phase = Digits;
            n = std::min(n * 10 + (c - U'0'), tableSize);
        } else {
            return std::nullopt;
        }
    }
    if (phase == Leading) return std::nullopt;
    return n;
}

}  // namespace

GenreNames::GenreNames() {
    for (std::size_t i = 0; i < names_.size(); ++i)
        names_[i].assign(kGenres[i].begin(), kGenres[i].end());
}

std::u32string_view GenreNames::nameOf(std::u32string_view value) const {
    if (!startsWithReference(value)) return value;
    const std::optional<std::size_t> n = referencedNumber(value, names_.size());
    if (!n || *n >= names_.size()) return kNone;
    return names_[*n];
}

void GenreNames::testedNames(const TagValue* value, std::vector<std::u32string_view>& names,
                             std::vector<std::u32string>& widened) const {
    if (value)
        collectCodePoints(*value, names, widened);
    else
        names.clear();
    for (std::u32string_view& name : names) name = nameOf(name);
    if (names.empty()) names.push_back(kNone);
}

}  // namespace id3
