// The walk of a run's roots, one after the other, with its directories listed ahead or one at a
// time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FileVisitor.h"

namespace tunewright {

// How a run lists its directories. Both pass the same files in the same order, and report the
// same directories, on a tree that does not change during the run.
enum class FolderReads {
    // Many directories opened and listed at once, ahead of the walk (DirectoryWalkAhead).
    Ahead,
    // Each directory in its turn (ReferenceWalk).
    OneAtATime,
};

// The walk of a run: each root in turn, with one walk of the kind asked for, whose threads (if
// any) live as long as this object.
class RootsWalk : public DirectoryHolder {
  public:
    explicit RootsWalk(FolderReads reads);
    ~RootsWalk() override;
    RootsWalk(const RootsWalk&) = delete;
    RootsWalk& operator=(const RootsWalk&) = delete;

    // As walkRoots.
    bool walk(const std::vector<std::string>& roots, FileVisitor& visitor);
    void letGoOfDirectories() override;
    // See TreeWalk::alsoList.
    void alsoList(std::optional<PlannedFile> file) { walk_->alsoList(std::move(file)); }

  private:
    std::unique_ptr<TreeWalk> walk_;
};

// Walks each root in order; an empty root asks for nothing. Returns false when there was a
// non-empty root and not one of them could be listed: nothing was walked.
bool walkRoots(const std::vector<std::string>& roots, FileVisitor& visitor,
               FolderReads reads = FolderReads::Ahead);

}  // namespace tunewright
