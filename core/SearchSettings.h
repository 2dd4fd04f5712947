// The ten strings of the tag tests, as the main window holds them (UTF-8).
#pragma once

#include <string>

namespace tunewright {

// TagFields.h says which pattern and comparison belong to which field.
struct SearchSettings {
    // Pattern strings: regular expressions separated by ';'.
    std::string schAlbum, schArtist, schTitle, schYear, schGenre;
    // Comparisons: "" (field not tested), "Equals", "Is Not", or any other typed text.
    std::string compAlbum, compArtist, compTitle, compYear, compGenre;
};

}  // namespace tunewright
