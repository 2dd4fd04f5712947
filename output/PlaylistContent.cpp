#include "PlaylistContent.h"

#include <algorithm>
#include <optional>
#include <string>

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

unsigned char byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

bool isControl(char32_t c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// UTF-16 text after its byte-order mark, as the letters a line test needs: ASCII as itself,
// every other character as '?'. None when it holds U+0000, another control character than tab,
// line feed and carriage return, or a lone surrogate: no playlist does.
std::optional<std::string> utf16Text(std::string_view bytes) {
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    std::string text;
    bool afterHighSurrogate = false;
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const char32_t unit = bigEndian ? char32_t(byteAt(bytes, at) << 8 | byteAt(bytes, at + 1))
                                        : char32_t(byteAt(bytes, at + 1) << 8 | byteAt(bytes, at));
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (unit == 0 || isControl(unit) || low != afterHighSurrogate) return std::nullopt;
        afterHighSurrogate = high;
        if (!high) text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    if (afterHighSurrogate) return std::nullopt;
    return text;
}

bool startsWithUtf16ByteOrderMark(std::string_view start) {
    return start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
}

// An MPEG audio frame (MP3, MP2, AAC in ADTS) starts with 11 set bits; 0xFF is no 8-bit text's
// first byte. FF FE starts both a Layer I frame with a CRC and UTF-16 text: it is a frame unless
// what follows is UTF-16 text, which a frame's bits are not (silence alone is U+0000).
bool startsLikeMpegFrame(std::string_view start) {
    if (start.size() < 2 || byteAt(start, 0) != 0xFF || (byteAt(start, 1) & 0xE0) != 0xE0)
        return false;
    return byteAt(start, 1) != 0xFE || !utf16Text(start);
}

bool startsLikeAudio(std::string_view start) {
    if (startsLikeMpegFrame(start)) return true;
    const std::string_view header = start.substr(0, kHeaderBytes);
    if (std::none_of(header.begin(), header.end(),
                     [](char c) { return isControl(static_cast<unsigned char>(c)); }))
        return false;
    return std::any_of(
        std::begin(kAudioSignatures), std::end(kAudioSignatures), [&](const Signature& s) {
            return start.size() >= s.offset && start.substr(s.offset).starts_with(s.bytes);
        });
}

// The start as text: 8-bit text as its bytes, UTF-16 as utf16Text gives it; none when it is not
// text.
std::optional<std::string> asText(std::string_view start) {
    if (startsWithUtf16ByteOrderMark(start)) return utf16Text(start);
    if (start.find('\0') != std::string_view::npos) return std::nullopt;
    return std::string(start);
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlphanumeric(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

// "http://...", "file:///...": a scheme, then "://".
bool looksLikeUrl(std::string_view line) {
    const std::size_t colon = line.find("://");
    if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(line[0])) return false;
    return std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return isAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.';
    });
}

// A name that ends in an extension of one to five letters or digits: "song.mp3", "a/b.flac".
bool endsInExtension(std::string_view line) {
    const std::size_t dot = line.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == line.size() || line.size() - dot - 1 > 5)
        return false;
    return std::all_of(line.begin() + static_cast<std::ptrdiff_t>(dot) + 1, line.end(),
                       isAsciiAlphanumeric);
}

// A comment or directive, an absolute or relative path (POSIX, Windows, "~/"), or a URL.
bool looksLikeEntry(std::string_view line) {
    if (line.starts_with('#') || line.starts_with('/') || line.starts_with('\\') ||
        line.starts_with("~/"))
        return true;
    if (line.size() >= 3 && isAsciiLetter(line[0]) && line[1] == ':' &&
        (line[2] == '\\' || line[2] == '/'))
        return true;
    return looksLikeUrl(line) || endsInExtension(line);
}

bool holdsEntryLine(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (looksLikeEntry(line)) return true;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return false;
}

}  // namespace

bool holdsPlaylist(std::string_view start, std::uint64_t fileSize) {
    start = start.substr(0, kPlaylistTestBytes);
    if (startsLikeAudio(start)) return false;
    const std::optional<std::string> text = asText(start);
    if (!text || text->starts_with("#!")) return false;
    return fileSize <= kPlaylistTestBytes || holdsEntryLine(*text);
}

}  // namespace tunewright
