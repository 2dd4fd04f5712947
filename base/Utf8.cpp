/*
 * Converts between UTF-8 bytes and code points. Reading rests on one strict decoder: the lead byte
 * selects a sequence length and a range for the second byte, then the continuation bytes are
 * folded in six bits at a time. The other readers walk a text by the length it returns, where 0
 * marks a malformed place: validation stops there, lenient decoding replaces one byte and moves
 * on.
 */
#include "Utf8.h"

namespace base {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The allowed range of the second byte of a sequence, by its lead byte; later continuation
// bytes are always 80 to BF. This rules out overlong forms, surrogates and values past U+10FFFF.
struct Lead {
    std::size_t length;
    unsigned char secondMin, secondMax;
    char32_t bits;
};

// E0, ED, F0 and F4 have narrower second-byte ranges. ED must be tested before the E1 to EF range,
// or ED A0 80 would decode to the surrogate D800.
bool leadOf(unsigned char b, Lead& lead) {
    if (b >= 0xC2 && b <= 0xDF)
        lead = {2, 0x80, 0xBF, b & 0x1Fu};
    else if (b == 0xE0)
        lead = {3, 0xA0, 0xBF, 0};
    else if (b == 0xED)
        lead = {3, 0x80, 0x9F, 0xD};
    else if (b >= 0xE1 && b <= 0xEF)
        lead = {3, 0x80, 0xBF, b & 0x0Fu};
    else if (b == 0xF0)
        lead = {4, 0x90, 0xBF, 0};
    else if (b >= 0xF1 && b <= 0xF3)
        lead = {4, 0x80, 0xBF, b & 0x07u};
    else if (b == 0xF4)
        lead = {4, 0x80, 0x8F, 4};
    else
        return false;
    return true;
}

}  // namespace

Utf8Sequence readUtf8Sequence(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return {b, 1, Utf8Fault::none};
    Lead lead{};
    if (!leadOf(b, lead)) return {0, 0, Utf8Fault::badLeadByte};
    // Since i < text.size(), the subtraction cannot wrap, and passing this check keeps text[i + k]
    // below in bounds.
    if (text.size() - i < lead.length) return {0, 0, Utf8Fault::cutShort};
    char32_t c = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        const bool ok = k == 1 ? next >= lead.secondMin && next <= lead.secondMax
                               : next >= 0x80 && next <= 0xBF;
        if (!ok) return {0, 0, Utf8Fault::badContinuation};
        // For E2 82 AC, c goes from 2 to 0x82 and then to 0x20AC.
        c = (c << 6) | (next & 0x3Fu);
    }
    return {c, lead.length, Utf8Fault::none};
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    return readUtf8Sequence(text, i).length;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {  // most paths are ASCII
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::u32string decodeUtf8Replacing(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence sequence = readUtf8Sequence(text, i);
        decoded += sequence.length ? sequence.codePoint : kReplacement;
        // Only one byte is skipped, so a valid sequence right after the bad byte is still found:
        // E2 41 gives U+FFFD and then A.
        i += sequence.length ? sequence.length : 1;
    }
    return decoded;
}

void appendUtf8(std::string& out, char32_t c) {
    // U+FFFD itself takes the three-byte form below, EF BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace base
