/*
 * Drives one walk object, chosen at construction, over the roots in turn, and folds their results
 * into one.
 */
#include "RootsWalk.h"

#include "DirectoryWalkAhead.h"
#include "ReferenceWalk.h"

namespace tunewright {

RootsWalk::RootsWalk(FolderReads reads) {
    if (reads == FolderReads::OneAtATime)
        walk_ = std::make_unique<ReferenceWalk>();
    else
        walk_ = std::make_unique<DirectoryWalkAhead>();
}

RootsWalk::~RootsWalk() = default;

bool RootsWalk::walk(const std::vector<std::string>& roots, FileVisitor& visitor) {
    bool anyRoot = false;
    bool anyListed = false;
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        anyRoot = true;
        // `|=` keeps an earlier success when a later root fails, and still walks that root.
        anyListed |= walk_->walk(root, visitor);
    }
    // No roots, or only empty ones, give true; an empty root beside one that cannot be listed
    // gives false.
    return anyListed || !anyRoot;
}

void RootsWalk::letGoOfDirectories() {
    walk_->letGoOfDirectories();
}

bool walkRoots(const std::vector<std::string>& roots, FileVisitor& visitor, FolderReads reads) {
    return RootsWalk(reads).walk(roots, visitor);
}

}  // namespace tunewright
