// The convenience labels of lookups ("album", "performer", ...) and the frame ids each tries.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace id3 {

struct LabelMapping {
    std::string_view label;
    std::array<std::string_view, 4> ids;  // tried in order; unused places are empty
    std::size_t count;
};

inline constexpr std::array<LabelMapping, 7> _simpleDataMapping = {{
    {"album", {"TALB", "TAL", "v1album", "TOAL"}, 4},
    {"performer", {"TPE1", "TP1", "v1performer", "TOPE"}, 4},
    {"title", {"TIT2", "TT2", "v1title"}, 3},
    {"track", {"TRCK", "TRK", "v1track"}, 3},
    {"year", {"TYER", "TYE", "v1year"}, 3},
    {"genre", {"TCON", "TCO", "v1genre"}, 3},
    {"comment", {"COMM", "COM", "v1comment"}, 3},
}};

// The labels the tag filter asks for: album, artist, title, year and genre.
inline constexpr std::array<std::string_view, 5> kFilterLabels = {"album", "performer", "title",
                                                                  "year", "genre"};

// The frame ids of a label, in the order they are tried; empty for anything else.
constexpr std::span<const std::string_view> labelIds(std::string_view label) {
    for (const LabelMapping& mapping : _simpleDataMapping)
        if (mapping.label == label) return {mapping.ids.data(), mapping.count};
    return {};
}

// The frame ids kFilterLabels try, label by label: asked for every frame a filter's read meets.
inline constexpr auto kFilterFrameIds = [] {
    constexpr std::size_t kCount = [] {
        std::size_t n = 0;
        for (std::string_view label : kFilterLabels) n += labelIds(label).size();
        return n;
    }();
    std::array<std::string_view, kCount> ids{};
    std::size_t n = 0;
    for (std::string_view label : kFilterLabels)
        for (std::string_view id : labelIds(label)) ids[n++] = id;
    return ids;
}();

// Whether one of kFilterLabels tries the frame with this id.
inline bool isFilterFrameId(std::string_view id) {
    for (std::string_view tried : kFilterFrameIds)
        if (tried == id) return true;
    return false;
}

}  // namespace id3
