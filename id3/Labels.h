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

// The disc number, which no label tries: "TPOS" (versions 3 and 4), "TPA" (version 2).
inline constexpr std::array<std::string_view, 2> kDiscIds = {"TPOS", "TPA"};

// The album's artist, which no label tries either: "TPE2" (versions 3 and 4), "TP2" (version 2).
inline constexpr std::array<std::string_view, 2> kAlbumArtistIds = {"TPE2", "TP2"};

// ID3v2.4's dates, which no label tries: the recording time "TDRC" ("2003-05-01"), then the
// original release time "TDOR". A modern year test reads its year from them.
inline constexpr std::array<std::string_view, 2> kRecordingDateIds = {"TDRC", "TDOR"};

// Besides kFilterLabels, a values-only read can keep the track number (the label "track"), the
// disc number (kDiscIds) and the album's artist (kAlbumArtistIds), which a playlist's order
// needs, and the dates (kRecordingDateIds): their indexes in FilterLabels.
inline constexpr std::size_t kTrackLabelIndex = kFilterLabels.size();
inline constexpr std::size_t kDiscIdsIndex = kFilterLabels.size() + 1;
inline constexpr std::size_t kAlbumArtistIndex = kFilterLabels.size() + 2;
inline constexpr std::size_t kRecordingDateIndex = kFilterLabels.size() + 3;

// The frame ids of each of kFilterLabels, then those of "track", kDiscIds, kAlbumArtistIds and
// kRecordingDateIds.
inline constexpr auto kFilterLabelIds = [] {
    std::array<std::span<const std::string_view>, kFilterLabels.size() + 4> ids{};
    for (std::size_t i = 0; i < kFilterLabels.size(); ++i) ids[i] = labelIds(kFilterLabels[i]);
    ids[kTrackLabelIndex] = labelIds("track");
    ids[kDiscIdsIndex] = kDiscIds;
    ids[kAlbumArtistIndex] = kAlbumArtistIds;
    ids[kRecordingDateIndex] = kRecordingDateIds;
    return ids;
}();

// A set of kFilterLabels, "track", kDiscIds, kAlbumArtistIds and kRecordingDateIds, by the
// indexes of kFilterLabelIds: those a values-only read makes values for (the fields a filter
// tests, the dates a year test may need, and what a playlist's order needs).
class FilterLabels {
  public:
    // No label.
    constexpr FilterLabels() = default;
    // The five of kFilterLabels.
    static constexpr FilterLabels all() { return FilterLabels((1u << kFilterLabels.size()) - 1); }
    // This set and kFilterLabels[index].
    constexpr FilterLabels with(std::size_t index) const {
        return FilterLabels(bits_ | (1u << index));
    }
    constexpr bool contains(std::size_t index) const { return (bits_ >> index) & 1u; }

    // Whether one of these labels tries the frame with this id: asked for every frame a filter's
    // read meets.
    constexpr bool triesFrame(std::string_view id) const {
        for (std::size_t i = 0; i < kFilterLabelIds.size(); ++i)
            if (contains(i))
                for (std::string_view tried : kFilterLabelIds[i])
                    if (tried == id) return true;
        return false;
    }

  private:
    constexpr explicit FilterLabels(unsigned bits) : bits_(bits) {}
    unsigned bits_ = 0;
};

// Whether one of kFilterLabels tries the frame with this id.
constexpr bool isFilterFrameId(std::string_view id) {
    return FilterLabels::all().triesFrame(id);
}

}  // namespace id3
