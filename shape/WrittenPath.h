// The form a path takes in the playlist: as walked, relative to a folder, or with a leading part
// mapped to another. All of it lexical: no link is resolved, nothing is asked of the file system.
#pragma once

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

// `path` with the longest `from` of `mappings` that is a leading run of whole components of it
// replaced by its `to`; `path` itself when none is. "/music" is a leading run of "/music/a.mp3"
// and of "/music", not of "/musical/a.mp3"; a `from` that ends with '/' needs no '/' after it.
std::string mappedPath(std::string_view path, const std::vector<PathMapping>& mappings);

}  // namespace tunewright
