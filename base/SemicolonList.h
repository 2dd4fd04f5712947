// Texts that hold several items separated by ';': the directories text and pattern strings.
#pragma once

#include <string_view>
#include <vector>

namespace tunewright {

// Cuts `text` at every ';'. Nothing is trimmed or dropped: "" gives one empty piece and "a;;b"
// gives three. The pieces point into `text`.
std::vector<std::string_view> cutAtSemicolons(std::string_view text);

}  // namespace tunewright
