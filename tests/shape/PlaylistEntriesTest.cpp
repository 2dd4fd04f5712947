// The held entries of a shaped playlist: duplicates, orders and limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlaylistEntries.h"

namespace tunewright {
namespace {

// Checks how a playlist's held lines come out once a shape is applied: their order, how a file or
// byte limit cuts them, and how a seed shuffles them. Most tests go through one path: sample rows
// become facts, the facts are added beside their lines, and the indices handed back for a shape
// are turned into lines again. They share one constant set of eight rows, whose order matters
// because the default shape and the limits work on rows as added. The last test leaves playlists
// aside and counts what the seeded shuffle does to three numbers.
struct Entry {
    const char* line;
    std::optional<std::string_view> album;
    std::uint16_t disc, track;
    std::uint64_t bytes;
};

// The lines arranged for `shape`.
std::vector<std::string> arranged(const std::vector<Entry>& entries, const PlaylistShape& shape) {
    PlaylistEntries held(true);
    for (const Entry& e : entries) {
        EntryFacts facts;
        facts.album = e.album;
        facts.disc = e.disc;
        facts.track = e.track;
        facts.bytes = e.bytes;
        held.add(e.line, facts);
    }
    std::vector<std::string> lines;
    // The arranging yields indices, not text. Each line is copied into a string of its own because
    // `held` ends with this function.
    for (std::uint32_t i : held.arranged(shape)) lines.emplace_back(held.line(i));
    return lines;
}

// b/10.mp3 stands here twice on purpose: both copies must survive in every order. Its track 10
// beside track 2 tells number order from text order. The limit cases add up these sizes from the
// top, so moving a row or changing its bytes changes their expected counts.
const std::vector<Entry> kEntries = {
    {"b/10.mp3", "B", 1, 10, 300},
    {"loose/z.mp3", std::nullopt, 0, 0, 100},
    {"b/2.mp3", "B", 1, 2, 200},
    {"a/d2.mp3", "A", 2, 1, 100},
    {"a/d1.mp3", "A", 1, 5, 100},
    {"b/10.mp3", "B", 1, 10, 300},
    {"loose/a.mp3", std::nullopt, 0, 0, 100},
    {"b/none.mp3", "B", 0, 0, 50},
};

TEST(PlaylistEntries, OrdersAsAsked) {
    PlaylistShape shape;
    EXPECT_EQ(arranged(kEntries, shape),
              (std::vector<std::string>{"b/10.mp3", "loose/z.mp3", "b/2.mp3", "a/d2.mp3",
                                        "a/d1.mp3", "b/10.mp3", "loose/a.mp3", "b/none.mp3"}));
    shape.order = PlaylistOrder::Path;
    // Paths compare as text, so b/10.mp3 comes before b/2.mp3: '1' sorts before '2'.
    EXPECT_EQ(arranged(kEntries, shape),
              (std::vector<std::string>{"a/d1.mp3", "a/d2.mp3", "b/10.mp3", "b/10.mp3", "b/2.mp3",
                                        "b/none.mp3", "loose/a.mp3", "loose/z.mp3"}));
    // Album, disc, track (by number; none is 0), path; without an album last, in path order.
    shape.order = PlaylistOrder::Album;
    // Disc outranks track: a/d1.mp3 (disc 1, track 5) precedes a/d2.mp3 (disc 2, track 1).
    EXPECT_EQ(arranged(kEntries, shape),
              (std::vector<std::string>{"a/d1.mp3", "a/d2.mp3", "b/none.mp3", "b/2.mp3", "b/10.mp3",
                                        "b/10.mp3", "loose/a.mp3", "loose/z.mp3"}));
}

// Albums of one name are told apart by their artist, then by their folder; then disc and track
// order the files (a disc without a number, 0, first).
TEST(PlaylistEntries, AlbumsOfOneNameDoNotInterleave) {
    const struct {
        const char* line;
        const char* albumArtist;
        const char* folder;
        std::uint16_t disc, track;
    } entries[] = {
        {"b/1.mp3", "Bob", "b", 0, 1},       {"a/2.mp3", "Ann", "a", 0, 2},
        {"live/1.mp3", "Ann", "live", 0, 1}, {"a/1.mp3", "Ann", "a", 0, 1},
        {"b/2.mp3", "Bob", "b", 0, 2},       {"a/2-1.mp3", "Ann", "a", 2, 1},
        {"a/1b.mp3", "Ann", "a", 1, 1},
    };
    // Filled by hand, since `Entry` carries no album artist or folder.
    PlaylistEntries held(true);
    for (const auto& e : entries) {
        EntryFacts facts;
        facts.album = "Greatest Hits";
        facts.albumArtist = e.albumArtist;
        facts.folder = e.folder;
        facts.disc = e.disc;
        facts.track = e.track;
        held.add(e.line, facts);
    }
    PlaylistShape shape;
    shape.order = PlaylistOrder::Album;
    std::vector<std::string> lines;
    for (std::uint32_t i : held.arranged(shape)) lines.emplace_back(held.line(i));
    // Ann's live/1.mp3 precedes Bob's b/1.mp3 although folder "b" sorts before "live": the artist
    // is compared first.
    EXPECT_EQ(lines, (std::vector<std::string>{"a/1.mp3", "a/2.mp3", "a/1b.mp3", "a/2-1.mp3",
                                               "live/1.mp3", "b/1.mp3", "b/2.mp3"}));
    // The facts read back as given.
    const EntryFacts first = held.facts(1);
    EXPECT_EQ(first.album, "Greatest Hits");
    EXPECT_EQ(first.albumArtist, "Ann");
    EXPECT_EQ(first.folder, "a");
}

TEST(PlaylistEntries, LimitsTakeTheLongestStartThatFits) {
    // An absent limit leaves that side open, while 0 is a real limit that keeps nothing. A total
    // equal to the limit still fits: 600 keeps three files, 599 stops at 400 bytes with two. With
    // both set, the tighter one decides.
    const struct {
        std::optional<std::uint64_t> maxFiles, maxBytes;
        std::size_t kept;
    } cases[] = {
        {3, std::nullopt, 3},          {0, std::nullopt, 0}, {100, std::nullopt, 8},
        {std::nullopt, 600, 3},  // 300 + 100 + 200; the next 100 would fit, but after the start
        {std::nullopt, 599, 2},        {std::nullopt, 0, 0}, {2, 600, 2},
        {std::nullopt, UINT64_MAX, 8},
    };
    for (const auto& [maxFiles, maxBytes, kept] : cases) {
        PlaylistShape shape;
        shape.maxFiles = maxFiles;
        shape.maxBytes = maxBytes;
        const std::vector<std::string> lines = arranged(kEntries, shape);
        EXPECT_EQ(lines.size(), kept);
    }
}

TEST(PlaylistEntries, AShuffleDependsOnlyOnTheSeedAndTheLines) {
    PlaylistShape shape;
    shape.order = PlaylistOrder::Shuffle;
    shape.seed = 42;
    std::vector<Entry> reversed(kEntries.rbegin(), kEntries.rend());
    const std::vector<std::string> once = arranged(kEntries, shape);
    // Equal results here mean the order of adding has no influence on the draw.
    EXPECT_EQ(arranged(reversed, shape), once);
    std::vector<std::string> sorted = once;
    std::sort(sorted.begin(), sorted.end());
    shape.order = PlaylistOrder::Path;
    // Sorted again, the shuffled lines must equal the path order, which shows that none was lost
    // or repeated.
    EXPECT_EQ(sorted, arranged(kEntries, shape));
}

// Every one of n! orders is drawn about equally often: the draw is not biased.
TEST(PlaylistEntries, ShuffleDrawsEachOrderAlike) {
    std::vector<int> seen(6, 0);
    for (std::uint64_t seed = 0; seed < 6000; ++seed) {
        std::vector<std::uint32_t> order = {0, 1, 2};
        shuffleWithSeed(order, seed);
        // Gives the six orders the slots 0 to 5: {0,1,2} goes to 0, {1,2,0} to 3, {2,1,0} to 5.
        seen[order[0] * 2 + (order[1] > order[2] ? 1 : 0)]++;
    }
    for (int count : seen) {
        // 6000 seeds over six orders average 1000 each, with a standard deviation near 29, so 150
        // either way is about five deviations.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

}  // namespace
}  // namespace tunewright
