// A scratch directory for one test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <string_view>

namespace tunewright::test {

class TempTree {
  public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The scratch directory's absolute path, without a trailing '/'.
    const std::string& root() const { return root_; }
    // root() + "/" + relative.
    std::string path(std::string_view relative) const;

    // Creates an empty file (and the directories above it) at `relative`.
    void file(std::string_view relative) const;
    // Creates a file at `relative` holding `bytes`.
    void file(std::string_view relative, std::string_view bytes) const;
    // Creates a directory (and the ones above it).
    void directory(std::string_view relative) const;
    // Creates a symbolic link at `relative` pointing to `target`, taken as written.
    void link(std::string_view relative, std::string_view target) const;

  private:
    std::string root_;
};

// The whole content of a file; fails the test when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace tunewright::test
