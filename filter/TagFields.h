// The five tag fields a run can test, in their fixed order: album, artist, title, year, genre.
// This table is the one place that lists them; everything that handles the five fields loops
// over it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "SearchSettings.h"

namespace tunewright {

enum class TagField { Album, Artist, Title, Year, Genre };
inline constexpr std::size_t kTagFieldCount = 5;

constexpr std::size_t index(TagField field) {
    return static_cast<std::size_t>(field);
}

struct TagFieldInfo {
    TagField field;
    std::string_view name;         // in messages: "Invalid Artist pattern ..."
    std::string_view key;          // on command lines: --artist, --not-artist
    std::string_view readerLabel;  // the label the filter step asks the reader for
    // Where SearchSettings keeps the field's pattern string and comparison.
    std::string SearchSettings::*pattern;
    std::string SearchSettings::*comparison;
};

// clang-format off
inline constexpr std::array<TagFieldInfo, kTagFieldCount> kTagFields = {{
    {TagField::Album, "Album", "album", "album", &SearchSettings::schAlbum,
     &SearchSettings::compAlbum},
    {TagField::Artist, "Artist", "artist", "performer", &SearchSettings::schArtist,
     &SearchSettings::compArtist},
    {TagField::Title, "Title", "title", "title", &SearchSettings::schTitle,
     &SearchSettings::compTitle},
    {TagField::Year, "Year", "year", "year", &SearchSettings::schYear, &SearchSettings::compYear},
    {TagField::Genre, "Genre", "genre", "genre", &SearchSettings::schGenre,
     &SearchSettings::compGenre},
}};
// clang-format on

constexpr const TagFieldInfo& tagField(TagField field) {
    return kTagFields[index(field)];
}

// True when at least one field is tested, so that the run consults the tag filter.
inline bool anyComparisonSet(const SearchSettings& settings) {
    for (const TagFieldInfo& info : kTagFields)
        if (!(settings.*info.comparison).empty()) return true;
    return false;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kTagFieldCount; ++i)
            if (index(kTagFields[i].field) != i) return false;
        return true;
    }(),
    "kTagFields is indexed by TagField");

}  // namespace tunewright
