#include "DirectoryWalk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tunewright {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

enum class EntryKind { File, Directory, LinkToDirectory };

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
    if (root.empty()) return false;
    path_.assign(root);
    const bool rootListed = listDirectory(visitor);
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
        listDirectory(visitor);  // may add a level: `level` is not used after this
    }
    return rootListed;
}

// Lists the directory at path_: visits its files and adds a level for its subdirectories. Returns
// false, having told the visitor, when the directory cannot be listed.
bool DirectoryWalk::listDirectory(FileVisitor& visitor) {
    const DirHandle dir(opendir(path_.c_str()));
    if (!dir) {
        visitor.directoryUnreadable(path_, errno);
        return false;
    }
    const std::size_t directoryPathLength = path_.size();
    const std::size_t namesBegin = names_.size();
    while (const dirent* entry = readdir(dir.get())) {
        if (isDotOrDotDot(entry->d_name)) continue;
        path_.resize(directoryPathLength);
        appendPathComponent(path_, entry->d_name);
        switch (entryKind(entry->d_type, path_.c_str())) {
            case EntryKind::File:
                visitor.fileListed(path_, dirfd(dir.get()));
                break;
            case EntryKind::Directory:
                names_.append(entry->d_name, std::strlen(entry->d_name) + 1);
                break;
            case EntryKind::LinkToDirectory:
                break;
        }
    }
    path_.resize(directoryPathLength);
    if (names_.size() > namesBegin)
        levels_.push_back({directoryPathLength, namesBegin, namesBegin, names_.size()});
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
