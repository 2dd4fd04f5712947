// The 148 genre names that an ID3v1 genre byte, and a "(n)" reference in a genre text, index.
#pragma once

#include <array>
#include <string_view>

namespace id3 {

// An entry's position is its genre number, counted from 0, so "Rock" must stay at 17: inserting,
// removing or reordering a name renames every genre after it. The array length is written out, so
// a surplus name fails to compile, but a missing one leaves an empty name at the end. GenreNames
// repeats the 148 for its own array and indexes this one up to that bound, so the two lengths must
// change together. It also widens the names char by char, so they must stay ASCII. The ID3v1
// reader takes its bound from size(): byte 147 gives "Synthpop", byte 148 the text "(148)".
inline constexpr std::array<std::string_view, 148> kGenres = {
    // 0-9
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip - Hop", "Jazz",
    "Metal",
    // 10-19
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    // 20-29
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro - Techno", "Ambient",
    "Trip - Hop", "Vocal", "Jazz + Funk",
    // 30-39
    "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise",
    // 40-49
    "Alt Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic",
    // 50-59
    "Darkwave", "Techno - Industrial", "Electronic", "Pop - Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta Rap",
    // 60-69
    "Top 40", "Christian Rap", "Pop / Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychedelic", "Rave", "Showtunes",
    // 70-79
    "Trailer", "Lo - Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock",
    // 80-89
    "Folk", "Folk / Rock", "National Folk", "Swing", "Fast - Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Bluegrass",
    // 90-99
    "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    // 100-109
    "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass",
    "Primus", "Porn Groove",
    // 110-119
    "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad",
    "Rhythmic Soul", "Freestyle",
    // 120-129
    "Duet", "Punk Rock", "Drum Solo", "A Cappella", "Euro - House", "Dance Hall", "Goa",
    "Drum & Bass", "Club - House", "Hardcore",
    // 130-139
    "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap",
    "Heavy Metal", "Black Metal", "Crossover",
    // 140-147
    "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime",
    "JPop", "Synthpop"};

}  // namespace id3
