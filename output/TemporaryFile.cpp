#include "TemporaryFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "PathParts.h"
#include "StaleTemporaries.h"

namespace tunewright {
namespace {

constexpr int kNameAttempts = 100;  // random names tried before giving up on a crowded folder
constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

[[noreturn]] void throwErrno(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}

std::string randomName() {
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, kNameLetters.size() - 1);
    std::string name(kTemporaryPrefix);
    for (int i = 0; i < kTemporaryRandomLetters; ++i) name += kNameLetters[pick(device)];
    return name;
}

// The errors by which open(O_TMPFILE) says that the file system (or the kernel) has no unnamed
// files, as opposed to a folder that takes no file at all.
bool unnamedFilesUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A file system that cannot sync a file on request says so with these; the rename still
// replaces the old file with a complete one.
bool syncUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& folder, Kind kind, mode_t mode)
    : folder_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (!folder_) throwErrno(errno, "open(O_DIRECTORY)");
    removeStaleTemporaries(folder_.get());
    if (kind == Kind::UnnamedWherePossible) {
        fd_ = base::FileDescriptor(
            ::openat(folder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (fd_) return;
        if (!unnamedFilesUnsupported(errno)) throwErrno(errno, "open(O_TMPFILE)");
    }
    createNamed(mode);
}

TemporaryFile::~TemporaryFile() {
    if (!name_.empty() && !tookItsPlace_) ::unlinkat(folder_.get(), name_.c_str(), 0);
}

void TemporaryFile::createNamed(mode_t mode) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = randomName();
        fd_ = base::FileDescriptor(::openat(
            folder_.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        if (fd_) {
            if (lockAsCreated(name)) return;
            continue;
        }
        if (errno != EEXIST) throwErrno(errno, "open(O_EXCL)");
    }
    throwErrno(EEXIST, "open(O_EXCL)");
}

// Locks the file just created as `name`. Between its creation and the lock another run may have
// taken it for a leftover and removed it: then false, and another name is tried.
bool TemporaryFile::lockAsCreated(const std::string& name) {
    while (::flock(fd_.get(), LOCK_EX) != 0)
        if (errno != EINTR) throwErrno(errno, "flock");
    struct stat opened, named;
    if (::fstat(fd_.get(), &opened) != 0) throwErrno(errno, "fstat");
    if (::fstatat(folder_.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return false;
    name_ = name;
    return true;
}

// Gives the unnamed file the name `name` in its folder; fails with EEXIST where it is taken.
void TemporaryFile::linkUnnamed(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    const int folder = folder_.get();
    // Through /proc needs no privilege; AT_EMPTY_PATH serves where /proc is not mounted but
    // needs CAP_DAC_READ_SEARCH.
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(fd_.get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0))
        return;
    throwErrno(errno, "linkat");
}

// Gives the unnamed file a random name in its folder, from which it can be renamed. It is locked
// first, so that no other run takes it for a leftover.
void TemporaryFile::linkUnnamedAtRandom() {
    while (::flock(fd_.get(), LOCK_EX) != 0)
        if (errno != EINTR) throwErrno(errno, "flock");
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = randomName();
        try {
            linkUnnamed(name);
            name_ = name;
            return;
        } catch (const std::system_error& e) {
            if (e.code().value() != EEXIST) throw;
        }
    }
    throwErrno(EEXIST, "linkat");
}

void TemporaryFile::replace(const std::string& target) {
    moveTo(target, true);
}

void TemporaryFile::putInPlace(const std::string& target) {
    moveTo(target, false);
}

// Renamed while it is still open and locked, so that no other run takes it for a leftover
// meanwhile; the sync before makes the close after it a formality.
void TemporaryFile::moveTo(const std::string& target, bool replacing) {
    if (::fsync(fd_.get()) != 0 && !syncUnsupported(errno)) throwErrno(errno, "fsync");
    const std::string targetName(base::lastComponentOf(target));
    const int folder = folder_.get();
    if (name_.empty() && !replacing) {
        linkUnnamed(targetName);  // a link never replaces
    } else {
        if (name_.empty()) linkUnnamedAtRandom();
        const bool moved =
            replacing ? ::renameat(folder, name_.c_str(), folder, targetName.c_str()) == 0
                      : ::renameat2(folder, name_.c_str(), folder, targetName.c_str(),
                                    RENAME_NOREPLACE) == 0 ||
                            // A file system that cannot rename without replacing.
                            (errno == EINVAL &&
                             ::renameat(folder, name_.c_str(), folder, targetName.c_str()) == 0);
        if (!moved) throwErrno(errno, "rename");
    }
    name_.clear();
    tookItsPlace_ = true;
    if (const int error = fd_.close()) throwErrno(error, "close");
}

}  // namespace tunewright
