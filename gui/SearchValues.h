// The ten strings of the tag tests as the two windows exchange them.
#pragma once

#include <wx/string.h>

#include <array>
#include <functional>

#include "SearchSettings.h"
#include "TagFields.h"

// The five patterns (album, artist, title, year, genre), then the five comparisons in the same
// field order: the order of GetSearchValues and SetSearchValues.
using SearchValues = std::array<wxString, 2 * tunewright::kTagFieldCount>;

inline wxString& patternOf(SearchValues& values, tunewright::TagField field) {
    return values[tunewright::index(field)];
}
inline const wxString& patternOf(const SearchValues& values, tunewright::TagField field) {
    return values[tunewright::index(field)];
}
inline wxString& comparisonOf(SearchValues& values, tunewright::TagField field) {
    return values[tunewright::kTagFieldCount + tunewright::index(field)];
}
inline const wxString& comparisonOf(const SearchValues& values, tunewright::TagField field) {
    return values[tunewright::kTagFieldCount + tunewright::index(field)];
}

// Where the options window's "OK" hands the ten strings: the main window's SetSearchValues.
using SearchValuesSink = std::function<void(const SearchValues&)>;

// The values as the core takes them, and back (UTF-8).
tunewright::SearchSettings toSearchSettings(const SearchValues& values);
SearchValues toSearchValues(const tunewright::SearchSettings& settings);
