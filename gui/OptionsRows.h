// The options window's row for each tag field, in field order: the layout the window alone needs,
// kept beside it rather than in the field table the filter and the command line share.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "TagFields.h"

struct OptionsRow {
    tunewright::TagField field;
    std::string_view label;
    int labelGap;  // the space after the label that lines the boxes up
    // The names of the row's text box and comparison box, by which the GUI tests find them.
    std::string_view textBoxName;
    std::string_view comparisonBoxName;
};

inline constexpr std::array<OptionsRow, tunewright::kTagFieldCount> kOptionsRows = {{
    {tunewright::TagField::Album, "Album", 5, "txtAlbum", "cmbComparison"},
    {tunewright::TagField::Artist, "Artist", 8, "txtArtist", "cmbComparison2"},
    {tunewright::TagField::Title, "Title", 14, "txtTitle", "cmbComparison3"},
    {tunewright::TagField::Year, "Year", 11, "txtYear", "cmbComparison4"},
    {tunewright::TagField::Genre, "Genre", 5, "txtGenre", "cmbComparison5"},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kOptionsRows.size(); ++i)
            if (tunewright::index(kOptionsRows[i].field) != i) return false;
        return true;
    }(),
    "kOptionsRows is indexed by TagField");
