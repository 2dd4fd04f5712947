// The folders where the system, not a user, keeps its files: /dev, /proc and /sys. A playlist
// never leaves a temporary file there, nor is a regular file reached through them replaced:
// such a file is one the process already holds a descriptor of (/proc/self/fd/N), or the
// system's own.
#pragma once

#include <string>

namespace tunewright {

// Whether the folder `folder` leads to (the kernel following any link) is on the file system
// mounted at /dev, /proc or /sys. Told by device number, so that every spelling of a name there
// ("//dev", "/dev/fd", which leads into /proc) is met; a folder that is not a mount of its own
// (a chroot's plain /dev) counts as none of them.
bool isSystemFolder(const std::string& folder);

}  // namespace tunewright
