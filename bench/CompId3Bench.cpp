// CompID3 on the values of one file, for the tests a user typically sets.
#include <benchmark/benchmark.h>

#include "TagFilter.h"

namespace {

id3::Text text(std::u32string_view s) {
    return id3::Text{std::u32string(s)};
}

// Runs CompID3 on the same values again and again; checks once that it decides as expected.
void compare(benchmark::State& state, const tunewright::SearchSettings& settings,
             const tunewright::Id3Values& values, bool expected) {
    tunewright::TagFilter filter(settings);
    if (filter.CompID3(values) != expected) {
        state.SkipWithError("CompID3 did not decide as expected");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(filter.CompID3(values));
    state.SetItemsProcessed(state.iterations());
}

tunewright::SearchSettings artistEquals(std::string patterns) {
    tunewright::SearchSettings settings;
    settings.compArtist = "Equals";
    settings.schArtist = std::move(patterns);
    return settings;
}

constexpr std::size_t kArtist = static_cast<std::size_t>(tunewright::TagField::Artist);
constexpr std::size_t kGenre = static_cast<std::size_t>(tunewright::TagField::Genre);

void BM_ArtistMatches(benchmark::State& state) {
    tunewright::Id3Values values;
    values[kArtist] = text(U"Queen");
    compare(state, artistEquals("Queen"), values, true);
}

void BM_ArtistDiffers(benchmark::State& state) {
    tunewright::Id3Values values;
    values[kArtist] = text(U"Led Zeppelin");
    compare(state, artistEquals("Queen"), values, false);
}

void BM_ArtistOfThreePatternsDiffers(benchmark::State& state) {
    tunewright::Id3Values values;
    values[kArtist] = text(U"Pink Floyd");
    compare(state, artistEquals("Queen;Wings;The Beatles"), values, false);
}

// An ID3v1 artist: a byte string, widened to code points before matching.
void BM_ArtistBytesMatch(benchmark::State& state) {
    tunewright::Id3Values values;
    values[kArtist] = id3::Bytes{"Queen"};
    compare(state, artistEquals("Queen"), values, true);
}

void BM_ArtistAbsent(benchmark::State& state) {
    compare(state, artistEquals("Queen"), tunewright::Id3Values{}, false);
}

// A genre reference: "(17)" names "Rock" in the genre table.
void BM_GenreReferenceMatches(benchmark::State& state) {
    tunewright::SearchSettings settings;
    settings.compGenre = "Equals";
    settings.schGenre = "Rock";
    tunewright::Id3Values values;
    values[kGenre] = text(U"(17)");
    compare(state, settings, values, true);
}

}  // namespace

BENCHMARK(BM_ArtistMatches);
BENCHMARK(BM_ArtistDiffers);
BENCHMARK(BM_ArtistOfThreePatternsDiffers);
BENCHMARK(BM_ArtistBytesMatch);
BENCHMARK(BM_ArtistAbsent);
BENCHMARK(BM_GenreReferenceMatches);
