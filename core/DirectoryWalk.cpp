#include "DirectoryWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tunewright {
namespace {

enum class EntryKind { File, Directory, LinkToDirectory };

// Directories held open at once, the deepest level's parents: deeper trees open their
// directories by path, so that no tree takes more descriptors than these.
constexpr std::size_t kOpenLevels = 32;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool namesDirectory(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Tells an entry's kind from its listing type; stats only links and entries of unknown type. An
// entry that vanished or whose link is broken is not a directory, so it counts as a file.
EntryKind entryKind(unsigned char listedType, const char* path) {
    switch (listedType) {
        case DT_DIR:
            return EntryKind::Directory;
        case DT_LNK:
            return namesDirectory(path) ? EntryKind::LinkToDirectory : EntryKind::File;
        case DT_UNKNOWN: {
            struct stat info;
            if (lstat(path, &info) != 0) return EntryKind::File;
            if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
            if (S_ISLNK(info.st_mode) && namesDirectory(path)) return EntryKind::LinkToDirectory;
            return EntryKind::File;
        }
        default:
            return EntryKind::File;
    }
}

}  // namespace

void appendPathComponent(std::string& path, std::string_view name) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
}

bool DirectoryWalk::walk(std::string_view root, FileVisitor& visitor) {
    levels_.clear();
    names_.clear();
    holdDirectories_ = true;
    if (root.empty()) return false;
    path_.assign(root);
    const bool rootListed = listDirectory(visitor, AT_FDCWD, path_.c_str());
    // Depth first without recursion: the innermost level with names left is walked next.
    while (!levels_.empty()) {
        PendingLevel& level = levels_.back();
        if (level.nextName == level.namesEnd) {
            names_.resize(level.namesBegin);
            levels_.pop_back();
            continue;
        }
        const char* name = names_.data() + level.nextName;
        const std::size_t nameLength = std::strlen(name);
        level.nextName += nameLength + 1;
        path_.resize(level.directoryPathLength);
        appendPathComponent(path_, std::string_view(name, nameLength));
        // May add a level, which moves `level`: nothing of it is used after this.
        if (level.directory)
            listDirectory(visitor, level.directory.get(), name);
        else
            listDirectory(visitor, AT_FDCWD, path_.c_str());
    }
    return rootListed;
}

// Visits the directory's files and adds a level for its subdirectories. Returns false, having
// told the visitor, when the directory cannot be listed.
bool DirectoryWalk::listDirectory(FileVisitor& visitor, int at, const char* name) {
    bool opened = listing_.open(at, name);
    if (!opened && at != AT_FDCWD && (errno == EMFILE || errno == ENFILE)) {
        // Out of descriptors: hold no directory open from here on, and open this one by path.
        holdDirectories_ = false;
        for (PendingLevel& level : levels_) level.directory.close();
        opened = listing_.open(AT_FDCWD, path_.c_str());
    }
    if (!opened) {
        visitor.directoryUnreadable(path_, errno);
        return false;
    }
    const std::size_t directoryPathLength = path_.size();
    const std::size_t namesBegin = names_.size();
    for (DirectoryListing::Entry entry; listing_.next(entry);) {
        if (isDotOrDotDot(entry.name)) continue;
        path_.resize(directoryPathLength);
        appendPathComponent(path_, entry.name);
        switch (entryKind(entry.type, path_.c_str())) {
            case EntryKind::File:
                visitor.fileListed(path_, listing_.fd());
                break;
            case EntryKind::Directory:
                names_.append(entry.name, std::strlen(entry.name) + 1);
                break;
            case EntryKind::LinkToDirectory:
                break;
        }
    }
    path_.resize(directoryPathLength);
    if (names_.size() > namesBegin) {
        levels_.push_back({directoryPathLength, namesBegin, namesBegin, names_.size(),
                           holdDirectories_ && levels_.size() < kOpenLevels
                               ? listing_.release()
                               : base::FileDescriptor()});
    }
    listing_.close();
    return true;
}

bool walkRoots(const std::vector<std::string>& roots, FileVisitor& visitor) {
    DirectoryWalk walk;
    bool anyRoot = false;
    bool anyListed = false;
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        anyRoot = true;
        anyListed |= walk.walk(root, visitor);
    }
    return anyListed || !anyRoot;
}

}  // namespace tunewright
