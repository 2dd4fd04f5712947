/*
 * Ties a file that need not exist yet to its folder's device and inode, for walks to compare.
 */
#include <sys/stat.h>

#include "FileVisitor.h"
#include "PathParts.h"

namespace tunewright {

std::optional<PlannedFile> PlannedFile::at(const std::string& path) {
    const std::string folder = base::folderOf(path);
    // O_PATH asks for no read permission on the folder, yet fstat still works on the descriptor.
    const base::FileDescriptor directory(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info;
    if (!directory || ::fstat(directory.get(), &info) != 0) return std::nullopt;
    return PlannedFile{info.st_dev, info.st_ino, std::string(base::lastComponentOf(path))};
}

bool PlannedFile::isIn(dev_t folderDevice, ino_t folderInode) const {
    return folderDevice == device && folderInode == inode;
}

}  // namespace tunewright
