// The tracks of the encoded library: each file's name, the program that writes it and the tag
// values it is given, spelled once for the tests that make the library and those that read it.
#pragma once

#include <string>
#include <vector>

namespace tunewright::test {

// How a track's file is made from a PCM WAV file, and who writes its tag.
enum class TrackMaker {
    Flac,     // flac, its Vorbis comment with --tag (several GENRE comments)
    FlacOgg,  // flac --ogg (Ogg FLAC), the same
    Oggenc,   // oggenc (Ogg Vorbis), its comments with -c
    Opusenc,  // opusenc (Opus), its comments with --comment
    // The same after a cover of some 300 KB (--picture, a PNG of noise ffmpeg draws): the
    // comment packet spans several Ogg pages, the fields on the last of them.
    OpusencCover,
    FfmpegOpus,  // ffmpeg with libopus, the comments from -metadata, named in lower case
    FfmpegM4a,   // ffmpeg: AAC in MP4, the items from -metadata
    FfmpegAiff,  // ffmpeg: PCM AIFF, an ID3v2.3 chunk (UTF-16) from -metadata (-write_id3v2 1)
    FfmpegMp3,   // ffmpeg with libmp3lame, an ID3v2.4 tag from -metadata (-id3v2_version 4)
    Lame,        // lame, its own ID3v2.3 tag (and ID3v1) from --ta, --tl, ... and --tv
    // ffmpeg's PCM WAV with an "id3 " chunk of ID3v2.3 in UTF-16 appended here: FFmpeg 5.1's wav
    // muxer writes no ID3 chunk.
    FfmpegWavId3Chunk,
    // lame's untagged MP3 after an ID3v2.4 tag built here, its artists and genres NUL-separated
    // lists: neither lame nor ffmpeg writes a list.
    LameId3v24Lists,
};

// The values a track's tag is given (UTF-8); an empty string or list is a field not written.
struct TrackTags {
    std::vector<std::string> artists;  // several only where the maker writes a list
    std::string album;
    std::string title;
    std::string date;  // as written: "1977-05-01", or a year alone where ID3v2.3's TYER holds it
    std::vector<std::string> genres;  // several only where the maker writes several
    std::string albumArtist;
    std::string disc;   // "1" or "1/2"
    std::string track;  // "3" or "3/12"
};

struct EncodedTrack {
    std::string name;  // the file's name in the library
    TrackMaker maker;
    TrackTags tags;
};

// Every track, in a fixed order: two seconds of a tone each, so that the library is made in a
// second or two.
const std::vector<EncodedTrack>& encodedTracks();

// The programs a maker runs, as found on PATH.
std::vector<std::string> makerPrograms(TrackMaker maker);

}  // namespace tunewright::test
