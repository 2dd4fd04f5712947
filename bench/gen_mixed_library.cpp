// gen_mixed_library ROOT N SEED: writes a deterministic library of exactly N files in
// Artist/Album/ folders under ROOT (which must not exist, or be empty), laid out as
// ../shared/perf/gen_library.py lays out its MP3 library (about 5 albums an artist, about 20
// tracks an album and the album's extras), so that the two compare file for file, and in the
// proportions of a library of today: about 55% MP3 (ID3v2.3, a fifth of the albums with a cover;
// ID3v2.4; ID3v1 alone; untagged; some albums named .MP3), 20% FLAC (covers after or before the
// comment), 12% M4A (a quarter with moov after the audio), 8% Ogg Vorbis and Opus, 2% WAV and
// AIFF with an ID3 chunk, and each album's cover.jpg and some text files. About 3% of the
// artists are "Queen" or begin with it. Every file is sparse: its tag and first audio, then a
// hole up to a realistic size (4-35 MB), then what a file holds at its end. The same N and SEED
// give the same bytes. Prints the count of each kind and how many files an artist test "Queen"
// (a prefix, letter case ignored) keeps.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileDescriptor.h"
#include "MixedFileBytes.h"
#include "WriteAll.h"

namespace tunewright::bench {
namespace {

// splitmix64: the same numbers from the same seed on every platform and library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // In [0, n).
    std::uint64_t below(std::uint64_t n) { return next() % n; }
    std::uint64_t between(std::uint64_t low, std::uint64_t high) {
        return low + below(high - low + 1);
    }
    // In [0, 1).
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& choices) {
        return choices[below(N)];
    }

  private:
    std::uint64_t state_;
};

constexpr std::array<const char*, 32> kAdjectives = {
    "Velvet", "Electric", "Broken", "Silent",   "Golden", "Crimson", "Hollow",  "Wild",
    "Lonely", "Burning",  "Frozen", "Midnight", "Neon",   "Paper",   "Glass",   "Iron",
    "Secret", "Faded",    "Hidden", "Northern", "Atomic", "Cosmic",  "Scarlet", "Amber",
    "Little", "Strange",  "Holy",   "Schöne",   "Grüne",  "Éternel", "Тихий",   "Ночной"};
constexpr std::array<const char*, 32> kNouns = {
    "Fox",     "Wolf",    "Raven",   "River",   "Mountain", "Ocean",   "Shadow",  "Ghost",
    "Engine",  "Mirror",  "Garden",  "Kingdom", "Echo",     "Harbor",  "Desert",  "Comet",
    "Machine", "Heart",   "Tiger",   "Falcon",  "Storm",    "Radio",   "Diamond", "Circus",
    "Lantern", "Sparrow", "Horizon", "Träume",  "Lumière",  "Corazón", "Город",   "夜"};
constexpr std::array<const char*, 8> kGenres = {
    "Rock", "Pop", "Jazz", "Electronic", "Classical", "Hard Rock", "Alternative", "Chanson"};

struct ArtistShare {
    double upTo;  // the upper bound of the artist draw
    const char* name;
};
// "Queen" and the names that begin with it, then decoys that do not.
constexpr std::array<ArtistShare, 6> kNamedArtists = {{
    {0.022, "Queen"},
    {0.026, "Queensrÿche"},
    {0.029, "Queen Latifah"},
    {0.032, "Queens of the Stone Age"},
    {0.036, "Dancing Queen Tribute Band"},
    {0.040, "Quiet Riot"},
}};

struct FormatShare {
    double upTo;  // the upper bound of the album draw
    std::array<FileKind, 2> kinds;
    double secondShare;  // the share of albums of the second kind
};
// An album is of one format; shares of the audio files.
constexpr std::array<FormatShare, 5> kFormats = {{
    {0.57, {FileKind::Mp3Id3v23, FileKind::Mp3Id3v23Picture}, 0.20},
    {0.78, {FileKind::Flac, FileKind::FlacPicture}, 0.35},
    {0.90, {FileKind::M4a, FileKind::M4aMoovAtEnd}, 0.25},
    {0.985, {FileKind::OggVorbis, FileKind::Opus}, 0.40},
    {1.00, {FileKind::Wav, FileKind::Aiff}, 0.50},
}};

