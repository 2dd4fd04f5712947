// The ten strings of the tag tests, as the main window holds them (UTF-8).
#pragma once

#include <string>

namespace tunewright {

struct SearchSettings {
    // Pattern strings: regular expressions separated by ';'.
    std::string schAlbum, schArtist, schTitle, schYear, schGenre;
    // Comparisons: "" (field not tested), "Equals", "Is Not", or any other typed text.
    std::string compAlbum, compArtist, compTitle, compYear, compGenre;

    // True when at least one field is tested, so that the run consults the tag filter.
    bool anyComparisonSet() const {
        return !(compAlbum.empty() && compArtist.empty() && compTitle.empty() && compYear.empty() &&
                 compGenre.empty());
    }
};

}  // namespace tunewright
