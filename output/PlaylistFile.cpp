#include "PlaylistFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "FileAttributes.h"
#include "InPlaceCopy.h"
#include "PathParts.h"
#include "PlaylistContent.h"
#include "SystemFolders.h"
#include "WriteAll.h"

namespace tunewright {
namespace {

// A temporary playlist is handed to the disk each time this much more was written, so that the
// sync before it takes the old one's place waits only for the last of it.
constexpr std::size_t kWritebackEvery = 1024 * 1024;
// The playlist kept safe before it is copied over the old one is for this user's eyes only.
constexpr mode_t kSafeCopyMode = 0600;

// The errors by which a folder says that it takes no new file from this process. Any other
// failure to make a temporary file (no room, no inode, over quota, no descriptor left) ends the
// run: writing the old playlist in place would fail the same way, with the old one gone.
bool takesNoNewFile(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The errors by which making a file fails for lack of room, inodes, quota or descriptors.
bool lacksResources(int error) {
    return error == ENOSPC || error == EDQUOT || error == EMFILE || error == ENFILE;
}

// Where a playlist is kept safe when its own folder takes no new file.
std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

int errorOf(const std::system_error& e) {
    return e.code().value();
}

bool isDevice(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISSOCK(mode);
}

// The first bytes of the open file `fd` of `size` bytes; empty on a read error, which the
// caller's next step meets again. No more is held than the file has: a small playlist costs no
// large allocation in a run short of memory.
std::string startOf(int fd, off_t size) {
    std::string start(static_cast<std::size_t>(std::clamp<off_t>(size, 0, kPlaylistTestBytes)),
                      '\0');
    std::size_t got = 0;
    while (got < start.size()) {
        const ssize_t n = ::pread(fd, start.data() + got, start.size() - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    start.resize(got);
    return start;
}

}  // namespace

PlaylistFile::PlaylistFile(const PlaylistTarget& target, TemporaryFile::Kind temporaries)
    : name_(target.name()), path_(target.path()), finalName_(base::lastComponentOf(target.path())) {
    const std::optional<int> fd = target.inheritedDescriptor();
    if (fd == STDIN_FILENO)
        throw PlaylistCreateError("Cannot write " + name_ + ": it is the standard input");
    if (fd)
        useDescriptor(*fd);
    else
        openPath(temporaries);
}

void PlaylistFile::useDescriptor(int fd) {
    way_ = Way::Descriptor;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) throwCreateError(errno);
    if ((flags & O_ACCMODE) == O_RDONLY || (flags & O_PATH)) throwCreateError(EBADF);
    fd_ = fd;
}

void PlaylistFile::openPath(TemporaryFile::Kind temporaries) {
    // Only looks at the name: a link is noticed here, and followed by the kernel's open later.
    struct stat named;
    if (::lstat(path_.c_str(), &named) != 0) {
        if (errno != ENOENT) throwCreateError(errno);
        return openNew(temporaries);
    }
    if (S_ISDIR(named.st_mode)) throwCreateError(EISDIR);
    if (isDevice(named.st_mode)) return openDevice();
    if (!S_ISREG(named.st_mode) && !S_ISLNK(named.st_mode))
        throw PlaylistCreateError("Cannot write " + name_ + ": it is not a playlist");
    openExisting(named, temporaries);
}

// Opened without blocking, so a FIFO without a reader fails at once ("No such device or
// address"); once open, writing blocks as usual.
void PlaylistFile::openDevice() {
    way_ = Way::Device;
    file_ =
        base::FileDescriptor(::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file_) throwCreateError(errno);
    ::fcntl(file_.get(), F_SETFL, ::fcntl(file_.get(), F_GETFL) & ~O_NONBLOCK);
    fd_ = file_.get();
}

void PlaylistFile::openNew(TemporaryFile::Kind temporaries) {
    way_ = Way::NewFile;
    if (finalName_.empty()) throwCreateError(path_.empty() ? ENOENT : EISDIR);
    refuseSystemFolder();
    try {
        temporary_.emplace(base::folderOf(path_), temporaries);
    } catch (const std::system_error& e) {
        const int error = errorOf(e);
        if (lacksResources(error)) throwWriteError(error);
        throwCreateError(error);
    }
    fd_ = temporary_->fd();
}

void PlaylistFile::openExisting(const struct stat& named, TemporaryFile::Kind temporaries) {
    // Through the kernel, which follows a link with its own checks; what it opens is what is
    // tested and, in the end, written.
    base::FileDescriptor old(::open(path_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!old) {
        if (errno != ENOENT || !S_ISLNK(named.st_mode)) throwCreateError(errno);
        refuseSystemFolder();
        createThroughLink_ = true;
        return keepSafeFirst(temporaries);
    }
    struct stat info;
    if (::fstat(old.get(), &info) != 0) throwCreateError(errno);
    if (S_ISDIR(info.st_mode)) throwCreateError(EISDIR);
    if (isDevice(info.st_mode)) {
        old.close();  // as a FIFO's reader it would let the open for writing pass
        return openDevice();
    }
    if (!S_ISREG(info.st_mode) ||
        !holdsPlaylist(startOf(old.get(), info.st_size), std::uint64_t(info.st_size)))
        throw PlaylistCreateError("Cannot write " + name_ + ": it is not a playlist");
    refuseSystemFolder();
    // Refused before anything is walked, as the final open would refuse it.
    if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) throwCreateError(errno);
    oldPlaylistExists_ = true;
    checked_.emplace(info.st_dev, info.st_ino);
    const bool renamable = S_ISREG(named.st_mode) && named.st_dev == info.st_dev &&
                           named.st_ino == info.st_ino && info.st_nlink == 1 &&
                           info.st_uid == ::geteuid();
    if (renamable && replaceBeside(old.get(), info, temporaries)) return;
    keepSafeFirst(temporaries);
}

// A regular file, or none yet, named in /dev, /proc or /sys: no temporary file goes there, and a
// file reached through a descriptor's link there (other than the exact names that
// inheritedDescriptor() takes) is one this process holds open, perhaps for appending, which an
// open anew would write from its start.
void PlaylistFile::refuseSystemFolder() const {
    if (isSystemFolder(base::folderOf(path_)))
        throw PlaylistCreateError("Cannot write " + name_ +
                                  ": under /dev, /proc or /sys only a device or a FIFO is "
                                  "written; name the file itself, or use standard output");
}

// False when the new file cannot be the old one's equal, or the folder takes no new file.
bool PlaylistFile::replaceBeside(int old, const struct stat& info,
                                 TemporaryFile::Kind temporaries) {
    try {
        temporary_.emplace(base::folderOf(path_), temporaries);
    } catch (const std::system_error& e) {
        if (!takesNoNewFile(errorOf(e))) throwWriteError(errorOf(e));
        return false;
    }
    if (!carryAttributes(old, temporary_->fd(), info)) {
        temporary_.reset();
        return false;
    }
    way_ = Way::Replace;
    fd_ = temporary_->fd();
    return true;
}

// The playlist goes to a temporary file beside the old one, or else in the temporary folder,
// and is copied over the old one once it is complete.
void PlaylistFile::keepSafeFirst(TemporaryFile::Kind temporaries) {
    way_ = Way::CopyOver;
    int error = 0;
    for (const std::string& folder : {base::folderOf(path_), temporaryFolder()}) {
        try {
            temporary_.emplace(folder, temporaries, kSafeCopyMode);
            fd_ = temporary_->fd();
            return;
        } catch (const std::system_error& e) {
            error = errorOf(e);
            if (!takesNoNewFile(error)) break;
        }
    }
    throwWriteError(error);
}

void PlaylistFile::write(std::string_view bytes) {
    if (way_ == Way::Descriptor || way_ == Way::Device) touched_ = true;
    const int error = base::writeAll(fd_, bytes, [this](std::size_t n) { startWriteback(n); });
    if (error != 0) throwWriteError(error);
    written_ += bytes.size();
}

void PlaylistFile::startWriteback(std::size_t written) {
    if (way_ == Way::Descriptor || way_ == Way::Device) return;
    notHandedOver_ += written;
    if (notHandedOver_ < kWritebackEvery) return;
    // Only a request to start: a file system that does not take it is synced at the end all
    // the same.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    notHandedOver_ = 0;
}

void PlaylistFile::commit() {
    try {
        switch (way_) {
            case Way::Descriptor:
                return;
            case Way::Device:
                if (const int error = file_.close()) throwWriteError(error);
                return;
            case Way::NewFile:
                return temporary_->putInPlace(path_);
            case Way::Replace:
                return temporary_->replace(path_);
            case Way::CopyOver:
                return copyOverOld();
        }
    } catch (const std::system_error& e) {
        throwWriteError(errorOf(e));
    }
}

// The old file is opened only now, through the kernel, with its checks, and only when it is
// still the file that was checked at the start: a playlist.
void PlaylistFile::copyOverOld() {
    const int create = createThroughLink_ ? O_CREAT : 0;
    base::FileDescriptor target(
        ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | create, 0666));
    if (!target) throwWriteError(errno);
    struct stat info;
    if (::fstat(target.get(), &info) != 0) throwWriteError(errno);
    if (!isTheFileChecked(info)) throw failure("it was replaced during the run");
    if (const int error = copyOver(target.get(), fd_, written_, touched_)) throwWriteError(error);
    if (const int error = target.close()) throwWriteError(error);
}

bool PlaylistFile::isTheFileChecked(const struct stat& info) const {
    if (!S_ISREG(info.st_mode)) return false;
    if (!checked_) return info.st_size == 0;  // created now through the link
    return info.st_dev == checked_->first && info.st_ino == checked_->second;
}

PlaylistWriteError PlaylistFile::failure(const std::string& reason) const {
    return PlaylistWriteError("Error writing " + name_ + ": " + reason + whatIsLeft());
}

bool PlaylistFile::isOwnTemporary(std::string_view path) const {
    return temporary_ && !temporary_->name().empty() &&
           base::lastComponentOf(path) == temporary_->name();
}

void PlaylistFile::throwCreateError(int error) const {
    throw PlaylistCreateError("Cannot write " + name_ + ": " + std::strerror(error));
}

void PlaylistFile::throwWriteError(int error) const {
    throw failure(std::strerror(error));
}

// What a failure leaves at the target.
std::string PlaylistFile::whatIsLeft() const {
    const bool changed = touched_ || (temporary_ && temporary_->tookItsPlace());
    if (way_ == Way::Descriptor || way_ == Way::Device || changed)
        return "; the playlist is incomplete";
    return oldPlaylistExists_ ? "; the old playlist was kept" : "; no playlist was written";
}

}  // namespace tunewright
