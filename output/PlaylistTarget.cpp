#include "PlaylistTarget.h"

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

}  // namespace

std::optional<int> PlaylistTarget::inheritedDescriptor() const {
    if (standardOutput_ || path_ == "/dev/stdout") return STDOUT_FILENO;
    if (path_ == "/dev/stderr") return STDERR_FILENO;
    if (const auto fd = descriptorIn(path_, "/dev/fd/")) return fd;
    return descriptorIn(path_, "/proc/self/fd/");
}

}  // namespace tunewright
