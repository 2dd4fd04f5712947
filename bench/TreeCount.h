// Counts what a run visits and selects, without running it: the GUI benchmark learns these
// figures this way, after the timed run, since the main window shows neither.
#pragma once

#include <cstdint>
#include <string_view>

namespace bench {

struct TreeCount {
    std::uint64_t filesVisited = 0;
    std::uint64_t filesSelected = 0;  // paths the run's path test selects
};

// Walks every directory of the directories text as the run does.
TreeCount countTree(std::string_view directoriesText);

}  // namespace bench
