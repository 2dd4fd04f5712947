// What FFmpeg's ffprobe, a general-purpose reader independent of ours, says of one audio file:
// its tags and its length, from `ffprobe -v error -print_format json -show_format
// -show_streams FILE` (Debian: ffmpeg). The readers' tests compare their answers with it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tunewright::test {

struct FfprobeReading {
    // format.tags, then the tags of each stream where the format has no value of that key (Ogg
    // gives its comments as the stream's); keys in lower case, for they are compared so
    // (FLAC's "ARTIST", Ogg's "artist").
    std::map<std::string, std::string> tags;
    // format.duration, in seconds; absent when ffprobe gives none.
    std::optional<double> seconds;
    // The first audio stream's codec_name: "flac", "vorbis", "opus", "aac", "mp3", "pcm_s16le"...
    std::string audioCodec;
};

// ffprobe's path from PATH, or "".
std::string ffprobeProgram();

// Runs ffprobe on the file (as a child process, no shell) and parses what it prints. Throws
// std::runtime_error when ffprobe fails or prints no JSON object.
FfprobeReading readWithFfprobe(const std::string& path);

}  // namespace tunewright::test