std::string artistName(Random& random) {
    const double draw = random.unit();
    for (const ArtistShare& share : kNamedArtists)
        if (draw < share.upTo) return share.name;
    switch (random.below(3)) {
        case 0:
            return std::string("The ") + random.pick(kAdjectives) + " " + random.pick(kNouns) + "s";
        case 1:
            return std::string(random.pick(kAdjectives)) + " " + random.pick(kNouns);
        default:
            return std::string(random.pick(kNouns)) + " & the " + random.pick(kAdjectives) + "s";
    }
}

// How an album's tags spell the artist: Queen's albums sometimes in capitals, as taggers do.
std::string taggedArtist(Random& random, const std::string& artist) {
    if (artist == "Queen" && random.unit() < 0.1) return "QUEEN";
    return artist;
}

bool keptByQueen(const std::string& artist) {
    if (artist.size() < 5) return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (std::tolower(static_cast<unsigned char>(artist[i])) != "queen"[i]) return false;
    return true;
}

// The artist a reader finds in a file of this kind: none in an untagged one, and ID3v1's
// ISO-8859-1 loses a name outside ASCII (MixedFileBytes writes "?" for it).
std::string artistAsRead(FileKind kind, const std::string& artist) {
    if (kind == FileKind::Mp3Untagged) return "";
    if (kind == FileKind::Mp3Id3v1)
        for (const char c : artist)
            if (static_cast<unsigned char>(c) >= 0x80) return "?";
    return artist;
}

// Within an MP3 album, most files carry the album's tag kind; a few differ.
FileKind mp3Kind(Random& random, FileKind albumKind) {
    const double draw = random.unit();
    if (draw < 0.09) return FileKind::Mp3Id3v24;
    if (draw < 0.16) return FileKind::Mp3Id3v1;
    if (draw < 0.20) return FileKind::Mp3Untagged;
    return albumKind;
}

class LibraryWriter {
  public:
    LibraryWriter(std::filesystem::path root, std::uint64_t files, std::uint64_t seed)
        : root_(std::move(root)), files_(files), random_(seed) {}

    void write() {
        while (written_ < files_) writeArtist();
    }
    void report(std::ostream& out) const {
        out << "files " << written_ << "\n";
        for (int kind = 0; kind < kFileKinds; ++kind)
            out << nameOf(static_cast<FileKind>(kind)) << " " << counts_[kind] << "\n";
        out << "selected by --modern " << selected_ << "\n";
        out << "kept by --artist Queen " << kept_ << "\n";
        out << "apparent bytes " << apparentBytes_ << "\n";
    }

  private:
    void writeArtist() {
        std::string artist = artistName(random_);
        std::string folder = artist;
        for (int n = 2; !folders_.insert(folder).second; ++n)
            folder = artist + " (" + std::to_string(n) + ")";
        const std::uint64_t albums = random_.between(3, 7);
        for (std::uint64_t album = 1; album <= albums && written_ < files_; ++album)
            writeAlbum(folder, artist, album);
    }

