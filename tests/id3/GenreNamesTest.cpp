#include <gtest/gtest.h>

#include <string>

#include "GenreNames.h"

namespace id3 {
namespace {

TEST(GenreNames, ResolvesNumberReferences) {
    const GenreNames genres;
    const struct {
        std::u32string value, name;
    } cases[] = {
        {U"(17)", U"Rock"},
        {U"(0)", U"Blues"},
        {U"(147)", U"Synthpop"},
        {U"(148)", U"None"},
        {U"(200)", U"None"},
        {U"(99999999999999999999999)", U"None"},
        {U"(17)Rock", U"None"},  // the rest, "17Rock", is not a number
        {U"(4)(9)", U"Gothic"},  // "49"
        {U"(1)7", U"Rock"},      // "17"
        {U"(17) ", U"Rock"},     // surrounding white space is ignored
        {U"(17)\t\u00a0", U"Rock"},
        {U"(1) 7", U"None"},  // inner white space is not
        {U"(017)", U"Rock"},
        {U"(17)(", U"Rock"},  // every parenthesis goes
        {U"(17)x", U"None"},
        {U"Rock", U"Rock"},  // not a reference: the value is its own name
        {U"17", U"17"},
        {U"()", U"()"},
        {U"(x)", U"(x)"},
        {U"(17", U"(17"},
        {U" (17)", U" (17)"},
        {U"(\u0661\u0667)", U"(\u0661\u0667)"},  // only ASCII digits make a reference
        {U"", U""},
    };
    for (const auto& c : cases) {
        const std::u32string_view name = genres.nameOf(c.value);
        EXPECT_EQ(std::u32string(name), c.name)
            << "value " << std::string(c.value.begin(), c.value.end());
    }
}

}  // namespace
}  // namespace id3
