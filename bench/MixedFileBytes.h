// The bytes of each kind of file in the mixed library that gen_mixed_library writes: what lies
// before the sparse hole (the tag and the first audio), the file's apparent size, and what lies
// at its very end (ID3v1, a WAV/AIFF file's ID3 chunk, an MP4 file's moov after the audio, an
// Ogg file's last page), built with the test support's byte builders.
#pragma once

#include <cstdint>
#include <string>

namespace tunewright::bench {

enum class FileKind {
    Mp3Id3v23,
    Mp3Id3v23Picture,
    Mp3Id3v24,
    Mp3Id3v1,
    Mp3Untagged,
    Flac,
    FlacPicture,       // a cover after the comment, as most taggers write it
    FlacPictureFirst,  // a cover before the comment
    M4a,               // moov before the audio
    M4aMoovAtEnd,      // moov after the audio
    OggVorbis,
    Opus,
    Wav,
    Aiff,
    CoverJpeg,
    Text,
};
inline constexpr int kFileKinds = static_cast<int>(FileKind::Text) + 1;

// The file name ending each kind is written with (in lower case).
const char* endingOf(FileKind kind);
// A name to print in the summary.
const char* nameOf(FileKind kind);

struct TrackTags {
    std::string artist, album, title, year, genre;
    int track = 0;
};

struct FileLayout {
    std::string head;        // written from the file's start
    std::uint64_t apparent;  // the file's size, most of it a hole
    std::string tail;        // written to end at `apparent`
};

// `pictureBytes`: the size of an embedded cover where the kind has one; `seconds`: the
// track's length, which sizes the audio and an MP4 file's sample tables.
FileLayout layoutOf(FileKind kind, const TrackTags& tags, std::uint32_t pictureBytes,
                    std::uint32_t seconds);

}  // namespace tunewright::bench
