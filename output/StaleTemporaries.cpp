/*
 * Lists a folder, keeps the names that have the exact form of a temporary file's, and unlinks each
 * such file whose lock is free. The names are collected before the first removal, so the unlinks
 * do not disturb the listing. A failure at one file skips that file alone.
 */
#include "StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "FileDescriptor.h"

namespace tunewright {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::vector<std::string> temporaryNamesIn(int folder) {
    std::vector<std::string> names;
    // Opened afresh because `folder` may be an O_PATH descriptor, as TemporaryFile's is, which
    // cannot be read.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return names;
    // On success the stream owns `listing` and closedir closes it; on failure it is still open.
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listing));
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get()))
        if (isTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    return names;
}

// Removes the file when no run holds it and the name still leads to the file whose lock was got
// (a run may have put a new file under that name meanwhile).
void removeIfStale(int folder, const std::string& name) {
    // Without O_NONBLOCK, a FIFO of such a name would block the open until a writer came.
    const base::FileDescriptor file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened, named;
    if (!file || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace

bool isTemporaryName(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) return false;
    const std::string_view letters = name.substr(kTemporaryPrefix.size());
    return letters.size() == kTemporaryRandomLetters &&
           letters.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") ==
               std::string_view::npos;
}

void removeStaleTemporaries(int folder) {
    for (const std::string& name : temporaryNamesIn(folder)) removeIfStale(folder, name);
}

}  // namespace tunewright
