#include "EncodedLibrary.h"

#include <fstream>
#include <stdexcept>

#include "Encoder.h"
#include "FlacBytes.h"
#include "ProgramRun.h"
#include "TagBytes.h"

namespace tunewright::test {
namespace {

constexpr int kSeconds = 2;
constexpr std::uint32_t kSampleRate = 44100;
constexpr int kUtf16 = 1;  // ID3 text encoding: UTF-16 with a byte-order mark
constexpr int kUtf8 = 3;   // ID3v2.4's UTF-8

using Arguments = std::vector<std::string>;

void run(const Arguments& command) {
    const ProgramOutcome outcome = runProgram(command);
    if (outcome.exitCode != 0)
        throw std::runtime_error(command.front() + " failed (exit status " +
                                 std::to_string(outcome.exitCode) + "): " + outcome.err);
}

void overwrite(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// The Vorbis comments of the tags, NAME=value, several of a name where several are given.
std::vector<std::string> vorbisComments(const TrackTags& tags) {
    std::vector<std::string> comments;
    const auto add = [&](const char* name, const std::string& value) {
        if (!value.empty()) comments.push_back(name + ("=" + value));
    };
    for (const std::string& artist : tags.artists) add("ARTIST", artist);
    add("ALBUM", tags.album);
    add("TITLE", tags.title);
    add("DATE", tags.date);
    for (const std::string& genre : tags.genres) add("GENRE", genre);
    add("ALBUMARTIST", tags.albumArtist);
    add("DISCNUMBER", tags.disc);
    add("TRACKNUMBER", tags.track);
    return comments;
}

// The one value of a field that the maker can write only once.
const std::string& single(const std::vector<std::string>& values) {
    if (values.size() != 1)
        throw std::logic_error("this maker writes one value of a field, not " +
                               std::to_string(values.size()));
    return values.front();
}

Arguments ffmpegMetadata(const TrackTags& tags) {
    Arguments arguments;
    for (const auto& [key, value] :
         {std::pair{"artist", single(tags.artists)}, std::pair{"album", tags.album},
          std::pair{"title", tags.title}, std::pair{"date", tags.date},
          std::pair{"genre", single(tags.genres)}, std::pair{"album_artist", tags.albumArtist},
          std::pair{"disc", tags.disc}, std::pair{"track", tags.track}})
        arguments.insert(arguments.end(), {"-metadata", std::string(key) + "=" + value});
    return arguments;
}

Arguments lameTags(const TrackTags& tags) {
    return {"--ta", single(tags.artists),
            "--tl", tags.album,
            "--tt", tags.title,
            "--ty", tags.date,
            "--tg", single(tags.genres),
            "--tn", tags.track,
            "--tv", "TPE2=" + tags.albumArtist,
            "--tv", "TPOS=" + tags.disc};
}

// ffmpeg reading `source` and writing `out` with these codec options and tags, quietly.
// Options before `source` (its format) go in `inputOptions`.
Arguments ffmpeg(const std::string& source, const Arguments& options, const std::string& out,
                 const Arguments& inputOptions = {}) {
    Arguments command = {programOnPath("ffmpeg"), "-nostdin", "-hide_banner", "-loglevel"};
    command.insert(command.end(), {"error", "-y"});
    command.insert(command.end(), inputOptions.begin(), inputOptions.end());
    command.insert(command.end(), {"-i", source});
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(out);
    return command;
}

struct TextFrame {
    const char* id;
    std::vector<std::string> values;
};

std::vector<TextFrame> textFrames(const TrackTags& tags, const char* dateId) {
    return {{"TPE1", tags.artists}, {"TALB", {tags.album}}, {"TIT2", {tags.title}},
            {dateId, {tags.date}},  {"TCON", tags.genres},  {"TPE2", {tags.albumArtist}},
            {"TPOS", {tags.disc}},  {"TRCK", {tags.track}}};
}

// ID3v2.3, every text in UTF-16, the year in TYER.
std::string id3v23(const TrackTags& tags) {
    std::string body;
    for (const TextFrame& frame : textFrames(tags, "TYER"))
        if (!frame.values.empty() && !frame.values.front().empty())
            body += frame3(frame.id, text(kUtf16, utf16WithBom(single(frame.values))));
    return tag(3, 0, body);
}

// ID3v2.4 in UTF-8, the date in TDRC, several values of a frame separated by NUL.
std::string id3v24(const TrackTags& tags) {
    std::string body;
    for (const TextFrame& frame : textFrames(tags, "TDRC")) {
        std::string joined;
        for (const std::string& value : frame.values)
            joined += (joined.empty() ? "" : std::string(1, '\0')) + value;
        if (!joined.empty()) body += frame4(frame.id, text(kUtf8, joined));
    }
    return tag(4, 0, body);
}

// The WAV file with an "id3 " chunk after its others, and RIFF's size grown to match (a chunk's
// body is padded to an even length).
std::string withId3Chunk(std::string wave, const std::string& id3) {
    wave += "id3 " + littleEndian32(static_cast<std::uint32_t>(id3.size())) + id3;
    if (id3.size() % 2 == 1) wave += '\0';
    return wave.replace(4, 4, littleEndian32(static_cast<std::uint32_t>(wave.size() - 8)));
}

// ffmpeg's PCM WAV without metadata of its own: a LIST INFO chunk would be read in place of
// the ID3 chunk by ffprobe, which keeps the tags it finds first.
const Arguments kPlainWave = {"-f", "wav",     "-c:a",      "pcm_s16le", "-map_metadata",
                              "-1", "-fflags", "+bitexact", "-flags:a",  "+bitexact"};

Arguments operator+(Arguments first, const Arguments& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Each Vorbis comment as the encoder takes it: glued to an option that ends in '='
// ("--tag=ARTIST=Queen", flac's), else after the option (oggenc's -c, opusenc's --comment).
Arguments commentArguments(const TrackTags& tags, const std::string& option) {
    Arguments arguments;
    for (const std::string& comment : vorbisComments(tags))
        arguments = arguments + (option.ends_with('=') ? Arguments{option + comment}
                                                       : Arguments{option, comment});
    return arguments;
}

// A picture of 400 by 400 pixels of noise, which PNG does not compress: some 300 KB in base64.
const std::string kNoise = "nullsrc=size=400x400,geq=random(1)*255:128:128";

// The command that encodes `source` into `out` with the tags, for a maker whose program writes
// them.
Arguments encoderCommand(const EncodedTrack& track, const std::string& source,
                         const std::string& out) {
    const TrackTags& tags = track.tags;
    switch (track.maker) {
        case TrackMaker::Flac:
            return Arguments{programOnPath("flac"), "-s", "-f", "-o", out} +
                   commentArguments(tags, "--tag=") + Arguments{source};
        case TrackMaker::FlacOgg:
            return Arguments{programOnPath("flac"), "-s", "-f", "--ogg", "-o", out} +
                   commentArguments(tags, "--tag=") + Arguments{source};
        case TrackMaker::Oggenc:
            return Arguments{programOnPath("oggenc"), "-Q", "-o", out} +
                   commentArguments(tags, "-c") + Arguments{source};
        case TrackMaker::Opusenc:
            return Arguments{programOnPath("opusenc"), "--quiet"} +
                   commentArguments(tags, "--comment") + Arguments{source, out};
        case TrackMaker::FfmpegOpus:
            return ffmpeg(source,
                          Arguments{"-c:a", "libopus", "-b:a", "64k"} + ffmpegMetadata(tags), out);
        case TrackMaker::FfmpegM4a:
            return ffmpeg(source, Arguments{"-c:a", "aac", "-b:a", "96k"} + ffmpegMetadata(tags),
                          out);
        case TrackMaker::FfmpegAiff:
            return ffmpeg(source,
                          Arguments{"-f", "aiff", "-write_id3v2", "1", "-id3v2_version", "3"} +
                              ffmpegMetadata(tags),
                          out);
        case TrackMaker::FfmpegMp3:
            return ffmpeg(source,
                          Arguments{"-f", "mp3", "-c:a", "libmp3lame", "-b:a", "128k",
                                    "-id3v2_version", "4"} +
                              ffmpegMetadata(tags),
                          out);
        case TrackMaker::Lame:
            return Arguments{programOnPath("lame"), "--quiet"} + lameTags(tags) +
                   Arguments{source, out};
        default:
            throw std::logic_error(track.name + ": its tag is not written by its encoder");
    }
}

}  // namespace

std::vector<std::string> missingPrograms(const EncodedTrack& track) {
    std::vector<std::string> missing;
    for (const std::string& program : makerPrograms(track.maker))
        if (programOnPath(program).empty()) missing.push_back(program);
    return missing;
}

std::string trackSource() {
    return sineWave(kSeconds, kSampleRate, {440.0, 660.0});
}

void encodeTrack(const EncodedTrack& track, const std::string& source, const std::string& folder) {
    const std::string out = folder + "/" + track.name;
    switch (track.maker) {
        case TrackMaker::FfmpegWavId3Chunk:
            run(ffmpeg(source, kPlainWave, out));
            return overwrite(out, withId3Chunk(readFile(out), id3v23(track.tags)));
        case TrackMaker::LameId3v24Lists:
            run({programOnPath("lame"), "--quiet", source, out});
            return overwrite(out, id3v24(track.tags) + readFile(out));
        case TrackMaker::OpusencCover:
            run(ffmpeg(kNoise, {"-frames:v", "1", "-pix_fmt", "rgb24"}, source + ".cover.png",
                       {"-f", "lavfi"}));
            return run(
                Arguments{programOnPath("opusenc"), "--quiet", "--picture", source + ".cover.png"} +
                commentArguments(track.tags, "--comment") + Arguments{source, out});
        default:
            return run(encoderCommand(track, source, out));
    }
}

std::vector<EncodedTrack> writeEncodedLibrary(const TempDir& scratch, std::string_view folder) {
    scratch.file("source.wav", trackSource());
    scratch.directory(folder);
    std::vector<EncodedTrack> made;
    for (const EncodedTrack& track : encodedTracks()) {
        if (!missingPrograms(track).empty()) continue;
        encodeTrack(track, scratch.path("source.wav"), scratch.path(folder));
        made.push_back(track);
    }
    return made;
}

}  // namespace tunewright::test
