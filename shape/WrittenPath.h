// The form a path takes in the playlist: as walked, relative to a folder, or with a leading part
// mapped to another. All of it lexical: no link is resolved, nothing is asked of the file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlaylistShape.h"

namespace tunewright {

// `path` made absolute against `workingDirectory` (an absolute path) when it is relative, then
// with empty and "." components dropped and each ".." taking away the component before it (at
// the root it stays the root): "/a/./b//../c" gives "/a/c".
std::string absoluteLexical(std::string_view path, std::string_view workingDirectory);

// `absolutePath` relative to the folder `absoluteBase`, both in the form absoluteLexical gives:
// the components they share dropped, a ".." for each other component of the base. A result that
// would begin with '#' (a comment line in M3U) gets "./" in front.
std::string relativePath(std::string_view absolutePath, std::string_view absoluteBase);

// The --map rule: each FROM=TO compared and joined as whole path components. A '/' at the end of
// FROM or TO means nothing more; FROM "/" is every absolute path; an empty TO leaves the rest of
// the path relative to the mapped folder ("A/a.mp3" under FROM "A" gives "a.mp3"). FROM is tried
// against the path as walked, and, when no FROM matches it so, against the absolute lexical form
// of both (see absoluteLexical), so that a folder given as "." maps with an absolute FROM. The
// longest FROM that matches wins. A result that would begin with '#' gets "./" in front.
class PathMap {
  public:
    // `workingDirectory`: absolute, or empty when it cannot be told (then only the path as
    // walked is tried).
    PathMap(const std::vector<PathMapping>& mappings, std::string workingDirectory);

    struct Mapped {
        std::string line;
        // The index in `mappings` of the one that made the line; absent when none matched.
        std::optional<std::size_t> by;
    };
    Mapped map(std::string_view path) const;

  private:
    struct Rule {
        std::string from;  // without a trailing '/'; empty for "/"
        // Its absolute lexical form, without a trailing '/'; absent for a relative FROM when
        // the working directory cannot be told.
        std::optional<std::string> absoluteFrom;
        std::string to;  // without a trailing '/'; "/" kept as is
    };
    // The longest rule whose FROM (as `fromOf` gives it) is a leading run of whole components of
    // `path`, and the length of that FROM.
    template <typename FromOf>
    std::optional<std::size_t> longestMatch(std::string_view path, FromOf fromOf) const;
    Mapped joined(std::size_t rule, std::string_view rest) const;

    std::vector<Rule> rules_;
    std::string workingDirectory_;
};

// `path` with the longest of `mappings` applied (PathMap's rule, with `workingDirectory` for the
// absolute forms); `path` itself when none matches.
std::string mappedPath(std::string_view path, const std::vector<PathMapping>& mappings,
                       std::string_view workingDirectory = {});

// The form of a walked path by which two spellings of the same file are told to be one: made
// absolute against `workingDirectory` (as getcwd gives it, with no link in it), with empty and
// "." components dropped. A ".." takes away only a component of the working directory, or the
// root's, where its meaning is certain; after a component of `path` itself, which may be a link,
// it stays: "a/../b" is not taken for "b".
std::string sameFileForm(std::string_view path, std::string_view workingDirectory);

}  // namespace tunewright
