// Tag values written briefly in tables of expected results: T(U"Queen") is a decoded text,
// B("\xE9t\xE9") bytes kept as the tag holds them. Each is one string of a list too:
//   id3::TagList{T(U"a"), B("b")}
#pragma once

#include <string>
#include <utility>

#include "TagValue.h"

namespace tunewright::test {

inline id3::Text T(std::u32string codePoints) {
    return id3::Text{std::move(codePoints)};
}
inline id3::Bytes B(std::string bytes) {
    return id3::Bytes{std::move(bytes)};
}

}  // namespace tunewright::test
