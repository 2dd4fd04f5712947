// Decoding the UTF-8 strings the windows hand to the core.
#pragma once

#include <string>
#include <string_view>

namespace tunewright {

// The code points of a UTF-8 string. A byte that does not belong to a well-formed sequence
// becomes U+FFFD, so no input fails.
std::u32string decodeUtf8Replacing(std::string_view text);

}  // namespace tunewright
