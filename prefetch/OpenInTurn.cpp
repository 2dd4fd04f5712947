#include "OpenInTurn.h"

#include <fcntl.h>

#include <cerrno>

namespace tunewright {
namespace {

int openForReading(const std::string& path) {
    // As FileSource: a FIFO named like an audio file must not hang the run.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

}  // namespace

base::FileDescriptor openInTurn(const std::string& path, DirectoryHolder* walk) {
    base::FileDescriptor file(openForReading(path));
    if (!file && walk && (errno == EMFILE || errno == ENFILE)) {
        walk->letGoOfDirectories();
        file = base::FileDescriptor(openForReading(path));
    }
    return file;
}

}  // namespace tunewright
