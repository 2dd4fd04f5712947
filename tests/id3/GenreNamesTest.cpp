#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GenreNames.h"

namespace id3 {
namespace {

// `name`: the window's; `modern`: with bare numbers read as references (--modern).
TEST(GenreNames, ResolvesNumberReferences) {
    const GenreNames genres;
    const struct {
        std::u32string value, name, modern;
    } cases[] = {
        {U"(17)", U"Rock", U"Rock"},
        {U"(0)", U"Blues", U"Blues"},
        {U"(147)", U"Synthpop", U"Synthpop"},
        {U"(148)", U"None", U"None"},
        {U"(200)", U"None", U"None"},
        {U"(99999999999999999999999)", U"None", U"None"},
        {U"(17)Rock", U"None", U"None"},    // the rest, "17Rock", is not a number
        {U"(4)(9)", U"Gothic", U"Gothic"},  // "49"
        {U"(1)7", U"Rock", U"Rock"},        // "17"
        {U"(17) ", U"Rock", U"Rock"},       // surrounding white space is ignored
        {U"(17)\t\u00a0", U"Rock", U"Rock"},
        {U"(1) 7", U"None", U"None"},  // inner white space is not
        {U"(017)", U"Rock", U"Rock"},
        {U"(17)(", U"Rock", U"Rock"},  // every parenthesis goes
        {U"(17)x", U"None", U"None"},
        {U"Rock", U"Rock", U"Rock"},  // not a reference: the value is its own name
        {U"17", U"17", U"Rock"},      // a bare number, as ID3v2.4 writes a reference
        {U"0", U"0", U"Blues"},
        {U" 17\u00a0", U" 17\u00a0", U"Rock"},
        {U"017", U"017", U"Rock"},
        {U"148", U"148", U"None"},
        {U"99999999999999999999999", U"99999999999999999999999", U"None"},
        {U"1 7", U"1 7", U"1 7"},  // inner white space: no number
        {U"17x", U"17x", U"17x"},
        {U"-1", U"-1", U"-1"},
        {U"\u0661\u0667", U"\u0661\u0667", U"\u0661\u0667"},  // ASCII digits only
        {U"()", U"()", U"()"},
        {U"(x)", U"(x)", U"(x)"},
        {U"(17", U"(17", U"(17"},
        {U" (17)", U" (17)", U" (17)"},
        {U"(\u0661\u0667)", U"(\u0661\u0667)", U"(\u0661\u0667)"},
        {U"", U"", U""},
        {U" ", U" ", U" "},
    };
    for (const auto& c : cases) {
        const std::string shown(c.value.begin(), c.value.end());
        EXPECT_EQ(std::u32string(genres.nameOf(c.value)), c.name) << "value " << shown;
        EXPECT_EQ(std::u32string(genres.nameOf(c.value, BareNumbers::AsReferences)), c.modern)
            << "value " << shown << " under --modern";
        EXPECT_EQ(GenreNames::isBareNumber(c.value), c.name != c.modern) << "value " << shown;
    }
}

// A value holds a bare number when one of its strings is one, a byte string read as ISO-8859-1;
// each string of a list is named on its own.
TEST(GenreNames, FindsBareNumbersInEveryKindOfValue) {
    const struct {
        const char* what;
        TagValue value;
        bool holds;
        std::vector<std::u32string> modernNames;
    } cases[] = {
        {"text", Text{U"17"}, true, {U"Rock"}},
        {"bytes", Bytes{"17"}, true, {U"Rock"}},
        {"bytes, no-break space",
         Bytes{"\xA0"
               "17"},
         true,
         {U"Rock"}},
        {"text, not a number", Text{U"Rock"}, false, {U"Rock"}},
        {"list", TagList{Text{U"Jazz"}, Text{U"17"}}, true, {U"Jazz", U"Rock"}},
        {"list of bytes", TagList{Bytes{"(0)"}, Bytes{"8"}}, true, {U"Blues", U"Jazz"}},
        {"list without", TagList{Text{U"(17)"}, Text{U"Pop"}}, false, {U"Rock", U"Pop"}},
        {"empty list", TagList{}, false, {U"None"}},
    };
    const GenreNames genres;
    for (const auto& c : cases) {
        EXPECT_EQ(GenreNames::holdsBareNumber(c.value), c.holds) << c.what;
        std::vector<std::u32string_view> names;
        std::vector<std::u32string> widened;
        genres.testedNames(&c.value, names, widened, BareNumbers::AsReferences);
        EXPECT_EQ(std::vector<std::u32string>(names.begin(), names.end()), c.modernNames) << c.what;
    }
}

}  // namespace
}  // namespace id3
