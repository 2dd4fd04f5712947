// Paths a playlist cannot hold: a line break would split the line, and no player could follow it.
#pragma once

#include <string_view>

namespace tunewright {

// Two single-character searches: find_first_of would test each byte against both.
inline bool holdsLineBreak(std::string_view path) {
    return path.find('\n') != std::string_view::npos || path.find('\r') != std::string_view::npos;
}

}  // namespace tunewright
