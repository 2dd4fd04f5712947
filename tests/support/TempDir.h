// Scratch space on disk for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tunewright::test {

// A fresh directory in the system's temporary folder.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory's absolute path, without a trailing '/'.
    const std::string& root() const { return root_; }
    // root() + "/" + relative.
    std::string path(std::string_view relative) const;

    // Creates a file at `relative` holding `bytes`, and the directories above it.
    void file(std::string_view relative, std::string_view bytes = {}) const;
    // Creates a directory (and the ones above it).
    void directory(std::string_view relative) const;
    // Creates a symbolic link at `relative` pointing to `target`, taken as written.
    void link(std::string_view relative, std::string_view target) const;

  private:
    std::string root_;
};

// One file in the system's temporary folder holding `bytes`.
class TempFile {
  public:
    explicit TempFile(std::string_view bytes);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The whole content of a file; throws std::runtime_error when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace tunewright::test
