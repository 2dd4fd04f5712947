// The playlist's form as the "Playlist" window sets it: what the command line's --all, --relative,
// --map, --sort, --shuffle, --seed, --extended, --unique, --max-files, --max-size and --modern
// set, and the ".m3u8" name. The defaults give the window's plain playlist.
#pragma once

#include <wx/string.h>

#include <array>
#include <stdexcept>

#include "PlaylistRun.h"

enum class PathForm { AsFound, Relative, Mapped };

// The orders as the window lists them.
inline constexpr std::array<tunewright::PlaylistOrder, 4> kOrders = {
    tunewright::PlaylistOrder::Walk, tunewright::PlaylistOrder::Path,
    tunewright::PlaylistOrder::Album, tunewright::PlaylistOrder::Shuffle};

struct PlaylistChoices {
    bool everyField = false;  // every tested field must pass
    PathForm paths = PathForm::AsFound;
    wxString mappings;  // with PathForm::Mapped: one FROM=TO a line
    int order = 0;      // in kOrders
    wxString seed;      // of the shuffle; empty: a new order each run
    bool extended = false;
    bool unique = false;
    wxString maxFiles;    // empty: no limit
    wxString maxSize;     // bytes, or with K, M or G; empty: no limit
    bool m3u8 = false;    // the playlist named *.m3u8 (the same bytes)
    bool modern = false;  // today's library: the command line's --modern

    bool operator==(const PlaylistChoices&) const = default;
};

// A choice that cannot be used; the message names it for the status line.
class ChoiceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Puts the choices into `request` (fieldRule, shape and modern), as the command line's options do.
// Throws ChoiceError.
void applyChoices(const PlaylistChoices& choices, tunewright::PlaylistRequest& request);

// The output name with the extension the choices ask for: ".m3u" and ".m3u8" turned into each
// other; any other name as it is.
wxString withPlaylistExtension(const wxString& name, bool m3u8);
