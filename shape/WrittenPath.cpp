/*
 * Builds the text that a playlist line holds for a path. A path is cut into components, the list
 * of components is edited, and absoluteOf or relativePath puts the result together. The components
 * are views, so the string they were cut from has to stay alive until the new one is built.
 * PathMap prepares its rules once, in its constructor; map then looks for a rule twice, first with
 * the path as given and then with its absolute form, and hands the winner and what follows its
 * FROM to joined.
 */
#include "WrittenPath.h"

#include <utility>

namespace tunewright {
namespace {

// The components of an absolute lexical path: "/a/b" gives "a", "b"; "/" gives none.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at < path.size()) {
        // With no further '/', npos is brought down to the size, so the last component ends there.
        // Two slashes in a row give end == at and no component: "//a/" gives just "a".
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// `path` without the '/' at its end, but for the root itself.
std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// Whether `from` (without a trailing '/'; empty for the root) is a leading run of whole
// components of `path`.
bool isLeadingRun(std::string_view from, std::string_view path) {
    if (from.empty()) return path.starts_with('/');
    if (!path.starts_with(from)) return false;
    // starts_with alone would let "Music" lead "Musical/a.mp3"; the next character has to end the
    // component.
    return path.size() == from.size() || path[from.size()] == '/';
}

// The absolute path of `parts`, each after a '/'; "/" for none.
std::string absoluteOf(const std::vector<std::string_view>& parts) {
    std::string absolute;
    for (std::string_view part : parts) {
        absolute += '/';
        absolute += part;
    }
    return absolute.empty() ? "/" : absolute;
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
            // At the root there is nothing to take away and the ".." is dropped: "/../a" gives
            // "/a".
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    return absoluteOf(kept);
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
    // "/m/a/x.mp3" against "/m/b" shares one component, so one "../" is followed by "a/x.mp3".
    for (std::size_t i = shared; i < base.size(); ++i) relative += "../";
    for (std::size_t i = shared; i < path.size(); ++i) {
        relative += path[i];
        if (i + 1 < path.size()) relative += '/';
    }
    if (relative.empty()) return std::string(1, '.');
    return relative;
}

PathMap::PathMap(const std::vector<PathMapping>& mappings, std::string workingDirectory)
    : workingDirectory_(std::move(workingDirectory)) {
    for (const PathMapping& mapping : mappings) {
        Rule rule;
        rule.from = withoutTrailingSlashes(mapping.from);
        // The root is kept as an empty FROM, so that what follows it still begins with the path's
        // own '/', as joined expects.
        if (rule.from == "/") rule.from.clear();
        if (mapping.from.starts_with('/') || !workingDirectory_.empty()) {
            std::string absolute = absoluteLexical(mapping.from, workingDirectory_);
            rule.absoluteFrom = absolute == "/" ? std::string() : std::move(absolute);
        }
        rule.to = withoutTrailingSlashes(mapping.to);
        // One rule for each mapping, in the same order: Mapped::by relies on the two indexes being
        // equal.
        rules_.push_back(std::move(rule));
    }
}

template <typename FromOf>
std::optional<std::size_t> PathMap::longestMatch(std::string_view path, FromOf fromOf) const {
    std::optional<std::size_t> longest;
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const std::optional<std::string_view> from = fromOf(rules_[i]);
        if (!from || !isLeadingRun(*from, path)) continue;
        // Of two rules with equally long FROMs the earlier stays, since only a longer one replaces
        // it.
        if (!longest || from->size() > fromOf(rules_[*longest])->size()) longest = i;
    }
    return longest;
}

PathMap::Mapped PathMap::map(std::string_view path) const {
    const auto written = [](const Rule& rule) {
        return std::optional<std::string_view>(rule.from);
    };
    // A match on the path as given wins even over a longer FROM that would match its absolute
    // form.
    if (const std::optional<std::size_t> rule = longestMatch(path, written))
        return joined(*rule, path.substr(rules_[*rule].from.size()));
    if (workingDirectory_.empty() && !path.starts_with('/')) return {std::string(path), {}};
    // Has to outlive the call of joined below, which gets a view into it.
    const std::string absolute = absoluteLexical(path, workingDirectory_);
    const auto absoluteOf = [](const Rule& rule) {
        return rule.absoluteFrom ? std::optional<std::string_view>(*rule.absoluteFrom)
                                 : std::nullopt;
    };
    if (const std::optional<std::size_t> rule = longestMatch(absolute, absoluteOf))
        return joined(*rule, std::string_view(absolute).substr(rules_[*rule].absoluteFrom->size()));
    return {std::string(path), {}};
}

// `rest` is what follows FROM: empty, or a '/' and more.
PathMap::Mapped PathMap::joined(std::size_t rule, std::string_view rest) const {
    const std::string& to = rules_[rule].to;
    std::string line;
    if (to.empty()) {
        // Relative to the mapped folder.
        while (rest.starts_with('/')) rest.remove_prefix(1);
        line = rest.empty() ? "." : std::string(rest);
    } else if (to == "/") {
        // `rest` brings its own '/', so adding it to "/" would double the slash.
        line = rest.empty() ? "/" : std::string(rest);
    } else {
        line = to;
        line += rest;
    }
    // Not a comment line of M3U.
    if (line.starts_with('#')) line.insert(0, "./");
    return {std::move(line), rule};
}

std::string mappedPath(std::string_view path, const std::vector<PathMapping>& mappings,
                       std::string_view workingDirectory) {
    return PathMap(mappings, std::string(workingDirectory)).map(path).line;
}

std::string sameFileForm(std::string_view path, std::string_view workingDirectory) {
    std::vector<std::string_view> kept;
    std::size_t certain = 0;  // the leading components of `kept` that a ".." may take away
    if (!path.starts_with('/')) {
        kept = components(workingDirectory);
        certain = kept.size();
    }
    for (std::string_view part : components(path)) {
        if (part == ".") continue;
        // With "/home/u" as the working directory, "../x/../y" first loses "u" and `certain` falls
        // to 1. After "x" two components are kept, so the second ".." stays: "/home/x/../y".
        if (part == ".." && kept.size() <= certain) {
            if (!kept.empty()) kept.pop_back();
            certain = kept.size();
            continue;
        }
        kept.push_back(part);
    }
    return absoluteOf(kept);
}

}  // namespace tunewright
