/*
 * Tells system folders by comparing stat device numbers; a folder that stat fails on counts as
 * none.
 */
#include "SystemFolders.h"

#include <sys/stat.h>

namespace tunewright {
namespace {

constexpr const char* kSystemFolders[] = {"/dev", "/proc", "/sys"};

}  // namespace

bool isSystemFolder(const std::string& folder) {
    struct stat info, root, system;
    if (::stat(folder.c_str(), &info) != 0 || ::stat("/", &root) != 0) return false;
    // Without the root check, a plain /dev directory would make every folder on the root's device
    // match.
    for (const char* path : kSystemFolders)
        if (::stat(path, &system) == 0 && system.st_dev != root.st_dev &&
            system.st_dev == info.st_dev)
            return true;
    return false;
}

}  // namespace tunewright
