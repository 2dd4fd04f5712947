#include "PlaylistTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

namespace tunewright {
namespace {

// The N of a name that is `folder` followed by a descriptor number and nothing else.
std::optional<int> descriptorIn(std::string_view path, std::string_view folder) {
    if (!path.starts_with(folder)) return std::nullopt;
    const std::string_view digits = path.substr(folder.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return fd;
}

// The descriptor that `path`'s text names, whatever it holds.
std::optional<int> descriptorNamed(const std::string& path) {
    if (path == "/dev/stdin") return STDIN_FILENO;
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    if (const auto fd = descriptorIn(path, "/dev/fd/")) return fd;
    return descriptorIn(path, "/proc/self/fd/");
}

bool isSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Which of the standard descriptors holds the file that `path` leads to: 1 and 2 before 0, as a
// terminal is all three at once. The kernel follows the name, links and /proc's descriptor
// links included, so that every spelling of a name meets the same file.
std::optional<int> standardDescriptorAt(const std::string& path) {
    struct stat named;
    if (path.empty() || ::stat(path.c_str(), &named) != 0) return std::nullopt;
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
        struct stat held;
        if (::fstat(fd, &held) != 0 || !isSameFile(named, held)) continue;
        if (fd == STDIN_FILENO && S_ISCHR(held.st_mode)) continue;
        return fd;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> PlaylistTarget::inheritedDescriptor() const {
    if (standardOutput_) return STDOUT_FILENO;
    const std::optional<int> standard = standardDescriptorAt(path_);
    if (standard && *standard != STDIN_FILENO) return standard;
    if (const auto fd = descriptorNamed(path_)) return fd;
    return standard;
}

}  // namespace tunewright
