/*
 * Collects a playlist's lines with the facts that order them, then works out which to write and in
 * what order. add() copies the strings into large blocks and appends small records that point
 * there; facts() rebuilds its views from those records. arranged() works on a list of indices,
 * counted in the order of the add() calls, and leaves the stored entries as they are.
 */
#include "PlaylistEntries.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>

namespace tunewright {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

// Fills the current block from the front. Strings that do not fit start a new block and leave the
// old one's rest unused: with 200 bytes free, a line of 300 opens a block of 1,048,576. Blocks are
// not resized or moved, so pointers handed out earlier stay valid.
const char* PlaylistEntries::store(std::string_view first, std::string_view second) {
    const std::size_t needed = first.size() + second.size();
    if (needed > freeBytes_) {
        const std::size_t size = std::max(needed, kBlockBytes);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        free_ = blocks_.back().get();
        freeBytes_ = size;
    }
    char* at = free_;
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!first.empty()) std::memcpy(at, first.data(), first.size());
    if (!second.empty()) std::memcpy(at + first.size(), second.data(), second.size());
    free_ += needed;
    freeBytes_ -= needed;
    return at;
}

void PlaylistEntries::add(std::string_view line, const EntryFacts& facts) {
    // Lengths and indices are kept in 32 bits. Stopping one below the maximum also keeps album
    // indices clear of kNoAlbum, as there are no more albums than files.
    constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max() - 1;
    if (lines_.size() >= kMost || line.size() > kMost || facts.text.size() > kMost)
        throw std::length_error("too many files, or a path too long, for one playlist");
    const std::string_view text = withFacts_ ? facts.text : std::string_view();
    lines_.push_back({store(line, text), static_cast<std::uint32_t>(line.size()),
                      static_cast<std::uint32_t>(text.size())});
    if (!withFacts_) return;
    // The size is split so that the record needs no 8-byte alignment: 5,000,000,000 bytes become
    // high 1 and low 705,032,704.
    facts_.push_back({facts.album ? albumIndex(facts) : kNoAlbum, facts.seconds, facts.disc,
                      facts.track, static_cast<std::uint32_t>(facts.bytes),
                      static_cast<std::uint32_t>(facts.bytes >> 32)});
}

std::uint32_t PlaylistEntries::albumIndex(const EntryFacts& facts) {
    std::string key;
    for (std::string_view part : {facts.albumArtist, *facts.album, facts.folder}) {
        key += part;
        key += '\0';
    }
    if (!albums_.empty() && albums_.back() == key)
        return static_cast<std::uint32_t>(albums_.size() - 1);
    albums_.emplace_back(store(key), key.size());
    return static_cast<std::uint32_t>(albums_.size() - 1);
}

// The views returned point into the blocks and last no longer than this object. For a file without
// an album, the artist and folder given to add() were not kept and read as empty.
EntryFacts PlaylistEntries::facts(std::size_t i) const {
    if (!withFacts_) return {};
    const Line& l = lines_[i];
    const Facts& f = facts_[i];
    EntryFacts facts;
    facts.text = {l.at + l.length, l.textLength};
    if (f.album != kNoAlbum) {
        // The parts of the album's key, each ended by a NUL.
        std::string_view key = albumOf(f);
        std::string_view album;
        std::string_view* parts[] = {&facts.albumArtist, &album, &facts.folder};
        for (std::string_view* part : parts) {
            const std::size_t end = key.find('\0');
            *part = key.substr(0, end);
            key.remove_prefix(end + 1);
        }
        facts.album = album;
    }
    facts.disc = f.disc;
    facts.track = f.track;
    facts.seconds = f.seconds;
    facts.bytes = bytesOf(f);
    return facts;
}

std::vector<std::uint32_t> PlaylistEntries::arranged(const PlaylistShape& shape) const {
    std::vector<std::uint32_t> order(lines_.size());
    std::iota(order.begin(), order.end(), 0u);
    const auto byLine = [this](std::uint32_t a, std::uint32_t b) { return line(a) < line(b); };
    switch (shape.order) {
        case PlaylistOrder::Walk:
            break;
        case PlaylistOrder::Path:
            std::stable_sort(order.begin(), order.end(), byLine);
            break;
        case PlaylistOrder::Album:
            sortByAlbum(order);
            break;
        case PlaylistOrder::Shuffle:
            // From path order, so that a seed gives the same order whatever order the file
            // system lists the files in (on another machine, after a copy).
            std::stable_sort(order.begin(), order.end(), byLine);
            shuffleWithSeed(order, shape.seed);
            break;
    }
    limit(order, shape);
    return order;
}

// Album artist, album and folder (byte order: the album's key), disc, track, then line; files
// without an album after all others.
void PlaylistEntries::sortByAlbum(std::vector<std::uint32_t>& order) const {
    // Needs entries built with withFacts_, as facts_ is empty otherwise.
    std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Facts& fa = facts_[a];
        const Facts& fb = facts_[b];
        const bool hasA = fa.album != kNoAlbum, hasB = fb.album != kNoAlbum;
        if (hasA != hasB) return hasA;
        if (hasA) {
            // Equal indices settle it without reading the strings. Differing ones may still mean
            // the same album, met again after another one, so the keys decide.
            if (fa.album != fb.album && albumOf(fa) != albumOf(fb))
                return albumOf(fa) < albumOf(fb);
            if (fa.disc != fb.disc) return fa.disc < fb.disc;
            if (fa.track != fb.track) return fa.track < fb.track;
        }
        return line(a) < line(b);
    });
}

void PlaylistEntries::limit(std::vector<std::uint32_t>& order, const PlaylistShape& shape) const {
    std::size_t fits = order.size();
    if (shape.maxFiles && *shape.maxFiles < fits) fits = static_cast<std::size_t>(*shape.maxFiles);
    if (shape.maxBytes) {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < fits; ++i) {
            const std::uint64_t bytes = withFacts_ ? bytesOf(facts_[order[i]]) : 0;
            // total stays within the limit, so the subtraction cannot wrap. With a limit of 100
            // and sizes 60, 50 and 30, the second exceeds the 40 left and the list ends after one
            // file; the 30 is not tried.
            if (bytes > *shape.maxBytes - total) {
                fits = i;
                break;
            }
            total += bytes;
        }
    }
    order.resize(fits);
}

void shuffleWithSeed(std::vector<std::uint32_t>& order, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    for (std::size_t i = order.size(); i > 1; --i) {
        // A draw in [0, i): numbers in the incomplete last round of i are drawn again.
        const std::uint64_t bound = i;
        // For a bound of 10 this is 18446744073709551610; the six values from there up would
        // favour the remainders 0 to 5.
        const std::uint64_t rounds = std::numeric_limits<std::uint64_t>::max() / bound * bound;
        std::uint64_t draw;
        do draw = generator();
        while (draw >= rounds);
        std::swap(order[i - 1], order[static_cast<std::size_t>(draw % bound)]);
    }
}

}  // namespace tunewright
