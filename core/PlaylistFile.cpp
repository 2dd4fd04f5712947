#include "PlaylistFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "AudioPath.h"
#include "WriteAll.h"

namespace tunewright {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one path lookup
// A temporary playlist is handed to the disk each time this much more was written, so that the
// sync before it takes the old one's place waits only for the last of it.
constexpr std::size_t kWritebackEvery = 1024 * 1024;

std::string readLink(const std::string& path, std::size_t sizeHint) {
    std::vector<char> target(sizeHint + 1);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) throw std::system_error(errno, std::generic_category(), "readlink");
        if (static_cast<std::size_t>(n) < target.size()) return {target.data(), std::size_t(n)};
        target.resize(target.size() * 2);  // the link changed meanwhile
    }
}

// The path of the file that `path` finally names: while its last component is a symbolic link,
// the link's target, taken relative to the link's folder. Throws std::system_error.
std::string followLinks(std::string path) {
    for (int links = 0;; ++links) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        if (links == kMaxLinks) throw std::system_error(ELOOP, std::generic_category());
        const std::string target = readLink(path, static_cast<std::size_t>(info.st_size));
        if (target.starts_with('/'))
            path = target;
        else
            path = path.substr(0, path.size() - lastComponentOf(path).size()) + target;
    }
}

// Gives the file replacing the old playlist that playlist's mode, and its owner and group where
// the process may (root may give a file to anyone; others only to a group of their own).
void keepAttributes(int fd, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, -1, old.st_gid) != 0) {
        // The new file stays the process's own; its mode still follows the old one.
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        throw std::system_error(errno, std::generic_category(), "fchmod");
}

// Standard output may have been left non-blocking by whoever shares it.
}  // namespace

PlaylistFile::PlaylistFile(const PlaylistTarget& target, TemporaryFile::Kind temporaries)
    : name_(target.name()) {
    if (target.isStandardOutput())
        useStandardOutput();
    else
        openFile(target.path(), temporaries);
}

void PlaylistFile::openFile(const std::string& path, TemporaryFile::Kind temporaries) {
    if (isAudioPath(lastComponentOf(path)))
        throw PlaylistCreateError("Cannot write " + path + ": the name is that of an audio file");
    try {
        finalPath_ = followLinks(path);
    } catch (const std::system_error& e) {
        throwCreateError(e.code().value());
    }
    struct stat old;
    if (::stat(finalPath_.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) throwCreateError(EISDIR);
        if (!S_ISREG(old.st_mode)) return openInPlace(finalPath_, Way::Device, O_NONBLOCK);
        oldPlaylistExists_ = true;
        // A playlist the process may not write is not replaced either.
        if (::faccessat(AT_FDCWD, finalPath_.c_str(), W_OK, AT_EACCESS) != 0)
            throwCreateError(errno);
        // A replacement would be the process's own file: another user's is written in place.
        if (old.st_uid != ::geteuid() && ::geteuid() != 0)
            return openInPlace(finalPath_, Way::InPlace, 0);
    } else if (errno != ENOENT) {
        throwCreateError(errno);
    } else if (lastComponentOf(finalPath_).empty()) {
        throwCreateError(finalPath_.empty() ? ENOENT : EISDIR);
    }
    try {
        temporary_.emplace(folderOf(finalPath_), temporaries);
        if (oldPlaylistExists_) keepAttributes(temporary_->fd(), old);
    } catch (const std::system_error& e) {
        // A folder that takes no new file: an existing file, if writable, is written in place.
        if (!oldPlaylistExists_ || temporary_) throwCreateError(e.code().value());
        return openInPlace(finalPath_, Way::InPlace, 0);
    }
    fd_ = temporary_->fd();
}

void PlaylistFile::openInPlace(const std::string& path, Way way, int flags) {
    way_ = way;
    file_ = base::FileDescriptor(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags));
    if (!file_) throwCreateError(errno);
    if (flags & O_NONBLOCK)
        ::fcntl(file_.get(), F_SETFL, ::fcntl(file_.get(), F_GETFL) & ~O_NONBLOCK);
    fd_ = file_.get();
}

void PlaylistFile::useStandardOutput() {
    way_ = Way::StandardOutput;
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0) throwCreateError(errno);
    if ((flags & O_ACCMODE) == O_RDONLY) throwCreateError(EBADF);
    fd_ = STDOUT_FILENO;
}

void PlaylistFile::write(std::string_view bytes) {
    if (way_ == Way::InPlace && !touched_ && ::ftruncate(fd_, 0) != 0) throwWriteError(errno);
    touched_ = true;
    const int error = base::writeAll(fd_, bytes, [this](std::size_t n) { startWriteback(n); });
    if (error != 0) throwWriteError(error);
}

void PlaylistFile::startWriteback(std::size_t written) {
    if (way_ != Way::Replace) return;
    notHandedOver_ += written;
    if (notHandedOver_ < kWritebackEvery) return;
    // Only a request to start: a file system that does not take it is synced at the end all
    // the same.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    notHandedOver_ = 0;
}

void PlaylistFile::commit() {
    switch (way_) {
        case Way::Replace:
            try {
                temporary_->replace(finalPath_);
            } catch (const std::system_error& e) {
                throwWriteError(e.code().value());
            }
            return;
        case Way::InPlace:
            if (!touched_ && ::ftruncate(fd_, 0) != 0) throwWriteError(errno);
            touched_ = true;
            [[fallthrough]];
        case Way::Device:
            if (const int error = file_.close()) throwWriteError(error);
            return;
        case Way::StandardOutput:
            return;
    }
}

PlaylistWriteError PlaylistFile::failure(const std::string& reason) const {
    return PlaylistWriteError("Error writing " + name_ + ": " + reason + whatIsLeft());
}

bool PlaylistFile::isOwnTemporary(std::string_view path) const {
    return temporary_ && !temporary_->name().empty() && lastComponentOf(path) == temporary_->name();
}

void PlaylistFile::throwCreateError(int error) const {
    throw PlaylistCreateError("Cannot write " + name_ + ": " + std::strerror(error));
}

void PlaylistFile::throwWriteError(int error) const {
    throw failure(std::strerror(error));
}

// What a failure leaves at the target.
std::string PlaylistFile::whatIsLeft() const {
    if (way_ == Way::Replace || (way_ == Way::InPlace && !touched_))
        return oldPlaylistExists_ ? "; the old playlist was kept" : "; no playlist was written";
    return "; the playlist is incomplete";
}

}  // namespace tunewright
