/*
 * Cuts paths at their last '/', so "a/b/" has the folder "a/b" and an empty last component.
 */
#include "PathParts.h"

namespace base {

std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // Cutting at index 0 would give an empty string instead of the root.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string_view lastComponentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void appendPathComponent(std::string& path, std::string_view name) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
}

}  // namespace base
