#include "DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

#include "FolderError.h"

namespace tunewright {
namespace {

// Entries read at once: a whole directory of a music library in one or two batches.
constexpr std::size_t kBufferSize = 32 * 1024;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

DirectoryListing::DirectoryListing()
    : buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

bool DirectoryListing::open(const FolderPlace& place) {
    next_ = end_ = 0;
    directory_.reset();
    return take(openFolder(place), place.listed);
}

// Holds the opened folder for listing, once it is known to be the folder its parent listed (if
// any): on the parent's device it has the inode the parent's entry gave. A folder on another
// device is a mount point, whose entry in its parent gives the inode of the folder it covers.
// A file's device and inode never change: they are taken from what the kernel holds since the
// open (AT_STATX_DONT_SYNC), so that a network share's client asks its server nothing.
bool DirectoryListing::take(base::FileDescriptor opened, const ListedAs* listed) {
    if (!opened) {
        // Listed as a folder, it is now a link or a file.
        if (listed && (errno == ELOOP || errno == ENOTDIR)) errno = kFolderReplaced;
        return false;
    }
    struct statx info;
    if (::statx(opened.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &info) != 0)
        return false;
    const dev_t device = makedev(info.stx_dev_major, info.stx_dev_minor);
    if (listed && listed->inode != 0 && device == listed->device && info.stx_ino != listed->inode) {
        errno = kFolderReplaced;
        return false;
    }
    device_ = device;
    inode_ = info.stx_ino;
    dotInode_ = 0;
    directory_ = std::make_shared<const base::FileDescriptor>(std::move(opened));
    return true;
}

bool DirectoryListing::next(Entry& entry) {
    do {
        if (next_ == end_) {
            const ssize_t got = ::getdents64(directory_->get(), buffer_.get(), kBufferSize);
            if (got <= 0) return false;
            next_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        const auto* record = reinterpret_cast<const dirent64*>(buffer_.get() + next_);
        next_ += record->d_reclen;
        entry = {record->d_name, record->d_ino, record->d_type};
        if (entry.name[0] == '.' && entry.name[1] == '\0') dotInode_ = entry.inode;
    } while (isDotOrDotDot(entry.name));
    return true;
}

EntryKind DirectoryListing::kindOf(const Entry& entry) const {
    const auto namesDirectory = [&] {
        struct stat info;
        return ::fstatat(directory_->get(), entry.name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    };
    switch (entry.type) {
        case DT_DIR:
            return EntryKind::Directory;
        case DT_LNK:
            return namesDirectory() ? EntryKind::LinkToDirectory : EntryKind::File;
        case DT_UNKNOWN: {
            struct stat info;
            if (::fstatat(directory_->get(), entry.name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                return EntryKind::File;
            if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
            if (S_ISLNK(info.st_mode) && namesDirectory()) return EntryKind::LinkToDirectory;
            return EntryKind::File;
        }
        default:
            return EntryKind::File;
    }
}

}  // namespace tunewright
