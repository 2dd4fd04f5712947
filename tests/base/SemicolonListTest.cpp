/*
 * Checks that cutAtSemicolons gives one piece more than the text has semicolons, with blanks and
 * empty pieces kept, so even an empty text gives one piece.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SemicolonList.h"

namespace tunewright {
namespace {

TEST(SemicolonList, KeepsEveryPieceAsTyped) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(cutAtSemicolons(""), Pieces{""});
    EXPECT_EQ(cutAtSemicolons("Queen"), Pieces{"Queen"});
    EXPECT_EQ(cutAtSemicolons("a;;b"), (Pieces{"a", "", "b"}));
    EXPECT_EQ(cutAtSemicolons(";"), (Pieces{"", ""}));
    EXPECT_EQ(cutAtSemicolons(" /music ; x;"), (Pieces{" /music ", " x", ""}));
}

}  // namespace
}  // namespace tunewright
