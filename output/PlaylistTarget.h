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

    // The descriptor, open in this process, that the output is written through, if any: 1 for
    // standard output; 1 or 2 for any name that leads to the very file descriptor 1 or 2 holds
    // (compared by device and inode, the name followed by the kernel's stat), however it is
    // spelled ("//dev/stdout", "/dev/./stdout", "/proc/thread-self/fd/1", "log.txt" when the
    // shell opened log.txt as standard output); N for "/dev/fd/N" and "/proc/self/fd/N", told
    // from the text; 0 for "/dev/stdin", "/dev/fd/0", "/proc/self/fd/0", and for a name that leads
    // to descriptor 0's file unless that is a character device (a terminal, /dev/null), which
    // takes a playlist like any device. These names lead to whatever the descriptor holds (a
    // pipe, a file the shell opened for appending), which is written through it, never opened
    // anew: opened anew, a file would be written from its start over what it held.
    std::optional<int> inheritedDescriptor() const;
    // Whether the output is the process's standard input (inheritedDescriptor() is 0), which a
    // run never writes.
    bool isStandardInput() const { return inheritedDescriptor() == 0; }

  private:
    std::string path_;
    bool standardOutput_ = false;
};

}  // namespace tunewright
