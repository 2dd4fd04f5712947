// The top-down walk of one directory tree on the file system's own (byte) paths.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DirectoryListing.h"

namespace tunewright {

// Receives every file the walk visits.
class FileVisitor {
  public:
    virtual ~FileVisitor() = default;
    // `path` is the directory's path joined with the file's name; it is valid only during the
    // call. `directory` is the directory, open where the walk holds it, so that the file can be
    // opened relative to it (its name is the path's last component); keep it for as long as
    // that takes.
    virtual void fileListed(const std::string& path, const SharedDirectory& directory) = 0;
    // A directory that could not be listed, the root or one met in the tree, and the system's
    // reason (an errno value, e.g. ENOENT, or ENOTDIR for a root that is a file). The walk goes
    // on without it.
    virtual void directoryUnreadable(const std::string& /*path*/, int /*error*/) {}
    // The run's own playlist, which the run creates only when it ends, listed in its folder
    // after the folder's other files as if it existed: it has no tag.
    virtual void newPlaylistListed(const std::string& path) { (void)path; }
    // The walk is out of descriptors for a directory it must open, holding none itself: close
    // what can be closed (e.g. files opened ahead). Returns whether anything was.
    virtual bool giveBackDescriptors() { return false; }
};

// A walk's directories held open, which its visitor can ask back when the process runs out of
// descriptors.
class DirectoryHolder {
  public:
    virtual ~DirectoryHolder() = default;
    // Closes every directory held open (as soon as nothing in flight uses it) and holds none
    // from here on: the walk goes on opening each directory and file by its path.
    virtual void letGoOfDirectories() = 0;
};

// A file that does not exist yet but is to be listed in its folder, after the folder's other
// files: the run's own new playlist. Its folder is known by its identity, whatever the path the
// walk reaches it by.
struct PlannedFile {
    dev_t device;
    ino_t inode;
    std::string name;

    // The file at `path`, in the folder its path names (opened once to know it); nothing where
    // that folder cannot be opened.
    static std::optional<PlannedFile> at(const std::string& path);
    // Whether the open directory `directoryFd` is the file's folder.
    bool isIn(int directoryFd) const;
};

// A walk of one directory tree at a time.
class TreeWalk : public DirectoryHolder {
  public:
    // Lists `file` (when given) in its folder wherever the walk meets that folder, unless the
    // listing holds the name itself.
    void alsoList(std::optional<PlannedFile> file) { planned_ = std::move(file); }

    // Walks the tree rooted at `root`, used exactly as given. Returns whether the root itself
    // could be listed (false for an empty root). Exceptions thrown by the visitor end the walk
    // and pass through.
    virtual bool walk(std::string_view root, FileVisitor& visitor) = 0;

  protected:
    std::optional<PlannedFile> planned_;
};

// Appends `name` to the directory path `path`, with a '/' between them unless the path is empty
// or already ends with one.
void appendPathComponent(std::string& path, std::string_view name);

// Walks directory trees, reusing its buffers from one walk to the next.
//
// Each directory, the root first, is listed once. Its entries that are not directories
// (following links when telling) are its files, visited in listing order; then its
// subdirectories are walked in listing order, each completely. A link to a directory met inside
// the tree is neither a file nor entered, so links cannot make the walk loop; a root that is such
// a link is walked. A directory that cannot be listed contributes nothing and is reported to the
// visitor; an empty root contributes nothing and is not reported. Entry types come from the
// listing: only links and entries of unknown type cost a stat. A subdirectory is opened by its
// name in its parent, which stays open while its subdirectories are walked (the deepest levels
// and a process short of descriptors open by path instead).
class DirectoryWalk : public TreeWalk {
  public:
    bool walk(std::string_view root, FileVisitor& visitor) override;

    void letGoOfDirectories() override;

  private:
    // The subdirectories of one listed directory, still to be walked.
    struct PendingLevel {
        std::size_t directoryPathLength;  // the listed directory's path is path_[0, this)
        std::size_t namesBegin;           // offset in names_ of this level's first name
        std::size_t nextName;             // offset in names_ of the next name to walk
        std::size_t namesEnd;             // offset in names_ just after this level's names
        // The listed directory, held open (but in the deepest trees) so that its subdirectories
        // are opened by name, without a lookup of the whole path each.
        SharedDirectory directory;
    };

    // Lists the directory at path_, opened as `name` relative to `at` (AT_FDCWD: path_ itself).
    bool listDirectory(FileVisitor& visitor, int at, const char* name);

    DirectoryListing listing_;          // the directory being listed
    std::string path_;                  // the directory being listed, then each entry's path
    std::string names_;                 // pending subdirectory names, each ended by a NUL
    std::vector<PendingLevel> levels_;  // one per directory whose subdirectories are pending
    bool holdDirectories_ = true;       // false once the process ran out of descriptors
};

}  // namespace tunewright
