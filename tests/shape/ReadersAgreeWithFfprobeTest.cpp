// Each file of the encoded library read by our readers, as a --modern run reads it (the track
// reader of an extended playlist), and by FFmpeg's ffprobe, a general-purpose reader of its own:
// the same album, artist, title, date and year, genres, album artist, disc, track and length.
// Where the two read a field differently by design, the test maps one onto the other, saying
// why; it never settles for one value containing the other. Each file skips where its encoder,
// or ffprobe, is not installed.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "EncodedLibrary.h"
#include "FfprobeReading.h"
#include "GenreNames.h"
#include "Labels.h"
#include "ModernYear.h"
#include "TagFormats.h"
#include "TempDir.h"
#include "TrackReader.h"
#include "Utf8.h"

namespace tunewright {
namespace {

using namespace test;
using Strings = std::vector<std::string>;

// How a format's fields reach ffprobe's tags.
enum class Holder { Id3, VorbisComment, Mp4 };

Holder holderOf(const std::string& path) {
    switch (tagFormatOf(path, true)) {
        case TagFormat::Flac:
        case TagFormat::Ogg:
            return Holder::VorbisComment;
        case TagFormat::Mp4:
            return Holder::Mp4;
        case TagFormat::Id3:
        case TagFormat::Chunked:
            break;
    }
    return Holder::Id3;
}

std::string utf8(std::u32string_view codePoints) {
    std::string out;
    for (const char32_t c : codePoints) base::appendUtf8(out, c);
    return out;
}

// The strings of a value as UTF-8 (a byte string read as ISO-8859-1, as the filter reads it);
// none for an absent value.
Strings stringsOf(const id3::TagValue* value) {
    if (!value) return {};
    std::vector<std::u32string_view> views;
    std::vector<std::u32string> widened;
    id3::collectCodePoints(*value, views, widened);
    Strings strings;
    for (const std::u32string_view view : views) strings.push_back(utf8(view));
    return strings;
}

Strings split(const std::string& joined, char separator) {
    Strings parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = joined.find(separator, start);
        parts.push_back(joined.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// One field compared: our strings for it, ffprobe's key, and whether the track was given it.
struct Field {
    const char* name;
    const char* ffprobeKey;
    std::function<Strings(const id3::TagLookup&, Holder)> ours;
    std::function<bool(const TrackTags&)> given;
    bool numberOfCount = false;  // a track or disc number, "3" or "3/12"
};

Strings genresOf(const id3::TagLookup& tag, Holder holder) {
    // ffprobe names an ID3 genre that is a number, "17" or "(17)", as the genre table does
    // ("Rock"), as --modern tests it; a Vorbis comment's or an MP4 item's it gives as written.
    if (holder != Holder::Id3) return stringsOf(tag.findValue("genre"));
    static const id3::GenreNames genres;
    std::vector<std::u32string_view> names;
    std::vector<std::u32string> widened;
    genres.testedNames(tag.findValue("genre"), names, widened, id3::BareNumbers::AsReferences);
    Strings strings;
    for (const std::u32string_view name : names) strings.push_back(utf8(name));
    return strings;
}

const std::vector<Field>& fields() {
    const auto value = [](const char* id) {
        return [id](const id3::TagLookup& tag, Holder) { return stringsOf(tag.findValue(id)); };
    };
    static const std::vector<Field> table = {
        {"album", "album", value("album"), [](const TrackTags& t) { return !t.album.empty(); }},
        {"artist", "artist", value("performer"),
         [](const TrackTags& t) { return !t.artists.empty(); }},
        {"title", "title", value("title"), [](const TrackTags& t) { return !t.title.empty(); }},
        // The value the year is read from: TYER, else ID3v2.4's TDRC, DATE, ©day. ffprobe calls
        // each "date" (TYER too, with no TDAT beside it).
        {"date", "date",
         [](const id3::TagLookup& tag, Holder) { return stringsOf(yearSource(tag)); },
         [](const TrackTags& t) { return !t.date.empty(); }},
        {"genre", "genre", genresOf, [](const TrackTags& t) { return !t.genres.empty(); }},
        {"album artist", "album_artist", value("TPE2"),
         [](const TrackTags& t) { return !t.albumArtist.empty(); }},
        {"disc", "disc", value("TPOS"), [](const TrackTags& t) { return !t.disc.empty(); }, true},
        {"track", "track", value("track"), [](const TrackTags& t) { return !t.track.empty(); },
         true},
    };
    return table;
}

// ffprobe's value as the strings our reader gives for the field of `tag`.
Strings ffprobeStrings(const std::string& value, const Field& field, Holder holder,
                       const id3::TagLookup& tag) {
    // FFmpeg joins the values of a name given several times in a Vorbis comment with ';'.
    if (holder == Holder::VorbisComment) return split(value, ';');
    // ffprobe writes an MP4 disk or trkn item as "number/count"; our reader keeps the number
    // alone, the count orders nothing.
    if (holder == Holder::Mp4 && field.numberOfCount) return {split(value, '/').front()};
    // FFmpeg gives ID3v2.3's year TYER with the day and month of TDAT (DDMM) after it,
    // "1999-06-12", where ffmpeg wrote both; our reader's date is TYER alone, the year.
    if (holder == Holder::Id3 && std::string_view(field.name) == "date" && tag.findValue("year"))
        return {split(value, '-').front()};
    return {value};
}

// Our strings as ffprobe can give them.
Strings comparable(Strings ours, Holder holder) {
    // FFmpeg (5.1, Debian 12) reads the first string of an ID3v2.4 text frame, not the others
    // of its NUL-separated list.
    if (holder == Holder::Id3 && ours.size() > 1) ours.resize(1);
    return ours;
}

// How far our length may be from ffprobe's. ffprobe prints it to the microsecond, and for FLAC,
// Vorbis, MP3 and MP4 both count the same samples (STREAMINFO's count, the last granule
// position, the Xing frame count times 1152, mvhd's duration); for Opus, ffprobe counts the
// pre-skip, the samples a decoder drops, which our reader takes off as RFC 7845 says: libopus's,
// opusenc's and ffmpeg's, is its lookahead, 312 samples at 48 kHz (6.5 ms), well under one 20 ms
// Opus frame.
double lengthTolerance(const std::string& codec) {
    return codec == "opus" ? 0.010 : 0.001;
}

class ReadersAgreeWithFfprobe : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReadersAgreeWithFfprobe, OnTheTagAndTheLength) {
    const EncodedTrack& track = encodedTracks()[GetParam()];
    if (ffprobeProgram().empty()) GTEST_SKIP() << "ffprobe is not installed (Debian: ffmpeg)";
    if (const Strings missing = missingPrograms(track); !missing.empty())
        GTEST_SKIP() << missing.front() << " is not installed";
    TempDir scratch;
    scratch.file("source.wav", trackSource());
    scratch.directory("music");
    encodeTrack(track, scratch.path("source.wav"), scratch.path("music"));
    const std::string path = scratch.path("music/" + track.name);

    TrackReader reader(id3::FilterLabels::all()
                           .with(id3::kTrackLabelIndex)
                           .with(id3::kDiscIdsIndex)
                           .with(id3::kAlbumArtistIndex)
                           .with(id3::kRecordingDateIndex),
                       /*audioLength=*/true, /*fileSize=*/false, /*modern=*/true);
    reader.readTag(path, nullptr);
    reader.readAudio();
    EXPECT_EQ(reader.filesUnreadable(), 0u);
    EXPECT_EQ(reader.tagsUnreadable(), 0u);
    ASSERT_NE(reader.tag(), nullptr);
    const FfprobeReading probed = readWithFfprobe(path);
    const Holder holder = holderOf(path);

    for (const Field& field : fields()) {
        SCOPED_TRACE(field.name);
        const Strings ours = field.ours(*reader.tag(), holder);
        EXPECT_EQ(!ours.empty(), field.given(track.tags));
        const auto theirs = probed.tags.find(field.ffprobeKey);
        ASSERT_EQ(theirs != probed.tags.end(), !ours.empty());
        if (ours.empty()) continue;
        EXPECT_EQ(comparable(ours, holder),
                  ffprobeStrings(theirs->second, field, holder, *reader.tag()));
        if (std::string_view(field.name) == "date") {
            // The year a --modern test sees: the date's first four digits, as ffprobe's date
            // begins.
            id3::TagValue year;
            firstFourDigits(*yearSource(*reader.tag()), year);
            EXPECT_EQ(stringsOf(&year).front(), theirs->second.substr(0, 4));
        }
    }

    ASSERT_TRUE(probed.seconds.has_value());
    ASSERT_TRUE(reader.seconds().has_value());
    EXPECT_NEAR(*reader.seconds(), *probed.seconds, lengthTolerance(probed.audioCodec));
    EXPECT_EQ(reader.wholeSeconds(), std::lround(*probed.seconds));
}

std::string testName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name = encodedTracks()[info.param].name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EncodedTracks, ReadersAgreeWithFfprobe,
                         ::testing::Range<std::size_t>(0, encodedTracks().size()), testName);

}  // namespace
}  // namespace tunewright
