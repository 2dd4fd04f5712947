// The genre names that the tag filter tests for a genre value: the tag reader's genre table
// applied to "(n)" references. The filter and the tag dump both take them from here, so that
// what the dump shows is what the filter tests.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "TagValue.h"

namespace id3 {

// How a genre that is a bare number ("17", as ID3v2.4 writes a reference) is named: as the text
// it is (the window's), or as the reference "(17)" is (--modern).
enum class BareNumbers { AsText, AsReferences };

class GenreNames {
  public:
    GenreNames();  // the genre table, once, as code points

    // The name for a genre value that is present:
    // - a value that begins with "(", decimal digits and ")" is a reference: with every "(" and
    //   ")" removed and surrounding white space ignored, the rest must be a decimal number n;
    //   the name is the table's entry n, or "None" when n is past the table or the rest is not a
    //   number ('(17)' is "Rock", '(4)(9)' is entry 49, '(17)Rock' is "None");
    // - any other value is its own name.
    // Under BareNumbers::AsReferences a value that is decimal digits alone, with surrounding
    // white space ignored, is read as a reference too ('17' is "Rock", '200' is "None").
    // The result points into the table, "None" or `value`.
    std::u32string_view nameOf(std::u32string_view value,
                               BareNumbers bare = BareNumbers::AsText) const;

    // Whether the value is decimal digits alone, with surrounding white space ignored.
    static bool isBareNumber(std::u32string_view value);
    // Whether some string of the value is (a byte string read as ISO-8859-1), without a copy.
    static bool holdsBareNumber(const TagValue& value);

    // The names tested for a file's genre value, nullptr when it has none: the name of each
    // string of the value, or kNone alone when there is no string. `names` and `widened` as
    // collectCodePoints fills them.
    void testedNames(const TagValue* value, std::vector<std::u32string_view>& names,
                     std::vector<std::u32string>& widened,
                     BareNumbers bare = BareNumbers::AsText) const;

    // The name tested for a file without a genre value.
    static constexpr std::u32string_view kNone = U"None";

  private:
    std::array<std::u32string, 148> names_;
};

}  // namespace id3
