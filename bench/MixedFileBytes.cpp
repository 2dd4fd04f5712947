/*
 * Builds, for one kind of file, the bytes at its start and end plus the size it should appear to
 * have, so that most of the audio can stay a hole. The public entry picks a builder by kind, which
 * puts the track's names into that format's own tag and derives the apparent size from the track's
 * length. Sizes in the container headers describe the full apparent file, so head, tail and
 * apparent have to be changed together.
 */
#include "MixedFileBytes.h"

#include <array>

#include "FlacBytes.h"
#include "Mp4Bytes.h"
#include "OggBytes.h"
#include "TagBytes.h"

namespace tunewright::bench {
namespace {

using namespace test;

// The rows below are indexed by the numeric value of a FileKind, so a new kind needs its row at
// the same position. A row left out at the end would still compile and leave null pointers.
struct KindName {
    const char* ending;
    const char* name;
};

// In the order of FileKind.
constexpr std::array<KindName, kFileKinds> kKindNames = {{
    {".mp3", "mp3-id3v2.3"},
    {".mp3", "mp3-id3v2.3-picture"},
    {".mp3", "mp3-id3v2.4"},
    {".mp3", "mp3-id3v1"},
    {".mp3", "mp3-untagged"},
    {".flac", "flac"},
    {".flac", "flac-picture"},
    {".flac", "flac-picture-first"},
    {".m4a", "m4a"},
    {".m4a", "m4a-moov-at-end"},
    {".ogg", "ogg-vorbis"},
    {".opus", "opus"},
    {".wav", "wav"},
    {".aiff", "aiff"},
    {".jpg", "cover"},
    {".txt", "text"},
}};

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kOggSerial = 0x1234;
constexpr int kSeekTable = 3;
constexpr int kComment = 4;
constexpr int kPicture = 6;
constexpr int kPadding = 1;

// size counts the markers too: 4096 gives 4094 bytes of header and filler, then the two end bytes.
// Sizes up to 12 all give 12 bytes, so the result can be longer than asked for.
std::string jpeg(std::uint32_t size) {
    std::string data = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + "JFIF";
    data.resize(size > data.size() + 2 ? size - 2 : data.size(), 'j');
    return data + bytes({0xFF, 0xD9});
}

bool isAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// ID3v2.3 text: ISO-8859-1 for ASCII, else UTF-16 with a byte order mark.
std::string v23Text(const std::string& utf8) {
    if (isAscii(utf8)) return text(0, utf8);
    return text(1, utf16WithBom(utf8));
}

// An APIC body: encoding 0, the MIME type and its zero, picture type 3 (front cover), the zero of
// an empty description, then the image. The zeros are built as one-character strings because a
// "\0" literal would append nothing.
std::string picture(std::uint32_t size) {
    return std::string(1, '\0') + "image/jpeg" + std::string(1, '\0') + "\x03" +
           std::string(1, '\0') + jpeg(size);
}

// Year and genre are written with encoding 0 without the ASCII test, so both must be ASCII. The
// padding is part of the tag body, after the last frame.
std::string id3v23(const TrackTags& tags, std::uint32_t pictureBytes, std::size_t padding) {
    std::string frames =
        frame3("TIT2", v23Text(tags.title)) + frame3("TPE1", v23Text(tags.artist)) +
        frame3("TALB", v23Text(tags.album)) + frame3("TYER", text(0, tags.year)) +
        frame3("TCON", text(0, tags.genre)) + frame3("TRCK", text(0, std::to_string(tags.track)));
    if (pictureBytes > 0) frames += frame3("APIC", picture(pictureBytes));
    return tag(3, 0, frames + std::string(padding, '\0'));
}

// Encoding 3 is UTF-8, new in ID3v2.4, so the names go in unchanged, whatever their letters.
std::string id3v24(const TrackTags& tags) {
    const std::string frames =
        frame4("TIT2", text(3, tags.title)) + frame4("TPE1", text(3, tags.artist)) +
        frame4("TALB", text(3, tags.album)) + frame4("TDRC", text(3, tags.year)) +
        frame4("TCON", text(3, tags.genre)) + frame4("TRCK", text(3, std::to_string(tags.track)));
    return tag(4, 0, frames + std::string(1024, '\0'));
}

std::string v1Of(const TrackTags& tags) {
    // ID3v1 holds ISO-8859-1: names outside ASCII lose their letters, as old taggers wrote them.
    auto latin = [](const std::string& s) { return isAscii(s) ? s : std::string("?"); };
    // A name with a single non-ASCII letter becomes "?" as a whole. The genre is the number 17 for
    // every track; tags.genre is not used.
    return v1(
        {latin(tags.title), latin(tags.artist), latin(tags.album), tags.year, "", 17, tags.track});
}

std::string comment(const TrackTags& tags) {
    return vorbisComment(
        "reference libFLAC 1.4.2",
        {"TITLE=" + tags.title, "ARTIST=" + tags.artist, "ALBUM=" + tags.album, "DATE=" + tags.year,
         "GENRE=" + tags.genre, "TRACKNUMBER=" + std::to_string(tags.track)});
}

// PICTURE: type, MIME type's length and bytes, description's length and bytes, width, height,
// depth, colours, the data's length and bytes (all lengths 32-bit big-endian).
std::string flacPicture(std::uint32_t size) {
    // The length field below uses data.size(), because jpeg() may return more than size.
    const std::string data = jpeg(size);
    return bigEndian(3, 4) + bigEndian(10, 4) + "image/jpeg" + bigEndian(0, 4) + bigEndian(500, 4) +
           bigEndian(500, 4) + bigEndian(24, 4) + bigEndian(0, 4) + bigEndian(data.size(), 4) +
           data;
}

// For 180 seconds this gives 7,938,000 samples, 19 seek points in 342 bytes, and an apparent size
// of 19,800,000.
FileLayout flac(FileKind kind, const TrackTags& tags, std::uint32_t pictureBytes,
                std::uint32_t seconds) {
    // A seek point every ten seconds, 18 bytes each.
    std::string blocks = streamInfo(kRate, std::uint64_t{seconds} * kRate) +
                         block(kSeekTable, std::string(18 * (seconds / 10 + 1), '\0'));
    if (kind == FileKind::FlacPictureFirst) blocks += block(kPicture, flacPicture(pictureBytes));
    blocks += block(kComment, comment(tags));
    if (kind == FileKind::FlacPicture) blocks += block(kPicture, flacPicture(pictureBytes));
    // true marks the last metadata block, so any new block has to go before this one.
    blocks += block(kPadding, std::string(8192, '\0'), true);
    return {flacFile(blocks) + std::string(2048, '\x55'), std::uint64_t{seconds} * 110'000, ""};
}

std::string ilst(const TrackTags& tags, std::uint32_t pictureBytes) {
    // The literals are split after \xA9 because a hex escape runs on through any hex digits that
    // follow, such as the a of alb.
    std::string items = item(
                            "\xA9"
                            "nam",
                            tags.title) +
                        item(
                            "\xA9"
                            "ART",
                            tags.artist) +
                        item(
                            "\xA9"
                            "alb",
                            tags.album) +
                        item(
                            "\xA9"
                            "day",
                            tags.year) +
                        item(
                            "\xA9"
                            "gen",
                            tags.genre) +
                        item("trkn", numberPair(tags.track, 12), 0);
    if (pictureBytes > 0) items += item("covr", jpeg(pictureBytes), 13);
    return udta(items);
}

// moov with mvhd, one track whose sample tables take about 4 bytes an AAC frame (1024 samples:
// stsz's entry), and the items.
std::string moov(const TrackTags& tags, std::uint32_t pictureBytes, std::uint32_t seconds) {
    // 180 seconds give 7751 frames, hence 31,004 bytes of sample tables.
    const std::size_t frames = std::size_t{seconds} * kRate / 1024;
    const std::string trak =
        box("trak", box("mdia", timeHeader("mdhd", kRate, std::uint64_t{seconds} * kRate) +
                                    box("stbl", std::string(4 * frames, '\0'))));
    return box("moov", timeHeader("mvhd", 1000, std::uint64_t{seconds} * 1000) + trak +
                           ilst(tags, pictureBytes));
}

FileLayout m4a(FileKind kind, const TrackTags& tags, std::uint32_t pictureBytes,
               std::uint32_t seconds) {
    const std::string ftyp = box("ftyp", "M4A " + bigEndian(0x200, 4) + "M4A mp42isom");
    const std::string movie = moov(tags, pictureBytes, seconds);
    // The mdat size is what remains of apparent after ftyp and moov, in either order, so the boxes
    // fill the file exactly. apparent must therefore exceed those two together: 180 seconds give
    // 5,760,000 bytes, and an embedded cover has to fit into that.
    const std::uint64_t apparent = std::uint64_t{seconds} * 32'000;
    if (kind == FileKind::M4a)
        return {ftyp + movie + bigEndian(apparent - ftyp.size() - movie.size(), 4) + "mdat" +
                    std::string(2048, '\x21'),
                apparent, ""};
    return {ftyp + bigEndian(apparent - ftyp.size() - movie.size(), 4) + "mdat" +
                std::string(2048, '\x21'),
            apparent, movie};
}

FileLayout ogg(FileKind kind, const TrackTags& tags, std::uint32_t seconds) {
    const bool opus = kind == FileKind::Opus;
    // Page flag 2 marks the stream's first page and 4 its last. The Vorbis comment packet ends
    // with a framing byte of 1, which OpusTags does not have.
    const std::string head = opus ? oggPage(2, 0, kOggSerial, {opusHead(312)}) +
                                        oggPage(0, 0, kOggSerial, {"OpusTags" + comment(tags)})
                                  : oggPage(2, 0, kOggSerial, {vorbisIdentification(kRate)}) +
                                        oggPage(0, 0, kOggSerial,
                                                {"\x03vorbis" + comment(tags) + "\x01",
                                                 "\x05vorbis" + std::string(3500, '\x42')});
    const std::int64_t rate = opus ? 48000 : kRate;
    const std::string audioPage = oggPage(0, rate, kOggSerial, {std::string(4000, '\x33')});
    // Opus positions include the 312 samples of pre-skip announced in the head: 180 seconds end at
    // 8,640,312, which less 312 is 180 times 48000.
    const std::string lastPage =
        oggPage(4, rate * seconds + (opus ? 312 : 0), kOggSerial, {std::string(2000, '\x33')});
    return {head + audioPage, std::uint64_t{seconds} * (opus ? 16'000 : 20'000), lastPage};
}

// WAV: "RIFF", size, "WAVE", a 16-byte "fmt " chunk, "data" (the hole), then the "id3 " chunk;
// sizes little-endian. AIFF: "FORM", size, "AIFF", an 18-byte "COMM" chunk, "SSND", then the
// "ID3 " chunk; sizes big-endian.
FileLayout chunked(FileKind kind, const TrackTags& tags, std::uint32_t seconds) {
    const bool wav = kind == FileKind::Wav;
    std::string tagBytes = id3v23(tags, 0, 512);
    // Chunks start at even offsets. The pad byte is added before the size is taken, so the chunk's
    // size includes it.
    if (tagBytes.size() % 2) tagBytes += '\0';
    const std::uint64_t apparent = std::uint64_t{seconds} * 176'400 & ~std::uint64_t{1};
    auto size32 = [&](std::uint64_t n) {
        return wav ? littleEndian32(static_cast<std::uint32_t>(n)) : bigEndian(n, 4);
    };
    const std::string format = wav ? "fmt " + size32(16) + std::string(16, '\x01')
                                   : "COMM" + size32(18) + std::string(18, '\x01');
    const std::string tail = (wav ? "id3 " : "ID3 ") + size32(tagBytes.size()) + tagBytes;
    // The 12-byte file header, the format chunk and the audio chunk's 8-byte header: 44 for WAV,
    // 46 for AIFF. The audio size below takes what is left up to the tail, so the ID3 chunk begins
    // exactly where the audio ends.
    const std::uint64_t dataStart = 12 + format.size() + 8;
    const std::string head = (wav ? "RIFF" : "FORM") + size32(apparent - 8) +
                             (wav ? "WAVE" : "AIFF") + format + (wav ? "data" : "SSND") +
                             size32(apparent - dataStart - tail.size()) + std::string(2048, '\0');
    return {head, apparent, tail};
}

}  // namespace

const char* endingOf(FileKind kind) {
    return kKindNames[static_cast<int>(kind)].ending;
}

const char* nameOf(FileKind kind) {
    return kKindNames[static_cast<int>(kind)].name;
}

FileLayout layoutOf(FileKind kind, const TrackTags& tags, std::uint32_t pictureBytes,
                    std::uint32_t seconds) {
    const std::uint64_t mp3Bytes = std::uint64_t{seconds} * 16'000;  // 128 kbit/s
    switch (kind) {
        case FileKind::Mp3Id3v23:
            return {id3v23(tags, 0, 1024) + audio(2000), mp3Bytes, ""};
        case FileKind::Mp3Id3v23Picture:
            return {id3v23(tags, pictureBytes, 2048) + audio(2000), mp3Bytes, ""};
        case FileKind::Mp3Id3v24:
            return {id3v24(tags) + audio(2000), mp3Bytes, ""};
        case FileKind::Mp3Id3v1:
            return {audio(2000), mp3Bytes, v1Of(tags)};
        case FileKind::Mp3Untagged:
            return {audio(2000), mp3Bytes, ""};
        case FileKind::Flac:
        case FileKind::FlacPicture:
        case FileKind::FlacPictureFirst:
            return flac(kind, tags, pictureBytes, seconds);
        case FileKind::M4a:
        case FileKind::M4aMoovAtEnd:
            return m4a(kind, tags, pictureBytes, seconds);
        case FileKind::OggVorbis:
        case FileKind::Opus:
            return ogg(kind, tags, seconds);
        case FileKind::Wav:
        case FileKind::Aiff:
            return chunked(kind, tags, seconds);
        case FileKind::CoverJpeg:
            // Only the first 4096 bytes are picture data; here pictureBytes just enlarges the
            // hole.
            return {jpeg(4096), 50'000 + pictureBytes, ""};
        case FileKind::Text:
            return {"Ripped with care.\n" + tags.album + "\n", 0, ""};
    }
    // Reached only with a value outside the enumerators; the switch has no default, so a compiler
    // can warn about a kind without a case.
    return {"", 0, ""};
}

}  // namespace tunewright::bench
