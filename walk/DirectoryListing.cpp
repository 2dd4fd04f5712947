#include "DirectoryListing.h"

#include <dirent.h>
#include <sys/stat.h>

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

bool DirectoryListing::open(int at, const char* path) {
    next_ = end_ = 0;
    directory_.reset();
    base::FileDescriptor opened(
        ::openat(at, path, O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC));
    if (!opened) return false;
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
        entry = {record->d_name, record->d_type};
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
