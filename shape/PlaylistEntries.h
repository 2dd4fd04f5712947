// The accepted files of a shaped run, held until the walk ends: each written line, and where
// they are needed, the text of its #EXTINF line and what orders it. Compact, for half a million
// files and more: the strings sit one after the other in large blocks, an album's name is kept
// once for the files that follow one another, and each file costs 16 bytes besides (36 with
// what orders it).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "PlaylistShape.h"

namespace tunewright {

// What orders one file, and its #EXTINF line.
struct EntryFacts {
    std::optional<std::string_view> album;  // absent: the file has no album
    // What tells two albums of the same name apart: the album's artist (or the file's artist
    // when the tag names none), then the folder that holds the file.
    std::string_view albumArtist;
    std::string_view folder;
    std::uint16_t disc = 0;  // 0 when absent
    std::uint16_t track = 0;
    std::int32_t seconds = -1;  // -1 when the length cannot be told
    std::uint64_t bytes = 0;    // the file's size
    std::string_view text;      // of the #EXTINF line
};

class PlaylistEntries {
  public:
    // `withFacts`: add() keeps the facts too (without, they read as the defaults).
    explicit PlaylistEntries(bool withFacts) : withFacts_(withFacts) {}

    void add(std::string_view line, const EntryFacts& facts = {});

    std::string_view line(std::size_t i) const { return {lines_[i].at, lines_[i].length}; }
    EntryFacts facts(std::size_t i) const;

    // The entries to write, in their order: ordered (shape.order, shape.seed), then the longest
    // start that fits shape.maxFiles and shape.maxBytes.
    std::vector<std::uint32_t> arranged(const PlaylistShape& shape) const;

  private:
    // The line, then the #EXTINF text right after it in the blocks.
    struct Line {
        const char* at;
        std::uint32_t length;
        std::uint32_t textLength;
    };
    // 20 bytes, 4-aligned.
    struct Facts {
        std::uint32_t album;  // in albums_, or kNoAlbum
        std::int32_t seconds;
        std::uint16_t disc, track;
        std::uint32_t bytesLow, bytesHigh;
    };
    static constexpr std::uint32_t kNoAlbum = 0xFFFFFFFF;

    // An album's key in albums_: its artist, its name and the folder, each ended by a NUL (which
    // none of them holds), so that byte order compares them one after the other.
    std::string_view albumOf(const Facts& facts) const { return albums_[facts.album]; }
    std::uint64_t bytesOf(const Facts& facts) const {
        return std::uint64_t{facts.bytesHigh} << 32 | facts.bytesLow;
    }
    // The album's place in albums_; the files of an album mostly come one after the other, so
    // an album the same as the last one is kept once.
    std::uint32_t albumIndex(const EntryFacts& facts);
    // Copies `first` and `second` one after the other into the blocks; returns where they start.
    const char* store(std::string_view first, std::string_view second = {});
    void sortByAlbum(std::vector<std::uint32_t>& order) const;
    void limit(std::vector<std::uint32_t>& order, const PlaylistShape& shape) const;

    bool withFacts_;
    std::deque<Line> lines_;
    std::deque<Facts> facts_;
    std::deque<std::string_view> albums_;  // in the blocks
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t freeBytes_ = 0;
};

// Puts `order` in a random order fixed by `seed`: Fisher-Yates with std::mt19937_64 and an
// unbiased draw of our own, so that a seed gives the same order with every standard library.
void shuffleWithSeed(std::vector<std::uint32_t>& order, std::uint64_t seed);

}  // namespace tunewright
