#include "TemporaryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace tunewright {
namespace {

constexpr int kNameAttempts = 100;  // random names tried before giving up on a crowded folder
constexpr std::string_view kNamePrefix = ".tunewright-";
constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameRandomLetters = 12;

[[noreturn]] void throwErrno(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}

std::string randomName() {
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, kNameLetters.size() - 1);
    std::string name(kNamePrefix);
    for (int i = 0; i < kNameRandomLetters; ++i) name += kNameLetters[pick(device)];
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

std::string_view lastComponentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

TemporaryFile::TemporaryFile(const std::string& folder, Kind kind)
    : folder_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (!folder_) throwErrno(errno, "open(O_DIRECTORY)");
    if (kind == Kind::UnnamedWherePossible) {
        fd_ = base::FileDescriptor(
            ::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (fd_) return;
        if (!unnamedFilesUnsupported(errno)) throwErrno(errno, "open(O_TMPFILE)");
    }
    createNamed();
}

TemporaryFile::~TemporaryFile() {
    if (!name_.empty()) ::unlinkat(folder_.get(), name_.c_str(), 0);
}

void TemporaryFile::createNamed() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = randomName();
        fd_ = base::FileDescriptor(::openat(folder_.get(), name.c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                            0666));
        if (fd_) {
            name_ = name;
            return;
        }
        if (errno != EEXIST) throwErrno(errno, "open(O_EXCL)");
    }
    throwErrno(EEXIST, "open(O_EXCL)");
}

// Gives an unnamed file a random name in its folder, from which it can be renamed.
void TemporaryFile::linkUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = randomName();
        const int folder = folder_.get();
        // Through /proc needs no privilege; AT_EMPTY_PATH serves where /proc is not mounted but
        // needs CAP_DAC_READ_SEARCH.
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT &&
             ::linkat(fd_.get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0)) {
            name_ = name;
            return;
        }
        if (errno != EEXIST) throwErrno(errno, "linkat");
    }
    throwErrno(EEXIST, "linkat");
}

void TemporaryFile::replace(const std::string& target) {
    if (::fsync(fd_.get()) != 0 && !syncUnsupported(errno)) throwErrno(errno, "fsync");
    if (name_.empty()) linkUnnamed();
    if (const int error = fd_.close()) throwErrno(error, "close");
    const std::string targetName(lastComponentOf(target));
    if (::renameat(folder_.get(), name_.c_str(), folder_.get(), targetName.c_str()) != 0)
        throwErrno(errno, "rename");
    name_.clear();
}

}  // namespace tunewright
