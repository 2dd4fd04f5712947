#include "FolderOpen.h"

#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tunewright {
namespace {

constexpr int kListingFlags = O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC;

// The path's part below the root: names from listings, joined by '/'.
const char* belowRoot(const FolderPlace& place) {
    const char* below = place.name + place.rootLength;
    while (*below == '/') ++below;
    return below;
}

// For kernels without openat2 (before 5.6) or whose seccomp profile refuses it: one name at a
// time, each opened without following a link, relative to the one before.
int openLevelByLevel(int root, const char* below) {
    base::FileDescriptor level;
    int at = root;
    for (;;) {
        const char* end = std::strchr(below, '/');
        if (!end) return ::openat(at, below, kListingFlags | O_NOFOLLOW);
        const std::string name(below, end);
        base::FileDescriptor deeper(
            ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!deeper) return -1;
        level = std::move(deeper);
        at = level.get();
        for (below = end; *below == '/';) ++below;
    }
}

// A folder of the tree by its whole path: the root is followed as given, then every name below
// it is walked without following a link. RESOLVE_BENEATH keeps the lookup under the root; the
// names come from listings, so it never has to climb out.
int openByPath(const FolderPlace& place) {
    const std::string rootPath(place.name, place.rootLength);
    const base::FileDescriptor root(::open(rootPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root) return -1;
    const char* below = belowRoot(place);
    open_how how{};
    how.flags = kListingFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, root.get(), below, &how, sizeof how);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(fd);
    return openLevelByLevel(root.get(), below);
}

}  // namespace

base::FileDescriptor openFolder(const FolderPlace& place) {
    if (!place.listed) return base::FileDescriptor(::openat(AT_FDCWD, place.name, kListingFlags));
    // One name relative to its parent: O_NOFOLLOW guards its only component, as openat2's
    // RESOLVE_NO_SYMLINKS would, without a second call where the kernel lacks openat2.
    if (place.parent != AT_FDCWD)
        return base::FileDescriptor(::openat(place.parent, place.name, kListingFlags | O_NOFOLLOW));
    return base::FileDescriptor(openByPath(place));
}

}  // namespace tunewright
