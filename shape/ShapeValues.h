// The playlist shape's values as people type them, read the one way for the command line and the
// window: counts, sizes, "FROM=TO" mappings and the orders' names. Each caller words its own
// message for a value that cannot be used.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "PlaylistShape.h"

namespace tunewright {

// A whole number of decimal digits only. Absent when the text is not one, or too large.
std::optional<std::uint64_t> parseCount(std::string_view text);

// A size given as bytes, or with K, M or G (1024-based; k, m, g too): "700M". Absent when the
// text is not one, or too large.
std::optional<std::uint64_t> parseSize(std::string_view text);

// Why a "FROM=TO" is not a mapping.
enum class MappingFault {
    None,
    NoFrom,       // no '=', or nothing before it
    ControlInTo,  // TO holds a control character: a line break would split a playlist's line,
                  // and the others belong in no path a player is meant to read
};

struct ParsedMapping {
    PathMapping mapping;
    MappingFault fault = MappingFault::None;
    char control = 0;  // the first control character in TO, for ControlInTo
};

// "FROM=TO", cut at its first '='.
ParsedMapping parseMapping(std::string_view given);

// The orders by the names the command line gives them: "walk", "path", "album", "shuffle".
std::optional<PlaylistOrder> parseOrder(std::string_view name);

}  // namespace tunewright
