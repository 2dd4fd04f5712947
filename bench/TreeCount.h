// Counts what a run visits and selects, without running it: the GUI benchmark learns these
// figures this way, after the timed run, since the main window shows neither.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct TreeCount {
    std::uint64_t filesVisited = 0;
    std::uint64_t filesSelected = 0;  // paths the run's path test selects
};

// Walks every root as the run does.
TreeCount countTree(const std::vector<std::string>& roots);

}  // namespace bench
