// The ten strings of the tag tests as the two windows exchange them.
#pragma once

#include <wx/string.h>

#include <array>

// The five patterns (album, artist, title, year, genre), then the five comparisons in the same
// field order: the order of GetSearchValues and SetSearchValues.
using SearchValues = std::array<wxString, 10>;
