// Where a run writes its playlist: a file named by a path, or a descriptor the process already
// has (its standard output, or one that the path names).
#pragma once

#include <optional>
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

    // The descriptor, open in this process, that the output names: 1 for standard output and
    // "/dev/stdout", 2 for "/dev/stderr", N for "/dev/fd/N" and "/proc/self/fd/N". Told from
    // the path's text alone: these names lead to whatever the descriptor holds (a pipe, a file
    // the shell opened for appending), which is written through it, never opened anew.
    std::optional<int> inheritedDescriptor() const;

  private:
    std::string path_;
    bool standardOutput_ = false;
};

}  // namespace tunewright
