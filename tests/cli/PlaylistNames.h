// The files a playlist lists, by name: the listing's order is the file system's, so tests compare
// them sorted.
#pragma once

#include <string>
#include <vector>

namespace tunewright::test {

// The names of the files that `playlist` lists below `folder`, sorted. A line outside `folder`,
// or a playlist whose last line has no line feed, fails the calling test.
std::vector<std::string> namesIn(const std::string& playlist, const std::string& folder);

}  // namespace tunewright::test
