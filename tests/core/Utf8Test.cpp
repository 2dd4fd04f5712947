/*
 * Pins how decodeUtf8Replacing turns bytes into code points: well-formed sequences decode, and
 * each byte of a malformed one becomes a U+FFFD of its own.
 */
#include <gtest/gtest.h>

#include "Utf8.h"

namespace tunewright {
namespace {

TEST(Utf8, DecodesWellFormedTextAndReplacesEveryBadByte) {
    EXPECT_EQ(decodeUtf8Replacing(""), U"");
    EXPECT_EQ(decodeUtf8Replacing("Queen"), U"Queen");
    EXPECT_EQ(decodeUtf8Replacing("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"), U"café € 🎵");
    // E9 opens a three-byte sequence, but z cannot continue it, so z survives.
    EXPECT_EQ(decodeUtf8Replacing("a\xe9z"), U"a\uFFFDz");        // a lone ISO-8859-1 byte
    EXPECT_EQ(decodeUtf8Replacing("\xc0\xaf"), U"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(decodeUtf8Replacing("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(decodeUtf8Replacing("\xe2\x82"), U"\uFFFD\uFFFD");            // cut short
    // These bytes would decode to 0x110000.
    EXPECT_EQ(decodeUtf8Replacing("\xf4\x90\x80\x80"),
              U"\uFFFD\uFFFD\uFFFD\uFFFD");  // past U+10FFFF
}

}  // namespace
}  // namespace tunewright
