// The genre name that the tag filter tests for a genre value: the tag reader's genre table
// applied to "(n)" references.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace id3 {

class GenreNames {
  public:
    GenreNames();  // the genre table, once, as code points

    // The name for a genre value that is present:
    // - a value that begins with "(", decimal digits and ")" is a reference: with every "(" and
    //   ")" removed and surrounding white space ignored, the rest must be a decimal number n;
    //   the name is the table's entry n, or "None" when n is past the table or the rest is not a
    //   number ('(17)' is "Rock", '(4)(9)' is entry 49, '(17)Rock' is "None");
    // - any other value is its own name.
    // The result points into the table, "None" or `value`.
    std::u32string_view nameOf(std::u32string_view value) const;

    // The name tested for a file without a genre value.
    static constexpr std::u32string_view kNone = U"None";

  private:
    std::array<std::u32string, 148> names_;
};

}  // namespace id3
