// Decoding the text of ID3v2 text frames by their encoding byte.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace id3 {

// Indexed by a text frame's encoding byte.
inline constexpr std::array<std::string_view, 4> _encodings = {"iso8859-1", "utf-16", "utf-16be",
                                                               "utf-8"};

// Decodes `bytes` in `_encodings[encoding]` (0 to 3). Throws DecodeError, naming `frameId`, for
// text that is not well formed: UTF-8 that breaks the rules of the standard (overlong forms,
// surrogates, values past U+10FFFF, cut-off sequences), UTF-16 of odd length, and UTF-16 with
// an unpaired surrogate.
//
// UTF-16 (encoding 1) without a byte-order mark is read big-endian: that is the byte order the
// Unicode standard (and RFC 2781) prescribes for unmarked UTF-16, it is the order of the other
// UTF-16 encoding ID3 defines (2), and it gives the same result on every machine.
std::u32string decodeText(std::string_view bytes, unsigned encoding, std::string_view frameId);

// Checks `bytes` as decodeText decodes them, with the same errors, without building the text.
// Returns how many U+0000 code points lie between its first and its last other code point: what
// splitting the text at its zeros needs to know.
std::size_t checkText(std::string_view bytes, unsigned encoding, std::string_view frameId);

// The zero bytes between the first and the last other byte.
std::size_t innerZeroBytes(std::string_view bytes);

}  // namespace id3
