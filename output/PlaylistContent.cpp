#include "PlaylistContent.h"

#include <algorithm>

namespace tunewright {
namespace {

struct Signature {
    std::size_t offset;
    std::string_view bytes;
};

// The first bytes of audio files that start with readable letters.
constexpr Signature kAudioSignatures[] = {
    {0, "ID3"},                         // ID3v2 tag (MP3, AAC, ...)
    {0, "fLaC"},                        // FLAC
    {0, "OggS"},                        // Ogg: Vorbis, Opus, FLAC
    {0, "RIFF"},                        // WAVE, RMID
    {0, "RF64"},                        // large WAVE
    {4, "ftyp"},                        // MP4 / M4A box
    {0, "MThd"},                        // MIDI
    {0, "FORM"},                        // AIFF, AIFC
    {0, "wvpk"},                        // WavPack
    {0, "MAC "},                        // Monkey's Audio
    {0, ".snd"},                        // Sun / NeXT audio
    {0, "TTA1"},                        // True Audio
    {0, "MPCK"},                        // Musepack SV8
    {0, "MP+"},                         // Musepack SV7
    {0, "#!AMR"},                       // AMR
    {0, "caff"},                        // Core Audio
    {0, "DSD "},                        // DSF
    {0, "FRM8"},                        // DSDIFF
    {0, "APETAGEX"},                    // APE tag
    {0, "ADIF"},                        // AAC ADIF
    {0, "0&\xB2\x75\x8E\x66\xCF\x11"},  // ASF: WMA
    {0, "\x1A\x45\xDF\xA3"},            // Matroska, WebM
};

// The headers of these formats hold binary fields (sizes, versions) right after the signature,
// so a text file that only starts with the same letters ("FORMS/song.mp3") is not taken for one.
constexpr std::size_t kHeaderBytes = 64;

bool isControlByte(unsigned char byte) {
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

bool startsLikeAudio(std::string_view start) {
    // An MPEG audio frame (MP3, MP2, AAC in ADTS) starts with 11 set bits; 0xFF is no text's
    // first byte, and 0xFF 0xFE, a UTF-16 byte-order mark, is handled before.
    if (start.size() >= 2 && static_cast<unsigned char>(start[0]) == 0xFF &&
        (static_cast<unsigned char>(start[1]) & 0xE0) == 0xE0)
        return true;
    const std::string_view header = start.substr(0, kHeaderBytes);
    if (std::none_of(header.begin(), header.end(),
                     [](char c) { return isControlByte(static_cast<unsigned char>(c)); }))
        return false;
    return std::any_of(
        std::begin(kAudioSignatures), std::end(kAudioSignatures), [&](const Signature& s) {
            return start.size() >= s.offset && start.substr(s.offset).starts_with(s.bytes);
        });
}

bool isUtf16WithByteOrderMark(std::string_view start) {
    return start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
}

// UTF-16 text holds NUL bytes in its code units, but no code unit that is U+0000.
bool holdsNulCodeUnit(std::string_view utf16) {
    for (std::size_t at = 2; at + 1 < utf16.size(); at += 2)
        if (utf16[at] == '\0' && utf16[at + 1] == '\0') return true;
    return false;
}

}  // namespace

bool holdsPlaylist(std::string_view start) {
    start = start.substr(0, kPlaylistTestBytes);
    if (isUtf16WithByteOrderMark(start)) return !holdsNulCodeUnit(start);
    if (startsLikeAudio(start)) return false;
    return start.find('\0') == std::string_view::npos;
}

}  // namespace tunewright
