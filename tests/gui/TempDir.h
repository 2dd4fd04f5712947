// A fresh directory for one test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `relative` inside this directory, as a string.
    std::string operator/(std::string_view relative) const;

    // Writes `bytes` to `relative`, creating the directories above it.
    void write(std::string_view relative, std::string_view bytes = {}) const;

  private:
    std::filesystem::path path_;
};

// The whole content of a file; fails the running test if it cannot be read.
std::string readFile(const std::filesystem::path& path);
