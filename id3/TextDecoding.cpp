/*
 * Decodes the bytes of a text frame, or checks them, with one set of decoders. The decoders for
 * UTF-8 and UTF-16 are templates that hand each code point to a sink: one sink builds the string,
 * the other only counts zeros, so decoding and checking accept and refuse the same input. A sink
 * is told the upper bound of code points before it is given the first one.
 */
#include "TextDecoding.h"

#include <algorithm>
#include <cstdio>

#include "Errors.h"
#include "Utf8.h"

namespace id3 {
namespace {

std::string hexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

[[noreturn]] void fail(std::string_view frameId, std::string_view what, std::size_t offset) {
    throw DecodeError("Frame " + std::string(frameId) + ": " + std::string(what) + " at byte " +
                      std::to_string(offset) + " of its text");
}

// Each byte is a code point of its own, so no input can fail.
std::u32string decodeLatin1(std::string_view bytes) {
    std::u32string text(bytes.size(), U'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
    return text;
}

// Builds the decoded text: sized once for the most code points the bytes can hold, written in
// place, and cut to what they held.
class TextBuilder {
  public:
    // Must run before the first code point arrives: writing goes through a raw pointer with no
    // bounds check, so a bound set too low would let it run past the string.
    void reserve(std::size_t n) {
        text_.resize(n);
        next_ = text_.data();
    }
    void operator()(char32_t c) { *next_++ = c; }
    std::u32string take() {
        text_.resize(static_cast<std::size_t>(next_ - text_.data()));
        return std::move(text_);
    }

  private:
    std::u32string text_;
    char32_t* next_ = nullptr;
};

// Keeps of the decoded text only what splitting it at its U+0000 code points needs: the zeros
// between its first and its last other code point.
class InnerZeroCounter {
  public:
    void reserve(std::size_t) {}
    void operator()(char32_t c) {
        if (c != 0) {
            // Zeros count only once another code point follows them, and leading ones are dropped.
            // For 0 A 0 0 B 0, A adds nothing, B adds 2 and the last zero stays pending, so the
            // result is 2.
            inner_ += seenOther_ ? pending_ : 0;
            pending_ = 0;
            seenOther_ = true;
        } else {
            ++pending_;
        }
    }
    std::size_t innerZeros() const { return inner_; }

  private:
    bool seenOther_ = false;
    std::size_t pending_ = 0;  // zeros since the last other code point
    std::size_t inner_ = 0;
};

// The reader's own words for each rule the text breaks.
[[noreturn]] void failUtf8(std::string_view bytes, std::size_t i, base::Utf8Fault fault,
                           std::string_view frameId) {
    switch (fault) {
        case base::Utf8Fault::badLeadByte:
            fail(frameId, "invalid UTF-8 byte " + hexByte(static_cast<unsigned char>(bytes[i])), i);
        case base::Utf8Fault::cutShort:
            fail(frameId, "cut-off UTF-8 sequence", i);
        default:
            fail(frameId, "invalid UTF-8 sequence", i);
    }
}

template <typename Sink>
void decodeUtf8Strictly(std::string_view bytes, std::string_view frameId, Sink& sink) {
    // A sequence has at least one byte for its code point, so the byte count is a sufficient
    // bound.
    sink.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {  // most tag text is ASCII
            sink(b);
            ++i;
            continue;
        }
        const base::Utf8Sequence sequence = base::readUtf8Sequence(bytes, i);
        if (sequence.fault != base::Utf8Fault::none) failUtf8(bytes, i, sequence.fault, frameId);
        sink(sequence.codePoint);
        i += sequence.length;
    }
}

template <typename Sink>
void decodeUtf16(std::string_view bytes, bool bigEndian, std::string_view frameId, Sink& sink) {
    // An even length is what lets unit() read byte i + 1 at each step of the loop.
    if (bytes.size() % 2 != 0) {
        throw DecodeError("Frame " + std::string(frameId) + ": UTF-16 text of odd length (" +
                          std::to_string(bytes.size()) + " bytes)");
    }
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    };
    sink.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        if (u < 0xD800 || u > 0xDFFF) {
            sink(u);
            continue;
        }
        // The bounds test must stand before the reads at i + 2. Refused are a low surrogate that
        // comes first, a high one at the end, and a high one followed by anything but a low one.
        if (u > 0xDBFF || i + 2 >= bytes.size() || unit(i + 2) < 0xDC00 || unit(i + 2) > 0xDFFF)
            fail(frameId, "unpaired UTF-16 surrogate", i);
        // The pair D83D DE00 gives, in hexadecimal, 10000 + (3D << 10) + 200 = 1F600. The extra
        // step below and the loop's own together pass over its four bytes.
        sink(0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
        i += 2;
    }
}

// Encoding 1: a byte-order mark chooses the order and is not part of the text.
template <typename Sink>
void decodeMarkedUtf16(std::string_view bytes, std::string_view frameId, Sink& sink) {
    if (bytes.starts_with("\xFF\xFE")) return decodeUtf16(bytes.substr(2), false, frameId, sink);
    if (bytes.starts_with("\xFE\xFF")) return decodeUtf16(bytes.substr(2), true, frameId, sink);
    decodeUtf16(bytes, true, frameId, sink);
}

// Encodings 1 to 3 into `sink`.
template <typename Sink>
void decodeUnicode(std::string_view bytes, unsigned encoding, std::string_view frameId,
                   Sink& sink) {
    // Relies on the caller for the range: whatever is not 1 or 2 is decoded as UTF-8.
    if (encoding == 1)
        decodeMarkedUtf16(bytes, frameId, sink);
    else if (encoding == 2)
        decodeUtf16(bytes, true, frameId, sink);
    else
        decodeUtf8Strictly(bytes, frameId, sink);
}

}  // namespace

std::u32string decodeText(std::string_view bytes, unsigned encoding, std::string_view frameId) {
    if (encoding == 0) return decodeLatin1(bytes);
    TextBuilder builder;
    decodeUnicode(bytes, encoding, frameId, builder);
    return builder.take();
}

std::size_t checkText(std::string_view bytes, unsigned encoding, std::string_view frameId) {
    // In ISO-8859-1 a zero byte and U+0000 are the same thing, so the bytes can be counted
    // undecoded.
    if (encoding == 0) return innerZeroBytes(bytes);
    InnerZeroCounter counter;
    decodeUnicode(bytes, encoding, frameId, counter);
    return counter.innerZeros();
}

std::size_t innerZeroBytes(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of('\0');
    if (first == std::string_view::npos) return 0;
    const std::size_t last = bytes.find_last_not_of('\0');
    // For 41 00 00 42 00, first is 0 and last is 3, so the range covers 41 00 00 and the count is
    // 2; the trailing zero lies outside it.
    return static_cast<std::size_t>(std::count(bytes.begin() + first, bytes.begin() + last, '\0'));
}

}  // namespace id3
