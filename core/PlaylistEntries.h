// The accepted files of a shaped run, held until the walk ends: each written line, and where
// they are needed, the text of its #EXTINF line and what orders it. Compact, for half a million
// files and more: the strings sit one after the other in large blocks, and each file costs a
// few dozen bytes besides.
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
    std::uint16_t disc = 0;                 // 0 when absent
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
    std::size_t size() const { return lines_.size(); }

    std::string_view line(std::size_t i) const { return {lines_[i].at, lines_[i].length}; }
    EntryFacts facts(std::size_t i) const;

    // The entries to write, in their order: duplicates left out (shape.unique), ordered
    // (shape.order, shape.seed), then the longest start that fits shape.maxFiles and
    // shape.maxBytes.
    std::vector<std::uint32_t> arranged(const PlaylistShape& shape) const;

  private:
    struct Line {
        const char* at;
        std::uint32_t length;
    };
    struct Facts {
        const char* text;  // the #EXTINF text, then the album
        std::uint32_t textLength;
        std::uint32_t albumLength;  // kNoAlbum when absent
        std::int32_t seconds;
        std::uint16_t disc, track;
        std::uint64_t bytes;
    };
    static constexpr std::uint32_t kNoAlbum = 0xFFFFFFFF;

    // Copies `first` and `second` one after the other into the blocks; returns where they start.
    const char* store(std::string_view first, std::string_view second = {});
    void leaveOutDuplicates(std::vector<std::uint32_t>& order) const;
    void sortByAlbum(std::vector<std::uint32_t>& order) const;
    void limit(std::vector<std::uint32_t>& order, const PlaylistShape& shape) const;

    bool withFacts_;
    std::deque<Line> lines_;
    std::deque<Facts> facts_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t freeBytes_ = 0;
};

// Puts `order` in a random order fixed by `seed`: Fisher-Yates with std::mt19937_64 and an
// unbiased draw of our own, so that a seed gives the same order with every standard library.
void shuffleWithSeed(std::vector<std::uint32_t>& order, std::uint64_t seed);

}  // namespace tunewright
