/*
 * Holds the fixed table of tracks that the encoded library is made from, and maps each maker to
 * the programs it runs. The maker in a track's row decides which encoder command is used and
 * whether its tag may hold lists. The program names are looked up on PATH before a track is made,
 * so a track with one missing is left out instead of failing the run.
 */
#include "EncodedTracks.h"

namespace tunewright::test {

// Each row gives artists, album, title, date, genres, album artist, disc and track, in that order.
// The last three are plain strings, so a swap would still compile: "1", "3" for joga.flac is disc
// 1, track 3. Rows made by ffmpeg or by Lame need exactly one artist and one genre, or building
// their tags throws; the two artists of selmasongs.mp3 are possible because LameId3v24Lists joins
// them with NUL.
const std::vector<EncodedTrack>& encodedTracks() {
    // Non-ASCII letters in every format, several genres and artists where the format holds a
    // list, dates whole and as a year alone, bare genre numbers ("17", Rock) and an ID3v1
    // reference "(17)", names in both letter cases.
    static const std::vector<EncodedTrack> tracks = {
        {"joga.flac",
         TrackMaker::Flac,
         {{"Björk"},
          "Homogenic",
          "Jóga",
          "1997-09-22",
          {"Electronic", "Trip-Hop"},
          "Björk",
          "1",
          "3"}},
        {"overkill.ogg",
         TrackMaker::Oggenc,
         {{"Motörhead"},
          "Overkill",
          "Overkill",
          "1979-03-24",
          {"Heavy Metal", "Rock"},
          "Motörhead",
          "1",
          "1"}},
        {"races.opus",
         TrackMaker::Opusenc,
         {{"Queen"},
          "A Day at the Races",
          "Tie Your Mother Down",
          "1977-05-01",
          {"17"},
          "Queen",
          "1",
          "1"}},
        {"Bachelorette.opus",
         TrackMaker::OpusencCover,
         {{"Björk"}, "Homogenic", "Bachelorette", "1997-09-22", {"Electronic"}, "Björk", "1", "9"}},
        {"sour-times.oga",
         TrackMaker::FlacOgg,
         {{"Portishead"},
          "Dummy",
          "Sour Times",
          "1994-08-22",
          {"Trip-Hop", "Downtempo"},
          "Portishead",
          "1",
          "4"}},
        {"Teardrop.Opus",
         TrackMaker::FfmpegOpus,
         {{"Massive Attack"},
          "Mezzanine",
          "Teardrop",
          "1998-04-20",
          {"Trip-Hop"},
          "Massive Attack",
          "1/1",
          "3/11"}},
        {"arrival.m4a",
         TrackMaker::FfmpegM4a,
         {{"ABBA"}, "Arrival", "Dancing Queen", "1976-08-16", {"Pop"}, "ABBA", "1/1", "2/10"}},
        {"Svefn.aiff",
         TrackMaker::FfmpegAiff,
         {{"Sigur Rós"},
          "Ágætis byrjun",
          "Svefn-g-englar",
          "1999-06-12",
          {"Post-Rock"},
          "Sigur Rós",
          "1/1",
          "2/10"}},
        // A title beyond the Basic Multilingual Plane: a surrogate pair in UTF-16.
        {"KICKSTART.WAV",
         TrackMaker::FfmpegWavId3Chunk,
         {{"Mötley Crüe"},
          "Dr. Feelgood",
          "Kickstart My Heart \U0001F3B8",
          "1989",
          {"(17)"},
          "Mötley Crüe",
          "1/1",
          "5/11"}},
        {"ace.mp3",
         TrackMaker::Lame,
         {{"Motörhead"},
          "Ace of Spades",
          "Ace of Spades",
          "1980",
          {"Heavy Metal"},
          "Motörhead",
          "1/1",
          "1/12"}},
        {"HUNTER.MP3",
         TrackMaker::FfmpegMp3,
         {{"Björk"}, "Homogenic", "Hunter", "1997-09-22", {"17"}, "Björk", "1/1", "1/10"}},
        {"selmasongs.mp3",
         TrackMaker::LameId3v24Lists,
         {{"Björk", "Thom Yorke"},
          "Selmasongs",
          "I've Seen It All",
          "2000-09-18",
          {"Soundtrack", "Electronic"},
          "Björk",
          "1/1",
          "5/7"}},
    };
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    return tracks;
}

std::vector<std::string> makerPrograms(TrackMaker maker) {
    switch (maker) {
        case TrackMaker::Flac:
        case TrackMaker::FlacOgg:
            return {"flac"};
        case TrackMaker::Oggenc:
            return {"oggenc"};
        case TrackMaker::Opusenc:
            return {"opusenc"};
        // Needs both: ffmpeg draws the cover picture, then opusenc embeds it while encoding.
        case TrackMaker::OpusencCover:
            return {"opusenc", "ffmpeg"};
        case TrackMaker::FfmpegOpus:
        case TrackMaker::FfmpegM4a:
        case TrackMaker::FfmpegAiff:
        case TrackMaker::FfmpegMp3:
        // Only the audio comes from ffmpeg here; the ID3 chunk is appended by the test code and
        // needs no further program.
        case TrackMaker::FfmpegWavId3Chunk:
            return {"ffmpeg"};
        case TrackMaker::Lame:
        // As with the WAV chunk, the tag is built in the test code, so lame alone is enough.
        case TrackMaker::LameId3v24Lists:
            return {"lame"};
    }
    // Reached only by a value that is no enumerator. A new maker needs a case above: an empty list
    // would make missingPrograms report that nothing is missing.
    return {};
}

}  // namespace tunewright::test
