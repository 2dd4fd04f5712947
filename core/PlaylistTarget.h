// Where a run writes its playlist: a file named by a path, or the process's standard output.
#pragma once

#include <string>
#include <utility>

namespace tunewright {

class PlaylistTarget {
  public:
    // A file named by `path`, used exactly as given: "-" names a file called "-". Implicit, so
    // that a request's output can be given as a path.
    PlaylistTarget(std::string path) : path_(std::move(path)) {}
    // The empty path, which names no file: opening it fails.
    PlaylistTarget() = default;
    PlaylistTarget(const char* path) : path_(path) {}

    // The process's standard output (descriptor 1): written in place and left open.
    static PlaylistTarget standardOutput() {
        PlaylistTarget target("");
        target.standardOutput_ = true;
        return target;
    }

    bool isStandardOutput() const { return standardOutput_; }
    // The file's path as given; empty for standard output.
    const std::string& path() const { return path_; }
    // How messages name the target: the path, or "standard output".
    std::string name() const { return standardOutput_ ? "standard output" : path_; }

  private:
    std::string path_;
    bool standardOutput_ = false;
};

}  // namespace tunewright
