// How a run shapes its playlist beyond the window's plain list of paths in walk order: the form
// of each path, extended M3U lines, the order, duplicates and limits. A leaf: the defaults give
// exactly the window's playlist.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tunewright {

// A leading part of the written paths replaced: `from`, a run of whole path components, by `to`.
struct PathMapping {
    std::string from;
    std::string to;
};

enum class PlaylistOrder {
    Walk,     // as the walk meets the files
    Path,     // byte order of the written lines
    Album,    // album artist, album, folder, disc, track, then path; files without an album last,
              // in path order
    Shuffle,  // a random order fixed by PlaylistShape::seed, shuffled from path order
};

struct PlaylistShape {
    // Each path relative to the playlist's folder (to the working directory for standard
    // output), checked to name its file from there (see RelativeLines), else written whole.
    bool relative = false;
    // Applied to the paths as walked, else to their absolute forms; the longest `from` that
    // matches wins (see PathMap).
    std::vector<PathMapping> mappings;
    // "#EXTM3U" first, and "#EXTINF:<seconds>,<artist> - <title>" before each path.
    bool extended = false;
    PlaylistOrder order = PlaylistOrder::Walk;
    std::uint64_t seed = 0;  // of PlaylistOrder::Shuffle
    // A file met again, under any spelling of its path (see sameFileForm), is left out: only its
    // first place in walk order counts.
    bool unique = false;
    // The longest start of the ordered list with at most this many files, and at most this many
    // bytes of files.
    std::optional<std::uint64_t> maxFiles;
    std::optional<std::uint64_t> maxBytes;

    // False for the window's playlist, which is written line by line as the walk goes.
    bool holdsLines() const {
        return relative || !mappings.empty() || extended || order != PlaylistOrder::Walk ||
               unique || maxFiles || maxBytes;
    }
};

}  // namespace tunewright
