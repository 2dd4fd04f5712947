/*
 * Reads counts and sizes through one digit scanner, which stops at the first character that is not
 * a digit and leaves its callers to judge what follows. Mappings and order names are taken
 * character for character, with no trimming of spaces. Text that cannot be used comes back as an
 * absent value or, for a mapping, as a fault.
 */
#include "ShapeValues.h"

#include <limits>
#include <string>
#include <utility>

namespace tunewright {
namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

// The number the digits at the start of `text` give, and how many there are; absent when it is
// too large.
std::optional<std::pair<std::uint64_t, std::size_t>> leadingDigits(std::string_view text) {
    std::uint64_t number = 0;
    std::size_t at = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        // Tested before the multiplication, which would wrap: after 1844674407370955161 a digit 5
        // still fits 64 bits, while a 6 lowers the right side by one and is refused.
        if (number > (kMost - digit) / 10) return std::nullopt;
        number = number * 10 + digit;
    }
    return std::pair{number, at};
}

}  // namespace

std::optional<std::uint64_t> parseCount(std::string_view text) {
    const auto digits = leadingDigits(text);
    if (!digits || digits->second == 0 || digits->second != text.size()) return std::nullopt;
    return digits->first;
}

std::optional<std::uint64_t> parseSize(std::string_view text) {
    const auto digits = leadingDigits(text);
    if (!digits) return std::nullopt;
    const auto [number, at] = *digits;
    // Past this line at most one character is left over, so "700M" goes on with its M and "700MB"
    // is refused.
    if (at == 0 || text.size() - at > 1) return std::nullopt;
    if (at == text.size()) return number;
    int shift = 0;
    switch (text[at]) {
        case 'K':
        case 'k':
            shift = 10;
            break;
        case 'M':
        case 'm':
            shift = 20;
            break;
        case 'G':
        case 'g':
            shift = 30;
            break;
        default:
            return std::nullopt;
    }
    // The shift would drop high bits unnoticed; with G the largest number let through is
    // 17179869183.
    if (number > (kMost >> shift)) return std::nullopt;
    return number << shift;
}

ParsedMapping parseMapping(std::string_view given) {
    ParsedMapping parsed;
    const std::size_t equals = given.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        parsed.fault = MappingFault::NoFrom;
        return parsed;
    }
    parsed.mapping = {std::string(given.substr(0, equals)), std::string(given.substr(equals + 1))};
    for (const char c : parsed.mapping.to) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and
        // pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            parsed.fault = MappingFault::ControlInTo;
            parsed.control = c;
            break;
        }
    }
    return parsed;
}

std::optional<PlaylistOrder> parseOrder(std::string_view name) {
    if (name == "walk") return PlaylistOrder::Walk;
    if (name == "path") return PlaylistOrder::Path;
    if (name == "album") return PlaylistOrder::Album;
    if (name == "shuffle") return PlaylistOrder::Shuffle;
    return std::nullopt;
}

}  // namespace tunewright
