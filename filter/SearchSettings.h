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

// How a filter's tested fields combine. AnyField is the window's: a file is kept when any one
// test of any tested field passes. EveryField keeps it only when every tested field passes, a
// field passing when any one of its tests does.
enum class FieldRule { AnyField, EveryField };

}  // namespace tunewright
