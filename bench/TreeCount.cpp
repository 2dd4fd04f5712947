/*
 * Walks the given roots with a visitor that keeps two tallies, files listed and paths that pass
 * isAudioPath, and returns both by value once the walk ends.
 */
#include "TreeCount.h"

#include "AudioPath.h"
#include "RootsWalk.h"

namespace bench {
namespace {

class Counter : public tunewright::FileVisitor {
  public:
    void fileListed(const std::string& path,
                    const tunewright::SharedDirectory& /*directory*/) override {
        ++count.filesVisited;
        if (tunewright::isAudioPath(path)) ++count.filesSelected;
    }

    TreeCount count;
};

}  // namespace

TreeCount countTree(const std::vector<std::string>& roots) {
    Counter counter;
    tunewright::walkRoots(roots, counter);
    return counter.count;
}

}  // namespace bench
