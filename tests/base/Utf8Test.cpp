// UTF-8 in base/: decoding with replacement, the validity check, and how text is shown.
#include <gtest/gtest.h>

#include "PathText.h"
#include "Utf8.h"

namespace base {
namespace {

// A bad sequence gives one U+FFFD for each of its bytes, not one for the whole: the two bytes left
// of a cut "€" give two.
TEST(Utf8, DecodesWellFormedTextAndReplacesEveryBadByte) {
    EXPECT_EQ(decodeUtf8Replacing(""), U"");
    EXPECT_EQ(decodeUtf8Replacing("Queen"), U"Queen");
    EXPECT_EQ(decodeUtf8Replacing("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"), U"café € 🎵");
    EXPECT_EQ(decodeUtf8Replacing("a\xe9z"), U"a\uFFFDz");        // a lone ISO-8859-1 byte
    // These two bytes would spell '/' (U+002F), which has to be written as one byte.
    EXPECT_EQ(decodeUtf8Replacing("\xc0\xaf"), U"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(decodeUtf8Replacing("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(decodeUtf8Replacing("\xe2\x82"), U"\uFFFD\uFFFD");            // cut short
    // By its bits this is U+110000, one past the last code point.
    EXPECT_EQ(decodeUtf8Replacing("\xf4\x90\x80\x80"),
              U"\uFFFD\uFFFD\uFFFD\uFFFD");  // past U+10FFFF
}

// `valid` speaks of the encoding alone: a zero byte, a line break or an escape character is valid
// UTF-8 and is still shown as a hex escape.
TEST(Utf8, ShowsEveryByteThatIsNotWellFormedAsItsHexEscape) {
    const struct {
        const char* why;
        std::string bytes;
        bool valid;
        std::string shown;
    } cases[] = {
        {"empty", "", true, ""},
        {"ASCII", "/music/Queen", true, "/music/Queen"},
        {"UTF-8 of every length", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", true,
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"ISO-8859-1", "/music/Beyonc\xe9", false, "/music/Beyonc\\xe9"},
        {"two bad bytes in a row", "\xe9\xFF", false, "\\xe9\\xff"},
        {"overlong", "\xc0\xaf", false, "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", false, "\\xed\\xa0\\x80"},
        {"cut short at the end", "a\xe2\x82", false, "a\\xe2\\x82"},
        {"cut short by ASCII", "\xe2\x82z", false, "\\xe2\\x82z"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false, "\\xf4\\x90\\x80\\x80"},
        {"a zero byte", std::string("a\0b", 3), true, "a\\x00b"},
        {"line breaks, tab and escape", "a\nb\rc\td\x1b[2J\x7f", true,
         "a\\x0ab\\x0dc\\x09d\\x1b[2J\\x7f"},
        {"a backslash of the name's own", "a\\xe9", true, "a\\xe9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.why;
        const std::string shown = displayText(c.bytes);
        EXPECT_EQ(shown, c.shown) << c.why;
        EXPECT_TRUE(isValidUtf8(shown)) << c.why;
        // Showing a shown text changes nothing, which holds because a backslash is left as it is.
        // The price is that a typed "\xe9" and an escaped byte E9 look the same.
        EXPECT_EQ(displayText(shown), shown) << c.why << ": shown twice";
    }
}

// Each length of the encoding, and what no well-formed text holds written as U+FFFD.
TEST(Utf8, EncodesOneCodePointAtATime) {
    const struct {
        char32_t codePoint;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {0xE9, "\xc3\xa9"},
        {0x20AC, "\xe2\x82\xac"},
        {0x1F3B5, "\xf0\x9f\x8e\xb5"},
        {0xD800, "\xef\xbf\xbd"},
        {0x110000, "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        // The text already there shows that appendUtf8 adds to the string and does not replace it.
        std::string out = "x";
        appendUtf8(out, c.codePoint);
        // The cast is needed because C++20 deletes the stream output of char32_t to a narrow
        // stream.
        EXPECT_EQ(out, "x" + c.bytes) << static_cast<unsigned>(c.codePoint);
        // Reads back what was written, without the "x". A surrogate or a value past U+10FFFF was
        // written as EF BF BD, so it returns as U+FFFD and not as itself.
        EXPECT_EQ(decodeUtf8Replacing(out.substr(1)),
                  std::u32string(
                      1, c.codePoint > 0x10FFFF || (c.codePoint >= 0xD800 && c.codePoint <= 0xDFFF)
                             ? 0xFFFD
                             : c.codePoint));
    }
}

}  // namespace
}  // namespace base
