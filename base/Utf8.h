// UTF-8 as the project meets it: paths and patterns are bytes that are usually, but not always,
// well-formed UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// The first rule of UTF-8 that the bytes at a place break, in the order they are checked.
enum class Utf8Fault {
    none,
    badLeadByte,      // a byte that starts no sequence: a continuation byte, C0, C1, F5 to FF
    cutShort,         // the text ends before the sequence its lead byte starts
    badContinuation,  // a byte that may not follow: an overlong form, a surrogate, past U+10FFFF
};

// The sequence that starts at one place of a text.
struct Utf8Sequence {
    char32_t codePoint = 0;  // when it is well formed
    std::size_t length = 0;  // 1 to 4 when it is well formed
    Utf8Fault fault = Utf8Fault::none;
};

// Reads the sequence that starts at text[i], i < text.size(): the one decoder both the lenient
// helpers below and the tag reader's strict one are built on.
Utf8Sequence readUtf8Sequence(std::string_view text, std::size_t i);

// The length of the well-formed UTF-8 sequence that starts at text[i] (1 to 4), or 0 when the
// byte there does not start one: a stray continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF, or a sequence cut short.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

// True when the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// The code points of a UTF-8 string. A byte that does not belong to a well-formed sequence
// becomes U+FFFD, so no input fails.
std::u32string decodeUtf8Replacing(std::string_view text);

// Appends the UTF-8 form of one code point. A surrogate or a value past U+10FFFF, which no
// well-formed text holds, is appended as U+FFFD.
void appendUtf8(std::string& out, char32_t c);

}  // namespace base
