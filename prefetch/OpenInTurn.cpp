/*
 * Opens a file by its path, with at most one retry, made only when a walk can free descriptors.
 */
#include "OpenInTurn.h"

#include <fcntl.h>

#include <cerrno>

#include "TagFileReads.h"

namespace tunewright {
namespace {

int openForReading(const std::string& path) {
    return ::open(path.c_str(), id3::kTagOpenFlags);
}

}  // namespace

base::FileDescriptor openInTurn(const std::string& path, DirectoryHolder* walk) {
    base::FileDescriptor file(openForReading(path));
    // Other errors, such as ENOENT, get no retry: freeing descriptors would not cure them.
    if (!file && walk && (errno == EMFILE || errno == ENFILE)) {
        walk->letGoOfDirectories();
        file = base::FileDescriptor(openForReading(path));
    }
    return file;
}

}  // namespace tunewright
