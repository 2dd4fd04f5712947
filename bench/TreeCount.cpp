#include "TreeCount.h"

#include "AudioPath.h"
#include "DirectoryWalk.h"
#include "SemicolonList.h"

namespace bench {
namespace {

class Counter : public tunewright::FileVisitor {
  public:
    void fileVisited(const std::string& path) override {
        ++count.filesVisited;
        if (tunewright::isAudioPath(path)) ++count.filesSelected;
    }

    TreeCount count;
};

}  // namespace

TreeCount countTree(std::string_view directoriesText) {
    Counter counter;
    tunewright::DirectoryWalk walk;
    for (std::string_view root : tunewright::cutAtSemicolons(directoriesText))
        walk.walk(root, counter);
    return counter.count;
}

}  // namespace bench
