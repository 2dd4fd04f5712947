// A tag's text as an #EXTINF line takes it: cut after a number of characters, never inside one.
#include <gtest/gtest.h>

#include <string>

#include "TagText.h"

namespace tunewright {
namespace {

TEST(TagText, CutsAfterCharactersAtASequenceBoundary) {
    const std::string ellipsis = "\xe2\x80\xa6";
    const struct {
        std::string text;
        std::string expected;  // cut after 3 characters
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"abcd", "abc" + ellipsis},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9"},  // 6 bytes, 3 characters
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9\xc3\xa9" + ellipsis},  // not 3 bytes
        {"a\xf0\x9f\x8e\xb5"
         "bc",
         "a\xf0\x9f\x8e\xb5"
         "b" +
             ellipsis},                                   // a 4-byte character
        {"\xff\xfe\xfd\xfc", "\xff\xfe\xfd" + ellipsis},  // a stray byte counts as one
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(cutAfterCharacters(text, 3), expected) << text;
    EXPECT_EQ(cutAfterCharacters(std::string(1 << 20, 'x'), 255), std::string(255, 'x') + ellipsis);
}

}  // namespace
}  // namespace tunewright
