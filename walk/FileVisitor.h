// What the walks share with those who use them: the visitor that receives the files, the open
// directory a file is listed in, the run's planned playlist, and the walk of one tree. Both walks
// (ReferenceWalk and DirectoryWalkAhead) implement these; nothing here knows either of them.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace tunewright {

// An open directory, shared by the walk (which opens its subdirectories relative to it) and the
// reads in flight (which open its files relative to it); closed when the last holder lets go.
// Null where the directory is not held open: its entries are then opened by their paths.
using SharedDirectory = std::shared_ptr<const base::FileDescriptor>;

// The descriptor to open an entry of `directory` relative to: AT_FDCWD, with the entry's whole
// path, where it is not held open.
inline int atOf(const SharedDirectory& directory) {
    return directory ? directory->get() : AT_FDCWD;
}

// Receives every file the walk visits.
class FileVisitor {
  public:
    virtual ~FileVisitor() = default;
    // `path` is the directory's path joined with the file's name; it is valid only during the
    // call. `directory` is the directory, open where the walk holds it, so that the file can be
    // opened relative to it (its name is the path's last component); keep it for as long as
    // that takes.
    virtual void fileListed(const std::string& path, const SharedDirectory& directory) = 0;
    // Files listed: `count` more of them, reported before any of these is visited (a walk that
    // lists ahead reports them when it takes the listings). For progress only.
    virtual void filesListed(std::uint64_t count) { (void)count; }
    // A folder that could not be listed, the root or one met in the tree, and the system's
    // reason (an errno value, e.g. ENOENT, or ENOTDIR for a root that is a file). The walk goes
    // on without it.
    virtual void folderUnreadable(const std::string& /*path*/, int /*error*/) {}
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
    // Whether the folder with this device and inode is the file's folder.
    bool isIn(dev_t folderDevice, ino_t folderInode) const;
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

}  // namespace tunewright