    void writeAlbum(const std::string& artistFolder, const std::string& artist,
                    std::uint64_t number) {
        TrackTags tags;
        tags.artist = taggedArtist(random_, artist);
        tags.album = std::string(random_.pick(kAdjectives)) + " " + random_.pick(kNouns);
        tags.year = std::to_string(random_.between(1965, 2024));
        tags.genre = random_.pick(kGenres);
        const std::filesystem::path folder =
            root_ / artistFolder / (tags.year + " - " + tags.album + " " + std::to_string(number));
        std::filesystem::create_directories(folder);
        const double formatDraw = random_.unit();
        const FormatShare* format = &kFormats.back();
        for (const FormatShare& share : kFormats)
            if (formatDraw < share.upTo) {
                format = &share;
                break;
            }
        FileKind kind = format->kinds[random_.unit() < format->secondShare ? 1 : 0];
        // A tenth of the albums with a cover in the FLAC files put it before the comment.
        if (kind == FileKind::FlacPicture && random_.unit() < 0.1)
            kind = FileKind::FlacPictureFirst;
        const bool mp3 = format == &kFormats.front();
        const bool upperCase = mp3 && random_.unit() < 0.12;
        const bool withCovers =
            kind == FileKind::Mp3Id3v23Picture || kind == FileKind::FlacPicture ||
            kind == FileKind::FlacPictureFirst || (!mp3 && random_.unit() < 0.3);
        const std::uint32_t pictureBytes =
            withCovers ? static_cast<std::uint32_t>(random_.between(20'000, 120'000)) : 0;
        const std::uint64_t tracks = random_.between(16, 24);
        for (std::uint64_t track = 1; track <= tracks && written_ < files_; ++track) {
            tags.track = static_cast<int>(track);
            tags.title = std::string(random_.pick(kAdjectives)) + " " + random_.pick(kNouns);
            const FileKind fileKind = mp3 ? mp3Kind(random_, kind) : kind;
            std::string name = (track < 10 ? "0" : "") + std::to_string(track) + " " + tags.title +
                               endingOf(fileKind);
            if (upperCase) name.replace(name.size() - 4, 4, ".MP3");
            const auto seconds = static_cast<std::uint32_t>(random_.between(150, 320));
            writeFile(folder / name, fileKind, tags, pictureBytes, seconds);
        }
        if (written_ < files_ && random_.unit() < 0.7)
            writeFile(folder / "cover.jpg", FileKind::CoverJpeg, tags,
                      static_cast<std::uint32_t>(random_.between(20'000, 200'000)), 0);
        if (written_ < files_ && random_.unit() < 0.15)
            writeFile(folder / "info.txt", FileKind::Text, tags, 0, 0);
    }

    void writeFile(const std::filesystem::path& path, FileKind kind, const TrackTags& tags,
                   std::uint32_t pictureBytes, std::uint32_t seconds) {
        const FileLayout layout = layoutOf(kind, tags, pictureBytes, seconds);
        base::FileDescriptor file(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!file) fail("cannot create", path, errno);
        if (const int error = base::writeAll(file.get(), layout.head))
            fail("cannot write", path, error);
        const std::uint64_t size =
            std::max<std::uint64_t>(layout.apparent, layout.head.size() + layout.tail.size());
        if (size > layout.head.size() && ::ftruncate(file.get(), static_cast<off_t>(size)) != 0)
            fail("cannot size", path, errno);
        if (!layout.tail.empty() && ::pwrite(file.get(), layout.tail.data(), layout.tail.size(),
                                             static_cast<off_t>(size - layout.tail.size())) !=
                                        static_cast<ssize_t>(layout.tail.size()))
            fail("cannot write the end of", path, errno);
        if (const int error = file.close()) fail("cannot close", path, error);
        ++written_;
        ++counts_[static_cast<int>(kind)];
        apparentBytes_ += size;
        if (kind != FileKind::CoverJpeg && kind != FileKind::Text) {
            ++selected_;
            if (keptByQueen(artistAsRead(kind, tags.artist))) ++kept_;
        }
    }

    [[noreturn]] static void fail(const char* what, const std::filesystem::path& path, int error) {
        throw std::runtime_error(std::string(what) + " " + path.string() + ": " +
                                 std::strerror(error));
    }

    std::filesystem::path root_;
    std::uint64_t files_;
    Random random_;
    std::set<std::string> folders_;
    std::uint64_t written_ = 0;
    std::array<std::uint64_t, kFileKinds> counts_{};
    std::uint64_t selected_ = 0;
    std::uint64_t kept_ = 0;
    std::uint64_t apparentBytes_ = 0;
};

}  // namespace
}  // namespace tunewright::bench

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: gen_mixed_library ROOT N SEED\n";
        return 2;
    }
    try {
        const std::filesystem::path root = argv[1];
        if (std::filesystem::exists(root) && !std::filesystem::is_empty(root))
            throw std::runtime_error(root.string() + " exists and is not empty: give a new folder");
        tunewright::bench::LibraryWriter writer(root, std::stoull(argv[2]), std::stoull(argv[3]));
        writer.write();
        writer.report(std::cout);
    } catch (const std::exception& e) {
        std::cerr << "gen_mixed_library: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
