// A new file written in a folder that takes an existing file's place there only when it is
// complete: the playlist's safe replacement, and the copy of a playlist kept safe until it is
// copied over the old one.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace tunewright {

class TemporaryFile {
  public:
    enum class Kind {
        // An unnamed file (O_TMPFILE), which no listing shows and which vanishes with its
        // descriptor, even when the process is killed; a named one where the file system has
        // no unnamed files (network shares).
        UnnamedWherePossible,
        // Always a named one; for tests of that fallback.
        Named,
    };

    // Creates an empty file in `folder`, open for reading and writing, with `mode` less the
    // umask. A named one is called ".tunewright-" and 12 random letters and digits, and is locked
    // (flock) for as long as this object lives; first, the named temporary files that no run
    // holds are removed from the folder (see StaleTemporaries). Throws std::system_error with
    // the system's reason when the folder takes no new file.
    TemporaryFile(const std::string& folder, Kind kind, mode_t mode = 0666);
    // Removes the file unless it took its place.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_.get(); }
    // The named file's name in its folder; empty for an unnamed one.
    const std::string& name() const { return name_; }

    // Syncs the file to the disk and renames it to `target`, a path in the same folder,
    // replacing what was there, then closes it. Throws std::system_error; unless tookItsPlace(),
    // the file is then removed and `target` is as it was.
    void replace(const std::string& target);
    // As replace(), for a `target` that does not exist: fails with EEXIST rather than replace a
    // file that appeared meanwhile, where the file system can tell.
    void putInPlace(const std::string& target);
    // Whether the file has its target's name (though closing it may have failed then).
    bool tookItsPlace() const { return tookItsPlace_; }

  private:
    void createNamed(mode_t mode);
    bool lockAsCreated(const std::string& name);
    void linkUnnamed(const std::string& name);
    void linkUnnamedAtRandom();
    void moveTo(const std::string& target, bool replacing);

    // The folder, held open: every step names the file relative to it, so that a folder path
    // near the system's length limit works as well as a short one.
    base::FileDescriptor folder_;
    std::string name_;  // set for a named file and for an unnamed one once it was linked in
    base::FileDescriptor fd_;
    bool tookItsPlace_ = false;
};

}  // namespace tunewright
