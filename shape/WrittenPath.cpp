#include "WrittenPath.h"

namespace tunewright {
namespace {

// The components of an absolute lexical path: "/a/b" gives "a", "b"; "/" gives none.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

bool isLeadingRun(std::string_view from, std::string_view path) {
    if (from.empty() || !path.starts_with(from)) return false;
    return from.back() == '/' || path.size() == from.size() || path[from.size()] == '/';
}

}  // namespace

std::string absoluteLexical(std::string_view path, std::string_view workingDirectory) {
    std::string joined;
    if (!path.starts_with('/')) {
        joined = workingDirectory;
        joined += '/';
    }
    joined += path;
    std::vector<std::string_view> kept;
    for (std::string_view part : components(joined)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string absolute;
    for (std::string_view part : kept) {
        absolute += '/';
        absolute += part;
    }
    return absolute.empty() ? "/" : absolute;
}

std::string relativePath(std::string_view absolutePath, std::string_view absoluteBase) {
    const std::vector<std::string_view> path = components(absolutePath);
    const std::vector<std::string_view> base = components(absoluteBase);
    std::size_t shared = 0;
    while (shared < path.size() && shared < base.size() && path[shared] == base[shared]) ++shared;
    std::string relative;
    // Room for "./" in front, added by moving what follows, not by std::string::insert.
    if (shared < path.size() && shared == base.size() && path[shared].starts_with('#'))
        relative = "./";
    for (std::size_t i = shared; i < base.size(); ++i) relative += "../";
    for (std::size_t i = shared; i < path.size(); ++i) {
        relative += path[i];
        if (i + 1 < path.size()) relative += '/';
    }
    if (relative.empty()) return std::string(1, '.');
    return relative;
}

std::string mappedPath(std::string_view path, const std::vector<PathMapping>& mappings) {
    const PathMapping* longest = nullptr;
    for (const PathMapping& mapping : mappings)
        if (isLeadingRun(mapping.from, path) &&
            (!longest || mapping.from.size() > longest->from.size()))
            longest = &mapping;
    if (!longest) return std::string(path);
    std::string mapped = longest->to;
    mapped += path.substr(longest->from.size());
    return mapped;
}

}  // namespace tunewright
