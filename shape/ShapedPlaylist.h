// The playlist of a run whose shape holds its lines (PlaylistShape::holdsLines): the accepted
// files are collected with what their order and #EXTINF lines need, and written when the walk
// has ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Labels.h"
#include "PlaylistEntries.h"
#include "PlaylistShape.h"
#include "PlaylistTarget.h"
#include "RelativeLines.h"
#include "WrittenPath.h"

namespace tunewright {

class PlaylistWriter;
class TrackReader;

// What an accepted file's entry needs of its reading beyond its line: the strings its
// EntryFacts view, held.
struct TrackFacts {
    std::optional<std::string> album;
    std::string albumArtist;
    std::string folder;
    std::string text;
    std::uint16_t disc = 0;
    std::uint16_t track = 0;
    std::int32_t seconds = -1;
    std::uint64_t bytes = 0;

    EntryFacts view() const;
};

class ShapedPlaylist {
  public:
    // `output` is where the playlist goes, the base of relative paths. Throws
    // PlaylistCreateError when relative paths are asked for and the working directory cannot
    // be told.
    ShapedPlaylist(const PlaylistShape& shape, const PlaylistTarget& output);

    // Whether each accepted file is to be read with a TrackReader before add(): for the
    // #EXTINF lines, the album order and the size limit.
    bool readsTracks() const { return readsTracks_; }
    // Whether that reader is to tell the audio's length.
    bool needsLength() const { return shape_.extended; }
    // The tag values that reader is to make: artist and title for #EXTINF; album, album artist,
    // artist, track and disc for the album order.
    id3::FilterLabels trackLabels() const;

    // An accepted file, at `walkedPath`; `track`, when readsTracks(), has read it. Returns false
    // when the file is left out: with shape.unique, a file met before under any spelling.
    bool add(std::string_view walkedPath, const TrackReader* track);
    // The same, with what the entry needs of the reading made already (factsOf).
    bool add(std::string_view walkedPath, const TrackFacts& facts);
    // What the entry of the file at `walkedPath` needs of `track`, which has read it. Reads only
    // the shape, which does not change: any thread may call it while another adds files.
    TrackFacts factsOf(std::string_view walkedPath, const TrackReader& track) const;

    // The mappings that matched no line so far, as given: "FROM=TO".
    std::vector<std::string> unmatchedMappings() const;

    // What finish() wrote (a dry run: would have written).
    struct Written {
        std::uint64_t files = 0;
        std::uint64_t notUtf8 = 0;  // of them, lines whose bytes are not valid UTF-8
        std::uint64_t whole = 0;    // of them, paths that could not be made relative
    };
    // Writes the playlist through `writer` (nothing when it is null: a dry run). Throws
    // PlaylistWriteError.
    Written finish(PlaylistWriter* writer) const;

  private:
    // With shape.unique, whether the file was met before under any spelling; notes it as met.
    bool metBefore(std::string_view walkedPath);
    std::string writtenForm(std::string_view walkedPath);

    PlaylistShape shape_;
    bool readsTracks_;
    std::optional<RelativeLines> relative_;  // with shape_.relative
    std::vector<bool> whole_;       // with shape_.relative: each entry's path could not be made so
    std::string workingDirectory_;  // empty when it cannot be told and nothing needs it
    PathMap map_;
    std::vector<std::uint64_t> mappingUses_;  // the lines each of shape_.mappings made
    std::unordered_set<std::string> seen_;    // with shape_.unique: sameFileForm of each file
    PlaylistEntries entries_;
};

// The text of a file's #EXTINF line: "<artist> - <title>", the title alone without an artist,
// else the file's name without its folder and its extension. The artist and the title are each
// cut after kMostTagCharacters characters.
inline constexpr std::size_t kMostTagCharacters = 255;

std::string extinfText(std::string_view walkedPath, const std::string& artist,
                       const std::string& title);

}  // namespace tunewright
