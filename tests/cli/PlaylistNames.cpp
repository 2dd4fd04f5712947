/*
 * Splits a playlist's text at its line feeds, checks and cuts off the folder's prefix on each
 * line, and returns the remaining names sorted.
 */
#include "PlaylistNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tunewright::test {

std::vector<std::string> namesIn(const std::string& playlist, const std::string& folder) {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    // Text after the last line feed is not visited here; the check below the loop reports it.
    for (std::size_t start = 0, end; (end = playlist.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = playlist.substr(start, end - start);
        EXPECT_TRUE(line.starts_with(prefix)) << line;
        names.push_back(line.substr(prefix.size()));
    }
    EXPECT_TRUE(playlist.empty() || playlist.ends_with('\n')) << playlist;
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tunewright::test
